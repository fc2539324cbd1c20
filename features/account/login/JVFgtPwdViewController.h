#pragma once
// JVFgtPwdViewController: the forgotten-password screen
// ("jv_forget_password"): a country, the account ("fgt_account") and the
// button ("fgt_getcode") that asks for a reset code; the code screen
// follows. Countries without mobile registration take e-mail addresses only.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVLoginAccountFormController.h"
#include "features/account/login/JVSelectCountryView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginButton;
class JVLoginTextView;

class JVFgtPwdViewController : public JVLoginAccountFormController, public JVSelectCountryDelegate {
    JV_CLASS(JVFgtPwdViewController, JVLoginAccountFormController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewDidAppearAtFirstTime(bool animated) override;

    bool checkGetAuthCodeButtonEnable();
    void handleGetAuthCode();
    void updateViewWithCountryCode(const std::string& code);
    void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code) override;

    std::shared_ptr<JVLoginButton> getAuthCodeButton() const { return m_getAuthCodeButton; }

private:
    std::string placeholderKey() const;

    std::shared_ptr<JVLoginButton> m_getAuthCodeButton;
};
