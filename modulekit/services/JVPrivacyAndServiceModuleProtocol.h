#pragma once
// JVPrivacyAndServiceModuleProtocol: the privacy service the login screens
// ask to show the privacy consent and the agreement pages. Callers do
// nothing when no service is registered.
//
// Thread-safety: main thread only.

#include <functional>

class JVPrivacyAndServiceModuleProtocol {
public:
    static constexpr const char* kProtocolName = "JVPrivacyAndServiceModuleProtocol";
    virtual ~JVPrivacyAndServiceModuleProtocol() = default;

    // Shows the consent alert over the top screen; agreeing runs `agreed`,
    // declining only closes the alert.
    virtual void presentPrivacyAgreementVC(std::function<void()> agreed) = 0;
    // The service agreement page ("service_url") and the privacy policy ("privacy").
    virtual void pushServiceVC() = 0;
    virtual void pushPrivacyVC() = 0;
};
