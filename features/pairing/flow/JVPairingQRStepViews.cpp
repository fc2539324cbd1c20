/*
 * Shows the two pages of QR pairing: an introduction, then the code that a camera reads from the
 * phone's screen. Each view comes from make(), which runs build() once a shared_ptr owns the view,
 * since the blocks set up there need weak references to it. Texts and the code picture arrive
 * later through updateTitle, updateTips and setToken, and layoutSubviews places the parts from the
 * current bounds. The code page also changes two phone-wide settings, brightness and the idle
 * timer; keepAwake handles both, called on window changes, app activity, the next button and
 * destruction.
 */
#include "features/pairing/flow/JVPairingQRStepViews.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/flow/JVNewAddDeviceView.h"

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/activator/JVQRConfigPayload.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "features/pairing/help/JVQRPrepareHelpController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Turns a length drawn for a 375-point-wide screen into this screen's points: 54 stays 54 at 375
// and becomes 46.08 at 320.
double qrScaled(double n) { return JV_ScreenWidth() * n / 375; }

// The height is the smaller of what the view has left and what the screen leaves under the
// navigation bar with 40 points spare. Both sizes stop at zero, so a view without bounds yet gets
// an empty card, not a negative one.
CGRect qrCardFrame(const CGRect& bounds)
{
    double height = std::min(bounds.size.height - 4, JV_ScreenHeight() - JV_NaviBarHeight() - 40);
    return CGRect::make(15, 4, std::max(0.0, bounds.size.width - 30), std::max(0.0, height));
}

std::shared_ptr<UIButton> qrButton(const std::string& title, const std::string& identifier, double fontSize)
{
    // 27 is half of the 54 units that both layouts use as the button's height, so the two numbers
    // have to change together.
    auto button = jv_pairingStepButton(title, identifier, qrScaled(27));
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(fontSize));
    button->setClipsToBounds(true);
    return button;
}

// A label's height for its text at a width.
double qrTextHeight(const std::shared_ptr<UILabel>& label, double width)
{
    // Rounded up so that a fractional height does not cut the last line; 10000 only means that the
    // height is not limited.
    return std::ceil(label->sizeThatFits(CGSizeMake(width, 10000)).height);
}

// The small phone (320 x 480 points) draws a smaller code nearer the top.
bool qrSmallPhone() { return JV_ScreenWidth() <= 320 && JV_ScreenHeight() <= 480; }

} // namespace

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
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_title = jv_pairingStepLabel(jv_localized("ipc_qrpair_title"), qrScaled(24), 0x333333, true);
    m_content = jv_pairingStepLabel(jv_localized("ipc_ipc_qrpair_txt"), qrScaled(15), 0x4A4A4A);
    m_picture = std::make_shared<UIImageView>(UIImage::imageNamed(kIntroPlaceholder));
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setAccessibilityIdentifier("activator_qr_intro_picture");
    m_next = qrButton(jv_localized("jv_add_device_qc_btn_info_next"), "activator_qr_intro_next", 20);
    // The view owns the button and the button owns this block, so a strong reference here would
    // keep the view alive for good. m_onNext is looked up at the tap, which lets the flow set it
    // after make().
    std::weak_ptr<JVAActivatorQrcodeIntroduceView> weak = weakFromThis<JVAActivatorQrcodeIntroduceView>();
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onNext)
            self->m_onNext();
    }, UIControlEventTouchUpInside);
    // The element type is spelled out because labels, image views and buttons in one braced list
    // give the compiler no common type.
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_content, m_picture, m_next })
        m_card->addSubview(v);
    addSubview(m_card);
}

