#pragma once
// JVCameraShareService: what the classic settings list asks of sharing, a
// shared camera given back to its owner. It hands the call on unchanged
// to the home's share service, made on first use.
//
//   auto share = std::make_shared<JVCameraShareService>();
//   share->removeDeviceShare(devId, [] { /* gone */ }, [](const NSError&) { });
//
// Thread-safety: main thread only; the blocks come back there.

#include <memory>
#include <string>

#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"

class JVCameraShareService {
public:
    const std::shared_ptr<JarvoSmartHomeDeviceShare>& deviceShare();
    void setDeviceShare(std::shared_ptr<JarvoSmartHomeDeviceShare> share) { m_deviceShare = std::move(share); }
    void removeDeviceShare(const std::string& devId, JarvoSmartHomeDeviceShare::SuccessBlock success,
        JarvoSmartHomeDeviceShare::FailureBlock failure);

private:
    std::shared_ptr<JarvoSmartHomeDeviceShare> m_deviceShare;
};
