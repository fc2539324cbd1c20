/*
 * Builds and drives three steps of the pairing flow: entry of a Wi-Fi name and password, a search
 * shown as a percentage with three stages, and a paged guide that ends with a box to tick. Each
 * view comes from its make(), which runs build() once a shared pointer owns the object, because
 * build() registers actions and observers that refer back to the view. Results leave through
 * callbacks the flow has set. State such as the keyboard height, the wrong-password flag or the
 * filled lines is kept in fields, and layoutSubviews works out the frames from them again at each
 * pass.
 */
#include "features/pairing/flow/JVPairingNewStepViews.h"

#include "features/pairing/service/JVActivatorAPMDeviceCategory.h"
#include "features/pairing/flow/JVWifiFieldWidgets.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "features/pairing/flow/JVWifiStepChecks.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/video/JVVideoPlayerView.h"

JV_REGISTER_CLASS(JVAActivatorNewWiFiPdView);
JV_REGISTER_CLASS(JVAActivatorNewSearchDeviceView);
JV_REGISTER_CLASS(JVAActivatorDetailPrepareItemView);
JV_REGISTER_CLASS(JVAActivatorDetailPrepareView);
// The guide's item view is registered as a class but not as a step view: it is a page inside the
// detail prepare step and not a step of its own.
JV_REGISTER_STEP_VIEW(JVAActivatorNewWiFiPdView);
JV_REGISTER_STEP_VIEW(JVAActivatorNewSearchDeviceView);
JV_REGISTER_STEP_VIEW(JVAActivatorDetailPrepareView);

namespace {

// Scales a length drawn for a screen 375 points wide to the real one: u(48) is 48 at 375 and about
// 53 at 414. Lengths written without u() stay the same on all screens.
double u(double n) { return JV_ScreenWidth() * n / 375; }

// The white card most step views draw on.
std::shared_ptr<UIView> stepCard()
{
    auto card = std::make_shared<UIView>();
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(8);
    card->setClipsToBounds(true);
    return card;
}

// The card keeps 15 points free on both sides and 4 above, and its height is capped by the screen.
// With a screen of 812, a bar of 88 and bounds 724 high, it is min(720, 684) = 684. Before the
// view has a size the results are clamped to 0, so no negative frame comes out.
CGRect cardFrame(const CGRect& bounds)
{
    double height = std::min(bounds.size.height - 4, JV_ScreenHeight() - JV_NaviBarHeight() - 40);
    return CGRect::make(15, 4, std::max(0.0, bounds.size.width - 30), std::max(0.0, height));
}

// Labels ignore touches by default, so interaction has to be turned on for the recognizer to fire.
// The view keeps the action through its recognizer, so an action must hold that view, or its
// owner, weakly or neither would be freed.
void onTap(const std::shared_ptr<UIView>& view, std::function<void()> action)
{
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([action](UIGestureRecognizer&) { action(); }));
}

// The class name is passed in because __func__ and __LINE__ here name this helper and not the
// destructor that called it.
void logDealloc(const char* name)
{
    JVLogger_impl(0, "JVActivatorModule", __FILE__, __func__, __LINE__, "%s dealloc", name);
}

} // namespace

// ---- New Wi-Fi password step (15) ----

std::shared_ptr<JVAActivatorNewWiFiPdView> JVAActivatorNewWiFiPdView::make()
{
    auto view = std::make_shared<JVAActivatorNewWiFiPdView>();
    view->build();
    return view;
}

JVAActivatorNewWiFiPdView::~JVAActivatorNewWiFiPdView()
{
    // Uses the raw pointer, since no shared pointer to the object can be had any more once its
    // destructor runs.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this));
    logDealloc("JVAActivatorNewWiFiPdView");
}

