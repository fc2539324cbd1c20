#pragma once
// NotificationService: what the notification extension does with one push
// before it is shown. It removes earlier notifications of the same push
// record, confirms the receipt to the cloud, fetches the pushes the signed-in
// user missed and posts them with their time in front of the title, and
// hands the push back unchanged once every missed one is posted, within
// kGuardSeconds.
//
//   auto service = NotificationService::make();
//   service->didReceiveNotificationRequest(request, [](const UNNotificationContent& shown) { ... });
//   ... run the main loop until service->flowEnded() ...
//
// The content handler runs exactly once, from whichever comes first: the
// end of the flow, the guard, or serviceExtensionTimeWillExpire(). The flow
// goes on after the guard and still posts what it fetches. A push addressed
// to another account than the signed-in one, or arriving while nobody is
// signed in, is handed back at once: no receipt or fetch is made for it.
//
// The SDK is started from the extension's own OEM configuration and the
// app group it shares with the app; the environment is the one the app
// stored there (JVSDKSettings::kSharedEnvKey), release when it stored none.
//
// Thread-safety: the platform may call in on any thread; blocks run on
// the main queue or on the notification centre's queue, so the handler is
// guarded by one flag. Blocks hold the service weakly.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "sdk/base/push/JVSmartPushConfirmProtocol.h"

class NotificationService : public NSObject {
    JV_CLASS(NotificationService, NSObject)
public:
    static constexpr double kGuardSeconds = 3.0;

    using ContentHandler = std::function<void(const UNNotificationContent&)>;
    // Starts the SDK for one push; the default is initial(). Tests give
    // their own.
    using Starter = std::function<void(NotificationService&)>;

    // Posts one missed push; the default adds it to the current centre,
    // whose completions may come in any order. Tests give their own.
    using Poster = std::function<void(UNNotificationRequest, std::function<void(const std::optional<NSError>&)>)>;

    static std::shared_ptr<NotificationService> make(Starter starter = nullptr,
        std::shared_ptr<JVSmartPushConfirmProtocol> receipts = nullptr);

    void didReceiveNotificationRequest(const UNNotificationRequest& request, ContentHandler contentHandler);
    void serviceExtensionTimeWillExpire();
    void setPoster(Poster poster) { m_poster = std::move(poster); }

    void initial();
    void removePushWithMsgId(const std::string& recordId);
    void handleFinish();
    std::shared_ptr<NSUserDefaults> groupUserDefault();

    // Whether the handler has run.
    bool contentHanded() const { return m_handed.load(); }
    // Whether the flow has no step left to run (its cloud calls and posts
    // are over); the guard may have handed the content earlier.
    bool flowEnded() const { return m_flowEnded.load(); }
    const UNNotificationContent& bestAttemptContent() const { return m_bestAttemptContent; }

    NotificationService(Starter starter, std::shared_ptr<JVSmartPushConfirmProtocol> receipts);
    NotificationService() : NotificationService(nullptr, nullptr) { }

private:
    void confirmAndCatchUp(const Value& payload);
    void endStrand();

    Starter m_starter;
    Poster m_poster;
    std::shared_ptr<JVSmartPushConfirmProtocol> m_receipts;
    std::mutex m_handlerLock;
    ContentHandler m_contentHandler;
    UNNotificationContent m_bestAttemptContent;
    std::string m_currentRequestId;
    std::shared_ptr<NSUserDefaults> m_groupUserDefault;
    std::atomic<bool> m_handed { false };
    std::atomic<bool> m_flowEnded { false };
    std::atomic<int> m_pendingStrands { 0 };
};
