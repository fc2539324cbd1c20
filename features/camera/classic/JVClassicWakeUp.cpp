/*
 * Wakes a battery camera and connects it, reporting the outcome to a weakly held delegate. start()
 * picks a plain connection, one wake command with a time limit, or a burst of commands alongside
 * retried connections. While m_awaking is set, the wake-up ends by a camera report, a connection,
 * a failed single command, the limit or cancel(). Callbacks compare m_generation with the number
 * they captured, so those of an earlier start fall silent. Wake command counts are shared by all
 * instances, keyed by device id.
 */
#include "features/camera/classic/JVClassicWakeUp.h"

#include <algorithm>
#include <cmath>

namespace {

void invalidate(std::shared_ptr<NSTimer>& timer)
{
    if (timer)
        timer->invalidate();
    timer.reset();
}

} // namespace

std::map<std::string, int>& JVClassicWakeUp::counters()
{
    static std::map<std::string, int> left;
    return left;
}

int JVClassicWakeUp::commandsLeft(const std::string& devId)
{
    // find() instead of [] keeps a mere question from adding an entry for the device.
    auto found = counters().find(devId);
    return found == counters().end() ? kBurstCommands : found->second;
}

// Gives 0.25, 0.5, 1, 2, 2... seconds for attempts 0, 1, 2, 3, 4... Capping the exponent at 16
// keeps pow() small however long the retries go on.
double JVClassicWakeUp::retryPause(unsigned attempt)
{
    return std::min(kLongestRetryPause, kFirstRetryPause * std::pow(2.0, double(std::min(attempt, 16u))));
}

JVClassicWakeUp::JVClassicWakeUp(std::string devId, Hooks hooks, std::weak_ptr<JVClassicWakeUpDelegate> delegate)
    : m_devId(std::move(devId))
    , m_hooks(std::move(hooks))
    , m_delegate(std::move(delegate))
{
}

JVClassicWakeUp::~JVClassicWakeUp()
{
    *m_alive = false;
    cancel();
}

void JVClassicWakeUp::start(Road road, bool asleep)
{
    // Must come before the generation is read: cancel() bumps it, and a number captured earlier
    // would silence this start's own callbacks.
    cancel();
    std::uint64_t generation = m_generation;
    std::weak_ptr<bool> alive = m_alive;
    auto current = [this, alive, generation] { return !alive.expired() && m_generation == generation; };
    if (road == Road::Single && !asleep) {
        m_hooks.connect(
            [this, current] {
                if (!current())
                    return;
                m_awaking = false;
                if (auto d = delegate())
                    d->wakeUpDidConnect();
            },
            [this, current](const NSError& error) {
                if (!current())
                    return;
                if (auto d = delegate())
                    d->wakeUpConnectFailed(error);
            });
        return;
    }
    // Set before any hook runs, because a hook may fail at once and its failure block reads this
    // flag to choose between retrying and giving up.
    m_awaking = true;
    if (road == Road::Single)
        return awakeDeviceOnce();
    startAwakeTimer();
    connectWithRetries(0);
}

void JVClassicWakeUp::awakeDeviceOnce()
{
    std::uint64_t generation = m_generation;
    std::weak_ptr<bool> alive = m_alive;
    auto current = [this, alive, generation] { return !alive.expired() && m_generation == generation; };
    // Waiting from the start: a report that beats the send's answer
    // still counts.
    if (auto d = delegate())
        d->wakeUpWillWake();
    armLimit(kSingleLimit);
    m_hooks.sendWake(nullptr, [this, current](const NSError&) {
        if (!current() || !m_awaking)
            return;
        m_awaking = false;
        invalidate(m_limitTimer);
        // A refused command does not matter when the link is already up, so no failure is reported
        // then.
        if (m_hooks.isConnected && m_hooks.isConnected())
            return;
        if (auto d = delegate())
            d->wakeUpDidFail();
    });
}

