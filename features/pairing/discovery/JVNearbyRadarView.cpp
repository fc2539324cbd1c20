#include "features/pairing/discovery/JVNearbyRadarView.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/discovery/JVZeroConfigRippleLayer.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNearbyRadarView);

namespace {

constexpr const char* kRadarViewLog = "JVActivatorModule";

// Lengths of the design, for a 375-point-wide screen.
double radarScaled(double length) { return length * UIScreen::mainScreen()->bounds().size.width / 375; }

std::shared_ptr<UIButton> radarSearchButton(const std::string& title, const std::string& id)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(JV_HexAlphaColor(0x000000, 0.7), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Medium));
    button->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, radarScaled(22), 0, radarScaled(22)));
    button->layer()->setCornerRadius(radarScaled(22));
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(JV_HexAlphaColor(0x000000, 0.1));
    button->setAccessibilityIdentifier(id);
    return button;
}

} // namespace

std::shared_ptr<JVNearbyRadarView> JVNearbyRadarView::make(const CGRect& frame)
{
    auto view = std::make_shared<JVNearbyRadarView>();
    view->setFrame(frame);
    view->build();
    return view;
}

JVNearbyRadarView::~JVNearbyRadarView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVNearbyRadarView::build()
{
    auto weak = weakFromThis<JVNearbyRadarView>();
    auto delegateCall = [weak](void (JVNearbyRadarViewDelegate::*call)()) {
        return [weak, call] {
            auto self = weak.lock();
            if (auto d = self ? self->m_delegate.lock() : nullptr)
                ((*d).*call)();
        };
    };

    m_ripple = std::make_shared<JVRippleView>(bounds());
    m_ripple->setDelegate(std::static_pointer_cast<JVRippleViewDelegateProtocol>(sharedFromThis<JVNearbyRadarView>()));
    m_ripple->setRippleLayerClass([] { return JVZeroConfigRippleLayer::layer(); });
    m_ripple->setEmitterLocation({ 0.5, 0.5 });
    m_ripple->setBirthRate(0.8);
    m_ripple->setLifeTime(3.0);
    m_ripple->setGroupCount(3);
    m_ripple->setGroupDuration(m_ripple->birthRate() * m_ripple->groupCount() + 1.2);
    m_ripple->setClipsToBounds(true);
    auto dot = std::make_shared<UIView>(CGRect::make(0, 0, kDotSide, kDotSide));
    dot->setBackgroundColor(UIColor::whiteColor());
    dot->layer()->setCornerRadius(kDotSide / 2);
    dot->setClipsToBounds(true);
    dot->setAccessibilityIdentifier("nearby_radar_dot");
    m_ripple->setEmitterView(dot);

    m_scanningTip = std::make_shared<UILabel>();
    m_scanningTip->setFont(UIFont::systemFontOfSize(12));
    m_scanningTip->setTextColor(JV_HexColor(0xA2A3AA));
    m_scanningTip->setText(jv_localized("jv_activator_scan_device_tip_title"));
    m_scanningTip->setNumberOfLines(0);
    m_scanningTip->setTextAlignment(NSTextAlignment::Center);
    m_scanningTip->setAccessibilityIdentifier("nearby_status");

    m_helpContainer = std::make_shared<UIView>();
    m_helpLabel = std::make_shared<UILabel>();
    m_helpLabel->setFont(UIFont::systemFontOfSize_weight(15, UIFontWeight::Medium));
    m_helpLabel->setTextColor(JV_HexColor(0x0091FF));
    m_helpLabel->setText(jv_localized("jv_activator_scan_device_help"));
    m_helpLabel->setNumberOfLines(0);
    m_helpLabel->setTextAlignment(NSTextAlignment::Center);
    m_helpLabel->setAccessibilityIdentifier("nearby_help");
    m_helpLabel->setUserInteractionEnabled(true);
    auto checkHelp = delegateCall(&JVNearbyRadarViewDelegate::checkEnableRadarDevices);
    m_helpLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([checkHelp](UIGestureRecognizer&) { checkHelp(); }));
    auto arrow = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_activator_small_arrowRight");
    m_arrowIcon = std::make_shared<UIImageView>(arrow ? arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    m_arrowIcon->setTintColor(JV_HexColor(0x0091FF));
    m_helpContainer->addSubview(m_helpLabel);
    m_helpContainer->addSubview(m_arrowIcon);

    m_bleBtn = radarSearchButton(jv_localized("jv_activator_search_bleDevice"), "nearby_ble");
    m_bleBtn->setHidden(true);
    auto ble = delegateCall(&JVNearbyRadarViewDelegate::bleSearchBtnClick);
    m_bleBtn->addTarget([ble](UIControl&) { ble(); }, UIControlEventTouchUpInside);
    m_wifiBtn = radarSearchButton(jv_localized("jv_activator_ezSearch_wifi"), "search_wifi");
    auto wifi = delegateCall(&JVNearbyRadarViewDelegate::wifiSearchBtnClick);
    m_wifiBtn->addTarget([wifi](UIControl&) { wifi(); }, UIControlEventTouchUpInside);

    auto theme = JVTheme::theme();
    m_next = UIButton::buttonWithType(UIButtonType::Custom);
    m_next->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_next->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    m_next->titleLabel()->setFont(UIFont::systemFontOfSize_weight(18, UIFontWeight::Medium));
    m_next->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
    m_next->setTitle(jv_localized("go_next"), UIControlStateNormal);
    m_next->setTitleEdgeInsets(UIEdgeInsetsMake(0, radarScaled(27), 0, radarScaled(27)));
    m_next->layer()->setCornerRadius(radarScaled(27));
    m_next->setAccessibilityIdentifier("search_next");
    // Out of sight until the first find: invisible and not there for taps.
    m_next->setAlpha(0);
    m_next->setHidden(true);
    auto next = delegateCall(&JVNearbyRadarViewDelegate::gotoNext);
    m_next->addTarget([next](UIControl&) { next(); }, UIControlEventTouchUpInside);

    m_gwBox = std::make_shared<UIView>();
    m_gwBox->setHidden(true);
    m_gwBox->setAccessibilityIdentifier("nearby_gateway");
    auto gateway = delegateCall(&JVNearbyRadarViewDelegate::selectedGateway);
    m_gwBox->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([gateway](UIGestureRecognizer&) { gateway(); }));
    m_gwLabel = std::make_shared<UILabel>();
    m_gwLabel->setTextColor(JV_HexColor(0x0091FF));
    m_gwLabel->setFont(UIFont::systemFontOfSize(12));
    m_gwLabel->setText(jv_localized("jv_activator_select_gateway"));
    m_gwLabel->setTextAlignment(NSTextAlignment::Center);
    m_gwArrow = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_search_activator_arrowIcon"));
    m_gwArrow->setHidden(true);
    m_gwBox->addSubview(m_gwArrow);
    m_gwBox->addSubview(m_gwLabel);

    m_tips = JVManualActivatorAlertView::make(320);
    m_tips->setDelegate(std::static_pointer_cast<JVManualActivatorAlertViewDelegate>(sharedFromThis<JVNearbyRadarView>()));
    m_tips->setAlpha(0);
    m_tips->setHidden(true);

    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_ripple, m_helpContainer, m_scanningTip, m_bleBtn,
             m_wifiBtn, m_next, m_gwBox, m_tips })
        addSubview(v);
    isShowManualTips = true;
    layoutSubviews();
}

