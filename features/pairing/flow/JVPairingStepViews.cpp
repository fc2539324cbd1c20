#include "features/pairing/flow/JVPairingStepViews.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cmath>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "features/pairing/flow/JVWifiStepChecks.h"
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
JV_REGISTER_CLASS(JVAActivatorSearchDeviceView);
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

void JVAActivatorWiFiPasswordView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_activator_wifi_title"), 20, 0x22242C, true);
    m_ssid = jv_pairingStepLabel("", 16, 0x22242C);
    m_ssid->setAccessibilityIdentifier("activator_wifi_ssid");
    m_warning = jv_pairingStepLabel(jv_localized("jv_activator_wifi_5g"), 13, 0xFF4444);
    m_warning->setHidden(true);
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(16));
    m_field->setPlaceholder(jv_localized("jv_activator_wifi_password"));
    m_field->setAccessibilityIdentifier("activator_wifi_password");
    m_field->setBackgroundColor(JV_HexColor(0xF5F6F7));
    m_field->setSecureTextEntry(true);
    std::weak_ptr<JVAActivatorWiFiPasswordView> weak = weakFromThis<JVAActivatorWiFiPasswordView>();
    m_field->addTarget([](UIControl& sender) {
        auto& field = static_cast<UITextField&>(sender);
        if (utf8CharacterCount(field.text()) <= kJVWiFiPasswordLimit)
            return;
        field.setText(std::string(utf8Prefix(field.text(), kJVWiFiPasswordLimit)));
        JXProgressUtils::showError(jv_localized("jv_config_dev_pwd") + " " + std::to_string(kJVWiFiPasswordLimit));
    }, UIControlEventEditingChanged);
    m_next = JVActivityIndicatorButton::make(jv_localized("jv_activator_next"), "activator_wifi_next");
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && !self->m_busy)
            self->nextButtonAction();
    }, UIControlEventTouchUpInside);
    m_eye = UIButton::buttonWithType(UIButtonType::Custom);
    m_eye->setImage(UIImage::imageNamed("Activator.bundle/jv_password_hidden"), UIControlStateNormal);
    m_eye->setAccessibilityIdentifier("activator_wifi_eye");
    m_eye->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->switchPasswordBtnClicked();
    }, UIControlEventTouchUpInside);
    // The phone's own Wi-Fi settings, to join another network.
    m_switchWifi = jv_pairingStepButton(jv_localized("jv_activator_wifi_change"), "activator_wifi_switch");
    m_switchWifi->addTarget([](UIControl&) {
        if (auto top = JV_TopViewController())
            top->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
    }, UIControlEventTouchUpInside);
    m_tips = JVPasswordTipsView::make();
    m_tips->setOnTap([weak] {
        if (auto self = weak.lock(); self && self->m_onHelp)
            self->m_onHelp(JVActivatorJumpH5Tool::RouterHelp);
    });
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_ssid, m_tips, m_warning, m_field, m_eye,
             m_switchWifi, m_next })
        addSubview(v);
    // Back from the settings, the network the phone joined there is the one.
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<NSObject>(), UIApplicationDidBecomeActiveNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->rereadNetwork();
        },
        nullptr, DispatchQueue::main());
}

JVAActivatorWiFiPasswordView::~JVAActivatorWiFiPasswordView()
{
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<NSObject*>(this));
}

void JVAActivatorWiFiPasswordView::rereadNetwork()
{
    auto wifi = WifiInfo::currentNetwork();
    bool joined = wifi && !wifi->ssid.empty() && wifi->bssid != "00:00:00:00:00:00";
    std::string ssid = joined ? wifi->ssid : "";
    if (ssid == m_ssidText)
        return;
    setSsid(ssid, joined && wifi->band == WifiBand::GHz5 && !m_support5G);
    // Another network: its own saved password, or none.
    setPassword(joined ? JVSavedWifiPasswords::passwordFor(ssid).value_or("") : "");
}

void JVAActivatorWiFiPasswordView::switchPasswordBtnClicked()
{
    bool hide = !m_field->isSecureTextEntry();
    m_field->setSecureTextEntry(hide);
    m_eye->setImage(UIImage::imageNamed(hide ? "Activator.bundle/jv_password_hidden" : "Activator.bundle/jv_password_open"),
        UIControlStateNormal);
    m_eye->setAccessibilityValue(hide ? "hidden" : "shown");
}

void JVAActivatorWiFiPasswordView::nextButtonAction()
{
    startActivityIndicating();
    m_field->resignFirstResponder();
    auto checks = JVWifiStepChecks::forStep<JVAActivatorWiFiPasswordView>(
        weakFromThis<JVAActivatorWiFiPasswordView>().lock(), m_field, [](JVAActivatorWiFiPasswordView& self) {
            if (!self.m_onNext)
                return;
            // The flow runs from here; the step is no longer the one that answers.
            self.endActivityIndicating();
            self.m_onNext(self.m_ssidText, self.m_field->text());
        });
    checks.ssid = m_ssidText;
    checks.support5G = m_support5G;
    checks.knownFiveGHz = m_fiveGHz;
    checks.run();
}

