#pragma once
// JVBTMeshActivationStep: what the Bluetooth flow does on its mesh
// activation step (12) once the user chose a row of mesh nodes: it lists
// each node the search reports as activated (a node is listed once, by
// device id), counts them against the nodes chosen ("Adding 1/2"), lets
// the user rename a listed node, and ends the step: Done with nodes still
// missing warns with their number and offers help; finishing with nodes
// added brings the home up to date and goes back to the home after 3 s,
// with none it goes one page back. A failed node only refreshes the page
// (it is counted as missing). The pairing itself stays with the flow and
// the search engine.
//
//   m_mesh = JVBTMeshActivationStep::make(page, chosen->members().size(), kind, [weak] { stop the run });
//   showStep(m_mesh->view());   ... m_mesh->nodeResult(entry, error);
//
// JVActivatorOpenMeshHelp opens the pairing help page (the business
// domain's "faq" entry "mesh4"), for this step and the flow's failure alert.
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
#include "platform/foundation/NSError.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVActivatorVC;

void JVActivatorOpenMeshHelp();

class JVBTMeshActivationStep : public std::enable_shared_from_this<JVBTMeshActivationStep> {
public:
    static constexpr double kLeaveDelay = 3.0;
    static constexpr std::size_t kNameLimit = 25;

    // `expected`: how many nodes the chosen row gathers; `kind` the row's
    // (proprietary 2 or SIG 8). `endRun` stops the search before the step leaves.
    static std::shared_ptr<JVBTMeshActivationStep> make(std::weak_ptr<JVActivatorVC> page, std::size_t expected,
        std::uint64_t kind, std::function<void()> endRun);

    std::shared_ptr<JVAActivatorMeshBleActiveView> view() const { return m_view; }
    void nodeResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error);
    std::size_t activated() const { return m_view->devList().size(); }
    std::size_t expected() const { return m_expected; }
    // Sends a new name for a listed node (the rename alert's save).
    void renameRow(std::size_t row, const std::string& name);

private:
    void reloadData();
    void doneTapped();
    void finish();
    void askName(std::size_t row);

    std::weak_ptr<JVActivatorVC> m_page;
    std::shared_ptr<JVAActivatorMeshBleActiveView> m_view;
    std::size_t m_expected { 0 };
    std::uint64_t m_kind { 0 };
    std::function<void()> m_endRun;
    bool m_finished { false };
};
