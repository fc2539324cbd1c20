/*
 * Carries the user through choosing the home Wi-Fi, joining a device's hotspot and reading the
 * list of devices that were or were not added. Each view is built by make() once a shared_ptr owns
 * it, since its blocks refer back weakly, and it reports to the flow through stored blocks such as
 * m_onNext. The Wi-Fi step sends its input through JVWifiStepChecks before going on. The hotspot
 * step checks the joined network on every return to the app until m_handedOver is set. The result
 * step draws its table from m_results, one section per device with successes first, and ignores
 * taps while m_busy is set.
 */
#include "features/pairing/flow/JVPairingStepViews.h"

#include "features/pairing/service/JVActivatorAPMDeviceCategory.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "platform/foundation/Utf8.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "modulekit/JVCustomConfig.h"
#include "foundation/log/JVLogger.h"

#include <algorithm>
#include <cmath>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "features/pairing/flow/JVActivatorTextField.h"
#include "features/pairing/flow/JVWifiFieldWidgets.h"
#include "features/pairing/flow/JVWifiStepChecks.h"
#include "platform/uikit/controls/UIImageView.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "features/pairing/service/JVActivatorJumpH5Tool.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/WifiInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAActivatorWiFiPasswordView);
JV_REGISTER_CLASS(JVAActivatorDeviceWiFiView);
JV_REGISTER_CLASS(JVAActivatorAddDeviceResultView);
JV_REGISTER_STEP_VIEW(JVAActivatorWiFiPasswordView);
JV_REGISTER_STEP_VIEW(JVAActivatorSearchDeviceView);
JV_REGISTER_STEP_VIEW(JVAActivatorDeviceWiFiView);
JV_REGISTER_STEP_VIEW(JVAActivatorAddDeviceResultView);


std::shared_ptr<JVAActivatorWiFiPasswordView> JVAActivatorWiFiPasswordView::make()
{
    auto view = std::make_shared<JVAActivatorWiFiPasswordView>();
    view->build();
    return view;
}

namespace {

// Same rule as the other steps: 46 is 46 points on a 375-point screen and about 39.3 on a
// 320-point one. Plain numbers in the layouts below stay fixed on every screen.
double scaled(double n) { return JV_ScreenWidth() * n / 375; }

} // namespace

// The order matters in places: both fields must exist before jv_wifiFieldIcons dereferences them,
// and the password field before the eye button is made for it.
void JVAActivatorWiFiPasswordView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(8);
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_title = jv_pairingStepLabel(jv_localized("jv_ez_wifi_title"), 24, 0x22242C, true);
    m_tipsBox = std::make_shared<UIView>();
    m_tipsIcon = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_activator_wifiChannel_tips"));
    m_tipsIcon->setContentMode(UIViewContentMode::Center);
    m_tipsBox->addSubview(m_tipsIcon);
    std::weak_ptr<JVAActivatorWiFiPasswordView> weak = weakFromThis<JVAActivatorWiFiPasswordView>();
    auto field = [&](const std::string& placeholder, const std::string& id, int tag) {
        auto f = std::make_shared<JVActivatorTextField>();
        f->setFont(UIFont::systemFontOfSize(17));
        f->setTextColor(JV_HexColor(0x22242C));
        f->setLabelAttributedPlaceholder(jv_localized(placeholder));
        f->setAccessibilityIdentifier(id);
        // textFieldShouldBeginEditing knows the name field by tag 1, so the tags passed below are
        // part of that rule and not just labels.
        f->setTag(tag);
        f->setReturnKeyType(UIReturnKeyType::Done);
        f->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedFromThis<JVAActivatorWiFiPasswordView>()));
        return f;
    };
    m_ssid = field("wifi_ssid_hint_name", "activator_wifi_ssid", 1);
    // Shown in clear at first: the user checks what they type.
    m_field = field("wifi_ssid_hint_password", "input_wifi_password", 2);
    m_field->setKeyboardType(UIKeyboardType::ASCIICapable);
    m_ssid->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            jv_wifiFieldIcons(*self->m_ssid, *self->m_field);
    }, UIControlEventEditingChanged);
    m_field->addTarget([weak](UIControl& sender) {
        auto& field = static_cast<UITextField&>(sender);
        // A second limit after the delegate's: whatever reached the field without being refused
        // there is cut back to the limit. The count is taken with the UTF-8 helper because the
        // string's own size counts bytes, and one accented letter can take two.
        if (utf8CharacterCount(field.text()) > kJVWiFiPasswordLimit) {
            field.setText(std::string(utf8Prefix(field.text(), kJVWiFiPasswordLimit)));
            jv_showWifiPasswordLimit(kJVWiFiPasswordLimit);
        }
        if (auto self = weak.lock())
            jv_wifiFieldIcons(*self->m_ssid, *self->m_field);
    }, UIControlEventEditingChanged);
    jv_wifiFieldIcons(*m_ssid, *m_field);
    m_middleLine = std::make_shared<UIView>();
    m_middleLine->setBackgroundColor(JV_HexColor(0xE5E5E5));
    m_nameTip = std::make_shared<UIView>();
    m_nameTip->setBackgroundColor(JV_HexColor(0xFDFCEC));
    m_nameTip->setHidden(true);
    m_nameTipLabel = jv_pairingStepLabel(jv_localized("config_no_wifi_tips"), scaled(13), 0xF86E21);
    m_nameTipLabel->setNumberOfLines(0);
    m_nameTip->addSubview(m_nameTipLabel);
    m_next = JVActivityIndicatorButton::make(jv_localized("jv_confirm"), "add_device_confirm", scaled(23));
    m_next->applyThemeColours();
    m_next->titleLabel()->setFont(UIFont::boldSystemFontOfSize(scaled(16)));
    // m_busy drops further taps while the checks from the first one are still running, so they
    // cannot start twice.
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && !self->m_busy)
            self->nextButtonAction();
    }, UIControlEventTouchUpInside);
    m_eye = jv_wifiStepPasswordEye(m_field, "activator_wifi_eye");
    // The phone's own Wi-Fi settings, to join another network.
    m_switchWifi = UIButton::buttonWithType(UIButtonType::Custom);
    m_switchWifi->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_wifi_changeIcon"), UIControlStateNormal);
    m_switchWifi->setAccessibilityIdentifier("activator_wifi_switch");
    m_switchWifi->setAccessibilityLabel(jv_localized("jv_activator_wifi_change"));
    // Needs nothing from the view, so it captures nothing. The sheet goes over whichever
    // controller is on top at the tap; with none, the tap is ignored.
    m_switchWifi->addTarget([](UIControl&) {
        if (auto top = JV_TopViewController())
            top->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
    }, UIControlEventTouchUpInside);
    m_tips = JVPasswordTipsView::make();
    m_tips->setOnTap([weak] {
        if (auto self = weak.lock(); self && self->m_onHelp)
            self->m_onHelp(JVActivatorJumpH5Tool::RouterHelp);
    });
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_tipsBox, m_ssid, m_tips, m_switchWifi,
             m_middleLine, m_nameTip, m_field, m_eye, m_next })
        m_card->addSubview(v);
    // Back from the settings, the network the phone joined there is the one.
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), UIApplicationDidBecomeActiveNotification,
        [weak](const NSNotification&) {
            // Delivered on the main queue, since rereading changes labels and fields. Once
            // nextButtonAction's checks have passed, this observer is gone and returning to the
            // app no longer touches the step.
            if (auto self = weak.lock())
                self->rereadNetwork();
        },
        nullptr, DispatchQueue::main());
    m_networkAlert.watch(sharedFromThis<NSObject>());
}

