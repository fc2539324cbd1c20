/*
 * Draws the full-screen mask under which a nearby device is paired: first, for the Wi-Fi kinds, a
 * card asking for network name and password, then a progress card with a timed ring and a failure
 * alert. The mask owns both cards and they reach back to it through weak pointers, so dropping the
 * mask frees them all. A single device entry travels through the flow: Confirm writes the
 * credentials into it, the delegate starts pairing with it, and a successful end stores its
 * password. The ring is driven by elapsed time and not by real pairing steps; when it fills up
 * before a result, the run counts as failed. Each card must be made as a shared pointer and then
 * built before anything else is asked of it.
 */
#include "features/pairing/discovery/JVNearbyMaskView.h"

#include "features/pairing/flow/JVACircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/pairing/flow/JVWifiFieldWidgets.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Utf8.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVNearbyMaskView);

namespace {

// Lengths are drawn for a screen 375 points wide and grow with the real one: 15 stays 15 at 375
// and becomes 16.56 at 414.
double maskScale(double length)
{
    return length * UIScreen::mainScreen()->bounds().size.width / 375.0;
}

std::shared_ptr<UILabel> maskLabel(const std::string& text, double size, UIColorPtr colour, bool bold = false)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextColor(std::move(colour));
    label->setTextAlignment(NSTextAlignment::Center);
    // Zero lifts the line limit, which the height measuring in layoutCard() depends on: long
    // translations wrap instead of being cut.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIButton> maskButton(const std::string& title, const std::string& id)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(maskScale(15)));
    button->setAccessibilityIdentifier(id);
    return button;
}

// Keeps a field at 58 characters: a longer edit is cut back.
void maskLimitField(const std::shared_ptr<UITextField>& field)
{
    // Runs after the edit has gone in, so it also catches text that arrives in one piece: 60
    // pasted characters leave the first 58. Length is counted in characters, not bytes, so a name
    // in a non-Latin script gets the same room.
    field->addTarget([](UIControl& sender) {
        auto& f = static_cast<UITextField&>(sender);
        if (utf8CharacterCount(f.text()) > JVNearbyWifiPasswordView::kFieldLimit)
            f.setText(std::string(utf8Prefix(f.text(), JVNearbyWifiPasswordView::kFieldLimit)));
    }, UIControlEventEditingChanged);
}

// Bluetooth devices have their own pairing help; the rest the network one.
void openFailureHelp(std::uint64_t kind)
{
    // Without a domain service there is no address to open, and the tap on help does nothing.
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return;
    bool bluetooth = kind == JVActivatorKindBle || kind == JVActivatorKindBleWifi4 || kind == JVActivatorKindBleWifi6;
    // Only the network page is given a language, with "en" standing in when the phone's code is
    // unknown; the Bluetooth page gets a null value.
    Value params = bluetooth ? Value() : Value::dict({ { "lang", JV_SystemLanguageCode().value_or("en") } });
    domains->gotoWebViewWithBizCode("faq", std::string(bluetooth ? "mesh4" : "network"), "", params, std::nullopt,
        nullptr, [](const NSError& error) { JXProgressUtils::showError(error); });
}

} // namespace

// ---- the Wi-Fi card

JVNearbyWifiPasswordView::JVNearbyWifiPasswordView(const CGRect& frame)
    : UIView(frame)
{
}

JVNearbyWifiPasswordView::~JVNearbyWifiPasswordView()
{
    // The cast gives the same NSObject address that build() registered with
    // sharedFromThis<NSObject>(), so one call drops the reachability observer and both keyboard
    // ones.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this));
}

