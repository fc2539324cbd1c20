/*
 * Shared state and actions of the "me" tab: records are built on request, a tapped record is
 * matched by its "url", and the matching action reports an event and opens a route through the
 * module route service. Notifications drive the rest: leaving the app stamps a time, coming back
 * compares against it before the red dots are fetched, and a profile change reloads the user and
 * tells the list's listener. That one stamp also limits fetches asked for by a screen. The
 * instance must be owned by a shared_ptr before it starts observing.
 */
#include "features/account/me/JVSmartUserCenterBiz.h"

#include <algorithm>
#include <cmath>

#include "features/account/me/JVMeClock.h"
#include "features/account/me/JVSmartUserCenterBadgeService.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "features/home/JVSmartHouseIndexProtocol.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/account/JarvoSmartUser.h"

namespace {

// With no route service registered the call does nothing, so callers need no check of their own.
void openRoute(const std::string& route, const Value& params = Value())
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(route, params);
}

// Builds one row. The key "blank" marks a spacer and stays as it is in each language; other keys
// are localised. The identifier and "param" are set only when given, so a row without parameters
// has no "param" key at all.
Value item(const char* text, const char* icon, std::string url, bool show, const char* identifier = nullptr,
    Value param = Value())
{
    Value record = Value::dict({ { "text", std::string(text) == "blank" ? "blank" : jv_localized(text) },
        { "icon", icon ? icon : "" }, { "url", url }, { "show", show } });
    if (identifier)
        record.set("accessibilityIdentifier", identifier);
    if (!param.isNil())
        record.set("param", param);
    return record;
}

} // namespace

std::shared_ptr<JVSmartUserCenterBiz> JVSmartUserCenterBiz::sharedInstance()
{
    // The shared_ptr lives on the heap and is never destroyed, so notifications late in the
    // process's exit still find the object. The function-local static makes creation and observing
    // happen once.
    static const auto& instance = *new auto([] {
        auto biz = std::make_shared<JVSmartUserCenterBiz>();
        // Must come after make_shared: startObserving takes weak_from_this(), which is empty until
        // a shared_ptr owns the object.
        biz->startObserving();
        return biz;
    }());
    return instance;
}

void JVSmartUserCenterBiz::startObserving()
{
    m_observerOwner = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<JVSmartUserCenterBiz> weak = weak_from_this();
    // Each observer is tied to the owner token and holds the object weakly, so the notification
    // centre does not keep it alive and a late notification does nothing.
    auto on = [&](const char* name, void (JVSmartUserCenterBiz::*handler)()) {
        center.addObserver(m_observerOwner, name, [weak, handler](const NSNotification&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        });
    };
    // The handler named for becoming active runs on "will enter foreground", the counterpart of
    // "did enter background" below. The same notification is observed again for the user list, so
    // one return to the app can refresh both dots and profile.
    on(UIApplicationWillEnterForegroundNotification, &JVSmartUserCenterBiz::applicationDidBecomeActive);
    on(UIApplicationDidEnterBackgroundNotification, &JVSmartUserCenterBiz::applicationDidBecomeUnactive);
    on(JXNotificationUpdateUserInfo, &JVSmartUserCenterBiz::updateDataUserCenterList);
    on(UIApplicationWillEnterForegroundNotification, &JVSmartUserCenterBiz::updateDataUserCenterList);
    on("kJVNotificationDidBackFromMessageCenter", &JVSmartUserCenterBiz::didBackFromMessageCenter);
}

void JVSmartUserCenterBiz::reset()
{
    // The observers stay registered, since the owner token is kept. A zero time makes the next
    // throttle check measure from the clock's zero, so it no longer depends on an earlier fetch or
    // background.
    m_badgeDelegate.reset();
    m_messageDelegate.reset();
    m_helpDelegate.reset();
    m_userCenterDelegate.reset();
    m_shouldShow = false;
    m_lastEnterBackgroundTime = 0;
}

