#pragma once
// What the mesh search air tests share: a caller of the search that
// records what it hears, and a card that records what it is told.

#include <vector>

#include "sdk/activator/search/JVASActivatorMeshServices.h"

namespace meshsearchtest {

class Card : public JVMeshActivateViewing {
public:
    void setOriginalDevices(const JVActivatorDeviceModels& entries) override { original = entries; }
    void showActivatoredDevice(const JVActivatorDeviceModelPtr& entry) override { rows.push_back(entry); }
    void reloadView(const JVActivatorDeviceModels& entries) override { rows = entries; }
    void show() override { ++shows; }
    std::size_t rowsWith(std::uint64_t status) const
    {
        std::size_t n = 0;
        for (const auto& r : rows)
            n += r->deviceStatus == status;
        return n;
    }
    JVActivatorDeviceModels original, rows;
    int shows { 0 };
};

class Caller : public JVSearchActivatorDelegate {
public:
    bool respondsTo(JVSearchActivatorOp) const override { return true; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override { found.push_back(entry); }
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol*, const JVActivatorDeviceModels& entries,
        const std::optional<NSError>&) override
    {
        results.push_back(entries);
    }
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries) override
    {
        actions.emplace_back(action, entries);
    }
    JVActivatorDeviceModels found;
    std::vector<JVActivatorDeviceModels> results;
    std::vector<std::pair<std::uint64_t, JVActivatorDeviceModels>> actions;
};

// The found entries as one chosen group, as the nearby page folds them.
inline JVActivatorDeviceModelPtr chosenGroup(const JVActivatorDeviceModels& entries)
{
    auto head = std::make_shared<JVActivatorDeviceModel>(*entries.front());
    head->isGroupHead = true;
    head->deviceLists.assign(entries.begin() + 1, entries.end());
    return head;
}

} // namespace meshsearchtest