double JVNearbyRadarView::wifiTop() const
{
    CGRect ble = m_bleBtn->frame();
    return m_bleBtn->isHidden() ? ble.origin.y : ble.origin.y - radarScaled(12) - ble.size.height;
}

void JVNearbyRadarView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    double w = b.width(), h = b.height();
    m_ripple->setFrame(b);

    double tipWidth = w - radarScaled(40);
    double tipHeight = std::ceil(m_scanningTip->sizeThatFits(CGSize { tipWidth, 1000 }).height);
    m_scanningTip->setFrame(CGRect::make(radarScaled(20), radarScaled(10), tipWidth, tipHeight));
    CGSize arrow = m_arrowIcon->image() ? m_arrowIcon->image()->size() : CGSize { 0, 0 };
    double helpMax = w - radarScaled(40) - arrow.width;
    CGSize help = m_helpLabel->sizeThatFits(CGSize { helpMax, 1000 });
    double helpWidth = std::min(std::ceil(help.width), helpMax), helpHeight = std::ceil(help.height);
    double containerWidth = helpWidth + arrow.width;
    m_helpContainer->setFrame(CGRect::make((w - containerWidth) / 2, m_scanningTip->frame().maxY() + radarScaled(15),
        containerWidth, std::max(helpHeight, arrow.height)));
    m_helpLabel->setFrame(CGRect::make(0, 0, helpWidth, m_helpContainer->frame().size.height));
    m_arrowIcon->setFrame(CGRect::make(helpWidth, (m_helpContainer->frame().size.height - arrow.height) / 2, arrow.width,
        arrow.height));

    double labelHeight = radarScaled(24);
    double labelWidth = std::min(std::ceil(m_gwLabel->sizeThatFits(CGSize { radarScaled(216), labelHeight }).width),
        radarScaled(216));
    CGSize gwArrow = m_gwArrow->image() ? m_gwArrow->image()->size() : CGSize { 0, 0 };
    double boxWidth = labelWidth + (m_gwArrow->isHidden() ? 0 : radarScaled(16));
    double boxTop = h - radarScaled(30) - labelHeight;
    m_gwBox->setFrame(CGRect::make((w - boxWidth) / 2, boxTop, boxWidth, labelHeight));
    m_gwLabel->setFrame(CGRect::make(0, 0, labelWidth, labelHeight));
    m_gwArrow->setFrame(CGRect::make(boxWidth - gwArrow.width, (labelHeight - gwArrow.height) / 2, gwArrow.width, gwArrow.height));

    double buttonsBottom = boxTop - radarScaled(20);
    CGSize next { radarScaled(216), radarScaled(54) };
    CGSize search { radarScaled(176), radarScaled(44) };
    m_next->setFrame(CGRect::make((w - next.width) / 2, buttonsBottom - next.height, next.width, next.height));
    m_bleBtn->setFrame(CGRect::make((w - search.width) / 2, buttonsBottom - search.height, search.width, search.height));
    m_wifiBtn->setFrame(CGRect::make((w - search.width) / 2, wifiTop(), search.width, search.height));
    placeTips(m_tipsBelowWifiTop);
}

