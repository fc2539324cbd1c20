#pragma once
// JVQRLoginViewController: confirms the login of another client that shows
// a QR code ("qrLogin?token=..."): it asks the cloud which application is
// waiting, asks "log in <name>?" above the greyed app icon, and on
// confirmation ("qrlogin_confirm") logs that client in with this account.
// Without a token, or when the token's lookup failed, the confirm button
// stays disabled: there is nothing that could be confirmed.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/graphics/UIImage.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginButton;
class JVLoginModuleRequestBiz;
class UIButton;
class UIImageView;
class UILabel;

class JVQRLoginViewController : public JXBaseViewController {
    JV_CLASS(JVQRLoginViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;

    const std::string& token() const { return m_token; }
    void setToken(const std::string& token) { m_token = token; }

    void getUserInfo();
    void handleQRLogin();
    void handleCancel();
    // "login_qrlogin_sure_info" filled with the name.
    static std::string questionText(const std::string& applicationName);
    // A greyscale, opaque copy at one pixel per point (whole points); null
    // for no image or one under a point.
    static UIImagePtr grayImage(const UIImagePtr& image);

    std::shared_ptr<UILabel> loginText() const { return m_loginText; }
    std::shared_ptr<UILabel> errorLabel() const { return m_errorLabel; }
    std::shared_ptr<JVLoginButton> loginButton() const { return m_loginButton; }
    std::shared_ptr<UIImageView> logoImage() const { return m_logoImage; }
    std::shared_ptr<UIImageView> logoBgImage() const { return m_logoBgImage; }
    std::shared_ptr<JVLoginModuleRequestBiz> service();

private:
    std::string m_token;
    std::shared_ptr<JVLoginModuleRequestBiz> m_service;
    std::shared_ptr<UIImageView> m_logoBgImage;
    std::shared_ptr<UIImageView> m_logoImage;
    std::shared_ptr<UILabel> m_loginText;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<JVLoginButton> m_loginButton;
    std::shared_ptr<UIButton> m_cancleButton;
};