void JVAActivatorNewWiFiPdView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = stepCard();
    addSubview(m_card);
    m_title = jv_pairingStepLabel(jv_localized("config_wifi_ez_fragment_title"), 18, 0x22242C, true);
    m_title->setTextAlignment(NSTextAlignment::Center);
    // The second half is the link to the router help page.
    std::string lead = jv_localized("config_wifi_ap_fragment_desc") + " ";
    std::string link = jv_localized("config_wifi_set_router_help");
    m_description = jv_pairingStepLabel(lead + link, 14, 0x81828B);
    m_description->setTextAlignment(NSTextAlignment::Center);
    NSAttributedString described(lead + link, { .font = UIFont::systemFontOfSize(14),
        .foregroundColor = jv_colorWithHexString("#81828B") });
    // The range is counted in the attributed string's own units. The byte length of lead would
    // differ from it in translations with multi-byte characters and the blue would start in the
    // wrong place. The colour marks the link, but the tap below works on the whole label.
    std::size_t linkStart = NSAttributedString(lead).length();
    described.addAttributes({ .foregroundColor = jv_colorWithHexString("#0079FF") },
        { linkStart, described.length() - linkStart });
    m_description->setAttributedText(described);
    m_description->setAccessibilityIdentifier("activator_wifi_router_help");
    std::weak_ptr<JVAActivatorNewWiFiPdView> weak = weakFromThis<JVAActivatorNewWiFiPdView>();
    onTap(m_description, [weak] {
        if (auto self = weak.lock(); self && self->m_onHelp)
            self->m_onHelp(JVActivatorHelpRouter);
    });
    // Makes both fields alike, with this view as their delegate. The tag tells them apart in the
    // delegate methods: 1 is the name, 2 the password. Each edit goes to textChanged(), which
    // holds the rules for the Next button and the password length.
    auto field = [&](const std::string& placeholder, const std::string& id, int tag) {
        auto f = std::make_shared<JVActivatorTextField>();
        f->setFont(UIFont::systemFontOfSize(17));
        f->setTextColor(JV_HexColor(0x22242C));
        f->setLabelAttributedPlaceholder(jv_localized(placeholder));
        f->setAccessibilityIdentifier(id);
        f->setTag(tag);
        f->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedFromThis<JVAActivatorNewWiFiPdView>()));
        f->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->textChanged();
        }, UIControlEventEditingChanged);
        return f;
    };
    m_wifiName = field("wifi_ssid_hint_name", "activator_wifi_ssid", 1);
    // Shown in clear at first: the user checks what they type.
    m_password = field("wifi_ssid_hint_password", "input_wifi_password", 2);
    updateFieldIcons();
    m_tipsBox = std::make_shared<UIView>();
    m_tipsIcon = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_activator_wifiChannel_newTips"));
    m_tipsIcon->setContentMode(UIViewContentMode::Center);
    m_tipsBox->addSubview(m_tipsIcon);
    // The phone's own Wi-Fi settings, to join another network.
    m_switchWifi = UIButton::buttonWithType(UIButtonType::Custom);
    m_switchWifi->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_wifi_changeIcon"), UIControlStateNormal);
    m_switchWifi->setAccessibilityIdentifier("activator_wifi_switch");
    m_switchWifi->setAccessibilityLabel(jv_localized("jv_activator_wifi_change"));
    m_switchWifi->setHidden(true);
    m_switchWifi->addTarget([](UIControl&) { JVWifiStepChecks::openWifiSettings(); }, UIControlEventTouchUpInside);
    m_tipView = std::make_shared<UIView>();
    m_tipView->setBackgroundColor(JV_HexColor(0xFDFCEC));
    m_tipView->setHidden(true);
    m_tipLabel = jv_pairingStepLabel(jv_localized("config_no_wifi_tips"), u(13), 0xF86E21);
    m_tipLabel->setNumberOfLines(0);
    m_tipView->addSubview(m_tipLabel);
    m_bottomView = std::make_shared<UIView>();
    m_eye = jv_wifiStepPasswordEye(m_password, "activator_wifi_eye");
    m_middleLine = std::make_shared<UIView>();
    m_middleLine->setBackgroundColor(JV_HexColor(0xE5E5E5));
    m_bottomLine = std::make_shared<UIView>();
    m_bottomLine->setBackgroundColor(JV_HexColor(0xF8443B));
    m_bottomLine->setHidden(true);
    m_pwWrongTip = jv_pairingStepLabel(jv_localized("config_wifi_pwd_error"), 14, 0xF8443B);
    m_pwWrongTip->setAccessibilityIdentifier("activator_wifi_pwd_error");
    m_pwWrongTip->setHidden(true);
    m_next = JVActivityIndicatorButton::make(jv_localized("go_next"), "add_device_confirm", u(24));
    m_next->applyThemeBackgroundImages();
    m_next->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    // A tap that comes while the checks of an earlier one are still running is dropped, so the
    // checks are not started twice.
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && !self->m_busy)
            self->nextButtonAction();
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_description, m_tipsBox, m_wifiName,
             m_password, m_middleLine, m_switchWifi, m_eye, m_bottomLine, m_pwWrongTip, m_next, m_tipView, m_bottomView })
        m_card->addSubview(v);
    m_networkAlert.watch(sharedFromThis<NSObject>());
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), UIKeyboardWillChangeFrameNotification,
        [weak](const NSNotification& note) {
            if (auto self = weak.lock())
                self->keyBoardChange(note);
        });
}

// Moves the lower controls with the keyboard. It counts as up when its end frame lies wholly on
// the screen: on a screen of 812, a keyboard 300 high ends at 812 when shown and at 1112 when it
// has slid out below.
void JVAActivatorNewWiFiPdView::keyBoardChange(const NSNotification& note)
{
    CGRect end = UIKeyboard::frameFromUserInfo(note.userInfo, UIKeyboardFrameEndUserInfoKey);
    bool up = end.maxY() <= JV_ScreenHeight();
    double duration = note.userInfo[UIKeyboardAnimationDurationUserInfoKey].doubleValue();
    // Settles any layout still pending, so the animation below carries the keyboard's change
    // alone.
    layoutIfNeeded();
    std::weak_ptr<JVAActivatorNewWiFiPdView> weak = weakFromThis<JVAActivatorNewWiFiPdView>();
    UIView::animateWithDuration_animations(duration + 0.5, [weak, up, height = end.size.height] {
        auto self = weak.lock();
        if (!self)
            return;
        double scale = up ? 0.5 : 1.0;
        self->m_tipsIcon->setTransform(CGAffineTransform::makeScale(scale, scale));
        // layoutSubviews adds this height to the space under the Next button, so the button and
        // the fields stacked above it rise together. The description and the tips box fade out,
        // since the raised fields take their room.
        self->m_keyboardHeight = up ? height : 0;
        self->m_tipsBox->setAlpha(up ? 0 : 1);
        self->m_description->setAlpha(up ? 0 : 1);
        self->setNeedsLayout();
        self->layoutIfNeeded();
    });
}

// Takes the name the phone reports. A non-empty name locks the field against typing through
// m_phoneKnowsSsid; an empty one leaves it open. An empty name on Wi-Fi in an enterprise build
// shows the tip and hides the switch button; in the other cases the tip is hidden and the switch
// button shown.
void JVAActivatorNewWiFiPdView::setSsid(const std::string& ssid)
{
    m_phoneKnowsSsid = !ssid.empty();
    m_wifiName->setText(ssid);
    // Only an enterprise build, which asks for no location, lets the user
    // type a name the phone on Wi-Fi cannot read.
    auto isOnWifi = JVSearchActivatorEnvironment::current().isOnWifi;
    auto config = JVCustomConfig::sharedInstance();
    bool unreadable = ssid.empty() && isOnWifi && isOnWifi() && config && config->isEnterpriseApp();
    updateConstraint(!unreadable);
    // Brings the Next button and the field icons in line with the name just set, without waiting
    // for an edit by the user.
    textChanged();
}

// Shows exactly one of the tip and the switch button. The new layout is needed because a hidden
// switch button gives its width to the name field.
void JVAActivatorNewWiFiPdView::updateConstraint(bool nameReadable)
{
    m_tipView->setHidden(nameReadable);
    m_switchWifi->setHidden(!nameReadable);
    setNeedsLayout();
}

// The password set here counts as accepted without asking the length rule, so the next
// textChanged() does not judge it or put an older text back. Next is left alone, as it depends on
// the name and not on the password.
void JVAActivatorNewWiFiPdView::setPassword(const std::string& password)
{
    m_password->setText(password);
    m_acceptedPassword = password;
    updateFieldIcons();
}

