// The Bluetooth pairing page, reached from the pairing guide's Bluetooth
// answer, against nodes on the simulated radio and the local cloud: each
// device named once by the cloud, paired into the home with one outcome
// alert, an already-bound one handed to the result page, Bluetooth off
// shown as the tips and as a failure with its reason.
#include "tests/features/pairing/bleflow/BleFlowFixture.h"
#include <map>
#include <cmath>
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CAAnimationGroup.h"

#include "features/pairing/bluetooth/JVBLEActivatorViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "features/pairing/result/JVAAddDeviceResultVC.h"
#include "tests/features/pairing/PairingRecordingFeedback.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVRouteURL.h"
#include "sdk/ble/kit/JVBLENotifications.h"

JV_REGISTER_CLASS(PairingRecordingFeedback);

namespace {

class BleActivatorPageTest : public BleFlowFixture {
protected:
    // The guide's Bluetooth answer, as the web container hands it over; the
    // guide sits on a stack of its own (no web engine here), and the page
    // it opened moves onto the screen's stack.
    std::shared_ptr<JVBLEActivatorViewController> openFromGuide()
    {
        auto guide = JVIndicatorLightViewController::make("https://localhost/pages/pairing-guide", JVDeviceCategoryModel {});
        auto offscreen = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        offscreen->pushViewController(guide, false);
        auto url = JVRouteURL::URLWithString("hybrid://guide/pushBLEActivatorView?%7B%7D");
        if (!url)
            return nullptr;
        guide->handleRequest(*url);
        NSRunLoop::runUntilIdle();
        auto page = std::dynamic_pointer_cast<JVBLEActivatorViewController>(offscreen->topViewController());
        if (!page)
            return nullptr;
        offscreen->popViewControllerAnimated(false);
        nav->pushViewController(page, false);
        settle();
        return page;
    }

    std::size_t lookups() { return cloud->receivedCount(JVAddDeviceService::kProductInfoApi); }
};

} // namespace

TEST_F(BleActivatorPageTest, FromTheGuideADeviceIsNamedOnceAddedOnceAndLeavesTheList)
{
    addNode("klvpage0001", "base");
    auto page = openFromGuide();
    ASSERT_TRUE(page);
    EXPECT_TRUE(shows("Looking for Bluetooth devices"));
    EXPECT_FALSE(shows(jv_localized("bluetooth_beadded"))) << "no header over an empty list";
    ASSERT_TRUE(waitFor([&] { return showsId("ble_activator_add_klvpage0001"); }));
    EXPECT_TRUE(shows("BLE sensor")) << "the cloud's product name";
    EXPECT_TRUE(shows("Devices to add"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "ble_page_devices"));
    std::size_t asked = lookups();
    EXPECT_EQ(asked, 1u);
    // The kit hears the device again and again: still one row, no new lookup.
    Value again = Value::array({ Value::dict({ { "uuid", "klvpage0001" }, { "productId", kBleProduct } }) });
    page->updateDevice(again);
    page->updateDevice(again);
    settleLonger(2);
    EXPECT_EQ(lookups(), asked);
    ASSERT_EQ(page->list().size(), 1u);

    ASSERT_TRUE(tapId("ble_activator_add_klvpage0001"));
    EXPECT_TRUE(page->isPairing());
    (void)tapId("ble_activator_row_klvpage0001"); // a second tap while pairing
    ASSERT_TRUE(waitFor([&] { return shows("Device added"); }, 60));
    settleLonger(10);
    // The row leaves through the page's own queue.
    ASSERT_TRUE(testsupport::settleWork());
    EXPECT_FALSE(shows(jv_localized("bluetooth_on_failure"))) << "one outcome";
    auto stored = cloudDeviceOf("klvpage0001");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->homeId, homeId);
    EXPECT_TRUE(page->list().empty()) << "a paired device leaves the list";
    EXPECT_FALSE(showsId("ble_activator_add_klvpage0001"));
    // A scan heard before the pairing still names it: it stays off the list.
    page->updateDevice(again);
    ASSERT_TRUE(testsupport::settleWork());
    EXPECT_TRUE(page->list().empty()) << "a paired device is not listed again";
    EXPECT_FALSE(showsId("ble_activator_add_klvpage0001"));
    ASSERT_TRUE(tap(jv_localized("bluetooth_on_add")));
    EXPECT_EQ(nav->topViewController(), page) << "stays to pair more";
}

