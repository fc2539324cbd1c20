/*
 * Keeps a group's stored points in step with its members. A member's report reaches
 * followMember(), which moves a point of the group once the members holding it agree, then stores
 * and announces the change. Groups being switched are left out: a Switching object lists its group
 * for as long as it lives, in a lock-guarded set shared by all threads.
 */
#include "tools/cloud/CloudGroupState.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <set>

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr std::int64_t kGroupReportProtocol = 47;

std::mutex& switchingLock()
{
    // Allocated once and never destroyed, so a thread still running while the program exits can
    // lock it.
    static auto& lock = *new std::mutex();
    return lock;
}

// A multiset, because two switches of one group may overlap and each needs its own entry. Touch it
// only with switchingLock() held.
std::multiset<std::string>& switchingGroups()
{
    static auto& groups = *new std::multiset<std::string>();
    return groups;
}

bool hasMember(const Value& group, const std::string& devId)
{
    for (const auto& member : group["devIds"].arrayValue())
        if (member.stringValue() == devId)
            return true;
    return false;
}

// The value every member holding the point has, if they agree.
std::optional<Value> agreedValue(const CloudStore& store, const Value& group, const std::string& point)
{
    // Members without the point have no say. Values true and true give true, true and false give
    // nothing, and a point nobody holds gives nothing as well.
    std::optional<Value> agreed;
    for (const auto& member : group["devIds"].arrayValue()) {
        auto device = store.device(member.stringValue());
        if (!device || !device->dps.contains(point))
            continue;
        const Value& value = device->dps[point];
        if (agreed && !(*agreed == value))
            return std::nullopt;
        agreed = value;
    }
    return agreed;
}

} // namespace

// Agreement is judged on the members' stored points, so the report must be in the store before
// this runs; `changed` only tells which points to look at.
void CloudGroupState::followMember(LocalCloud& cloud, const std::string& devId, const Value& changed)
{
    if (!changed.isDictionary() || changed.isEmpty())
        return;
    auto device = cloud.store().device(devId);
    if (!device)
        return;
    CloudHomeStore homes(cloud.store());
    for (const auto& listed : homes.groupsOf(device->homeId)) {
        // Standard groups are skipped as their points are kept under "dpCodes", not under the
        // device's own point ids.
        if (listed["standard"].boolValue() || !hasMember(listed, devId) || isSwitching(listed["id"].stringValue()))
            continue;
        // The group as kept (the list adds its product's icon).
        auto group = homes.group(listed["id"].stringValue());
        if (!group)
            continue;
        Value points = (*group)["dps"].isDictionary() ? (*group)["dps"] : Value::dict();
        Value moved = Value::dict();
        for (const auto& [point, value] : changed.dictionaryValue()) {
            auto agreed = agreedValue(cloud.store(), *group, point);
            // With three lamps going on, the first two reports change nothing while the third lamp
            // is still off; the last one moves the group. A value the group already holds is not
            // announced again.
            if (agreed && !(points.contains(point) && points[point] == *agreed)) {
                points.set(point, *agreed);
                moved.set(point, *agreed);
            }
        }
        if (moved.isEmpty())
            continue;
        group->set("dps", points);
        // A failed write skips the announcement for this group, and the remaining groups still get
        // their turn.
        if (auto status = homes.putGroup(*group); !status) {
            std::fprintf(stderr, "kalvorcloud: group %s did not keep its members' points: %s\n",
                (*group)["id"].stringValue().c_str(), status.error().description().c_str());
            continue;
        }
        if (auto* publisher = cloud.publisher())
            publisher->publishToGroup((*group)["id"].stringValue(), kGroupReportProtocol,
                Value::dict({ { "dps", moved } }));
    }
}

void CloudGroupState::registerInto(LocalCloud& cloud)
{
    // Without a publisher no listener is added and groups do not follow reports. The listener
    // keeps a pointer to the cloud, which must outlive it.
    if (auto* publisher = cloud.publisher())
        publisher->addReportListener([cloud = &cloud](const std::string& devId, const Value& dps) {
            followMember(*cloud, devId, dps);
        });
}

CloudGroupState::Switching::Switching(std::string groupId)
    : m_groupId(std::move(groupId))
{
    std::lock_guard guard(switchingLock());
    switchingGroups().insert(m_groupId);
}

CloudGroupState::Switching::~Switching()
{
    std::lock_guard guard(switchingLock());
    auto found = switchingGroups().find(m_groupId);
    // Erases by iterator to drop one entry; erasing by value would also drop those of other
    // switches of the group still running.
    if (found != switchingGroups().end())
        switchingGroups().erase(found);
}

// The answer holds for the moment of asking, as the lock is released on return.
bool CloudGroupState::isSwitching(const std::string& groupId)
{
    std::lock_guard guard(switchingLock());
    return switchingGroups().contains(groupId);
}
