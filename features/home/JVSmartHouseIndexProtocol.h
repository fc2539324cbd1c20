#pragma once
// JVSmartHouseIndexProtocol: what the home screen offers other modules
// through the service registry: the current home, the manage-rights check
// (which explains a refusal itself), the one-time firmware notice, opening
// a device's or group's panel, a fresh home list and whether the user has
// only the untouched default home.
//
//   if (auto house = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>())
//       if (!house->homeAdminValidation()) return;
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"

class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;
class JarvoSmartHome;

class JVSmartHouseIndexProtocol {
public:
    static constexpr const char* kProtocolName = "JVSmartHouseIndexProtocol";
    virtual ~JVSmartHouseIndexProtocol() = default;

    virtual std::shared_ptr<JarvoSmartHome> currentHome() = 0;
    // 0 without a current home.
    virtual std::int64_t homeId() = 0;
    virtual bool homeAdminValidation() = 0;
    virtual void showErrorDialog() = 0;
    // Voice control over whatever shows; a module without one does nothing.
    virtual void showSpeech() { }
    virtual void didSelectRowWithModel_groupModel(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group) = 0;
    // Exactly one of the two is called: the number of homes, or the error.
    virtual void refreshHousesWithSuccess_failure(std::function<void(long count)> success,
        std::function<void(const NSError&)> failure) = 0;
    virtual bool onlyOneHome() = 0;
};