JVAActivatorWiFiPasswordView::~JVAActivatorWiFiPasswordView()
{
    JVLOG(0, "JVActivatorModule", "JVAActivatorWiFiPasswordView dealloc");
    // The cast names the NSObject that build() registered. A shared pointer to the view can no
    // longer be made inside its destructor.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this));
}

const std::string& JVAActivatorWiFiPasswordView::password() const { return m_field->text(); }

// False as well when the field has not been built yet.
bool JVAActivatorWiFiPasswordView::passwordShown() const { return m_field && !m_field->isSecureTextEntry(); }

// Refuses editing only for the name field while m_ssidText holds a detected name. With no detected
// name the user may type one; the password field can be edited in both cases.
std::optional<bool> JVAActivatorWiFiPasswordView::textFieldShouldBeginEditing(UITextField& field)
{
    // The phone's own network is not for typing over.
    return !(field.tag() == 1 && !m_ssidText.empty());
}

std::optional<bool> JVAActivatorWiFiPasswordView::textFieldShouldReturn(UITextField& field)
{
    // The return key only closes the keyboard; the checks start from the button.
    field.resignFirstResponder();
    return true;
}

// Asked before an edit lands. The name field passes without a length check. For the password,
// false leaves the old text as it was, so a paste that does not fit is refused whole, with a
// message, and not shortened.
std::optional<bool> JVAActivatorWiFiPasswordView::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange range, const std::string& replacement)
{
    if (&field != m_field.get() || jv_wifiEditFits(field.text(), range, replacement, kJVWiFiPasswordLimit))
        return true;
    jv_showWifiPasswordLimit(kJVWiFiPasswordLimit);
    return false;
}

// Runs on each return to the app and compares the phone's network with the one the step shows,
// replacing name and password only when they differ.
void JVAActivatorWiFiPasswordView::rereadNetwork()
{
    auto wifi = WifiInfo::currentNetwork();
    // Joined needs a network, a name and a BSSID that is not all zeros; failing any of these, the
    // name becomes empty and the field opens for typing.
    bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
    std::string ssid = joined ? wifi->ssid : "";
    // The same network leaves the fields alone, so a password typed before switching apps is still
    // there afterwards. The tip is refreshed even so, because the phone may have gone on or off
    // Wi-Fi while the name stayed empty.
    if (ssid == m_ssidText) {
        updateNameTip();
        return;
    }
    // The flag is true only for a 5 GHz network when the step does not support 5 GHz, so
    // m_support5G has to be right before this runs.
    setSsid(ssid, joined && wifi->band == WifiBand::GHz5 && !m_support5G);
    // Another network: its own saved password, or none.
    setPassword(joined ? JVSavedWifiPasswords::passwordFor(ssid).value_or("") : "");
}

// Sends the eye button a tap of its own, so code and user go through the same action and the
// button's state stays in step with the field.
void JVAActivatorWiFiPasswordView::switchPasswordBtnClicked() { m_eye->sendActionsForControlEvents(UIControlEventTouchUpInside); }

