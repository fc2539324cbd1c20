// The demo world's Shed classic camera, as the local cloud hands it to the
// app: its classic settings' basic page lists the rows of a mains camera
// without a motor.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVCameraBasicSettingViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kShed = "camsim-shed-01";

struct ClassicDemoCamera : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        LocalCloudOptions options;
        options.passwordRounds = LocalCloudOptions::kTestPasswordRounds;
        options.loginKey = LocalCloudOptions::testLoginKey;
        cloud = std::make_unique<LocalCloud>(options);
        ASSERT_TRUE(cloud->start());
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
        auto shed = cloud->store().device(kShed);
        ASSERT_TRUE(shed);
        CloudHomeStore homes(cloud->store());
        Value json = homes.deviceJSON(*shed);
        // The app keeps only the points its product's schema names.
        auto product = homes.product(shed->productId);
        ASSERT_TRUE(product);
        json.set("schemaInfo", (*product)["schemaInfo"]);
        cache = JVHomeCacheService::sharedInstance();
        cache->reset();
        cache->drain();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", shed->homeId }, { "name", "Camera home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, shed->homeId);
        cache->drain();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(shed->homeId);
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kShed);
        nav = std::make_shared<JVNavigationController>();
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        nav.reset();
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kShed);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        cache->reset();
        cache->drain();
        cloud.reset();
        AlertTest::TearDown();
    }
    std::unique_ptr<LocalCloud> cloud;
    std::shared_ptr<JVHomeCacheService> cache;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(ClassicDemoCamera, TheShedCamerasBasicPageListsItsFiveSettings)
{
    for (bool talkMode : { false, true }) {
        SCOPED_TRACE(talkMode);
        auto device = JarvoSmartDevice::deviceWithDeviceId(kShed);
        ASSERT_TRUE(device && device->deviceModel());
        ASSERT_TRUE(device->deviceModel()->dps().contains("101")) << device->deviceModel()->dps().toJSON();
        auto page = std::make_shared<JVCameraBasicSettingViewController>();
        page->setDevId(kShed);
        page->setCouldChangeAudioMode(talkMode);
        nav->pushViewController(page, false);
        settle();
        std::vector<std::string> rows;
        for (const auto& section : page->sections())
            for (const auto& item : section) {
                std::string sub = item["subTitle"].stringValue();
                rows.push_back(item["title"].stringValue() + (sub.empty() ? "" : "=" + sub));
            }
        std::vector<std::string> expected { jv_localized("ipc_basic_status_indicator"), jv_localized("ipc_basic_picture_flip"),
            jv_localized("ipc_basic_osd_watermark"), jv_localized("ipc_basic_wdr"),
            jv_localized("ipc_basic_night_vision") + "=" + jv_localized("ipc_basic_night_vision_auto") };
        if (talkMode)
            expected.push_back(jv_localized("ipc_basic_talkmode") + "=" + jv_localized("ipc_basic_talkmode_one"));
        EXPECT_EQ(rows, expected);
        // The record's starting values: the light and the watermark on.
        EXPECT_TRUE(page->flag("101"));
        EXPECT_FALSE(page->flag("103"));
        EXPECT_TRUE(page->flag("104"));
        nav->popViewControllerAnimated(false);
        settle();
    }
}
