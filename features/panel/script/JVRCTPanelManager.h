#pragma once
// JVRCTPanelManager: the main native module of device panels, reached by
// scripts as NativeModules.JVRCTPanelManager. One instance per bridge binds
// to the panel's device or group through the bridge's panel context, offers
// 47 asynchronous methods (data points, device information and cloud calls,
// device management, navigation, utilities) and 12 events, and turns the
// device kit's notifications into those events.
//
// Every exported method forwards to its "impl_" implementation; a name with
// none logs a warning and answers nothing. Each call answers at most once:
// a value, or an error object {code, message}; the module's own errors have
// code 1501. Place names come from the cloud's place list; a Bluetooth or
// mesh road the device kit cannot take answers "not available".
//
// Thread rule: methods run on the main queue (the module's method queue);
// notification handlers on the posting thread (the main queue for the kit).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/panel/script/JVRCTPanelContext.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "platform/script/ScriptModule.h"

class JVRCTPanelManager : public ScriptEventEmitter, public JVRCTPanelContextModule {
    JV_CLASS(JVRCTPanelManager, ScriptEventEmitter)
public:
    JVRCTPanelManager();
    ~JVRCTPanelManager() override;

    std::shared_ptr<DispatchQueue> methodQueue() const override { return DispatchQueue::main(); }
    std::vector<std::string> supportedEvents() const override;
    // The 47 exported names, in the order the module declares them.
    static const std::vector<std::string>& exportedMethodNames();

    void panelContextDidSetup() override;
    // How long a gateway accepts new sub-devices for a panel.
    static constexpr double kSubDevicePairingTime = 120;

    bool panelChanged() const { return m_panelChanged; }
    void setPanelChanged(bool changed) { m_panelChanged = changed; }
    std::shared_ptr<JarvoSmartDeviceModel> smartDevice() const { return m_smartDevice; }
    std::shared_ptr<JarvoSmartGroupModel> smartGroup() const { return m_smartGroup; }
    std::shared_ptr<JarvoSmartGroupModel> meshGroup() const { return m_meshGroup; }

    // The device information of a record: its cloud JSON with the record's
    // current fields, without "schemaArray" and "moduleMap".
    static Value getDevInfoFromDeviceModel(const std::shared_ptr<JarvoSmartDeviceModel>& device);

    // Both channels: the global one through the context, then the module's.
    void event_dpDataChange(const Value& dps);
    void event_subDevAddOrRemove(const Value& body);
    void event_subDevInfoUpdate(const Value& body);
    // The pairing delegate's report.
    void activator_didReceiveDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error);

protected:
    using Impl = std::function<void(const ScriptCall& call)>;
    // Binds `impl_<name>`; exported names without one only warn.
    void implement(const std::string& name, Impl impl);

private:
    void registerImplementations();
    void registerDataPointMethods();
    void registerInfoMethods();
    void registerDeviceMethods();
    void registerNavigationMethods();
    void registerUtilityMethods();
    void observeNotifications();
    void emitBoth(const std::string& name, const Value& body);

    // Context reads, afresh each time.
    std::shared_ptr<JVRCTPanelContext> context() const;
    std::string devId() const;
    std::string gwId() const;
    std::string groupId() const;
    bool isGroup() const;
    bool isVDevice() const;
    std::shared_ptr<JVRCTPanelDeviceKit> kit() const;
    // The panel's own device, or a cached device whose parent it is.
    bool ownsDevice(const std::string& id) const;
    std::shared_ptr<JarvoSmartHomeModel> currentHome() const;

    // Data points.
    // The data-point query of a proprietary mesh node: a sensor's state or
    // a point asked over the phone's mesh link, else the gateway's status query.
    static void queryMeshNode(JVRCTPanelDeviceKit& kit, const JarvoSmartDeviceModel& device,
        const std::vector<std::string>& dpIds);
    void putDpDatSync(const Value& dps, JVRCTPanelDeviceKit::Success success, JVRCTPanelDeviceKit::Failure failure);
    void localEcho(const Value& command);
    bool isUniversalPanel(const std::string& keyId) const;
    Value devInfo() const;
    void passThrough(const ScriptCall& call, bool rn);

    std::map<std::string, Impl> m_impls;
    std::shared_ptr<JarvoSmartDeviceModel> m_smartDevice;
    std::shared_ptr<JarvoSmartGroupModel> m_smartGroup;
    std::shared_ptr<JarvoSmartGroupModel> m_meshGroup;
    std::shared_ptr<JarvoSmartDeviceModel> m_tempDevice;
    bool m_panelChanged { false };
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