// Marks the step busy, closes the keyboard and hands the input to the checks. The block given to
// them runs only as their way onward: it ends the selection, stops listening for network changes,
// clears the busy state and passes name and password to the flow.
void JVAActivatorWiFiPasswordView::nextButtonAction()
{
    startActivityIndicating();
    m_ssid->resignFirstResponder();
    m_field->resignFirstResponder();
    auto checks = JVWifiStepChecks::forStep<JVAActivatorWiFiPasswordView>(
        weakFromThis<JVAActivatorWiFiPasswordView>().lock(), m_field, [](JVAActivatorWiFiPasswordView& self) {
            JVActivatorAPMDeviceCategory::shareInstance()->closeSelection();
            // The network is chosen: later changes are the run's to handle.
            NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(&self));
            if (!self.m_onNext)
                return;
            // The flow runs from here; the step is no longer the one that answers.
            self.endActivityIndicating();
            // The field's text serves both cases: it equals the detected name, which cannot be
            // typed over, or holds what the user typed.
            self.m_onNext(self.m_ssid->text(), self.m_field->text());
        });
    // A detected name wins over the field. With "Home" detected the checks get "Home"; with none
    // they get the typed name.
    checks.ssid = m_ssidText.empty() ? m_ssid->text() : m_ssidText;
    checks.support5G = m_support5G;
    checks.knownFiveGHz = m_fiveGHz;
    checks.run();
}

// Storing a name also locks the name field against typing, and storing an empty one opens it
// again. The icons are refreshed by hand because in UIKit text set from code sends no editing
// event; setPassword does so for the same reason.
void JVAActivatorWiFiPasswordView::setSsid(const std::string& ssid, bool fiveGHz)
{
    m_ssidText = ssid;
    m_fiveGHz = fiveGHz;
    m_ssid->setText(ssid);
    jv_wifiFieldIcons(*m_ssid, *m_field);
    updateNameTip();
}

void JVAActivatorWiFiPasswordView::updateNameTip()
{
    auto isOnWifi = JVSearchActivatorEnvironment::current().isOnWifi;
    // The tip is for a phone that is on Wi-Fi but whose network name could not be read. isOnWifi
    // is a replaceable function, and when it is not set the phone counts as not on Wi-Fi. Calling
    // it untested would throw if it is a std::function.
    bool unreadable = m_ssidText.empty() && isOnWifi && isOnWifi();
    m_nameTip->setHidden(!unreadable);
    // Tip and switch button take turns. With "Home" read, the button shows; with no name on Wi-Fi,
    // the tip shows; with no name and no Wi-Fi, the button shows again.
    m_switchWifi->setHidden(unreadable);
    setNeedsLayout();
}

void JVAActivatorWiFiPasswordView::setPassword(const std::string& password)
{
    m_field->setText(password);
    jv_wifiFieldIcons(*m_ssid, *m_field);
}

void JVAActivatorWiFiPasswordView::startActivityIndicating()
{
    m_busy = true;
    m_next->startActivityIndicating();
}

void JVAActivatorWiFiPasswordView::endActivityIndicating()
{
    m_busy = false;
    m_next->endActivityIndicating();
}

// Call this before the network is read: m_fiveGHz is not worked out again here, so a later change
// would leave the flag from the old setting.
void JVAActivatorWiFiPasswordView::setIsSupport5G(bool support)
{
    m_support5G = support;
    m_tips->setHidden(support);
    setNeedsLayout();
}

// Works mostly from the foot up: button, password, name tip, dividing line, name, then the tips
// bubble. Only the title hangs from the top, and the icon's box takes what is left between the
// two. Each position uses the one before it, so the order cannot be changed freely.
void JVAActivatorWiFiPasswordView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The card leaves the navigation bar's height and 40 points free below.
    double cardHeight = std::min(bounds().size.height - 4, JV_ScreenHeight() - JV_NaviBarHeight() - 40);
    m_card->setFrame(CGRect::make(15, 4, std::max(0.0, bounds().size.width - 30), std::max(0.0, cardHeight)));
    double w = m_card->bounds().size.width, h = m_card->bounds().size.height;
    double inner = std::max(0.0, w - 52);
    double titleHeight = std::ceil(m_title->sizeThatFits({ inner, 1e6 }).height);
    m_title->setFrame(CGRect::make(26, scaled(50), inner, titleHeight));
    // On a 375-point screen with a 600-point card the button starts at 600 - 40 - 46 = 514, and
    // the password at 514 - 83 = 431.
    double nextTop = h - scaled(40) - scaled(46);
    m_next->setFrame(CGRect::make(26, nextTop, inner, scaled(46)));
    // Narrow screens keep the password closer to the button.
    double passwordTop = nextTop - (JV_ScreenWidth() < 375 ? 53 : 83);
    m_eye->setFrame(CGRect::make(w - 26 - 24, passwordTop, 24, 24));
    m_field->setFrame(CGRect::make(28, passwordTop, std::max(0.0, w - 50 - 28), 24));
    // The line, the name and the bubble are all placed upward from the position this returns, so
    // it has to run before them, and again whenever the tip is shown or hidden.
    double lineBelow = jv_wifiNameTipLayout(*m_nameTip, *m_nameTipLabel, w, passwordTop);
    double lineTop = lineBelow - 13 - 1;
    m_middleLine->setFrame(CGRect::make(26, lineTop, inner, 1));
    // A hidden switch button gives its 24 points to the name: on a 345-point card the field is 267
    // wide beside the button and 291 without it.
    double switchWidth = m_switchWifi->isHidden() ? 0 : 24;
    double nameTop = lineTop - 13 - 24;
    m_switchWifi->setFrame(CGRect::make(w - 26 - switchWidth, nameTop, switchWidth, 24));
    m_ssid->setFrame(CGRect::make(28, nameTop, std::max(0.0, w - 26 - switchWidth - 28), 24));
    // The bubble keeps the size it took from its text.
    CGSize bubble = m_tips->frame().size;
    double bubbleTop = lineTop - 45 - bubble.height;
    m_tips->setFrame(CGRect::make(28, bubbleTop, bubble.width, bubble.height));
    double boxTop = scaled(50) + titleHeight;
    // Fills the space between title and bubble. The bubble's place is kept even while it is
    // hidden, so the icon does not jump. On a short card the space could turn negative, hence the
    // stop at zero.
    m_tipsBox->setFrame(CGRect::make(0, boxTop, w, std::max(0.0, bubbleTop - boxTop)));
    CGSize icon = m_tipsIcon->intrinsicContentSize();
    // UIKit reports -1 for a view without a natural size, such as an image view with no image.
    // Zero keeps a negative size out of the frame.
    if (icon.width < 0 || icon.height < 0)
        icon = { 0, 0 };
    m_tipsIcon->setFrame(CGRect::make((w - icon.width) / 2, (m_tipsBox->bounds().size.height - icon.height) / 2, icon.width,
        icon.height));
}

