#pragma once
// JVRCTBridge: the bridge class of panels. It carries the panel's context
// (set by the panel screen) and the root view that shows its panel; native
// modules that adopt JVRCTPanelContextModule hear when the context is set,
// whether they were made before it (a warm bridge) or after.
//
//   auto bridge = JVRCTBridge::make(bundlePath);
//   bridge->setJv_panelContext(context);
//
// Thread rule: main queue.
#include <memory>

#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/script/ScriptBridge.h"

class JVRCTBridge : public ScriptBridge {
    JV_CLASS(JVRCTBridge, ScriptBridge)
public:
    // A panel bridge on the bundle at `bundleURL` (a path or a file URL).
    static std::shared_ptr<JVRCTBridge> make(std::string bundleURL);
    ~JVRCTBridge() override;

    std::shared_ptr<ScriptRootView> rootView() const { return m_rootView.lock(); }
    void setRootView(const std::shared_ptr<ScriptRootView>& view) { m_rootView = view; }

    std::shared_ptr<JVRCTPanelContext> jv_panelContext() const { return m_panelContext; }
    // Attaches (or, with nullptr, removes) the context.
    void setJv_panelContext(std::shared_ptr<JVRCTPanelContext> context);

    // The panel context of any bridge: its own when it is a panel bridge.
    static std::shared_ptr<JVRCTPanelContext> panelContextOf(const std::shared_ptr<ScriptBridge>& bridge);

private:
    std::weak_ptr<ScriptRootView> m_rootView;
    std::shared_ptr<JVRCTPanelContext> m_panelContext;
    std::shared_ptr<int> m_observerOwner;
};
