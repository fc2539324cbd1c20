// The per-panel service against the local cloud: history, properties,
// hardware records and pass-through calls; its bundle paths and network
// words.
#include <gtest/gtest.h>

#include "features/panel/bundles/JVPanelDeviceFields.h"
#include "features/panel/screens/JVPanelService.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "tests/features/panel/bundles/PanelBundleSupport.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"

namespace {

// Fixture with one signed-in user, one home and one online device, "dev-s" of product "p-s". The
// tests call the service under test directly and check both its answer and what the cloud
// received.
class PanelServiceTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        // The base runs first because every step below needs its cloud and its sign-in.
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        signIn("uid-service");
        auto home = cloud->store().createHome(CloudHome { 0, "uid-service", "Home", "", 0, 0 });
        ASSERT_TRUE(home);
        homeId = *home;
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev-s", *home, "Lamp", "p-s", "k", true, Value::dict({ { "1", true } }) }));
        // The ids match the device put in the cloud above, so calls by device find it. The uiId
        // ends in the process id, so test processes running side by side use different panel
        // names.
        device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev-s" }, { "productId", "p-s" },
            { "uiId", "svc" + std::to_string(::getpid()) }, { "uiVersion", "1.0" }, { "uiType", "RN" }, { "i18nTime", 3 } }));
        store = std::make_shared<JVPanelPersistentStore>((temp / "panel").string());
        service = std::make_shared<JVPanelService>(device, store);
    }

    struct Answer {
        int calls { 0 };
        std::optional<Value> result;
        std::optional<NSError> error;
    };
    // Runs one call that takes a success and a failure callback, and waits up to 20 seconds for
    // either. The callbacks share ownership of the answer, so a late one still writes to live
    // memory after this returns.
    template<class Call> Answer run(Call call)
    {
        auto answer = std::make_shared<Answer>();
        call([answer](const Value& v) { answer->calls++; answer->result = v; },
            [answer](const NSError& e) { answer->calls++; answer->error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer->calls > 0; }, 20.0));
        // Draining the loop gives a wrong second callback the chance to arrive before the count is
        // checked.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answer->calls, 1);
        return *answer;
    }

    std::int64_t homeId { 0 };
    std::shared_ptr<JarvoSmartDeviceModel> device;
    testsupport::TempDir temp;
    std::shared_ptr<JVPanelPersistentStore> store;
    std::shared_ptr<JVPanelService> service;
};

TEST_F(PanelServiceTest, CloudCallsCarryTheirParametersAndAnswerOnce)
{
    CloudPanelCalls::addDpHistory(*cloud, "dev-s", "1", 1000, Value(true));
    CloudPanelCalls::addDpHistory(*cloud, "dev-s", "1", 5000, Value(false));
    auto index = run([&](auto ok, auto fail) { service->deviceDpHisTimeIndex("dev-s", "dev-s", "1", ok, fail); });
    ASSERT_TRUE(index.result);
    EXPECT_EQ((*index.result)["times"].toJSON(), "[1000,5000]");
    // The window 2000 to 9000 leaves out the entry at 1000 and keeps the one at 5000, hence one
    // record.
    auto records = run([&](auto ok, auto fail) { service->deviceDpHisGet("dev-s", "dev-s", "1", "2000", "9000", ok, fail); });
    ASSERT_TRUE(records.result);
    EXPECT_EQ((*records.result)["dps"].arrayValue().size(), 1u);

    auto saved = run([&](auto ok, auto fail) { service->devicePropertySave(false, "dev-s", "nick", Value("desk"), ok, fail); });
    ASSERT_TRUE(saved.result);
    EXPECT_TRUE(saved.result->isNil()) << "the reply is dropped";
    // The first argument false goes out as bizType 0.
    EXPECT_EQ(cloud->receivedCalls("s.m.dev.property.save").back().params["bizType"].intValue(), 0);
    auto read = run([&](auto ok, auto fail) { service->devicePropertyGet(false, "dev-s", ok, fail); });
    ASSERT_TRUE(read.result);
    EXPECT_EQ((*read.result)["nick"].stringValue(), "desk");
    // The same device read with true gives an empty dictionary: "nick" was saved under false, and
    // the two kinds of property are kept apart.
    auto otherBiz = run([&](auto ok, auto fail) { service->devicePropertyGet(true, "dev-s", ok, fail); });
    ASSERT_TRUE(otherBiz.result);
    EXPECT_TRUE(otherBiz.result->dictionaryValue().empty());

    auto hardware = run([&](auto ok, auto fail) { service->deviceHardwareInfo(ok, fail); });
    ASSERT_TRUE(hardware.result);
    EXPECT_EQ((*hardware.result)["productId"].stringValue(), "p-s");
    // A device id the cloud has no record of ends in the failure callback, not in an empty result.
    auto foreign = run([&](auto ok, auto fail) { service->deviceDpHisTimeIndex("x", "not-mine", "1", ok, fail); });
    ASSERT_TRUE(foreign.error);
}

