// A base station's storage against the local cloud and camsim's station,
// whose SD card and hard disk answer their points over MQTT: from the
// station's settings to the storage page, a kind switched on the station,
// the detail page's capacity with the station's own free space, a format
// with its progress box, what each storage state leads to, an abnormal
// storage asked twice and its failed format, and the storage removed.

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "features/camera/station/JVIPCBaseStationStorageDetailViewController.h"
#include "features/camera/station/JVIPCBaseStationStorageViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/station/BaseStationWorldFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ScreenWaits.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

std::string L(const char* key) { return jv_localized(key); }

class BaseStationStorageWorldTest : public BaseStationWorldFixture {
protected:
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // No HUD or box may outlive the test.
        until([] { return JVProgressHUD::allHUDForView(JXProgressUtils::getKeyWindow()).empty(); }, 10);
        JXProgressUtils::hideHUDForView(nullptr, false);
        BaseStationWorldFixture::TearDown();
    }
    // What camsim's station keeps of its storage point.
    Value kept(const char* dp) { return camsim->control(kStation, Value::dict())["storage"][dp]; }
    template<class Page> std::shared_ptr<Page> top() { return std::dynamic_pointer_cast<Page>(nav->topViewController()); }
    bool tapAlertButton(const std::string& title)
    {
        bool tapped = until([&] { return bool(UITestDriver::tapViewWithText(title)); }, 20);
        settle();
        return tapped;
    }
    void tapRow(JarvoSmartCameraBaseSettingViewController& page, long section, long row)
    {
        page.tableView_didSelectRowAtIndexPath(*page.tableView(), NSIndexPath::indexPathForRow_inSection(row, section));
        settle();
    }
    std::vector<std::vector<std::string>> texts(const JarvoSmartCameraBaseSettingViewController& page)
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& section : page.datas()) {
            out.emplace_back();
            for (const auto& row : section->rowModels)
                out.back().push_back(row->leftText().value_or("") + "=" + row->rightText().value_or(""));
        }
        return out;
    }
    std::shared_ptr<JVIPCBaseStationStorageDetailViewController> openDetail()
    {
        auto page = std::make_shared<JVIPCBaseStationStorageDetailViewController>();
        page->setDevId(kStation);
        nav->pushViewController(page, false);
        settle();
        return page;
    }
};

} // namespace

TEST_F(BaseStationStorageWorldTest, TheStoragePageSwitchesTheKindOnTheStation)
{
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_sdcard_settings")));
    ASSERT_TRUE(until([&] { return bool(top<JVIPCBaseStationStorageViewController>()); }, 10));
    auto page = top<JVIPCBaseStationStorageViewController>();
    ASSERT_TRUE(until([&] { return !nav->isTransitioning(); }, 10));
    settle();
    const std::string device = L("ipc_bases_storage_device"), sd = L("ipc_bases_storage_sdcard"), hdd = L("ipc_bases_storage_hdd");
    EXPECT_EQ(texts(*page), (std::vector<std::vector<std::string>> { { device + "=" + sd }, { sd + "=" } }));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/station/reference",
        "station_storage"));

    // The selector offers both kinds with the SD card ticked; the hard disk is written and reported.
    tapRow(*page, 0, 0);
    auto selector = top<JarvoSmartSelectorViewController>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->optionArray(), (std::vector<std::string> { sd, hdd }));
    EXPECT_EQ(selector->selectedIndex(), std::optional<std::size_t>(0));
    ASSERT_TRUE(UITestDriver::tapViewWithText(hdd));
    ASSERT_TRUE(until([&] { return nav->topViewController() == page; }, 30)) << "the selector closes on the station's report";
    EXPECT_EQ(kept("231"), Value(2));
    settle();
    EXPECT_EQ(texts(*page), (std::vector<std::vector<std::string>> { { device + "=" + hdd }, { hdd + "=" } }));

    // The kind already in use: nothing is written and the selector stays.
    tapRow(*page, 0, 0);
    selector = top<JarvoSmartSelectorViewController>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->selectedIndex(), std::optional<std::size_t>(1));
    selector->selectionAction(*selector->datas().front()->rowModels[1]);
    settle();
    EXPECT_EQ(nav->topViewController(), selector);
    EXPECT_TRUE(JVProgressHUD::allHUDForView(selector->view()).empty()) << "no write waits";
}