// Kept apart from the constructor because it hands out weak and shared pointers to itself, which
// exist only once a shared_ptr owns the card. Call it once, before the other methods: they use the
// fields made here without checking them.
void JVNearbyWifiPasswordView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(16);
    m_card->layer()->setShadowColor(JV_HexAlphaColor(0x000000, 0.1));
    m_card->layer()->setShadowOffset(CGSize { 0, 10 });
    m_card->layer()->setShadowOpacity(1);
    m_card->layer()->setShadowRadius(20);
    m_title = maskLabel(jv_localized("jv_ez_wifi_title"), maskScale(21), JV_HexColor(0x22242C), true);
    m_warning = maskLabel(jv_localized("ez_notSupport_5G"), maskScale(17), JV_HexColor(0x495054));
    m_warning->setAccessibilityIdentifier("nearby_wifi_5g_warning");
    // Which band to pick, drawn: the router's 2.4 GHz channel.
    m_tipsIconView = std::make_shared<UIImageView>(UIImage::imageNamed(kChannelTipsImage));
    m_tipsIconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_tipsIconView->setAccessibilityIdentifier("nearby_wifi_channel_tips");
    m_ssid = std::make_shared<JVActivatorTextField>();
    m_ssid->setTag(1);
    m_ssid->setFont(UIFont::systemFontOfSize(17));
    m_ssid->setTextColor(JV_HexColor(0x22242C));
    m_ssid->setLabelAttributedPlaceholder(jv_localized("wifi_ssid_hint_name"));
    m_ssid->setAccessibilityIdentifier("nearby_wifi_ssid");
    m_password = std::make_shared<JVActivatorTextField>();
    m_password->setTag(2);
    m_password->setFont(UIFont::systemFontOfSize(17));
    m_password->setTextColor(JV_HexColor(0x22242C));
    m_password->setLabelAttributedPlaceholder(jv_localized("wifi_ssid_hint_password"));
    m_password->setAccessibilityIdentifier("nearby_wifi_password");
    m_password->setKeyboardType(UIKeyboardType::ASCIICapable);
    for (const auto& field : { m_ssid, m_password })
        field->setReturnKeyType(UIReturnKeyType::Done);
    maskLimitField(m_ssid);
    maskLimitField(m_password);
    // Handlers below are stored in controls the card itself owns, so they hold it weakly; a strong
    // pointer would make a cycle and the card would never be freed.
    auto weak = weakFromThis<JVNearbyWifiPasswordView>();
    for (const auto& field : { m_ssid, m_password }) {
        field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedFromThis<JVNearbyWifiPasswordView>()));
        field->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->updateFieldIcons();
        }, UIControlEventEditingChanged);
    }
    // Shown while the phone names its network: another one is picked in
    // the phone's Wi-Fi settings.
    m_switchWifi = UIButton::buttonWithType(UIButtonType::Custom);
    m_switchWifi->setImage(UIImage::imageNamed("Activator.bundle/jv_activator_wifi_changeIcon"), UIControlStateNormal);
    m_switchWifi->setAccessibilityIdentifier("nearby_wifi_switch");
    m_switchWifi->setHidden(true);
    m_switchWifi->addTarget([](UIControl&) {
        if (auto top = JV_TopViewController())
            top->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
    }, UIControlEventTouchUpInside);
    m_eye = jv_wifiPasswordEye(m_password, "nearby_wifi_eye");
    // A password turned visible draws in the plain font again, and its
    // placeholder with it.
    m_eye->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || self->m_password->isSecureTextEntry())
            return;
        self->m_password->setFont(UIFont::systemFontOfSize(17));
        self->m_password->setLabelAttributedPlaceholder(jv_localized("wifi_ssid_hint_password"));
        // The text goes to a single space and back so that the second call is a real change of
        // text; the field ends with the string it had.
        std::string text = self->m_password->text();
        self->m_password->setText(" ");
        self->m_password->setText(text);
    }, UIControlEventTouchUpInside);
    m_tip = maskLabel(jv_localized("config_no_wifi_tips"), maskScale(13), JV_HexColor(0xF86E21));
    m_tip->setTextAlignment(NSTextAlignment::Left);
    m_tip->setBackgroundColor(JV_HexColor(0xFDFCEC));
    m_tip->setAccessibilityIdentifier("nearby_wifi_no_name_tip");
    m_tip->setHidden(true);
    m_cancel = maskButton(jv_localized("action_cancel"), "nearby_wifi_cancel");
    m_confirm = maskButton(jv_localized("jv_confirm"), "nearby_wifi_confirm");
    m_cancel->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onCancel)
            self->m_onCancel();
    }, UIControlEventTouchUpInside);
    m_confirm->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        // Confirm needs a device: with no entry set it neither stores the text nor reports. The
        // entry is changed in place, so whoever shares the pointer, the later progress card
        // included, sees the typed name and password.
        if (!self || !self->m_entry)
            return;
        self->m_ssid->resignFirstResponder();
        self->m_password->resignFirstResponder();
        self->m_entry->ssid = self->m_ssid->text();
        self->m_entry->password = self->m_password->text();
        if (self->m_onConfirm)
            self->m_onConfirm(self->m_entry);
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_warning, m_tipsIconView, m_ssid, m_switchWifi, m_tip, m_password,
             m_eye, m_cancel, m_confirm })
        m_card->addSubview(v);
    addSubview(m_card);
    updateFieldIcons();
    layoutCard();
    // The phone may join another network while the card is open, for example from the settings
    // sheet, so each reachability change reads the name again. Delivery is on the main queue
    // because the handler touches views.
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), Reachability::kReachabilityChangedNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->initDefaultNetworkSetting();
        },
        nullptr, DispatchQueue::main());
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), UIKeyboardWillShowNotification,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->keyboardWillShow(UIKeyboard::frameFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey).height());
        },
        nullptr, DispatchQueue::main());
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), UIKeyboardWillHideNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock()) {
                // The top is set back to its resting value rather than moved down by the
                // keyboard's height, so hiding undoes the rise exactly, whatever the keyboard
                // measured.
                self->m_top = restingTop();
                self->layoutCard();
            }
        },
        nullptr, DispatchQueue::main());
    // Comes last because the answer fills the fields and lays the card out again, and it may
    // arrive at any time after this call.
    initDefaultNetworkSetting();
}

