#include "features/panel/script/JVRCTPanelContext.h"

#include "platform/script/ScriptBridge.h"
#include "platform/script/ScriptRootView.h"

namespace {

std::shared_ptr<JVRCTPanelContext>& currentSlot()
{
    static std::shared_ptr<JVRCTPanelContext>& current = *new std::shared_ptr<JVRCTPanelContext>();
    return current;
}

} // namespace

std::shared_ptr<JVRCTPanelContext> JVRCTPanelContext::currentPanelContext()
{
    return currentSlot();
}

void JVRCTPanelContext::setCurrentPanelContext(std::shared_ptr<JVRCTPanelContext> context)
{
    currentSlot() = std::move(context);
}

void JVRCTPanelContext::eventDispatcher(const std::string& name, const Value& body)
{
    auto root = rootView();
    if (!root)
        return;
    if (auto bridge = root->bridge())
        bridge->sendAppEvent(name, body);
}