namespace {

// The settings sheet that tells when it closed.
class JVHotspotSettingsSheet : public WifiSettingsSheet {
public:
    std::function<void()> onClosed;
    void viewDidDisappear(bool animated) override
    {
        WifiSettingsSheet::viewDidDisappear(animated);
        // The block is taken out before it is called, so it runs once at most, even if the sheet
        // disappears again after another page had covered it.
        if (auto closed = std::exchange(onClosed, nullptr))
            closed();
    }
};

} // namespace

// Observing starts after building because a check may end in updateUI, which uses the button and
// the tip that build() makes.
std::shared_ptr<JVAActivatorDeviceWiFiView> JVAActivatorDeviceWiFiView::make()
{
    auto view = std::make_shared<JVAActivatorDeviceWiFiView>();
    view->build();
    view->observe();
    return view;
}

// The name depends on how many hotspot prefixes there are and on the language: two prefixes in
// Chinese give "Activator.bundle/jv_adddevice_device_wifi2_cn". A new number of prefixes needs a
// picture under the matching name.
std::string JVAActivatorDeviceWiFiView::pictureName(std::size_t prefixCount, bool chinese)
{
    return "Activator.bundle/jv_adddevice_device_wifi" + std::to_string(prefixCount) + (chinese ? "_cn" : "_en");
}

void JVAActivatorDeviceWiFiView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(8);
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_title = jv_pairingStepLabel(jv_localized("jv_wifi_remind_title"), JV_ScreenWidth() == 320 ? 24 : 30, 0x22242C, true);
    m_scroll = std::make_shared<UIScrollView>();
    m_step1 = jv_pairingStepLabel(jv_localized("jv_wifi_remind_step1"), scaled(14), 0x666666);
    auto config = JVCustomConfig::sharedInstance();
    // Without a configuration the list is empty: no prefix lines are made and the picture's name
    // is formed with 0.
    std::vector<std::string> prefixes = config ? config->apSsidPrefixs() : std::vector<std::string> {};
    m_picture = std::make_shared<UIImageView>(UIImage::imageNamed(pictureName(prefixes.size(), JV_IsChineseLanguage())));
    m_picture->setAccessibilityIdentifier("ap_mode_wifi_list");
    m_step2 = jv_pairingStepLabel(jv_localized("jv_wifi_remind_step2"), scaled(14), 0x4A4A4A);
    m_scroll->addSubview(m_step1);
    m_scroll->addSubview(m_picture);
    // Added after the picture so that the lines lie on top of it. A prefix "Cam" reads "Cam-XXXX".
    // The labels are kept in m_prefixLines because layoutSubviews places them by their index.
    for (const auto& prefix : prefixes) {
        auto line = jv_pairingStepLabel(prefix + "-XXXX", scaled(13), 0x666666);
        line->setNumberOfLines(1);
        m_scroll->addSubview(line);
        m_prefixLines.push_back(line);
    }
    m_scroll->addSubview(m_step2);
    // The phone's own Wi-Fi settings, where the hotspot is joined; closing
    // them is the user's coming back to the app, which checks the network.
    m_settings = jv_pairingStepButton(jv_localized("jv_ap_connect_go"), "ap_mode_connect", scaled(23));
    m_settings->titleLabel()->setFont(UIFont::systemFontOfSize(scaled(17)));
    // With no theme the button keeps the colour that jv_pairingStepButton gave it.
    if (auto theme = JVTheme::theme())
        m_settings->setBackgroundColor(theme->primary_button_bg_color());
    std::weak_ptr<JVAActivatorDeviceWiFiView> back = weakFromThis<JVAActivatorDeviceWiFiView>();
    m_settings->addTarget([back](UIControl&) {
        auto top = JV_TopViewController();
        if (!top)
            return;
        // Each tap makes a new sheet. Its block holds the step weakly, so closing the sheet after
        // the step is gone does nothing.
        auto sheet = std::make_shared<JVHotspotSettingsSheet>();
        sheet->onClosed = [back] {
            if (auto self = back.lock())
                self->reachabilityChanged();
        };
        top->presentViewController(sheet, true);
    }, UIControlEventTouchUpInside);
    m_tip = std::make_shared<UILabel>();
    m_tip->setText(jv_localized("jv_config_reconnect_tips"));
    m_tip->setNumberOfLines(0);
    m_tip->setTextAlignment(NSTextAlignment::Center);
    m_tip->setTextColor(JV_HexColor(0x2374CC));
    m_tip->setFont(UIFont::systemFontOfSize(12));
    m_tip->setAccessibilityIdentifier("ap_mode_reconnect_tip");
    m_tip->setUserInteractionEnabled(true);
    // Stays hidden until a check has found the phone not on a device's hotspot; updateUI then
    // shows it.
    m_tip->setHidden(true);
    std::weak_ptr<JVAActivatorDeviceWiFiView> weak = weakFromThis<JVAActivatorDeviceWiFiView>();
    m_tip->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tipTapped();
    }));
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_scroll, m_settings, m_tip })
        m_card->addSubview(v);
}