// Besides showing the message and the red line, the flag changes where layoutSubviews puts the
// password row, hence the new layout.
void JVAActivatorNewWiFiPdView::setIsPasswordWrong(bool wrong)
{
    m_isPasswordWrong = wrong;
    m_bottomLine->setHidden(!wrong);
    m_pwWrongTip->setHidden(!wrong);
    setNeedsLayout();
}

void JVAActivatorNewWiFiPdView::showMaxPasswordLengthAlertView(long maximum)
{
    // A negative maximum becomes 0 before the cast; as an unsigned number it would turn into a
    // huge limit.
    jv_showWifiPasswordLimit(std::size_t(std::max(0L, maximum)));
}

bool JVAActivatorNewWiFiPdView::looksFiveGHz(const std::string& ssid) { return JVWifiStepChecks::looksFiveGHz(ssid); }

bool JVAActivatorNewWiFiPdView::isDeviceHotspot(const std::string& ssid) { return JVWifiStepChecks::isDeviceHotspot(ssid); }

std::optional<bool> JVAActivatorNewWiFiPdView::textFieldShouldBeginEditing(UITextField& field)
{
    // The phone's own network is not for typing over.
    return !(field.tag() == 1 && m_phoneKnowsSsid);
}

std::optional<bool> JVAActivatorNewWiFiPdView::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange range, const std::string& replacement)
{
    // Deletions pass at once, so a text that is too long can still be shortened. The name field,
    // or a missing length rule, also lets the edit through.
    if (replacement.empty() || field.tag() != 2 || !m_shouldChangeLength)
        return true;
    std::size_t current = utf8CharacterCount(field.text());
    // Lengths are counted in characters and not in bytes. Replacing 2 of 6 characters with 3 asks
    // the rule about 6 - 2 + 3 = 7. The removed part is capped at the current count because the
    // subtraction is unsigned and would wrap below zero.
    std::size_t removed = std::min<std::size_t>(range.length, current);
    return m_shouldChangeLength(current - removed + utf8CharacterCount(replacement));
}

std::optional<bool> JVAActivatorNewWiFiPdView::textFieldShouldReturn(UITextField& field)
{
    field.resignFirstResponder();
    return true;
}

void JVAActivatorNewWiFiPdView::updateFieldIcons()
{
    jv_wifiFieldIcons(*m_wifiName, *m_password);
}

void JVAActivatorNewWiFiPdView::textChanged()
{
    // An edit that reached the field without asking (a paste, a set text)
    // is judged by its whole length; a refused one leaves the text as it was.
    if (m_password->text() != m_acceptedPassword) {
        if (m_shouldChangeLength && !m_shouldChangeLength(utf8CharacterCount(m_password->text())))
            m_password->setText(m_acceptedPassword);
        // Reads the field again because it may just have been put back: after a refusal this
        // stores the same accepted text, otherwise the new one.
        m_acceptedPassword = m_password->text();
    }
    // An empty password does not hold Next back; an empty name or running checks do.
    m_next->setEnabled(!m_wifiName->text().empty() && !m_busy);
    updateFieldIcons();
}

// The flag is needed besides the spinner: textChanged() reads it, so an edit made during the
// checks does not enable Next again.
void JVAActivatorNewWiFiPdView::startActivityIndicating()
{
    m_busy = true;
    m_next->startActivityIndicating();
}

void JVAActivatorNewWiFiPdView::endActivityIndicating()
{
    m_busy = false;
    m_next->endActivityIndicating();
    // Set after the spinner has ended, so that the name has the last word on whether Next can be
    // tapped.
    m_next->setEnabled(!m_wifiName->text().empty());
}

// Shows the busy state before the checks start and closes the keyboard whichever field has the
// focus. The busy state is not cleared here; that takes a call to endActivityIndicating().
void JVAActivatorNewWiFiPdView::nextButtonAction()
{
    startActivityIndicating();
    m_wifiName->resignFirstResponder();
    m_password->resignFirstResponder();
    checks().run();
}

// Builds a new set of checks from the current fields at each call. nextButtonAction() and
// continue5G() therefore each work with the name shown at that moment, and no checks object has to
// be kept between them. The last argument leads to handOver(), which passes the result to the
// flow.
JVWifiStepChecks JVAActivatorNewWiFiPdView::checks()
{
    auto checks = JVWifiStepChecks::forStep<JVAActivatorNewWiFiPdView>(weakFromThis<JVAActivatorNewWiFiPdView>().lock(),
        m_password, [](JVAActivatorNewWiFiPdView& self) { self.handOver(); });
    checks.ssid = m_wifiName->text();
    checks.support5G = m_isSupport5G;
    return checks;
}

void JVAActivatorNewWiFiPdView::continue5G() { checks().continueAfter5G(); }

// Ends the step: the category selection is closed and the observers are removed before the flow's
// callback runs, so the flow gets control with both already done.
void JVAActivatorNewWiFiPdView::handOver()
{
    JVActivatorAPMDeviceCategory::shareInstance()->closeSelection();
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this));
    // What the field shows is what goes, even when the phone named another network.
    if (m_onNext)
        m_onNext(m_wifiName->text(), m_password->text());
}

