#pragma once
// JVModuleHookNativeProxy: a hooking module's way back to the real services
// behind the methods it took over. There is one per hooking module class;
// the module reaches it as its own bridge target:
//
//   void JVLiteLoginModule::showLoginPage(bool animated)
//   {
//       if (!m_liteMode) {
//           if (auto real = JVModuleHookNativeProxy::nativeOf<JVLoginService>(sharedFromThis<NSObject>(), "showLoginPage"))
//               real->showLoginPage(animated);   // the real service, never the hook proxy again
//           return;
//       }
//       ...
//   }
//
// A selector it does not know goes to the hooking module itself.
//
// Thread-safety: filled on the main thread at start-up, read from any
// thread; every access is locked.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "modulekit/JVMessageForwarding.h"
#include "platform/foundation/NSObject.h"

class JVModuleHookNativeProxy : public NSObject, public JVMessageForwarding {
    JV_CLASS(JVModuleHookNativeProxy, NSObject)
public:
    // initWithHookImpl
    explicit JVModuleHookNativeProxy(const std::shared_ptr<NSObject>& hookImpl);

    std::shared_ptr<NSObject> hookImpl() const;
    void setNative(std::string selector, const std::shared_ptr<NSObject>& native);

    // The real service stored for `selector` while it lives, else the
    // hooking module.
    std::shared_ptr<NSObject> targetForSelector(std::string_view selector) const;
    // Only the real service for `selector`; nullptr once it is gone.
    std::shared_ptr<NSObject> nativeForSelector(std::string_view selector) const;
    bool respondsToSelector(std::string_view selector) const;

    // The real service behind `selector` of the hooking module's native
    // proxy; nullptr when the module hooks nothing or the service is gone
    // (never the hooking module itself, which would call back into itself).
    static std::shared_ptr<NSObject> nativeTargetOf(const std::shared_ptr<NSObject>& hooker, std::string_view selector);
    template<class P>
    static std::shared_ptr<P> nativeOf(const std::shared_ptr<NSObject>& hooker, std::string_view selector)
    {
        return std::dynamic_pointer_cast<P>(nativeTargetOf(hooker, selector));
    }

    std::shared_ptr<NSObject> forwardingTargetForSelector(std::string_view selector) override
    {
        return targetForSelector(selector);
    }
    bool isProxy() const override { return true; }

private:
    mutable std::mutex m_lock;
    std::weak_ptr<NSObject> m_hookImpl;
    std::map<std::string, std::weak_ptr<NSObject>, std::less<>> m_nativeMap;
};