// A kind the station never takes: the write times out on the clock, the
// selector says why and stays open on the kind still in use, and the
// storage page's row keeps the station's kind.
TEST_F(BaseStationStorageWorldTest, AKindTheStationNeverTakesSaysWhyAndTheSelectorStays)
{
    auto clock = ManualClock::install(Clock::current().wallNow());
    auto settings = JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(kStation);
    ASSERT_TRUE(settings && *settings);
    nav->pushViewController(*settings, false);
    settle();
    // The pushes slide in on the held clock.
    auto landed = [&] { return !nav->isTransitioning() && testsupport::animationsEnded(); };
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_sdcard_settings")));
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return top<JVIPCBaseStationStorageViewController>() && landed(); }, 0.05, 200));
    auto page = top<JVIPCBaseStationStorageViewController>();
    settle();
    const std::string device = L("ipc_bases_storage_device"), sd = L("ipc_bases_storage_sdcard"), hdd = L("ipc_bases_storage_hdd");
    page->tableView_didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(0, 0));
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return top<JarvoSmartSelectorViewController>() && landed(); }, 0.05, 200));
    auto selector = top<JarvoSmartSelectorViewController>();
    ASSERT_TRUE(selector);
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "deafPoints", Value::array({ "231" }) } })).isNil());
    ASSERT_TRUE(UITestDriver::tapViewWithText(hdd));
    testsupport::advanceAfterLoads(*clock, 11);
    settle();
    auto toast = settingToast();
    ASSERT_TRUE(toast) << "says why, as the settings' toast";
    EXPECT_EQ(toast->text, L("ipc_dp_save_fail"));
    EXPECT_FALSE(toast->warning);
    EXPECT_EQ(nav->topViewController(), selector) << "stays for another pick";
    EXPECT_EQ(selector->selectedIndex(), std::optional<std::size_t>(0)) << "the kind in use is still ticked";
    EXPECT_TRUE(JVProgressHUD::allHUDForView(selector->view()).empty()) << "the wait is over";
    EXPECT_EQ(kept("231"), Value(1)) << "the station still records to its card";
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "deafPoints", Value::array() } })).isNil());
    testsupport::advanceAfterLoads(*clock, 3);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(texts(*page), (std::vector<std::vector<std::string>> { { device + "=" + sd }, { sd + "=" } }));
}

TEST_F(BaseStationStorageWorldTest, TheDetailShowsTheStationsFiguresAndFormatsWithProgress)
{
    auto page = openDetail();
    ASSERT_TRUE(until([&] { return page->sdCardInfo().has_value(); }, 30));
    settle();
    const std::vector<std::vector<std::string>> full = { { L("ipc_sdcard_capacity_total") + "=60.00G",
                                                             L("ipc_sdcard_capacity_used") + "=10.00G",
                                                             L("ipc_sdcard_capacity_residue") + "=50.00G" },
        { L("ipc_sdcard_remove") + "=" } };
    EXPECT_EQ(texts(*page), full) << "the rest is total less used as shown, not the station's own figure";
    ASSERT_TRUE(page->formatButton());
    EXPECT_EQ(page->formatButton()->currentTitle(), L("ipc_sdcard_format"));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/station/reference",
        "station_storage_detail"));

    // Asked once, then the box holds the screen until the station says 100.
    // Its progress is asked for once a poll interval of the clock, held
    // from here. It moves on only while nothing is on its way: the
    // station's answers come first, each look far inside its bound. The
    // held wall time is far from the station's own, so a command sent while
    // the held clock lags real time is not taken as expired (the station
    // judges expiry only within an hour of its clock).
    auto clock = ManualClock::install(1798376709.0);
    auto moving = [&](const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 60, 0.01); };
    // settle() would wait out its bound for animations the held clock keeps.
    auto settleHeld = [&] {
        testsupport::settleWork();
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    };
    ASSERT_TRUE(UITestDriver::tapView(*page->formatButton()));
    settleHeld();
    EXPECT_FALSE(page->firmwareLoadingView()) << "nothing is formatted before the answer";
    EXPECT_EQ(kept("234"), Value(false));
    ASSERT_TRUE(moving([&] { return bool(UITestDriver::tapViewWithText(L("jv_alert_confirm"))); }));
    settleHeld();
    ASSERT_TRUE(page->firmwareLoadingView());
    ASSERT_TRUE(moving([&] { return !page->firmwareLoadingView(); }));
    EXPECT_EQ(kept("232"), Value(1));
    EXPECT_EQ(kept("235"), Value(100));
    // The figures of the empty disk, asked again after the format.
    const std::string freed = L("ipc_sdcard_capacity_residue") + "=60.00G";
    EXPECT_TRUE(moving([&] { return texts(*page)[0][2] == freed; }));
    EXPECT_EQ(texts(*page), (std::vector<std::vector<std::string>> { { L("ipc_sdcard_capacity_total") + "=60.00G",
                                                                         L("ipc_sdcard_capacity_used") + "=0.00G",
                                                                         L("ipc_sdcard_capacity_residue") + "=60.00G" },
                                { L("ipc_sdcard_remove") + "=" } }));
    // The success HUD goes on the clock it came on.
    testsupport::advanceSettled(*clock, 5, 0.05);
}

