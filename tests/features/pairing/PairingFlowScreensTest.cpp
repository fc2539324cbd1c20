// The add-device pages as a user taps through them, against the local
// cloud and simulated factory-fresh devices on loopback: the home's route
// opens the root page, a product opens its flow, the Wi-Fi step asks the
// cloud for a token, the kit's devices fill the result step, and Done
// renames and ends the flow; the failure page on a countdown's end or a
// run that cannot start; AP through the device's hotspot; products that
// cannot be paired here.
#include "platform/foundation/WifiInfo.h"
#include "platform/foundation/WifiWorld.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/features/pairing/PairingScreenFixture.h"

#include "tests/features/pairing/PairingRecordingFeedback.h"
#include "tests/features/pairing/PairingRecordingPanels.h"
#include "features/pairing/result/JVAAddDeviceResultVC.h"
#include "features/pairing/feedback/JVActivatorFeedbackQItemView.h"
#include "features/pairing/result/JVAResultRoomFailures.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVProgressHUD.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudPictures.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "tools/cloud/CloudPairingFeedbackCalls.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

namespace {

// Steps that the flow tests share. An ASSERT inside a void helper ends the helper and not the test
// that called it, so the tests check again for the step they expect before they go on.
class PairingFlowScreensTest : public PairingScreenFixture {
protected:
    // From the route to the product's Wi-Fi step, past the prepare step of
    // a classic Wi-Fi flow unless `stayOnPrepare`.
    void openProduct(const std::string& level1Code, const std::string& productName, bool stayOnPrepare = false)
    {
        ASSERT_TRUE(openRoot());
        ASSERT_TRUE(std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController()));
        // The root page opens with lighting selected, so for that category there is nothing to
        // tap.
        if (level1Code != "lighting") {
            auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
            // Taps go by the text on the screen, so the category's code is turned into its shown
            // name first. A code that no category has leaves the name empty, and the failed tap
            // then prints the code.
            std::string name;
            for (const auto& level1 : page->manualPage()->viewModel().dataArray())
                if (level1.level1Code == level1Code)
                    name = level1.name;
            ASSERT_TRUE(tap(name)) << level1Code;
            // The category's products are loaded after the tap; the product can't be tapped before
            // they are drawn.
            ASSERT_TRUE(groupsShown());
        }
        ASSERT_TRUE(tap(productName));
        // Stops where the caller wants the prepare step, where the product opened no classic Wi-Fi
        // flow, or where the flow began at another step. A caller that needs the Wi-Fi step should
        // therefore check for it.
        if (stayOnPrepare || !wifiFlow() || wifiFlow()->currentStep() != JVAViewTypePrepare)
            return;
        ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier));
        ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeWiFiPassword);
    }

    // Types the password and taps Next; waits for the token.
    void enterPassword(const std::string& password)
    {
        ASSERT_TRUE(showsId("input_wifi_password"));
        // Typed over whatever the field offers (a saved password).
        std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"))->setText("");
        // typeInto adds to what is in the field, hence the clearing above; a saved password would
        // otherwise end up in front of this one.
        ASSERT_TRUE(typeInto("input_wifi_password", password));
        // Counted before the tap, so that the wait looks for one more request and is not satisfied
        // by those of an earlier run in the same test.
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        ASSERT_TRUE(tapId("add_device_confirm"));
        // The count rises when the request reaches the cloud, which is before the page has its
        // answer. That is why a second wait follows, for the button to stop indicating.
        ASSERT_TRUE(until([&] { return cloud->receivedCount(JarvoSmartActivator::kTokenApi) > asked; }));
        // The answer is in once the button works again.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return wifiFlow() && !wifiFlow()->wifiView()->isIndicating(); }, 20.0));
        settle();
    }

    // The selected category's groups arrived and are drawn.
    bool groupsShown()
    {
        auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
        if (!page)
            return false;
        // Held by reference, so the wait sees the model change. Both conditions are needed: "not
        // loading" alone is also true before a load has begun, and groups alone could be there
        // while a new load is under way.
        auto& model = page->manualPage()->viewModel();
        bool ok = until([&] { return !model.loadingGroups() && !model.selectedGroups().empty(); });
        settle();
        return ok;
    }

    // Null unless the failure page is on top, which lets the tests use it as the condition of a
    // wait.
    std::shared_ptr<JVActivatorFeedbackVC> failurePage()
    {
        return std::dynamic_pointer_cast<JVActivatorFeedbackVC>(nav->topViewController());
    }

    std::size_t failurePages()
    {
        // Counts through the whole navigation stack. A second failure page pushed over the first
        // would look the same to failurePage(), which sees only the top.
        std::size_t n = 0;
        for (const auto& c : nav->viewControllers())
            n += std::dynamic_pointer_cast<JVActivatorFeedbackVC>(c) != nullptr;
        return n;
    }
};

} // namespace

TEST_F(PairingFlowScreensTest, EzLampFromTheRootPageToANamedDeviceInTheHome)
{
    // The simulated device is started before the run, so it is there to hear the page send the
    // network's name and password.
    auto& device = startDevice(deviceOptions("ezbulb01"));
    openProduct("lighting", "Wi-Fi bulb");
    auto page = flowPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->linkMode(), JVLinkModeEZ);
    EXPECT_TRUE(shows(kHomeSsid)) << "the joined network";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "wifi_step"));

    enterPassword(kHomePassword);
    ASSERT_TRUE(wifiFlow());
    // With the token in hand an EZ run goes straight to the search; an AP run has the hotspot step
    // in between.
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeSearchDevice);
    EXPECT_TRUE(wifiFlow()->searchView()->isCounting());

    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    settle();
    EXPECT_EQ(device.joinedSsid(), kHomeSsid);
    // The cloud's id for a device follows from its uuid, so the test can name the result row's
    // identifiers without reading them from the page.
    std::string devId = CloudPairingCalls::deviceIdFor("ezbulb01");
    ASSERT_TRUE(showsId("activator_result_name_" + devId));
    // A countdown left running here could still end on the failure page after a device was found.
    EXPECT_FALSE(wifiFlow()->searchView()->isCounting()) << "the countdown stops with the first device";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "result_step"));

    // Renamed on the result step (the cloud takes it at once, the list
    // shows it); Done ends the flow at the navigation root.
    std::string before = wifiFlow()->successView()->nameFor(devId);
    ASSERT_TRUE(renameOnResult(devId, before, "Desk bulb"));
    // The rename arrives in two places, the cloud's store and the list on the page, and each is
    // waited for by itself.
    ASSERT_TRUE(until([&] {
        auto stored = cloud->store().device(devId);
        return stored && stored->name == "Desk bulb";
    }));
    ASSERT_TRUE(until([&] { return shows("Desk bulb"); }));
    EXPECT_EQ(wifiFlow()->successView()->nameFor(devId), "Desk bulb");
    ASSERT_TRUE(tapId("succeed_confirm"));
    // Done goes back past the flow page and the add-device page to the navigation root.
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    auto stored = cloud->store().device(devId);
    EXPECT_EQ(stored->homeId, homeId);
    // Being in the cloud's home is not enough for the app: its own cache must have the device too,
    // or the home could not show it.
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId)) << "the home knows the new device";
    EXPECT_FALSE(kit->isRunning());

    // The next visit offers the password that worked on this network, sealed
    // in the kit's store; a typed one is never replaced.
    EXPECT_EQ(JVSavedWifiPasswords::passwordFor(kHomeSsid).value_or(""), kHomePassword);
    // The second visit is made in the same test because it needs the password that the first run
    // proved right.
    openProduct("lighting", "Wi-Fi bulb");
    ASSERT_TRUE(wifiFlow());
    EXPECT_EQ(wifiFlow()->wifiView()->password(), kHomePassword);
    ASSERT_TRUE(typeInto("input_wifi_password", "-typed"));
    // The same network is announced again, an occasion for the step to fill in the saved password
    // once more. What the user has typed since must stay.
    network->setState(NetworkState::viaWiFi(homeWifi()));
    settle();
    EXPECT_EQ(wifiFlow()->wifiView()->password(), std::string(kHomePassword) + "-typed");
}

