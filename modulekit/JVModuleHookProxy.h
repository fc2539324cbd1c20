#pragma once
// JVModuleHookProxy: what the service registry hands out for a hooked
// protocol. Hooked methods go to the hooking module, everything else to the
// real service ("native"); once the real service is gone and a method is
// not hooked, the call does nothing and yields a zero value.
//
// C++ has no message forwarding, so each protocol that may be hooked has a
// small typed proxy that routes every method of the protocol through
// forward() (see JVModuleHookProxyOf), registered once beside the protocol:
//
//   class JVLoginServiceHookProxy final : public JVModuleHookProxyOf<JVLoginService> {
//   public:
//       void showLoginPage(bool animated) override
//       {
//           forward("showLoginPage", &JVLoginService::showLoginPage, animated);
//       }
//   };
//   JV_REGISTER_HOOK_PROXY(JVLoginService, JVLoginServiceHookProxy);
//
// Calls by name (JVModuleMixBridge::performSelector) are routed the same way
// through forwardingTargetForSelector(). The proxy passes for the real
// service in class-name checks (className(), isKindOfClass()).
//
// Thread-safety: the hook table is filled on the main thread at start-up and
// read from any thread afterwards; every access is locked.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "modulekit/JVMessageForwarding.h"
#include "platform/foundation/NSObject.h"

class JVModuleHookProxy : public NSObject, public JVMessageForwarding {
public:
    using super = NSObject;
    static constexpr const char* kClassName = "JVModuleHookProxy";
    static constexpr const char* kSuperclassName = NSObject::kClassName;
    using Factory = std::function<std::shared_ptr<JVModuleHookProxy>()>;

    // The typed proxy class of a protocol; the first registration stays.
    static bool registerProxyFactory(std::string protocol, Factory factory);
    static bool hasProxyFactory(std::string_view protocol);
    // A typed proxy when the protocol has one, else a proxy that routes
    // calls by name only.
    static std::shared_ptr<JVModuleHookProxy> makeProxy(std::string_view protocol);

    void initWithProtocol(std::string protocol, const std::shared_ptr<NSObject>& nativeImpl);

    std::string prot() const;
    std::shared_ptr<NSObject> nativeImpl() const;
    bool isHooked(std::string_view selector) const;
    void setHook(std::string selector, const std::shared_ptr<NSObject>& hooker);

    // The hooking module when `selector` is hooked and the module is alive
    // and answers it; otherwise the real service (nullptr once it is gone).
    std::shared_ptr<NSObject> targetForSelector(std::string_view selector) const;

    std::shared_ptr<NSObject> forwardingTargetForSelector(std::string_view selector) override
    {
        return targetForSelector(selector);
    }
    bool isProxy() const override { return true; }

    const char* className() const override;
    std::string description() const override;

protected:
    // Whether the hooking module can take `selector`; typed proxies also
    // accept a module that implements their protocol.
    virtual bool hookerAnswers(const NSObject& hooker, std::string_view selector) const;

private:
    mutable std::mutex m_lock;
    std::string m_prot;
    std::weak_ptr<NSObject> m_nativeImpl;
    std::map<std::string, std::weak_ptr<NSObject>, std::less<>> m_hookMap;
};

// The typed base of a protocol's proxy: it is a P, so typed lookups
// (JVModule::serviceOfProtocol<P>()) receive it.
template<class P>
class JVModuleHookProxyOf : public JVModuleHookProxy, public P {
protected:
    template<class R, class... Params, class... Args>
    R forward(std::string_view selector, R (P::*method)(Params...), Args&&... args)
    {
        if (auto target = std::dynamic_pointer_cast<P>(targetForSelector(selector)))
            return ((*target).*method)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R {};
    }
    template<class R, class... Params, class... Args>
    R forward(std::string_view selector, R (P::*method)(Params...) const, Args&&... args) const
    {
        if (auto target = std::dynamic_pointer_cast<P>(targetForSelector(selector)))
            return ((*target).*method)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R {};
    }

    bool hookerAnswers(const NSObject& hooker, std::string_view selector) const override
    {
        return dynamic_cast<const P*>(&hooker) != nullptr || JVModuleHookProxy::hookerAnswers(hooker, selector);
    }
};

#define JV_REGISTER_HOOK_PROXY(Protocol, ProxyCls)                                                       \
    [[maybe_unused]] static const bool JV_CONCAT(jv_hook_proxy_, __COUNTER__) =                          \
        JVModuleHookProxy::registerProxyFactory(Protocol::kProtocolName,                              \
            []() -> std::shared_ptr<JVModuleHookProxy> { return std::make_shared<ProxyCls>(); })
