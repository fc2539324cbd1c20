#include "features/account/login/JVGuideViewController.h"

#include "features/account/login/JVLoginRoutes.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVGuideViewController);
JV_INSTANCE_VARIABLES(JVGuideViewController, m_bgImage, m_logoImage, m_loginBtn, m_regBtn)

namespace {

constexpr const char* kUIModule = "JVLoginModuleDefaultUISkin";

bool darkOnLight()
{
    auto config = JVCustomConfig::sharedInstance();
    return config && config->loginStyle().value_or("") == "2";
}

void wrapTitle(UIButton& button)
{
    button.titleLabel()->setNumberOfLines(0);
    button.titleLabel()->setTextAlignment(NSTextAlignment::Center);
    button.setTitleEdgeInsets(UIEdgeInsets { 2, 12, 2, 12 });
}

} // namespace

void JVGuideViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setStatusBarHidden(true);
    setJv_topBarHidden(*this, true);
    view()->setBackgroundColor(darkOnLight() ? UIColor::whiteColor() : JV_HexColor(0x1E2430));
    initView();
    makeConstraint();
}

void JVGuideViewController::initView()
{
    std::weak_ptr<JVGuideViewController> weak = sharedFromThis<JVGuideViewController>();
    m_bgImage = std::make_shared<UIImageView>(UIImage::imageNamed("jv_login_background_image"));
    m_bgImage->setAlpha(0);
    m_bgImage->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_bgImage->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
    view()->addSubview(m_bgImage);

    m_logoImage = std::make_shared<UIImageView>();
    setLogo(*m_logoImage);
    view()->addSubview(m_logoImage);
    setJv_centerX(*m_logoImage, JV_ScreenWidth() / 2);
    setJv_top(*m_logoImage, JV_NaviBarHeight() + 66);

    bool dark = darkOnLight();
    m_loginBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_loginBtn->setAccessibilityIdentifier("start_login");
    m_loginBtn->setAlpha(0.035);
    m_loginBtn->setTitle(jv_localized("jv_use_exists_account"), UIControlStateNormal);
    m_loginBtn->setTitleColor(dark ? JV_HexColor(0x666666) : jv_colorWithHex(0x99FFFFFF), UIControlStateNormal);
    m_loginBtn->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    wrapTitle(*m_loginBtn);
    m_loginBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->login();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_loginBtn);

    m_regBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_regBtn->setAccessibilityIdentifier("start_register");
    m_regBtn->setAlpha(0.035);
    m_regBtn->setTitle(jv_localized("jv_create_new_account"), UIControlStateNormal);
    m_regBtn->setTitleColor(dark ? JV_HexColor(0x22242C) : UIColor::whiteColor(), UIControlStateNormal);
    m_regBtn->layer()->setCornerRadius(24);
    m_regBtn->layer()->setBorderWidth(1);
    m_regBtn->layer()->setBorderColor(dark ? JV_HexColor(0x666666) : jv_colorWithHex(0xA3FFFFFF));
    m_regBtn->setBackgroundColor(dark ? UIColor::clearColor() : jv_colorWithHex(0x19FFFFFF));
    m_regBtn->titleLabel()->setFont(UIFont::systemFontOfSize_weight(18, UIFontWeight::Medium));
    wrapTitle(*m_regBtn);
    m_regBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->signIn();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_regBtn);
}

void JVGuideViewController::makeConstraint()
{
    auto root = view();
    m_loginBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.height().greaterThanOrEqualTo(24);
        make.width().equalTo(240);
    });
    m_loginBottom = m_loginBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(root).offset(-50);
    }).front();
    m_regBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.bottom().equalTo(m_loginBtn->mas_top()).offset(-24);
        make.height().greaterThanOrEqualTo(48);
        make.width().equalTo(240);
    });
}

bool JVGuideViewController::isUseLocalImage()
{
    auto image = UIImage::imageNamed("login_icon");
    return image && !(image->pixelWidth() == 1 && image->pixelHeight() == 1);
}

void JVGuideViewController::setLogo(UIImageView& imageView)
{
    if (isUseLocalImage()) {
        auto image = UIImage::imageNamed("login_icon");
        imageView.setImage(image);
        CGSize size = image->size();
        if (size.width > kLocalLogoLimit || size.height > kLocalLogoLimit) {
            imageView.setContentMode(UIViewContentMode::ScaleAspectFit);
            imageView.setFrame(CGRect::make(0, 0, kLocalLogoLimit, kLocalLogoLimit));
        } else {
            imageView.setContentMode(UIViewContentMode::Center);
            imageView.setFrame(CGRect::make(0, 0, size.width, size.height));
        }
        imageView.layer()->setCornerRadius(18);
        imageView.setClipsToBounds(true);
        return;
    }
    auto config = JVCustomConfig::sharedInstance();
    imageView.setContentMode(UIViewContentMode::ScaleAspectFit);
    if (config && config->isJarvoApp()) {
        imageView.setImage(UIImage::imageNamed("JVLoginModule.bundle/images/jv_logo"));
        imageView.setFrame(CGRect::make(0, 0, 260, 207));
        return;
    }
    imageView.setImage(UIImage::imageNamed("AppIcon60x60"));
    imageView.setFrame(CGRect::make(0, 0, 90, 90));
    imageView.layer()->setCornerRadius(18);
    imageView.setClipsToBounds(true);
}

void JVGuideViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    JVLOG(1, kUIModule, "viewDidLayoutSubviews");
    std::weak_ptr<JVGuideViewController> weak = sharedFromThis<JVGuideViewController>();
    auto bg = m_bgImage;
    UIView::animateWithDuration_animations(0.5, [bg] { bg->setAlpha(1); });
    if (m_animated)
        return;
    m_animated = true;
    DispatchQueue::main()->after(0.5, [weak] {
        if (auto self = weak.lock())
            self->animateButton();
    });
}

void JVGuideViewController::animateButton()
{
    JVLOG(1, kUIModule, "animateButton");
    if (m_loginBottom)
        m_loginBottom->setConstant(-96);
    auto root = view();
    auto login = m_loginBtn;
    auto reg = m_regBtn;
    UIView::animateWithDuration_animations(0.4, [root, login, reg] {
        login->setAlpha(1);
        reg->setAlpha(1);
        root->layoutIfNeeded();
    });
}

void JVGuideViewController::login()
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(JV_URL_LOGIN_JX_LOGIN, Value::dict());
}

void JVGuideViewController::signIn()
{
    auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>();
    if (!privacy)
        return;
    privacy->presentPrivacyAgreementVC([] {
        if (auto routes = JVModule::routeService())
            routes->openRoute(JV_URL_LOGIN_REGISTERNEW, Value::dict());
    });
}