void JVAActivatorQrcodeIntroduceView::updateTitle(const std::string& title, const std::string& content,
    const std::string& iconUrl, const std::string& btnText)
{
    // An empty argument brings the built-in text back, even over one that an earlier call had set.
    m_title->setText(title.empty() ? jv_localized("ipc_qrpair_title") : title);
    m_content->setText(content.empty() ? jv_localized("ipc_ipc_qrpair_txt") : content);
    m_next->setTitle(btnText.empty() ? jv_localized("jv_add_device_qc_btn_info_next") : btnText, UIControlStateNormal);
    auto placeholder = UIImage::imageNamed(kIntroPlaceholder);
    // The test is case-sensitive and needs the full prefix; any other address, an empty one
    // included, shows the placeholder.
    if (iconUrl.starts_with("http://") || iconUrl.starts_with("https://"))
        jv_setImageWithURL(m_picture, iconUrl, placeholder);
    else
        m_picture->setImage(placeholder);
    setNeedsLayout();
}

// Texts stack down from the top while the button and picture stack up from the card's foot. The
// order counts: the title's frame gives the content's top, and the button's frame gives the
// picture's bottom.
void JVAActivatorQrcodeIntroduceView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect card = qrCardFrame(bounds());
    m_card->setFrame(card);
    double w = card.size.width, h = card.size.height;
    bool narrow = JV_ScreenWidth() < 375;
    double textWidth = std::max(0.0, w - 52);
    double titleTop = narrow ? 30 : qrScaled(50);
    m_title->setFrame(CGRect::make(26, titleTop, textWidth, qrTextHeight(m_title, textWidth)));
    double contentTop = m_title->frame().maxY() + (narrow ? 10 : qrScaled(15));
    m_content->setFrame(CGRect::make(26, contentTop, textWidth, qrTextHeight(m_content, textWidth)));
    double buttonHeight = qrScaled(54);
    m_next->setFrame(CGRect::make(26, h - qrScaled(40) - buttonHeight, textWidth, buttonHeight));
    // Narrow screens keep the picture small enough for the texts above it.
    double side = narrow ? 180 : qrScaled(250);
    // The picture is 1.16 times as wide as it is high: 250 wide gives about 215.5, and 180 gives
    // about 155.2.
    double pictureHeight = side / 1.16;
    // Centred on the step view, which the card sits in 15 points from its left.
    double centre = bounds().size.width / 2 - card.origin.x;
    m_picture->setFrame(CGRect::make(centre - side / 2, m_next->frame().minY() - qrScaled(50) - pictureHeight, side, pictureHeight));
}

std::shared_ptr<JVAActivatorQRCodePrepareView> JVAActivatorQRCodePrepareView::make()
{
    auto view = std::make_shared<JVAActivatorQRCodePrepareView>();
    view->build();
    return view;
}

// Weak references no longer lock at this point, so the blocks cannot do this work.
// keepAwake(false) changes nothing if the step had already given the screen back.
JVAActivatorQRCodePrepareView::~JVAActivatorQRCodePrepareView()
{
    JVLOG(0, "JVActivatorModule", "JVQRCodePrepareView dealloc");
    keepAwake(false);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void JVAActivatorQRCodePrepareView::build()
{
    // Every restore goes back to what the user had before the step, even
    // after they changed it by hand meanwhile.
    m_originBrightness = UIScreen::mainScreen()->brightness();
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_next = qrButton(jv_localized("ipc_qrpair_button_next"), "activator_qr_next", qrScaled(20));
    std::weak_ptr<JVAActivatorQRCodePrepareView> weak = weakFromThis<JVAActivatorQRCodePrepareView>();
    m_next->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self)
            return;
        // Given back before the flow hears of the tap, so the next step starts at the user's
        // brightness even if this view is still in a window.
        self->keepAwake(false);
        if (self->m_onNext)
            self->m_onNext();
    }, UIControlEventTouchUpInside);
    // The help line: the category's tip, and a tap on it opens the help.
    m_tint = jv_pairingStepLabel(jv_localized("ipc_qrpair_button_help"), 16, 0x81828B);
    m_tint->setTextAlignment(NSTextAlignment::Center);
    m_tint->setAccessibilityIdentifier("activator_qr_help");
    // UIKit labels ignore touches unless this is set, and the tap below would never arrive.
    m_tint->setUserInteractionEnabled(true);
    m_tint->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->helpAction();
    }));
    m_code = std::make_shared<UIImageView>();
    m_code->setAccessibilityIdentifier("activator_qr_code");
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_next, m_tint, m_code })
        m_card->addSubview(v);
    addSubview(m_card);
    registNotification();
}

