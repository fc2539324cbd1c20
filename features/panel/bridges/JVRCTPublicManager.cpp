/*
 * Binds the script's method names to native handlers and sends native happenings back as events. A
 * call enters through the table filled in the constructor, where a handler answers its callback on
 * the spot or passes the call to a private method; dialogs keep the callbacks and answer once a
 * button is pressed. Events come from three sources: the two member notifications, the MQTT
 * channel's state changes and the meter's timer. The constructor builds a first set of constants,
 * and panelContextDidSetup() rebuilds them and joins the channel, which needs a fully constructed
 * object. Exported constants are a stored snapshot behind a lock, not computed on reading.
 */
#include "features/panel/bridges/JVRCTPublicManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "features/panel/bridges/JVBottomListDialog.h"
#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/script/JVRCTLanguagePack.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/date/NSTimeZoneJVHelpers.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/audio/JVAudioLevelMeter.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptBridge.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "uikit/iconfont/JVIconfontService.h"
#include "uikit/permission/JVPanelPhoneFacts.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTPublicManager)

namespace {

inline constexpr const char* kNotificationSendAddMemberInfo = "kNotificationSendAddMemberInfo";
inline constexpr const char* kNotificationSendLinkMemberInfo = "kNotificationSendLinkMemberInfo";


// Used twice: as the query item added to a member route and as the userInfo key looked up in the
// notification that comes back. Both sides must keep the same spelling, or no result reaches its
// page.
inline constexpr const char* kPanelPage = "panelPage";
// The routes whose screens answer the panel page that opened them.
inline constexpr const char* kMemberRoutes[] = { "jvsh_family_add_member_rn", "jvsh_family_associate_member_rn" };

// Gives "panel-page-1", then "panel-page-2" and so on. The counter is shared by all modules in the
// process and starts again at 1 with the next run, so a token means nothing beyond the current
// one.
std::string newPageToken()
{
    // Atomic, so two modules made at the same time on different threads still get different
    // numbers.
    static std::atomic<std::uint64_t> next { 1 };
    return "panel-page-" + std::to_string(next++);
}

// The URL with its "panelPage" query items replaced by `token`: a page
// names only itself.
std::string withPanelPage(const std::string& url, const std::string& token)
{
    // With token "panel-page-1", "r?id=3&panelPage=x" gives base "r" and kept "id=3&", so the
    // result is "r?id=3&panelPage=panel-page-1". A URL without a query keeps nothing and becomes
    // "r?panelPage=panel-page-1".
    auto query = url.find('?');
    std::string base = url.substr(0, query);
    std::string kept;
    if (query != std::string::npos) {
        std::string rest = url.substr(query + 1);
        std::size_t start = 0;
        // The bound includes rest.size() because a trailing "&" leaves start there; substr at that
        // position is valid and yields an empty item, which is dropped. The break on a missing "&"
        // ends the loop.
        while (start <= rest.size()) {
            auto end = rest.find('&', start);
            std::string item = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Both "panelPage=..." and a bare "panelPage" are dropped, while a longer name such as
            // "panelPageSize=2" stays, since the prefix test includes the "=".
            if (!item.empty() && item.rfind(std::string(kPanelPage) + "=", 0) != 0 && item != kPanelPage)
                kept += item + "&";
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return base + "?" + kept + kPanelPage + "=" + token;
}

// "jarvoSmart://helpCenter?x=1" and "helpCenter?x=1" both name "helpCenter".
std::string routeNameOf(const std::string& url)
{
    std::string rest = url;
    if (auto scheme = rest.find("://"); scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    // Cuts at the first "?", "/" or "#". When none is there, find_first_of gives npos and substr
    // keeps the whole rest.
    return rest.substr(0, rest.find_first_of("?/#"));
}

} // namespace

// The list handed to the base class and the implement() calls below go together: a method added to
// one needs its entry in the other. The page token is made once here and is const, so routes
// opened early and late in the page's life carry the same name.
JVRCTPublicManager::JVRCTPublicManager()
    : JVRCTBridgeModule({ "battery", "screenAlwaysOn", "deviceIsCharging", "getNetworkType", "showLoading",
          "hideLoading", "back", "jumpTo", "getMobileInfo", "bottomListDialog", "is24Hour", "showEditDialog", "shareMsg",
          "simpleConfirmDialog", "simpleTipDialog", "getWiFiSsid", "getNetType", "screenBrightness",
          "getCurrentscreenBrightness", "shareToSystem", "startListening", "stopListening" })
    , m_pageToken(newPageToken())
{
    implement("battery", [](const ScriptCall& call) {
        // The callback is optional for the script, so it is tested before use, here and in the
        // other handlers that answer.
        if (auto done = call.callback(0))
            done({ JVPanelPhoneFacts::batteryPercentText() });
    });
    implement("deviceIsCharging", [](const ScriptCall& call) {
        auto state = BatteryGauge::state();
        // A full battery counts as charging too.
        if (auto done = call.callback(0))
            done({ state == BatteryGauge::State::Charging || state == BatteryGauge::State::Full });
    });
    implement("getNetworkType", [this](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ Value::dict({ { "type", networkType() } }) });
    });
    implement("getNetType", [this](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ Value::dict({ { "type", netType() } }) });
    });
    implement("getMobileInfo", [this](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ mobileInfo() });
    });
    implement("is24Hour", [](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ jv_is24HourClock() });
    });
    implement("jumpTo", [this](const ScriptCall& call) {
        std::string url = call[0].stringValue();
        // The comparison uses the bare route name, so a scheme or query on the URL does not matter
        // for the lookup. The match is exact and case-sensitive, and a refused route is answered
        // as an error before anything opens.
        const auto& allowed = allowedRoutes();
        std::string route = routeNameOf(url);
        if (std::find(allowed.begin(), allowed.end(), route) == allowed.end())
            return answerError(call, error("route not allowed"));
        // Done after the check and just for the member routes. A "panelPage" the script wrote
        // itself is replaced here, so the result comes back to this module and not to a page the
        // script named.
        if (std::find(std::begin(kMemberRoutes), std::end(kMemberRoutes), route) != std::end(kMemberRoutes))
            url = withPanelPage(url, m_pageToken);
        JVRCTBridgeKit::shared()->openExternalRoute(url);
    });
    implement("shareMsg", [this](const ScriptCall& call) { shareMsg(call[0]); });
    // Arguments are ignored and the sheet opens with no items; a panel that has content to share
    // goes through "shareMsg".
    implement("shareToSystem", [](const ScriptCall&) { JVRCTBridgeKit::shared()->presentShareSheet({}); });
    implement("screenAlwaysOn", [](const ScriptCall& call) {
        // True switches the idle timer off, which keeps the screen on. The setting belongs to the
        // whole application, not to this panel, and the destructor does not put it back.
        UIApplication::sharedApplication()->setIdleTimerDisabled(call[0].boolValue());
    });
    implement("screenBrightness", [](const ScriptCall& call) {
        // Only a number: a text or null would read as 0 and darken the screen.
        if (call[0].isInteger() || call[0].isDouble())
            UIScreen::mainScreen()->setBrightness(call[0].doubleValue());
    });
    implement("getCurrentscreenBrightness", [](const ScriptCall& call) {
        if (auto done = call.callback(0))
            done({ Value(UIScreen::mainScreen()->brightness()) });
    });
    implement("getWiFiSsid", [](const ScriptCall& call) {
        // A network's name tells where the phone is: only with the user's leave.
        std::string ssid = JVPanelPhoneFacts::locationAllowed() ? JVSDKUtil::jvsdk_currentWifiSSID().value_or("") : std::string();
        if (auto done = call.callback(0))
            done({ Value::dict({ { "WIFI_SSID", ssid } }) });
    });
    implement("showLoading", [](const ScriptCall& call) {
        JXProgressUtils::showMessag(call[0]["title"].stringValue(), JXProgressUtils::getKeyWindow());
    });
    implement("hideLoading", [](const ScriptCall&) { JXProgressUtils::hideHUDForView(nullptr, true); });
    implement("back", [this](const ScriptCall&) { back(); });
    implement("bottomListDialog", [](const ScriptCall& call) {
        // Arguments are the array of titles, a text, and the confirm callback.
        std::vector<std::string> titles;
        for (const auto& title : call[0].arrayValue())
            titles.push_back(title.stringValue());
        CGRect frame { { 0, 0 }, { JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight() } };
        auto dialog = std::make_shared<JVBottomListDialog>(frame, std::move(titles), call[1].stringValue(),
            [confirm = call.callback(2)](const std::string& title) {
                if (confirm)
                    confirm({ title });
            });
        dialog->show();
    });
    implement("showEditDialog", [this](const ScriptCall& call) { showEditDialog(call); });
    implement("simpleConfirmDialog", [this](const ScriptCall& call) { showAlert(call, true); });
    implement("simpleTipDialog", [this](const ScriptCall& call) { showAlert(call, false); });
    implement("startListening", [this](const ScriptCall&) { startListening(); });
    implement("stopListening", [this](const ScriptCall&) { stopListening(); });
    // Registering observers works from the constructor because it needs just `this` and
    // m_observerOwner. Joining the MQTT channel calls shared_from_this(), which throws until a
    // shared_ptr owns the object, so that waits for panelContextDidSetup().
    observe();
    refreshConstants();
}

