#pragma once
// JVAuthCodeLoginViewController: asks for an account and a country and
// sends a verification code, for code login ("jv_auth_code_login") or for
// binding a mobile number to the signed-in account ("jv_mobile_bind"). The
// code screen follows. An account without registration (1520) is offered
// registration with the same country and account.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVAuthCodeTypes.h"
#include "features/account/login/JVLoginBaseController.h"
#include "platform/foundation/NSError.h"

class JVLoginButton;
class JVLoginTextView;
class JVSelectCountryView;

class JVAuthCodeLoginViewController : public JVLoginBaseController {
    JV_CLASS(JVAuthCodeLoginViewController, JVLoginBaseController)
public:
    explicit JVAuthCodeLoginViewController(JVAuthCodeLoginType type = JVAuthCodeLoginTypeLogin);

    void viewDidLoad() override;
    void viewDidAppearAtFirstTime(bool animated) override;

    JVAuthCodeLoginType type() const { return m_type; }
    std::string account() const;
    void setInitialAccount(const std::string& account);
    std::string countryCode() const;
    std::string countryAbb() const;
    void setCountryAbb(const std::string& abb);

    bool checkGetAuthCodeButtonEnable();
    void handleGetAuthCode();
    void getAuthCodeFailure(const NSError& error);
    void gotoAuthCode();
    void gotoRegister();

    std::shared_ptr<JVLoginTextView> accountView() const { return m_accountView; }
    std::shared_ptr<JVLoginButton> getAuthCodeButton() const { return m_getAuthCodeButton; }

private:
    JVAuthCodeLoginType m_type;
    std::shared_ptr<JVSelectCountryView> m_selectCountryView;
    std::shared_ptr<JVLoginTextView> m_accountView;
    std::shared_ptr<JVLoginButton> m_getAuthCodeButton;
    std::string m_pendingAccount;
    std::string m_pendingAbb;
};
