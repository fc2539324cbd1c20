#pragma once
// JarvoSmartCloudService: one thin method per cloud-storage call of a
// camera (docs/protocols.md 65.2); each names the call, its version and
// parameters and hands the useful member of the reply to success. The
// failure block gets the request facade's error unchanged. Methods that
// take a device id send nothing, and call neither block, when it is empty.
//
//   auto service = std::make_shared<JarvoSmartCloudService>();
//   service->requestCloudStorageSecretWithDeviceId(devId, [](const Value& key) { ... }, onError);
//
// Thread-safety: as JarvoSmartRequest; blocks run on the main queue.

#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"

class JarvoSmartCloudService : public JarvoSmartRequest {
    JV_CLASS(JarvoSmartCloudService, JarvoSmartRequest)
public:
    // The served status text ("running", "expire", ...).
    void requestCloudStorageStateWithParams(const Value& params, Success success, Failure failure);
    void requestCloudStorageCountWithDeviceId(const std::string& devId, Success success, Failure failure);
    // The storage secret text.
    void requestCloudStorageSecretWithDeviceId(const std::string& devId, Success success, Failure failure);
    void requestCloudStoragePrefixsWithParams(const Value& params, Success success, Failure failure);
    // The periods, each with "start" and "end" dates (seconds, shifted to
    // the local wall clock) added.
    void requestCloudStorageTimelineWithParams(const Value& params, Success success, Failure failure);
    // The "datas" list.
    void requestCloudStorageEventWithParams(const Value& params, Success success, Failure failure);
    // Nothing is sent for a nil buckets value.
    void requestCloudStorageAuthorityWithDeviceId_bukets(const std::string& devId, const Value& buckets,
        Success success, Failure failure);
    void requestCloudStorageAuthorityWithDeviceId(const std::string& devId, Success success, Failure failure);

    // The default zone's current offset, such as "+08:00".
    static std::string timeZone();
};
