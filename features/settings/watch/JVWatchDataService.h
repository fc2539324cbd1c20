#pragma once
// JVWatchDataService: which devices and scenes of a home a watch shows,
// kept in the cloud per home ("jarvo.m.iwatch.show.save" and
// "jarvo.m.iwatch.show.list" 1.0; type 1 devices, 2 scenes; the chosen ids
// in watch order), and the lists a user chooses from: shown (in the saved
// order), not shown and unsupported (no switch point; automations are in
// no scene list). Without a saved choice every shortcut shows in the
// home's order: groups, devices, shared groups, shared devices.
//
// Thread-safety: main thread; every call ends in exactly one completion,
// on the main queue, with an error object when it failed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/settings/watch/JVWatchModels.h"
#include "platform/foundation/NSError.h"

class JarvoSmartHome;

class JVWatchDataService : public std::enable_shared_from_this<JVWatchDataService> {
public:
    static constexpr unsigned kTypeDevices = 1;
    static constexpr unsigned kTypeScenes = 2;

    struct DeviceSplit {
        std::vector<JVWatchDeviceModel> shown, notShown, unsupported;
    };
    struct SceneSplit {
        std::vector<JVWatchSceneModel> shown, notShown;
    };
    using SaveCompletion = std::function<void(const std::optional<NSError>& error)>;
    // (the saved ids or none, whether the cloud answered with no list, error)
    using ListCompletion = std::function<void(const std::optional<std::vector<std::string>>& ids, bool notAList,
        const std::optional<NSError>& error)>;

    void addShowDevice(std::int64_t homeId, unsigned type, const std::vector<std::string>& bizIds, SaveCompletion completion);
    void getShowDevice(std::int64_t homeId, unsigned type, ListCompletion completion);
    void getSupportedDevicesAndUnsupportedDevices(const std::shared_ptr<JarvoSmartHome>& home,
        std::function<void(const DeviceSplit& split, const std::optional<NSError>& error)> completion);
    void getSupportedScenesAndUnsupportedScenes(std::int64_t homeId,
        std::function<void(const SceneSplit& split, const std::optional<NSError>& error)> completion);

    // The splits themselves; no saved choice (nullopt) shows every shortcut.
    static DeviceSplit splitDevices(std::vector<JVWatchDeviceModel> candidates, const std::optional<std::vector<std::string>>& saved);
    static SceneSplit splitScenes(std::vector<JVWatchSceneModel> scenes, const std::optional<std::vector<std::string>>& saved);
    // The saved ids of a list answer, compared by value as texts.
    static std::vector<std::string> idsOf(const Value& list);
};