void JVNearbyRadarView::placeTips(double belowWifiTop)
{
    m_tipsBelowWifiTop = belowWifiTop;
    CGRect tips = m_tips->frame();
    double bottom = wifiTop() + radarScaled(belowWifiTop);
    m_tips->setFrame(CGRect::make((bounds().width() - tips.size.width) / 2, bottom - tips.size.height, tips.size.width,
        tips.size.height));
}

void JVNearbyRadarView::setupBleBtnHidden(bool hidden)
{
    if (nextBtnShowing()) {
        m_wifiBtn->setHidden(true);
        m_bleBtn->setHidden(true);
        return;
    }
    m_bleBtn->setHidden(hidden);
    setNeedsLayout();
    layoutSubviews();
}

void JVNearbyRadarView::updateWifiBtnContent()
{
    m_wifiBtn->setTitle(jv_localized("jv_activator_ezSearch_modifyWifi"), UIControlStateNormal);
    isShowManualTips = true;
}

void JVNearbyRadarView::showNextBtn()
{
    if (nextBtnShowing())
        return;
    m_next->setHidden(false);
    auto weak = weakFromThis<JVNearbyRadarView>();
    UIView::animateWithDuration_animations(0.3, [weak] {
        if (auto self = weak.lock()) {
            self->m_wifiBtn->setHidden(true);
            self->m_bleBtn->setHidden(true);
            self->m_next->setAlpha(1);
        }
    });
}

