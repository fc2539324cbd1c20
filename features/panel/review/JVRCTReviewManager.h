#pragma once
// JVRCTReviewManager: the one native module of the store-review script app.
// The script calls sendAction({target, action, payload}) and gets a promise;
// native code registers one handler per target and action, and that handler
// settles it. Native code sends events to the script app on the module's
// "receiveEvent" channel as {target, event, payload}.
//
// Only the review container's bridge may call actions; a call from any
// other bridge (a device panel) is refused.
//
//   JVRCTReviewManager::addReceiverForTarget("home", "getHomeList",
//       [](const Value& payload, auto resolve, auto reject) { resolve(list); });
//   JVRCTReviewManager::dispatchEvent("onShow", "container", {});
//
// Thread rule: sendAction and its handlers run on the module's own serial
// queue; registration and dispatchEvent from any thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/script/ScriptBridge.h"
#include "platform/script/ScriptModule.h"

inline constexpr const char* kJVRCTReviewErrorDomain = "JVRCTReviewErrorDomain";

class JVRCTReviewManager : public ScriptEventEmitter {
    JV_CLASS(JVRCTReviewManager, ScriptEventEmitter)
public:
    using Resolve = std::function<void(const Value& result)>;
    using Reject = std::function<void(const std::string& code, const std::string& message, const NSError& error)>;
    using Handler = std::function<void(const Value& payload, Resolve resolve, Reject reject)>;

    JVRCTReviewManager();

    std::shared_ptr<DispatchQueue> methodQueue() const override { return m_queue; }
    std::vector<std::string> supportedEvents() const override { return { "receiveEvent" }; }

    // True for the instance on the review container's bridge.
    bool isInAppleReviewBridge() const;

    // The review container's bridge (held weakly).
    static void setReviewContainerBridge(const std::shared_ptr<ScriptBridge>& bridge);
    static std::shared_ptr<ScriptBridge> reviewContainerBridge();

    static void addReceiverForTarget(const std::string& target, const std::string& action, Handler handler);
    static std::map<std::string, Handler> actionReceivers();
    static void setActionReceivers(std::map<std::string, Handler> receivers);

    // Sends {target, event, payload} to the script app; false when it could
    // not (no name or target, no review bridge, no module there).
    static bool dispatchEvent(const std::string& event, const std::string& target, const Value& payload = {});

private:
    void impl_sendAction(const ScriptCall& call);
    std::shared_ptr<DispatchQueue> m_queue;
};