JVRCTPublicManager::~JVRCTPublicManager()
{
    // The meter and its timer are stopped here as well, so a panel that closes without calling
    // "stopListening" does not leave the microphone running.
    stopListening();
    if (m_channel)
        m_channel->removeDelegate(nullptr);
    // The observer blocks capture a raw `this`, so they must be gone before the object is. The
    // owner's address is the key they were registered under.
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

const std::vector<std::string>& JVRCTPublicManager::allowedRoutes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The member routes are taken by index: a third entry in kMemberRoutes would get
    // the page token in "jumpTo" but stay refused until it is listed here too.
    static const std::vector<std::string> routes = { "helpCenter", JV_URL_MESSAGECENTER_MESSAGECENTER, "zigbee_pair", kMemberRoutes[0],
        kMemberRoutes[1] };
    return routes;
}

void JVRCTPublicManager::observe()
{
    auto& center = NSNotificationCenter::defaultCenter();
    // A member screen's result goes to the page that opened it, without
    // the page's name.
    auto forward = [this](const char* event) {
        // Holds `event` as a bare pointer, which is fine for the string literals passed below. A
        // built-up string would dangle by the time a notification arrives.
        return [this, event](const NSNotification& n) {
            // Every open page's module hears the same notification; the token picks the one that
            // opened the screen. A token is never empty, so a notification that names no page
            // matches none.
            if (n.userInfo[kPanelPage].stringValue() != m_pageToken)
                return;
            Value body = Value::dict();
            for (const auto& [key, value] : n.userInfo.dictionaryValue())
                if (key != kPanelPage)
                    body.set(key, value);
            sendEventBothRoads(event, body);
        };
    };
    center.addObserver(m_observerOwner, kNotificationSendAddMemberInfo, forward("addMember"));
    center.addObserver(m_observerOwner, kNotificationSendLinkMemberInfo, forward("linkMember"));
}

