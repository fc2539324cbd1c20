#pragma once
// JVModuleNotifyManager: a broadcast by method name. Whoever sees an event
// triggers the notify once, and every responder registered for that name is
// called directly, on the triggering thread.
//
//   JV_REGISTER_SELECTOR(JVHomeModuleImpl, "userDidLoginSuccess", &JVHomeModuleImpl::userDidLoginSuccess);
//   notify->registResponder(homeModule, "userDidLoginSuccess");
//   notify->triggerNotify_withUserInfo("userDidLoginSuccess", {});
//
// A responder must publish the method (JVSelectorTable); it takes no
// argument or one Value, the trigger's user info. Responders are held
// weakly: one that goes away leaves by itself. Each responder is called once
// per trigger however often it registered; the order is not defined.
//
// Thread-safety: the table is locked; responders run with no lock held.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "modulekit/JVModuleNotifyBlueprint.h"
#include "platform/foundation/NSObject.h"

class JVModuleNotifyManager : public NSObject, public JVModuleNotifyBlueprint {
    JV_CLASS(JVModuleNotifyManager, NSObject)
public:
    static constexpr const char* kApplicationModulesDidFinishLoadingNotify = "applicationModulesDidFinishLoadingNotify";

    static std::shared_ptr<JVModuleNotifyManager> oneInstance();
    static void resetSharedInstance();

    void registResponder(const std::shared_ptr<NSObject>& responder, std::string_view selector) override;
    void unregistResponder(const std::shared_ptr<NSObject>& responder, std::string_view selector) override;
    void triggerNotify_withUserInfo(std::string_view selector, const Value& userInfo) override;
    // Then posts `notificationName` (when not empty) on the default centre:
    // an object user info travels as the notification's object, any other
    // as its user info.
    void triggerNotify_withUserInfo_postNotification(std::string_view selector, const Value& userInfo,
        const std::string& notificationName) override;

    std::size_t responderCount(std::string_view selector) const;

private:
    std::vector<std::shared_ptr<NSObject>> liveResponders(std::string_view selector) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::vector<std::weak_ptr<NSObject>>, std::less<>> m_notifyResponderDic;
};