// The title and description are laid out from the top and the rest from the foot upwards; the tips
// icon gets what is left between them. With a scale of 1, a card 600 high and no keyboard, Next
// starts at 600 - 32 - 48 = 520. With a keyboard of 300 it starts at 220, and the rows above move
// by the same amount.
void JVAActivatorNewWiFiPdView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto card = cardFrame(bounds());
    m_card->setFrame(card);
    double w = card.size.width, h = card.size.height;
    double inner = std::max(0.0, w - 52);
    double titleHeight = std::ceil(m_title->sizeThatFits({ inner, 1e6 }).height);
    m_title->setFrame(CGRect::make(26, u(33), inner, titleHeight));
    double descriptionTop = u(33) + titleHeight + u(20);
    double descriptionHeight = std::ceil(m_description->sizeThatFits({ inner, 1e6 }).height);
    m_description->setFrame(CGRect::make(26, descriptionTop, inner, descriptionHeight));
    double bottomHeight = u(32) + m_keyboardHeight;
    m_bottomView->setFrame(CGRect::make(0, h - bottomHeight, w, bottomHeight));
    double nextTop = h - bottomHeight - u(48);
    m_next->setFrame(CGRect::make(73, nextTop, std::max(0.0, w - 146), u(48)));
    double wrongTop = nextTop - u(36) - 36;
    m_pwWrongTip->setFrame(CGRect::make(28, wrongTop, w - 56, 36));
    m_bottomLine->setFrame(CGRect::make(26, wrongTop - 10 - 1, inner, 1));
    // The password row makes room for the red line and the message when the password was wrong.
    // With Next at 520 the message starts at 520 - 36 - 36 = 448 and the row at 448 - 11 - 13 - 24
    // = 400. Without an error the row is at 520 - 83 = 437, or 467 on screens narrower than 375.
    double passwordTop = m_isPasswordWrong ? wrongTop - 11 - 13 - 24 : nextTop - (JV_ScreenWidth() < 375 ? 53 : 83);
    m_password->setFrame(CGRect::make(28, passwordTop, std::max(0.0, w - 28 - 26 - 24), 24));
    m_eye->setFrame(CGRect::make(w - 26 - 24, passwordTop, 24, 24));
    // The line and the name row are placed upwards from the returned position, so this call has to
    // come before them.
    double lineBelow = jv_wifiNameTipLayout(*m_tipView, *m_tipLabel, w, passwordTop);
    double lineTop = lineBelow - 13 - 1;
    m_middleLine->setFrame(CGRect::make(26, lineTop, inner, 1));
    double nameTop = lineTop - 13 - 24;
    // When the switch button is hidden its width becomes 0 and the name field reaches 24 points
    // further right.
    double switchWidth = m_switchWifi->isHidden() ? 0 : 24;
    m_switchWifi->setFrame(CGRect::make(w - 26 - switchWidth, nameTop, switchWidth, 24));
    m_wifiName->setFrame(CGRect::make(28, nameTop, std::max(0.0, w - 26 - switchWidth - 28), 24));
    double boxTop = descriptionTop + descriptionHeight;
    m_tipsBox->setFrame(CGRect::make(0, boxTop, w, std::max(0.0, nameTop - boxTop)));
    // Centre and bounds, not the frame: the icon may be scaled.
    CGSize icon = m_tipsIcon->intrinsicContentSize();
    // A view without a natural size reports negative values for it; those become 0 so the icon's
    // bounds stay valid.
    if (icon.width < 0 || icon.height < 0)
        icon = { 0, 0 };
    m_tipsIcon->setBounds(CGRect::make(0, 0, icon.width, icon.height));
    m_tipsIcon->setCenter(CGPoint { w / 2, m_tipsBox->bounds().size.height / 2 });
}

// ---- New search progress step (14) ----

std::shared_ptr<JVAActivatorNewSearchDeviceView> JVAActivatorNewSearchDeviceView::make()
{
    auto view = std::make_shared<JVAActivatorNewSearchDeviceView>();
    view->build();
    return view;
}

JVAActivatorNewSearchDeviceView::~JVAActivatorNewSearchDeviceView()
{
    // A repeating timer is kept alive by the run loop and not just by this pointer, so it would go
    // on firing after the view is gone unless it is invalidated.
    if (m_timer)
        m_timer->invalidate();
    NSNotificationCenter::defaultCenter().removeObserver(this);
    logDealloc("JVAActivatorNewSearchDeviceView");
}

void JVAActivatorNewSearchDeviceView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = stepCard();
    addSubview(m_card);
    m_title = jv_pairingStepLabel(jv_localized("activator_addDevice_title"), 18, 0x22242C, true);
    // Centred by hand in a card 30 points narrower than the screen: at 375 the left edge is (375 -
    // 272 - 30) / 2 = 36.5. layoutSubviews does not place the hints again, so this frame has to be
    // right from the start.
    m_title->setTextAlignment(NSTextAlignment::Center);
    // The two hints take turns by themselves.
    m_hints = JVActivatorCycleView::cycleScrollViewWithFrame(
        CGRect::make((JV_ScreenWidth() - u(272) - 30) / 2, u(74), u(272), u(36)),
        { jv_localized("activator_device_work"), jv_localized("activator_wifi_work") });
    m_hints->setAutoScroll(true);
    m_hints->setInfiniteLoop(true);
    m_iconWindow = std::make_shared<UIView>();
    m_iconWindow->setClipsToBounds(true);
    for (const char* name : { "Activator.bundle/jv_activator_search_search", "Activator.bundle/jv_activator_search_icloud",
             "Activator.bundle/jv_activator_search_setting" }) {
        auto icon = std::make_shared<JVACustomGifView>();
        icon->setIconName(name);
        icon->layer()->setCornerRadius(u(64));
        icon->setClipsToBounds(true);
        // The list is still empty for the first icon alone, so that one starts visible and the
        // others transparent. The corner radius is half the icon's side of u(128), which makes
        // each one a circle.
        icon->setAlpha(m_icons.empty() ? 1 : 0);
        icon->startAnimation();
        m_iconWindow->addSubview(icon);
        m_icons.push_back(icon);
    }
    m_progressLabel = jv_pairingStepLabel("0%", 14, 0x495054, true);
    m_progressLabel->setTextAlignment(NSTextAlignment::Center);
    m_progressLabel->setAccessibilityIdentifier("activator_new_search_progress");
    for (int i = 0; i < 3; ++i) {
        auto mark = std::make_shared<AnimatedImageView>();
        mark->setAccessibilityIdentifier("activator_new_search_mark" + std::to_string(i));
        m_marks.push_back(mark);
        auto caption = jv_pairingStepLabel(jv_localized("config_progress_step" + std::to_string(i + 1)), 11,
            i == 0 ? 0x495054 : 0xC1C1C1);
        caption->setTextAlignment(NSTextAlignment::Center);
        m_captions.push_back(caption);
    }
    // The first stage is under way from the start, so its mark spins while the other two show
    // their waiting pictures.
    m_marks[0]->setAnimatedImage(AnimatedImage::animatedImageNamed("Activator.bundle/jv_activator_search_loading"));
    m_marks[0]->startAnimating();
    m_marks[1]->setStillImage(UIImage::imageNamed("Activator.bundle/jv_activator_search__step1"));
    m_marks[2]->setStillImage(UIImage::imageNamed("Activator.bundle/jv_activator_search__step2"));
    for (int i = 0; i < 2; ++i) {
        auto line = std::make_shared<UIView>();
        line->setBackgroundColor(JV_HexColor(0xD4D4D4));
        auto fill = std::make_shared<UIView>();
        fill->setBackgroundColor(JV_HexColor(0xFF5A28));
        // The fill starts with no width and lies over the grey line; it gets the line's width when
        // its stage has been passed.
        fill->setFrame(CGRect::make(0, 0, 0, 1));
        line->addSubview(fill);
        m_lines.push_back(line);
        m_fills.push_back(fill);
    }
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_hints, m_iconWindow, m_progressLabel })
        m_card->addSubview(v);
    for (auto& v : m_lines)
        m_card->addSubview(v);
    for (auto& v : m_marks)
        m_card->addSubview(v);
    for (auto& v : m_captions)
        m_card->addSubview(v);
    setProgress(0);
    std::weak_ptr<JVAActivatorNewSearchDeviceView> weak = weakFromThis<JVAActivatorNewSearchDeviceView>();
    // Animations do not run on while the app is in the background, so the marks and icons are
    // started again when it becomes active.
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), UIApplicationDidBecomeActiveNotification,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (!self)
                return;
            for (auto& mark : self->m_marks)
                mark->startAnimating();
            for (auto& icon : self->m_icons)
                icon->startAnimation();
        });
}

