#include "features/group/linkage/chooser/JVSyncControlChooserState.h"

#include <utility>

JVSyncControlChooserState::JVSyncControlChooserState(std::string devId, const JVDeviceSyncControlModel& answer)
    : m_devId(std::move(devId))
{
    std::optional<JVDeviceSyncControlItemModel> own;
    for (const auto& group : answer.mcGroups) {
        // A later group the cloud flags as current replaces the earlier.
        if (group.currentGroup)
            own = group;
        else
            m_entries.push_back(group);
    }
    for (const auto& device : answer.deviceList) {
        JVDeviceSyncControlItemModel wrapped;
        wrapped.groupDetail.push_back(device);
        m_entries.push_back(wrapped);
    }
    for (auto& entry : m_entries)
        entry.currentGroup = false;
    if (own) {
        own->isInitialSelect = true;
        own->currentGroup = true;
        m_entries.insert(m_entries.begin(), *own);
        m_initial = 0;
        m_selected = 0;
    }
}

void JVSyncControlChooserState::tap(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    if (m_selected == index) {
        m_entries[index].currentGroup = false;
        m_selected.reset();
        return;
    }
    if (m_selected)
        m_entries[*m_selected].currentGroup = false;
    m_selected = index;
    m_entries[index].currentGroup = true;
}

void JVSyncControlChooserState::clear()
{
    if (m_selected)
        m_entries[*m_selected].currentGroup = false;
    m_selected.reset();
}

JVSyncControlChooserState::Change JVSyncControlChooserState::change() const
{
    Change change;
    change.fromGroupId = m_initial ? m_entries[*m_initial].multiControlId : 0;
    change.devIds = m_devId;
    if (!m_selected)
        return change;
    const auto& picked = m_entries[*m_selected];
    if (picked.multiControlId == 0 && !picked.groupDetail.empty())
        change.devIds = m_devId + "," + picked.groupDetail.front().devId;
    else
        change.toGroupId = picked.multiControlId;
    return change;
}
