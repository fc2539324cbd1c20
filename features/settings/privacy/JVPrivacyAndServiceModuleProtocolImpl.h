#pragma once
// JVPrivacyAndServiceModuleProtocolImpl: the privacy service the login
// screens use: the consent alert before signing up, and the privacy policy
// and service agreement as the cloud's web pages (app links "privacy" and
// "service_url").
//
// Thread-safety: main thread only.

#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/foundation/NSObject.h"

class JVPrivacyAndServiceModuleProtocolImpl : public NSObject, public JVPrivacyAndServiceModuleProtocol {
    JV_CLASS(JVPrivacyAndServiceModuleProtocolImpl, NSObject)
public:
    void presentPrivacyAgreementVC(std::function<void()> agreed) override;
    void pushServiceVC() override;
    void pushPrivacyVC() override;
};
