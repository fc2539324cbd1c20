#pragma once
// plugin.lifecycle: events when the page comes on screen (onShow, data
// {"initial": true} the first time, false after) and when it is about to
// leave it (onHide). Each method keeps the page's latest callback and
// calls it with finished = false, once per event; only its own
// container's appearances count.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridLifeCyclePlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridLifeCyclePlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "lifecycle"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridLifeCyclePlugin();
    ~JVHybridLifeCyclePlugin() override;
    void setHybridContainerVC(const std::shared_ptr<JVHybridContainerVC>& container) override;

private:
    void triggerOnShowCallbacks();

    JVHybridCompletion m_onShow;
    JVHybridCompletion m_onHide;
    bool m_hasEverShown { false };
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
};
