#pragma once
// JVRegisterViewController: one registration page: a country, an account
// ("register_account": phone, e-mail or either, by the page's kind), the
// agreement tick ("register_agree") and the button ("register_verification")
// that asks the cloud for a registration code; the code screen follows.
// An account already registered (1506) is offered login with the same
// country and account, in place of the registration screen.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVLoginAccountFormController.h"
#include "features/account/login/JVSelectCountryView.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAgreementAndPrivacyView;
class JVLoginButton;
class JVLoginTextView;

enum JVRegisterType : long { JVRegisterTypeAll = 0, JVRegisterTypeEmail = 1, JVRegisterTypePhone = 2 };

class JVRegisterViewController : public JVLoginAccountFormController, public JVSelectCountryDelegate {
    JV_CLASS(JVRegisterViewController, JVLoginAccountFormController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVRegisterViewController(JVRegisterType type = JVRegisterTypeAll);

    std::string titleDesc() const override { return "register_text"; }
    void viewDidLoad() override;

    JVRegisterType type() const { return m_type; }
    void setShowCountryCode(bool show) { m_showCountryCode = show; }
    const std::string& registerRegion() const { return m_registerRegion; }
    void setRegisterRegion(const std::string& region) { m_registerRegion = region; }
    void setDelegate(std::weak_ptr<JVSelectCountryDelegate> d) { m_delegate = std::move(d); }

    bool checkGetAuthCodeButtonEnable();
    // Empties the account's error line when it shows one.
    void clearErrorMessage();
    void handleGetAuthCode();
    void getAuthCodeFailure(const NSError& error);
    void gotoAuthCodeVC();
    void gotoLoginVC();

    void countryAbbDidChanged(const std::string& abb) override;
    void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code) override;

    std::shared_ptr<JVLoginButton> getAuthCodeButton() const { return m_getAuthCodeButton; }
    std::shared_ptr<JVAgreementAndPrivacyView> apView() const { return m_apView; }

    // The title and placeholder keys of a kind.
    static const char* titleKey(JVRegisterType type);
    static const char* placeholderKey(JVRegisterType type);

private:
    JVRegisterType m_type;
    bool m_showCountryCode { true };
    std::string m_registerRegion;
    std::weak_ptr<JVSelectCountryDelegate> m_delegate;
    std::shared_ptr<JVLoginButton> m_getAuthCodeButton;
    std::shared_ptr<JVAgreementAndPrivacyView> m_apView;
};
