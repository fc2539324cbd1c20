#pragma once
// JVSettingPasswordViewController: the last step of registration and of a
// password reset: the new password ("setpw_pw" field, "setpw_complete"
// button). The rule text stays under the field until the password passes
// the rule. Registration completes the registration; a reset by a
// signed-in user ends the session and says so only once the session has
// really ended; a reset while signed out logs in with the new password.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVLoginBaseController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginButton;
class JVLoginTextView;

class JVSettingPasswordViewController : public JVLoginBaseController {
    JV_CLASS(JVSettingPasswordViewController, JVLoginBaseController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::string titleDesc() const override { return "setpw_text"; }
    void viewDidLoad() override;
    void viewDidAppearAtFirstTime(bool animated) override;

    unsigned long type() const { return m_type; }
    void setType(unsigned long type) { m_type = type; }
    void setAccount(const std::string& v) { m_account = v; }
    void setCountryCode(const std::string& v) { m_countryCode = v; }
    void setAuthCode(const std::string& v) { m_authCode = v; }
    void setRegisterRegion(const std::string& v) { m_registerRegion = v; }
    const std::string& registerRegion() const { return m_registerRegion; }
    bool isEmailType() const { return m_type == 0 || m_type == 2; }
    bool isRegisterType() const { return m_type == 0 || m_type == 1; }

    bool checkDoneButtonEnable();
    void handleSetPassword();
    void login();

    std::shared_ptr<JVLoginTextView> passwordView() const { return m_passwordView; }
    std::shared_ptr<JVLoginButton> doneButton() const { return m_doneButton; }

private:
    void failed(const NSError& error, bool shake);
    void logoutSuccess();

    unsigned long m_type { 0 };
    std::string m_account;
    std::string m_countryCode;
    std::string m_authCode;
    std::string m_registerRegion;
    std::shared_ptr<JVLoginTextView> m_passwordView;
    std::shared_ptr<JVLoginButton> m_doneButton;
};