TEST_F(BaseStationStorageWorldTest, EachStorageStateLeadsWhereItShould)
{
    struct Case {
        int status;
        const char* alert; // nullptr: no alert
        const char* answer;
        bool closes;
    } cases[] = {
        { 3, "ipc_sdcard_state_capacity_insufficient_tip", "jv_alert_confirm", false },
        { 4, "ipc_status_sdcard_format", "jv_alert_confirm", true },
        { 5, "pps_no_sdcard", "jv_alert_confirm", true },
        { 2, "ipc_sdcard_state_abnormal_tip", "jv_cancel", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        camsim->control(kStation, Value::dict({ { "storageStatus", c.status } }));
        auto page = openDetail();
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText(L(c.alert))); }, 30));
        ASSERT_TRUE(tapAlertButton(L(c.answer)));
        if (c.closes) {
            ASSERT_TRUE(until([&] { return nav->topViewController() != page; }, 10));
            EXPECT_FALSE(page->sdCardInfo());
            continue;
        }
        // A full storage still shows its figures and can be formatted.
        ASSERT_TRUE(until([&] { return page->sdCardInfo().has_value(); }, 30));
        EXPECT_TRUE(page->formatButton());
        nav->popViewControllerAnimated(false);
        settle();
    }
    EXPECT_EQ(kept("234"), Value(false)) << "no state formatted by itself";
}

TEST_F(BaseStationStorageWorldTest, AnAbnormalStorageFormatsOnceConfirmedAndAFailedFormatSaysSo)
{
    // The disk fails half-way, so the format ends quickly.
    camsim->control(kStation, Value::dict({ { "storageStatus", 2 }, { "storageFormatFails", true } }));
    auto page = openDetail();
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText(L("ipc_sdcard_state_abnormal_tip"))); }, 30));
    ASSERT_TRUE(tapAlertButton(L("jv_alert_confirm")));
    // No second question: the abnormal storage's alert was the offer.
    ASSERT_TRUE(page->firmwareLoadingView());
    EXPECT_FALSE(UITestDriver::findViewWithText(L("pps_formate_sd")));
    ASSERT_TRUE(until([&] { return !page->firmwareLoadingView(); }, 40));
    auto toast = settingToast();
    ASSERT_TRUE(toast) << "the failure as the settings' toast";
    EXPECT_EQ(toast->text, L("fail"));
    EXPECT_EQ(kept("232"), Value(2)) << "the station failed the format";
    EXPECT_FALSE(page->sdCardInfo()) << "no figures after a failure";
    EXPECT_FALSE(page->formatButton());
}

TEST_F(BaseStationStorageWorldTest, RemovingTheStorageUnmountsItAndCloses)
{
    auto page = openDetail();
    ASSERT_TRUE(until([&] { return page->sdCardInfo().has_value(); }, 30));
    settle();
    clearSettingToasts();
    ASSERT_TRUE(UITestDriver::tapViewWithText(L("ipc_sdcard_remove")));
    ASSERT_TRUE(until([&] { return nav->topViewController() != page; }, 30));
    EXPECT_EQ(kept("232"), Value(5));
    auto toast = settingToast();
    ASSERT_TRUE(toast) << "the removal said over the page it left";
    EXPECT_EQ(toast->text, L("ipc_sdcard_remove"));
}

// A station that never answers the state: the time-out's text as the
// settings' toast, and a page with nothing to show or format.
TEST_F(BaseStationStorageWorldTest, AStateTheStationLeavesUnansweredSaysSoAndShowsNothing)
{
    auto clock = ManualClock::install(Clock::current().wallNow());
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "deafPoints", Value::array({ "232" }) } })).isNil());
    clearSettingToasts();
    // Pushed without settling: the unanswered query is work in hand until the clock times it out.
    auto page = std::make_shared<JVIPCBaseStationStorageDetailViewController>();
    page->setDevId(kStation);
    nav->pushViewController(page, false);
    testsupport::advanceAfterLoads(*clock, 11);
    settle();
    auto toast = settingToast();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, L("ipc_dp_save_fail"));
    EXPECT_FALSE(UITestDriver::findViewWithText(L("jv_alert_confirm"))) << "a toast, not an alert to dismiss";
    EXPECT_TRUE(JVProgressHUD::allHUDForView(page->view()).empty()) << "the wait is over";
    EXPECT_TRUE(page->datas().empty());
    EXPECT_FALSE(page->formatButton());
    EXPECT_EQ(nav->topViewController(), page);
    ASSERT_FALSE(camsim->control(kStation, Value::dict({ { "deafPoints", Value::array() } })).isNil());
}
