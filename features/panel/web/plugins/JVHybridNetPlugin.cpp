/*
 * Reports changes of the device's network state to a page. Starting creates a Reachability object
 * and subscribes to it, and each notification leads to report, which works out the state and
 * compares it with a value shared by the app's instances. Stopping, on request or in the
 * destructor, undoes all of it.
 */
#include "features/panel/web/plugins/JVHybridNetPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridNetPlugin);

std::optional<std::string>& JVHybridNetPlugin::lastReportedState()
{
    static std::optional<std::string> state;
    return state;
}

JVHybridNetPlugin::JVHybridNetPlugin()
{
    async("setStateObserver", [this](const Value& argument, JVHybridCompletion done) {
        // Only a false value stops the observer; other arguments, and none at all, start it.
        if (argument.isNumber() && !argument.boolValue()) {
            stop();
            done(JVP_RetVoid(), true);
            return;
        }
        start(std::move(done));
    });
}

JVHybridNetPlugin::~JVHybridNetPlugin() { stop(); }

void JVHybridNetPlugin::start(JVHybridCompletion callback)
{
    m_callback = std::move(callback);
    // A repeated start only swaps the callback and keeps the running observer, so notifications
    // are not doubled.
    if (!m_reachability) {
        m_reachability = Reachability::reachabilityForInternetConnection();
        NSNotificationCenter::defaultCenter().addObserver(m_observer, Reachability::kReachabilityChangedNotification,
            [weak = weakFromThis<JVHybridNetPlugin>()](const NSNotification&) {
                if (auto self = weak.lock())
                    self->report();
            },
            m_reachability);
        m_reachability->startNotifier();
    }
    report();
}

void JVHybridNetPlugin::stop()
{
    m_callback = nullptr;
    // A plugin that never started, or has already stopped, has nothing to take down, so the
    // destructor can call this unconditionally.
    if (!m_reachability)
        return;
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
    m_reachability->stopNotifier();
    m_reachability.reset();
}

void JVHybridNetPlugin::report()
{
    if (!m_reachability)
        return;
    std::string state = "NONE";
    // Cellular is tested first because isReachable is true for it too; the other order would
    // report it as WIFI.
    if (m_reachability->isReachableViaWWAN())
        state = "WWAN";
    else if (m_reachability->isReachable())
        state = "WIFI";
    auto& last = lastReportedState();
    if (last == state)
        return;
    // Recorded before the callback runs, so a nested report of the same state sends nothing.
    last = state;
    if (m_callback)
        m_callback(JVP_RetData(Value(state)), false);
}
