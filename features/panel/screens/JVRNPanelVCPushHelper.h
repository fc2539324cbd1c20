#pragma once
// JVRNPanelVCPushHelper: keeps a new script panel screen off screen until
// its content has shown (or a maximum delay has passed) and, optionally, a
// minimum time has passed, so nobody sees an empty panel. It holds one
// screen at a time; the panel factory refuses new panels while it does.
//
//   JVRNPanelVCPushHelper::pushRNPanelVC(screen, true, 0.2, 0.5, [] { ... });
//   // content shown at 0.1 s -> pushed without the mask at 0.2 s
//   // nothing by 0.5 s        -> pushed with the mask at 0.5 s
//
// The script runtime posts kJVRCTContentDidAppearNotification with the
// screen's root view as object when the panel first draws. Timers run on
// the platform clock.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/uikit/controllers/UIViewController.h"

inline constexpr const char* kJVRCTContentDidAppearNotification = kScriptContentDidAppearNotification;

// What the helper needs of a script panel screen.
class JVPanelLoadingScreen {
public:
    virtual ~JVPanelLoadingScreen() = default;
    // The runtime's root view once the screen has loaded; the object of the
    // content notification.
    virtual std::shared_ptr<NSObject> panelRootView() const = 0;
    // Whether the screen covers itself with its load mask when it appears.
    virtual void setShowLoading(bool showLoading) = 0;
};

class JVRNPanelVCPushHelper : public std::enable_shared_from_this<JVRNPanelVCPushHelper> {
public:
    using CompleteBlock = std::function<void()>;
    // Puts the screen on screen; by default onto the navigation controller
    // of the top screen, animated.
    using Pusher = std::function<void(const std::shared_ptr<UIViewController>& screen)>;

    static constexpr std::int64_t kStateContentShown = 1;
    static constexpr std::int64_t kStateMinimumWaited = 2;

    static std::shared_ptr<JVRNPanelVCPushHelper> instance();

    bool isBusy() const { return m_pushId != 0; }

    // Normalises the times (maximum := max(wait, max), 0.3 when negative;
    // wait := min(wait, max), 0 when negative) and hands over to the
    // shared helper.
    static void pushRNPanelVC(const std::shared_ptr<UIViewController>& screen, bool pushUntilLoaded,
        double waitAtLeastTime, double maxPushDelay, CompleteBlock completeBlock);
    // Ignored (the screen dropped, the block not called) while busy.
    void pushRNPanelVC_instance(const std::shared_ptr<UIViewController>& screen, bool pushUntilLoaded,
        double waitAtLeastTime, double maxPushDelay, CompleteBlock completeBlock);

    void setPusher(Pusher pusher) { m_pusher = std::move(pusher); }
    std::shared_ptr<UIViewController> currentVC() const { return m_currentVC; }

    void pushStateChanged(std::int64_t bit);
    void pushVcWithLoading(bool showLoading);
    void rnRootContentViewDidAppear(const std::shared_ptr<NSObject>& rootView);

private:
    void observe();

    std::uint64_t m_pushId { 0 };
    std::uint64_t m_nextPushId { 1 };
    std::shared_ptr<UIViewController> m_currentVC;
    std::int64_t m_currentState { 0 };
    CompleteBlock m_completeBlock;
    Pusher m_pusher;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