void JVAActivatorNewSearchDeviceView::timerStart()
{
    // A second start first ends the running timer; otherwise two timers would tick and the
    // percentage would rise twice as fast.
    timerStop();
    m_timePro = 0;
    setProgress(0);
    std::weak_ptr<JVAActivatorNewSearchDeviceView> weak = weakFromThis<JVAActivatorNewSearchDeviceView>();
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
    showAnimateWhenGotoNextStep(0);
    m_currentStep = 0;
}

void JVAActivatorNewSearchDeviceView::timerStop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

// One tick a second adds one percent, so the number shows time passed and not the real state of
// the search. At kTicks the search counts as failed.
void JVAActivatorNewSearchDeviceView::tick()
{
    ++m_timePro;
    setProgress(m_timePro);
    if (m_timePro < kTicks)
        return;
    m_timePro = 0;
    // The timer is stopped before the callback runs, so a callback that starts the search again
    // keeps its new timer. The callback is called through a copy, which stays whole even if the
    // flow replaces m_onFailure during the call.
    timerStop();
    if (auto failure = m_onFailure)
        failure();
}

void JVAActivatorNewSearchDeviceView::setProgress(double percent)
{
    // The value is rounded to a whole number, so 99.6 shows as "100%". snprintf cuts a longer text
    // at the buffer's size instead of writing past it.
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    m_progressLabel->setText(text);
}

// Moves forward only: a step that is reported again or late is ignored, so its animation does not
// play twice. Steps above 2 have no mark of their own and are just recorded, after which reports
// of 1 or 2 have no effect.
void JVAActivatorNewSearchDeviceView::showAnimateWhenGotoNextStep(unsigned step)
{
    if (step <= m_currentStep)
        return;
    if (step == 1 || step == 2)
        advance(step, true);
    m_currentStep = step;
}

// Without animation the step is drawn as given, with no comparison to the current one, so the same
// step can be drawn again.
void JVAActivatorNewSearchDeviceView::showAnimateWhenGotoNextStep(unsigned step, bool animate)
{
    if (animate)
        return showAnimateWhenGotoNextStep(step);
    if (step == 1 || step == 2)
        advance(step, false);
    m_currentStep = step;
}

// Expects step 1 or 2, which both callers check: 0 would wrap in step - 1, and 3 would reach past
// the three marks. Step 1 fills the first line, marks the first stage done and sets the second
// mark spinning.
void JVAActivatorNewSearchDeviceView::advance(unsigned step, bool animate)
{
    auto loading = [] { return AnimatedImage::animatedImageNamed("Activator.bundle/jv_activator_search_loading"); };
    auto doneIcon = [] { return UIImage::imageNamed("Activator.bundle/jv_activator_search_done_icon"); };
    std::size_t passed = step - 1;
    auto fillLine = [this](std::size_t i) {
        // The flag outlasts the frame set here: layoutSubviews reads it to give the fill its width
        // again when the line's size changes.
        m_lineFilled[i] = true;
        auto line = m_lines[i]->bounds();
        m_fills[i]->setFrame(CGRect::make(0, 0, line.size.width, 1));
    };
    if (!animate) {
        // Brings all stages up to this one into their final state at once. For step 2 that is both
        // lines filled, marks 0 and 1 done, mark 2 spinning and the third icon alone visible.
        for (std::size_t i = 0; i < m_icons.size(); ++i)
            m_icons[i]->setAlpha(i == step ? 1 : 0);
        m_column = step;
        for (std::size_t i = 0; i <= passed; ++i) {
            fillLine(i);
            m_marks[i]->setStillImage(doneIcon());
        }
        m_marks[step]->setAnimatedImage(loading());
        m_marks[step]->startAnimating();
        return placeColumn();
    }
    // The passed mark plays "done" and rests on its still; the next one takes over the loading.
    m_marks[step]->setAnimatedImage(m_marks[passed]->animatedImage() ? m_marks[passed]->animatedImage() : loading());
    m_marks[step]->startAnimating();
    m_marks[passed]->setAnimatedImage(AnimatedImage::animatedImageNamed("Activator.bundle/jv_activator_search_done"));
    m_marks[passed]->startAnimating();
    m_icons[passed]->setAlpha(1);
    m_icons[step]->setAlpha(0);
    std::weak_ptr<JVAActivatorNewSearchDeviceView> weak = weakFromThis<JVAActivatorNewSearchDeviceView>();
    // The change runs in two halves of 0.5 s. First the old icon fades while the column moves half
    // a place, then the new one fades in while it moves the other half and the line fills: for
    // step 1, m_column goes from 0 to 0.5 to 1. The completion runs later, when the view may be
    // gone, so it holds the view weakly.
    UIView::animateWithDuration_animations_completion(0.5,
        [this, passed] {
            m_icons[passed]->setAlpha(0);
            m_column = passed + 0.5;
            placeColumn();
        },
        [weak, step, fillLine](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            UIView::animateWithDuration_animations(0.5, [&] {
                self->m_icons[step]->setAlpha(1);
                self->m_column = step;
                self->placeColumn();
                fillLine(step - 1);
            });
        });
    // Runs on its own clock beside the two halves and puts the still in place shortly before they
    // end at 1.0 s.
    DispatchQueue::main()->after(0.9, [weak, passed] {
        if (auto self = weak.lock())
            self->m_marks[passed]->setStillImage(UIImage::imageNamed("Activator.bundle/jv_activator_search_done_icon"));
    });
}