TEST_F(PanelServiceTest, PassThroughCallsAddThePanelsIdsAndTheHome)
{
    // `wantGwId` is the gateway id the cloud should see. A given gwId replaces the one in `post`,
    // while nullopt leaves the caller's "old" in place.
    struct Case {
        const char* what;
        std::optional<std::string> gwId, devId;
        Value post;
        std::string version;
        std::string wantGwId;
    };
    const std::vector<Case> cases {
        { "ids replace the caller's", std::string("gw-a"), std::string("dev-s"), Value::dict({ { "gwId", "old" }, { "k", 1 } }), "", "gw-a" },
        { "no gateway keeps the caller's", std::nullopt, std::string("dev-s"), Value::dict({ { "gwId", "old" } }), "2.0", "old" },
    };
    for (const auto& c : cases) {
        auto answer = run([&](auto ok, auto fail) {
            service->getDataFromCloudViaApp(c.gwId, c.devId, kEcho, c.version, c.post, homeId, ok, fail);
        });
        ASSERT_TRUE(answer.result) << c.what;
        const Value& params = (*answer.result)["params"];
        EXPECT_EQ(params["n4h5"].stringValue(), "1") << c.what;
        EXPECT_EQ(params["gwId"].stringValue(), c.wantGwId) << c.what;
        EXPECT_EQ(params["devId"].stringValue(), "dev-s") << c.what;
        EXPECT_EQ((*answer.result)["gid"].stringValue(), std::to_string(homeId)) << c.what;
        // An empty version is sent as "1.0"; a given one, such as "2.0", goes through unchanged.
        EXPECT_EQ(cloud->receivedCalls(kEcho).back().version, c.version.empty() ? "1.0" : c.version) << c.what;
    }
}

// Follows one uiId from nothing stored, through the full bundle, to a business pack stored beside
// it, then checks the network words.
TEST_F(PanelServiceTest, TheBusinessPackWinsAndTheWordsFollowTheLinks)
{
    const std::string uiId = JVPanelDeviceFields::uiId(*device);
    EXPECT_TRUE(service->needDownloadPanel());
    EXPECT_TRUE(service->needDownloadLanguage());
    EXPECT_FALSE(service->panelPath());
    auto full = panelbundles::writeArchive(temp / "full.tar.gz", panelbundles::scriptBundle());
    auto biz = panelbundles::writeArchive(temp / "biz.tar.gz", panelbundles::scriptBundle("ios.busi.jsbundle"));
    ASSERT_TRUE(store->storePanelWithTarFile(full.string(), uiId, "RN", "1.0", false));
    // The full bundle alone already ends the need for a download.
    EXPECT_FALSE(service->needDownloadPanel());
    ASSERT_TRUE(store->storePanelWithTarFile(biz.string(), uiId, "RN", "1.0", true));
    bool isBiz = false;
    auto path = service->rnPanelPathWithBizPack(&isBiz);
    ASSERT_TRUE(path);
    EXPECT_TRUE(isBiz);
    // The business pack has its own folder, named from uiId, version and "_biz", so storing it
    // does not overwrite the full bundle of the same version.
    EXPECT_TRUE(path->ends_with(uiId + "_1.0_biz/ios.busi.jsbundle"));
    EXPECT_EQ(service->panelPath(), path);

    struct Words {
        std::uint64_t deviceType;
        bool local, internet, mqtt;
        const char* network;
        const char* net;
    };
    // The device types 12 and 6 give "BLE" whatever the links are. Type 0 gives "WIFI" when a
    // local or internet link is up and "NONE" otherwise. The second word looks at the links alone:
    // local and mqtt together are "all", one of them gives its own name, and neither gives "none".
    for (const Words w : { Words { 12, false, true, true, "BLE", "mqtt" }, Words { 6, false, false, false, "BLE", "none" }, Words { 0, true, false, false, "WIFI", "local" },
             Words { 0, true, true, true, "WIFI", "all" }, Words { 0, false, true, true, "WIFI", "mqtt" },
             Words { 0, false, false, false, "NONE", "none" } }) {
        device->setDeviceType(w.deviceType);
        EXPECT_EQ(JVPanelService::getPanelNetworkType(*device, w.local, w.internet), w.network);
        EXPECT_EQ(JVPanelService::getPanelNetType(w.local, w.internet, w.mqtt), w.net);
    }
}

} // namespace
