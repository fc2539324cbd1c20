#pragma once
// JVSmartUserCenterBiz: the business side of the "me" tab, shared by the
// tab's screen and the account pages: the avatar row's record, the entry
// list and what a tap on each entry opens, the red dots' listeners and when
// the dots are fetched again.
//
//   auto biz = JVSmartUserCenterBiz::sharedInstance();
//   Value avatar = biz->avatarItemInfo();          // {"headIcon", "nickName", "userName", ...}
//   for (const Value& item : biz->itemList(false, false).arrayValue()) ...
//   biz->didSelectItem(item);                      // event + route
//
// Listeners are held weakly and replaced by whoever sets them last. Coming
// back to the foreground a minute or more after leaving fetches the dots
// again (platform clock); so does the screen's appearance, behind the badge
// service's own minute.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "features/account/me/JVUserCenterRedDotDelegates.h"
#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "platform/foundation/Value.h"

class JVSmartUserCenterBiz : public std::enable_shared_from_this<JVSmartUserCenterBiz> {
public:
    static std::shared_ptr<JVSmartUserCenterBiz> sharedInstance();

    void setBadgeDelegate(std::weak_ptr<JVTabBarBadgeRefreshProtocol> d) { m_badgeDelegate = std::move(d); }
    void setMessageDelegate(std::weak_ptr<JVMessageCenterRedDotRefreshProtocol> d) { m_messageDelegate = std::move(d); }
    void setHelpDelegate(std::weak_ptr<JVHelpCenterRedDotRefreshProtocol> d) { m_helpDelegate = std::move(d); }
    void setUserCenterDelegate(std::weak_ptr<JVUserCenterRefreshProtocol> d) { m_userCenterDelegate = std::move(d); }
    const std::weak_ptr<JVTabBarBadgeRefreshProtocol>& badgeDelegate() const { return m_badgeDelegate; }
    const std::weak_ptr<JVMessageCenterRedDotRefreshProtocol>& messageDelegate() const { return m_messageDelegate; }
    const std::weak_ptr<JVHelpCenterRedDotRefreshProtocol>& helpDelegate() const { return m_helpDelegate; }
    const std::weak_ptr<JVUserCenterRefreshProtocol>& userCenterDelegate() const { return m_userCenterDelegate; }

    bool shouldShow() const { return m_shouldShow; }
    void setShouldShow(bool show) { m_shouldShow = show; }
    std::int64_t lastEnterBackgroundTime() const { return m_lastEnterBackgroundTime; }

    // The avatar row: "headIcon", "nickName", "userName",
    // "accessibilityIdentifier" ("me_portrait") and "url" ("user").
    Value avatarItemInfo() const;
    // The ten records of the list ("text", "icon", "url", "show", ...), the
    // texts localised.
    Value itemList(bool showMoreService, bool showMallOrder) const;
    // A tap on an entry: its event and operation, or its route.
    void didSelectItem(const Value& item);

    static std::string getUserInfoRoute() { return "user"; }
    static std::string getMessageCenterRoute() { return JV_URL_MESSAGECENTER_MESSAGECENTER; }
    static std::string getHelpCenterRoute();
    static std::string getMoreServiceRoute() { return "settingMoreService"; }
    static std::string getUserSettingRoute() { return "jv_user_setting"; }
    static std::string getiWatchRoute() { return "watchManage"; }
    std::string getHouseManagerRoute() const;
    Value getHouseManagerParams() const;
    bool isConfigScan() const;

    void gotoUserInfo();
    void gotoHouseManager();
    void gotoMessageCenter();
    void gotoHelpCenter();
    void gotoMoreService();
    void gotoUserSetting();
    void gotoJVScan();

    void getUserNewMessageRedDot();
    void pushRedDotRefreshNotify();
    void didBackFromMessageCenter();
    void updateDataUserCenterList();
    void applicationDidBecomeActive();
    void applicationDidBecomeUnactive();

    // Observes the app's foreground and background and the profile
    // notifications; the shared instance does this once.
    void startObserving();
    // Tests start from a fresh state.
    void reset();

private:
    std::weak_ptr<JVTabBarBadgeRefreshProtocol> m_badgeDelegate;
    std::weak_ptr<JVMessageCenterRedDotRefreshProtocol> m_messageDelegate;
    std::weak_ptr<JVHelpCenterRedDotRefreshProtocol> m_helpDelegate;
    std::weak_ptr<JVUserCenterRefreshProtocol> m_userCenterDelegate;
    bool m_shouldShow { false };
    std::int64_t m_lastEnterBackgroundTime { 0 };
    std::shared_ptr<int> m_observerOwner;
};