// The icons form a column behind a window one icon high, and m_column says which place is in view.
// With a side of 128 and m_column at 0.5 the icons sit at -64, 64 and 192; at 1 they sit at -128,
// 0 and 128, so the second fills the window.
void JVAActivatorNewSearchDeviceView::placeColumn()
{
    double s = m_iconWindow->bounds().size.width;
    for (std::size_t i = 0; i < m_icons.size(); ++i)
        m_icons[i]->setFrame(CGRect::make(0, (double(i) - m_column) * s, s, s));
}

void JVAActivatorNewSearchDeviceView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto card = cardFrame(bounds());
    m_card->setFrame(card);
    double w = card.size.width, h = card.size.height;
    m_title->setFrame(CGRect::make(26, u(37), w - 52, 26));
    double icon = u(128);
    m_iconWindow->setFrame(CGRect::make((w - icon) / 2, (h - icon) / 2, icon, icon));
    // Has to follow the window's frame, because the icons take their size from the window's
    // bounds.
    placeColumn();
    m_progressLabel->setFrame(CGRect::make(26, (h + icon) / 2 + u(10), w - 52, 20));
    double mark = u(20);
    double captionTop = h - u(72) - 42;
    double markTop = captionTop - u(10) - mark;
    // With a scale of 1 and a card 345 wide the marks start at 50, 162.5 and 275. Each line runs
    // from the right edge of one mark to the left edge of the next, here 92.5 points.
    double xs[3] = { u(50), (w - mark) / 2, w - u(50) - mark };
    for (int i = 0; i < 3; ++i) {
        m_marks[i]->setFrame(CGRect::make(xs[i], markTop, mark, mark));
        m_captions[i]->setFrame(CGRect::make(xs[i] + mark / 2 - u(36), captionTop, u(72), 42));
    }
    for (int i = 0; i < 2; ++i) {
        double left = xs[i] + mark, right = xs[i + 1];
        m_lines[i]->setFrame(CGRect::make(left, markTop + mark / 2, std::max(0.0, right - left), 1));
        // The fill is worked out again from the flag. A stage passed before the first layout had a
        // line of no width to copy, and this pass gives its fill the full width.
        m_fills[i]->setFrame(CGRect::make(0, 0, m_lineFilled[i] ? std::max(0.0, right - left) : 0, 1));
    }
}

// ---- Detail prepare step (13) ----

std::shared_ptr<JVAActivatorDetailPrepareItemView> JVAActivatorDetailPrepareItemView::make()
{
    auto view = std::make_shared<JVAActivatorDetailPrepareItemView>();
    view->build();
    return view;
}

void JVAActivatorDetailPrepareItemView::build()
{
    double w = JV_ScreenWidth() - 30;
    m_video = JVVideoPlayerView::jv_viewWithFrame(CGRect::make(0, 0, w, w * 3 / 4));
    m_video->setShouldautoPlay(true);
    m_video->setOnlyPortrait(true);
    m_video->setAutoRepeat(true);
    m_icon = std::make_shared<AnimatedImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_title = jv_pairingStepLabel("", 15, 0x495054);
    m_title->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_video);
    addSubview(m_icon);
    addSubview(m_title);
}

// A page shows either a video or a picture, and the video wins when both are given. The model is
// kept because playVideo() later looks at its address.
void JVAActivatorDetailPrepareItemView::setLeadModel(const JVALeadModel& lead)
{
    m_lead = lead;
    bool video = !lead.videoUrl.empty();
    m_video->setHidden(!video);
    m_icon->setHidden(video);
    if (video) {
        m_video->setVideoUrl(lead.videoUrl);
    } else {
        // A guide picture may be a GIF: it plays; a still one just shows.
        auto picture = AnimatedImage::animatedImageNamed(lead.iconUrl);
        if (picture) {
            m_icon->setAnimatedImage(picture);
            m_icon->startAnimating();
        } else {
            m_icon->setStillImage(UIImage::imageNamed(lead.iconUrl));
        }
    }
    m_title->setText(lead.title);
}

// Pages without a video ignore the call, so the caller can send it to all pages alike. Guide
// videos play without sound.
void JVAActivatorDetailPrepareItemView::playVideo(bool play)
{
    if (m_lead.videoUrl.empty())
        return;
    if (play)
        m_video->playWithMute(true);
    else
        m_video->jv_pause();
}

void JVAActivatorDetailPrepareItemView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_video->setFrame(CGRect::make(0, 0, w, w * 3 / 4));
    m_icon->setFrame(CGRect::make(0, 0, w, w * 3 / 4));
    double titleWidth = std::min(w, u(275));
    m_title->setFrame(CGRect::make((w - titleWidth) / 2, w * 3 / 4 + u(20), titleWidth, 40));
}

std::shared_ptr<JVAActivatorDetailPrepareView> JVAActivatorDetailPrepareView::make()
{
    auto view = std::make_shared<JVAActivatorDetailPrepareView>();
    view->build();
    return view;
}

JVAActivatorDetailPrepareView::~JVAActivatorDetailPrepareView()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // The large player is shown in the main window and not inside this view, so it would stay on
    // the screen after the step is gone unless it is taken out here.
    if (m_player) {
        m_player->stop();
        m_player->removeFromSuperview();
    }
}

