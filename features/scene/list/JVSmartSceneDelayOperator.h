#pragma once
// JVSmartSceneDelayOperator: one delayed call for the whole app. A new
// request replaces the pending one, whatever it was for, so a burst of
// reload notifications ends in one call, of the kind asked for last, the
// given delay after the last of them. The call runs on the main queue on
// the platform clock (tests move a ManualClock).
//
//   JVSmartSceneDelayOperator::sharedInstance()->addDelayOperation(0.5, [weak] { ... });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

class NSTimer;

class JVSmartSceneDelayOperator {
public:
    static std::shared_ptr<JVSmartSceneDelayOperator> sharedInstance();
    ~JVSmartSceneDelayOperator();

    void addDelayOperation(double seconds, std::function<void()> call);
    bool pending() const;
    // Drops the pending call (sign-out, tests).
    void cancel();

private:
    std::shared_ptr<NSTimer> m_timer;
    std::function<void()> m_call;
};
