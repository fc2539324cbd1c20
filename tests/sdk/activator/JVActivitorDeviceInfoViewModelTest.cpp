// A product's information as a display entry, against the local cloud:
// name and icon by product id or by a made device's uuid, an unknown
// product as an entry without either, a refused lookup with the cloud's
// own error; one block each time. The mesh search fills its product cache
// through it.

#include "sdk/activator/search/JVASActivatorMeshServices.h"
#include "sdk/activator/search/JVActivitorDeviceInfoViewModel.h"
#include "tests/sdk/activator/PairingKitFixture.h"

namespace {

constexpr const char* kLamp = "info.lamp";
constexpr const char* kLampIcon = "http://127.0.0.1/icons/lamp.png";

class DeviceInfoViewModel : public PairingKitFixture {
protected:
    void SetUp() override
    {
        PairingKitFixture::SetUp();
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(
            Value::dict({ { "id", kLamp }, { "name", "Desk lamp \u53f0\u706f" }, { "iconUrl", kLampIcon } })));
    }

    struct Answer {
        int calls = 0;
        JVActivatorDeviceModelPtr entry;
        std::optional<NSError> error;
    };
    Answer ask(JVActivitorDeviceInfoViewModel& model, const std::string& productId, const std::string& uuid,
        bool shortForm)
    {
        auto answer = std::make_shared<Answer>();
        auto success = [answer](const JVActivatorDeviceModelPtr& e) {
            ++answer->calls;
            answer->entry = e;
        };
        auto failure = [answer](const NSError& e) {
            ++answer->calls;
            answer->error = e;
        };
        if (shortForm)
            model.getProductInfoByProductId(productId, success, failure);
        else
            model.getProductInfoByProductId(productId, uuid, "", success, failure);
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer->calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return *answer;
    }
};

// Node scan records the mesh service is told about.
std::shared_ptr<JVBleMeshDeviceModel> scannedNode(std::uint32_t peripheral, const std::string& productId)
{
    auto node = std::make_shared<JVBleMeshDeviceModel>();
    node->mac = peripheral;
    node->productId = productId;
    node->type = 1;
    node->vendorInfo = "00";
    node->name = kBLEMeshUnpairedName;
    return node;
}

} // namespace

TEST_F(DeviceInfoViewModel, AProductBecomesAnEntryWithItsNameAndIconAndNothingElse)
{
    (void)CloudPairingCalls::manufacture(*cloud, "lamp0001", kLamp);
    struct Case {
        const char* name;
        std::string productId, uuid;
        bool shortForm;
        std::string shownName, icon;
    } cases[] = {
        { "by product id", kLamp, "", true, "Desk lamp \u53f0\u706f", kLampIcon },
        { "by product id, the long form", kLamp, "", false, "Desk lamp \u53f0\u706f", kLampIcon },
        { "by a made device's uuid", "", "lamp0001", false, "Desk lamp \u53f0\u706f", kLampIcon },
        { "a product without an icon", kProduct, "", true, "Bulb", "" },
        { "a product the cloud does not know", "no.such", "", true, "", "" },
    };
    JVActivitorDeviceInfoViewModel model;
    for (const auto& c : cases) {
        auto answer = ask(model, c.productId, c.uuid, c.shortForm);
        EXPECT_EQ(answer.calls, 1) << c.name;
        EXPECT_FALSE(answer.error) << c.name << ": an unknown product is no failure";
        ASSERT_TRUE(answer.entry) << c.name;
        EXPECT_EQ(answer.entry->name, c.shownName) << c.name;
        EXPECT_EQ(answer.entry->iconUrl, c.icon) << c.name;
        EXPECT_EQ(answer.entry->deviceModelType, JVActivatorKindWifi) << c.name;
        EXPECT_EQ(answer.entry->deviceStatus, JVActivatorStatusFound) << c.name;
        EXPECT_EQ(answer.entry->activatorType, JVASActivatorDefault) << c.name;
        EXPECT_FALSE(answer.entry->deviceModel) << c.name << ": display only";
    }
    EXPECT_EQ(model.addService(), model.addService()) << "one lookup service for the model's life";
}

TEST_F(DeviceInfoViewModel, ARefusedLookupHandsTheCloudsErrorOn)
{
    JVActivitorDeviceInfoViewModel model;
    auto refused = ask(model, "", "", true);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.entry);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PARAM_ERROR");

    cloud->injectFault(CloudFault::make(JVAddDeviceService::kProductInfoApi, CloudFault::Kind::ServerError));
    auto failed = ask(model, kLamp, "", false);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.entry);
    EXPECT_TRUE(failed.error);
}

TEST_F(DeviceInfoViewModel, TheMeshSearchNamesNodesThroughItAndCachesEachProductOnce)
{
    auto service = std::make_shared<JVASActivatorBleMeshService>();
    EXPECT_EQ(service->infoViewModel(), service->infoViewModel()) << "made on first read, then kept";
    cloud->clearReceived();
    auto asked = [&] { return cloud->receivedCount(JVAddDeviceService::kProductInfoApi); };

    service->didScanDevice(scannedNode(0xB1000001, kLamp));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return service->meshInfo().count(kLamp) > 0; }, 20.0));
    EXPECT_EQ(service->meshInfo().at(kLamp).name, "Desk lamp \u53f0\u706f");
    EXPECT_EQ(service->meshInfo().at(kLamp).icon, kLampIcon);
    service->didScanDevice(scannedNode(0xB1000002, kLamp));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(asked(), 1u) << "the second node of the product is named from the cache";
    ASSERT_EQ(service->scannedEntries().size(), 2u);
    for (const auto& entry : service->scannedEntries()) {
        EXPECT_EQ(entry->name, "Desk lamp \u53f0\u706f");
        EXPECT_EQ(entry->iconUrl, kLampIcon);
    }

    // A product the cloud does not know is cached without a name, and asked again.
    service->didScanDevice(scannedNode(0xB1000003, "no.such"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return service->meshInfo().count("no.such") > 0; }, 20.0));
    EXPECT_EQ(service->meshInfo().at("no.such").name, "");
    service->didScanDevice(scannedNode(0xB1000004, "no.such"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return service->scannedEntries().size() == 4; }, 20.0));
    EXPECT_EQ(asked(), 3u);
    EXPECT_EQ(service->scannedEntries().back()->name, "") << "listed without a name";
}