// The devices are the rows of one grouped section under its header; each
// row's add label pairs that row's device, as a tap on the row does.
TEST_F(BleActivatorPageTest, TwoDevicesAreRowsOfOneSectionAndTheSecondRowsAddPairsTheSecondDevice)
{
    addNode("klvpage0011", "base");
    addNode("klvpage0012", "base");
    auto page = openFromGuide();
    ASSERT_TRUE(page);
    auto table = page->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->style(), UITableViewStyle::Grouped);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(waitFor([&] { return page->list().size() == 2 && table->numberOfRowsInSection(0) == 2; }));
    settle();
    std::string second = page->list()[1].advModel.uuid;
    std::string first = page->list()[0].advModel.uuid;
    for (long row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<JVBLEActivatorCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
        ASSERT_TRUE(cell) << "row " << row;
        EXPECT_EQ(cell->reuseIdentifier(), JVBLEActivatorCell::kIdentifier);
        EXPECT_EQ(cell->indexPath().row(), row);
        EXPECT_EQ(cell->frame().height(), JVBLEActivatorViewController::kRowHeight);
        EXPECT_EQ(cell->textLabel()->text(), "BLE sensor");
        EXPECT_EQ(cell->addLabel()->text(), jv_localized("jv_ec_find_add_device"));
        EXPECT_EQ(cell->addLabel()->textAlignment(), NSTextAlignment::Right);
    }
    ASSERT_TRUE(tapId("ble_activator_add_" + second));
    ASSERT_TRUE(waitFor([&] { return shows("Device added"); }, 60));
    settleLonger(5);
    ASSERT_TRUE(testsupport::settleWork());
    EXPECT_TRUE(cloudDeviceOf(second)) << "the second row's device";
    EXPECT_FALSE(cloudDeviceOf(first));
    ASSERT_EQ(page->list().size(), 1u);
    EXPECT_EQ(page->list()[0].advModel.uuid, first);
    ASSERT_TRUE(tap(jv_localized("bluetooth_on_add")));
    // The row itself pairs too.
    ASSERT_TRUE(tapId("ble_activator_row_" + first));
    ASSERT_TRUE(waitFor([&] { return shows("Device added"); }, 60));
    settleLonger(5);
    EXPECT_TRUE(cloudDeviceOf(first));
    ASSERT_TRUE(tap(jv_localized("bluetooth_on_add")));
}

// The scan pulse: three rings, each one group of growth to 4.2 times and
// fading from 0.4, three seconds round and round, a second apart; the
// page's colour runs up behind a see-through bar.
TEST_F(BleActivatorPageTest, TheScanPulsesInThreeRingsASecondApartUnderASeeThroughBar)
{
    auto page = openFromGuide();
    ASSERT_TRUE(page);
    EXPECT_EQ(jv_topBarBackgroundAlpha(*page), 0);
    EXPECT_EQ(jv_topBarSeparatorAlpha(*page), 0);
    EXPECT_EQ(page->view()->backgroundColor()->argb(), 0xFFF4F5F7u) << "the app's page colour";
    auto scan = page->scanView();
    ASSERT_TRUE(scan);
    scan->layoutIfNeeded();
    ASSERT_EQ(scan->rings().size(), 3u);
    double firstBegin = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& ring = scan->rings()[i];
        EXPECT_EQ(ring->bounds().size, scan->bounds().size);
        EXPECT_EQ(ring->cornerRadius(), scan->bounds().height() / 2);
        auto pulse = std::dynamic_pointer_cast<CAAnimationGroup>(ring->animationForKey("plulsing"));
        ASSERT_TRUE(pulse);
        EXPECT_EQ(pulse->duration(), 3);
        EXPECT_TRUE(std::isinf(pulse->repeatCount()));
        EXPECT_EQ(pulse->fillMode(), CAAnimation::FillMode::Backwards);
        if (i == 0)
            firstBegin = pulse->beginTime();
        EXPECT_NEAR(pulse->beginTime() - firstBegin, double(i), 0.01) << "a second apart";
        ASSERT_EQ(pulse->animations().size(), 2u);
        std::map<std::string, std::pair<double, double>> parts;
        for (const auto& member : pulse->animations()) {
            auto basic = std::dynamic_pointer_cast<CABasicAnimation>(member);
            ASSERT_TRUE(basic && basic->fromValue() && basic->toValue());
            parts[basic->keyPath()] = { std::get<double>(*basic->fromValue()), std::get<double>(*basic->toValue()) };
        }
        EXPECT_EQ(parts["transform.scale"], std::make_pair(1.0, 4.2));
        EXPECT_EQ(parts["opacity"], std::make_pair(0.4, 0.0));
    }
}

