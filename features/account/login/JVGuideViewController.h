#pragma once
// JVGuideViewController: the first screen a signed-out user sees: the
// background picture, the brand's logo and two buttons: "start_login"
// opens the login screen ("jx_login"); "start_register" shows the privacy
// consent and, once agreed, opens registration ("registernew"). It makes
// no requests. After the first layout the background fades in and the
// buttons rise by 46 points while fading in.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSLayoutConstraint;
class UIButton;
class UIImageView;

class JVGuideViewController : public JXBaseViewController {
    JV_CLASS(JVGuideViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kLocalLogoLimit = 114;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void login();
    void signIn();
    void setLogo(UIImageView& imageView);
    static bool isUseLocalImage();
    void animateButton();

    std::shared_ptr<UIButton> loginBtn() const { return m_loginBtn; }
    std::shared_ptr<UIButton> regBtn() const { return m_regBtn; }
    std::shared_ptr<UIImageView> logoImage() const { return m_logoImage; }
    std::shared_ptr<UIImageView> bgImage() const { return m_bgImage; }

private:
    void initView();
    void makeConstraint();

    std::shared_ptr<UIImageView> m_bgImage;
    std::shared_ptr<UIImageView> m_logoImage;
    std::shared_ptr<UIButton> m_loginBtn;
    std::shared_ptr<UIButton> m_regBtn;
    std::shared_ptr<NSLayoutConstraint> m_loginBottom;
    bool m_animated { false };
};
