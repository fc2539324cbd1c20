#pragma once
// JVSmartHomeDataProtocol: the current-home store as other modules reach it,
// through the module framework (the home module registers it).
//
//   if (auto homes = JVModule::serviceOfProtocol<JVSmartHomeDataProtocol>())
//       auto home = homes->getCurrentHome();   // null when none is chosen or cached
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>

#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVSmartHomeDataProtocol {
public:
    static constexpr const char* kProtocolName = "JVSmartHomeDataProtocol";
    virtual ~JVSmartHomeDataProtocol() = default;

    // 0 when none is stored.
    virtual std::int64_t currentHomeId() = 0;
    virtual std::shared_ptr<JarvoSmartHomeModel> getCurrentHome() = 0;
    // Ids of 0 and below are ignored.
    virtual void updateCurrentHomeId(std::int64_t homeId) = 0;
    virtual void clearCurrentHome() = 0;
};
