#pragma once
// JVDeviceBindService: the key-binding pages' cloud calls (docs/protocols.md,
// "Multi-control and data-point sync"): the group of one key, the devices
// that may join groups, a device's keys and what uses them, saving a
// group, and switching it on or off. Answers are handed over as the cloud
// gave them.
//
//   auto service = std::make_shared<JVDeviceBindService>();
//   service->getCurrentDpBindDeviceList(devId, "1", [](const Value& r) { ... }, onError);
//
// Every call carries the current home ("gid") read at the call; without
// one it fails with JVLinkageHome::kNoCurrentHome and sends nothing.
// Enable and disable succeed only when the cloud answers true. Each call
// ends in exactly one of its blocks on the main queue.
//
// Thread-safety: call on the main thread.

#include <functional>
#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVDeviceBindService : public JarvoSmartRequest {
    JV_CLASS(JVDeviceBindService, JarvoSmartRequest)
public:
    void getCurrentDpBindDeviceList(const std::string& devId, const std::string& dpId, Success success, Failure failure);
    void getCanOperationDeviceList(Success success, Failure failure);
    void getDeviceBindMultiDatapoint(const std::string& devId, Success success, Failure failure);
    // `payload`: {"groupExpr": {...}} as the group view model builds it.
    void saveDeviceBindMultiControl(const Value& payload, Success success, Failure failure);
    void setControlGroupStatus(bool enable, const std::string& controlGroupId, std::function<void()> success, Failure failure);

private:
    void call(const std::string& api, const std::string& version, Value params, Success success, Failure failure);
};
