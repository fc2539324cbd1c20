#pragma once
// plugin.net.setStateObserver: network state events for the page, "WIFI",
// "WWAN" or "NONE", each sent with finished = false when it differs from
// the last state any page was told (one app-wide value), so a new page
// hears nothing until the state changes. Every bridge call carries a
// callback, so the page stops observing by passing false; the page going
// away stops it too.
//
// The state is the device's internet connection (Reachability): this
// platform watches the connection, not the reachability of one host.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

class Reachability;

class JVHybridNetPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridNetPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "net"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridNetPlugin();
    ~JVHybridNetPlugin() override;

    // The state last reported in the app; tests start from none.
    static std::optional<std::string>& lastReportedState();

private:
    void start(JVHybridCompletion callback);
    void stop();
    void report();

    std::shared_ptr<Reachability> m_reachability;
    JVHybridCompletion m_callback;
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
};
