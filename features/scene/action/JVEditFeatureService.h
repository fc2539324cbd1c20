#pragma once
// JVEditFeatureService: the cloud calls of the function list of scene
// actions, one method per call (docs/protocols.md, 46): the functions of
// one device or group. The devices and groups themselves come from the
// scene manager.
//
//   JVEditFeatureService::getActionDeviceDPListWithDevId(devId, onFunctions, showError);
//
// Thread-safety: call on the main thread; every call ends in exactly one
// of its blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneFunctionModels.h"
#include "platform/foundation/NSError.h"


class JVEditFeatureService {
public:
    using Failure = std::function<void(const NSError&)>;
    using Functions = std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>>;

    static void getActionDeviceDPListWithDevId(const std::string& devId, std::function<void(const Functions&)> success,
        Failure failure);
    static void getActionGroupDPListWithGroupId(const std::string& groupId, std::function<void(const Functions&)> success,
        Failure failure);

private:
    static void functionList(const Value& params, std::function<void(const Functions&)> success, Failure failure);
};
