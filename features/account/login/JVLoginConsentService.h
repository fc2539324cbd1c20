#pragma once
// JVLoginConsentService: a minimal privacy service so the guide reaches
// registration while the app has no privacy module: the consent alert
// ("login_privacy_title", "jv_disagree" / "jv_agree") over the top screen,
// remembered once agreed (kLoginHadShowedUserPrivacy), and the two
// agreement pages as plain text screens.
//
// Thread-safety: main thread only.

#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/foundation/NSObject.h"

class JVLoginConsentService : public NSObject, public JVPrivacyAndServiceModuleProtocol {
    JV_CLASS(JVLoginConsentService, NSObject)
public:
    static constexpr const char* kDisagreeIdentifier = "privacy_disagree";
    static constexpr const char* kAgreeIdentifier = "privacy_agree";

    void presentPrivacyAgreementVC(std::function<void()> agreed) override;
    void pushServiceVC() override;
    void pushPrivacyVC() override;
};