TEST_F(BleActivatorPageTest, AnAlreadyBoundDeviceGoesToTheResultPageAndItsDoneBackToTheRoot)
{
    addNode("klvpage0002", "secure");
    bindElsewhere("klvpage0002");
    auto page = openFromGuide();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return showsId("ble_activator_add_klvpage0002"); }));
    ASSERT_TRUE(tapId("ble_activator_add_klvpage0002"));
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<JVAAddDeviceResultVC>(nav->topViewController()) != nullptr; }, 60));
    auto result = std::dynamic_pointer_cast<JVAAddDeviceResultVC>(nav->topViewController());
    settleLonger(5);
    EXPECT_FALSE(shows(jv_localized("bluetooth_on_ok")));
    EXPECT_FALSE(shows(jv_localized("bluetooth_on_failure")));
    ASSERT_EQ(result->results().size(), 1u);
    ASSERT_TRUE(result->results().front().error);
    EXPECT_EQ(result->results().front().error->stringCode(), "DEVICE_ALREADY_BIND");
    EXPECT_EQ(page->list().size(), 1u) << "the row stays on the Bluetooth page";
    EXPECT_TRUE(cloud->store().device("held-klvpage0002")) << "theirs stays theirs";
    // The refusal's line: the reason, "could not be added" and the
    // feedback link; no pencil, no room chips. The cloud does not tell
    // another account's device id, so there is no thread to open.
    const auto& refused = result->results().front();
    EXPECT_TRUE(refused.devId.empty());
    EXPECT_TRUE(showsId("activator_result_badge_error_" + refused.devId));
    EXPECT_FALSE(showsId("activator_result_rename_" + refused.devId));
    EXPECT_TRUE(shows("Not added"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "result_header_refused"));
    PairingRecordingFeedback::install();
    ASSERT_TRUE(tapId("activator_result_failure_" + refused.devId));
    EXPECT_TRUE(PairingRecordingFeedback::opened().empty());
    EXPECT_TRUE(waitFor([&] { return shows("This device has no id to report about"); }, 5));
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
    ASSERT_TRUE(tapId("succeed_confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
}

// Each language's card carries its lettering under the phone and above the
// close button the page lays over its bottom: dark title pixels there.
TEST_F(BleActivatorPageTest, EachLanguagesTipsCardIsLetteredAboveTheCloseButton)
{
    for (const char* picture : { "Activator.bundle/jv_device_bletip_en", "Activator.bundle/jv_device_bletip_cn" }) {
        SCOPED_TRACE(picture);
        auto card = UIImage::imageNamed(picture);
        ASSERT_TRUE(card);
        ASSERT_EQ(card->size(), (CGSize { 280, 340 }));
        auto inkIn = [&](double top, double bottom) {
            int ink = 0;
            for (int y = int(top * card->scale()); y < int(bottom * card->scale()); ++y)
                for (int x = 0; x < card->pixelWidth(); ++x) {
                    std::uint32_t p = card->pixelAt(x, y);
                    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                    ink += (p >> 24) > 0x80 && r < 0x90 && g < 0x90 && b < 0x90;
                }
            return ink;
        };
        EXPECT_GT(inkIn(220, 287), 200) << "the lettering under the phone";
        EXPECT_EQ(inkIn(340 - 35 - 18, 340), 0) << "nothing under the close button";
    }
}

TEST_F(BleActivatorPageTest, BluetoothOffShowsTheTipsAndAPairingFailsOnceWithItsReason)
{
    addNode("klvpage0003", "base");
    auto page = openFromGuide();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return showsId("ble_activator_add_klvpage0003"); }));
    CBRadioSettings::setPoweredOn(false);
    jvBLEPost(kNotificationBLEPoweredOff);
    settle(1);
    EXPECT_TRUE(page->bleTipsView()->isShowing());
    auto card = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("ble_activator_tips_card"));
    ASSERT_TRUE(card && card->image());
    EXPECT_EQ(card->image(), UIImage::imageNamed(JVBLETipsView::cardPicture()));
    EXPECT_EQ(card->accessibilityLabel(), "Bluetooth is off. Turn it on to find devices nearby.") << "a screen reader reads the card's advice";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "ble_page_off"));
    ASSERT_TRUE(tapId("ble_activator_tips_close"));
    settle(1);
    EXPECT_FALSE(page->bleTipsView()->isShowing());

    ASSERT_TRUE(tapId("ble_activator_add_klvpage0003"));
    ASSERT_TRUE(waitFor([&] { return shows("The device was not added"); }, 20));
    EXPECT_FALSE(page->isPairing());
    EXPECT_FALSE(cloudDeviceOf("klvpage0003"));
    ASSERT_TRUE(tap(jv_localized("Confirm")));
    EXPECT_EQ(nav->topViewController(), page) << "Confirm stays";
    settleLonger(5);
    EXPECT_FALSE(shows(jv_localized("bluetooth_on_failure"))) << "shown once";
    CBRadioSettings::setPoweredOn(true);
}

TEST_F(BleActivatorPageTest, WithBluetoothOnTheBrowsersTipBarLiesBelowTheVisibleArea)
{
    ASSERT_TRUE(openRoot());
    auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    auto browser = page->manualPage();
    // Under the root page's bar the browser's last bar-height of points is out of sight.
    double visible = browser->view()->bounds().size.height - JV_NaviBarHeight();
    ASSERT_TRUE(waitFor([&] { return browser->reservedBottom() == JV_NaviBarHeight(); }, 10)) << "the radio is on";
    browser->view()->layoutIfNeeded();
    EXPECT_GE(browser->bleTipsView()->frame().origin.y, visible);
    CBRadioSettings::setPoweredOn(false);
    EXPECT_TRUE(waitFor([&] {
        return browser->bleTipsView()->frame().origin.y < visible;
    }, 10)) << "the bar follows the switch";
    CBRadioSettings::setPoweredOn(true);
}
