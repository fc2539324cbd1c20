#pragma once
// JVSelectFaceViewController: for one camera that recognises faces, whom
// an automation reacts to: person groups, known persons (the home's, from
// the cloud) and a stranger; any combination may be ticked. "Next" turns
// the ticks into up to three face conditions (entity type 9) on the camera
// (persons, groups, stranger, in that order) that replace the camera's
// face conditions in the rule being edited; nothing ticked removes them.
// Which entries start ticked comes from the rule's conditions.
//
//   auto picker = std::make_shared<JVSelectFaceViewController>();
//   picker->setCameraDevId(cameraId);
//   nav->pushViewController(picker, true);
//
// After a failed load the list stays empty and "Next" changes nothing;
// the back button never changes anything.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/condition/JarvoFaceModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;
class JarvoSmartRequest;
class JVNavigationBarItem;

class JVSelectFaceViewController : public JXBaseViewController {
    JV_CLASS(JVSelectFaceViewController, JXBaseViewController)
public:
    using Conditions = std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>>;

    void setCameraDevId(std::string devId) { m_cameraDevId = std::move(devId); }

    // The conditions the ticked entries make, in list order.
    static Conditions conditionsFor(const std::string& cameraDevId, const std::vector<JarvoFaceModel>& items);
    // The ids the camera's face conditions of a rule name ("unknown": the stranger).
    static std::vector<std::string> selectedIdsIn(const Conditions& conditions, const std::string& cameraDevId);

    // The camera's name as the conditions show it; empty without a camera.
    static std::string getCameraNameWithId(const std::string& devId);

    void viewDidLoad() override;
    // Asks for the faces, then puts up the bar and the table.
    void initView();
    void initTopBar();
    void initTableView();
    // The current home, whose faces are asked for.
    static std::int64_t homeId();
    // The home's faces and groups from the cloud; a failure is said.
    void loadCloudFaces();
    void handleResult(const Value& answer);
    // Groups, then persons, then the stranger.
    void createDatasource(const std::vector<JarvoFaceModel>& groups, const std::vector<JarvoFaceModel>& faces);
    // Ticks the entries the rule's conditions name.
    void initSelectStatus();
    const std::vector<std::string>& selectedIds() const { return m_selectedIds; }
    void tapItem(std::size_t index);
    // "Next": the ticks as the camera's face conditions, handed back.
    void jv_naviRightItemAction();

    // Groups, then persons, then the stranger.
    const std::vector<JarvoFaceModel>& allItems() const { return m_allItems; }
    // The answer's groups and persons in its order, and the one stranger.
    const std::vector<JarvoFaceModel>& groups() const { return m_groups; }
    const std::vector<JarvoFaceModel>& faces() const { return m_faces; }
    const std::vector<JarvoFaceModel>& unKnowns() const { return m_unKnowns; }
    // The screen's request to the cloud, made on first use.
    const std::shared_ptr<JarvoSmartRequest>& faceRequest();
    bool loaded() const { return m_loaded; }
    // Each entry a JVSelectFaceTableViewCell, under its kind's heading.
    const std::shared_ptr<JVTableView>& tableView();

private:
    void rebuild();
    void rightItemTapped(JVNavigationBarItem&) { jv_naviRightItemAction(); }

    std::string m_cameraDevId;
    std::vector<JarvoFaceModel> m_groups, m_faces, m_unKnowns;
    std::vector<JarvoFaceModel> m_allItems;
    std::shared_ptr<JarvoSmartRequest> m_faceRequest;
    std::vector<std::string> m_selectedIds;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_loaded { false };
};