Value JVSmartUserCenterBiz::avatarItemInfo() const
{
    auto user = JarvoSmartUser::sharedInstance();
    std::string nickname = user->nickname();
    std::string phone = user->phoneNumber();
    std::string email = user->email();
    bool preferPhone = false;
    // Without a custom configuration the e-mail comes first. With one, the phone comes first if
    // the account's country code is in its list.
    if (auto oem = JVCustomConfig::sharedInstance()) {
        const auto& codes = oem->supportMobileRegisterCountryCodes();
        preferPhone = std::find(codes.begin(), codes.end(), user->countryCode()) != codes.end();
    }
    std::string first = preferPhone ? phone : email;
    std::string second = preferPhone ? email : phone;
    // The preferred contact wins, then the other, then a prompt to bind a phone. For a listed
    // country with an empty phone and a set e-mail, first is empty and second is the e-mail, so
    // the e-mail is shown.
    std::string userName = !first.empty() ? first : !second.empty() ? second : jv_localized("click_bind_phone");
    return Value::dict({ { "headIcon", user->headIconUrl() },
        { "nickName", nickname.empty() ? jv_localized("click_set_neekname") : nickname }, { "userName", userName },
        { "accessibilityIdentifier", "me_portrait" }, { "url", getUserInfoRoute() } });
}

std::string JVSmartUserCenterBiz::getHelpCenterRoute()
{
    return "helpCenter?bizCode=help_center&key=main_page";
}

namespace {

// The user still has only the default home the no-home screen made: the
// entry completes that home instead of listing one.
bool userOnlyHasOneHome()
{
    auto house = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>();
    // A missing house service counts as "not only one home", which leads to the ordinary home
    // list.
    return house && house->onlyOneHome();
}

} // namespace

std::string JVSmartUserCenterBiz::getHouseManagerRoute() const
{
    return userOnlyHasOneHome() ? "jvsh_family_add" : "jvsh_house_manage";
}

Value JVSmartUserCenterBiz::getHouseManagerParams() const
{
    // Parameters go only with the "jvsh_family_add" route, as both methods ask the same question.
    // The nil returned otherwise makes item() leave "param" out.
    if (!userOnlyHasOneHome())
        return Value();
    auto house = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>();
    return Value::dict({ { "homeId", house ? house->homeId() : 0 } });
}

bool JVSmartUserCenterBiz::isConfigScan() const
{
    auto oem = JVCustomConfig::sharedInstance();
    return oem && oem->needQRCode();
}

Value JVSmartUserCenterBiz::itemList(bool showMoreService, bool showMallOrder) const
{
    // No module of this app serves the watch or the mall, and none hides
    // rows through a configuration service: every switch is on.
    return Value::array({
        item("blank", nullptr, "", true),
        item("family_manage", "jv_usercenter_family", getHouseManagerRoute(), true, "me_family", getHouseManagerParams()),
        item("blank", nullptr, "", true),
        item("jv_app_watch_title", "jv_usercenter_iwatch", getiWatchRoute(), false),
        item("message_center", "jv_usercenter_message", getMessageCenterRoute(), true, "me_info"),
        item("help_center", "jv_usercenter_help", getHelpCenterRoute(), true, "me_help"),
        item("jv_profile_myorder", "jv_usercenter_mall", "", showMallOrder),
        item("personal_more_services", "jv_usercenter_moreservice", getMoreServiceRoute(), showMoreService, "me_more"),
        item("blank", nullptr, "", true),
        item("activity_title_setting", "jv_usercenter_setting", getUserSettingRoute(), true, "me_set"),
    });
}

void JVSmartUserCenterBiz::didSelectItem(const Value& record)
{
    // The url is the row's identity here, so these comparisons must use the same getters that
    // itemList and avatarItemInfo fill in. Spacers and the order row have an empty url and do
    // nothing. A url without a branch, such as "jvsh_family_add", goes to the last one and is
    // opened with the row's own "param".
    std::string url = record["url"].stringValue();
    if (url == getMessageCenterRoute()) {
        jv_userCenterEvent(JV_EVENT_10000273);
        gotoMessageCenter();
    } else if (url == getHelpCenterRoute()) {
        jv_userCenterEvent(JV_EVENT_10000274);
        gotoHelpCenter();
    } else if (url == getUserInfoRoute()) {
        jv_userCenterEvent(JV_EVENT_10000271);
        gotoUserInfo();
    } else if (url == "jvsh_house_manage") {
        jv_userCenterEvent(JV_EVENT_10000272);
        gotoHouseManager();
    } else if (url == getMoreServiceRoute()) {
        jv_userCenterEvent(JV_EVENT_10000276);
        gotoMoreService();
    } else if (url == getUserSettingRoute()) {
        jv_userCenterEvent(JV_EVENT_10000277);
        gotoUserSetting();
    } else if (!url.empty()) {
        openRoute(url, record["param"]);
    }
}