TEST_F(PairingFlowScreensTest, CountdownEndOpensTheFailurePageOnceWithTheOtherMode)
{
    auto options = deviceOptions("wrongpw1");
    startDevice(options);
    openProduct("lighting", "Wi-Fi bulb");
    // A wrong password keeps the device off the network, so nothing is found and the countdown
    // runs to its end.
    enterPassword("not-the-password");
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeSearchDevice);
    // The device never joins; the kit's own 1512 is left to the countdown.
    ASSERT_TRUE(until([&] { return failurePage() != nullptr; }, JVAActivatorSearchDeviceView::kCountdown + 20, 0.5));
    // Five more seconds give a second failure page the time to turn up before the pages are
    // counted.
    settle(5);
    EXPECT_EQ(failurePages(), 1u);
    EXPECT_TRUE(failurePage()->showTwoBtn()) << "the bulb is also offered by AP";
    EXPECT_TRUE(showsId("activator_failure_other"));
    // The end of the countdown must also end the kit's run; otherwise it would go on behind the
    // failure page.
    EXPECT_FALSE(kit->isRunning());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "failure_ez"));

    // "Try AP mode": back on the flow page, its AP flow's prepare step, then
    // its Wi-Fi step.
    ASSERT_TRUE(tapId("activator_failure_other"));
    // The flow page that was under the failure page is used again and switched to AP, not a new
    // one pushed on top.
    ASSERT_EQ(nav->topViewController(), flowPage());
    EXPECT_EQ(flowPage()->linkMode(), JVLinkModeAP);
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypePrepare);
    ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier));
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeWiFiPassword);
    // The password goes along because the failed mode may be to blame and not the password. Trying
    // the same mode again starts with an empty field instead, as the next test shows.
    EXPECT_EQ(wifiFlow()->wifiView()->password(), "not-the-password") << "the typed password goes on to the new mode";
}

TEST_F(PairingFlowScreensTest, AnEzDeviceThatFailsTwiceIsSteeredToApFromTheSecondFailure)
{
    startDevice(deviceOptions("wrongpw2"));
    openProduct("lighting", "Wi-Fi bulb");
    // An empty text when the label is not there, so the comparison fails with a readable message
    // instead of on a null pointer.
    auto title = [] {
        auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_title"));
        return label ? label->text() : std::string();
    };
    // The stored count decides: at "1" the page advises another try, at "2" it steers to AP. The
    // first row needs a store that has no count yet.
    struct Visit {
        const char* tip;
        bool steers;
        const char* stored;
    } visits[] = {
        // The first failure: check and try again, the retry emphasised.
        { "Check the points below and try again.", false, "1" },
        // From the second: switch to AP, the switch emphasised.
        { "It failed again: try pairing in AP mode instead.", true, "2" },
    };
    for (const auto& v : visits) {
        SCOPED_TRACE(v.stored);
        // Each round starts on the Wi-Fi step: openProduct leaves the flow there the first time,
        // and the retry at the end of the first round brings it back.
        enterPassword("not-the-password");
        ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeSearchDevice);
        ASSERT_TRUE(until([&] { return failurePage() != nullptr; }, JVAActivatorSearchDeviceView::kCountdown + 20, 0.5));
        settle();
        // The title is one label of two lines: the headline, a line break, and the tip that
        // changes with the count.
        EXPECT_EQ(title(), "No response\n" + std::string(v.tip));
        EXPECT_EQ(failurePage()->steersToOtherMode(), v.steers);
        EXPECT_EQ(JVSLKVOperator::stringValueForKey(JVActivatorFeedbackVC::kEzCountKey).stringValue(), v.stored);
        // Identifiers count from 1 and causesForMode from 0, which is why the text check further
        // down takes i - 1.
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(showsId("activator_failure_cause_" + std::to_string(i)));
        // Each cause behind its number picture, the text itself unnumbered.
        EXPECT_EQ(JVActivatorFeedbackVC::causesForMode(JVLinkModeEZ)[0], "The device is not in pairing mode: its light should blink quickly.");
        for (int i = 1; i <= 3; ++i) {
            auto cause = std::dynamic_pointer_cast<JVActivatorFeedbackQItemView>(
                UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_cause_" + std::to_string(i)));
            ASSERT_TRUE(cause);
            EXPECT_EQ(cause->titleLabel()->text(), JVActivatorFeedbackVC::causesForMode(JVLinkModeEZ)[std::size_t(i - 1)]);
            EXPECT_FALSE(cause->iconView()->isHidden());
            EXPECT_EQ(cause->iconView()->imageForState(UIControlStateNormal),
                UIImage::imageNamed("Activator.bundle/jv_activator_num_" + std::to_string(i)));
            // The text starts 4 units after the number picture, at 375 units to the screen's
            // width.
            EXPECT_EQ(cause->titleLabel()->frame().minX(), cause->iconView()->frame().maxX() + 4 * JV_ScreenWidth() / 375);
        }
        EXPECT_TRUE(showsId("activator_failure_other")) << "the bulb also pairs by AP";
        EXPECT_TRUE(showsId("activator_failure_help"));
        // The second visit stops here and leaves its page on top, for the snapshot and the close
        // item after the loop.
        if (v.steers)
            continue;
        // Retry returns to the same flow page but to its prepare step, because the device has to
        // be reset before it can be found again.
        ASSERT_TRUE(tapId("activator_failure_retry"));
        settle();
        ASSERT_EQ(nav->topViewController(), flowPage());
        ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypePrepare) << "the reset instruction first";
        ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier));
        EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeWiFiPassword);
        EXPECT_EQ(wifiFlow()->wifiView()->password(), "") << "the same mode again starts without the password that failed";
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "failure_ez_steered"));
    // The close item goes back to the add-device root page.
    failurePage()->jv_naviBackItemAction(nullptr);
    settle();
    // Close goes two pages back, past the flow page, so the user can choose another product.
    EXPECT_TRUE(std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController()));
    EXPECT_FALSE(kit->isRunning());
}