void JVAActivatorWiFiPasswordView::setSsid(const std::string& ssid, bool fiveGHz)
{
    m_ssidText = ssid;
    m_fiveGHz = fiveGHz;
    m_ssid->setText(ssid.empty() ? jv_localized("jv_activator_wifi_none") : ssid);
    m_warning->setHidden(!fiveGHz);
}

void JVAActivatorWiFiPasswordView::setPassword(const std::string& password) { m_field->setText(password); }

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

void JVAActivatorWiFiPasswordView::setIsSupport5G(bool support)
{
    m_support5G = support;
    m_tips->setHidden(support);
    setNeedsLayout();
}

void JVAActivatorWiFiPasswordView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    m_ssid->setFrame(CGRect::make(24, 80, w - 48, 44));
    double y = 128;
    // The bubble keeps the size it took from its text.
    if (!m_tips->isHidden()) {
        m_tips->setFrame(CGRect::make(24, y, m_tips->frame().size.width, m_tips->frame().size.height));
        y += m_tips->frame().size.height + 4;
    }
    m_warning->setFrame(CGRect::make(24, y, w - 48, 36));
    y += 40;
    m_field->setFrame(CGRect::make(24, y, w - 48 - 40, 48));
    m_eye->setFrame(CGRect::make(w - 24 - 32, y + 8, 32, 32));
    y += 76;
    m_next->setFrame(CGRect::make(24, y, w - 48, 44));
    m_switchWifi->setFrame(CGRect::make(24, y + 56, w - 48, 36));
}

std::shared_ptr<JVAActivatorSearchDeviceView> JVAActivatorSearchDeviceView::make()
{
    auto view = std::make_shared<JVAActivatorSearchDeviceView>();
    view->build();
    return view;
}

void JVAActivatorSearchDeviceView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_activator_searching"), 20, 0x22242C, true);
    m_percent = jv_pairingStepLabel("0%", 28, 0x1E6FFF, true);
    m_percent->setAccessibilityIdentifier("activator_search_progress");
    m_percent->setTextAlignment(NSTextAlignment::Center);
    m_bar = std::make_shared<UIProgressView>();
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_percent, m_bar })
        addSubview(v);
}

JVAActivatorSearchDeviceView::~JVAActivatorSearchDeviceView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVAActivatorSearchDeviceView::timerStart()
{
    timerStop();
    m_started = Clock::current().monotonicNow();
    setProgress(0);
    std::weak_ptr<JVAActivatorSearchDeviceView> weak = weakFromThis<JVAActivatorSearchDeviceView>();
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

void JVAActivatorSearchDeviceView::timerStop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JVAActivatorSearchDeviceView::tick()
{
    double elapsed = Clock::current().monotonicNow() - m_started;
    setProgress(std::min(1.0, elapsed / m_countdown));
    if (elapsed + 1e-6 < m_countdown)
        return;
    timerStop();
    if (auto failure = m_onFailure)
        failure();
}

void JVAActivatorSearchDeviceView::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    m_bar->setProgress(float(m_progress));
    m_percent->setText(std::to_string(int(std::floor(m_progress * 100))) + "%");
}

void JVAActivatorSearchDeviceView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    m_percent->setFrame(CGRect::make(24, 120, w - 48, 40));
    m_bar->setFrame(CGRect::make(24, 180, w - 48, 4));
}

std::shared_ptr<JVAActivatorDeviceWiFiView> JVAActivatorDeviceWiFiView::make()
{
    auto view = std::make_shared<JVAActivatorDeviceWiFiView>();
    view->build();
    return view;
}

void JVAActivatorDeviceWiFiView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_activator_hotspot_title"), 20, 0x22242C, true);
    m_hint = jv_pairingStepLabel(jv_localized("jv_activator_hotspot_hint"), 14, 0x5F6066);
    m_next = jv_pairingStepButton(jv_localized("jv_activator_hotspot_joined"), "activator_hotspot_next");
    std::weak_ptr<JVAActivatorDeviceWiFiView> weak = weakFromThis<JVAActivatorDeviceWiFiView>();
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onNext)
            self->m_onNext();
    }, UIControlEventTouchUpInside);
    // The phone's own Wi-Fi settings, where the hotspot is joined.
    m_settings = jv_pairingStepButton(jv_localized("jv_activator_hotspot_settings"), "activator_hotspot_settings");
    m_settings->addTarget([](UIControl&) {
        if (auto top = JV_TopViewController())
            top->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_hint, m_settings, m_next })
        addSubview(v);
}

void JVAActivatorDeviceWiFiView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    m_hint->setFrame(CGRect::make(24, 70, w - 48, 80));
    m_settings->setFrame(CGRect::make(24, 180, w - 48, 44));
    m_next->setFrame(CGRect::make(24, 236, w - 48, 44));
}

