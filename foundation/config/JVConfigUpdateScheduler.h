#pragma once
// JVConfigUpdateScheduler: when the hub's remote updates run.
//
// It triggers one update as soon as it is made (queued on the main queue),
// then one each time the application will enter the foreground, when more
// than the minimum interval has passed since the last trigger. The interval
// is the remote value mosaiq/config/wait (default 180 s) and follows it
// when a merge changes it. Time is read from the platform clock.
//
//   auto s = JVConfigUpdateScheduler::create([weak] { if (auto h = weak.lock()) h->update(); }, hub);
//
// Thread-safety: make it and post the foreground notification on the main
// thread.

#include <functional>
#include <memory>

#include "foundation/config/JVConfigObject.h"
#include "platform/foundation/Dispatch.h"

class JVConfigHubInternal;
struct NSNotification;

inline constexpr const char* kJVApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";

class JVConfigUpdateScheduler : public std::enable_shared_from_this<JVConfigUpdateScheduler> {
public:
    static constexpr double kDefaultMinUpdateInterval = 180;

    // initWithUpdateTrigger:; the interval value is read through `hub`
    // (the shared hub when null).
    static std::shared_ptr<JVConfigUpdateScheduler> create(Task trigger,
        std::shared_ptr<JVConfigHubInternal> hub = nullptr);
    ~JVConfigUpdateScheduler();

    void setupScheduler();
    // The foreground handler (named as the platform's original names it).
    void applicationDidEnterBackground(const NSNotification& notification);

    double minUpdateInterval() const;
    double lastUpdateTriggerTime() const;
    const std::shared_ptr<JVConfigObject>& hubConfig() const { return m_hubConfig; }

    // Prefer create(); public for std::make_shared.
    explicit JVConfigUpdateScheduler(Task trigger);

private:
    Task m_triggerBlock;
    std::shared_ptr<JVConfigObject> m_hubConfig;
    mutable std::mutex m_lock;
    double m_minUpdateInterval { kDefaultMinUpdateInterval };
    double m_lastUpdateTriggerTime { 0 };
};
