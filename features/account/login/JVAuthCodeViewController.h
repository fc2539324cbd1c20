#pragma once
// JVAuthCodeViewController: the screen after every code sending. The user
// types the six digits; the screen checks them with the call of its flow
// (code login, registration, reset, binding) and continues it: login
// completion, the password screen, or the binding notification. Wrong
// codes (1516, 1519, or a check answering "not valid") shake the boxes and
// clear them; a network error (1500) keeps the code. The resend button
// sends a new code of the same kind and restarts the 60 s countdown.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVAuthCodeTypes.h"
#include "features/account/login/JVLoginBaseController.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAuthCodeView;

class JVAuthCodeViewController : public JVLoginBaseController {
    JV_CLASS(JVAuthCodeViewController, JVLoginBaseController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::string titleDesc() const override { return "verification_text"; }
    void viewDidLoad() override;
    void viewDidAppearAtFirstTime(bool animated) override;

    long type() const { return m_type; }
    void setType(long type) { m_type = type; }
    const std::string& account() const { return m_account; }
    void setAccount(const std::string& account) { m_account = account; }
    const std::string& countryCode() const { return m_countryCode; }
    void setCountryCode(const std::string& code) { m_countryCode = code; }
    const std::string& registerRegion() const { return m_registerRegion; }
    void setRegisterRegion(const std::string& region) { m_registerRegion = region; }

    std::shared_ptr<JVAuthCodeView> authCodeView();
    void verifyAuthCode();
    void verifyAuthCodeFailure(const std::string& message);
    void verifyAuthCodeSuccess();
    void resendAuthCode();
    // What a failed check shows: nullopt for a network error (the alert).
    static std::optional<std::string> checkFailureText(const NSError& error);

private:
    void checkFailed(const NSError& error);

    long m_type { JVAuthCodeTypePhoneLogin };
    std::string m_account;
    std::string m_countryCode;
    std::string m_registerRegion;
    std::shared_ptr<JVAuthCodeView> m_authCodeView;
};