std::shared_ptr<JVAActivatorAddDeviceResultView> JVAActivatorAddDeviceResultView::make()
{
    auto view = std::make_shared<JVAActivatorAddDeviceResultView>();
    view->build();
    return view;
}

void JVAActivatorAddDeviceResultView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_activator_result_title"), 20, 0x22242C, true);
    m_done = JVActivityIndicatorButton::make(jv_localized("jv_activator_done"), "activator_result_done");
    std::weak_ptr<JVAActivatorAddDeviceResultView> weak = weakFromThis<JVAActivatorAddDeviceResultView>();
    m_done->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || self->m_busy || !self->m_onDone)
            return;
        self->m_onDone();
    }, UIControlEventTouchUpInside);
    addSubview(m_title);
    addSubview(m_done);
}

void JVAActivatorAddDeviceResultView::addResult(const JVAddDeviceResultModel& result)
{
    for (auto& existing : m_results)
        if (!result.devId.empty() && existing.devId == result.devId)
            return;
    JVAddDeviceResultModel added = result;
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
    m_results.insert(at, std::move(added));
    refresh();
}

std::string JVAActivatorAddDeviceResultView::resultText(const JVAddDeviceResultModel& result)
{
    return JVAddDeviceResultHeaderSectionView::resultText(result).string();
}

void JVAActivatorAddDeviceResultView::selectRoom(const std::string& devId, std::int64_t index)
{
    for (auto& r : m_results) {
        if (r.devId != devId || index < -1 || index >= std::int64_t(r.itemModes.size()))
            continue;
        r.selectedIndex = index;
        m_rooms.erase(devId);
    }
}

void JVAActivatorAddDeviceResultView::updateName(const std::string& devId, const std::string& name)
{
    for (auto& r : m_results)
        if (r.devId == devId)
            r.name = name;
    for (auto& section : m_sections)
        if (section.header->resultModel().devId == devId)
            section.header->updateContent(name);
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
    m_rooms[devId] = { roomId, roomName };
}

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
    for (auto& section : m_sections)
        section.header->setUserInteractionEnabled(false), section.cell->setUserInteractionEnabled(false);
}

void JVAActivatorAddDeviceResultView::endActivityIndicating()
{
    m_busy = false;
    m_done->endActivityIndicating();
    for (auto& section : m_sections)
        section.header->setUserInteractionEnabled(true), section.cell->setUserInteractionEnabled(true);
}

void JVAActivatorAddDeviceResultView::refresh()
{
    for (auto& section : m_sections) {
        section.header->removeFromSuperview();
        section.cell->removeFromSuperview();
    }
    m_sections.clear();
    std::weak_ptr<JVAActivatorAddDeviceResultView> weak = weakFromThis<JVAActivatorAddDeviceResultView>();
    std::size_t successes = std::count_if(m_results.begin(), m_results.end(), [](const auto& r) { return !r.error; });
    m_title->setText(jv_localized(successes > 0 ? "jv_activator_result_title" : "jv_activator_failed_title"));
    for (std::size_t index = 0; index < m_results.size(); ++index) {
        const auto& result = m_results[index];
        Section section { JVAddDeviceResultHeaderSectionView::make(), JVAddDeviceResultCell::make() };
        section.header->setResultModel(result);
        // The list titles above the first device and above the first failure.
        if (index == 0)
            section.header->showSuccessOrFailureTips(true, successes > 0);
        else
            section.header->showSuccessOrFailureTips(index == successes, false);
        std::string devId = result.devId;
        section.header->setOnRename([weak, devId] {
            if (auto self = weak.lock(); self && !self->m_busy && self->m_onRename)
                self->m_onRename(devId);
        });
        section.header->setOnFeedback([weak, devId] {
            auto self = weak.lock();
            if (!self || self->m_busy || !self->m_onFeedback)
                return;
            for (const auto& r : self->m_results)
                if (r.devId == devId)
                    return self->m_onFeedback(r);
        });
        section.cell->setResultModel(result);
        section.cell->setHidden(result.error.has_value());
        section.cell->setOnSelect([weak, devId](std::int64_t chosen) {
            if (auto self = weak.lock())
                self->selectRoom(devId, chosen);
        });
        addSubview(section.header);
        addSubview(section.cell);
        m_sections.push_back(std::move(section));
    }
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    layoutIfNeeded();
}

void JVAActivatorAddDeviceResultView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    double y = 54;
    for (auto& section : m_sections) {
        double headerHeight = section.header->heightForWidth(w);
        section.header->setFrame(CGRect::make(0, y, w, headerHeight));
        y += headerHeight;
        double cellHeight = section.cell->isHidden() ? 0 : section.cell->contentHeight();
        section.cell->setFrame(CGRect::make(0, y, w, cellHeight));
        y += cellHeight;
    }
    m_done->setFrame(CGRect::make(24, std::max(y + 24, bounds().size.height - 100), w - 48, 44));
}
