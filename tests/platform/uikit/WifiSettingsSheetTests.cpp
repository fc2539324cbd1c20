// The desktop's Wi-Fi settings stand-in: the world's networks listed with
// band and lock, a secured one joined only with its password, a device's
// open hotspot at a tap, and what the machine then reads as its Wi-Fi.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/WifiInfo.h"
#include "platform/foundation/WifiWorld.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// Drives the Wi-Fi sheet through its accessibility identifiers, as a user's taps would, and then
// reads the outcome back through the sheet, WifiInfo and Reachability. The fixture fills a
// WifiWorld from JSON and presents the sheet over a key window, with Reachability starting as not
// reachable, so a connection seen later comes from a join. A manual clock stands in for real time,
// so each tap is followed by settle() before anything is read. The Reachability source is global
// and is cleared again when a test ends. The last test uses WifiWorld alone, without a window.
struct WifiSettingsSheetTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<WifiWorld> world = std::make_shared<WifiWorld>();
    std::shared_ptr<WifiSettingsSheet> sheet;

    void SetUp() override
    {
        // The three entries cover a secured network on each band, and one with neither password
        // nor band, which the sheet lists as open and on 2.4 GHz.
        auto networks = WifiWorld::fromJSON(*Value::fromJSON(R"([
            {"ssid": "Home", "password": "correct-horse", "band": "2.4"},
            {"ssid": "Upstairs 5G", "password": "five", "band": "5"},
            {"ssid": "SmartLife-1A2B", "address": "192.168.176.2"}])"));
        ASSERT_TRUE(networks) << networks.error().message();
        world->setNetworks(*networks);
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::notReachable()));
        window = uikit_test::makeKeyWindow();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        sheet = std::make_shared<WifiSettingsSheet>(world);
        root->presentViewController(sheet, false);
        settle();
    }
    void TearDown() override
    {
        // The sheet may already be gone, as after a tap on Done, so it is dismissed only while
        // still presented. This happens before the root controller is taken off the window.
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        window->setRootViewController(nullptr);
        window.reset();
        Reachability::setSource(nullptr);
    }
    void settle()
    {
        // The order matters: moving the clock makes timed work due, the run loop then drains what
        // is queued, and layout comes last so that lookups see the settled views.
        clock->advance(0.6);
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
    }
    std::string rowTitle(const std::string& ssid)
    {
        auto row = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("wifi_sheet_row_" + ssid));
        return row ? row->titleForState(UIControlStateNormal).value_or("") : "<none>";
    }
    bool tap(const std::string& id)
    {
        // The outcome is taken before settling, because the tap itself may remove the tapped view.
        // The result is false when the driver could not make the tap.
        bool tapped = bool(UITestDriver::tapViewWithAccessibilityIdentifier(id));
        settle();
        return tapped;
    }
};

} // namespace

TEST_F(WifiSettingsSheetTest, TheWorldsNetworksAreListedWithBandAndLock)
{
    EXPECT_EQ(rowTitle("Home"), "Home  2.4 GHz  secured");
    EXPECT_EQ(rowTitle("Upstairs 5G"), "Upstairs 5G  5 GHz  secured");
    EXPECT_EQ(rowTitle("SmartLife-1A2B"), "SmartLife-1A2B  2.4 GHz  open");
    auto password = UITestDriver::findViewWithAccessibilityIdentifier("wifi_sheet_password");
    // The field may be absent or merely hidden; either counts as not asking.
    EXPECT_TRUE(!password || password->isHidden()) << "no password asked before a secured network is chosen";
    EXPECT_EQ(sheet->asking(), "");
}

TEST_F(WifiSettingsSheetTest, ASecuredNetworkJoinsOnlyWithItsPassword)
{
    ASSERT_TRUE(tap("wifi_sheet_row_Upstairs 5G"));
    EXPECT_EQ(sheet->asking(), "Upstairs 5G");
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("wifi_sheet_password"));
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->isHidden());
    field->setText("wrong");
    ASSERT_TRUE(tap("wifi_sheet_join"));
    EXPECT_NE(sheet->errorText().find("wrong"), std::string::npos) << sheet->errorText();
    EXPECT_FALSE(WifiInfo::currentNetwork()) << "a wrong password joins nothing";

    // The sheet still asks for the same network after the failure, so the second attempt needs
    // only new text and not another tap on the row.
    field->setText("five");
    ASSERT_TRUE(tap("wifi_sheet_join"));
    EXPECT_EQ(sheet->errorText(), "");
    EXPECT_EQ(sheet->asking(), "");
    auto joined = WifiInfo::currentNetwork();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->ssid, "Upstairs 5G");
    EXPECT_EQ(joined->band, WifiBand::GHz5);
    EXPECT_FALSE(joined->open);
    // The joined row gains a check mark in front, with the rest of its title unchanged.
    EXPECT_EQ(rowTitle("Upstairs 5G"), "\u2713 Upstairs 5G  5 GHz  secured");
}

TEST_F(WifiSettingsSheetTest, ADevicesOpenHotspotJoinsAtATapAndDoneCloses)
{
    ASSERT_TRUE(tap("wifi_sheet_row_SmartLife-1A2B"));
    auto joined = WifiInfo::currentNetwork();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->ssid, "SmartLife-1A2B");
    EXPECT_TRUE(joined->open);
    // The address given for this network in the JSON is what the machine then reports as its own
    // on the interface.
    EXPECT_EQ(joined->interfaceAddress, "192.168.176.2");
    EXPECT_EQ(Reachability::reachabilityForInternetConnection()->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    ASSERT_TRUE(tap("wifi_sheet_done"));
    EXPECT_FALSE(root->presentedViewController());
}

TEST(WifiWorld, ListsAreCheckedAndJoinsNeedTheRightNetwork)
{
    // Beside one good list stand an empty name, a band other than those offered, a name past the
    // 32 bytes an SSID may hold, and an object where an array is needed.
    struct {
        const char* json;
        bool valid;
    } lists[] = {
        { R"([{"ssid": "Home", "password": "pw"}])", true },
        { R"([{"ssid": "", "password": "pw"}])", false },
        { R"([{"ssid": "Home", "band": "6"}])", false },
        { R"([{"ssid": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}])", false },
        { R"({"ssid": "Home"})", false },
    };
    for (const auto& c : lists)
        EXPECT_EQ(bool(WifiWorld::fromJSON(*Value::fromJSON(c.json))), c.valid) << c.json;

    auto source = std::make_shared<ManualReachabilitySource>();
    Reachability::setSource(source);
    WifiWorld world;
    world.setNetworks(*WifiWorld::fromJSON(*Value::fromJSON(R"([{"ssid": "Home", "password": "pw"}])")));
    // The password is Home's own, so the unknown name alone accounts for the error.
    auto missing = world.join("Elsewhere", "pw");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), WifiWorldErrorNoSuchNetwork);
    auto wrong = world.join("Home", "nope");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().code(), WifiWorldErrorWrongPassword);
    ASSERT_TRUE(world.join("Home", "pw"));
    // Compares the pointers: joining works through the source already installed and does not put
    // another in its place.
    EXPECT_EQ(Reachability::source(), source) << "the installed manual source is the machine's network";
    EXPECT_EQ(world.joinedSsid(), "Home");
    world.leave();
    // The joined name is optional: leaving empties it rather than setting it to an empty string.
    EXPECT_FALSE(world.joinedSsid());
    Reachability::setSource(nullptr);
}
