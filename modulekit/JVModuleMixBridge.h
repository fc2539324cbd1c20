#pragma once
// JVModuleMixBridge: class mixing and hooks, the two ways one module changes
// another without touching its code.
//
// Mixing. The module list's "mixMap" pairs a module class A with a partner
// B. B is loaded as part of A, and once forwarding is installed
// (generateMixForward) A answers what it does not implement with B:
//   - typed: mixTargetAs<P>(a) gives a itself when it is a P, else B's one
//     instance when that is a P (and so on along B's own partner);
//   - by name: performSelector(a, "sel") runs a's published method, else
//     a's own forwarding target (JVMessageForwarding), else B's instance;
//   - class methods: performClassSelector("A", "sel") runs A's, else B's.
// Service implementation classes that A and B both declare for one protocol
// are paired the same way (mixClass).
//
// Hooks. hookService() makes the protocol's service a JVModuleHookProxy:
// hooked methods go to the hooking module, the rest to the real service.
// The hooking module reaches the real service through its native proxy
// (JVModuleHookNativeProxy::nativeOf, or its bridge target when it has no
// partner). Hooking one method of one protocol twice raises
// "JVModuleManager_Error"; so does hooking a registered protocol that has no
// typed hook proxy, since typed callers could never see the hook.
//
//   auto bridge = JVModuleMixBridge::shareInstance();
//   bridge->loadMixMap();
//   ... modules load ...
//   bridge->generateMixForward();
//   bridge->hookService(JVLoginService::kProtocolName, "showLoginPage", "JVLiteLoginModule");
//
// Thread-safety: installation runs on the main thread at start-up; lookups
// and forwarding work from any thread. The tables are locked; no call into
// the registry or a module happens under the lock.

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "modulekit/JVModuleHookNativeProxy.h"
#include "modulekit/JVModuleHookProxy.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVModuleMixBridge : public NSObject {
    JV_CLASS(JVModuleMixBridge, NSObject)
public:
    static std::shared_ptr<JVModuleMixBridge> shareInstance();

    // Takes the configuration's mix map, once.
    void loadMixMap();
    // Pairs `cls` with `partner` unless `cls` already has one; an empty
    // partner removes the pair.
    void mixClass(const std::string& cls, const std::string& partner);
    void generateMixForward();
    void addMixBridgeForwardForClass(const std::string& cls);

    bool mixForwardWorking() const;
    // nullopt until loadMixMap().
    std::optional<std::map<std::string, std::string>> mixMapping() const;
    bool isForwardingInstalled(std::string_view cls) const;

    // An instance's partner: the one instance of its class's partner class;
    // failing that, the native proxy of a hooking module of that class.
    std::shared_ptr<NSObject> bridgeTargetOfObj(const std::shared_ptr<NSObject>& object);
    // A class's partner class, or "".
    std::string bridgeTargetOfClass(std::string_view cls) const;

    std::shared_ptr<JVModuleHookProxy> hookProxyOfProtocol(std::string_view protocol) const;
    std::shared_ptr<JVModuleHookNativeProxy> hookNativeProxyOfClass(std::string_view moduleCls) const;
    // hookService:ofSelector:withModuleCls:
    void hookService(const std::string& protocol, const std::string& selector, const std::string& moduleCls);

    // The forwarding installed on mixed classes: the receiver's own
    // forwarding target first, then (unless its class name starts with "_")
    // its partner. Nothing for classes without installed forwarding.
    std::shared_ptr<NSObject> jv_mixForwardingTargetForSelector(const std::shared_ptr<NSObject>& receiver,
        std::string_view selector);

    // Calls `selector` by name on `receiver`, following forwarding. Fails
    // with kJVSelectorNotFound when nobody answers; through a proxy whose
    // target is gone it yields nil.
    static Result<Value> performSelector(const std::shared_ptr<NSObject>& receiver, std::string_view selector,
        const std::vector<std::any>& arguments = {});
    // The object that would run `selector`: the receiver when it publishes
    // it, else along the forwarding chain; nullptr for none.
    static std::shared_ptr<NSObject> resolvedTargetForSelector(const std::shared_ptr<NSObject>& receiver,
        std::string_view selector);
    static Result<Value> performClassSelector(std::string_view cls, std::string_view selector,
        const Value& argument = {});

    template<class P>
    static std::shared_ptr<P> mixTargetAs(const std::shared_ptr<NSObject>& object)
    {
        auto current = object;
        for (int depth = 0; current && depth < kMaxForwardingDepth; ++depth) {
            if (auto typed = std::dynamic_pointer_cast<P>(current))
                return typed;
            current = shareInstance()->partnerForForwarding(current);
        }
        return nullptr;
    }

    // Start over (tests and the start-up benchmark).
    static void resetSharedInstance();

private:
    static constexpr int kMaxForwardingDepth = 16;
    // The mix partner of an object whose class has forwarding installed.
    std::shared_ptr<NSObject> partnerForForwarding(const std::shared_ptr<NSObject>& object);

    mutable std::mutex m_lock;
    std::optional<std::map<std::string, std::string>> m_mixMapping;
    bool m_mixForwardWorking { false };
    std::set<std::string, std::less<>> m_forwardedClasses;
    std::vector<std::shared_ptr<JVModuleHookProxy>> m_hookProxyArr;
    std::map<std::string, std::shared_ptr<JVModuleHookNativeProxy>, std::less<>> m_hookNativeProxyDic;
};