JVAActivatorDeviceWiFiView::~JVAActivatorDeviceWiFiView()
{
    // Normally willMoveToSuperview has already cleared the observer. This covers a view that is
    // released without having been taken out of a superview.
    if (m_observer)
        NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
    JVLOG(0, "JVActivatorModule", "JVDeviceWiFiSettingView dealloc");
}

// Coming back from the settings is a reachability change or the app's
// return: either one checks the joined network.
void JVAActivatorDeviceWiFiView::observe()
{
    // A separate object stands for the step's registrations, so dropping it removes these two and
    // nothing registered for the view itself. Whether it exists also tells if the step is still
    // listening.
    m_observer = std::make_shared<NSObject>();
    m_reachability = Reachability::reachabilityForInternetConnection();
    m_reachability->startNotifier();
    std::weak_ptr<JVAActivatorDeviceWiFiView> weak = weakFromThis<JVAActivatorDeviceWiFiView>();
    auto handler = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->reachabilityChanged();
    };
    auto& center = NSNotificationCenter::defaultCenter();
    // Only this Reachability's own changes count, while the activation below is taken from any
    // sender. Both arrive on the main queue because the handler may change the view.
    center.addObserver(m_observer, Reachability::kReachabilityChangedNotification, handler, m_reachability, DispatchQueue::main());
    center.addObserver(m_observer, UIApplicationDidBecomeActiveNotification, handler, nullptr, DispatchQueue::main());
}

void JVAActivatorDeviceWiFiView::willMoveToSuperview(UIView* newSuperview)
{
    UIView::willMoveToSuperview(newSuperview);
    // A null superview means the view is being removed. Listening ends here, and adding the view
    // again does not restart it, since this method has no branch for that.
    if (!newSuperview && m_observer) {
        NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
        m_observer.reset();
        if (m_reachability)
            m_reachability->stopNotifier();
    }
}

// The single check behind the sheet's closing, a reachability change and the app's return, which
// can come close together. It asks for the network name and then either hands over to the flow or
// shows the retry texts. Once m_handedOver is set, later calls stop early.
void JVAActivatorDeviceWiFiView::reachabilityChanged()
{
    auto app = UIApplication::sharedApplication();
    // A change seen in the background is dropped, as the return to the foreground brings its own
    // check. With no app object the check goes on.
    if (app && app->applicationState() != UIApplicationState::Active) {
        JVLOG(1, "JVActivatorModule", "\U0001F525\U0001F525\U0001F525  applicationState is %d", int(app->applicationState()));
        return;
    }
    if (m_handedOver)
        return;
    std::weak_ptr<JVAActivatorDeviceWiFiView> weak = weakFromThis<JVAActivatorDeviceWiFiView>();
    JarvoSmartActivator::getSSID(
        [weak](const std::string& name) {
            auto self = weak.lock();
            // A late answer after the hand-over changes nothing.
            if (!self || self->m_handedOver)
                return;
            // Kept even when it is not a device's hotspot: tipTapped passes the last name read to
            // the flow.
            self->m_ssid = name;
            JVLOG(1, "JVActivatorModule", "\U0001F525\U0001F525\U0001F525 device ssid is %s", name.c_str());
            if (JVWifiStepChecks::isDeviceHotspot(name)) {
                // Set before the flow is called, so that any check its block sets off finds the
                // step finished and does not hand over twice.
                self->m_handedOver = true;
                return self->goNextView();
            }
            self->updateUI();
        },
        [weak](const std::optional<NSError>&) {
            auto self = weak.lock();
            if (!self || self->m_handedOver)
                return;
            JVLOG(1, "JVActivatorModule", "\U0001F525\U0001F525\U0001F525 get device ssid failure");
            auto config = JVCustomConfig::sharedInstance();
            // When the name cannot be read, an enterprise app goes on without it, and m_ssid keeps
            // the last name that was read. Other apps stay on the step and offer another try.
            if (config && config->isEnterpriseApp()) {
                self->m_handedOver = true;
                return self->goNextView();
            }
            self->updateUI();
        });
}

void JVAActivatorDeviceWiFiView::updateUI()
{
    // The first failed check changes the button to its reconnect wording and shows the tip.
    // Nothing in this view turns them back, so further failures leave it as it is.
    m_settings->setTitle(jv_localized("config_reconnect"), UIControlStateNormal);
    m_tip->setHidden(false);
    setNeedsLayout();
}

void JVAActivatorDeviceWiFiView::goNextView()
{
    // A copy is called, not the member, so the block stays alive while it runs even if the flow
    // replaces m_onNext or releases the view from inside it.
    if (auto next = m_onNext)
        next();
}

void JVAActivatorDeviceWiFiView::tipTapped()
{
    // The tip lets the user go on without a confirmed hotspot. The flow gets the last name read
    // first and is moved on second, so it knows the name when the next step begins.
    if (auto clicked = m_onClickNext)
        clicked(m_ssid);
    m_handedOver = true;
    goNextView();
}

