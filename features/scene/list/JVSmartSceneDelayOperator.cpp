/*
 * Holds at most one timer and one call; when the timer fires, the call moves to the main queue.
 */
#include "features/scene/list/JVSmartSceneDelayOperator.h"

#include "platform/foundation/Dispatch.h"

std::shared_ptr<JVSmartSceneDelayOperator> JVSmartSceneDelayOperator::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVSmartSceneDelayOperator>());
    return instance;
}

// The timer's block holds a bare this, so the timer has to be stopped before the object goes.
JVSmartSceneDelayOperator::~JVSmartSceneDelayOperator() { cancel(); }

void JVSmartSceneDelayOperator::addDelayOperation(double seconds, std::function<void()> call)
{
    cancel();
    m_call = std::move(call);
    m_timer = NSTimer::scheduledTimer(seconds, false, [this] {
        m_timer.reset();
        auto call = std::move(m_call);
        m_call = nullptr;
        // At the next turn, as the call may ask for another delay.
        if (call)
            DispatchQueue::main()->async(std::move(call));
    });
}

// False once the timer has fired, even if the call is still queued; cancel no longer reaches it
// then.
bool JVSmartSceneDelayOperator::pending() const { return m_timer != nullptr; }

void JVSmartSceneDelayOperator::cancel()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_call = nullptr;
}