// Asks for the current network's name and passes the answer on; a failed lookup is passed as no
// name, not as an error, so the card stays usable and the user can still type.
void JVNearbyWifiPasswordView::initDefaultNetworkSetting()
{
    auto weak = weakFromThis<JVNearbyWifiPasswordView>();
    JarvoSmartActivator::getSSID(
        [weak](const std::string& ssid) {
            if (auto self = weak.lock())
                self->updateUIWithSsid(ssid);
        },
        [weak](const std::optional<NSError>&) {
            if (auto self = weak.lock())
                self->updateUIWithSsid(std::nullopt);
        });
}

// Stacks the parts from top to bottom, with y as the running offset, and gives the card the final
// y as its height. Whatever changes a part's visibility or text height has to call it again. At a
// width of 375 the card is 327 wide and the inner column 279.
void JVNearbyWifiPasswordView::layoutCard()
{
    double width = bounds().size.width - 48;
    double inner = width - 2 * maskScale(24);
    double y = maskScale(32);
    // A title of two lines gets both.
    double titleHeight = std::max(maskScale(30), std::ceil(m_title->sizeThatFits(CGSize { inner, 1000 }).height));
    m_title->setFrame(CGRect::make(maskScale(24), y, inner, titleHeight));
    y += titleHeight + maskScale(5);
    // The warning takes the lines its text needs; a device with 5 GHz has none.
    double warningHeight = m_warning->isHidden() ? 0 : std::ceil(m_warning->sizeThatFits(CGSize { width - 52, 1000 }).height);
    m_warning->setFrame(CGRect::make(26, y, width - 52, warningHeight));
    y += warningHeight + maskScale(35);
    auto picture = m_tipsIconView->image();
    CGSize pictureSize = picture ? picture->size() : CGSize { 0, 0 };
    // A picture wider than the column shrinks in proportion: 558 by 200 becomes 279 by 100. A
    // narrower one keeps its size, and a missing one takes no height.
    if (pictureSize.width > inner)
        pictureSize = CGSize { inner, pictureSize.height * inner / pictureSize.width };
    m_tipsIconView->setFrame(CGRect::make((width - pictureSize.width) / 2, y, pictureSize.width, pictureSize.height));
    y += pictureSize.height + maskScale(35);
    bool switchShown = !m_switchWifi->isHidden();
    // The name field gives up 24 points on its right only while the switch button is shown: 255
    // wide with it, 279 without, at a column of 279.
    m_ssid->setFrame(CGRect::make(maskScale(24), y, inner - (switchShown ? 24 : 0), 24));
    m_switchWifi->setFrame(CGRect::make(maskScale(24) + inner - 24, y, switchShown ? 24 : 0, 24));
    y += 24 + 13;
    if (!m_tip->isHidden()) {
        double tipHeight = std::ceil(m_tip->sizeThatFits(CGSize { inner - 20, 1000 }).height) + 20;
        m_tip->setFrame(CGRect::make(maskScale(24), y + 5, inner, tipHeight));
        y += 5 + tipHeight;
    }
    y += 13;
    m_password->setFrame(CGRect::make(maskScale(24), y, inner - 24, 24));
    m_eye->setFrame(CGRect::make(maskScale(24) + inner - 24, y, 24, 24));
    y += 24 + maskScale(18);
    m_cancel->setFrame(CGRect::make(0, y, width / 2, 56));
    m_confirm->setFrame(CGRect::make(width / 2, y, width / 2, 56));
    y += 56;
    m_card->setFrame(CGRect::make(24, m_top, width, y));
}

