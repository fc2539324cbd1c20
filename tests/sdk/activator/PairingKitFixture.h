/*
 * SetUp signs in an owner, creates a home and a product in the cloud, puts a manual source behind
 * reachability and attaches a recording delegate to the shared kit. A test then builds options
 * with deviceOptions, starts devices with startDevice, which also aims the kit's links at them,
 * fetches a token and starts a run. The kit's answers collect in the delegate's vectors while
 * waitForAnswers moves the test clock. The kit and the reachability source are shared by the whole
 * process, so TearDown resets both before the cloud goes.
 */
#pragma once
// The pairing kit against the local cloud and simulated factory-fresh
// devices on loopback: an owner signed in with a home, a product the
// devices are made as, the phone on the "Home" Wi-Fi (2.4 GHz) at
// 127.0.0.1, the kit sending EZ to the loopback broadcast address, and a
// delegate that records what the kit tells it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

// Keeps the callbacks in arrival order, so a test can check the sequence of steps as well as the
// final answers.
class PairingRecordingDelegate : public JarvoSmartActivatorDelegate {
public:
    struct Step {
        int step;
        std::string devId;
        std::optional<NSError> error;
    };
    struct Device {
        std::shared_ptr<JarvoSmartDeviceModel> device;
        std::optional<NSError> error;
        // Taken inside the callback, because the thread cannot be told afterwards.
        bool onMain;
    };

    bool respondsToDidReceiveDeviceStep() const override { return true; }
    void activator_didReceiveDevice_step_error(JarvoSmartActivator&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        int step, const std::optional<NSError>& error) override
    {
        // A step without a device is stored with an empty devId, so it still keeps its place in
        // the sequence.
        steps.push_back({ step, device ? device->devId() : "", error });
    }
    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error) override
    {
        devices.push_back({ device, error, DispatchQueue::isMainThread() });
    }

    std::vector<int> stepNumbers() const
    {
        std::vector<int> out;
        for (const auto& s : steps)
            out.push_back(s.step);
        return out;
    }

    std::vector<Step> steps;
    std::vector<Device> devices;
};

class PairingKitFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kProduct = "demo.bulb";
    static constexpr const char* kHomeSsid = "Home";
    static constexpr const char* kHomePassword = "correct-horse";

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        owner = signIn("owner-uid");
        CloudHome home;
        home.ownerUid = "owner-uid";
        home.name = "Flat";
        homeId = *cloud->store().createHome(home);
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", kProduct }, { "name", "Bulb" } })));
        // The device options take the certificate as a path, so the cloud's PEM text has to be on
        // disk first.
        caFile = dir / "ca.pem";
        testsupport::writeFile(caFile, cloud->caCertificatePem());

        network = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi(homeWifi()));
        Reachability::setSource(network);

        kit = JarvoSmartActivator::sharedInstance();
        // The same kit object serves test after test, so it is reset before this test's delegate
        // is attached.
        kit->reset();
        delegate = std::make_shared<PairingRecordingDelegate>();
        kit->setDelegate(delegate);
    }

    void TearDown() override
    {
        // The kit is reset while the devices still exist. The run loop is then drained before the
        // cloud fixture ends, so queued callbacks still find the members they use.
        kit->reset();
        devices.clear();
        Reachability::setSource(nullptr);
        NSRunLoop::runUntilIdle();
        ApiCloudFixture::TearDown();
    }

    static WifiNetwork homeWifi(WifiBand band = WifiBand::GHz2_4)
    {
        WifiNetwork wifi { kHomeSsid, "aa:bb:cc:dd:ee:ff" };
        wifi.band = band;
        wifi.interfaceAddress = "127.0.0.1";
        return wifi;
    }

    DeviceSimPairingDevice::Options deviceOptions(const std::string& uuid)
    {
        // Registers the uuid with the cloud as a factory-made device and gets its key. A missing
        // key fails the expectation and goes on as an empty string.
        auto key = CloudPairingCalls::manufacture(*cloud, uuid, kProduct);
        EXPECT_TRUE(key);
        DeviceSimPairingDevice::Options options;
        options.uuid = uuid;
        options.productId = kProduct;
        options.factoryKey = key.value_or("");
        // The networks the simulated device can see, as name, password and band. The first matches
        // homeWifi, the second is there as a 5 GHz choice.
        options.world = { { kHomeSsid, kHomePassword, "2.4" }, { "Upstairs 5G", "five", "5" } };
        options.cloudHost = cloud->apiHost();
        options.cloudPort = cloud->port();
        options.caFile = caFile.string();
        return options;
    }

    // A started device; EZ devices share the first one's port.
    DeviceSimPairingDevice& startDevice(DeviceSimPairingDevice::Options options)
    {
        // The kit broadcasts to a single EZ port. If the first device listens on port P, the
        // second is told to use P too, and one broadcast reaches both.
        if (!devices.empty() && options.ez)
            options.ezPort = devices.front()->ezPort();
        devices.push_back(std::make_unique<DeviceSimPairingDevice>(std::move(options)));
        auto& device = *devices.back();
        EXPECT_TRUE(device.start());
        JVActivatorLinkOptions links;
        links.broadcastHost = "127.255.255.255";
        links.ezBroadcastPort = devices.front()->ezPort();
        links.ezMulticast = false;
        links.apHost = "127.0.0.1";
        links.apPort = device.apPort();
        // Each start sets the links anew: the EZ port stays the first device's, while the AP port
        // becomes that of the device started last.
        kit->setLinkOptions(links);
        return device;
    }

    // A home of 0 stands for the fixture's own home. On failure the expectation reports the kit's
    // message and the result is an empty string.
    std::string token(std::int64_t home = 0, const std::string& uuid = {})
    {
        std::optional<std::string> text;
        std::optional<NSError> error;
        kit->getTokenWithProductKey(kProduct, home ? home : homeId,
            [&](const std::string& t) { text = t; }, [&](const NSError& e) { error = e; }, uuid);
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return text || error; }, 20.0));
        EXPECT_TRUE(text) << (error ? error->message() : "");
        return text.value_or("");
    }

    void signInAgainAsOwner()
    {
        // Builds the login from the session kept in SetUp, for use after a test has signed in as
        // somebody else.
        JarvoUser::resetWithUserInfo(cloud->loginResult(*cloud->store().account("owner-uid"), owner), 6);
    }

    // Moves the clock until the run's final answer came.
    bool waitForAnswers(std::size_t count, double seconds = 60)
    {
        // Counts the final answers since SetUp, not since the call, so a second run in the same
        // test has to wait for 2.
        return testsupport::waitMovingClock(*clock, [&] { return delegate->devices.size() >= count; }, 0.05, seconds);
    }

    testsupport::TempDir dir;
    std::filesystem::path caFile;
    CloudSession owner;
    std::int64_t homeId { 0 };
    std::shared_ptr<ManualReachabilitySource> network;
    std::shared_ptr<JarvoSmartActivator> kit;
    std::shared_ptr<PairingRecordingDelegate> delegate;
    // Held by pointer so that the references startDevice returns stay valid when the vector grows.
    std::vector<std::unique_ptr<DeviceSimPairingDevice>> devices;
};
