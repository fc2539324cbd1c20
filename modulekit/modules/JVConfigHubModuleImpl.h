#pragma once
// JVConfigHubModuleImpl: starts the remote configuration hub with the app's
// id (JVCustomConfig::appId) when the module is created, and asks the hub
// for an update at once whenever a newly registered account has logged in
// ("JVUserDidRegisterSuccessNotification"). It declares nothing.
//
// Thread-safety: created by the module framework on the main thread; the
// notification is expected on the main thread, where updates start.

#include <memory>

#include "platform/foundation/NSObject.h"

inline constexpr const char* kJVUserDidRegisterSuccessNotification = "JVUserDidRegisterSuccessNotification";

class JVConfigHubModuleImpl : public NSObject {
    JV_CLASS(JVConfigHubModuleImpl, NSObject)
public:
    JVConfigHubModuleImpl();
    ~JVConfigHubModuleImpl() override;

    void didLoginSuccess();

private:
    // Owns the observer: it goes with the module.
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
