// Product information for the pairing pages, by blocks and by waiting.

#include <atomic>
#include <thread>

#include "platform/foundation/URLLoadActivity.h"

#include "sdk/activator/JVAddDeviceService.h"
#include "tests/sdk/activator/PairingKitFixture.h"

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
    NSRunLoop::runUntil([&] { return done.load(); }, 0.2);
    EXPECT_FALSE(done.load()) << "not before the limit";
    clock->advance(1.0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }, 20.0));
    waiting.join();
    EXPECT_FALSE(late);
    cloud->releaseHeld();
    NSRunLoop::runUntil([&] { return cloud->heldCount() == 0 && URLLoadActivity::runningTaskCount() == 0; }, 20.0);
    NSRunLoop::runUntilIdle();
}
