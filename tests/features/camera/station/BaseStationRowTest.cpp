// A station's channel row headless: an offline channel's cover and its
// inert playback and settings buttons (a tap there neither works them nor
// selects the row), the battery of its own points, and a recorder
// channel's number on a preview without a stored picture.

#include <algorithm>

#include <gtest/gtest.h>

#include "features/camera/station/JVIPCBaseStationSubDeviceTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tests/support/AppResources.h"

namespace {

struct BaseStationRow : ::testing::Test {
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        devicekit::resetKit();
        cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 7 }, { "name", "Yard" } })) });
    }
    void TearDown() override { devicekit::resetKit(); }
    std::shared_ptr<JarvoSmartDeviceModel> channel(bool online, const std::string& category, int battery, const char* power)
    {
        Value json = devicekit::deviceJSON("yard-ch3");
        json.set("name", "Yard gate");
        json.set("category", category);
        json.set("nodeId", "3");
        json.set("parentId", "");
        json.set("isOnline", online);
        json.set("schema", CloudCameraPoints::channelSchema().toJSON());
        Value dps = CloudCameraPoints::channelPoints(battery);
        dps.set("146", power);
        json.set("dps", dps);
        auto model = JarvoSmartDeviceModel::fromJSON(json);
        cache->updateDeviceList({ model }, 7);
        cache->drain();
        return cache->getDeviceInfoWithDevId("yard-ch3");
    }
    std::shared_ptr<JVHomeCacheService> cache;
};

} // namespace

TEST_F(BaseStationRow, AnOfflineChannelIsCoveredAndItsPlaybackAndSettingsAreInert)
{
    testsupport::ScopedAppTexts texts;
    auto cell = std::make_shared<JVIPCBaseStationSubDeviceTableViewCell>();
    cell->setFrame({ 0, 0, 375, JVIPCBaseStationSubDeviceTableViewCell::rowHeight(375) });
    std::vector<std::string> opened;
    cell->setAlertBtnActionBlock([&](const auto& m) { opened.push_back("messages " + m->name()); });
    cell->setPlayBackBtnActionBlock([&](const auto& m) { opened.push_back("playback " + m->name()); });
    cell->setModel(channel(false, "sp", 80, "0"));
    EXPECT_FALSE(cell->offlineCoverImageView()->isHidden());
    EXPECT_EQ(cell->connectStateLabel()->text(), "Disconnected");
    EXPECT_FALSE(cell->playBackBtn()->isEnabled());
    // Not the station bar's playback: one name, one control.
    EXPECT_EQ(cell->playBackBtn()->accessibilityIdentifier(), "jarvo_ipc_station_channel_playback");
    EXPECT_FALSE(cell->settingBtn()->isEnabled());
    EXPECT_TRUE(cell->alertBtn()->isEnabled());
    EXPECT_TRUE(cell->cloudBtn()->isEnabled());
    auto centre = [](const std::shared_ptr<JVButton>& b) {
        CGRect f = b->frame();
        return CGPoint { f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2 };
    };
    EXPECT_FALSE(cell->pointInside(centre(cell->playBackBtn()), nullptr)) << "a tap there selects no row";
    EXPECT_TRUE(cell->pointInside(centre(cell->alertBtn()), nullptr));
    cell->alertBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened, std::vector<std::string> { "messages Yard gate" });
    EXPECT_FALSE(cell->offlineImageView()->isHidden());
    EXPECT_EQ(cell->offlineImageView()->superview(), cell->offlineCoverImageView()) << "the cover holds the offline picture";
    EXPECT_EQ(cell->offlineLabel()->text(), "Offline");
    EXPECT_EQ(cell->offlineLabel()->superview(), cell->offlineCoverImageView());
}

