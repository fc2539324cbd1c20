#pragma once
// JVFgtPwdViewController: the forgotten-password screen
// ("jv_forget_password"): a country, the account ("fgt_account") and the
// button ("fgt_getcode") that asks for a reset code; the code screen
// follows. Countries without mobile registration take e-mail addresses only.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVLoginBaseController.h"
#include "features/account/login/JVSelectCountryView.h"

class JVLoginButton;
class JVLoginTextView;

class JVFgtPwdViewController : public JVLoginBaseController, public JVSelectCountryDelegate {
    JV_CLASS(JVFgtPwdViewController, JVLoginBaseController)
public:
    void viewDidLoad() override;
    void viewDidAppearAtFirstTime(bool animated) override;

    std::string account() const;
    void setInitialAccount(const std::string& account);
    std::string countryCode() const;
    void setCountryAbb(const std::string& abb);

    bool checkGetAuthCodeButtonEnable();
    void handleGetAuthCode();
    void updateViewWithCountryCode(const std::string& code);
    void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code) override;

    std::shared_ptr<JVLoginTextView> accountView() const { return m_accountView; }
    std::shared_ptr<JVLoginButton> getAuthCodeButton() const { return m_getAuthCodeButton; }

private:
    std::string placeholderKey() const;

    std::shared_ptr<JVSelectCountryView> m_selectCountryView;
    std::shared_ptr<JVLoginTextView> m_accountView;
    std::shared_ptr<JVLoginButton> m_getAuthCodeButton;
    std::string m_pendingAccount;
    std::string m_pendingAbb;
};
