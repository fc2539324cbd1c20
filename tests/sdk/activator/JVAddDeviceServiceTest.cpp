// Product information for the pairing pages, by blocks and by waiting.

#include <atomic>
#include <thread>

#include "platform/foundation/URLLoadActivity.h"

#include "sdk/activator/JVAddDeviceService.h"
#include "tools/cloud/CloudCategoryCalls.h"
#include "tests/sdk/activator/PairingKitFixture.h"
#include "tests/support/ClockWaits.h"

class AddDeviceService : public PairingKitFixture { };

TEST_F(AddDeviceService, ProductInfoByIdOrByAMadeDevicesUuid)
{
    (void)CloudPairingCalls::manufacture(*cloud, "info0001", kProduct);
    struct Case {
        const char* name;
        std::string productId, uuid;
        std::optional<std::string> productName;
        const char* refusal;
    } cases[] = {
        { "by product id", kProduct, "", "Bulb", nullptr },
        { "by uuid", "", "info0001", "Bulb", nullptr },
        { "an unknown product", "no.such", "", std::nullopt, nullptr },
        { "an unknown uuid", "", "nouuid01", std::nullopt, nullptr },
        { "nothing to look up", "", "", std::nullopt, "PARAM_ERROR" },
    };
    JVAddDeviceService service;
    for (const auto& c : cases) {
        int answers = 0;
        std::optional<JVDeviceConfigInfo> info;
        std::optional<NSError> error;
        service.getProductInfoWithProductId(c.productId, c.uuid, "",
            [&](const std::optional<JVDeviceConfigInfo>& i) {
                ++answers;
                info = i;
            },
            [&](const NSError& e) {
                ++answers;
                error = e;
            });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0)) << c.name;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1) << c.name;
        if (c.refusal) {
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->stringCode(), c.refusal) << c.name;
            continue;
        }
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(info.has_value(), c.productName.has_value()) << c.name;
        if (info && c.productName) {
            EXPECT_EQ(info->name, *c.productName) << c.name;
            EXPECT_EQ(info->productId, kProduct) << c.name;
        }
    }
}

TEST_F(AddDeviceService, TheWaitingFormAnswersOffTheMainQueueWithinItsLimit)
{
    JVAddDeviceService service;
    // On the main queue it would wait for itself: nothing, at once.
    EXPECT_FALSE(service.getConfig("", kProduct, ""));

    std::optional<JVDeviceConfigInfo> found;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        found = service.getConfig("", kProduct, "");
        done = true;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }, 20.0));
    worker.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Bulb");

    // A cloud that holds the call: the wait ends at the limit on the clock.
    cloud->injectFault(CloudFault::make(JVAddDeviceService::kProductInfoApi, CloudFault::Kind::Hold));
    done = false;
    std::optional<JVDeviceConfigInfo> late { JVDeviceConfigInfo {} };
    std::thread waiting([&] {
        late = service.getConfig("", kProduct, "");
        done = true;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    clock->advance(JVAddDeviceService::kConfigTimeLimit - 0.5);
    testsupport::settleQueues();
    EXPECT_FALSE(done.load()) << "not before the limit";
    clock->advance(1.0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }, 20.0));
    waiting.join();
    EXPECT_FALSE(late);
    cloud->releaseHeld();
    NSRunLoop::runUntil([&] { return cloud->heldCount() == 0 && URLLoadActivity::runningTaskCount() == 0; }, 20.0);
    NSRunLoop::runUntilIdle();
}

