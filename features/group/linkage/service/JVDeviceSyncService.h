#pragma once
// JVDeviceSyncService: the data-point sync pages' cloud calls
// (docs/protocols.md, "Multi-control and data-point sync"): candidates,
// links, saving and deleting links, and the pairs of one link.
//
//   auto service = std::make_shared<JVDeviceSyncService>();
//   service->saveDeviceDp(mainId, linkedId, dpJSON, [](bool saved) { ... }, onError);
//
// Every call carries the current home ("gid") read at the call; without
// one it fails with JVLinkageHome::kNoCurrentHome and sends nothing. The
// saves and the delete hand their block true for a true answer and false
// for none; an answer of false fails with JVLinkageHome::kCloudRefused.
// Each call ends in exactly one of its blocks on the main queue.
//
// Thread-safety: call on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVDeviceSyncService : public JarvoSmartRequest {
    JV_CLASS(JVDeviceSyncService, JarvoSmartRequest)
public:
    using Saved = std::function<void(bool)>;

    void getDeviceSyncList(const std::string& devId, Success success, Failure failure);
    void queryDeviceSync(const std::string& devId, Success success, Failure failure);
    void saveDeviceSync(const std::string& devId, const std::vector<std::string>& entityIds, Saved success, Failure failure);
    void delDeviceSync(const std::vector<std::string>& devIds, Saved success, Failure failure);
    void queryDeviceDp(const std::string& devId, const std::string& entityId, Success success, Failure failure);
    void saveDeviceDp(const std::string& devId, const std::string& entityId, const std::string& dpJSON, Saved success, Failure failure);

    // The ids joined by "," without spaces.
    static std::string joined(const std::vector<std::string>& ids);

private:
    void call(const std::string& api, Value params, Success success, Failure failure);
    void change(const std::string& api, Value params, Saved success, Failure failure);
};
