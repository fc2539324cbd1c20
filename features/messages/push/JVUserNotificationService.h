#pragma once
// JVUserNotificationService: shows the in-app banner for a push that
// arrives while the app is in the foreground, on the key window. One banner
// at a time: a newer push takes the place of the one showing. A tap on the
// banner opens the push's link as the push module does (only for the
// account the push is addressed to).
//
//   JVUserNotificationService::sharedInstance()->showNotificationView(payload);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVPushNotificationView;
class UIView;

class JVUserNotificationService : public NSObject {
    JV_CLASS(JVUserNotificationService, NSObject)
public:
    static std::shared_ptr<JVUserNotificationService> sharedInstance();

    // The banner of `payload` ("aps"."alert" title and body, "link").
    void showNotificationView(const Value& payload);
    void showNotificationView(const std::string& title, const std::string& body, const std::string& link,
        const Value& payload);
    // The banner showing now, or nullptr (tests).
    std::shared_ptr<JVPushNotificationView> currentBanner() const { return m_banner.lock(); }
    // Where banners go: the key window unless set (tests).
    void setHostView(std::weak_ptr<UIView> host) { m_host = std::move(host); }

    // Opens the push's link through the app delegate, as an outside link;
    // nothing for a push addressed to another account or signed out.
    static void openLinkOfPush(const Value& payload);

private:
    std::weak_ptr<JVPushNotificationView> m_banner;
    std::weak_ptr<UIView> m_host;
};
