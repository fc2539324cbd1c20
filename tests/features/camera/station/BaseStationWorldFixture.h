/*
 * Seeds the local cloud and camsim with one matching station, then gives tests a window in which
 * to open its panel. The two overrides supply the cloud's records and camsim's profile from the
 * same constants, so both sides agree on ids and keys. SetUp syncs the station before it opens the
 * window, and a test then calls openPanel() before it uses row() or the panel. The toast helpers
 * need no panel, since they read the key window.
 */
#pragma once
// A base station's world on loopback: the grid's world plus a recorder
// station whose two channels the cloud lists as its sub-devices (channel 2
// first), camsim playing the station, and a window with a navigation
// controller. Real time: camsim is another process.

#include <optional>
#include <string>

#include "features/camera/grid/JVMultiCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/station/JVIPCBaseStationSubDeviceTableViewCell.h"
#include "features/camera/station/JVIPCBaseStationViewController.h"
#include "tests/features/camera/grid/MultiCameraWorldFixture.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"

// The station's id joins everything here: the cloud record, the channels' parentId, camsim's
// profile, the sync and the panel request.
inline constexpr const char* kStation = "grid-station-01";
inline constexpr const char* kStationP2p = "KVSTATION-000001";
inline constexpr const char* kStationKey = "7a7b7c7d7e7f8081";
inline constexpr const char* kStationPassword = "pw-grid-station";
inline constexpr std::int64_t kHeldMs = 1798452000000;

class BaseStationWorldFixture : public MultiCameraWorldFixture {
protected:
    struct Channel {
        const char* devId;
        const char* name;
        // Used twice for a channel: as the suffix of its p2p id, so "2" gives kStationP2p followed
        // by "#2", and as the nodeId in its extras.
        const char* nodeId;
        int battery;
    };
    // The cloud lists channel 2 first; a recorder shows channel 1 first.
    const std::vector<Channel> channels = { { "grid-station-ch2", "Yard right", "2", 36 }, { "grid-station-ch1", "Yard left", "1", 80 } };