// The card's top while no keyboard is up: 157 scaled points under the status bar.
double JVNearbyWifiPasswordView::restingTop()
{
    return JV_StatusBarHeight() + maskScale(157);
}

void JVNearbyWifiPasswordView::keyboardWillShow(double keyboardHeight)
{
    // The card rises just enough for its fields and buttons to stay above the keys.
    double rest = restingTop();
    // Free space under the card at its resting place. With bounds 812 high, a rest of 201 and a
    // card of 420 it is 191, so a keyboard of 336 lifts the card by 145 to a top of 56; one of 191
    // or less moves nothing. Measuring from the resting place, not the current top, keeps repeated
    // keyboard notifications from adding up.
    double below = bounds().size.height - rest - m_card->frame().size.height;
    m_top = rest - std::max(float(keyboardHeight - below), 0.0f);
    layoutCard();
}

std::optional<bool> JVNearbyWifiPasswordView::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
    NSRange range, const std::string& replacement)
{
    // Asked before an edit goes in, while maskLimitField() cuts after it; both take their limit
    // from kFieldLimit and have to agree.
    return jv_wifiEditFits(field.text(), range, replacement, kFieldLimit);
}

void JVNearbyWifiPasswordView::setDeviceModel(const JVActivatorDeviceModelPtr& entry)
{
    m_entry = entry;
    // The 2.4 GHz warning goes away only when the device is of the BleWifi6 kind and its
    // advertisement data says it has 5 GHz. A device of that kind without such data still shows
    // the warning.
    bool supports5G = entry && entry->deviceModelType == JVActivatorKindBleWifi6 && entry->bleAdvModel
        && entry->bleAdvModel->isSupport5G;
    // Before build() there is no warning label, so a call that early only stores the entry.
    if (m_warning) {
        m_warning->setHidden(supports5G);
        layoutCard();
    }
}

// Fills the card from the network name, where an absent name and an empty one count the same. It
// runs on every reachability change, so it has to cope with fields that are already filled.
void JVNearbyWifiPasswordView::updateUIWithSsid(const std::optional<std::string>& ssid)
{
    std::string name = ssid.value_or("");
    // What the user typed for this very network stays.
    if (!name.empty() && name == m_ssid->text() && !m_password->text().empty())
        return;
    // A new name replaces the password with the one saved for it, or with nothing, so the password
    // of the previous network is not sent along with the new name.
    m_password->setText(name.empty() ? "" : JVSavedWifiPasswords::passwordFor(name).value_or(""));
    bool onWifi = JVSearchActivatorEnvironment::current().isOnWifi();
    // A known name goes into the field. Off Wi-Fi the field is emptied and the switch button
    // offered, so that a network can be joined. Only being on Wi-Fi with no name leads to the tip
    // and to typing.
    if (!name.empty() || !onWifi) {
        m_ssid->setText(name);
        m_switchWifi->setHidden(false);
        m_tip->setHidden(true);
    } else {
        // On Wi-Fi without a readable name: the user types it.
        m_switchWifi->setHidden(true);
        m_tip->setHidden(false);
    }
    updateFieldIcons();
    layoutCard();
}

