#include "features/panel/review/JVRCTReviewManager.h"

#include <mutex>

#include "platform/script/ScriptRuntime.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTReviewManager)

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, JVRCTReviewManager::Handler> receivers;
    std::weak_ptr<ScriptBridge> reviewBridge;
};

Registry& registry()
{
    static Registry& r = *new Registry();
    return r;
}

NSError reviewError(long code, std::string message)
{
    return NSError(kJVRCTReviewErrorDomain, code, std::move(message));
}

} // namespace

JVRCTReviewManager::JVRCTReviewManager()
    : m_queue(DispatchQueue::serial("jv.review.actions"))
{
    exportPromiseMethod("sendAction", [this](const ScriptCall& call) { impl_sendAction(call); });
}

bool JVRCTReviewManager::isInAppleReviewBridge() const
{
    auto mine = bridge();
    return mine && mine == reviewContainerBridge();
}

void JVRCTReviewManager::setReviewContainerBridge(const std::shared_ptr<ScriptBridge>& bridge)
{
    std::lock_guard lock(registry().lock);
    registry().reviewBridge = bridge;
}

std::shared_ptr<ScriptBridge> JVRCTReviewManager::reviewContainerBridge()
{
    std::lock_guard lock(registry().lock);
    return registry().reviewBridge.lock();
}

void JVRCTReviewManager::addReceiverForTarget(const std::string& target, const std::string& action, Handler handler)
{
    if (target.empty() || action.empty() || !handler)
        return;
    std::lock_guard lock(registry().lock);
    registry().receivers[target + "." + action] = std::move(handler);
}

std::map<std::string, JVRCTReviewManager::Handler> JVRCTReviewManager::actionReceivers()
{
    std::lock_guard lock(registry().lock);
    return registry().receivers;
}

void JVRCTReviewManager::setActionReceivers(std::map<std::string, Handler> receivers)
{
    std::lock_guard lock(registry().lock);
    registry().receivers = std::move(receivers);
}

void JVRCTReviewManager::impl_sendAction(const ScriptCall& call)
{
    auto resolveCallback = call.resolver();
    auto rejectCallback = call.rejecter();
    Reject reject = [rejectCallback](const std::string& code, const std::string& message, const NSError& error) {
        rejectCallback({ Value::dict({ { "code", code }, { "message", message }, { "domain", error.domain() } }) });
    };
    Resolve resolve = [resolveCallback](const Value& result) { resolveCallback({ result }); };
    auto refuse = [&reject](const NSError& error) {
        ScriptRuntime::log("warn", error.message());
        reject(std::to_string(error.code()), error.message(), error);
    };

    const Value& request = call[0];
    std::string target = request["target"].stringValue();
    std::string action = request["action"].stringValue();
    if (target.empty() || action.empty())
        return refuse(reviewError(101, "target/action can not be null"));
    if (!isInAppleReviewBridge())
        return refuse(reviewError(102, "the current script context is not the review container's"));
    Handler handler;
    {
        std::lock_guard lock(registry().lock);
        auto found = registry().receivers.find(target + "." + action);
        if (found != registry().receivers.end())
            handler = found->second;
    }
    if (!handler)
        return refuse(reviewError(103, "(target:" + target + ", action:" + action + ") not found"));
    handler(request["payload"], resolve, reject);
}

bool JVRCTReviewManager::dispatchEvent(const std::string& event, const std::string& target, const Value& payload)
{
    if (event.empty() || target.empty())
        return false;
    auto bridge = reviewContainerBridge();
    auto module = bridge ? bridge->moduleOfType<JVRCTReviewManager>() : nullptr;
    if (!module)
        return false;
    return module->sendEventWithName("receiveEvent", Value::dict({ { "target", target }, { "event", event },
        { "payload", payload.isDictionary() ? payload : Value::dict() } }));
}