void JVNearbyRadarView::customNextButtonText(const std::string& text)
{
    m_next->setTitle(text, UIControlStateNormal);
}

void JVNearbyRadarView::gatewayShow(bool show)
{
    m_gwBox->setHidden(!show);
}

void JVNearbyRadarView::updateGatewayContent(const std::string& name, bool showIcon)
{
    m_gwLabel->setText(name.empty() ? jv_localized("jv_activator_select_gateway")
                                    : jv_pairingFormat(jv_localized("jv_activator_selected"), name));
    m_gwArrow->setHidden(!showIcon);
    layoutSubviews();
}

void JVNearbyRadarView::helpTips(bool hide)
{
    m_helpContainer->setHidden(hide);
    m_scanningTip->setText(jv_localized(hide ? "jv_activator_find_device" : "jv_activator_scan_device_tip_title"));
    layoutSubviews();
}

void JVNearbyRadarView::showCustomTips(const std::string& tip, const std::string& help)
{
    m_wifiBtn->setHidden(true);
    m_helpLabel->setText(help);
    m_scanningTip->setText(tip);
    layoutSubviews();
}

void JVNearbyRadarView::showManualTipsView()
{
    if (m_tips->alpha() >= 1)
        return;
    layoutSubviews();
    m_tips->setHidden(false);
    auto weak = weakFromThis<JVNearbyRadarView>();
    UIView::animateWithDuration_animations(0.5, [weak] {
        if (auto self = weak.lock()) {
            self->m_tips->setAlpha(1);
            self->placeTips(-6);
        }
    });
}

void JVNearbyRadarView::dismissManualTipsView()
{
    if (m_tips->alpha() <= 0)
        return;
    auto weak = weakFromThis<JVNearbyRadarView>();
    UIView::animateWithDuration_animations_completion(0.5,
        [weak] {
            if (auto self = weak.lock()) {
                self->m_tips->setAlpha(0);
                self->placeTips(90);
            }
        },
        [weak](bool) {
            // Gone from taps too, unless it came back meanwhile.
            if (auto self = weak.lock(); self && self->m_tips->alpha() <= 0)
                self->m_tips->setHidden(true);
        });
}

void JVNearbyRadarView::timerStart()
{
    if (m_timer)
        m_timer->invalidate();
    m_fireDate = Clock::current().monotonicNow();
    auto weak = weakFromThis<JVNearbyRadarView>();
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->timerCallBack();
    });
    JVLOG(0, kRadarViewLog, "*********  timer begin *********");
}

void JVNearbyRadarView::timerStop()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer.reset();
    JVLOG(0, kRadarViewLog, "*********  stop timer *********");
}

void JVNearbyRadarView::timerCallBack()
{
    // Whole seconds; the tick falls due exactly on them, give or take rounding.
    int seconds = int(std::fabs(Clock::current().monotonicNow() - m_fireDate) + 1e-6);
    if (auto d = m_delegate.lock())
        d->timerRunWithSecond(seconds);
}

void JVNearbyRadarView::rippleView_willLaunchLayer(JVRippleView& view, CALayer&)
{
    auto dot = view.emitterView();
    if (!dot)
        return;
    dot->setTransform(CGAffineTransform::makeScale(2, 2));
    std::weak_ptr<UIView> weakDot = dot;
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(0.5, 0, 0.3, 7,
        0,
        [weakDot] {
            if (auto d = weakDot.lock())
                d->setTransform(CGAffineTransform::identity());
        },
        nullptr);
}

void JVNearbyRadarView::manualActivatorAlertViewDidClickCloseBtn()
{
    dismissManualTipsView();
}