void JVRCTPublicManager::panelContextDidSetup()
{
    // Runs on every call, while the channel is joined once. If the bridge kit has no channel yet,
    // m_channel stays null and a later call tries again.
    refreshConstants();
    if (m_channel)
        return;
    m_channel = JVRCTBridgeKit::shared()->mqttChannel();
    if (m_channel)
        m_channel->addDelegate(std::dynamic_pointer_cast<JVRCTPublicManager>(shared_from_this()));
}

// The channel's own state and error are ignored. The event is just a prompt to read internet
// reachability afresh, so "state" is a boolean about the internet and can be true while MQTT is
// disconnected.
void JVRCTPublicManager::mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t,
    const std::optional<NSError>&)
{
    sendEventBothRoads("networkStateChange", Value::dict({ { "state", JVRCTBridgeKit::shared()->internetReachable() } }));
}

std::string JVRCTPublicManager::networkType() const
{
    auto context = panelContext();
    auto kit = JVRCTPanelDeviceKit::shared();
    auto device = context && kit ? kit->deviceWithId(context->gwId()) : nullptr;
    // Bluetooth, proprietary mesh and SIG mesh devices are reached over the air.
    if (device && (device->ability() == 5 || device->deviceType() == 6 || device->deviceType() == 12))
        return "BLE";
    // No known device counts as local. The answer is therefore "NONE" just when a device is known,
    // is not online locally and the internet is unreachable too.
    bool local = !device || device->isLocalOnline();
    return local || JVRCTBridgeKit::shared()->internetReachable() ? "WIFI" : "NONE";
}