void JVAActivatorDeviceWiFiView::layoutSubviews()
{
    UIView::layoutSubviews();
    double cardHeight = std::min(bounds().size.height - 4, JV_ScreenHeight() - JV_NaviBarHeight() - 40);
    m_card->setFrame(CGRect::make(15, 4, std::max(0.0, bounds().size.width - 30), std::max(0.0, cardHeight)));
    double cw = m_card->bounds().size.width, ch = m_card->bounds().size.height;
    double W = JV_ScreenWidth();
    // Gives a label its natural size, no wider than maxWidth, rounded up so that fractions do not
    // cut or wrap the text. The limit stops at zero for measuring.
    auto fit = [](const std::shared_ptr<UILabel>& label, double x, double y, double maxWidth) {
        CGSize size = label->sizeThatFits({ std::max(0.0, maxWidth), 1e6 });
        label->setFrame(CGRect::make(x, y, std::ceil(std::min(size.width, maxWidth)), std::ceil(size.height)));
    };
    fit(m_title, 26, scaled(40), W - 82);
    double titleBottom = m_title->frame().maxY();
    m_settings->setFrame(CGRect::make(26, ch - scaled(100), std::max(0.0, cw - 52), scaled(46)));
    double buttonTop = m_settings->frame().minY();
    // Leaves 10 points under the title and 20 above the button: the top is titleBottom + 10, the
    // bottom buttonTop - 20. Longer content scrolls.
    m_scroll->setFrame(CGRect::make(0, titleBottom + 10, cw, std::max(0.0, buttonTop - titleBottom - 30)));
    fit(m_step1, 30, 0, W - 90);
    // The picture keeps its 440 x 332 design's proportions; its rows stand
    // 29 design units apart from its middle down.
    double pictureTop = m_step1->frame().maxY() + scaled(10);
    // On a 375-point screen the card is 345 wide, so the height is 305 / 440 * 332, about 230.1
    // points.
    double pictureHeight = (cw - 40) / 440 * 332 * W / 375;
    m_picture->setFrame(CGRect::make(20, pictureTop, std::max(0.0, cw - scaled(40)), pictureHeight));
    for (std::size_t i = 0; i < m_prefixLines.size(); ++i) {
        // The first row starts 9.5 points above the picture's middle. On a 345-point card each
        // further row comes 305 * 29 / 440 * 2, about 40.2 points, lower. The step follows the
        // card's width, so the lines stay on the picture's rows.
        double y = pictureTop + pictureHeight / 2 + (cw - 40) * 29 * double(i) / 440 * 332 / 166 - 9.5;
        m_prefixLines[i]->setFrame(CGRect::make(cw * 60 / 300, y, scaled(150), scaled(20)));
    }
    fit(m_step2, 30, m_picture->frame().maxY() + scaled(15), W - 90);
    // Narrower than the scroll view itself, so the content moves only up and down, and it ends at
    // the second step's last line.
    m_scroll->setContentSize({ cw - 30, m_step2->frame().maxY() });
    CGSize tip = m_tip->sizeThatFits({ cw, 1e6 });
    // A long tip is held to the card's width and then centred under the button.
    tip.width = std::min(tip.width, cw);
    m_tip->setFrame(CGRect::make(m_settings->frame().midX() - tip.width / 2, m_settings->frame().maxY() + scaled(13),
        tip.width, tip.height));
}

std::shared_ptr<JVAActivatorAddDeviceResultView> JVAActivatorAddDeviceResultView::make()
{
    auto view = std::make_shared<JVAActivatorAddDeviceResultView>();
    view->build();
    return view;
}

JVAActivatorAddDeviceResultView::~JVAActivatorAddDeviceResultView()
{
    JVLOG(0, "JVActivatorModule", "JVActivatorAddDeviceResultView dealloc");
}

void JVAActivatorAddDeviceResultView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(8);
    m_card->layer()->setShadowColor(JV_HexAlphaColor(0x000000, 0.1));
    m_card->layer()->setShadowOffset(CGSize { 0, 10 });
    m_card->layer()->setShadowOpacity(1);
    m_card->layer()->setShadowRadius(20);
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_table = std::make_shared<UITableView>(CGRect::make(0, 0, 0, 0), UITableViewStyle::Grouped);
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->layer()->setCornerRadius(16);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->registerClass<JVAddDeviceResultCell>(JVActivatorBaseCell::identifier<JVAddDeviceResultCell>());
    // This header and the cell below are never put in the list. The height methods fill them with
    // a device's data and measure them, which gives a height before any real row exists.
    m_sizingHeader = JVAddDeviceResultHeaderSectionView::make();
    m_sizingCell = JVAddDeviceResultCell::make();
    m_table->setAccessibilityIdentifier("activator_result_list");
    m_table->setDataSource(weakFromThis<JVAActivatorAddDeviceResultView>());
    m_table->setDelegate(weakFromThis<JVAActivatorAddDeviceResultView>());
    m_card->addSubview(m_table);
    // The done button rests on the brand's band at the card's foot.
    m_band = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_add_bottom_bg"));
    // UIKit image views ignore touches by default, and so would the done button inside this one.
    m_band->setUserInteractionEnabled(true);
    m_band->layer()->setCornerRadius(16);
    m_band->setClipsToBounds(true);
    m_card->addSubview(m_band);
    m_done = JVActivityIndicatorButton::make(jv_localized("done"), "succeed_confirm", 23);
    m_done->applyThemeBackgroundImages();
    m_done->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    std::weak_ptr<JVAActivatorAddDeviceResultView> weak = weakFromThis<JVAActivatorAddDeviceResultView>();
    m_done->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || self->m_busy || !self->m_onDone)
            return;
        self->m_onDone();
    }, UIControlEventTouchUpInside);
    m_band->addSubview(m_done);
}

