#pragma once
// JVCameraPTZService: the cloud's side of a camera's memory points: the list
// ("jarvo.m.ipc.memory.point.list" 2.0, {"devId"}) and the rename
// ("jarvo.m.ipc.memory.point.rename" 1.0, {"id", "name"}). Adding, visiting
// and deleting are the camera's data points (JVCameraPresenter).
//
// Every call ends in exactly one of its blocks, on the main queue.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

class JVCameraPTZService {
public:
    static constexpr const char* kListApi = "jarvo.m.ipc.memory.point.list";
    static constexpr const char* kRenameApi = "jarvo.m.ipc.memory.point.rename";

    using Failure = std::function<void(const NSError& error)>;

    // Success gets the cloud's result as it came (the points' dictionaries).
    void requestFocusPointsWithDeviceId(const std::string& devId, std::function<void(const Value&)> success,
        Failure failure);
    void changeFocusPointNameWithPointId(const std::string& pointId, const std::string& name,
        std::function<void()> success, Failure failure);

private:
    JarvoSmartRequest& request();
    std::shared_ptr<JarvoSmartRequest> m_request;
};