void JVNearbyWifiPasswordView::updateFieldIcons()
{
    jv_wifiFieldIcons(*m_ssid, *m_password);
}

std::optional<bool> JVNearbyWifiPasswordView::textFieldShouldBeginEditing(UITextField& field)
{
    // Tag 1 is the name field: it opens for typing only while empty, so a name filled in from the
    // phone is not edited by hand. The password field always opens.
    return field.tag() != 1 || field.text().empty();
}

std::optional<bool> JVNearbyWifiPasswordView::textFieldShouldReturn(UITextField& field)
{
    field.resignFirstResponder();
    return true;
}

// ---- the progress card

JVASSearchDeviceView::JVASSearchDeviceView(const CGRect& frame)
    : UIView(frame)
{
}

JVASSearchDeviceView::~JVASSearchDeviceView()
{
    // Hiding the mask does not stop the display link, so a view released while its ring still runs
    // has to end the link itself.
    if (m_link)
        m_link->invalidate();
}

void JVASSearchDeviceView::build(std::weak_ptr<JVNearbyMaskView> mask)
{
    // The mask owns this view through m_progress, so the way back is weak.
    m_mask = std::move(mask);
    setBackgroundColor(UIColor::clearColor());
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(16);
    m_card->setUserInteractionEnabled(true);
    double width = bounds().size.width - 48;
    m_title = maskLabel(jv_localized("device_connect"), maskScale(21), JV_HexColor(0x22242C), true);
    m_title->setFrame(CGRect::make(maskScale(26), maskScale(32), width - 2 * maskScale(26), maskScale(30)));
    double ring = maskScale(122);
    double ringTop = maskScale(32) + maskScale(30) + maskScale(24);
    // m_ring is in this view's coordinates, hence the card's left edge of 24 in x; its y is filled
    // in at the end, once the card's top is known. The percentage and the ring view use the card's
    // own coordinates.
    m_ring = CGRect::make(24 + (width - ring) / 2, 0, ring, ring);
    m_percent = maskLabel("0%", 24, JV_HexColor(0x3B3B3B));
    // The system font set by maskLabel() stays when the icon font is not available.
    if (auto iconFont = UIFont::fontWithName("iconfont", 24))
        m_percent->setFont(iconFont);
    m_percent->setAccessibilityIdentifier("nearby_progress_percent");
    m_percent->setFrame(CGRect::make((width - ring) / 2, ringTop, ring, ring));
    // The ring in the card, under the percentage the card's label shows.
    m_ringView = std::make_shared<JVACircularProgressView>(m_percent->frame());
    m_ringView->progressLabel()->setHidden(true);
    if (auto theme = JVTheme::theme())
        m_ringView->setProgressTintColor(theme->primary_button_bg_color());
    m_tips = maskLabel(jv_localized("jv_ez_connecting_device_note2"), maskScale(13), JV_HexColor(0x22242C));
    double y = ringTop + ring + maskScale(13);
    m_tips->setFrame(CGRect::make(maskScale(26), y, width - 2 * maskScale(26), maskScale(36)));
    y += maskScale(36) + maskScale(15);
    for (const char* key : { "jv_add_device_find_dev", "jv_add_device_reg_cloud", "jv_add_device_initialize" }) {
        auto theme = JVTheme::theme();
        auto step = maskLabel(jv_localized(key), maskScale(12),
            theme && theme->list_secondary_color() ? theme->list_secondary_color() : JV_HexColor(0xA2A3AA));
        step->setTextAlignment(NSTextAlignment::Left);
        auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_adddevice_icon_none"));
        icon->setFrame(CGRect::make(maskScale(100), y + (maskScale(18) - 10) / 2, 10, 10));
        // The identifier takes the count before the icon is added, so the three rows are numbered
        // 0, 1 and 2.
        icon->setAccessibilityIdentifier("nearby_progress_step_icon_" + std::to_string(m_stepIcons.size()));
        m_stepIcons.push_back(icon);
        double left = maskScale(100) + 10 + maskScale(4);
        step->setFrame(CGRect::make(left, y, width - left - maskScale(26), maskScale(18)));
        y += maskScale(22);
        m_steps.push_back(step);
    }
    y += maskScale(32);
    m_cancel = UIButton::buttonWithType(UIButtonType::Custom);
    m_cancel->setImage(UIImage::imageNamed("Activator.bundle/jv_searchdevice_cancle"), UIControlStateNormal);
    m_cancel->setAccessibilityLabel(jv_localized("cancel"));
    m_cancel->setAccessibilityIdentifier("nearby_progress_cancel");
    m_cancel->setFrame(CGRect::make(width - 35, 10, 25, 25));
    auto weak = weakFromThis<JVASSearchDeviceView>();
    m_cancel->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self)
            return;
        // The timer stops first so that no later tick can turn a cancelled run into a failure
        // alert. The facade's delegate is cleared before the stop, so nothing the stop causes
        // reaches the old listener.
        self->stopTimer();
        // The pairing facade's run ends with the card.
        auto kit = JarvoSmartActivator::sharedInstance();
        kit->setDelegate({});
        kit->stopConfigWiFi();
        if (auto mask = self->m_mask.lock())
            mask->hide();
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_ringView, m_percent, m_tips, m_cancel })
        m_card->addSubview(v);
    for (const auto& step : m_steps)
        m_card->addSubview(step);
    for (const auto& icon : m_stepIcons)
        m_card->addSubview(icon);
    // By now y is the card's full height, which makes centring possible only here: 420 on a screen
    // of 812 gives a top of 196.
    double top = (bounds().size.height - y) / 2;
    m_card->setFrame(CGRect::make(24, top, width, y));
    m_ring.origin.y = top + ringTop;
    addSubview(m_card);
}