TEST_F(PairingFlowScreensTest, RunsThatCannotStartOrGetNoTokenTellTheirError)
{
    // The two rows fail at different points. The 5 GHz network is turned down on the phone, before
    // any request; the member's request reaches the cloud and is refused there. The count of token
    // requests tells them apart.
    struct Case {
        const char* name;
        WifiBand band;
        bool member;
    } cases[] = {
        { "5 GHz network", WifiBand::GHz5, false },
        { "token refused to a member", WifiBand::GHz2_4, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        network->setState(NetworkState::viaWiFi(homeWifi(c.band)));
        if (c.member) {
            // The second account signs in, is put into the owner's home as a plain member, and
            // then replaces the signed-in user, so the flow that follows runs with a member's
            // rights.
            auto member = signIn("member-uid");
            ASSERT_TRUE(CloudHomeStore(cloud->store()).putMember(homeId, "member-uid", CloudHomeStore::Role::Member));
            JarvoUser::resetWithUserInfo(cloud->loginResult(*cloud->store().account("member-uid"), member), 6);
        }
        openProduct("lighting", "Wi-Fi bulb");
        // Done by hand instead of with enterPassword, because that helper insists on a token
        // request and the 5 GHz row sends none.
        ASSERT_TRUE(typeInto("input_wifi_password", kHomePassword));
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        ASSERT_TRUE(tapId("add_device_confirm"));
        if (c.member) {
            // Waits for the request to arrive, so that the count below is not read too early. The
            // other row has nothing to wait for.
            ASSERT_TRUE(until([&] { return cloud->receivedCount(JarvoSmartActivator::kTokenApi) > asked; }));
        }
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !wifiFlow()->wifiView()->isIndicating(); }, 20.0));
        settle();
        // One more request for the member, none for the 5 GHz network.
        EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), asked + (c.member ? 1 : 0));
        EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeWiFiPassword);
        EXPECT_FALSE(wifiFlow()->wifiView()->isIndicating()) << "the button works again";
        EXPECT_FALSE(kit->isRunning());
        EXPECT_EQ(failurePages(), 0u);
        // The error told to the user is cleared away and the pages are popped, so the next row
        // opens the product from the root again.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
        // The member row replaced the signed-in user, so the owner is put back before anything
        // else runs.
        signInAgainAsOwner();
    }
}

TEST_F(PairingFlowScreensTest, ApPlugThroughTheDevicesHotspot)
{
    auto options = deviceOptions("apbulb01");
    // This device can be paired through its own hotspot only, so an EZ broadcast would not reach
    // it.
    options.ez = false;
    options.ap = true;
    startDevice(options);
    openProduct("electrical", "AP bulb");
    ASSERT_EQ(flowPage()->linkMode(), JVLinkModeAP);
    enterPassword(kHomePassword);
    // The token is fetched while the phone is still on the home network; the change to the
    // device's hotspot comes after it.
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeDeviceWiFi);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "hotspot_step"));

    auto hotspotStep = wifiFlow()->hotspotView();
    ASSERT_TRUE(hotspotStep);
    // While the app is not active a change is not checked.
    auto app = UIApplication::sharedApplication();
    // The destructor runs on every way out of the test, a failed ASSERT included, so later tests
    // find the application inactive.
    struct Resign {
        std::shared_ptr<UIApplication> app;
        ~Resign() { app->resignActive(); }
    } resign { app };
    // The notification is posted although the application is not active. The step looks at the
    // application's state and not at the notification alone, so it has read no network name yet.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_FALSE(hotspotStep->isReconnecting());
    EXPECT_FALSE(hotspotStep->ssid());
    // Back in the app still on the home network: the step offers to join
    // again and does not go on by itself.
    app->becomeActive();
    // A real activation makes the step check the network. It finds the home network, keeps its
    // name and asks the user to join, instead of starting a run that could not reach the device.
    ASSERT_TRUE(until([&] { return hotspotStep->isReconnecting(); }, 10));
    EXPECT_EQ(hotspotStep->ssid(), std::optional<std::string>(homeWifi().ssid));
    EXPECT_TRUE(shows("Join it again"));
    EXPECT_TRUE(shows("Already on the device's hotspot? Go on"));
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeDeviceWiFi);

    // The user joins the device's hotspot in the Wi-Fi settings sheet; the
    // network's change alone hands over, by the hotspot's name.
    WifiNetwork hotspot { "Nuvalo-1A2B", "02:00:00:00:00:01" };
    // The simulated devices listen on loopback, so the phone's end of the hotspot has to be there
    // as well.
    hotspot.interfaceAddress = "127.0.0.1";
    // Both networks are in range before the settings sheet opens, so that the sheet has a row for
    // the hotspot.
    WifiWorld::shared()->setNetworks({ { homeWifi(), kHomePassword }, { hotspot, "" } });
    ASSERT_TRUE(tapId("ap_mode_connect"));
    ASSERT_TRUE(tapId("wifi_sheet_row_Nuvalo-1A2B"));
    ASSERT_TRUE(tapId("wifi_sheet_done"));
    // Confirms that the sheet changed the phone's network; otherwise the long wait below would
    // fail without saying why.
    ASSERT_TRUE(WifiInfo::currentNetwork());
    EXPECT_EQ(WifiInfo::currentNetwork()->ssid, "Nuvalo-1A2B");
    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    // Once set, this keeps the step from handing over again: the activation posted next would
    // otherwise start the run a second time after the device was already added.
    EXPECT_TRUE(hotspotStep->hasHandedOver());
    EXPECT_EQ(hotspotStep->ssid(), std::optional<std::string>("Nuvalo-1A2B"));
    // A later return hands over no second time.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeAddDeviceResult);
    // The Wi-Fi world is shared, so its networks are taken back before the next test.
    WifiWorld::shared()->reset();
    std::string devId = CloudPairingCalls::deviceIdFor("apbulb01");
    ASSERT_TRUE(showsId("activator_result_name_" + devId));
    ASSERT_TRUE(tapId("succeed_confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    auto stored = cloud->store().device(devId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->homeId, homeId);
}

TEST_F(PairingFlowScreensTest, ProductsThatCannotBePairedHereOpenNoFlow)
{
    ASSERT_TRUE(openRoot());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "root_page"));
    ASSERT_TRUE(tap("Electrical"));
    ASSERT_TRUE(groupsShown());
    // The product is listed like the others and can be tapped, but the tap must leave the user on
    // the add-device page.
    for (const char* name : { "Old plug" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tap(name));
        EXPECT_FALSE(flowPage());
        EXPECT_TRUE(std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController()));
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // A total and not a difference: no token may have been asked for in the whole test.
    EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), 0u);
}

