/*
 * Lays the pop-up out once for the current screen size and runs its life cycle: make() builds it,
 * show() puts it on the main window and fades it in, and both buttons end in fadeOut(). What a
 * button leads to is passed to fadeOut() as a callback and runs only after the pop-up has left the
 * window. Once shown, the pop-up is kept alive by the window's view tree, so a caller may ignore
 * the pointer show() returns.
 */
#include "features/settings/valueadded/JVAlexaGuidanceView.h"

#include "features/settings/valueadded/JVAlexaLinkViewController.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAlexaGuidanceView);
JV_INSTANCE_VARIABLES(JVAlexaGuidanceView, m_contentPanel, m_closeButton)

namespace {

// The panel has a fixed size on every screen, and the frames inside it are sums over these two
// values; a change here moves the icon, the title, the button and the tip.
constexpr double kPanelWidth = 290;
constexpr double kPanelHeight = 315;
constexpr const char* kDefaultSupportAddress = "https://support.kalvor.com";

std::shared_ptr<UIImageView> guidanceImage(const char* name, std::uint32_t fallback, double size)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(std::string("JVValueAddedServiceModule.bundle/images/") + name));
    // A loaded image keeps its own size and ignores the size argument. Without one the view
    // becomes a coloured disc: size 48 gets a corner radius of 24.
    if (view->image()) {
        auto s = view->image()->size();
        view->setFrame(CGRectMake(0, 0, s.width, s.height));
    } else {
        view->setFrame(CGRectMake(0, 0, size, size));
        view->setBackgroundColor(UIColor::colorWithHex(fallback));
        view->layer()->setCornerRadius(size / 2);
    }
    return view;
}

} // namespace

std::shared_ptr<JVAlexaGuidanceView> JVAlexaGuidanceView::make()
{
    // initView() takes a weak pointer to the pop-up for its buttons, which needs an object already
    // owned by a shared pointer, so it cannot run from a constructor.
    auto popup = std::make_shared<JVAlexaGuidanceView>();
    popup->initView();
    return popup;
}

void JVAlexaGuidanceView::initView()
{
    const double W = JV_ScreenWidth(), H = JV_ScreenHeight();
    setFrame(CGRectMake(0, 0, W, H));
    setBackgroundColor(UIColor::colorWithHex(0x505050, 0.7));
    // Takes every touch: nothing behind the pop-up can be tapped.
    setUserInteractionEnabled(true);
    setAccessibilityIdentifier("alexa_guidance");

    // On a 390 × 844 screen the panel is at (50, 264.5), and the close button, 40 below its lower
    // edge, at (173, 619.5).
    m_contentPanel = std::make_shared<UIView>(CGRectMake((W - kPanelWidth) / 2, (H - kPanelHeight) / 2, kPanelWidth, kPanelHeight));
    m_contentPanel->layer()->setBackgroundColor(UIColor::whiteColor());
    m_contentPanel->layer()->setCornerRadius(16);
    addSubview(m_contentPanel);

    auto icon = guidanceImage("jv_alexa_guidance_icon", 0x00CAFF, 48);
    // Centred again here because the width depends on whether the image was found; the 48-point
    // disc lands at x = 121.
    icon->setFrame(CGRectMake((kPanelWidth - icon->frame().size.width) / 2, 44, icon->frame().size.width, icon->frame().size.height));
    m_contentPanel->addSubview(icon);

    auto title = std::make_shared<UILabel>(CGRectMake(15, 101, kPanelWidth - 30, 60));
    title->setText(jv_localized("alexa_your_device_has_supported"));
    title->setFont(UIFont::boldSystemFontOfSize(16));
    title->setTextColor(UIColor::colorWithHex(0x495054));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setNumberOfLines(0);
    m_contentPanel->addSubview(title);

    auto theme = JVTheme::theme();
    // The fixed colour serves both when there is no theme and when the theme has no colour for
    // primary buttons.
    auto primary = theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : UIColor::colorWithHex(0xFF5A28);
    auto action = std::make_shared<UIButton>();
    // Placed from the panel's lower edge: y is 315 - 26 - 47 = 242.
    action->setFrame(CGRectMake(27, kPanelHeight - 26 - 47, kPanelWidth - 54, 47));
    action->setTitle(jv_localized("jv_geofence_privacy_set"), UIControlStateNormal);
    action->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    action->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    action->setBackgroundColor(primary);
    // Half the button's height of 47, which makes the ends round.
    action->layer()->setCornerRadius(23.5);
    action->setClipsToBounds(true);
    action->setAccessibilityIdentifier("alexa_guidance_set");
    // The pop-up owns the buttons and the buttons own these handlers, so a strong pointer in them
    // would form a cycle and the pop-up would never be freed.
    auto weak = weakFromThis<JVAlexaGuidanceView>();
    action->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->actionButtonPressed();
    }, UIControlEventTouchUpInside);
    m_contentPanel->addSubview(action);

    // Sits 16 above the button, at y = 242 - 16 - 54 = 172, which leaves 11 points below the
    // title's end at 161.
    auto tip = std::make_shared<UILabel>(CGRectMake(27, action->frame().origin.y - 16 - 54, kPanelWidth - 54, 54));
    tip->setText(jv_localized("alexa_guidance_tip"));
    tip->setFont(UIFont::systemFontOfSize(13));
    tip->setTextColor(UIColor::colorWithHex(0x81828B));
    tip->setTextAlignment(NSTextAlignment::Center);
    tip->setNumberOfLines(0);
    m_contentPanel->addSubview(tip);

    m_closeButton = std::make_shared<UIButton>();
    m_closeButton->setFrame(CGRectMake((W - 44) / 2, m_contentPanel->frame().origin.y + kPanelHeight + 40, 44, 44));
    m_closeButton->setImage(UIImage::imageNamed("JVValueAddedServiceModule.bundle/images/jv_alexa_guidance_close"), UIControlStateNormal);
    m_closeButton->setAccessibilityIdentifier("alexa_guidance_close");
    m_closeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->closeButtonPressed();
    }, UIControlEventTouchUpInside);
    addSubview(m_closeButton);
}