void JVASSearchDeviceView::start()
{
    // Start time on the monotonic clock: changing the phone's date or time during pairing neither
    // jumps nor stalls the ring.
    m_fireDate = Clock::current().monotonicNow();
    auto weak = weakFromThis<JVASSearchDeviceView>();
    m_link = CADisplayLink::displayLink([weak](CADisplayLink&) {
        if (auto self = weak.lock())
            self->tick();
    });
    m_link->setPreferredFramesPerSecond(60);
    m_link->setPaused(false);
}

bool JVASSearchDeviceView::isRunning() const
{
    return m_link && !m_link->isPaused();
}

void JVASSearchDeviceView::tick()
{
    // Progress comes from the time passed and not from counted ticks, so dropped frames do not
    // lengthen the run. Half of kRingSeconds gives 0.5, and the cap holds a late tick at 1.
    double p = std::min(std::fabs(Clock::current().monotonicNow() - m_fireDate) / kRingSeconds, 1.0);
    setProgress(p);
    // A full ring is the time limit: the pairing run is ended in the same order as on cancel, then
    // the failure alert takes the card's place.
    if (p >= 1) {
        stopTimer();
        auto kit = JarvoSmartActivator::sharedInstance();
        kit->setDelegate({});
        kit->stopConfigWiFi();
        gotoAddDeviceFailure();
    }
}

void JVASSearchDeviceView::stopTimer()
{
    if (m_link)
        m_link->invalidate();
    // Dropping the pointer makes isRunning() false and lets a second call pass without effect.
    m_link.reset();
}

void JVASSearchDeviceView::setProgress(double progress)
{
    m_progress = progress;
    if (m_percent)
        m_percent->setText(progressText());
    if (m_ringView)
        m_ringView->setProgress(progress);
}

std::string JVASSearchDeviceView::progressText() const
{
    char text[16];
    // Rounded to a whole number, so 0.996 already reads "100%" a moment before the limit. Since
    // progress stays between 0 and 1, the text fits the buffer easily.
    std::snprintf(text, sizeof text, "%.0f%%", m_progress * 100);
    return text;
}