void JVAActivatorQRCodePrepareView::updateTips(const std::string& tip, const std::string& btnText)
{
    m_tint->setText(tip.empty() ? jv_localized("ipc_qrpair_button_help") : tip);
    m_next->setTitle(btnText.empty() ? jv_localized("ipc_qrpair_button_next") : btnText, UIControlStateNormal);
    setNeedsLayout();
}

// Falls back to the screen's width before the first layout, so setToken can draw a code early. A
// 375-point view gives 331.
double JVAActivatorQRCodePrepareView::codeSide() const
{
    if (qrSmallPhone())
        return 250;
    double width = bounds().size.width > 0 ? bounds().size.width : JV_ScreenWidth();
    return std::max(0.0, width - 44);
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
        // The step can be off screen, under the help page for example, when the app returns; the
        // window test keeps the brightness down then.
        if (auto self = weak.lock(); self && self->window())
            self->keepAwake(true);
    });
}

void JVAActivatorQRCodePrepareView::helpAction()
{
    auto top = JV_TopViewController();
    // Without a navigation controller on top there is nowhere to push the page, and the tap does
    // nothing.
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return;
    auto help = std::make_shared<JVQRPrepareHelpController>();
    help->setCodePrepareView(weakFromThis<JVAActivatorQRCodePrepareView>());
    nav->pushViewController(help, true);
}

void JVAActivatorQRCodePrepareView::setToken(const std::string& token, const std::string& ssid, const std::string& password)
{
    // The payload takes name, password, token, while this method takes the token first. All are
    // strings, so the compiler would not notice a swap. The code is drawn at the side known now;
    // later layouts resize only the image view.
    m_code->setImage(jv_qrCodeWithString_width(JVQRConfigPayload::text(ssid, password, token), codeSide()));
}

void JVAActivatorQRCodePrepareView::keepAwake(bool awake)
{
    // Window and activation events can both ask for the same state. Stopping here keeps a repeated
    // request from overriding a brightness the user set by hand meanwhile.
    if (awake == m_bright)
        return;
    m_bright = awake;
    UIScreen::mainScreen()->setBrightness(awake ? kCodeBrightness : m_originBrightness);
    auto app = UIApplication::sharedApplication();
    if (!app)
        return;
    // This tests whether a value is stored, not the value itself: a saved false still counts as
    // saved. Entering with the timer enabled stores false and disables it; leaving sets false
    // again and empties the store for the next round.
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
    // UIKit calls this both on entering and on leaving a window, so one line raises the screen and
    // gives it back.
    keepAwake(window() != nullptr);
}

void JVAActivatorQRCodePrepareView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect card = qrCardFrame(bounds());
    m_card->setFrame(card);
    double w = card.size.width, h = card.size.height;
    // The gap is used above the code and below the button: 40 points on a 375-point screen, about
    // 17 on the 320 x 480 phone.
    double gap = (qrSmallPhone() ? 20 : 40) * JV_ScreenWidth() / 375;
    double side = codeSide();
    double textWidth = std::max(0.0, w - 52);
    double buttonHeight = qrScaled(54);
    m_next->setFrame(CGRect::make(26, h - gap - buttonHeight, textWidth, buttonHeight));
    double tintHeight = qrTextHeight(m_tint, textWidth);
    m_tint->setFrame(CGRect::make(26, m_next->frame().minY() - qrScaled(25) - tintHeight, textWidth, tintHeight));
    // Centred on the step view, which the card sits in 15 points from its left.
    double centre = bounds().size.width / 2 - card.origin.x;
    // The code is wider than the texts: in a 375-point view its 331 points start 7 points inside
    // the 345-point card.
    m_code->setFrame(CGRect::make(centre - side / 2, gap, side, side));
}
