#pragma once
// JVSyncControlChooserState: what the sync-group chooser shows and saves
// for one device: its own group first, the other groups, then the free
// devices (each wrapped as a one-device entry); at most one entry ticked;
// save offered only when the tick differs from the device's own group.
//
//   JVSyncControlChooserState state(devId, answer);
//   state.tap(2);
//   auto change = state.change();      // {from, to, devIds} for the change call
//
// Thread-safety: a plain value; main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/group/linkage/service/JVDeviceSyncControlService.h"

class JVSyncControlChooserState {
public:
    struct Change {
        std::int64_t fromGroupId { 0 };
        std::int64_t toGroupId { 0 };
        std::string devIds;
        bool operator==(const Change&) const = default;
    };

    JVSyncControlChooserState() = default;
    JVSyncControlChooserState(std::string devId, const JVDeviceSyncControlModel& answer);

    const std::vector<JVDeviceSyncControlItemModel>& entries() const { return m_entries; }
    std::optional<std::size_t> initialIndex() const { return m_initial; }
    std::optional<std::size_t> selectedIndex() const { return m_selected; }
    // Ticks the entry, or unticks it when it is the ticked one.
    void tap(std::size_t index);
    void clear();
    bool saveEnabled() const { return m_selected != m_initial; }
    Change change() const;

private:
    std::string m_devId;
    std::vector<JVDeviceSyncControlItemModel> m_entries;
    std::optional<std::size_t> m_initial, m_selected;
};
