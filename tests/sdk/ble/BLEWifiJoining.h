#pragma once
// The device behind a simulated BLE+Wi-Fi node: the node prints the Wi-Fi
// credentials it took ("blenode wifi <uuid> <JSON>"); this hands them to a
// factory-fresh device of the local cloud, which joins its world's network
// with them (only with that network's password) and activates with the
// token, as a real combo device does once its Wi-Fi is up.
//
//   BLEWifiJoining joining(*cloud, uuid, product, "Home", "kalvor-wifi", caFile, "pwd");
//   waitMovingClock([&] { joining.step(*world, nodes); return delegateHeard; });
//   EXPECT_EQ(joining.heard()["ssid"].stringValue(), "Home");

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

class BLEWifiJoining {
public:
    // `passwordKey`: the credentials' password field ("passwd" on the plain
    // road, "pwd" on the secure one).
    BLEWifiJoining(LocalCloud& cloud, const std::string& uuid, const std::string& productId, const std::string& ssid,
        const std::string& networkPassword, const std::string& caFile, std::string passwordKey)
        : m_passwordKey(std::move(passwordKey))
    {
        auto key = CloudPairingCalls::manufacture(cloud, uuid, productId);
        EXPECT_TRUE(key) << "the device is made in the factory";
        DeviceSimPairingDevice::Options options;
        options.uuid = uuid;
        options.productId = productId;
        options.factoryKey = key.value_or("");
        options.world = { { ssid, networkPassword, "2.4" } };
        options.cloudHost = cloud.apiHost();
        options.cloudPort = cloud.port();
        options.caFile = caFile;
        options.ez = false;
        m_device = std::make_unique<DeviceSimPairingDevice>(options);
    }

    // For a wait: reads the node's line once it is there and lets the device join with it.
    void step(bleairtest::AirWorld& world, std::size_t nodes)
    {
        if (m_line.empty())
            m_line = world.nodeLine(nodes);
        if (m_line.empty() || m_device->state() != DeviceSimPairingDevice::State::Waiting || !m_heard.isNil())
            return;
        auto at = m_line.find('{');
        auto json = Value::fromJSON(at == std::string::npos ? std::string() : m_line.substr(at));
        EXPECT_TRUE(json) << m_line;
        if (!json)
            return;
        m_heard = *json;
        m_device->hear(m_heard["ssid"].stringValue(), m_heard[m_passwordKey].stringValue(), m_heard["token"].stringValue());
    }

    // What the node printed, as it printed it; empty until it did.
    const std::string& line() const { return m_line; }
    const Value& heard() const { return m_heard; }
    std::string password() const { return m_heard[m_passwordKey].stringValue(); }
    DeviceSimPairingDevice& device() { return *m_device; }

private:
    std::string m_passwordKey;
    std::unique_ptr<DeviceSimPairingDevice> m_device;
    std::string m_line;
    Value m_heard;
};
