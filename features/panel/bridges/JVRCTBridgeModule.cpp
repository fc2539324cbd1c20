/*
 * Gives script modules a two-step set-up: the constructor exports the names, and the subclass then
 * supplies the handlers with implement. A call finds its handler by name when it arrives, and an
 * exported name without one gets an error answer.
 */
#include "features/panel/bridges/JVRCTBridgeModule.h"

#include "features/panel/script/JVRCTBridge.h"
#include "platform/script/ScriptRuntime.h"

JVRCTBridgeModule::JVRCTBridgeModule(std::vector<std::string> exportedNames)
    : m_names(std::move(exportedNames))
{
    for (const auto& name : m_names)
        exportMethod(name, [this, name](const ScriptCall& call) {
            // Looked up per call because the base constructor runs before the subclass has added
            // its handlers.
            auto impl = m_impls.find(name);
            if (impl == m_impls.end()) {
                ScriptRuntime::log("warn", "method " + name + " of " + className() + " is not implemented");
                answerError(call, error("not implemented"));
                return;
            }
            impl->second(call);
        });
}

void JVRCTBridgeModule::implement(const std::string& name, Impl impl)
{
    // A second handler for the same name replaces the first.
    m_impls[name] = std::move(impl);
}

std::shared_ptr<DispatchQueue> JVRCTBridgeModule::ownQueue() const
{
    if (!m_ownQueue)
        m_ownQueue = DispatchQueue::serial(className());
    return m_ownQueue;
}

bool JVRCTBridgeModule::sendEvent_(const std::string& event, const Value& body)
{
    return sendEventWithName(event, body);
}

void JVRCTBridgeModule::sendEventBothRoads(const std::string& event, const Value& body)
{
    // Without a panel context the event still goes out on the module's own channel.
    if (auto context = panelContext())
        context->eventDispatcher(event, body);
    sendEvent_(event, body);
}

std::shared_ptr<JVRCTPanelContext> JVRCTBridgeModule::panelContext() const
{
    return JVRCTBridge::panelContextOf(bridge());
}

NSError JVRCTBridgeModule::error(const std::string& message, std::int64_t code)
{
    return NSError(kJVRCTPanelErrorDomain, code, message);
}

void JVRCTBridgeModule::answerError(const ScriptCall& call, const NSError& error)
{
    // Picks the last callback, as failure callbacks conventionally follow success ones: with (id,
    // success, failure) index 2 is called and the search stops. Without a callback the error is
    // dropped. The index is unsigned, so i stops at 1 and i - 1 never wraps.
    for (std::size_t i = call.count(); i > 0; --i)
        if (auto callback = call.callback(i - 1)) {
            callback(error);
            return;
        }
}