void JVAActivatorDetailPrepareView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = stepCard();
    addSubview(m_card);
    m_title = jv_pairingStepLabel(jv_localized("activator_reset_first"), 18, 0x22242C, true);
    m_title->setTextAlignment(NSTextAlignment::Center);
    std::weak_ptr<JVAActivatorDetailPrepareView> weak = weakFromThis<JVAActivatorDetailPrepareView>();
    // Turns a member function into a button action that holds the view weakly, so the buttons,
    // which the view owns, do not keep the view alive in return.
    auto action = [weak](void (JVAActivatorDetailPrepareView::*what)()) {
        return [weak, what](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*what)();
        };
    };
    m_play = UIButton::buttonWithType(UIButtonType::Custom);
    m_play->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_play_icon"), UIControlStateNormal);
    m_play->setAccessibilityIdentifier("activator_detail_play");
    m_play->addTarget(action(&JVAActivatorDetailPrepareView::playBtnClicked), UIControlEventTouchUpInside);
    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setPagingEnabled(true);
    // Dragging is off, so pages change through the buttons alone and m_currentPage cannot drift
    // from the page in view.
    m_scroll->setScrollEnabled(false);
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_badges = std::make_shared<UIView>();
    m_sure = std::make_shared<UIView>();
    m_sure->setHidden(true);
    m_sureBox = UIButton::buttonWithType(UIButtonType::Custom);
    m_sureBox->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_sureTips_littleIcon_nor"), UIControlStateNormal);
    m_sureBox->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_sureTips_littleIcon_sel"), UIControlStateSelected);
    m_sureBox->setAccessibilityIdentifier("activator_detail_sure");
    // A small box: the thumb may land around it.
    setJv_hitExtend(*m_sureBox, { 20, 40, 10, 40 });
    m_sureBox->addTarget(action(&JVAActivatorDetailPrepareView::toggleSure), UIControlEventTouchUpInside);
    m_sureText = jv_pairingStepLabel("", 15, 0x81828B);
    m_sureText->setAccessibilityIdentifier("activator_detail_sure_text");
    // The text works as part of the box, giving the same toggle a larger target.
    onTap(m_sureText, [weak] {
        if (auto self = weak.lock())
            self->toggleSure();
    });
    m_sure->addSubview(m_sureBox);
    m_sure->addSubview(m_sureText);
    m_back = jv_pairingStepButton(jv_localized("config_reset_go_back"), "activator_detail_back", u(24));
    m_back->setBackgroundColor(UIColor::whiteColor());
    m_back->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
    m_back->setTitleColor(JV_HexAlphaColor(0x495054, 0.2), UIControlStateDisabled);
    m_back->layer()->setBorderWidth(1);
    m_back->layer()->setBorderColor(JV_HexAlphaColor(0x000000, 0.1));
    m_back->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    m_back->addTarget(action(&JVAActivatorDetailPrepareView::frontBtnClick), UIControlEventTouchUpInside);
    m_next = jv_pairingStepButton(jv_localized("config_reset_go_next"), "activator_detail_next", u(24));
    // Pictures, not a colour: a disabled Next must look off.
    m_next->setBackgroundColor(UIColor::clearColor());
    m_next->setBackgroundImage(jv_imageWithColor(JV_HexColor(0xFF5A28)), UIControlStateNormal);
    m_next->setBackgroundImage(jv_imageWithColor(JV_HexColor(0xDDDDDD)), UIControlStateDisabled);
    m_next->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
    m_next->layer()->setBorderWidth(1);
    m_next->layer()->setBorderColor(UIColor::whiteColor());
    m_next->setClipsToBounds(true);
    m_next->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    m_next->addTarget(action(&JVAActivatorDetailPrepareView::nextBtnClick), UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_play, m_scroll, m_badges, m_sure, m_back, m_next })
        m_card->addSubview(v);
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kNotificationMessageViewShowTopBar,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->stopPlayVideo();
        });
}

void JVAActivatorDetailPrepareView::setPrepareModel(const JVActivatorPrepareModel& model)
{
    m_model = model;
    if (m_player)
        m_player->setHidden(model.videoUrl.empty());
    m_play->setHidden(model.videoUrl.empty());
    m_sureText->setText(model.btnTitle);
    std::size_t n = model.leadList.size();
    double pageWidth = JV_ScreenWidth() - 30;
    m_scroll->setContentSize({ pageWidth * double(n), 0 });
    // With an unchanged number of pages the existing ones are filled again in place, and the page
    // in view, the buttons and the tick stay as they are. Another number means that pages and
    // badges are made anew. An empty list on a fresh view also ends here, as both counts are 0.
    if (n == m_items.size()) {
        for (std::size_t i = 0; i < n; ++i)
            m_items[i]->setLeadModel(model.leadList[i]);
        return;
    }
    for (auto& item : m_items)
        item->removeFromSuperview();
    for (auto& number : m_numbers)
        number->removeFromSuperview();
    m_items.clear();
    m_numbers.clear();
    for (std::size_t i = 0; i < n; ++i) {
        auto item = JVAActivatorDetailPrepareItemView::make();
        // The tag holds the page's index; updateBtnStatusAndScrollViewPage() compares it with the
        // page to show to find which video plays and which badge is dark.
        item->setTag(int(i));
        item->setLeadModel(model.leadList[i]);
        m_scroll->addSubview(item);
        m_items.push_back(item);
        auto number = jv_pairingStepLabel(std::to_string(i + 1), 11, 0x000000);
        number->setTag(int(i));
        number->setTextAlignment(NSTextAlignment::Center);
        number->layer()->setCornerRadius(u(7));
        number->setClipsToBounds(true);
        number->layer()->setBorderWidth(0.5);
        number->layer()->setBorderColor(JV_HexAlphaColor(0x000000, 0.4));
        number->setAccessibilityIdentifier("activator_detail_badge" + std::to_string(i));
        m_badges->addSubview(number);
        m_numbers.push_back(number);
    }
    // The new pages and badges have no frames yet; layoutSubviews gives them theirs.
    setNeedsLayout();
    updateBtnStatusAndScrollViewPage(0);
}