void JVClassicWakeUp::connectWithRetries(unsigned attempt)
{
    std::uint64_t generation = m_generation;
    std::weak_ptr<bool> alive = m_alive;
    auto current = [this, alive, generation] { return !alive.expired() && m_generation == generation; };
    m_hooks.connect(
        [this, current] {
            if (!current())
                return;
            invalidate(m_limitTimer);
            stopAwakeTimer();
            m_awaking = false;
            m_retryOnceAwake = false;
            if (auto d = delegate())
                d->wakeUpDidConnect();
        },
        [this, current, attempt](const NSError& error) {
            if (!current())
                return;
            if (!m_awaking) {
                // An attempt begun while the camera slept is refused even
                // when its "awake" report comes before the refusal; the
                // camera is awake now, so it gets one more attempt.
                if (m_retryOnceAwake) {
                    // Cleared first, so a second refusal goes to the delegate instead of looping.
                    // This attempt starts without a pause.
                    m_retryOnceAwake = false;
                    return connectWithRetries(attempt + 1);
                }
                if (auto d = delegate())
                    d->wakeUpConnectFailed(error);
                return;
            }
            // With attempts refused at once, the pauses 0.25, 0.5, 1, 2, 2, 2, 2 add up to 9.75 s,
            // so seven retries fit within the 10 s limit.
            m_retryTimer = NSTimer::scheduledTimer(retryPause(attempt), false, [this, current, attempt] {
                if (!current())
                    return;
                m_retryTimer.reset();
                // A wake command lost on its way (sent before the broker
                // link was up, say) must not leave the camera asleep.
                m_hooks.sendWake(nullptr, nullptr);
                connectWithRetries(attempt + 1);
            });
        });
}

void JVClassicWakeUp::startAwakeTimer()
{
    stopAwakeTimer();
    counters().try_emplace(m_devId, kBurstCommands);
    // The first command goes out at once. The count then falls from 3 to 2, and the ticks at 0.1 s
    // and 0.2 s bring it to 0; the tick at 0.3 s ends the timer.
    awakeTimerAction();
    std::weak_ptr<bool> alive = m_alive;
    m_awakeTimer = NSTimer::scheduledTimer(kBurstInterval, true, [this, alive] {
            if (!alive.expired())
                awakeTimerAction();
        });
    armLimit(kBurstLimit);
}

void JVClassicWakeUp::awakeTimerAction()
{
    int& left = counters()[m_devId];
    if (left >= 1) {
        m_hooks.sendWake(nullptr, nullptr);
        --left;
        return;
    }
    stopAwakeTimer();
}

void JVClassicWakeUp::stopAwakeTimer()
{
    invalidate(m_awakeTimer);
    // Refilled on each stop, so the next burst of this device starts from three again.
    counters()[m_devId] = kBurstCommands;
}

void JVClassicWakeUp::armLimit(double seconds)
{
    invalidate(m_limitTimer);
    std::uint64_t generation = m_generation;
    std::weak_ptr<bool> alive = m_alive;
    m_limitTimer = NSTimer::scheduledTimer(seconds, false, [this, alive, generation] {
        if (!alive.expired() && m_generation == generation)
            awakeTimeOut();
    });
}

void JVClassicWakeUp::awakeTimeOut()
{
    // Everything is stopped before the delegate hears of it, so the delegate may call start() from
    // wakeUpDidFail(). The generation stays as it was: a connection attempt still running can
    // report its result later.
    m_limitTimer.reset();
    invalidate(m_retryTimer);
    stopAwakeTimer();
    m_awaking = false;
    if (auto d = delegate())
        d->wakeUpDidFail();
}

void JVClassicWakeUp::awakeReported(bool awake)
{
    if (!m_awaking)
        return;
    invalidate(m_limitTimer);
    invalidate(m_retryTimer);
    stopAwakeTimer();
    m_awaking = false;
    auto d = delegate();
    if (!d)
        return;
    if (!awake)
        return d->wakeUpDidFail();
    bool connecting = m_hooks.isConnecting && m_hooks.isConnecting();
    bool busy = connecting || (m_hooks.isConnected && m_hooks.isConnected());
    // Remembers only an attempt still in progress. With a link up or on its way the delegate is
    // not told "awake", since the connection's own callback reports next.
    m_retryOnceAwake = connecting;
    if (!busy)
        d->wakeUpCameraAwake();
}

void JVClassicWakeUp::cancel()
{
    ++m_generation;
    invalidate(m_limitTimer);
    invalidate(m_retryTimer);
    // Without a running burst the shared count is left alone, as another instance may be using it
    // for the same device.
    if (m_awakeTimer)
        stopAwakeTimer();
    m_awaking = false;
    m_retryOnceAwake = false;
}
