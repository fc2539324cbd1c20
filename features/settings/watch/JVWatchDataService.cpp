/*
 * Reads and saves, per home, the ordered ids of what the watch shows, and sorts the home's devices
 * and scenes by them. The two fetching methods get the saved ids, build a record for each
 * candidate and let the split functions divide them. Throughout, a missing saved list means that
 * every shortcut-capable record is shown, while an empty one means that none is. On failure the
 * completion gets an error with an empty split.
 */
#include "features/settings/watch/JVWatchDataService.h"

#include <algorithm>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

namespace {

// The position found becomes a record's rank. If an id is listed twice, the first place counts.
std::optional<std::size_t> indexIn(const std::vector<std::string>& ids, const std::string& id)
{
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? std::nullopt : std::optional<std::size_t>(std::size_t(it - ids.begin()));
}

// Stable, so that records with equal seq, such as two candidates sharing one saved id, keep the
// order they came in.
template<class Record> void sortBySeq(std::vector<Record>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.seq < b.seq; });
}

} // namespace

// Ids may arrive as text or as numbers, and order is kept because position is rank. Nulls are
// dropped and later ids move up: [12, null, "a7"] gives "12", "a7".
std::vector<std::string> JVWatchDataService::idsOf(const Value& list)
{
    std::vector<std::string> ids;
    for (const auto& id : list.arrayValue()) {
        if (id.isString())
            ids.push_back(id.stringValue());
        else if (id.isInteger())
            ids.push_back(std::to_string(id.intValue()));
        else if (!id.isNilOrNull())
            ids.push_back(id.toJSON());
    }
    return ids;
}

// With saved ids b, a and capable candidates a, b, c, shown becomes b (0), a (1), and c goes to
// notShown with its own index, 2. Saved ids that match no candidate are ignored.
JVWatchDataService::DeviceSplit JVWatchDataService::splitDevices(std::vector<JVWatchDeviceModel> candidates,
    const std::optional<std::vector<std::string>>& saved)
{
    DeviceSplit split;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        auto& record = candidates[i];
        // Leaves before seq is set, but still uses up an index, so without a saved list the shown
        // ranks can have gaps; only their order matters.
        if (!record.isShortcut) {
            split.unsupported.push_back(std::move(record));
            continue;
        }
        auto at = saved ? indexIn(*saved, record.choiceId()) : std::nullopt;
        record.seq = std::int32_t(at ? *at : i);
        if (!saved || at)
            split.shown.push_back(std::move(record));
        else
            split.notShown.push_back(std::move(record));
    }
    // notShown needs no sorting, as it was filled in candidate order.
    sortBySeq(split.shown);
    return split;
}

// Ranks as splitDevices does, but scenes that are not shortcuts are dropped altogether, since this
// split has no list for them.
JVWatchDataService::SceneSplit JVWatchDataService::splitScenes(std::vector<JVWatchSceneModel> scenes,
    const std::optional<std::vector<std::string>>& saved)
{
    SceneSplit split;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        auto& record = scenes[i];
        if (!record.isShortcut)
            continue;
        auto at = saved ? indexIn(*saved, record.sceneId) : std::nullopt;
        record.seq = std::int32_t(at ? *at : i);
        if (!saved || at)
            split.shown.push_back(std::move(record));
        else
            split.notShown.push_back(std::move(record));
    }
    sortBySeq(split.shown);
    return split;
}

void JVWatchDataService::addShowDevice(std::int64_t homeId, unsigned type, const std::vector<std::string>& bizIds,
    SaveCompletion completion)
{
    Value ids = Value::array();
    for (const auto& id : bizIds)
        ids.append(id);
    // The callbacks capture the request to keep it alive after this function's own pointer is
    // gone.
    auto request = std::make_shared<JarvoSmartRequest>();
    // The ids travel as JSON text inside the parameter, not as a nested array, in the caller's
    // order.
    request->requestWithApiName("jarvo.m.iwatch.show.save", Value::dict({ { "type", std::int64_t(type) }, { "bizIds", ids.toJSON() } }),
        Value::dict({ { "gid", homeId } }), "1.0",
        [request, completion](const Value& result) {
            if (!completion)
                return;
            // A call that succeeds with a null result is still reported as an error; any other
            // result counts as saved.
            if (result.isNilOrNull())
                completion(jvsdk_errorWithErrorCode(1501, "return data error."));
            else
                completion(std::nullopt);
        },
        [request, completion](const NSError& error) {
            if (completion)
                completion(error);
        });
}