TEST_F(PairingFlowScreensTest, CategoryRouteOpensOnlyForASignedInUser)
{
    JarvoUser::clearUserInfo();
    // Lets whatever the sign-out has queued run first, so that the route is tried in a settled
    // signed-out state.
    NSRunLoop::runUntilIdle();
    // The refusal shows in the return value as well as on the screen, so a caller can tell that no
    // page was opened.
    EXPECT_FALSE(JVModule::routeService()->openRoute(JVActivatorModuleImpl::kCategoryRoute, Value::dict()));
    settle();
    EXPECT_EQ(nav->topViewController(), root);
    signInAgainAsOwner();
    EXPECT_TRUE(openRoot());
    EXPECT_TRUE(shows("Lighting"));
    EXPECT_TRUE(shows("Wi-Fi bulb"));
}

TEST_F(PairingFlowScreensTest, LeavingARunningSearchAsksFirst)
{
    startDevice(deviceOptions("leave001"));
    openProduct("lighting", "Wi-Fi bulb");
    // The wrong password keeps the search going: with the right one the device could be added
    // while the question is still open.
    enterPassword("wrong-on-purpose");
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeSearchDevice);
    ASSERT_TRUE(kit->isRunning());

    ASSERT_TRUE(tapId("jv_back"));
    ASSERT_TRUE(showsId("activator_leave_stay"));
    for (const char* text : { "Stop adding the device?", "Cancel", "Confirm" })
        EXPECT_TRUE(shows(text)) << text;
    // Staying must change nothing: the page, the kit's run and the countdown all go on.
    ASSERT_TRUE(tapId("activator_leave_stay"));
    EXPECT_TRUE(flowPage());
    EXPECT_TRUE(kit->isRunning()) << "staying keeps the run";
    EXPECT_TRUE(wifiFlow()->searchView()->isCounting());

    ASSERT_TRUE(tapId("jv_back"));
    // Leaving ends the run together with the page; a run left behind could still add a device with
    // nobody watching.
    ASSERT_TRUE(tapId("activator_leave_go"));
    EXPECT_FALSE(flowPage());
    EXPECT_FALSE(kit->isRunning());
    EXPECT_TRUE(std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController()));

    // Where nothing is searched yet, back leaves without asking, to the
    // add-device page.
    openProduct("lighting", "Wi-Fi bulb");
    ASSERT_TRUE(flowPage());
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypeWiFiPassword);
    ASSERT_TRUE(tapId("jv_back"));
    // The question belongs to a running search. On the Wi-Fi step no run has started, so back has
    // nothing to lose.
    EXPECT_FALSE(showsId("activator_leave_stay"));
    EXPECT_FALSE(flowPage());
    EXPECT_TRUE(std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController()));
}