// Adds one device and redraws the list. A device whose id is already listed is ignored, so its
// first result stays; results with an empty id are not compared and are always added.
void JVAActivatorAddDeviceResultView::addResult(const JVAddDeviceResultModel& result)
{
    for (auto& existing : m_results)
        if (!result.devId.empty() && existing.devId == result.devId)
            return;
    JVAddDeviceResultModel added = result;
    // A device that failed has no rooms to choose from, and -1 stands for no choice. For a success
    // the rooms that came with it are kept, and only an empty list is filled from the current
    // home.
    if (added.error) {
        added.itemModes.clear();
        added.selectedIndex = -1;
    } else if (added.itemModes.empty()) {
        // The current home's rooms, as the chips offer them.
        std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
        for (const auto& room : JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(homeId))
            added.itemModes.push_back({ room->name(), room->roomId() });
    }
    // Successes first, then the devices that were not added.
    auto at = added.error ? m_results.end()
                          : std::find_if(m_results.begin(), m_results.end(), [](const auto& r) { return r.error.has_value(); });
    // With A added and B failed, a new success C gives A, C, B, and a new failure D then goes
    // last: A, C, B, D. showSection relies on this order to find where the failures begin.
    m_results.insert(at, std::move(added));
    refresh();
}

std::string JVAActivatorAddDeviceResultView::resultText(const JVAddDeviceResultModel& result)
{
    // Asks the header class for the wording, so the plain text here matches what the list shows.
    return JVAddDeviceResultHeaderSectionView::resultText(result).string();
}

void JVAActivatorAddDeviceResultView::selectRoom(const std::string& devId, std::int64_t index)
{
    for (auto& r : m_results) {
        // With three rooms, -1 to 2 are accepted and 3 is ignored; -1 clears the choice. The size
        // is cast to a signed type because compared as unsigned, -1 would become a huge number and
        // be refused.
        if (r.devId != devId || index < -1 || index >= std::int64_t(r.itemModes.size()))
            continue;
        r.selectedIndex = index;
        // A tapped room replaces one given earlier through setRoom, which roomFor would otherwise
        // still prefer.
        m_rooms.erase(devId);
    }
}

// Changes the stored name first, then the headers on screen, without reloading the table. UIKit
// returns no header for a section that is scrolled away; such a header takes the new name from
// m_results when it next appears.
void JVAActivatorAddDeviceResultView::updateName(const std::string& devId, const std::string& name)
{
    for (auto& r : m_results)
        if (r.devId == devId)
            r.name = name;
    for (long section = 0; section < long(m_results.size()); ++section)
        if (m_results[std::size_t(section)].devId == devId)
            if (auto header = std::dynamic_pointer_cast<JVAddDeviceResultHeaderSectionView>(m_table->headerViewForSection(section)))
                header->updateContent(name);
    setNeedsLayout();
}

std::string JVAActivatorAddDeviceResultView::nameFor(const std::string& devId) const
{
    for (const auto& r : m_results)
        if (r.devId == devId)
            return r.name;
    return {};
}

void JVAActivatorAddDeviceResultView::setRoom(const std::string& devId, std::int64_t roomId, const std::string& roomName)
{
    // Kept apart from the model, so the room need not be one of those offered in the row. It stays
    // in force until selectRoom accepts a choice for the same device.
    m_rooms[devId] = { roomId, roomName };
}

// Looks first for a room from setRoom, then for the one chosen in the device's row; an unknown
// device gives 0.
std::int64_t JVAActivatorAddDeviceResultView::roomFor(const std::string& devId) const
{
    auto it = m_rooms.find(devId);
    if (it != m_rooms.end())
        return it->second.first;
    for (const auto& r : m_results)
        if (r.devId == devId)
            return r.selectedRoomId();
    return 0;
}

void JVAActivatorAddDeviceResultView::startActivityIndicating()
{
    m_busy = true;
    m_done->startActivityIndicating();
    // The whole list is locked, not only the button, so names and rooms cannot change while the
    // work is under way.
    m_table->setUserInteractionEnabled(false);
}

void JVAActivatorAddDeviceResultView::endActivityIndicating()
{
    m_busy = false;
    m_done->endActivityIndicating();
    m_table->setUserInteractionEnabled(true);
}

void JVAActivatorAddDeviceResultView::refresh()
{
    // The order matters: the data is reloaded, then this view's layout gives the table its frame,
    // and only then can the table place its rows.
    m_table->reloadData();
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    layoutIfNeeded();
    m_table->layoutIfNeeded();
}

// Null for a section outside the list. The pointer goes into m_results, so use it at once and do
// not keep it past a change to the list.
const JVAddDeviceResultModel* JVAActivatorAddDeviceResultView::resultAt(long section) const
{
    if (section < 0 || std::size_t(section) >= m_results.size())
        return nullptr;
    return &m_results[std::size_t(section)];
}

