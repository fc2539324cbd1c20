/*
 * Puts a push on screen as a banner and, when it is tapped, opens its link through the app
 * delegate. Both showNotificationView forms end in the one that takes title and body, which finds
 * a host view, removes the banner still showing and wires up the new one. Host and banner are held
 * only weakly, so the service keeps neither alive.
 */
#include "features/messages/push/JVUserNotificationService.h"

#include "features/messages/push/JVPushNotificationView.h"
#include "features/messages/push/JVSmartPushNotificationModuleImpl.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_REGISTER_CLASS(JVUserNotificationService);

std::shared_ptr<JVUserNotificationService> JVUserNotificationService::sharedInstance()
{
    // The pointer is allocated once and never deleted, so the instance stays usable while other
    // static objects are destroyed at exit.
    static auto* instance = new std::shared_ptr<JVUserNotificationService>(std::make_shared<JVUserNotificationService>());
    return *instance;
}

void JVUserNotificationService::openLinkOfPush(const Value& payload)
{
    auto user = JarvoSmartUser::sharedInstance();
    // Signed out is passed as an empty uid, which linkToOpen refuses for every push.
    auto url = JVSmartPushNotificationModuleImpl::linkToOpen(payload, user->isLogin() ? user->uid() : std::string());
    if (!url)
        return;
    auto app = UIApplication::sharedApplication();
    auto bundle = NSBundle::mainBundle();
    // Without an application or a delegate nothing is opened. The app's own bundle identifier is
    // given as the source of the URL.
    if (auto delegate = app ? app->delegate() : nullptr)
        delegate->application_openURL_options(app, *url,
            Value::dict({ { "UIApplicationOpenURLOptionsSourceApplicationKey",
                bundle ? bundle->bundleIdentifier() : std::string() } }));
}

void JVUserNotificationService::showNotificationView(const Value& payload)
{
    // The alert may be a dictionary or plain text. With "alert": "Door open" the title is empty
    // and the body is "Door open".
    const Value& alert = payload["aps"]["alert"];
    std::string title = alert.isDictionary() ? alert["title"].stringValue() : std::string();
    std::string body = alert.isDictionary() ? alert["body"].stringValue() : alert.stringValue();
    showNotificationView(title, body, payload["link"].stringValue(), payload);
}

void JVUserNotificationService::showNotificationView(const std::string& title, const std::string& body,
    const std::string& link, const Value& payload)
{
    // A host that was set but has since been destroyed locks to null, and the key window takes
    // over again.
    std::shared_ptr<UIView> host = m_host.lock();
    if (!host)
        host = UIWindow::keyWindow();
    if (!host)
        return;
    // The old banner leaves before the new one is added, so two are never stacked on the host.
    if (auto shown = m_banner.lock())
        shown->removeFromSuperview();
    auto banner = JVPushNotificationView::make(title, body, link);
    std::weak_ptr<JVPushNotificationView> weakBanner = banner;
    // The block holds a copy of the payload and ignores its arguments. The account is therefore
    // checked at the tap, against whoever is signed in by then.
    banner->setClickBlock([payload](const std::string&, const std::string&, const std::string&) { openLinkOfPush(payload); });
    // The banner stores this block, so a shared pointer to itself in here would be a cycle that
    // keeps it alive for good.
    banner->setCompleteBlock([weakBanner] {
        if (auto gone = weakBanner.lock())
            gone->removeFromSuperview();
    });
    // Both blocks are in place before the banner joins the host, so nothing that starts from there
    // can find them unset.
    host->addSubview(banner);
    m_banner = banner;
}
