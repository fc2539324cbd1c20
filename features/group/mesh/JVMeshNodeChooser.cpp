/*
 * Keeps two pairs of id lists, the lists as shown and the lists as loaded, and works out a run's
 * changes by comparing them. `load` fills both pairs alike; `tap` and `hear` then change the shown
 * pair alone, and `settle` brings the loaded pair up to what was heard. A row and a tap meet
 * through the cell's tag, which `cell` writes and `tap` takes apart again. The lists hold ids
 * only, so names, icons and online states are read from the home's cache at each call.
 */
#include "features/group/mesh/JVMeshNodeChooser.h"

#include "features/group/mesh/JVBleMeshAddGroupDeviceCell.h"

#include <algorithm>

#include "features/group/standard/JVGroupPageParts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// A cell's tag holds its section in the hundred-thousands and its row below.
constexpr int kSectionInTag = 100000;

bool chooser_contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Drops each occurrence of the id; an id that is not in the list leaves it unchanged.
void chooser_erase(std::vector<std::string>& list, const std::string& id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Keeps the order of `from`, which is what gives `leaving` and `joining` their list order.
std::vector<std::string> chooser_without(const std::vector<std::string>& from, const std::vector<std::string>& gone)
{
    std::vector<std::string> out;
    for (const auto& id : from)
        if (!chooser_contains(gone, id))
            out.push_back(id);
    return out;
}

// The result can be empty for a node the cache does not hold, so callers test it before use.
std::shared_ptr<JarvoSmartDeviceModel> chooser_deviceModel(const std::string& devId)
{
    return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

} // namespace

void JVMeshNodeChooser::clear()
{
    m_members.clear(), m_others.clear(), m_loadedMembers.clear(), m_loadedOthers.clear();
}

void JVMeshNodeChooser::load(std::vector<std::string> members, const std::vector<std::string>& candidates)
{
    // The argument is moved into `m_members` first and copied from there, so the next line has to
    // filter by `m_members`; `members` is already spent.
    m_loadedMembers = m_members = std::move(members);
    m_loadedOthers = m_others = chooser_without(candidates, m_members);
}

// Can be called again for the same node without listing it twice. The loaded lists stay as they
// are until `settle`.
void JVMeshNodeChooser::hear(const std::string& devId)
{
    if (!chooser_contains(m_members, devId))
        m_members.push_back(devId);
    chooser_erase(m_others, devId);
}

// After `clear`, hearing "a" and settling with { a, b } leaves "a" in both member lists and "b" in
// both other lists, so `leaving` and `joining` are empty. A candidate already offered is not added
// again.
void JVMeshNodeChooser::settle(const std::vector<std::string>& candidates)
{
    m_loadedMembers = m_members;
    for (const auto& id : candidates) {
        if (chooser_contains(m_members, id)) {
            chooser_erase(m_others, id);
        } else if (!chooser_contains(m_others, id)) {
            m_others.push_back(id);
            m_loadedOthers.push_back(id);
        }
    }
}

std::shared_ptr<UITableViewCell> JVMeshNodeChooser::cell(UITableView& table, const NSIndexPath& path,
    const std::string& accessibilityPrefix) const
{
    auto cell = std::dynamic_pointer_cast<JVBleMeshAddGroupDeviceCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVBleMeshAddGroupDeviceCell::kIdentifier, path));
    const auto& list = path.section() == 0 ? m_members : m_others;
    // A row beyond the list gets its cell back without a tag or item being set here.
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= list.size())
        return cell;
    cell->setTag(tagOf(path));
    cell->setAccessibilityIdentifier(accessibilityPrefix + std::to_string(path.section()) + "_" + std::to_string(path.row()));
    const std::string& devId = list[std::size_t(path.row())];
    auto device = chooser_deviceModel(devId);
    // The cell is given the Bluetooth mesh state, while `tap` decides by `isOnline`.
    cell->setItem(entryFor(devId, path.section() == 0), device && device->isMeshBleOnline());
    return cell;
}

// Section 1, row 3 gives 100003, which `tap` splits into 1 and 3. Rows must stay below 100000, or
// they would run into the next section.
int JVMeshNodeChooser::tagOf(const NSIndexPath& path)
{
    return int(path.section() * kSectionInTag + path.row());
}

bool JVMeshNodeChooser::tap(int tag)
{
    bool fromMembers = tag / kSectionInTag == 0;
    // A tag of -5 leaves a negative remainder, which turns into a huge row here and fails the
    // range check below.
    std::size_t row = std::size_t(tag % kSectionInTag);
    auto& from = fromMembers ? m_members : m_others;
    auto& to = fromMembers ? m_others : m_members;
    if (row >= from.size())
        return false;
    // A copy, not a reference: the erase below shifts the later ids into this place.
    std::string devId = from[row];
    auto device = chooser_deviceModel(devId);
    // A node missing from the cache counts as offline. The result is still true, because the tag
    // did name a row.
    if (!device || !device->isOnline()) {
        jv_showMeshNodeUnmanageable();
        return true;
    }
    from.erase(from.begin() + long(row));
    // The node goes to the end of its new list. Tapping it back may change its place but not the
    // pending changes, which compare by id and not by position.
    to.push_back(devId);
    return true;
}

// With { a, b, c } loaded and "b" tapped away this gives { b }; once "b" is tapped back it gives
// nothing.
std::vector<std::string> JVMeshNodeChooser::leaving() const { return chooser_without(m_loadedMembers, m_members); }

std::vector<std::string> JVMeshNodeChooser::joining() const { return chooser_without(m_loadedOthers, m_others); }

std::vector<JVBleMeshGroupFailure> JVMeshNodeChooser::failuresOf(const std::vector<JVMeshGroupRun::Failure>& failures) const
{
    std::vector<JVBleMeshGroupFailure> out;
    for (const auto& failure : failures) {
        // Only the name and icon are used, so the `checked` value has no effect here. A node gone
        // from the cache is still listed, with its id and code.
        auto entry = entryFor(failure.devId, false);
        out.push_back({ failure.devId, entry.name, entry.iconUrl, failure.code });
    }
    return out;
}

std::string JVMeshNodeChooser::failureText(int code)
{
    return JVBleMeshGroupFailureView::reasonFor(code);
}

JarvoSmartGroupDevListModel JVMeshNodeChooser::entryFor(const std::string& devId, bool checked)
{
    JarvoSmartGroupDevListModel entry;
    entry.devId = devId;
    entry.checked = checked;
    if (auto d = chooser_deviceModel(devId)) {
        entry.name = d->name();
        entry.iconUrl = d->iconUrl();
        entry.productId = d->productId();
        entry.online = d->isOnline();
        entry.nodeId = d->nodeId();
    }
    return entry;
}