TEST_F(PairingFlowScreensTest, RefusedDeviceShowsItsErrorOnceAndOpensNoPanel)
{
    // The device already belongs to another home of the owner.
    CloudHome cabin;
    cabin.ownerUid = "owner-uid";
    cabin.name = "Cabin";
    std::int64_t cabinId = *cloud->store().createHome(cabin);
    // The same options serve both devices below. With the same uuid they are one device to the
    // cloud, which is what leads to the refusal.
    auto options = deviceOptions("bound777");
    {
        DeviceSimPairingDevice earlier(options);
        // Pairs the device into the cabin without any screen, with a token of that home. The block
        // then ends this simulated device, so only the one started below answers the search, while
        // the cloud still has it bound.
        earlier.hear(kHomeSsid, kHomePassword, token(cabinId));
        ASSERT_EQ(earlier.state(), DeviceSimPairingDevice::State::Activated);
    }
    startDevice(options);
    openProduct("lighting", "Wi-Fi bulb");
    enterPassword(kHomePassword);
    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    settle();
    std::string devId = CloudPairingCalls::deviceIdFor("bound777");
    // A refusal makes a result row like a success does, with an error set on it, so the flow
    // reaches the result step instead of the failure page.
    ASSERT_EQ(wifiFlow()->successView()->dataArr().size(), 1u);
    const auto& result = wifiFlow()->successView()->dataArr()[0];
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->stringCode(), "DEVICE_ALREADY_BIND");
    EXPECT_FALSE(showsId("activator_result_rename_" + devId)) << "a refused device cannot be renamed";
    // The name is shown on the row, so a tap on it is possible and has to do nothing.
    ASSERT_TRUE(tapId("activator_result_name_" + devId));
    EXPECT_FALSE(showsId("name_confirm")) << "its name opens no dialog";
    EXPECT_TRUE(result.itemModes.empty()) << "a refused device is put in no room";
    auto text = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("activator_result_text_" + devId));
    ASSERT_TRUE(text);
    std::string grey = result.error->message() + jv_localized("config_activator_fail");
    // The whole string is compared, so the order counts too: the cloud's reason, the fixed words
    // for "could not be added", then the link.
    EXPECT_EQ(text->attributedText().string(), grey + std::string("Tell us about it"))
        << "the reason, that it could not be added, and where to tell us";
    // The line is one label with two styles. The last character stands for the link and the first
    // for the reason, which must have no underline attribute at all.
    auto link = text->attributedText().attributesAtIndex(text->attributedText().length() - 1);
    EXPECT_EQ(link.underlineStyle, 1) << "the feedback part is a link";
    ASSERT_TRUE(link.foregroundColor);
    EXPECT_EQ(link.foregroundColor->argb(), 0xFF2374CCu);
    auto reason = text->attributedText().attributesAtIndex(0);
    EXPECT_FALSE(reason.underlineStyle.has_value());
    ASSERT_TRUE(reason.foregroundColor);
    EXPECT_EQ(reason.foregroundColor->argb(), 0xFFA2A3AAu);
    EXPECT_TRUE(showsId("activator_result_badge_error_" + devId));
    EXPECT_TRUE(shows("Not added"));
    EXPECT_FALSE(shows(jv_localized("config_add_success")));
    EXPECT_EQ(failurePages(), 0u) << "the refusal is on its row, not a page of its own";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "result_refused"));

    // Its line opens the device's own feedback thread.
    PairingRecordingFeedback::install();
    ASSERT_TRUE(tapId("activator_result_failure_" + devId));
    // Comparing the whole list also shows that the tap opened one thread and not two.
    EXPECT_EQ(PairingRecordingFeedback::opened(), std::vector<std::string> { devId + ":8|1" });
    EXPECT_EQ(failurePages(), 0u);

    // Done: back to the root, no panel, the device still in the cabin.
    ASSERT_TRUE(tapId("succeed_confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    settle();
    // Only the root is left on the stack, so no panel was pushed for a device that was not added.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The failed attempt must not have moved the device out of the home it belongs to.
    EXPECT_EQ(cloud->store().device(devId)->homeId, cabinId);
}

TEST_F(PairingFlowScreensTest, TwoDevicesEachGoIntoTheirOwnRoomAndNameAtOnce)
{
    CloudHomeStore homes(cloud->store());
    // Both rooms are made before the home is loaded, because the result step offers the rooms that
    // it finds in the cache.
    std::int64_t study = *homes.createRoom(homeId, "Study");
    std::int64_t hall = *homes.createRoom(homeId, "Hall");
    // The home's rooms in the cache, as the home tab leaves them.
    int loaded = 0;
    // Success and failure both raise the counter, so the wait ends either way. If the load had
    // failed, the rooms would be absent and the first tapRoom would report it.
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded > 0; }, 20.0));
    settle();

    // Both devices are up before the run starts, so that one run can collect the two of them.
    startDevice(deviceOptions("roomdev1"));
    startDevice(deviceOptions("roomdev2"));
    openProduct("lighting", "Wi-Fi bulb");
    enterPassword(kHomePassword);
    std::string first = CloudPairingCalls::deviceIdFor("roomdev1");
    std::string second = CloudPairingCalls::deviceIdFor("roomdev2");
    // Waits for two rows and not for the result step, which already opens with the first device
    // found.
    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->successView() && wifiFlow()->successView()->dataArr().size() == 2; }, 60));
    settle();

    struct Choice {
        std::string devId;
        std::int64_t room;
        const char* roomName;
    } choices[] = { { first, study, "Study" }, { second, hall, "Hall" } };
    for (const auto& c : choices) {
        ASSERT_TRUE(tapRoom(c.devId, c.roomName));
        // Checked after each tap, so a choice that landed on the wrong device would show at once.
        EXPECT_EQ(wifiFlow()->successView()->roomFor(c.devId), c.room);
    }
    EXPECT_TRUE(showsId("activator_result_badge_success_" + first));
    EXPECT_TRUE(shows("Added devices"));
    // One room per device: a second chip moves the choice, the chosen one
    // tapped again leaves none, and the other device keeps its own.
    ASSERT_TRUE(tapRoom(first, "Hall"));
    EXPECT_EQ(wifiFlow()->successView()->roomFor(first), hall);
    ASSERT_TRUE(tapRoom(first, "Hall"));
    // 0 stands for no room.
    EXPECT_EQ(wifiFlow()->successView()->roomFor(first), 0);
    EXPECT_EQ(wifiFlow()->successView()->roomFor(second), hall);
    // Chosen again, so that Done has a move to make for this device too.
    ASSERT_TRUE(tapRoom(first, "Study"));
    EXPECT_EQ(wifiFlow()->successView()->roomFor(first), study);
    auto chip = roomChip(first, "Study");
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->isSelected());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "result_rooms"));
    ASSERT_TRUE(renameOnResult(first, wifiFlow()->successView()->nameFor(first), "Reading lamp"));
    ASSERT_TRUE(until([&] { return wifiFlow()->successView()->nameFor(first) == "Reading lamp"; }));

    ASSERT_TRUE(tapId("succeed_confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    // The moves and the new name are looked for in the cloud's store, and all together: each room
    // must hold exactly one device before the test looks at which.
    ASSERT_TRUE(until([&] {
        auto s = homes.room(study);
        auto h = homes.room(hall);
        auto renamed = cloud->store().device(first);
        return s && h && renamed && renamed->name == "Reading lamp" && (*s)["devIds"].count() == 1 && (*h)["devIds"].count() == 1;
    }));
    // The counts alone would also be right with the two devices swapped, so the ids are compared
    // as well.
    EXPECT_EQ((*homes.room(study))["devIds"][0].stringValue(), first);
    EXPECT_EQ((*homes.room(hall))["devIds"][0].stringValue(), second);
    EXPECT_EQ(cloud->store().device(second)->name, "Bulb") << "an untouched name stays";
}

TEST_F(PairingFlowScreensTest, RoomMovesTheCloudRefusesAreCountedInOneAlertAndOpenNoPanel)
{
    CloudHomeStore homes(cloud->store());
    std::int64_t study = *homes.createRoom(homeId, "Study");
    int loaded = 0;
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded > 0; }, 20.0));
    settle();
    startDevice(deviceOptions("roomfail"));
    openProduct("lighting", "Wi-Fi bulb");
    enterPassword(kHomePassword);
    std::string devId = CloudPairingCalls::deviceIdFor("roomfail");
    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->successView() && wifiFlow()->successView()->dataArr().size() == 1; }, 60));
    settle();
    ASSERT_TRUE(tapRoom(devId, "Study"));
    // Set after the pairing and just before Done, so that it meets the room move. It hits one
    // call: on the result page's own test, the same fault refuses one of two moves.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.relation.save", "SYSTEM_ERROR"));
    // The page waits under a progress HUD while the changes go out.
    auto flowView = flowPage()->view();
    // Tapped through the driver and looked at straight away, with no settle in between, because
    // the progress HUD is there only while the move is on its way.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("succeed_confirm"));
    EXPECT_TRUE(JVProgressHUD::HUDForView(flowView)) << "the progress HUD on the page";
    // The title has a %d where the number goes; it is filled in here the way the page should do
    // it, for one device.
    std::string title = jv_localized("jv_config_dev_fialed_count");
    title.replace(title.find("%d"), 2, "1");
    ASSERT_TRUE(until([&] { return shows(title); }));
    auto hud = JVProgressHUD::HUDForView(flowView);
    // A HUD that is gone and one that has faded to nothing are both fine; one still visible under
    // the alert is not.
    EXPECT_TRUE(!hud || hud->alpha() == 0) << "going before the alert";
    EXPECT_NE(nav->topViewController(), root) << "the alert comes first";
    // Closing the alert is what lets the pages go back, so the user can't miss that a move failed.
    ASSERT_TRUE(tapId("activator_room_failures_close"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "no panel opens for a device left out of its room";
    // Pairing and the room are separate steps in the cloud: the refused move leaves the device in
    // the home, just in no room.
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId) << "the device stays paired";
    EXPECT_EQ((*homes.room(study))["devIds"].count(), 0u);
}

