#include "features/pairing/flow/JVPairingQRStepViews.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/activator/JVQRConfigPayload.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "features/pairing/help/JVQRPrepareHelpController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAActivatorQrcodeIntroduceView);
JV_REGISTER_CLASS(JVAActivatorQRCodePrepareView);
JV_REGISTER_STEP_VIEW(JVAActivatorQrcodeIntroduceView);
JV_REGISTER_STEP_VIEW(JVAActivatorQRCodePrepareView);

std::shared_ptr<JVAActivatorQrcodeIntroduceView> JVAActivatorQrcodeIntroduceView::make()
{
    auto view = std::make_shared<JVAActivatorQrcodeIntroduceView>();
    view->build();
    return view;
}

void JVAActivatorQrcodeIntroduceView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_qr_intro_title"), 20, 0x22242C, true);
    m_content = jv_pairingStepLabel(jv_localized("jv_qr_intro_content"), 14, 0x5F6066);
    m_picture = std::make_shared<UIImageView>(UIImage::imageNamed(kIntroPlaceholder));
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setAccessibilityIdentifier("activator_qr_intro_picture");
    m_next = jv_pairingStepButton(jv_localized("jv_activator_next"), "activator_qr_intro_next");
    std::weak_ptr<JVAActivatorQrcodeIntroduceView> weak = weakFromThis<JVAActivatorQrcodeIntroduceView>();
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onNext)
            self->m_onNext();
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_content, m_picture, m_next })
        addSubview(v);
}

void JVAActivatorQrcodeIntroduceView::updateTitle(const std::string& title, const std::string& content,
    const std::string& iconUrl, const std::string& btnText)
{
    m_title->setText(title.empty() ? jv_localized("jv_qr_intro_title") : title);
    m_content->setText(content.empty() ? jv_localized("jv_qr_intro_content") : content);
    m_next->setTitle(btnText.empty() ? jv_localized("jv_activator_next") : btnText, UIControlStateNormal);
    auto placeholder = UIImage::imageNamed(kIntroPlaceholder);
    if (iconUrl.starts_with("http://") || iconUrl.starts_with("https://"))
        jv_setImageWithURL(m_picture, iconUrl, placeholder);
    else
        m_picture->setImage(placeholder);
    setNeedsLayout();
}

void JVAActivatorQrcodeIntroduceView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    m_content->setFrame(CGRect::make(24, 70, w - 48, 100));
    // Narrow screens keep the picture small enough for the button below it.
    double side = w < 375 ? 180 : 250 * w / 375;
    m_picture->setFrame(CGRect::make((w - side) / 2, 180, side, side / 1.16));
    m_next->setFrame(CGRect::make(24, 200 + side / 1.16, w - 48, 44));
}

std::shared_ptr<JVAActivatorQRCodePrepareView> JVAActivatorQRCodePrepareView::make()
{
    auto view = std::make_shared<JVAActivatorQRCodePrepareView>();
    view->build();
    return view;
}

JVAActivatorQRCodePrepareView::~JVAActivatorQRCodePrepareView()
{
    keepAwake(false);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void JVAActivatorQRCodePrepareView::build()
{
    // Every restore goes back to what the user had before the step, even
    // after they changed it by hand meanwhile.
    m_originBrightness = UIScreen::mainScreen()->brightness();
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_qr_code_title"), 20, 0x22242C, true);
    m_code = std::make_shared<UIImageView>();
    m_code->setAccessibilityIdentifier("activator_qr_code");
    m_tips = jv_pairingStepLabel(jv_localized("jv_qr_code_tips"), 14, 0x5F6066);
    m_next = jv_pairingStepButton(jv_localized("jv_qr_code_heard"), "activator_qr_next");
    std::weak_ptr<JVAActivatorQRCodePrepareView> weak = weakFromThis<JVAActivatorQRCodePrepareView>();
    m_next->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->keepAwake(false);
        if (self->m_onNext)
            self->m_onNext();
    }, UIControlEventTouchUpInside);
    m_help = UIButton::buttonWithType(UIButtonType::Custom);
    m_help->setTitle(jv_localized("ipc_qrpair_help"), UIControlStateNormal);
    m_help->setTitleColor(JV_HexColor(0x1E6FFF), UIControlStateNormal);
    m_help->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    m_help->setAccessibilityIdentifier("activator_qr_help");
    m_help->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->helpAction();
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_code, m_tips, m_next, m_help })
        addSubview(v);
    registNotification();
}

void JVAActivatorQRCodePrepareView::updateTips(const std::string& tip, const std::string& btnText)
{
    m_tips->setText(tip.empty() ? jv_localized("jv_qr_code_tips") : tip);
    m_next->setTitle(btnText.empty() ? jv_localized("jv_qr_code_heard") : btnText, UIControlStateNormal);
}

void JVAActivatorQRCodePrepareView::registNotification()
{
    std::weak_ptr<JVAActivatorQRCodePrepareView> weak = weakFromThis<JVAActivatorQRCodePrepareView>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Once each, however often the step is shown again.
    center.removeObserver(this);
    center.addObserver(shared_from_this(), UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->keepAwake(false);
    });
    center.addObserver(shared_from_this(), UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock(); self && self->window())
            self->keepAwake(true);
    });
}

void JVAActivatorQRCodePrepareView::helpAction()
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return;
    auto help = std::make_shared<JVQRPrepareHelpController>();
    help->setCodePrepareView(weakFromThis<JVAActivatorQRCodePrepareView>());
    nav->pushViewController(help, true);
}

void JVAActivatorQRCodePrepareView::setToken(const std::string& token, const std::string& ssid, const std::string& password)
{
    m_code->setImage(jv_qrCodeWithString_width(JVQRConfigPayload::text(ssid, password, token), kCodeWidth));
}

void JVAActivatorQRCodePrepareView::keepAwake(bool awake)
{
    if (awake == m_bright)
        return;
    m_bright = awake;
    UIScreen::mainScreen()->setBrightness(awake ? kCodeBrightness : m_originBrightness);
    auto app = UIApplication::sharedApplication();
    if (!app)
        return;
    if (awake && !m_idleBefore) {
        m_idleBefore = app->isIdleTimerDisabled();
        app->setIdleTimerDisabled(true);
    } else if (!awake && m_idleBefore) {
        app->setIdleTimerDisabled(*m_idleBefore);
        m_idleBefore.reset();
    }
}

void JVAActivatorQRCodePrepareView::didMoveToWindow()
{
    UIView::didMoveToWindow();
    keepAwake(window() != nullptr);
}

void JVAActivatorQRCodePrepareView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    m_code->setFrame(CGRect::make((w - kCodeWidth) / 2, 70, kCodeWidth, kCodeWidth));
    m_tips->setFrame(CGRect::make(24, 80 + kCodeWidth, w - 48, 60));
    m_next->setFrame(CGRect::make(24, 150 + kCodeWidth, w - 48, 44));
    m_help->setFrame(CGRect::make(24, 206 + kCodeWidth, w - 48, 30));
}
