// The main native module's navigation and screen methods; none answers.
#include "features/panel/script/JVRCTPanelManager.h"

#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/device/Service/JVNotificationObject.h"

void JVRCTPanelManager::registerNavigationMethods()
{
    // Screens open on the main queue, after a wait in line. The weak pointer stands for the
    // manager's lifetime: once its owner is gone, a waiting request opens nothing. The shared kit
    // is fetched inside the block because the block does not hold the manager.
    auto open = [this](const std::string& screen, Value params) {
        DispatchQueue::main()->async([owner = std::weak_ptr<int>(m_observerOwner), screen, params] {
            if (owner.expired())
                return;
            if (auto k = JVRCTPanelDeviceKit::shared())
                k->openScreen(screen, params);
        });
    };

    // Opens nothing itself: the notification carries the device id and leaves the menu to its
    // observers.
    implement("showDeviceMenu", [this](const ScriptCall&) {
        NSNotificationCenter::defaultCenter().post("kNotificationTopBarViewRightMenu",
            JVNotificationPayload::make(Value(devId())));
    });
    // A config that is not an array becomes an empty one, so the screen gets an array in every
    // case.
    implement("goToAlarmListActivity", [this, open](const ScriptCall& call) {
        open("timerList", Value::dict({ { "gwId", gwId() }, { "devId", devId() }, { "groupId", groupId() },
                              { "config", call[0].isArray() ? call[0] : Value::array() } }));
    });
    // Here the config is one object, not an array, and isGroup goes along with the ids.
    implement("gotoDpAlarm", [this, open](const ScriptCall& call) {
        open("dpTimer", Value::dict({ { "gwId", gwId() }, { "devId", devId() }, { "groupId", groupId() },
                            { "isGroup", isGroup() }, { "config", call[0].isDictionary() ? call[0] : Value::dict() } }));
    });
    implement("gotoDeviceWifiNetworkMonitor",
        [this, open](const ScriptCall&) { open("networkCheck", Value::dict({ { "devId", devId() } })); });
    implement("gotoBlePermissions", [open](const ScriptCall&) { open("bluetoothSettings", Value::dict()); });
    // The device is looked up after the 0.1 second wait, not before, so one that is gone by then
    // opens nothing, like an unknown id.
    implement("pushToNextPageWithDeviceId", [this](const ScriptCall& call) {
        std::string target = call[0].stringValue();
        DispatchQueue::main()->after(0.1, [owner = std::weak_ptr<int>(m_observerOwner), target] {
            auto k = JVRCTPanelDeviceKit::shared();
            if (owner.expired() || !k || !k->deviceWithId(target))
                return;
            k->openScreen("panel", Value::dict({ { "devId", target } }));
        });
    });
    // What this gateway pairs under it: one sub-product's flow, or its
    // sub-device products to choose from.
    implement("gotoSubDeviceActivator", [this, open](const ScriptCall& call) {
        // The gateway is the panel's own device, so devId() is sent as gwId.
        open("subDeviceActivator", Value::dict({ { "gwId", devId() }, { "subProductId", call[0].stringValue() } }));
    });
    // The radar that finds what joins this gateway.
    implement("gotoSearchSubDevice", [this, open](const ScriptCall&) { open("subDeviceSearch", Value::dict({ { "gwId", devId() } })); });
    // The context is held weakly, so a waiting change does not keep a closed panel alive and is
    // dropped if the panel is gone.
    auto popGesture = [this](unsigned type) {
        return [this, type](const ScriptCall&) {
            DispatchQueue::main()->async([context = std::weak_ptr<JVRCTPanelContext>(context()), type] {
                auto c = context.lock();
                if (auto vc = c ? c->panelVc() : nullptr)
                    setJv_topBarPopGestureType(*vc, type);
            });
        };
    };
    // The two methods differ in the type alone: 0 disables, 1 enables.
    implement("disablePopGesture", popGesture(0));
    implement("enablePopGesture", popGesture(1));
}