void JVAActivatorAddDeviceResultView::showSection(JVAddDeviceResultHeaderSectionView& header, long section) const
{
    // Callers must have checked the section, as resultAt's answer is used here without a test. The
    // measured header and the shown one are both filled here, so their heights agree.
    header.setResultModel(*resultAt(section));
    // The list titles above the first device and above the first failure.
    long successes = long(std::count_if(m_results.begin(), m_results.end(), [](const auto& r) { return !r.error; }));
    // With two successes and one failure, section 0 gets the success title, section 1 none, and
    // section 2 the failure title, because 2 equals the number of successes. With failures only,
    // section 0 gets the failure title.
    if (section == 0)
        header.showSuccessOrFailureTips(true, successes > 0);
    else
        header.showSuccessOrFailureTips(section == successes, false);
}

void JVAActivatorAddDeviceResultView::modifyDeviceNameInView(JVAddDeviceResultHeaderSectionView& header)
{
    if (!m_busy && m_onRename)
        m_onRename(header.resultModel().devId);
}

void JVAActivatorAddDeviceResultView::gotoFeedbackVC_resultModel(JVAddDeviceResultHeaderSectionView&, const JVAddDeviceResultModel& model)
{
    if (m_busy || !m_onFeedback)
        return;
    // The flow gets the list's own entry and not the header's copy, so a name changed since the
    // header was filled is included. No match means no call.
    for (const auto& r : m_results)
        if (r.devId == model.devId)
            return m_onFeedback(r);
}

void JVAActivatorAddDeviceResultView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    double cardWidth = std::max(0.0, size.width - 30), cardHeight = std::max(0.0, size.height - 40);
    m_card->setFrame(CGRect::make(15, 4, cardWidth, cardHeight));
    // 134 is the 40 points that the card leaves free plus the band's 94. In a 700-point view the
    // card is 660 high, the list 566, and the band fills the rest.
    double listHeight = std::max(0.0, size.height - 134);
    // Header heights depend on the width, so the table is reloaded when that changes, the first
    // layout included. Doing it on every pass would rebuild the rows each time.
    bool widthChanged = m_table->bounds().size.width != cardWidth;
    m_table->setFrame(CGRect::make(0, 0, cardWidth, listHeight));
    if (widthChanged) {
        // The footer keeps the last row clear of the band's shade.
        m_table->setTableFooterView(std::make_shared<UIView>(CGRect::make(0, 0, cardWidth, 64)));
        // Nearly zero on purpose: UIKit's grouped tables put their default gap above the first
        // section when there is no header height. The 0.01 answers further down serve the same
        // end.
        m_table->setTableHeaderView(std::make_shared<UIView>(CGRect::make(0, 0, cardWidth, 0.01)));
        m_table->reloadData();
    }
    m_band->setFrame(CGRect::make(0, listHeight, cardWidth, 94));
    m_done->setFrame(CGRect::make(26, 0, std::max(0.0, cardWidth - 52), 46));
}

long JVAActivatorAddDeviceResultView::numberOfSectionsInTableView(UITableView&) { return long(m_results.size()); }

// A failed device has a row too; it is hidden and only 0.01 points high, so each section can be
// treated alike.
long JVAActivatorAddDeviceResultView::tableView_numberOfRowsInSection(UITableView&, long) { return 1; }

std::shared_ptr<UITableViewCell> JVAActivatorAddDeviceResultView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = JVActivatorBaseCell::cellWithTableView<JVAddDeviceResultCell>(tableView, indexPath);
    const auto* result = resultAt(indexPath.section());
    if (!result)
        return cell;
    cell->setResultModel(*result);
    // A device that was not added has no room row.
    cell->setHidden(result->error.has_value());
    // Copied because neither the pointer nor the section number outlasts a change to the list: a
    // success added later moves the failures down, while the id still finds its device.
    std::string devId = result->devId;
    std::weak_ptr<JVAActivatorAddDeviceResultView> weak = weakFromThis<JVAActivatorAddDeviceResultView>();
    cell->setOnSelect([weak, devId](std::int64_t chosen) {
        if (auto self = weak.lock())
            self->selectRoom(devId, chosen);
    });
    return cell;
}

std::optional<double> JVAActivatorAddDeviceResultView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto* result = resultAt(indexPath.section());
    if (!result || result->error)
        return 0.01;
    // The measuring cell is shared by all rows, so it must be filled with this device before its
    // height is read.
    m_sizingCell->setResultModel(*result);
    return std::max(0.01, m_sizingCell->contentHeight());
}

std::optional<double> JVAActivatorAddDeviceResultView::tableView_heightForHeaderInSection(UITableView& tableView, long section)
{
    if (!resultAt(section))
        return 0.01;
    // Measured with the titles included, so the first device and the first failure get the extra
    // height for them.
    showSection(*m_sizingHeader, section);
    return m_sizingHeader->heightForWidth(tableView.bounds().size.width);
}

std::optional<double> JVAActivatorAddDeviceResultView::tableView_heightForFooterInSection(UITableView&, long) { return 0.01; }

std::shared_ptr<UIView> JVAActivatorAddDeviceResultView::tableView_viewForHeaderInSection(UITableView& tableView, long section)
{
    if (!resultAt(section))
        return nullptr;
    auto header = JVAHeaderSectionBaseView::sectionHeaderViewWithTableView<JVAddDeviceResultHeaderSectionView>(tableView);
    showSection(*header, section);
    // Set on every request because headers are reused. It makes this view the one that answers the
    // header's rename and feedback taps.
    header->setDelegate(std::static_pointer_cast<JVAddDeviceResultHeaderSectionViewDelegate>(
        std::static_pointer_cast<JVAActivatorAddDeviceResultView>(shared_from_this())));
    return header;
}
