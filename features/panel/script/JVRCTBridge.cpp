#include "features/panel/script/JVRCTBridge.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptModule.h"
#include "platform/script/ScriptRootView.h"

std::shared_ptr<JVRCTBridge> JVRCTBridge::make(std::string bundleURL)
{
    auto bridge = std::make_shared<JVRCTBridge>();
    bridge->setBundleURL(std::move(bundleURL));
    bridge->setUp();
    return bridge;
}

JVRCTBridge::~JVRCTBridge() = default;

void JVRCTBridge::setJv_panelContext(std::shared_ptr<JVRCTPanelContext> context)
{
    m_panelContext = std::move(context);
    // The old context's subscription ends with its owner token.
    m_observerOwner.reset();
    if (!m_panelContext)
        return;
    for (const auto& module : modules())
        if (auto aware = std::dynamic_pointer_cast<JVRCTPanelContextModule>(module))
            aware->panelContextDidSetup();
    m_observerOwner = std::make_shared<int>(0);
    std::weak_ptr<JVRCTPanelContext> weakContext = m_panelContext;
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kScriptModuleDidInitializeNotification,
        [weakContext](const NSNotification& n) {
            auto context = weakContext.lock();
            auto root = context ? context->rootView() : nullptr;
            auto bridge = n.userInfo["bridge"].objectAs<ScriptBridge>();
            if (!root || !bridge || root->bridge() != bridge)
                return;
            if (auto aware = std::dynamic_pointer_cast<JVRCTPanelContextModule>(n.userInfo["module"].objectAs<ScriptModule>()))
                aware->panelContextDidSetup();
        });
}

std::shared_ptr<JVRCTPanelContext> JVRCTBridge::panelContextOf(const std::shared_ptr<ScriptBridge>& bridge)
{
    auto panel = std::dynamic_pointer_cast<JVRCTBridge>(bridge);
    return panel ? panel->jv_panelContext() : nullptr;
}