// The classic Wi-Fi flow opens on its prepare step, where a product of two
// modes offers the switch; past it nothing does, least of all once the
// search runs. A switch starts the other mode at its prepare step. The
// page's own look.
TEST_F(PairingFlowScreensTest, TheClassicWiFiFlowOffersTheModeSwitchOnlyOnItsPrepareStep)
{
    // Taken before the flow opens, so that the later comparison covers the prepare step and both
    // switches of mode.
    std::size_t tokens = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
    openProduct("lighting", "Wi-Fi bulb", true);
    ASSERT_TRUE(flowPage()->linkModeView()) << "a product of two modes has a switcher";
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypePrepare);
    EXPECT_TRUE(showsId("activator_linkmode_switch")) << "the prepare step offers the switch";
    EXPECT_FALSE(showsId("input_wifi_password")) << "the Wi-Fi step comes after it";
    EXPECT_EQ(flowPage()->view()->backgroundColor()->argb(), 0xFFDCDCDCu) << "the page under the step cards";
    EXPECT_EQ(jv_topBarPopGestureType(*flowPage()), 0u) << "no swipe-back while the flow shows";
    EXPECT_EQ(jv_topBarBackgroundAlpha(*flowPage()), 0) << "the grey runs up behind the bar";
    EXPECT_EQ(jv_topBarSeparatorAlpha(*flowPage()), 0);
    EXPECT_TRUE(shows("Cancel")) << "the back item reads Cancel";

    // The switch starts AP at its own prepare step, with the same run.
    JVALinkModeModel ap;
    // Takes the product's own entry for AP, as the switcher would offer it. If the product had
    // none, the model would keep its default mode and the assert below would stop the test.
    for (const auto& m : flowPage()->category().linkModes)
        if (m.linkMode == JVLinkModeAP)
            ap = m;
    ASSERT_EQ(ap.linkMode, JVLinkModeAP);
    // Calls what a choice in the switcher leads to, without going through its menu.
    flowPage()->selectedLinkmode(ap);
    settle();
    ASSERT_EQ(flowPage()->linkMode(), JVLinkModeAP);
    ASSERT_TRUE(wifiFlow());
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypePrepare);
    EXPECT_TRUE(showsId("activator_linkmode_switch"));
    JVALinkModeModel ez;
    // Only the mode is set this time, and that is enough to bring the flow back to EZ.
    ez.linkMode = JVLinkModeEZ;
    flowPage()->selectedLinkmode(ez);
    settle();
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypePrepare);
    settle(3); // the toast naming the mode goes

    ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier));
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeWiFiPassword);
    EXPECT_TRUE(showsId("input_wifi_password"));
    EXPECT_FALSE(showsId("activator_linkmode_switch")) << "not on the Wi-Fi step";
    // Neither the prepare step nor the two switches may ask for a token.
    EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), tokens) << "the token comes after the Wi-Fi step";

    startDevice(deviceOptions("switch01"));
    enterPassword(kHomePassword);
    ASSERT_TRUE(until([&] { return wifiFlow()->currentStep() == JVAViewTypeSearchDevice; }));
    EXPECT_FALSE(showsId("activator_linkmode_switch")) << "no switch that would end the search unasked";

    // Leaving the page gives the gesture back.
    auto page = flowPage();
    nav->popToRootViewControllerAnimated(false);
    settle();
    // The popped page is still held by the local pointer, since flowPage() no longer finds it. The
    // gesture setting was 0 while the flow showed and has to be 1 afterwards.
    EXPECT_EQ(jv_topBarPopGestureType(*page), 1u);

    // A product of one mode has no switcher at all, on its prepare step too.
    openProduct("electrical", "AP bulb", true);
    // The view itself is missing here. The two-mode product has one and merely hides its switch
    // past the prepare step.
    EXPECT_FALSE(flowPage()->linkModeView());
    EXPECT_EQ(wifiFlow()->currentStep(), JVAViewTypePrepare);
    EXPECT_FALSE(showsId("activator_linkmode_switch"));
}

TEST_F(PairingFlowScreensTest, PasswordFieldHoldsAtMost58Characters)
{
    openProduct("lighting", "Wi-Fi bulb");
    // 60 letters typed leave 58. The last row types 59 letters of two bytes, 118 bytes in all, and
    // keeps 58 of them, 116 bytes; a limit counted in bytes would have stopped at 29 letters.
    struct Case {
        std::string typed;
        std::string kept;
    } cases[] = {
        { std::string(58, 'p'), std::string(58, 'p') },
        { std::string(60, 'q'), std::string(58, 'q') },
        // Characters, not bytes: 58 two-byte letters fit.
        { [] { std::string s; for (int i = 0; i < 59; ++i) s += "\xC3\xA9"; return s; }(),
            [] { std::string s; for (int i = 0; i < 58; ++i) s += "\xC3\xA9"; return s; }() },
    };
    for (const auto& c : cases) {
        // The trace prints the size in bytes, so the rows show up as 58, 60 and 118.
        SCOPED_TRACE(c.typed.size());
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
        ASSERT_TRUE(field);
        // Each row starts from an empty field, because typeInto adds to the text that is there.
        field->setText("");
        ASSERT_TRUE(typeInto("input_wifi_password", c.typed));
        EXPECT_EQ(wifiFlow()->wifiView()->password(), c.kept);
        // The refusal says what the limit counts.
        if (c.typed != c.kept) {
            EXPECT_TRUE(UITestDriver::findViewWithText("The Wi-Fi password can have at most 58 characters"));
        }
        // The message is cleared, so that a later row can't find the one from this row.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

TEST_F(PairingFlowScreensTest, HotspotRefusalOpensTheFailurePageOnceWithItsReason)
{
    auto options = deviceOptions("apwrong1");
    options.ez = false;
    options.ap = true;
    startDevice(options);
    openProduct("electrical", "AP bulb");
    enterPassword("not-the-password");
    ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeDeviceWiFi);
    // The user leaves for the phone's settings, joins the hotspot and comes
    // back: the return checks the joined network, whatever state an earlier
    // test left the application in.
    auto app = UIApplication::sharedApplication();
    // Going active and then inactive gives a known starting point, so that the activation further
    // down is a real change of state.
    app->becomeActive();
    app->resignActive();
    struct Resign {
        std::shared_ptr<UIApplication> app;
        ~Resign() { app->resignActive(); }
    } resign { app };
    WifiNetwork hotspot { "Nuvalo-9F00", "02:00:00:00:00:02" };
    hotspot.open = true;
    hotspot.interfaceAddress = "127.0.0.1";
    // The network changes while the application is inactive, so the step does not check it until
    // the user comes back.
    network->setState(NetworkState::viaWiFi(hotspot));
    settle();
    app->becomeActive();
    settle();
    ASSERT_TRUE(until([&] { return failurePage() != nullptr; }, 30));
    // Time for a second page to appear: the refusal and the countdown could each open one.
    settle(3);
    EXPECT_EQ(failurePages(), 1u);
    EXPECT_FALSE(failurePage()->showTwoBtn()) << "AP offers no other mode";
    auto message = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_message"));
    ASSERT_TRUE(message);
    // Looks for the reason inside the message, so the words around it may change.
    EXPECT_NE(message->text().find("wrong password"), std::string::npos) << message->text();
    EXPECT_FALSE(kit->isRunning());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "failure_ap"));

    // The countdown that was running opens nothing more.
    EXPECT_FALSE(wifiFlow()->searchView()->isCounting());
    // Moves the clock past the end of the countdown and lets due timers fire. A countdown that was
    // merely hidden would open a second failure page here.
    clock->advance(JVAActivatorSearchDeviceView::kCountdown + 5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(failurePages(), 1u);

    // The report: a reason and a text of at least two characters, then the
    // cloud keeps it with the AP reason's code.
    ASSERT_TRUE(tapId("activator_failure_report"));
    auto dialog = failurePage()->feedbackView();
    ASSERT_TRUE(dialog && dialog->isShow());
    // Three characters but one letter once the spaces around it are taken off, so Submit stays
    // disabled.
    ASSERT_TRUE(typeInto("activator_feedback_text", " x "));
    auto submit = std::dynamic_pointer_cast<UIControl>(UITestDriver::findViewWithAccessibilityIdentifier("activator_feedback_submit"));
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->isEnabled()) << "one letter is not enough";
    // Added to what is there: the field now has " x y", which is "x y" without the outer space.
    // The report's text further down shows the same trimming.
    ASSERT_TRUE(typeInto("activator_feedback_text", "y"));
    EXPECT_TRUE(submit->isEnabled());
    // The identifier has the reason's code. In AP mode code 3 is the second reason, and it is the
    // code the cloud must receive.
    ASSERT_TRUE(tapId("activator_feedback_item3"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "feedback_dialog"));
    std::size_t sent = cloud->receivedCount("jarvo.council.feedback.add");
    ASSERT_TRUE(tapId("activator_feedback_submit"));
    // Waits for the request and for the dialog to close, since the dialog goes only after the
    // cloud has answered.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.council.feedback.add") > sent && !dialog->isShow(); }));
    auto reports = CloudPairingFeedbackCalls::reports(*cloud, "owner-uid");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["questionCodes"], Value::array({ 3 }));
    // 1 is AP here; the test of the posted data below has 0 for EZ.
    EXPECT_EQ(reports[0]["netwrokMode"].intValue(), 1);
    EXPECT_NE(reports[0]["content"].stringValue().find("x y,[AP]"), std::string::npos) << reports[0]["content"].stringValue();
    // A sent report clears the dialog; closing it without sending keeps the text for the next
    // time.
    EXPECT_TRUE(dialog->inputStr().empty()) << "reset after the report";
    // The thanks shows over the page, then goes by itself.
    auto page = failurePage()->view();
    EXPECT_TRUE(JVProgressHUD::HUDForView(page)) << "the report is thanked";
    // Waits for the HUD to leave the page by itself, with no tap.
    EXPECT_TRUE(until([&] { return JVProgressHUD::HUDForView(page) == nullptr; }));
}