std::string JVRCTPublicManager::netType() const
{
    auto context = panelContext();
    auto kit = JVRCTPanelDeviceKit::shared();
    auto device = context && kit ? kit->deviceWithId(context->gwId()) : nullptr;
    bool local = !device || device->isLocalOnline();
    auto channel = JVRCTBridgeKit::shared()->mqttChannel();
    bool connected = channel && channel->connectState() == 2;
    bool reachable = JVRCTBridgeKit::shared()->internetReachable();
    // Order matters, strongest answer first. A local device with internet and MQTT gives "all";
    // the same device with MQTT down falls through to "local"; a remote device with MQTT up gives
    // "mqtt", and with MQTT down "none".
    if (local && reachable && connected)
        return "all";
    if (reachable && connected)
        return "mqtt";
    return local ? "local" : "none";
}

Value JVRCTPublicManager::mobileInfo() const
{
    auto context = panelContext();
    auto user = JarvoSmartUser::sharedInstance();
    Value info = JVPanelPhoneFacts::mobileInfo();
    // Points at the dictionary inside `info`, so the entries set below are part of the value
    // returned. They replace a phone fact of the same key.
    auto& facts = *info.asDictionary();
    facts["appRnVersion"] = context ? context->appRNVersion() : std::string();
    facts["iconfontNameMap"] = JVIconfontService::getIconfontString().value_or("");
    // Without a signed-in user the answer is 0, the same as for a unit other than 1.
    facts["celsius"] = Value(user && user->tempUnit() == 1 ? 1 : 0);
    facts["t"] = Value(jvsdk_serverTimeIntervalSince1970());
    facts["timezoneId"] = JV_LocalTimeZoneName();
    return info;
}

std::vector<std::string> JVRCTPublicManager::panelFolders() const
{
    // An unavailable photos folder becomes an empty string, which isInsideFolders() skips.
    std::vector<std::string> roots = { JV_FilePath(JV_CacheDirectory(), "photosFile").value_or("") };
    if (auto bridge = this->bridge()) {
        std::string url = bridge->bundleURL();
        if (url.starts_with("file://"))
            url = url.substr(7);
        if (!url.empty())
            roots.push_back(std::filesystem::path(url).parent_path().string());
    }
    return roots;
}

bool JVRCTPublicManager::isInsideFolders(const std::string& path, const std::vector<std::string>& roots)
{
    std::error_code ec;
    // The weak form also accepts a path whose last parts do not exist, so a missing file is judged
    // by its location and not rejected here.
    auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec || target.empty())
        return false;
    for (const auto& root : roots) {
        // An empty root names no folder, and a relative target could otherwise count as lying
        // inside it.
        if (root.empty())
            continue;
        auto base = std::filesystem::weakly_canonical(root, ec);
        if (ec)
            continue;
        // Compares whole path parts, which a string prefix would not. For base "/a/photos",
        // "/a/photos/x.jpg" gives "x.jpg" and passes, "/a/photos2/x.jpg" gives "../photos2/x.jpg"
        // and fails, and the folder itself gives "." and fails. An empty result means the two
        // paths cannot be related.
        auto rel = target.lexically_relative(base);
        if (!rel.empty() && *rel.begin() != ".." && rel != ".")
            return true;
    }
    return false;
}

