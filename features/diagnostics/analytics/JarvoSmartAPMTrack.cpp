/*
 * Forwards begin, track and end calls to the core while the service is started, whether they come
 * as direct calls or as notifications. start() registers one observer for each of the three
 * notification names under a shared token and pairs each name with the core function it drives.
 * stop() releases the token and clears the flag, which the handlers check again before forwarding.
 */
#include "features/diagnostics/analytics/JarvoSmartAPMTrack.h"

#include <atomic>
#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_CLASS(JarvoSmartAPMTrack);

namespace {

std::atomic<bool> s_trackStarted { false };
std::mutex s_trackLock;
// The pointer is held through a reference to a heap object that is never freed, so no destructor
// runs on it at process exit.
std::shared_ptr<int>& s_trackObserver()
{
    static auto& held = *new std::shared_ptr<int>();
    return held;
}

using Step = void (*)(const std::string&, const Value&, const Value&, const std::string&);

} // namespace

void JarvoSmartAPMTrack::beginEvent(const std::string& name, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    if (isStarted())
        JVAPM::beginEvent(name, attributes, infos, identifier);
}

void JarvoSmartAPMTrack::trackEvent(const std::string& name, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    if (isStarted())
        JVAPM::trackEvent(name, attributes, infos, identifier);
}

void JarvoSmartAPMTrack::endEvent(const std::string& name, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    if (isStarted())
        JVAPM::endEvent(name, attributes, infos, identifier);
}

void JarvoSmartAPMTrack::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) {
        // The question is asked only on the signal path; a direct call of start() skips it.
        if (shouldStart())
            start();
    });
    JVAPM::willStopSignal([](const Value&) { stop(); });
}

void JarvoSmartAPMTrack::start()
{
    std::lock_guard lock(s_trackLock);
    s_trackObserver() = std::make_shared<int>(0);
    // An end notification with event "x" and identifier "7" thus becomes JVAPM::endEvent("x",
    // attributes, infos, "7"). The core functions must match Step exactly, since default arguments
    // do not apply through a pointer.
    for (auto [name, step] : { std::pair<const char*, Step> { kBegin, &JVAPM::beginEvent },
             std::pair<const char*, Step> { kTrack, &JVAPM::trackEvent },
             std::pair<const char*, Step> { kEnd, &JVAPM::endEvent } }) {
        // The function pointer is captured by value, because the loop variable is gone when the
        // handler runs.
        NSNotificationCenter::defaultCenter().addObserver(s_trackObserver(), name, [step](const NSNotification& n) {
            if (isStarted())
                step(n.userInfo["event"].stringValue(), n.userInfo["attributes"], n.userInfo["infos"],
                    n.userInfo["identifier"].stringValue());
        });
    }
    s_trackStarted = true;
}

void JarvoSmartAPMTrack::stop()
{
    std::lock_guard lock(s_trackLock);
    s_trackObserver().reset();
    s_trackStarted = false;
}

bool JarvoSmartAPMTrack::isStarted() { return s_trackStarted; }