std::shared_ptr<JVAlexaGuidanceView> JVAlexaGuidanceView::show()
{
    auto window = JV_MainWindow();
    if (!window)
        return nullptr;
    auto popup = make();
    // Transparent before it joins the window, so it cannot flash at full strength ahead of the
    // fade.
    popup->setAlpha(0);
    window->addSubview(popup);
    UIView::animateWithDuration_animations(0.2, [popup] { popup->setAlpha(1); });
    return popup;
}

std::string JVAlexaGuidanceView::guidanceHelpURL()
{
    auto config = JVCustomConfig::sharedInstance();
    std::string base = kDefaultSupportAddress;
    if (auto address = config ? config->stringSetting("app_support_address") : std::nullopt;
        address && address->starts_with("https://") && address->find('@') == std::string::npos)
        base = *address;
    // The path added below starts with its own slash. The loop removes all trailing slashes, so an
    // address ending in two loses both.
    while (base.ends_with('/'))
        base.pop_back();
    // Without a configuration or a key, clientId is sent empty. The key is encoded so that a
    // character such as '&' cannot split the query.
    std::string key = config ? config->jvAppKey().value_or("") : std::string();
    return base + "/triple/echo?clientId=" + jv_urlEncode(key) + "&lang=" + (JV_IsChineseLanguage() ? "zh" : "en");
}

void JVAlexaGuidanceView::fadeOut(std::function<void()> then)
{
    // The strong pointer keeps the pop-up alive until the completion has run, even though
    // removeFromSuperview() may release the window's hold on it.
    auto self = sharedFromThis<JVAlexaGuidanceView>();
    UIView::animateWithDuration_animations_completion(0.2, [self] { self->setAlpha(0); },
        [self, then = std::move(then)](bool) {
            self->removeFromSuperview();
            // Runs after the removal, so a screen opened here does not come up beneath the pop-up.
            // Null means there is nothing to do next.
            if (then)
                then();
        });
}

void JVAlexaGuidanceView::closeButtonPressed() { fadeOut(nullptr); }

void JVAlexaGuidanceView::actionButtonPressed()
{
    fadeOut([] {
        // Made only when the fade is over, and the top screen is looked up at that moment too. If
        // there is no navigation controller, the new screen is simply released.
        auto link = std::make_shared<JVAlexaLinkViewController>();
        // Given before the push, so the address is in place when the screen is brought up.
        link->setTipURL(guidanceHelpURL());
        auto top = JV_TopViewController();
        if (auto nav = top ? top->navigationController() : nullptr)
            nav->pushViewController(link, true);
    });
}
