#pragma once
// JVRCTStandardGroupManager: the native module of standard-group panels:
// publishes data points by standard code to the panel's group, counts the
// group's data points of a code and its devices, and tells the panel when
// the group's codes change ("onDpCodeChange") and when the user saved the
// group's make-up ("groupDataChange", while subscribed). Events go out on
// the module's own channel only.
//
// Each call answers once: a value, or an error (code 1501) when the panel
// has no group, a request carries no "command" dictionary, or a count
// cannot be made; a failed cloud count is an error, never a count of 0.
// Calls that take only a success callback get the error object there.
//
// Thread rule: methods on the module's own serial queue; kit calls and
// answers on the main queue; the group's delegate calls on the main queue.
#include <memory>
#include <mutex>
#include <string>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

inline constexpr const char* kGroupDataChangeNotification = "kGroupDataChangeNotification";

class JVRCTStandardGroupManager : public JVRCTBridgeModule, public JVRCTPanelContextModule,
                                  public JarvoSmartGroupDelegate {
    JV_CLASS(JVRCTStandardGroupManager, JVRCTBridgeModule)
public:
    static constexpr const char* kCountApi = "jarvo.m.device.group.standard.dp.count";

    JVRCTStandardGroupManager();
    ~JVRCTStandardGroupManager() override;
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
    std::vector<std::string> supportedEvents() const override { return { "onDpCodeChange", "groupDataChange" }; }

    void panelContextDidSetup() override;
    void group_dpCodesUpdate(JarvoSmartGroup& group, const Value& dpCodes) override;

    // The count of data points of `code` among the members (a substring
    // match of each schema code or standard mapping).
    static std::int64_t countDpCode(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& code);
    std::string groupId() const;

private:
    void countWithCode(const ScriptCall& call);
    void countDevices(const ScriptCall& call);

    mutable std::mutex m_lock;
    std::string m_groupId;
    std::shared_ptr<JarvoSmartGroup> m_group;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
