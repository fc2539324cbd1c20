#pragma once
// JVSmartUserCenterBadgeService: the "me" tab's three red dots (the tab
// badge, the message centre's and the help centre's), fetched with one
// batch of three cloud calls, kept per user in the key-value store and
// handed to the listeners of JVSmartUserCenterBiz.
//
//   auto badges = JVSmartUserCenterBadgeService::sharedInstance();
//   badges->getUserNewMessageRedDot();   // at most once a minute, then push
//   badges->messageTips();               // the stored message dot
//
// A tip is on when its key ("kDefaultMessageTips" + uid, ...) holds "1"; an
// off tip is removed. The tab badge is on when any of the three answers is
// positive, so a new message or feedback answer shows on the tab as well.
// The minute runs on the platform clock (JV_TimestampSEC).
//
// Thread-safety: main thread only; the cloud's answers arrive there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVSmartUserCenterBadgeService : public std::enable_shared_from_this<JVSmartUserCenterBadgeService> {
public:
    static constexpr std::int64_t kThrottleSeconds = 60;
    static constexpr const char* kProfileTipsKey = "kDefaultProfileTips";
    static constexpr const char* kMessageTipsKey = "kDefaultMessageTips";
    static constexpr const char* kHelpCenterTipsKey = "kDefaultHelpCenterTips";
    static constexpr const char* kMessageTimesKey = "kDefaultMessageTimes";

    static std::shared_ptr<JVSmartUserCenterBadgeService> sharedInstance();

    // Exactly one of the blocks runs, once: success when all three calls
    // answered, failure otherwise (the tips of the calls that answered are
    // kept either way).
    void getUsercenterByBatchWithSuccess(std::function<void()> success, std::function<void(const NSError&)> failure);
    // Fetches when the last successful refresh is a minute old or more;
    // otherwise shows the stored tips again.
    void getUserNewMessageRedDot();
    void forciblyRefreshMessageRedDot();
    void pushRedDotRefreshNotify();

    bool profileTips() const;
    bool messageTips() const;
    bool helpCenterTips() const;
    void clearProfileTips();
    void updateMessageTime();

    std::int64_t lastRefreshRedDotTime() const { return m_lastRefreshRedDotTime; }
    // Tests start from a fresh state.
    void reset();

private:
    std::shared_ptr<JarvoSmartRequest> request();

    std::shared_ptr<JarvoSmartRequest> m_request;
    std::int64_t m_lastRefreshRedDotTime { 0 };
};
