/*
 * Connects the panels' small modules to the app's services through one replaceable object. Callers
 * fetch the kit through shared(), and its virtual methods hand the request to a service, a
 * singleton or the top-most screen. Both groupDevices and publishGroupDpCodes go through
 * groupWithId, so overriding that lookup changes both. A lock guards the choice of kit, not the
 * calls made on it.
 */
#include "features/panel/bridges/JVRCTBridgeKit.h"

#include <mutex>

#include "features/panel/JVPanelProtocol.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "features/panel/bundles/JVPanelPreloader.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/JVNetworkStatus.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

struct KitSlot {
    std::mutex lock;
    std::shared_ptr<JVRCTBridgeKit> kit;
};

KitSlot& kitSlot()
{
    // Never freed, so the slot stays usable while other static objects are destroyed at exit. C++
    // runs the initialiser once even when threads race to it.
    static auto* slot = new KitSlot;
    return *slot;
}

} // namespace

std::shared_ptr<JVRCTBridgeKit> JVRCTBridgeKit::shared()
{
    std::lock_guard guard(kitSlot().lock);
    // Creation happens under the lock, so two first callers get the same kit.
    if (!kitSlot().kit)
        kitSlot().kit = std::make_shared<JVRCTBridgeKit>();
    return kitSlot().kit;
}

void JVRCTBridgeKit::setShared(std::shared_ptr<JVRCTBridgeKit> kit)
{
    std::lock_guard guard(kitSlot().lock);
    // After nullptr the next shared() builds a fresh default kit; callers that already hold the
    // old one keep using it.
    kitSlot().kit = std::move(kit);
}

std::shared_ptr<JarvoSmartMQTTChannel> JVRCTBridgeKit::mqttChannel()
{
    return jvDeviceKitChannel();
}

std::shared_ptr<JarvoSmartGroup> JVRCTBridgeKit::groupWithId(const std::string& groupId)
{
    return JarvoSmartGroup::groupWithGroupId(groupId);
}

void JVRCTBridgeKit::groupDevices(const std::string& groupId, std::function<void(const Devices&)> success,
    Failure failure)
{
    auto group = groupWithId(groupId);
    if (!group) {
        // Runs before groupDevices returns, on the caller's thread and without a check for an
        // empty function, so callers must pass a real one.
        failure(NSError("JVRCTPanelErrorDomain", 1501, "no group"));
        return;
    }
    group->getDpCodeDevListWithSuccess(
        [success](const std::vector<JarvoSmartGroupDevListModel>& list) {
            Devices members;
            auto kit = JVRCTPanelDeviceKit::shared();
            // Keeps checked entries whose device the kit knows, so the result can be shorter than
            // the group: of three entries with two checked and one of those unknown, one device
            // comes back.
            for (const auto& entry : list)
                if (entry.checked)
                    if (auto device = kit ? kit->deviceWithId(entry.devId) : nullptr)
                        members.push_back(device);
            success(members);
        },
        failure);
}

void JVRCTBridgeKit::publishGroupDpCodes(const std::string& groupId, const Value& dpCodes, std::function<void()> success,
    Failure failure)
{
    auto group = groupWithId(groupId);
    // The callbacks are moved away only after this check, so failure is still intact when the
    // group is not found.
    if (!group) {
        failure(NSError("JVRCTPanelErrorDomain", 1501, "no group"));
        return;
    }
    group->publishDpCodes(dpCodes, std::move(success), std::move(failure));
}

bool JVRCTBridgeKit::openExternalRoute(const std::string& url)
{
    auto routes = JVModule::routeService();
    return routes && routes->openRoute(url, Value::dict(), JVRouteOrigin::External);
}

bool JVRCTBridgeKit::openPanel(const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& initialProps)
{
    auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
    if (!panels)
        return false;
    panels->gotoPanelViewControllerWithDevice(device, nullptr, initialProps, Value(), false, 0, 0);
    // True means the panel service was asked, not that the panel has appeared.
    return true;
}

std::optional<std::string> JVRCTBridgeKit::latestPanelVersion(const std::string& uiId)
{
    return JVPanelPersistentStore::sharedInstance()->getPanelLatestVersionByUiId(uiId, "RN");
}

void JVRCTBridgeKit::preparePanel(const std::shared_ptr<JarvoSmartDeviceModel>& device)
{
    JVPanelPreloader::sharedInstance()->preparePanelForDevice(device, 0, false, nullptr);
}

bool JVRCTBridgeKit::internetReachable()
{
    return JV_NetworkReachable();
}

bool JVRCTBridgeKit::presentShareSheet(const Value::Array& items)
{
    auto top = JV_TopViewController();
    if (!top)
        return false;
    top->presentViewController(std::make_shared<UIActivityViewController>(items), true);
    // True means the sheet was asked to appear; what the user does in it is not reported.
    return true;
}

bool JVRCTBridgeKit::presentViewController(const std::shared_ptr<UIViewController>& controller)
{
    auto top = JV_TopViewController();
    if (!top)
        return false;
    top->presentViewController(controller, true);
    return true;
}

std::int64_t JVRCTBridgeKit::bluetoothCentralState()
{
    // The number passes through unchanged; JVRCTBluetoothUtilManager narrows it to the values
    // panels know.
    return std::int64_t(JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIGEL_BLE)->state());
}

void JVRCTBridgeKit::startBleListening()
{
    JarvoSmartBLEManager::sharedInstance()->startListening(true);
}

void JVRCTBridgeKit::openAppSettings(std::function<void(bool opened)> done)
{
    UIApplication::sharedApplication()->openURL(jv_appPrefsApplicationSetting(), Value::dict(), std::move(done));
}
