// What the local cloud lets a token do, seen from the kit and from a
// device that heard a configuration: who may make one, how long it lives,
// which home and device it admits, who may poll it.

#include "sdk/activator/JVRegisterString.h"
#include "tests/sdk/activator/PairingKitFixture.h"

class PairingCloudRules : public PairingKitFixture {
protected:
    // The poll's one report for the token, or the time-out.
    JVPollDeviceService::Update pollOnce(const std::string& rs, double timeout = 30)
    {
        auto poll = JVPollDeviceService::create();
        std::vector<JVPollDeviceService::Update> updates;
        poll->setHandler([&](const JVPollDeviceService::Update& u) { updates.push_back(u); });
        poll->startDiscoverWithRegisterString(rs, timeout);
        EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !updates.empty(); }, 0.1, 30));
        poll->stopConfigWiFi();
        return updates.empty() ? JVPollDeviceService::Update {} : updates.front();
    }

    std::int64_t otherHome(const std::string& ownerUid)
    {
        CloudHome home;
        home.ownerUid = ownerUid;
        home.name = "Other";
        return *cloud->store().createHome(home);
    }
};

TEST_F(PairingCloudRules, TheDeviceIsRefusedWhatItsTokenDoesNotAllow)
{
    struct Case {
        const char* name;
        const char* uuid;
        std::function<std::string()> registerString;
        std::string expected;
    } cases[] = {
        { "a good token", "rule0001", [this] { return token(); }, "" },
        { "an expired token", "rule0002",
            [this] {
                std::string rs = token();
                clock->advance(CloudPairingCalls::kTokenLifetime + 1);
                return rs;
            },
            "TOKEN_EXPIRED" },
        { "a made-up token", "rule0003", [] { return std::string("AYzzzzzzzzqqqq"); },
            "TOKEN_INVALID" },
        { "the right token with a wrong secret", "rule0004",
            [this] { return token().substr(0, 10) + "0000"; }, "TOKEN_INVALID" },
        { "a token made for another device", "rule0005",
            [this] { return token(0, "rule9999"); }, "TOKEN_NOT_FOR_DEVICE" },
        { "a token made for this device", "rule0006", [this] { return token(0, "rule0006"); },
            "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSimPairingDevice device(deviceOptions(c.uuid));
        std::string rs = c.registerString();
        device.hear(kHomeSsid, kHomePassword, rs);
        if (c.expected.empty()) {
            EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Activated) << device.failure();
            EXPECT_TRUE(cloud->store().device(CloudPairingCalls::deviceIdFor(c.uuid)));
        } else {
            EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Refused);
            EXPECT_EQ(device.failure(), c.expected);
            EXPECT_FALSE(cloud->store().device(CloudPairingCalls::deviceIdFor(c.uuid)));
        }
    }
}

TEST_F(PairingCloudRules, OnlyManufacturedDevicesWithTheirOwnKeyActivate)
{
    auto options = deviceOptions("fact0001");
    struct Case {
        const char* name;
        std::string uuid;
        std::string key;
        std::string expected;
    } cases[] = {
        { "never made", "fake0001", options.factoryKey, "DEVICE_NOT_MANUFACTURED" },
        { "another device's key", "fact0002", options.factoryKey, "SIGN_VALIDATE_FAILED" },
        { "no key", "fact0003", "", "SIGN_VALIDATE_FAILED" },
    };
    (void)CloudPairingCalls::manufacture(*cloud, "fact0002", kProduct);
    (void)CloudPairingCalls::manufacture(*cloud, "fact0003", kProduct);
    for (const auto& c : cases) {
        auto changed = options;
        changed.uuid = c.uuid;
        changed.factoryKey = c.key;
        DeviceSimPairingDevice device(changed);
        device.hear(kHomeSsid, kHomePassword, token());
        EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Refused) << c.name;
        EXPECT_EQ(device.failure(), c.expected) << c.name;
    }
}

TEST_F(PairingCloudRules, ADeviceBoundElsewhereIsRefusedAndThePollSaysSo)
{
    DeviceSimPairingDevice device(deviceOptions("bound001"));
    device.hear(kHomeSsid, kHomePassword, token());
    ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Activated);

    // Again into the same home: it gets its login again.
    std::string again = token();
    device.hear(kHomeSsid, kHomePassword, again);
    EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Activated);

    // Into another home of the same owner: refused, and the poll reports
    // the device with the cloud's refusal.
    std::int64_t second = otherHome("owner-uid");
    std::string rs = token(second);
    device.hear(kHomeSsid, kHomePassword, rs);
    EXPECT_EQ(device.failure(), "DEVICE_ALREADY_BIND");
    EXPECT_EQ(cloud->store().device("jvbound001")->homeId, homeId);
    auto update = pollOnce(rs);
    ASSERT_TRUE(update.device);
    ASSERT_TRUE(update.error);
    EXPECT_EQ(update.error->stringCode(), "DEVICE_ALREADY_BIND");
    EXPECT_EQ(update.device->originJson()["errorCode"].stringValue(), "DEVICE_ALREADY_BIND");
}

TEST_F(PairingCloudRules, OnlyManagersGetTokensAndOnlyTheOwnerPolls)
{
    // A plain member of the home may not add devices to it.
    CloudHomeStore homes(cloud->store());
    std::string rs = token();
    signIn("member-uid");
    ASSERT_TRUE(homes.putMember(homeId, "member-uid", CloudHomeStore::Role::Member));
    std::optional<NSError> refused;
    kit->getTokenWithHomeId(homeId, [](const std::string&) { ADD_FAILURE() << "a member got a token"; },
        [&](const NSError& e) { refused = e; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return refused.has_value(); }, 20.0));
    EXPECT_EQ(refused->stringCode(), "PERMISSION_DENIED");

    // The owner's token, polled by the member: nothing but refusals, so
    // the poll ends in its time-out even though a device came.
    DeviceSimPairingDevice device(deviceOptions("owner001"));
    device.hear(kHomeSsid, kHomePassword, rs);
    ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Activated);
    auto update = pollOnce(rs, 10);
    EXPECT_FALSE(update.device);
    ASSERT_TRUE(update.error);
    EXPECT_EQ(update.error->code(), 1512);
    auto direct = call("jarvo.m.device.list.token", Value::dict({ { "token", JVRegisterString::tokenOf(rs) } }), Value(), "3.0");
    ASSERT_TRUE(direct.error);
    EXPECT_EQ(direct.error->stringCode(), "PERMISSION_DENIED");

    // Back as the owner, the same poll finds it.
    signInAgainAsOwner();
    auto found = pollOnce(rs);
    ASSERT_TRUE(found.device);
    EXPECT_FALSE(found.error);
    EXPECT_EQ(found.device->devId(), "jvowner001");
}