void JVSmartUserCenterBiz::gotoUserInfo() { openRoute(getUserInfoRoute()); }
void JVSmartUserCenterBiz::gotoHouseManager() { openRoute(getHouseManagerRoute(), getHouseManagerParams()); }
void JVSmartUserCenterBiz::gotoMessageCenter() { openRoute(getMessageCenterRoute()); }
void JVSmartUserCenterBiz::gotoMoreService() { openRoute(getMoreServiceRoute()); }
void JVSmartUserCenterBiz::gotoUserSetting() { openRoute(getUserSettingRoute()); }

void JVSmartUserCenterBiz::gotoHelpCenter()
{
    jv_userCenterEvent(JV_EVENT_MY_HELPCENTER);
    // The route is opened by its bare name with the parameters as a dictionary; the query form
    // from getHelpCenterRoute serves as the row's url. A tap on the row reports two events, one in
    // didSelectItem and one here.
    openRoute("helpCenter", Value::dict({ { "bizCode", "help_center" }, { "key", "main_page" } }));
}

void JVSmartUserCenterBiz::gotoJVScan()
{
    jv_userCenterEvent(JV_EVENT_MY_SCAN_CLICK);
    // The click is reported even when the configuration has no QR code scan; only the opening
    // depends on it.
    if (isConfigScan())
        openRoute("scan");
}

void JVSmartUserCenterBiz::getUserNewMessageRedDot()
{
    std::int64_t now = jv_meNowSeconds();
    // The stamp holds the later of the last fetch made here and the last move to the background.
    // With a one-minute limit and a stamp of 1000, a call at 1059 returns and one at 1060 fetches
    // and moves the stamp to 1060.
    if (now - m_lastEnterBackgroundTime < JVSmartUserCenterBadgeService::kThrottleSeconds)
        return;
    m_lastEnterBackgroundTime = now;
    JVSmartUserCenterBadgeService::sharedInstance()->getUserNewMessageRedDot();
}

void JVSmartUserCenterBiz::pushRedDotRefreshNotify()
{
    JVSmartUserCenterBadgeService::sharedInstance()->pushRedDotRefreshNotify();
}

void JVSmartUserCenterBiz::didBackFromMessageCenter()
{
    // Bypasses the stamp, because the messages may just have been read and the dot should not wait
    // out the limit.
    JVSmartUserCenterBadgeService::sharedInstance()->forciblyRefreshMessageRedDot();
}

void JVSmartUserCenterBiz::updateDataUserCenterList()
{
    // With no listener the profile request is spared.
    if (m_userCenterDelegate.expired())
        return;
    std::weak_ptr<JVSmartUserCenterBiz> weak = weak_from_this();
    JarvoSmartUser::sharedInstance()->updateUserInfo(
        [weak] {
            // Both are looked up again when the answer arrives, so the listener set at that moment
            // is told, and one gone meanwhile is skipped. A failed update leaves the list as it
            // is.
            if (auto self = weak.lock())
                if (auto delegate = self->m_userCenterDelegate.lock())
                    delegate->userCenterListShouldRefresh();
        },
        [](const NSError&) {});
}

void JVSmartUserCenterBiz::applicationDidBecomeActive()
{
    // Uses the same limit as the method it calls, which then sets the stamp.
    if (jv_meNowSeconds() - m_lastEnterBackgroundTime >= JVSmartUserCenterBadgeService::kThrottleSeconds)
        getUserNewMessageRedDot();
}

void JVSmartUserCenterBiz::applicationDidBecomeUnactive()
{
    // Overwrites the time of the last fetch, so the wait counts from leaving: a fetch at 1000,
    // leaving at 1050 and returning at 1070 gives 20 seconds and no new fetch.
    m_lastEnterBackgroundTime = jv_meNowSeconds();
}