TEST_F(AddDeviceService, CellularDevicesBindByTheCodeOnTheirLabel)
{
    ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "nbdev001", kProduct, "NB-8661-0001"));
    ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "gprs0001", kProduct, "GP7744"));
    CloudHome other;
    other.ownerUid = "owner-uid";
    other.name = "Cabin";
    std::int64_t cabin = *cloud->store().createHome(other);
    JVAddDeviceService service;
    struct Outcome {
        std::optional<Value> device;
        std::optional<NSError> error;
    };
    auto nb = [&](const std::string& code, std::int64_t home) {
        auto outcome = std::make_shared<Outcome>();
        int answers = 0;
        service.addNBDeviceWithToken(code, home, [&, outcome](const Value& d) { ++answers; outcome->device = d; },
            [&, outcome](const NSError& e) { ++answers; outcome->error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        return *outcome;
    };
    auto scan = [&](const std::string& productId, const std::string& code, std::int64_t home) {
        auto outcome = std::make_shared<Outcome>();
        int answers = 0;
        service.addDeviceScanWithProductId(productId, code, home,
            [&, outcome](const Value& d) { ++answers; outcome->device = d; },
            [&, outcome](const NSError& e) { ++answers; outcome->error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        return *outcome;
    };

    struct Case {
        const char* name;
        std::function<Outcome()> run;
        std::string devId;
        const char* refusal;
    } cases[] = {
        { "an NB device by its code", [&] { return nb("NB-8661-0001", homeId); }, "jvnbdev001", nullptr },
        { "again into the same home", [&] { return nb("NB-8661-0001", homeId); }, "jvnbdev001", nullptr },
        { "into another home", [&] { return nb("NB-8661-0001", cabin); }, "", "DEVICE_ALREADY_BIND" },
        { "a code nobody made", [&] { return nb("NB-0000", homeId); }, "", "DEVICE_NOT_MANUFACTURED" },
        { "a GPRS label of another product", [&] { return scan("demo.other", "GP7744", homeId); }, "",
            "APP_PRODUCT_UNSUPPORT" },
        { "a GPRS label read off its QR code", [&] {
             auto code = JVAddDeviceService::gprsCodeFromQRCode("https://m.kalvor.test/gprs?pid=demo.bulb&uuid=GP7744");
             EXPECT_EQ(code, "GP7744");
             return scan(kProduct, code.value_or(""), homeId);
         },
            "jvgprs0001", nullptr },
    };
    for (const auto& c : cases) {
        Outcome outcome = c.run();
        if (c.refusal) {
            ASSERT_TRUE(outcome.error) << c.name;
            EXPECT_EQ(outcome.error->stringCode(), c.refusal) << c.name;
        } else {
            ASSERT_TRUE(outcome.device) << c.name << ": " << (outcome.error ? outcome.error->message() : "");
            EXPECT_EQ((*outcome.device)["devId"].stringValue(), c.devId) << c.name;
            EXPECT_EQ(cloud->store().device(c.devId)->homeId, homeId) << c.name;
        }
    }
    EXPECT_FALSE(JVAddDeviceService::gprsCodeFromQRCode("https://m.kalvor.test/gprs?pid=demo.bulb"));
    auto zone = JVAddDeviceService::timeZoneText();
    ASSERT_EQ(zone.size(), 6u);
    EXPECT_TRUE(zone[0] == '+' || zone[0] == '-');
    EXPECT_EQ(zone[3], ':');
}

TEST_F(AddDeviceService, TheFirstUseGuideAndTheSearchLanguageCheckComeFromTheCloud)
{
    auto guide = [&] {
        int answers = 0;
        std::optional<JVCommonLeadModel> model;
        JVAddDeviceService::getNewerLeadInfo([&](const JVCommonLeadModel& m) { ++answers, model = m; },
            [&](const NSError& e) { ++answers, ADD_FAILURE() << e.message(); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        return model.value_or(JVCommonLeadModel {});
    };
    EXPECT_TRUE(guide().activatorLeadList.empty()) << "no guide kept: no tips";
    ASSERT_TRUE(CloudCategoryCalls::putLeadTips(*cloud, Value::array({
        Value::dict({ { "title", "Pick" }, { "desText", "Find it by category" }, { "iconUrl", "https://i/1.png" } }),
        Value::dict({ { "title", "Ready" }, { "desText", "Power it on" } }) })));
    auto tips = guide().activatorLeadList;
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].title, "Pick");
    EXPECT_EQ(tips[0].desText, "Find it by category");
    EXPECT_EQ(tips[0].iconUrl, "https://i/1.png");
    EXPECT_EQ(tips[1].iconUrl, "");
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.common.lead.tip").back().params["type"].intValue(), 1);
    // Another cloud may answer elements that are no record: they are no tips.
    auto mixed = JVCommonLeadModel::fromJSON(Value::dict({ { "activatorLeadList",
        Value::array({ Value::dict({ { "title", "Pick" } }), Value("not a tip"), Value::dict({ { "title", "Ready" } }) }) } }));
    ASSERT_EQ(mixed.activatorLeadList.size(), 2u);
    EXPECT_EQ(mixed.activatorLeadList[1].title, "Ready");

    auto supported = [&] {
        int answers = 0;
        std::optional<bool> answer;
        JVAddDeviceService::getSearchStatusSuccess([&](bool b) { ++answers, answer = b; },
            [&](const NSError& e) { ++answers, ADD_FAILURE() << e.message(); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        return answer;
    };
    EXPECT_EQ(supported(), true) << "no list kept: every language";
    ASSERT_TRUE(CloudPairingCalls::putSearchLanguages(*cloud, Value::array({ Value("xx") })));
    EXPECT_EQ(supported(), false) << "a kept list the app's language is not in";
}

TEST(AddDeviceHotspotNames, DeviceHotspotsAreKnownByTheirNames)
{
    const std::vector<std::string> brand { "Kalvor-", "" };
    struct {
        std::optional<std::string> ssid;
        bool device;
    } cases[] = {
        { "kalvor-1a2b", true }, { "KALVOR-AP", true }, { "Nuvalo_3F", true }, { "NV-lamp", true },
        { "JarvoSmart-9", true }, { "ESP_12AB", true }, { "undefined", true }, { "Lamp-nv", true },
        { "my TLinkAP x", true }, { "Home", false }, { "Kalvo", false }, { "", false }, { std::nullopt, false },
        { "envy", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVAddDeviceService::isJarvoDevice(c.ssid, brand), c.device) << c.ssid.value_or("(none)");
}