    // Products go in before the devices whose productId names them. The assertions are fatal, so a
    // failed put ends the seeding there.
    void putMoreDevices(CloudHomeStore& homes) override
    {
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "camsim.grid.station" }, { "name", "Base station" }, { "category", "dvr" },
            { "categoryCode", "dvr" }, { "schemaInfo", Value::dict({ { "schema", CloudCameraPoints::stationSchema().toJSON() } }) },
            { "panel", Value::dict({ { "uiType", "NA" }, { "uiName", "ipcBaseStation" } }) } })));
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "camsim.grid.channel" }, { "name", "Station camera" }, { "category", "sp" },
            { "categoryCode", "sp" }, { "schemaInfo", Value::dict({ { "schema", CloudCameraPoints::channelSchema().toJSON() } }) } })));
        CloudDevice station;
        station.devId = kStation;
        station.homeId = homeId;
        station.name = "Yard base station";
        station.productId = "camsim.grid.station";
        station.localKey = kStationKey;
        station.online = true;
        station.dps = CloudCameraPoints::stationPoints();
        ASSERT_NO_FATAL_FAILURE(putCameraRecord(homes, station, kStationP2p, kStationPassword, "station", 2));
        // The extras are read, changed and put back whole, so the entries already there survive.
        // This has to follow putCameraRecord, which writes the station's record.
        Value stationExtras = homes.deviceExtras(kStation);
        // The one is 64 bits wide before the shift, so a high bit number does not overflow an int.
        stationExtras.set("attribute", std::int64_t(1) << CloudCameraDemo::kCloudDiskBit);
        ASSERT_TRUE(homes.putDeviceExtras(kStation, stationExtras));
        for (const auto& c : channels) {
            CloudDevice device;
            device.devId = c.devId;
            device.homeId = homeId;
            device.name = c.name;
            device.productId = "camsim.grid.channel";
            device.localKey = kStationKey;
            device.online = true;
            device.dps = CloudCameraPoints::channelPoints(c.battery);
            ASSERT_NO_FATAL_FAILURE(putCameraRecord(homes, device, std::string(kStationP2p) + "#" + c.nodeId, kStationPassword, "standard"));
            // Ties the channel to its station. As above, the existing extras are kept and only the
            // two keys are set.
            Value extras = homes.deviceExtras(c.devId);
            extras.set("parentId", kStation);
            extras.set("nodeId", c.nodeId);
            ASSERT_TRUE(homes.putDeviceExtras(c.devId, extras));
        }
    }
    // Only the station gets a profile here; its channels carry the same key and password in the
    // cloud and share its p2p id.
    void addMoreProfiles(Value& profiles) override
    {
        profiles.append(cameraProfile(kStation, "Yard base station", "station", kStationP2p, kStationPassword, kStationKey, 2));
    }

    void SetUp() override
    {
        MultiCameraWorldFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // sync would run on a half-built world.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(syncDevice(kStation));
        openWindow();
    }
    void TearDown() override
    {
        // Runs while the window still exists. The nav check covers a SetUp that stopped before
        // openWindow().
        if (auto grid = std::dynamic_pointer_cast<JVMultiCameraViewController>(nav ? nav->topViewController() : nullptr))
            grid->disconnectAll();
        // Drops the fixture's own hold on the panel before the window and the world under it go.
        panel.reset();
        closeWindow();
        MultiCameraWorldFixture::TearDown();
    }
    // Its assertions return only from this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would go on with a null panel.
    void openPanel()
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kStation, "ipcBaseStation");
        panel = std::dynamic_pointer_cast<JVIPCBaseStationViewController>(made);
        ASSERT_TRUE(panel) << "the factory makes the station panel for ipcBaseStation";
        nav->pushViewController(panel, false);
        // Lays the window out on every look until the panel has its model list, so rows are not
        // read before there is data.
        ASSERT_TRUE(until([&] {
            window->layoutIfNeeded();
            return panel->modelArr().has_value();
        }));
        settle();
    }
    // Needs openPanel() first, as panel is dereferenced unchecked. The result is null when the
    // cell is missing or of another type.
    std::shared_ptr<JVIPCBaseStationSubDeviceTableViewCell> row(long i)
    {
        return std::dynamic_pointer_cast<JVIPCBaseStationSubDeviceTableViewCell>(
            panel->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(i, 0)));
    }

    // The settings pages' toast on the key window: its text, and whether it
    // wears the settings' warning picture. Nothing while none shows.
    struct SettingToast {
        std::string text;
        bool warning;
    };
    static std::optional<SettingToast> settingToast()
    {
        auto key = JXProgressUtils::getKeyWindow();
        auto toasts = key ? JXIconToastView::toastsForView(*key) : std::vector<std::shared_ptr<JXIconToastView>> {};
        if (toasts.empty())
            return std::nullopt;
        // Pictures are compared by their PNG bytes, so two separately loaded copies of one image
        // count as equal. A missing picture gives an empty string.
        auto pixels = [](const UIImagePtr& image) {
            if (!image)
                return std::string();
            auto png = image->pngData();
            return png ? std::string(png->begin(), png->end()) : std::string();
        };
        // With several toasts showing, the last in the list is the one reported.
        const auto& toast = toasts.back();
        auto icon = toast->customView() ? toast->customView()->image() : nullptr;
        // A long text goes to the details line.
        std::string text = toast->label()->text().empty() ? toast->detailsLabel()->text() : toast->label()->text();
        // The icon test comes first: without it a toast with no icon would match a warning picture
        // that failed to load, both being empty strings.
        return SettingToast { text, icon && pixels(icon) == pixels(ipc_setting_imageNamed("ipc_toast_warning")) };
    }
    // Called before the step under test, so that a toast found afterwards comes from that step.
    // They are hidden without animation.
    static void clearSettingToasts()
    {
        if (auto key = JXProgressUtils::getKeyWindow())
            for (const auto& toast : JXIconToastView::toastsForView(*key))
                toast->hide(false);
    }

    // Null until openPanel() succeeds. A test that opens the panel repeatedly pops and resets it
    // in between.
    std::shared_ptr<JVIPCBaseStationViewController> panel;
};

