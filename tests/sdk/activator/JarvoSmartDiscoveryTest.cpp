// Discovery, then bind: found devices wait outside every home until the
// account that found them binds them into one it manages.

#include "sdk/activator/JarvoSmartDiscovery.h"
#include "tests/sdk/activator/PairingKitFixture.h"

namespace {

class DiscoveryRecorder : public JarvoSmartDiscoveryDelegate {
public:
    bool respondsToDidDiscoveryDevice() const override { return true; }
    void discovery_didDiscoveryDevice_error(JarvoSmartDiscovery&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error) override
    {
        found.push_back({ device ? device->devId() : "", error });
    }
    std::vector<std::pair<std::string, std::optional<NSError>>> found;
};

} // namespace

class PairingDiscovery : public PairingKitFixture {
protected:
    // Runs one kit call and answers its one outcome: nullopt for success.
    template<class Start> std::optional<NSError> once(Start start)
    {
        int answers = 0;
        std::optional<NSError> error;
        start([&] { ++answers; }, [&](const NSError& e) {
            ++answers;
            error = e;
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        return error;
    }
};

TEST_F(PairingDiscovery, FoundDevicesWaitForTheirBind)
{
    startDevice(deviceOptions("disc0001"));
    startDevice(deviceOptions("disc0002"));
    auto discovery = std::make_shared<JarvoSmartDiscovery>();
    auto recorder = std::make_shared<DiscoveryRecorder>();
    discovery->setDelegate(recorder);
    std::optional<std::string> rs;
    discovery->getTokenWithHomeId(homeId, [&](const std::string& t) { rs = t; }, [](const NSError& e) {
        ADD_FAILURE() << e.message();
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return rs.has_value(); }, 20.0));
    auto started = once([&](auto ok, auto failed) {
        discovery->startDiscoveryWithSsid(kHomeSsid, kHomePassword, *rs, 60, ok, failed);
    });
    ASSERT_FALSE(started) << started->message();
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return recorder->found.size() == 2; }, 0.05, 60));
    for (const auto& [devId, error] : recorder->found)
        EXPECT_FALSE(error) << devId;
    // Activated, in no home yet.
    EXPECT_TRUE(cloud->store().devices(homeId).empty());
    ASSERT_TRUE(cloud->store().device("jvdisc0001"));
    EXPECT_EQ(cloud->store().device("jvdisc0001")->homeId, 0);

    struct Step {
        const char* name;
        std::vector<std::string> ids;
        std::int64_t home;
        const char* refusal;
    } steps[] = {
        { "a device nobody found", { "jvdisc0001", "jvnobody1" }, homeId, "PERMISSION_DENIED" },
        { "a home that is not the caller's", { "jvdisc0001" }, 999999, "NOT_EXISTS" },
        { "the first found device", { "jvdisc0001" }, homeId, nullptr },
        { "the same device again", { "jvdisc0001" }, homeId, "PERMISSION_DENIED" },
    };
    for (const auto& s : steps) {
        auto error = once([&](auto ok, auto failed) { discovery->bindDeviceWithHomeId(s.home, s.ids, ok, failed); });
        if (s.refusal) {
            ASSERT_TRUE(error) << s.name;
            EXPECT_EQ(error->stringCode(), s.refusal) << s.name;
        } else {
            EXPECT_FALSE(error) << s.name << ": " << error->message();
        }
    }
    EXPECT_EQ(cloud->store().device("jvdisc0001")->homeId, homeId);
    EXPECT_EQ(cloud->store().device("jvdisc0002")->homeId, 0) << "an all-or-nothing refusal bound nothing";

    // Another account cannot bind what this one found.
    signIn("stranger-uid");
    CloudHome strangersHome;
    strangersHome.ownerUid = "stranger-uid";
    std::int64_t theirs = *cloud->store().createHome(strangersHome);
    auto stolen = once([&](auto ok, auto failed) { discovery->bindDeviceWithHomeId(theirs, { "jvdisc0002" }, ok, failed); });
    ASSERT_TRUE(stolen);
    EXPECT_EQ(stolen->stringCode(), "PERMISSION_DENIED");
    EXPECT_EQ(cloud->store().device("jvdisc0002")->homeId, 0);
}

TEST_F(PairingDiscovery, AStartThatCannotBeginFailsOnce)
{
    auto discovery = std::make_shared<JarvoSmartDiscovery>();
    network->setState(NetworkState::viaWiFi(homeWifi(WifiBand::GHz5)));
    auto error = once([&](auto ok, auto failed) {
        discovery->startDiscoveryWithSsid(kHomeSsid, kHomePassword, "AYabcd1234wxyz", 60, ok, failed);
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), JVActivatorError5GHz);
    EXPECT_FALSE(discovery->isRunning());
}
