#pragma once
// JVRCTBridgeKit: what the panels' smaller native modules ask of the rest
// of the app beyond the main module's device kit (JVRCTPanelDeviceKit): the
// MQTT channel, group objects and their members, routes, the panel service,
// the panel store and preloader, and the network state. The default kit
// speaks to the real services; tests install their own
// (JVRCTBridgeKit::setShared).
//
// Every asynchronous call ends in exactly one of its two callbacks, on the
// main queue.
//
// Thread rule: main queue unless a method says otherwise.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartMQTTChannel;
class JarvoSmartGroup;
class UIViewController;

class JVRCTBridgeKit {
public:
    using Failure = std::function<void(const NSError& error)>;
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;

    virtual ~JVRCTBridgeKit() = default;
    static std::shared_ptr<JVRCTBridgeKit> shared();
    // nullptr restores the default kit.
    static void setShared(std::shared_ptr<JVRCTBridgeKit> kit);

    // The device kit's MQTT channel. Any thread.
    virtual std::shared_ptr<JarvoSmartMQTTChannel> mqttChannel();
    // The live group object; nullptr when the cache has no such group.
    virtual std::shared_ptr<JarvoSmartGroup> groupWithId(const std::string& groupId);
    // The member devices of a standard group, as cached device records.
    virtual void groupDevices(const std::string& groupId, std::function<void(const Devices&)> success, Failure failure);
    virtual void publishGroupDpCodes(const std::string& groupId, const Value& dpCodes, std::function<void()> success,
        Failure failure);
    // Opens a route of the app as one from outside the app (panels are
    // downloaded code); false when nothing handles it.
    virtual bool openExternalRoute(const std::string& url);
    // Opens the panel UI of a device record (a copy with the UI id and
    // version to show) with initial properties; false without a panel service.
    virtual bool openPanel(const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& initialProps);
    // The newest version of a UI that the panel store holds for the UI
    // runtime's panels; nullopt when it holds none. Any thread.
    virtual std::optional<std::string> latestPanelVersion(const std::string& uiId);
    // Has the preloader fetch a device record's panel in the background,
    // without progress and without telling anyone when it is done.
    virtual void preparePanel(const std::shared_ptr<JarvoSmartDeviceModel>& device);
    // Whether the internet is reachable. Any thread.
    virtual bool internetReachable();
    // Hands text, file bytes and links to the share sheet over the top-most
    // screen (copy to the pasteboard, save into a folder); false when there
    // is no screen to show it on.
    virtual bool presentShareSheet(const Value::Array& items);
    // Presents a screen modally, animated, over the top-most screen; false
    // when there is no screen to present on.
    virtual bool presentViewController(const std::shared_ptr<UIViewController>& controller);
    // The Bluetooth central's raw state (0 unknown, 1 resetting,
    // 2 unsupported, 3 unauthorized, 4 powered off, 5 powered on); without
    // the simulated radio, unsupported. Any thread.
    virtual std::int64_t bluetoothCentralState();
    // Has the Bluetooth kit listen for advertising devices (clearing what it
    // found before) and connect the paired ones it hears.
    virtual void startBleListening();
    // Asks the platform for the app's own settings page; `done` (may be
    // empty) hears whether anything opened it (a desktop has no such page).
    virtual void openAppSettings(std::function<void(bool opened)> done);
};