// Each button's action tells its own block the row's channel; a button
// whose block is not set does nothing.
TEST_F(BaseStationRow, EachButtonsActionTellsItsOwnBlockTheChannel)
{
    auto cell = std::make_shared<JVIPCBaseStationSubDeviceTableViewCell>();
    cell->setModel(channel(true, "sp", 80, "0"));
    std::vector<std::string> told;
    auto block = [&](const char* what) {
        return [&told, what](const std::shared_ptr<JarvoSmartDeviceModel>& m) { told.push_back(std::string(what) + " " + m->name()); };
    };
    using Cell = JVIPCBaseStationSubDeviceTableViewCell;
    struct Case {
        const char* what;
        void (Cell::*set)(Cell::Action);
        void (Cell::*tap)();
        const std::shared_ptr<JVButton>& (Cell::*button)() const;
    };
    const Case cases[] = {
        { "messages", &Cell::setAlertBtnActionBlock, &Cell::alertBtnAction, &Cell::alertBtn },
        { "playback", &Cell::setPlayBackBtnActionBlock, &Cell::playBackBtnAction, &Cell::playBackBtn },
        { "cloud", &Cell::setCloudBtnActionBlock, &Cell::cloudBtnAction, &Cell::cloudBtn },
        { "settings", &Cell::setSettingBtnActionBlock, &Cell::settingBtnAction, &Cell::settingBtn },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        ((*cell).*c.tap)();
        EXPECT_TRUE(told.empty()) << "no block yet";
        ((*cell).*c.set)(block(c.what));
        ((*cell).*c.tap)();
        ((*cell).*c.button)()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(told, std::vector<std::string>(2, std::string(c.what) + " Yard gate")) << "the action, and the button's tap through it";
    }
}

TEST_F(BaseStationRow, TheBatteryAndTheRecordersChannelNumberFollowTheChannel)
{
    testsupport::ScopedAppTexts texts;
    struct Case {
        const char* category;
        int battery;
        const char* power;
        const char* text;
        const char* image;
        bool number;
    } cases[] = {
        { "sp", 0, "0", "Charging", "jv_camera_battery_plug", false },
        { "sp", 100, "1", "100%", "jv_camera_battery_plug", false },
        { "nvr", 50, "0", "50%", "jv_camera_battery2", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.battery);
        auto cell = std::make_shared<JVIPCBaseStationSubDeviceTableViewCell>();
        auto model = channel(true, c.category, c.battery, c.power);
        model->setName("Garden camera 2");
        cell->setModel(model);
        EXPECT_TRUE(cell->offlineCoverImageView()->isHidden());
        EXPECT_FALSE(cell->electricityLabel()->isHidden());
        EXPECT_EQ(cell->electricityLabel()->text(), c.text) << "a level of 0 is charging";
        EXPECT_EQ(cell->electricityImageView()->accessibilityIdentifier(), c.image);
        // No picture kept yet: a black preview, named by number on a recorder only.
        EXPECT_FALSE(cell->preViewImageView()->image());
        EXPECT_EQ(cell->channelLabel()->isHidden(), !c.number);
        if (c.number) {
            EXPECT_EQ(cell->channelLabel()->text(), "Channel 3");
        }
    }
}

// The name sits about the centre line, as wide as it is up to 100 points,
// so it never reaches the connection state or the battery.
TEST_F(BaseStationRow, TheNameIsCentredAndAtMostAHundredWide)
{
    testsupport::ScopedAppTexts texts;
    double w = UIScreen::mainScreen()->bounds().size.width;
    for (const char* name : { "Yard", "Garden camera by the greenhouse door" }) {
        SCOPED_TRACE(name);
        auto cell = std::make_shared<JVIPCBaseStationSubDeviceTableViewCell>();
        auto model = channel(true, "sp", 50, "0");
        model->setName(name);
        cell->setModel(model);
        auto label = cell->deviceNameLabel();
        CGRect f = label->frame();
        EXPECT_LE(f.size.width, 100);
        EXPECT_DOUBLE_EQ(f.midX(), w / 2);
        EXPECT_GE(f.size.width, std::min(100.0, label->sizeThatFits({ 1000, 20 }).width));
        EXPECT_LE(cell->connectStateLabel()->frame().maxX(), f.minX());
        EXPECT_LE(f.maxX(), cell->electricityLabel()->frame().minX());
    }
}
