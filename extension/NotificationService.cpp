/*
 * Handles one incoming push: it starts the SDK, removes delivered copies of the same push,
 * confirms receipt to the cloud and posts the pushes that were missed. The duplicate removal and
 * the cloud flow run as two strands, and m_flowEnded is set once both are over. Apart from that,
 * the push's content goes back through handleFinish, which may be reached from several places, yet
 * only its first call has an effect. Callbacks hold the service weakly and do nothing once it is
 * gone.
 */
#include "extension/NotificationService.h"

#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/push/JVSmartPushNotificationBaseService.h"

JV_REGISTER_CLASS(NotificationService);

namespace {

// The flow's two strands: the duplicate removal and the cloud flow.
constexpr int kStrands = 2;

} // namespace

std::shared_ptr<NotificationService> NotificationService::make(Starter starter,
    std::shared_ptr<JVSmartPushConfirmProtocol> receipts)
{
    return std::make_shared<NotificationService>(std::move(starter), std::move(receipts));
}

// Without a receipts object the shared push service is used; without a starter,
// didReceiveNotificationRequest falls back to initial().
NotificationService::NotificationService(Starter starter, std::shared_ptr<JVSmartPushConfirmProtocol> receipts)
    : m_starter(std::move(starter))
    , m_receipts(receipts ? std::move(receipts) : JVSmartPushNotificationBaseService::shareInstance())
{
}

std::shared_ptr<NSUserDefaults> NotificationService::groupUserDefault()
{
    // Only a success is kept: while no group name is known this returns null, and the next call
    // tries again.
    if (!m_groupUserDefault) {
        auto oem = JVCustomConfig::sharedInstance();
        std::string group = oem ? oem->appGroupName().value_or("") : std::string();
        if (!group.empty())
            m_groupUserDefault = NSUserDefaults::initWithSuiteName(group);
    }
    return m_groupUserDefault;
}

void NotificationService::initial()
{
    auto oem = JVCustomConfig::sharedInstance();
    auto sdk = JarvoSmartSDK::sharedInstance();
    std::string group = oem ? oem->appGroupName().value_or("") : std::string();
    sdk->setAppGroupId(group);
    UNUserNotificationCenter::setSharedContainerGroup(group);
    std::int64_t env = JarvoSmartSDK::kEnvRelease;
    // The release environment stays unless the group's defaults hold an integer under this key.
    // The type is tested first because integerForKey gives 0 for a missing key, which would pass
    // for a stored choice.
    if (auto defaults = groupUserDefault(); defaults && defaults->objectForKey(JVSDKSettings::kSharedEnvKey).isInteger())
        env = defaults->integerForKey(JVSDKSettings::kSharedEnvKey);
    sdk->setEnv(env);
    // A failed start leaves the requests to fail; the push is still shown.
    (void)sdk->startWithAppKey(oem ? oem->jvAppKey().value_or("") : std::string(),
        oem ? oem->jvAppSecret().value_or("") : std::string());
}

void NotificationService::didReceiveNotificationRequest(const UNNotificationRequest& request,
    ContentHandler contentHandler)
{
    {
        // handleFinish takes the handler under the same lock, as the system's expiry call can come
        // on another thread.
        std::lock_guard guard(m_handlerLock);
        m_contentHandler = std::move(contentHandler);
    }
    m_bestAttemptContent = request.content;
    m_currentRequestId = request.identifier;
    if (m_starter)
        m_starter(*this);
    else
        initial();

    const Value& payload = m_bestAttemptContent.userInfo;
    const Value& recordId = payload["pushRecordId"];
    // Without a record id there is nothing to match duplicates by, so neither strand starts and
    // the flow ends here.
    if (!recordId.isString() || recordId.stringValue().empty()) {
        handleFinish();
        m_flowEnded = true;
        return;
    }
    // Set before either strand starts, since a strand that finished at once would otherwise count
    // down from the wrong number.
    m_pendingStrands = kStrands;
    removePushWithMsgId(recordId.stringValue());

    // Only the signed-in account's pushes are confirmed and caught up on:
    // a receipt for someone else's push would be sent under this session.
    auto user = JarvoSmartUser::sharedInstance();
    const Value& addressee = payload["uid"];
    // A missing, empty or non-string uid counts as the current account's push; only a different
    // uid makes it someone else's.
    bool forOther = addressee.isString() && !addressee.stringValue().empty() && addressee.stringValue() != user->uid();
    if (!user->isLogin() || forOther) {
        handleFinish();
        // Stands for the cloud strand, which is not started: the count goes from 2 to 1, and the
        // duplicate removal brings it to 0.
        endStrand();
        return;
    }
    confirmAndCatchUp(payload);
    // Limits how long the cloud can hold the push back. It hands over the content but ends no
    // strand, so the cloud flow may still finish afterwards.
    DispatchQueue::main()->after(kGuardSeconds, [weak = weakFromThis<NotificationService>()] {
        if (auto self = weak.lock())
            self->handleFinish();
    });
}

