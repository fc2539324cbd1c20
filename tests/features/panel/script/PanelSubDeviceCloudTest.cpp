// A gateway's script panel and the sub-device calls of its main native
// module, over the real device kit and the local cloud: the account owns
// every device of the home, so only the app keeps a panel to its own
// device and that device's children.
#include <gtest/gtest.h>

#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "tests/features/panel/script/CloudLampPanelFixture.h"
#include "tests/features/panel/script/PanelRecorderBridge.h"

namespace {

// Runs sub-device calls from lamp1's panel against a home with two gateways, each with one child,
// and checks both what the script hears and what the cloud holds afterwards. SetUp() stores the
// three extra devices in the cloud, mirrors them in the app's cache, installs the device kit and
// then opens the panel. Answers arrive later through the script's ok and err functions, so the
// test waits on the run loop after each call. Fatal script errors are gathered on the side and
// must stay absent.
class PanelSubDeviceCloudTest : public CloudLampPanelFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        usePanelApp();
        // A fatal failure inside putLamp() returns from that helper alone; the macro makes SetUp()
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(
            putLamp({ "uid-gateway", "Hall gateway", "demo.lamp", "demolamp", "tools/cloud/bundles/demolamp_1.0.0" }));
        // Beside the panel's gateway (lamp1): its own child, and another
        // gateway of the same home with a child of its own.
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> cached { cache->getDeviceInfoWithDevId("lamp1") };
        CloudHomeStore homes(cloud->store());
        // Pairs of device id and parent id, where an empty parent marks a gateway.
        const std::pair<const char*, const char*> others[] = { { "sub-own", "lamp1" }, { "gw-other", "" },
            { "sub-other", "gw-other" } };
        for (auto [id, parent] : others) {
            ASSERT_TRUE(cloud->store().putDevice(
                CloudDevice { id, homeId, std::string("Name of ") + id, "demo.lamp", kLampKey, true, Value::dict() }));
            Value record = devicekit::deviceJSON(id, 2.2, kLampKey);
            record.set("name", std::string("Name of ") + id);
            record.set("homeId", homeId);
            if (*parent) {
                // Parentage is written twice, to the cloud's extras and to the cached record, so
                // both sides agree on whose child a device is.
                ASSERT_TRUE(homes.putDeviceExtras(id, Value::dict({ { "parentId", parent } })));
                record.set("parentId", parent);
            }
            cached.push_back(JarvoSmartDeviceModel::fromJSON(record));
        }
        // The list starts with the lamp1 record already in the cache, so the panel's own gateway
        // is part of the update too.
        cache->updateDeviceList(cached, homeId);
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) { fatals.push_back(e); });
        panel = PanelRecorderBridge::open(folder.path(), "lamp1");
    }

    void TearDown() override
    {
        panel.close();
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        ScriptRuntime::setFatalErrorHandler(nullptr);
        CloudLampPanelFixture::TearDown();
    }

    std::string cloudName(const std::string& devId) const
    {
        // Reads the cloud's store rather than the app's cache, so a rename counts once it has
        // reached the cloud.
        auto device = cloud->store().device(devId);
        return device ? device->name : "<gone>";
    }

    testsupport::TempDir folder;
    PanelRecorderBridge panel;
    std::vector<NSError> fatals;
};

struct SubDeviceCase {
    const char* name;
    const char* call;
    // What the script heard: ["ok", ids of listed devices] or ["err", code].
    const char* expected;
};

TEST_F(PanelSubDeviceCloudTest, SubDeviceCallsReachOnlyThePanelsDeviceAndItsChildren)
{
    const SubDeviceCase cases[] = {
        { "the panel's own children", "M.getSubDeviceList({devId: 'lamp1'}, ok, err)", R"(["ok", ["sub-own"]])" },
        { "another gateway's children", "M.getSubDeviceList({devId: 'gw-other'}, ok, err)", R"(["err", 1501])" },
        { "a child of another gateway as a list", "M.getSubDeviceList({devId: 'sub-other'}, ok, err)", R"(["err", 1501])" },
        { "renaming its own child", "M.renameSubDeviceName({devId: 'sub-own', name: 'Porch'}, ok, err)", R"(["ok", null])" },
        { "renaming another gateway's child", "M.renameSubDeviceName({devId: 'sub-other', name: 'Mine'}, ok, err)",
            R"(["err", 1501])" },
        { "renaming another gateway", "M.renameSubDeviceName({devId: 'gw-other', name: 'Mine'}, ok, err)",
            R"(["err", 1501])" },
        { "removing another gateway's child", "M.removeSubDevice({devId: 'sub-other'}, ok, err)", R"(["err", 1501])" },
    };
    // A list is reduced to its ids, so getSubDeviceList gives ['ok', ['sub-own']]; an answer that
    // is no array, as for a rename, becomes ['ok', null].
    panel.run(R"JS(
        var done = null;
        var ok = function (v) { done = ['ok', Array.isArray(v) ? v.map(function (d) { return d.devId; }) : null]; };
        var err = function (e) { done = ['err', e.code]; };
    )JS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting done first keeps the previous case's answer from ending the wait below at
        // once.
        panel.run("done = null; " + std::string(c.call));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !panel.probe("done").isNull(); }, 20.0));
        EXPECT_EQ(panel.probe("done"), *Value::fromJSON(c.expected)) << panel.probe("done").toJSON();
    }
    EXPECT_EQ(cloudName("sub-own"), "Porch");
    // This also covers the refused removal: had the device been deleted, cloudName() would give
    // "<gone>".
    EXPECT_EQ(cloudName("sub-other"), "Name of sub-other");
    EXPECT_EQ(cloudName("gw-other"), "Name of gw-other");
    EXPECT_TRUE(fatals.empty());
}

} // namespace
