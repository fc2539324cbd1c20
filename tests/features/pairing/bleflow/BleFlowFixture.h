#pragma once
// The Bluetooth flow in the add-device pages' window (PairingScreenFixture:
// the local cloud, an owner with the home "Flat", the phone on "Home")
// with the simulated radio beside it: nodes on the air play factory-fresh
// devices whose factory records the cloud keeps, and the search pairs
// through the Bluetooth kit as the app installs it.

#include <gtest/gtest.h>

#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/discovery/JVNearbySearchEnvironment.h"
#include "features/pairing/flow/JVLinkModeBTFactory.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/bluetooth/CBRadioSettings.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JarvoSmartBLEDevice.h"
#include "tests/features/pairing/PairingScreenFixture.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "uikit/core/JVProgressHUD.h"
#include "tools/cloud/ble/CloudBleActivationCalls.h"
#include "tools/cloud/ble/CloudBleCalls.h"

class BleFlowFixture : public PairingScreenFixture {
protected:
    static constexpr const char* kBleProduct = "ble.sensor";

    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        world = std::make_unique<bleairtest::AirWorld>();
        JVBLEKit::start();
        JVBLEActiveService::saveBLEDevIdList(Value::dict());
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", kBleProduct }, { "name", "BLE sensor" },
            { "schemaInfo", Value::dict({ { "schema", schema().toJSON() } }) } })));
        // The radio's switch, read fresh (the app's manager lives from launch on).
        auto environment = JVNearbySearchEnvironment::make();
        environment.isBluetoothOn = [] { return CBRadioSettings::poweredOn(); };
        JVSearchActivatorEnvironment::install(environment);
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (auto page = flowPage(); page && page->flow())
            page->flow()->stop();
        JVADiscoveryManager::sharedInstance()->reset();
        JVSearchActivatorEnvironment::reset();
        JVProgressHUD::hideHUDForKeyWindow();
        settle();
        JVBLEActiveService::saveBLEDevIdList(Value::dict());
        PairingScreenFixture::TearDown();
        world.reset();
    }

    static Value schema()
    {
        return Value::array({ Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bool" } }) } }) });
    }

    // A factory-fresh device: its record in the cloud and a node playing it.
    // `wifiPassword` makes a BLE+Wi-Fi node that checks the password it gets.
    void addNode(const std::string& uuid, const std::string& family, const std::string& wifiPassword = {})
    {
        Value r = Value::dict({ { "uuid", uuid }, { "productId", kBleProduct }, { "family", family },
            { "factoryKey", bleairtest::kFactoryKey }, { "mac", "dc:23:4d:00:03:01" }, { "devId", "" } });
        ASSERT_TRUE(CloudBleCalls::putFactoryRecord(*cloud, r));
        Value node = r;
        node.set("authKey", CloudBleActivationCalls::authKeyOf(r));
        node.set("bound", false);
        if (!wifiPassword.empty())
            node.set("wifiPassword", wifiPassword);
        lastNode = world->addNodes({ node });
        freshOnTheAir = true;
    }

    // The device of `uuid` bound in a home of another account.
    void bindElsewhere(const std::string& uuid)
    {
        CloudHome other;
        other.ownerUid = "member-uid";
        other.name = "Elsewhere";
        std::int64_t otherHome = *cloud->store().createHome(other);
        CloudDevice held;
        held.devId = "held-" + uuid;
        held.homeId = otherHome;
        held.name = "Their sensor";
        held.productId = kBleProduct;
        ASSERT_TRUE(cloud->store().putDevice(held));
        Value record = *cloud->store().document("ble-factory", uuid);
        record.set("devId", held.devId);
        ASSERT_TRUE(cloud->store().putDocument("ble-factory", uuid, record));
    }

    std::optional<CloudDevice> cloudDeviceOf(const std::string& uuid)
    {
        auto record = cloud->store().document("ble-factory", uuid);
        if (!record || (*record)["devId"].stringValue().empty())
            return std::nullopt;
        return cloud->store().device((*record)["devId"].stringValue());
    }

    // The catalogue's Bluetooth product opened as a user opens it.
    std::shared_ptr<JVLinkModeBTFactory> openBluetoothProduct()
    {
        if (!openRoot() || !answerBrowserDiscovery() || !tap("Electrical"))
            return nullptr;
        if (!until([&] { return shows("BLE sensor"); }) || !tap("BLE sensor"))
            return nullptr;
        return btFlow();
    }

    // With fresh nodes on the air the browser's background discovery offers
    // them in a dialog soon after the page opens; these tests pick them from
    // the product, so the dialog is put off as a user would.
    bool answerBrowserDiscovery()
    {
        if (!freshOnTheAir)
            return true;
        auto discovery = JVADiscoveryManager::sharedInstance();
        if (!waitFor([&] { return discovery->dialogShowing(); }, 30) || !tap(jv_localized("action_cancel")))
            return false;
        settle();
        return !discovery->dialogShowing() && !shows(jv_localized("jv_nearby_found_title"));
    }

    std::shared_ptr<JVLinkModeBTFactory> btFlow()
    {
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeBTFactory>(page->flow()) : nullptr;
    }

    // Moves the clock in small steps while the other processes answer.
    bool waitFor(const std::function<bool()>& done, double seconds = 30, double step = 0.02)
    {
        return testsupport::waitMovingClock(*clock, done, step, seconds);
    }

    // More time on the clock, so a second ending would show; each step once
    // the air, the cloud and the devices are quiet.
    void settleLonger(double seconds) { testsupport::advanceInSteps(*clock, seconds, 0.5); }

    std::unique_ptr<bleairtest::AirWorld> world;
    // The node process addNode started last.
    std::size_t lastNode { 0 };
    // A node not yet bound plays on the air (the browser's discovery hears it).
    bool freshOnTheAir { false };
};
