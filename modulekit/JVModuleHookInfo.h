#pragma once
// JVModuleHookInfo: one hook declaration, "calls of these methods of
// protocol P's service come to me". A module returns them from
// registModuleHooks(); the manager fills in impl, the declaring module,
// and the mix bridge installs them once every service is registered.
//
//   return std::vector { JVModuleHookInfo::hookInfoWith<JVLoginService>("showLoginPage") };
//
// Selectors are the protocol's method names as its hook proxy routes them.

#include <memory>
#include <string>
#include <vector>

class NSObject;

class JVModuleHookInfo {
public:
    JVModuleHookInfo() = default;

    static JVModuleHookInfo hookInfoWith(std::string protocol, std::string selector);
    template<class P> static JVModuleHookInfo hookInfoWith(std::string selector)
    {
        return hookInfoWith(P::kProtocolName, std::move(selector));
    }

    const std::string& hookProtocol() const { return m_hookProtocol; }
    void setHookProtocol(std::string protocol) { m_hookProtocol = std::move(protocol); }
    const std::vector<std::string>& hookSelectorArr() const { return m_hookSelectorArr; }
    void setHookSelectorArr(std::vector<std::string> selectors) { m_hookSelectorArr = std::move(selectors); }
    // The hooking module, held weakly; set by the manager.
    std::shared_ptr<NSObject> impl() const { return m_impl.lock(); }
    void setImpl(const std::shared_ptr<NSObject>& impl) { m_impl = impl; }

private:
    std::string m_hookProtocol;
    std::vector<std::string> m_hookSelectorArr;
    std::weak_ptr<NSObject> m_impl;
};
