/*
 * A repeating timer compares the time since the last beat with the waiting time; a non-null
 * m_timer means the countdown runs.
 */
#include "features/ota/general/JVOTAHeartBeat.h"

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"

namespace {

std::int64_t wholeSecondsNow()
{
    return std::int64_t(Clock::current().wallNow());
}

} // namespace

std::shared_ptr<JVOTAHeartBeat> JVOTAHeartBeat::make(std::int64_t waitingTime, std::function<void()> completion)
{
    auto beat = std::make_shared<JVOTAHeartBeat>();
    beat->m_waitingTime = waitingTime;
    beat->m_completion = std::move(completion);
    return beat;
}

JVOTAHeartBeat::~JVOTAHeartBeat()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVOTAHeartBeat::start()
{
    // Without this a second start would leave the earlier timer ticking as well.
    stop();
    m_lastTime = wholeSecondsNow();
    std::weak_ptr<JVOTAHeartBeat> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(m_timeInterval, true, DispatchQueue::main(), [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

void JVOTAHeartBeat::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JVOTAHeartBeat::heartBeat()
{
    if (!m_timer) {
        start();
        return;
    }
    // The timer keeps its rhythm: with 10 s to wait, looks every 3 s and a beat at 7 s, the look
    // at 15 s sees 8 and the one at 18 s sees 11 and fires.
    m_lastTime = wholeSecondsNow();
}

bool JVOTAHeartBeat::isBeating() const
{
    return m_timer != nullptr;
}

void JVOTAHeartBeat::tick()
{
    std::int64_t elapsed = wholeSecondsNow() - m_lastTime;
    JVLOG(1, "OtherModule", "heart beat current time interval: %lld waiting time: %lld", (long long)elapsed,
        (long long)m_waitingTime);
    if (elapsed < m_waitingTime)
        return;
    JVLOG(1, "OtherModule", "heart beat timeout");
    // The completion may drop the last reference to this countdown.
    auto keep = shared_from_this();
    auto completion = m_completion;
    // Comes before the completion, which may start the countdown again; stopping afterwards would
    // cancel that new run.
    stop();
    if (completion)
        completion();
}