// Runs the cloud strand as a chain: receipt, then fetch, then posts. Each way out, whether
// refused, failed, nothing missed or all posted, calls handleFinish and then endStrand once; a new
// exit has to do the same, or m_flowEnded is never set.
void NotificationService::confirmAndCatchUp(const Value& payload)
{
    auto weak = weakFromThis<NotificationService>();
    auto receipts = m_receipts;
    // payload is captured by value because the reference points into this object's own content,
    // which may be gone when the answer comes.
    receipts->comfirmRemoteNotificationReceived(payload,
        [weak, receipts, payload](bool accepted) {
            auto self = weak.lock();
            if (!self)
                return;
            if (!accepted) {
                self->handleFinish();
                self->endStrand();
                return;
            }
            receipts->fetchUnconfirmedRemoteNotificationWithReceived(payload, jv_pushTimePrefix,
                [weak](std::vector<UNNotificationRequest> requests) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    // Needs its own exit: with no posts, no callback would ever bring the counter
                    // below to zero.
                    if (requests.empty()) {
                        self->handleFinish();
                        self->endStrand();
                        return;
                    }
                    // The content goes back when every post has landed, not
                    // when the last one sent has: the process may end then.
                    auto left = std::make_shared<std::atomic<std::size_t>>(requests.size());
                    // A poster that has been set takes the place of the notification centre.
                    Poster post = self->m_poster;
                    if (!post)
                        post = [centre = UNUserNotificationCenter::currentNotificationCenter()](
                                   UNNotificationRequest request, std::function<void(const std::optional<NSError>&)> done) {
                            centre->addNotificationRequest(std::move(request), std::move(done));
                        };
                    for (auto& request : requests) {
                        post(std::move(request), [weak, left](const std::optional<NSError>&) {
                            // With three posts the counter goes 3, 2, 1, 0, and just one callback
                            // sees the 0. A post that failed counts as landed too, so an error
                            // cannot hold the content back.
                            if (--*left != 0)
                                return;
                            if (auto self = weak.lock()) {
                                self->handleFinish();
                                self->endStrand();
                            }
                        });
                    }
                },
                [weak](const NSError&) {
                    if (auto self = weak.lock()) {
                        self->handleFinish();
                        self->endStrand();
                    }
                });
        },
        [weak](const NSError&) {
            if (auto self = weak.lock()) {
                self->handleFinish();
                self->endStrand();
            }
        });
}

void NotificationService::removePushWithMsgId(const std::string& recordId)
{
    auto centre = UNUserNotificationCenter::currentNotificationCenter();
    centre->getDeliveredNotificationsWithCompletionHandler(
        [weak = weakFromThis<NotificationService>(), recordId, centre](std::vector<UNNotification> delivered) {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<std::string> duplicates;
            for (const auto& n : delivered) {
                const Value& other = n.request.content.userInfo["pushRecordId"];
                // The current request is left out, or the push being handled could remove itself.
                // If "A" was delivered with the same record id and "B" is being handled, only "A"
                // goes.
                if (other.isString() && other.stringValue() == recordId && n.request.identifier != self->m_currentRequestId)
                    duplicates.push_back(n.request.identifier);
            }
            if (!duplicates.empty())
                centre->removeDeliveredNotificationsWithIdentifiers(std::move(duplicates));
            // Reached with or without duplicates, so this strand is counted off either way.
            self->endStrand();
        });
}

// The exchange lets the first caller through and turns later ones away. The handler is moved out
// under the lock but called after it is released, so a handler that leads back here does not
// deadlock.
void NotificationService::handleFinish()
{
    ContentHandler handler;
    {
        std::lock_guard guard(m_handlerLock);
        if (m_handed.exchange(true))
            return;
        handler = std::move(m_contentHandler);
    }
    if (handler)
        handler(m_bestAttemptContent);
}

void NotificationService::serviceExtensionTimeWillExpire()
{
    // Out of time: the content goes back as it stands. Strands still running are not counted off
    // here.
    handleFinish();
}

// To be called once per strand; a second call for the same strand would mark the flow as ended
// while the other still runs.
void NotificationService::endStrand()
{
    if (--m_pendingStrands == 0)
        m_flowEnded = true;
}
