#pragma once
// The face service's purchase page: the cloud camera store's business
// domain ("cloud_camera_store", key "ipc_device_service") with the camera's
// hardware id, the service type and its home. The query values are
// URL-encoded, so a device's id cannot add parameters of its own.
//
//   JVAIFacePurchaseLink::fetch(model, [weak](std::optional<std::string> url) { ... }, showError);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

class JarvoSmartDeviceModel;

class JVAIFacePurchaseLink {
public:
    // Nothing when the domain list has no entry for the store.
    using Found = std::function<void(const std::optional<std::string>& url)>;
    using Failed = std::function<void(const NSError& error)>;

    static std::string urlFor(const std::string& domain, const std::string& uuid, std::int64_t homeId);
    // Ends in exactly one of the blocks; without a domain service, in `failed`.
    static void fetch(const std::shared_ptr<JarvoSmartDeviceModel>& model, Found found, Failed failed);
};