// An answer has three outcomes: an array gives its ids, null gives an error, and any other value
// gives no ids and no error but sets the flag, which the callers treat as no saved list.
void JVWatchDataService::getShowDevice(std::int64_t homeId, unsigned type, ListCompletion completion)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.iwatch.show.list", Value::dict({ { "type", std::int64_t(type) } }),
        Value::dict({ { "gid", homeId } }), "1.0",
        [request, completion](const Value& result) {
            if (!completion)
                return;
            if (result.isArray())
                completion(idsOf(result), false, std::nullopt);
            else if (result.isNilOrNull())
                completion(std::nullopt, false, jvsdk_errorWithErrorCode(1501, "return type error."));
            else
                completion(std::nullopt, true, std::nullopt);
        },
        [request, completion](const NSError& error) {
            if (completion)
                completion(std::nullopt, false, error);
        });
}

void JVWatchDataService::getSupportedDevicesAndUnsupportedDevices(const std::shared_ptr<JarvoSmartHome>& home,
    std::function<void(const DeviceSplit& split, const std::optional<NSError>& error)> completion)
{
    auto model = home ? home->homeModel() : nullptr;
    // Without a home model nothing is requested, and the completion runs before this method
    // returns.
    if (!model) {
        if (completion)
            completion(DeviceSplit {}, jvsdk_errorWithErrorCode(1501, "no such home"));
        return;
    }
    // The home is captured so that its groups and devices are read when the answer arrives, not
    // when the request is sent.
    getShowDevice(model->homeId(), kTypeDevices, [home, completion](const std::optional<std::vector<std::string>>& ids, bool notAList,
                                                     const std::optional<NSError>& error) {
        if (!completion)
            return;
        if (error) {
            completion(DeviceSplit {}, error);
            return;
        }
        std::vector<JVWatchDeviceModel> candidates;
        // This order, own groups, own devices, shared groups, then shared devices, is what the
        // watch list follows when there is no saved list.
        for (const auto& group : home->groupList())
            candidates.push_back(JVWatchDeviceModel::withGroup(group));
        for (const auto& device : home->deviceList())
            candidates.push_back(JVWatchDeviceModel::withDevice(device));
        for (const auto& group : home->sharedGroupList())
            candidates.push_back(JVWatchDeviceModel::withGroup(group));
        for (const auto& device : home->sharedDeviceList())
            candidates.push_back(JVWatchDeviceModel::withDevice(device));
        completion(splitDevices(std::move(candidates), notAList ? std::nullopt : ids), std::nullopt);
    });
}

void JVWatchDataService::getSupportedScenesAndUnsupportedScenes(std::int64_t homeId,
    std::function<void(const SceneSplit& split, const std::optional<NSError>& error)> completion)
{
    // A weak pointer, so a pending scene fetch does not keep the service alive. If the service is
    // gone when the scenes arrive, the completion is not called. The service must be owned by a
    // shared_ptr, or the lock fails every time.
    std::weak_ptr<JVWatchDataService> weak = weak_from_this();
    JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
        [weak, homeId, completion](const JarvoSmartSceneManager::SceneList& scenes, bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // Runs only once the scenes are in, and copies them into the callback because the
            // reference may not outlast this one.
            self->getShowDevice(homeId, kTypeScenes, [scenes, completion](const std::optional<std::vector<std::string>>& ids,
                                                         bool notAList, const std::optional<NSError>& error) {
                if (!completion)
                    return;
                if (error) {
                    completion(SceneSplit {}, error);
                    return;
                }
                std::vector<JVWatchSceneModel> records;
                for (const auto& scene : scenes)
                    records.push_back(JVWatchSceneModel::withScene(scene));
                completion(splitScenes(std::move(records), notAList ? std::nullopt : ids), std::nullopt);
            });
        },
        [completion](const NSError& error) {
            if (completion)
                completion(SceneSplit {}, error);
        });
}
