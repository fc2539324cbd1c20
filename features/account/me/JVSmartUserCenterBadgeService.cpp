#include "features/account/me/JVSmartUserCenterBadgeService.h"

#include <cmath>

#include "features/account/me/JVMeClock.h"
#include "features/account/me/JVSmartUserCenterBiz.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogger.h"
#include "sdk/base/account/JarvoSmartUser.h"

namespace {

std::string tipKey(const char* prefix)
{
    return prefix + JarvoSmartUser::sharedInstance()->uid();
}

void setTip(const char* prefix, bool on)
{
    if (on)
        JVSLKVOperator::setStringValue_forKey(Value("1"), tipKey(prefix));
    else
        JVSLKVOperator::removeValueForKey(tipKey(prefix));
}

bool readTip(const char* prefix)
{
    return JVSLKVOperator::textIntValue(JVSLKVOperator::stringValueForKey(tipKey(prefix)).stringValue()) == 1;
}

bool anyValueIsOne(const Value& kinds)
{
    if (!kinds.isDictionary())
        return false;
    for (const auto& [kind, flag] : kinds.dictionaryValue())
        if ((flag.isBool() && flag.boolValue()) || (flag.isInteger() && flag.intValue() == 1))
            return true;
    return false;
}

// What one refresh learnt so far; the tab badge is the OR of the answers.
struct BatchState {
    bool anyPositive { false };
    bool finished { false };
    std::optional<NSError> firstError;
};

} // namespace

std::shared_ptr<JVSmartUserCenterBadgeService> JVSmartUserCenterBadgeService::sharedInstance()
{
    static const auto& instance = *new auto(std::make_shared<JVSmartUserCenterBadgeService>());
    return instance;
}

std::shared_ptr<JarvoSmartRequest> JVSmartUserCenterBadgeService::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

void JVSmartUserCenterBadgeService::reset()
{
    m_request.reset();
    m_lastRefreshRedDotTime = 0;
}

void JVSmartUserCenterBadgeService::getUsercenterByBatchWithSuccess(std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    auto state = std::make_shared<BatchState>();
    auto answered = [state](bool positive) {
        state->anyPositive = state->anyPositive || positive;
        setTip(kProfileTipsKey, state->anyPositive);
    };
    auto subFailure = [state](const NSError& error) {
        if (!state->firstError)
            state->firstError = error;
    };
    auto batch = request();
    batch->addMergeRequestWithApiName("jarvo.m.msg.new", Value::dict(), "1.0",
        [answered](const Value& result) {
            bool positive = anyValueIsOne(result);
            setTip(kMessageTipsKey, positive);
            answered(positive);
        },
        subFailure);
    batch->addMergeRequestWithApiName("jarvo.council.feedback.unread.count", Value::dict(), "1.0",
        [answered](const Value& result) {
            bool positive = result.intValue() >= 1;
            setTip(kHelpCenterTipsKey, positive);
            answered(positive);
        },
        subFailure);
    batch->addMergeRequestWithApiName("jarvo.m.user.msg.new", Value::dict(), "1.0",
        [answered](const Value& result) { answered(result.isInteger() && result.intValue() == 1); }, subFailure);
    JVLogger_impl(1, "OtherModule", __FILE__, __func__, __LINE__, "usercenter batch api start request");
    batch->sendMergeRequestWithSuccess(
        [state, success, failure](const Value& responses) {
            if (state->finished)
                return;
            state->finished = true;
            bool allAnswered = responses.isArray() && responses.arrayValue().size() == 3;
            for (const auto& response : responses.arrayValue())
                allAnswered = allAnswered && response["success"].isBool() && response["success"].boolValue();
            if (allAnswered && !state->firstError) {
                if (success)
                    success();
            } else if (failure) {
                failure(state->firstError.value_or(NSError("JVUserCenterErrorDomain", 1, "the red-dot batch was incomplete")));
            }
        },
        [state, failure](const NSError& error) {
            if (state->finished)
                return;
            state->finished = true;
            if (failure)
                failure(error);
        });
}

void JVSmartUserCenterBadgeService::getUserNewMessageRedDot()
{
    std::int64_t now = jv_meNowSeconds();
    if (now - m_lastRefreshRedDotTime < kThrottleSeconds) {
        pushRedDotRefreshNotify();
        return;
    }
    std::weak_ptr<JVSmartUserCenterBadgeService> weak = weak_from_this();
    getUsercenterByBatchWithSuccess(
        [weak, now] {
            if (auto self = weak.lock()) {
                self->m_lastRefreshRedDotTime = now;
                self->pushRedDotRefreshNotify();
            }
        },
        nullptr);
}

void JVSmartUserCenterBadgeService::forciblyRefreshMessageRedDot()
{
    std::weak_ptr<JVSmartUserCenterBadgeService> weak = weak_from_this();
    getUsercenterByBatchWithSuccess(
        [weak] {
            if (auto self = weak.lock())
                self->pushRedDotRefreshNotify();
        },
        nullptr);
}

void JVSmartUserCenterBadgeService::pushRedDotRefreshNotify()
{
    auto biz = JVSmartUserCenterBiz::sharedInstance();
    if (auto badge = biz->badgeDelegate().lock())
        badge->didNotifyTabBarBadgeRefresh(profileTips());
    if (auto message = biz->messageDelegate().lock())
        message->didNotifyMessageCenterRedDotRefresh(messageTips());
    if (auto help = biz->helpDelegate().lock())
        help->didNotifyHelpCenterRedDotRefresh(helpCenterTips());
}

bool JVSmartUserCenterBadgeService::profileTips() const { return readTip(kProfileTipsKey); }
bool JVSmartUserCenterBadgeService::messageTips() const { return readTip(kMessageTipsKey); }
bool JVSmartUserCenterBadgeService::helpCenterTips() const { return readTip(kHelpCenterTipsKey); }

void JVSmartUserCenterBadgeService::clearProfileTips()
{
    JVSLKVOperator::removeValueForKeys({ tipKey(kProfileTipsKey), tipKey(kMessageTipsKey), tipKey(kHelpCenterTipsKey) });
}

void JVSmartUserCenterBadgeService::updateMessageTime()
{
    JVSLKVOperator::setNumberValue(Value(jv_meNowSeconds()), kMessageTimesKey);
}