// Leaves the finished card up for 2 s and then hides the mask. The delayed block holds the view
// strongly so that it outlives the wait; the password is not saved on this path.
void JVASSearchDeviceView::activeSuccess()
{
    showSuccess();
    std::shared_ptr<JVASSearchDeviceView> self = sharedFromThis<JVASSearchDeviceView>();
    DispatchQueue::main()->after(2.0, [self] {
        if (auto mask = self->m_mask.lock())
            mask->hide();
    });
}

void JVASSearchDeviceView::activeSuccess(std::function<void()> completion)
{
    showSuccess();
    // The entry is taken now, so a device set on the view during the 2 s does not change whose
    // password gets saved.
    auto entry = m_entry;
    std::shared_ptr<JVASSearchDeviceView> self = sharedFromThis<JVASSearchDeviceView>();
    DispatchQueue::main()->after(2.0, [self, entry, completion] {
        if (auto mask = self->m_mask.lock())
            mask->hide();
        // Credentials are stored only after a success and only when both are filled in; a network
        // without a password leaves nothing to save. The completion that follows runs even if the
        // mask is already gone.
        if (entry && !entry->ssid.empty() && !entry->password.empty())
            JVSavedWifiPasswords::saveIfChanged(entry->ssid, entry->password);
        if (completion)
            completion();
    });
}

void JVASSearchDeviceView::showSuccess()
{
    // Stopped before the jump to 100%, or the next tick would write the smaller, time-based value
    // back. Setting 1.0 by hand raises no alert, as only tick() tests for the limit.
    stopTimer();
    setProgress(1.0);
    for (const auto& step : m_steps)
        step->setTextColor(JV_HexColor(0x61BA00));
    for (const auto& icon : m_stepIcons)
        icon->setImage(UIImage::imageNamed("Activator.bundle/jv_adddevice_icon_ok"));
}

// The reported failure: it ends the ring and shows the alert, and unlike the time limit it leaves
// the facade's delegate and run alone.
void JVASSearchDeviceView::activeFailure()
{
    stopTimer();
    gotoAddDeviceFailure();
}

void JVASSearchDeviceView::gotoAddDeviceFailure()
{
    // The alert is shown inside the mask, so once the mask is gone there is nowhere to show it.
    auto mask = m_mask.lock();
    if (!mask)
        return;
    double width = UIScreen::mainScreen()->bounds().size.width - maskScale(48);
    auto custom = std::make_shared<UIView>(CGRect::make(0, 0, width, maskScale(120)));
    bool bleWifi = m_entry && (m_entry->deviceModelType == JVActivatorKindBleWifi4
        || m_entry->deviceModelType == JVActivatorKindBleWifi6);
    auto text = maskLabel(jv_localized(bleWifi ? "config_failure_title" : "config_nearby_device_status_tip"), 16,
        JV_HexColor(0x22242C));
    text->setAccessibilityIdentifier("nearby_progress_failure");
    auto picture = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_adddevice_failure"));
    picture->setFrame(CGRect::make((width - 43) / 2, 0, 43, 43));
    picture->setAccessibilityIdentifier("nearby_progress_failure_picture");
    custom->addSubview(picture);
    text->setFrame(CGRect::make(maskScale(16), 43 + maskScale(14), width - 2 * maskScale(16), 44));
    custom->addSubview(text);
    // Only the white card is hidden; this view stays in the mask with the alert over it.
    m_card->setHidden(true);
    std::weak_ptr<JVNearbyMaskView> weakMask = mask;
    // Copied by value because the alert's answer may come after this view is gone. With no entry
    // it falls back to the Wi-Fi kind, which leads to the network help page.
    std::uint64_t kind = m_entry ? m_entry->deviceModelType : JVActivatorKindWifi;
    // The alert's cancel slot carries the help button and its other button is the plain
    // acknowledgement, so index 1 merely closes while the other answer opens help.
    JVAlertView::alertInView_title_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(mask, "", "",
        custom, jv_localized("jv_mesh_ble_open_help"), nullptr, { jv_localized("jv_ez_status_failed_know") },
        [weakMask, kind](const JVAlertView::Ptr&, long index) {
            auto mask = weakMask.lock();
            if (!mask)
                return;
            // The help page comes over the radar: no invisible mask is left
            // on it to swallow the user's taps when they come back.
            mask->hide();
            if (index != 1)
                openFailureHelp(kind);
        });
}

