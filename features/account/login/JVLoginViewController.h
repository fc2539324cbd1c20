#pragma once
// JVLoginViewController: the account-and-password login page ("jx_login";
// the first page when the brand hides the guide): country row, account
// field ("login_account"), password field ("login_pw"), the login button
// ("login_login"), the code-login and forgotten-password links, the social
// row when the brand offers any, and the agreement line. A success hands
// over to JVLoginModuleBiz::loginCompleted; failures: 1515/1518 shake the
// account field, 1500 shows the network alert, others go under the password.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/account/login/JVLoginAccountFormController.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAgreementAndPrivacyView;
class JVLoginButton;
class JVLoginTextView;
class JVSelectCountryView;
class UILabel;
class UIScrollView;

class JVLoginViewController : public JVLoginAccountFormController {
    JV_CLASS(JVLoginViewController, JVLoginAccountFormController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    struct SocialEntry {
        std::string name;
        std::string image;
        unsigned type { 0 };
    };

    std::string titleDesc() const override { return "login_text"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppearAtFirstTime(bool animated) override;
    void initTitleLabel() override;
    void makeTitleLabelConstraint() override;

    // Also moves the focus to the password field.
    void setAccount(const std::string& account) override;

    bool checkLoginButtonEnable();
    void clearErrorMessage();
    void handleLogin();
    void handleLoginWithAuthCode();
    void handleForgetPassword();
    void handleSocialLogin(unsigned type);
    void jv_naviRightItemAction();
    void naviRightItemTapped(class JVNavigationBarItem&) { jv_naviRightItemAction(); }
    void loginFailure(const NSError& error);

    std::shared_ptr<JVLoginTextView> passwordView() const { return m_passwordView; }
    std::shared_ptr<JVLoginButton> loginButton() const { return m_loginButton; }
    std::shared_ptr<JVAgreementAndPrivacyView> apView() const { return m_apView; }
    const std::vector<SocialEntry>& snsArray() const { return m_snsArray; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UILabel> forgetPasswordLink() const { return m_fgtPswButton; }
    std::shared_ptr<UIView> snsContentView() const { return m_snsContentView; }

    // The social entries a brand offers, in order: QQ, WeChat, Facebook,
    // Twitter (each also when its developer switch is on in debug mode),
    // then Apple when a provider exists, the app is entitled to it and the
    // build is not an enterprise one.
    static std::vector<SocialEntry> socialEntries();
    // The app's entitlements list "Default" under the Sign in with Apple key.
    static bool isSupportAppleLogin();

private:
    void initData();
    void initView();
    void makeConstraint();
    void openLinkRoute(const char* host);

    // The form scrolls: on a short screen it is taller than the page.
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<JVLoginTextView> m_passwordView;
    std::shared_ptr<JVLoginButton> m_loginButton;
    std::shared_ptr<UILabel> m_authCodeButton;
    std::shared_ptr<UILabel> m_fgtPswButton;
    std::shared_ptr<UIView> m_snsContentView;
    std::shared_ptr<JVAgreementAndPrivacyView> m_apView;
    std::vector<SocialEntry> m_snsArray;
};