void JVRCTPublicManager::shareMsg(const Value& message)
{
    Value::Array items;
    if (!message["text"].stringValue().empty())
        items.push_back(message["text"].stringValue());
    std::string imagePath = message["imagePath"].stringValue();
    // An image outside the panel's folders is left out without an error, and so is a file that
    // cannot be read, since it yields no bytes. Text and URL are still shared, and the sheet opens
    // even when no item is left.
    if (!imagePath.empty() && isInsideFolders(imagePath, panelFolders())) {
        std::ifstream in(imagePath, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty())
            items.push_back(Value(std::move(bytes)));
    }
    if (!message["url"].stringValue().empty())
        items.push_back(message["url"].stringValue());
    JVRCTBridgeKit::shared()->presentShareSheet(items);
}

int JVRCTPublicManager::volumeForAveragePower(float decibels)
{
    // Shifts the scale by 110, so -110 dB is level 0 and 0 dB is level 110. For example, -50 dB
    // gives level 60, v 45 and volume 35; 0 dB gives v 110 and volume 100.
    float level = decibels + 160.0f - 50.0f;
    float v;
    if (level < 0)
        v = 0;
    else if (level < 40)
        v = level * 0.875f;
    else if (level < 100)
        v = level - 15;
    else if (level < 110)
        v = level * 2.5f - 165;
    else
        v = 110;
    // The fraction is cut off before 10 is taken away: -5 dB gives level 105, v 97.5, then 97 and
    // volume 87.
    return int(v) - 10;
}

void JVRCTPublicManager::startListening()
{
    // A second start while listening changes nothing, so one microphone and one timer exist per
    // module.
    if (m_audioController)
        return;
    m_audioController = std::make_shared<JVAudioLevelMeter>(JVAudioSources::makeMicrophone(44100, 2));
    m_audioController->start();
    // A strong pointer here would make a cycle, since the module owns the timer and the timer its
    // block; the destructor, which stops the microphone, would then not run.
    std::weak_ptr<JVRCTPublicManager> weak = std::dynamic_pointer_cast<JVRCTPublicManager>(shared_from_this());
    m_timer = NSTimer::scheduledTimer(0.05, true, [weak] {
        if (auto self = weak.lock())
            self->checkMeter();
    });
}

void JVRCTPublicManager::stopListening()
{
    // Either part may be null, so stopping twice or without a start is harmless. Resetting both
    // pointers matters: startListening() refuses while the meter is set, and isMetering() reads
    // the timer.
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    if (m_audioController) {
        m_audioController->stop();
        m_audioController.reset();
    }
}

void JVRCTPublicManager::checkMeter()
{
    // Public, so it can be called with no meter running; then no event goes out.
    if (!m_audioController)
        return;
    int volume = volumeForAveragePower(m_audioController->averagePowerDecibels());
    sendEventBothRoads("audioRecorderChange", Value::dict({ { "volume", volume } }));
}

Value JVRCTPublicManager::constants() const
{
    auto context = panelContext();
    Value lang = Value::dict();
    // Without a panel context the kit is not even asked and "lang" stays an empty dictionary,
    // which is how a build before the panel is known ends up.
    if (auto kit = context ? JVRCTPanelDeviceKit::shared() : nullptr) {
        Value record;
        // The device id is tried first, and the group id just when no such device is known. Both
        // ways must leave "productId" and "i18nTime" in the record, since the language pack is
        // read by these two.
        if (auto device = kit->deviceWithId(context->devId()))
            record = Value::dict({ { "productId", device->productId() }, { "i18nTime", Value(device->i18nTime()) } });
        else if (auto group = kit->groupWithId(Value(context->groupId()).intValue()))
            record = kit->groupProductInfo(group);
        lang = JVRCTReadLanguagePack(record["productId"].stringValue(), record["i18nTime"].intValue());
    }
    return Value::dict({ { "mobileInfo", mobileInfo() },
        { "panelInfo", Value::dict({ { "isVDevice", context && context->isVDevice() } }) }, { "lang", lang } });
}

