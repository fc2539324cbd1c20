#pragma once
// JVRCTBridgeModule: the export convention of the panels' smaller native
// modules. A module declares its exported names; each forwards to its
// "impl_" implementation, and a name without one logs
// "method <name> of <class> is not implemented" and answers its last
// callback with error 1501 "not implemented", so a panel never waits for an
// answer that cannot come. Events go out on the module's own channel
// (sendEvent_, refused for undeclared names) and, where a module's events
// travel both roads, first as app events through its panel context.
//
//   class JVRCTFooManager : public JVRCTBridgeModule {
//       JV_CLASS(JVRCTFooManager, JVRCTBridgeModule)
//   public:
//       JVRCTFooManager() : JVRCTBridgeModule({ "bar" }) { implement("bar", [this](const ScriptCall& c) { ... }); }
//   };
//
// Thread rule: methods run on the module's method queue (main, or a serial
// queue of its own: ownQueue()); events may be sent from any thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/foundation/NSError.h"
#include "platform/script/ScriptModule.h"

// The panel modules' own error code and domain.
inline constexpr std::int64_t kJVRCTBridgeErrorCode = 1501;

class JVRCTBridgeModule : public ScriptEventEmitter {
    JV_CLASS(JVRCTBridgeModule, ScriptEventEmitter)
public:
    using Impl = std::function<void(const ScriptCall& call)>;

    explicit JVRCTBridgeModule(std::vector<std::string> exportedNames);

    const std::vector<std::string>& exportedNames() const { return m_names; }
    bool isImplemented(const std::string& name) const { return m_impls.contains(name); }

    // sendEvent_<event>: the module's own channel only.
    bool sendEvent_(const std::string& event, const Value& body = {});
    // The app channel of the module's panel, then the module's own channel.
    void sendEventBothRoads(const std::string& event, const Value& body = {});

    // The panel context attached to the module's bridge; nullptr without one.
    std::shared_ptr<JVRCTPanelContext> panelContext() const;

    // An error of the panel modules (code 1501 unless given).
    static NSError error(const std::string& message, std::int64_t code = kJVRCTBridgeErrorCode);
    // Answers the last callback the script passed with `error`.
    static void answerError(const ScriptCall& call, const NSError& error);

protected:
    void implement(const std::string& name, Impl impl);
    // A serial queue of the module's own, made on first use.
    std::shared_ptr<DispatchQueue> ownQueue() const;

private:
    std::vector<std::string> m_names;
    std::map<std::string, Impl> m_impls;
    mutable std::shared_ptr<DispatchQueue> m_ownQueue;
};