// ---- the mask

JVNearbyMaskView::JVNearbyMaskView(const CGRect& frame)
    : UIView(frame)
{
}

// A factory rather than constructor work, since the touch handler and the cards need weak pointers
// to a mask already owned by a shared_ptr. The caller puts the returned mask on screen.
std::shared_ptr<JVNearbyMaskView> JVNearbyMaskView::make(const JVActivatorDeviceModelPtr& entry,
    unsigned processViewType, std::weak_ptr<JVNearbyMaskViewDelegate> delegate)
{
    auto mask = std::make_shared<JVNearbyMaskView>(UIScreen::mainScreen()->bounds());
    mask->setBackgroundColor(UIColor::clearColor());
    mask->setAccessibilityIdentifier("nearby_mask");
    mask->m_touchLayer = std::make_shared<UIControl>();
    mask->m_touchLayer->setFrame(UIScreen::mainScreen()->bounds());
    mask->m_touchLayer->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    std::weak_ptr<JVNearbyMaskView> weak = mask;
    mask->m_touchLayer->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->hide();
    }, UIControlEventTouchDown);
    // Added before any card, so the dimming layer lies beneath them.
    mask->addSubview(mask->m_touchLayer);
    // Entry and delegate have to be in place before the view type is set: the progress type uses
    // the entry and starts its timer within that call.
    mask->m_entry = entry;
    mask->m_delegate = std::move(delegate);
    mask->setProcessViewType(processViewType);
    return mask;
}

void JVNearbyMaskView::setProcessViewType(unsigned type)
{
    if (type == kProgress) {
        showProgress(m_entry);
        return;
    }
    // Any other type leaves the mask with its dimming layer alone.
    if (type != kWifiMesh && type != kWifi)
        return;
    m_wifi = std::make_shared<JVNearbyWifiPasswordView>(UIScreen::mainScreen()->bounds());
    m_wifi->build();
    // Must follow build(), which creates the warning label this call may hide.
    m_wifi->setDeviceModel(m_entry);
    std::weak_ptr<JVNearbyMaskView> weak = weakFromThis<JVNearbyMaskView>();
    m_wifi->setOnCancel([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The delegate hears of the cancel before the mask leaves the screen; the local strong
        // pointer keeps the mask alive even if the delegate lets go of it.
        if (auto delegate = self->m_delegate.lock())
            delegate->wifipasswordCancle(self->m_entry);
        self->hide();
    });
    m_wifi->setOnConfirm([weak](const JVActivatorDeviceModelPtr& entry) {
        auto self = weak.lock();
        if (!self)
            return;
        // The Wi-Fi card is taken off screen but stays in m_wifi, because its own confirm handler
        // is still running.
        self->m_wifi->removeFromSuperview();
        // The progress card exists before the delegate starts pairing, so a result reported at
        // once from activeAction() still finds m_progress to show it.
        self->showProgress(entry);
        if (auto delegate = self->m_delegate.lock())
            delegate->activeAction(entry);
    });
    addSubview(m_wifi);
}

void JVNearbyMaskView::showProgress(const JVActivatorDeviceModelPtr& entry)
{
    m_progress = std::make_shared<JVASSearchDeviceView>(UIScreen::mainScreen()->bounds());
    m_progress->build(weakFromThis<JVNearbyMaskView>());
    m_progress->setDeviceModel(entry);
    addSubview(m_progress);
    // Started last, when the views that each tick updates and the entry that the failure alert
    // reads are both set.
    m_progress->start();
}

// Results go to the progress card; before one exists the call does nothing and the completion is
// not run.
void JVNearbyMaskView::activeDeivceSuccess(std::function<void()> completion)
{
    if (m_progress)
        m_progress->activeSuccess(std::move(completion));
}

void JVNearbyMaskView::activeDeivceFailure()
{
    if (m_progress)
        m_progress->activeFailure();
}

void JVNearbyMaskView::hide()
{
    // Only takes the mask off its parent view: the timer and the pairing run are ended elsewhere,
    // as in the progress card's cancel handler.
    removeFromSuperview();
}
