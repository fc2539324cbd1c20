#pragma once
// JVLoginProtocolImpl: the JVLoginProtocol service. It also answers the
// region screen (a region picked there switches the signed-in account's
// region, then the app re-enters the signed-in state) and, for the life of
// the process, the end of a mobile binding (pops the two binding screens,
// shows a toast and runs the caller's block).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/account/login/JVLoginProtocol.h"
#include "features/account/login/JVLoginSelectRegionViewController.h"
#include "platform/foundation/NSObject.h"

class JVLoginModuleRequestBiz;

class JVLoginProtocolImpl : public NSObject, public JVLoginProtocol, public JVLoginSelectRegionDelegate {
    JV_CLASS(JVLoginProtocolImpl, NSObject)
public:
    JVLoginProtocolImpl();

    void signOut() override;
    void resetLoginViewController() override;
    void gotoMobileBindingViewController(std::function<void()> bindingSuccess, const std::string& title) override;
    void gotoSwitchRegionViewController() override;
    void localizedRegionOfCurrentUser(std::function<void(const std::string&)> success,
        std::function<void(const NSError&)> failure) override;

    void regionDidChanged(const JVRegionModel& model) override;
    void mobileBindingSuccess();

    std::shared_ptr<JVLoginModuleRequestBiz> service();
    // Starts watching for finished bindings (once; the object is made by
    // name and shared only afterwards).
    void observeBinding();

private:

    std::shared_ptr<JVLoginModuleRequestBiz> m_service;
    std::function<void()> m_bindingSuccess;
    bool m_observing { false };
};