// Needs no window or cloud: answers() and feedbackPostData() are static and work on their
// arguments alone.
TEST(PairingFeedbackAnswers, ReasonsBecomeCodesAndOneText)
{
    // `selected` holds places in the list, `codes` what is sent for them. For EZ the places 0 and
    // 2 become 1 and 4; for AP place 1 becomes 3. With nothing chosen a single 0 is sent. The tail
    // is the typed text, trimmed and cut to 50, followed by the mode.
    struct Case {
        const char* name;
        int mode;
        std::vector<std::size_t> selected;
        std::string text;
        std::vector<int> codes;
        std::string tail;
    } cases[] = {
        { "EZ first and third", JVLinkModeEZ, { 0, 2 }, "  no light ", { 1, 4 }, "no light,[EZ]" },
        { "AP second", JVLinkModeAP, { 1 }, "hotspot", { 3 }, "hotspot,[AP]" },
        { "none chosen", JVLinkModeEZ, {}, "ab", { 0 }, "ab,[EZ]" },
        { "text cut at 50", JVLinkModeEZ, { 1 }, std::string(60, 'z'), { 2 }, std::string(50, 'z') + ",[EZ]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answers = JVAFeedbackAlertView::answers(c.mode, c.selected, c.text);
        EXPECT_EQ(answers.codes, c.codes);
        // The reasons' own wording comes before the tail and is not compared. This check keeps the
        // subtraction in the next line from going below zero.
        ASSERT_GE(answers.content.size(), c.tail.size());
        EXPECT_EQ(answers.content.substr(answers.content.size() - c.tail.size()), c.tail);
        // One comma follows each reason and one stands before the mode, so two reasons give three
        // and none gives one. This holds as long as neither the reasons nor the typed texts
        // contain a comma themselves.
        EXPECT_EQ(std::count(answers.content.begin(), answers.content.end(), ','), long(c.selected.size()) + 1);
    }
    Value post = JVActivatorFeedbackVC::feedbackPostData(JVLinkModeEZ, JVAFeedbackAlertView::answers(JVLinkModeEZ, { 0 }, "ab"),
        1700000000.4);
    // The time is sent as text in whole seconds, so the 0.4 is dropped.
    EXPECT_EQ(post["jsonInput"]["occurTime"].stringValue(), "1700000000");
    EXPECT_EQ(post["jsonInput"]["netwrokMode"].intValue(), 0);
    EXPECT_EQ(post["jsonInput"]["questionCodes"], Value::array({ 1 }));
    EXPECT_EQ(post["jsonInput"]["fbCategoryIds"], Value::array({ 2, 104 }));
}

// The two recorders are declared in headers that tests include, so their registration stands in a
// source file.
JV_REGISTER_CLASS(PairingRecordingPanels);
JV_REGISTER_CLASS(PairingRecordingFeedback);

TEST_F(PairingFlowScreensTest, EndOfPairingOpensThePanelOnlyForOneCleanDevice)
{
    // Puts the recorder in the place of the panel service, so a panel that would open leaves its
    // device's id in a list.
    JVModuleManager::sharedInstance()->registService(PairingRecordingPanels::kClassName, JVPanelProtocol::kProtocolName);
    // Both devices pair without an error. What differs is the room: a move that fails is enough to
    // keep the panel closed.
    struct Case {
        const char* uuid;
        bool unknownRoom;
        bool panel;
    } cases[] = {
        { "endclean", false, true },
        { "endroomx", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // The list is static and would otherwise still have the device of the row before.
        PairingRecordingPanels::opened().clear();
        // Ends the simulated device of the row before, so that the search finds one device and not
        // two.
        devices.clear();
        startDevice(deviceOptions(c.uuid));
        openProduct("lighting", "Wi-Fi bulb");
        enterPassword(kHomePassword);
        ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
        std::string devId = CloudPairingCalls::deviceIdFor(c.uuid);
        // The room is set directly, since the page has no chip for a room that does not exist. Its
        // move can't succeed, so Done has a failure to count.
        if (c.unknownRoom)
            wifiFlow()->successView()->setRoom(devId, 987654, "Gone");
        settle();
        ASSERT_TRUE(tapId("succeed_confirm"));
        if (c.unknownRoom) {
            // The room that is gone is counted first.
            ASSERT_TRUE(until([&] { return showsId("activator_room_failures_close"); }));
            ASSERT_TRUE(tapId("activator_room_failures_close"));
        }
        ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
        // A panel would open after the pages have gone back, so the empty list means something
        // only after a short wait.
        settle(2);
        EXPECT_EQ(PairingRecordingPanels::opened(), c.panel ? std::vector<std::string> { devId } : std::vector<std::string> {});
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // Leaves the static list empty for whatever test uses the recorder next.
    PairingRecordingPanels::opened().clear();
}

// The result page of a pairing outside a flow: a rename goes to the cloud
// at once, Done moves each device into its room, the moves the cloud
// refuses are counted in one alert, and only then the pages go back.
TEST_F(PairingFlowScreensTest, TheResultPageRenamesAtOnceAndCountsTheRoomMovesTheCloudRefuses)
{
    // Pictures load through the app's session, as on the device.
    struct Pictures {
        // Pictures from earlier tests are cleared, so the ones on the page have to come from the
        // local cloud through the app's session.
        Pictures()
        {
            JVWebImageAppSession::install();
            clear();
        }
        // Undone in the destructor, so a failed ASSERT does not leave the session set up or this
        // cloud's pictures cached for other tests.
        ~Pictures()
        {
            JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
            clear();
        }
        // Both caches have to go: with the memory cache alone emptied, a picture could still come
        // from the disk.
        static void clear()
        {
            JVWebImageManager::sharedManager()->memoryCache()->removeAll();
            JVWebImageManager::sharedManager()->diskCache()->removeAll();
        }
    } pictures;
    CloudHomeStore homes(cloud->store());
    std::int64_t study = *homes.createRoom(homeId, "Study");
    std::int64_t hall = *homes.createRoom(homeId, "Hall");
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", kProduct }, { "name", "Bulb" },
        { "iconUrl", CloudPictures::url(*cloud, "device_lamp.png") } })));
    // The devices are put straight into the cloud's store, as if they had been paired elsewhere;
    // no simulated device takes part in this test.
    for (const char* id : { "jvrsltbulb1", "jvrsltbulb2" }) {
        CloudDevice bulb;
        bulb.devId = id;
        bulb.homeId = homeId;
        bulb.productId = kProduct;
        bulb.name = "Bulb";
        ASSERT_TRUE(cloud->store().putDevice(bulb));
    }
    int loaded = 0;
    // Brings the two devices and the rooms into the app's cache, where the records for the page
    // are read from below.
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded > 0; }, 20.0));
    settle();
    auto page = std::make_shared<JVAAddDeviceResultVC>();
    for (const char* id : { "jvrsltbulb1", "jvrsltbulb2" }) {
        auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(id);
        ASSERT_TRUE(record) << id;
        // Added before the page is pushed, so it has its rows when it first shows.
        page->addDevice(*record);
    }
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(showsId("activator_result_badge_success_jvrsltbulb1"));
    // Each device's picture comes from the cloud over a plain grey square.
    for (const char* id : { "jvrsltbulb1", "jvrsltbulb2" })
        ASSERT_TRUE(until([&] {
            auto icon = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier(std::string("activator_result_icon_") + id));
            // The grey placeholder is 48 wide, so another width means that the real picture has
            // arrived. The picture served must therefore not be 48 wide itself.
            return icon && icon->image() && icon->image()->size().width != 48;
        })) << id;
    EXPECT_TRUE(shows("Added devices"));

    ASSERT_TRUE(renameOnResult("jvrsltbulb1", "Bulb", "Porch bulb"));
    ASSERT_TRUE(until([&] { return cloud->store().device("jvrsltbulb1")->name == "Porch bulb"; }));
    ASSERT_TRUE(until([&] { return shows("Porch bulb"); }));
    // A name of spaces only is refused and nothing is sent.
    std::size_t renamesSent = cloud->receivedCount("s.m.gw.name.update");
    ASSERT_TRUE(renameOnResult("jvrsltbulb2", "Bulb", "   "));
    // The dialog accepts the tap and answers with a message; the count of rename requests must
    // stay where it was.
    EXPECT_TRUE(until([&] { return shows("Enter a name"); }, 5));
    EXPECT_EQ(cloud->receivedCount("s.m.gw.name.update"), renamesSent);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The two devices go to different rooms, so Done has two separate moves to send.
    ASSERT_TRUE(tapRoom("jvrsltbulb1", "Study"));
    ASSERT_TRUE(tapRoom("jvrsltbulb2", "Hall"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "result_header"));
    // A Wi-Fi run still going when Done is tapped ends with it.
    auto kit = JarvoSmartActivator::sharedInstance();
    // The run belongs to no flow here, so the page itself must stop it. It is given 300 seconds,
    // so it would not have ended by itself by the time Done is tapped.
    kit->startEZMultiConfigWiFiWithSsid(kHomeSsid, kHomePassword, token(homeId), 300);
    ASSERT_TRUE(kit->isRunning());
    // One fault for two moves: the first to reach the cloud is refused and the other goes through,
    // so the alert has to say 1 and not 2.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.relation.save", "SYSTEM_ERROR"));
    ASSERT_TRUE(tapId("succeed_confirm"));
    EXPECT_FALSE(kit->isRunning());
    ASSERT_TRUE(until([&] { return showsId("activator_room_failures_close"); }));
    EXPECT_TRUE(shows(jv_roomFailuresTitle(1))) << "one of the two moves was refused";
    // The number must have taken the place of the %d in the translated title.
    EXPECT_EQ(jv_roomFailuresTitle(1).find("%d"), std::string::npos);
    EXPECT_NE(jv_roomFailuresTitle(1).find('1'), std::string::npos);
    EXPECT_EQ(page->failureDeviceCount(), 1);
    EXPECT_EQ(nav->topViewController(), page) << "the pages wait for the alert";
    ASSERT_TRUE(tapId("activator_room_failures_close"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    // The two rooms are added up because the test does not settle which of the moves met the
    // fault.
    std::size_t moved = (*homes.room(study))["devIds"].count() + (*homes.room(hall))["devIds"].count();
    EXPECT_EQ(moved, 1u);
    // The name of spaces was turned down on the page, so neither that attempt nor Done may have
    // changed the stored name.
    EXPECT_EQ(cloud->store().device("jvrsltbulb2")->name, "Bulb") << "the refused name stays";
}