// Brings buttons, videos, badges and scroll position in line with one page. With a last page of 2,
// page 0 has Back off and Next on, page 1 has both on, and page 2 shows the box, with Next
// following its tick. The tick is not cleared when the user goes back, so on return Next is
// enabled at once.
void JVAActivatorDetailPrepareView::updateBtnStatusAndScrollViewPage(int page)
{
    int last = lastPage();
    // Comes before the Next button's line, which reads whether the box is hidden.
    m_sure->setHidden(page != last);
    m_back->setEnabled(page != 0);
    m_next->setEnabled(page != last || (!m_sure->isHidden() && m_sureBox->isSelected()));
    for (auto& item : m_items)
        item->playVideo(item->tag() == page);
    for (auto& number : m_numbers) {
        bool shown = number->tag() == page;
        number->setBackgroundColor(shown ? JV_HexAlphaColor(0x000000, 0.6) : JV_HexAlphaColor(0xFFFFFF, 0.6));
        number->setTextColor(shown ? JV_HexColor(0xFFFFFF) : JV_HexAlphaColor(0x000000, 0.6));
    }
    m_scroll->setContentOffset_animated({ (JV_ScreenWidth() - 30) * page, 0 }, true);
}

// With false all pages are paused; with true just the current page plays and the others are
// paused.
void JVAActivatorDetailPrepareView::startPlay(bool play)
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->playVideo(play && int(i) == m_currentPage);
}

void JVAActivatorDetailPrepareView::frontBtnClick()
{
    // Pages 0 and 1 both lead to 0 and higher ones go down by one, so the page does not become
    // negative.
    m_currentPage = m_currentPage < 2 ? 0 : m_currentPage - 1;
    updateBtnStatusAndScrollViewPage(m_currentPage);
}

// Counts up first and then looks whether a page is left. With a last page of 2, a tap on page 1
// shows page 2; a tap there gives 3, which is set back to 2, and the flow is told if the box is
// ticked.
void JVAActivatorDetailPrepareView::nextBtnClick()
{
    ++m_currentPage;
    int last = lastPage();
    if (m_currentPage <= last)
        return updateBtnStatusAndScrollViewPage(m_currentPage);
    m_currentPage = last;
    if (!m_sure->isHidden() && m_sureBox->isSelected() && m_onNext)
        m_onNext();
}

// Next can follow the tick directly because the box is visible on the last page alone, where the
// tick is what decides.
void JVAActivatorDetailPrepareView::toggleSure()
{
    m_sureBox->setSelected(!m_sureBox->isSelected());
    m_next->setEnabled(m_sureBox->isSelected());
}

void JVAActivatorDetailPrepareView::playBtnClicked()
{
    // The page's own video is paused first, so that it does not play on behind the large one.
    startPlay(false);
    if (m_model.videoUrl.empty())
        return;
    // The player is made at the first tap and used again later; each tap gives it the current
    // model's address, which may have changed since.
    if (!m_player) {
        m_player = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
        m_player->setShouldautoPlay(true);
    }
    m_player->setVideoUrl(m_model.videoUrl);
    if (auto window = JV_MainWindow())
        m_player->showInView(window);
}

// The counterpart of playBtnClicked(): the current page's video resumes and the large player
// stops. The player object is kept for the next tap.
void JVAActivatorDetailPrepareView::stopPlayVideo()
{
    startPlay(true);
    if (m_player)
        m_player->stop();
}

void JVAActivatorDetailPrepareView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto card = cardFrame(bounds());
    m_card->setFrame(card);
    double w = card.size.width, h = card.size.height;
    double titleWidth = std::min(w, u(200));
    m_title->setFrame(CGRect::make((w - titleWidth) / 2, u(16), titleWidth, 48));
    m_play->setFrame(CGRect::make(w - u(12) - u(24), u(16) + 24 - u(9), u(24), u(18)));
    double buttonHeight = u(48);
    double buttonsTop = h - u(29) - buttonHeight;
    double sureTop = buttonsTop - u(10) - u(48);
    double scrollTop = u(16) + 48 + u(17);
    // The pages get the height left between the title and the confirm row. With a scale of 1 and a
    // card 600 high, the buttons start at 523, the confirm row at 465 and the pages at 81, which
    // leaves 465 - 30 - 81 = 354; a very low card gives 0.
    double scrollHeight = std::max(0.0, sureTop - u(30) - scrollTop);
    // Must be the same width as in setPrepareModel() and updateBtnStatusAndScrollViewPage(), or
    // the scroll offset would stop between two pages.
    double pageWidth = JV_ScreenWidth() - 30;
    m_scroll->setFrame(CGRect::make(0, scrollTop, pageWidth, scrollHeight));
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setFrame(CGRect::make(pageWidth * double(i), 0, pageWidth, scrollHeight));
    double badge = u(14);
    // Badges stand 20 scaled points apart from left edge to left edge, and the last adds its own
    // 14: three take 2 * 20 + 14 = 54. The empty case is handled apart because size() - 1 would
    // wrap.
    double badgesWidth = m_numbers.empty() ? 0 : u(20) * double(m_numbers.size() - 1) + badge;
    m_badges->setFrame(CGRect::make((w - badgesWidth) / 2, scrollTop + u(14), badgesWidth, badge));
    for (std::size_t i = 0; i < m_numbers.size(); ++i)
        m_numbers[i]->setFrame(CGRect::make(u(20) * double(i), 0, badge, badge));
    double sureWidth = std::min(w, u(272));
    m_sure->setFrame(CGRect::make((w - sureWidth) / 2, sureTop, sureWidth, u(48)));
    m_sureBox->setFrame(CGRect::make(0, (u(48) - badge) / 2, badge, badge));
    m_sureText->setFrame(CGRect::make(badge + u(4), 0, sureWidth - badge - u(4), u(48)));
    // The two buttons stand 10 scaled points to either side of the card's middle: on a card 345
    // wide, Back starts at 36.5 and Next at 182.5.
    m_back->setFrame(CGRect::make(w / 2 - u(10) - u(126), buttonsTop, u(126), buttonHeight));
    m_next->setFrame(CGRect::make(w / 2 + u(10), buttonsTop, u(126), buttonHeight));
}