void JVRCTPublicManager::refreshConstants()
{
    // Built before the lock is taken, so a thread reading the constants waits for the move alone
    // and not for the device lookup and the language pack.
    Value built = constants();
    std::lock_guard guard(m_constantsLock);
    m_constants = std::move(built);
}

Value JVRCTPublicManager::constantsToExport() const
{
    std::lock_guard guard(m_constantsLock);
    return m_constants;
}

void JVRCTPublicManager::back()
{
    auto context = panelContext();
    auto vc = context ? context->panelVc() : nullptr;
    if (!vc)
        return;
    auto nav = vc->navigationController();
    // Three ways out, tried in order: pop when a screen lies beneath, dismiss the navigation
    // controller when it was presented with a single screen, otherwise dismiss the panel's
    // controller itself, with or without a navigation controller.
    if (nav && nav->viewControllers().size() >= 2) {
        nav->popViewControllerAnimated(true);
        return;
    }
    if (nav && nav->presentingViewController() && nav->viewControllers().size() == 1) {
        nav->dismissViewControllerAnimated(true);
        return;
    }
    vc->dismissViewControllerAnimated(true);
}

void JVRCTPublicManager::showEditDialog(const ScriptCall& call)
{
    // Arguments are title, initial text, confirm and cancel.
    auto alert = UIAlertController::alertControllerWithTitle(call[0].stringValue(), std::nullopt,
        UIAlertControllerStyle::Alert);
    std::string initial = call[1].stringValue();
    alert->addTextFieldWithConfigurationHandler([initial](UITextField& field) { field.setText(initial); });
    auto confirm = call.callback(2);
    auto cancel = call.callback(3);
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel,
        [cancel](UIAlertAction&) {
            if (cancel)
                cancel(Value::Array {});
        }));
    // The alert owns its actions, so a strong pointer in the handler would keep the alert alive
    // for good. Should the alert be gone already, the text reads as empty and the call ends as a
    // cancel.
    std::weak_ptr<UIAlertController> weakAlert = alert;
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("save"), UIAlertActionStyle::Default,
        [weakAlert, confirm, cancel](UIAlertAction&) {
            auto shown = weakAlert.lock();
            std::string text = shown && !shown->textFields().empty() ? shown->textFields().front()->text() : "";
            // Nothing is trimmed: a single space counts as text and is confirmed.
            if (!text.empty()) {
                if (confirm)
                    confirm({ text });
                return;
            }
            JXProgressUtils::showError(jv_localized("cannot_input_empty_string"));
            // The alert is closed: the call ends as a cancel, not in silence.
            if (cancel)
                cancel(Value::Array {});
        }));
    JVRCTBridgeKit::shared()->presentViewController(alert);
}

void JVRCTPublicManager::showAlert(const ScriptCall& call, bool withTitle)
{
    std::optional<std::string> title = withTitle ? std::optional<std::string>(call[0].stringValue()) : std::nullopt;
    // The two dialogs lay out their arguments differently: title, message, confirm, cancel with a
    // title, but message, confirm without. That is why the message is at 1 or 0 here and the
    // confirm callback at 2 or 1 below.
    std::string message = call[withTitle ? 1 : 0].stringValue();
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::Alert);
    auto answer = [](ScriptCallback callback) {
        return [callback](UIAlertAction&) {
            if (callback)
                callback(Value::Array {});
        };
    };
    if (withTitle)
        alert->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel,
            answer(call.callback(3))));
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("Confirm"), UIAlertActionStyle::Default,
        answer(call.callback(withTitle ? 2 : 1))));
    JVRCTBridgeKit::shared()->presentViewController(alert);
}
