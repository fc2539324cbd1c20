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
#include "features/account/login/JVLoginAccountFormController.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginButton;
class JVLoginTextView;
class JVSelectCountryView;

class JVAuthCodeLoginViewController : public JVLoginAccountFormController {
    JV_CLASS(JVAuthCodeLoginViewController, JVLoginAccountFormController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVAuthCodeLoginViewController(JVAuthCodeLoginType type = JVAuthCodeLoginTypeLogin);

    void viewDidLoad() override;
    void viewDidAppearAtFirstTime(bool animated) override;

    JVAuthCodeLoginType type() const { return m_type; }

    bool checkGetAuthCodeButtonEnable();
    void handleGetAuthCode();
    void getAuthCodeFailure(const NSError& error);
    void gotoAuthCode();
    void gotoRegister();

    std::shared_ptr<JVLoginButton> getAuthCodeButton() const { return m_getAuthCodeButton; }

private:
    JVAuthCodeLoginType m_type;
    std::shared_ptr<JVLoginButton> m_getAuthCodeButton;
};
