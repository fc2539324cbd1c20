// Nearby pairing by taps in a headless window against the local cloud and
// simulated factory-fresh devices: the radar finds an EZ bulb and adds it
// to its panel, the status tips while a radio is missing, the time-out
// alert, Bluetooth devices through the mask (a paired one, a refused one),
// and the home screen's scan prompt opening the radar.
#include "features/pairing/discovery/JVNearbyRadarViews.h"
#include "modulekit/JVModule.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include <tuple>

#include "features/panel/JVPanelProtocol.h"
#include "features/panel/script/JVRCTPanelViewController.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/discovery/JVActivatorSubDeviceRadarVC.h"
#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"
#include "tests/features/pairing/PairingRecordingFeedback.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "features/pairing/discovery/JVNearbyDeviceAddCells.h"
#include "features/pairing/discovery/JVNearbyDeviceListCell.h"
#include "features/pairing/discovery/JVNearbyDeviceListHeaderView.h"
#include "features/pairing/discovery/JVNearbySearchDeviceListVC.h"
#include "features/pairing/discovery/JVNearbySearchEnvironment.h"
#include "features/pairing/discovery/JVNearbySearchLayout.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/FontRegistry.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVModuleMixBridge.h"
#include "sdk/activator/search/JVASActivatorWifiServices.h"
#include "tests/features/pairing/PairingHelpKeys.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "tests/features/pairing/PairingRecordingPanels.h"
#include "tests/features/pairing/PairingScreenFixture.h"

// Services are registered by class name and not by object, as registService takes kClassName, so
// the recording classes have to be known to the runtime by that name before a fixture names them.
JV_REGISTER_CLASS(PairingRecordingPanels);
JV_REGISTER_CLASS(PairingHelpKeys);

namespace {

using NearbyRecordingPanels = PairingRecordingPanels;

// A gateway's script panel as the navigation stack holds it; its script
// is not what the sub-device radar's back looks at.
class NearbyGatewayPanel : public JVRCTPanelViewController {
    JV_CLASS(NearbyGatewayPanel, JVRCTPanelViewController)
public:
    // Calls UIViewController's version by name and so steps over the panel class's own loading,
    // here and in viewWillAppear. The object still casts to JVRCTPanelViewController, which leaves
    // it recognisable as a panel in the stack.
    void viewDidLoad() override { UIViewController::viewDidLoad(); }
    void viewWillAppear(bool animated) override { UIViewController::viewWillAppear(animated); }
};
JV_REGISTER_CLASS(NearbyGatewayPanel);
JV_REGISTER_CLASS(PairingRecordingFeedback);

// Bluetooth pairing answered by the test.
class NearbyBlePairing : public JVSearchBlePairing {
public:
    // Answers before it returns, so a test may check the outcome straight after the tap. A set
    // error wins over a set device. With neither set, success is called with a null device, so a
    // test that gets this far sets one of them first.
    void activeBLE(const JVBLEAdvModel&, std::int64_t, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure) override
    {
        ++asked;
        if (error)
            failure(*error);
        else
            success(device);
    }
    // Notes the credentials as "ssid/password" before answering, so they can be read after a
    // failing run too. The count is shared with activeBLE: a value of 0 means neither kind of
    // pairing was asked for.
    void startConfigBLEWifiDevice(const std::string&, std::int64_t, const std::string&, const std::string& ssid,
        const std::string& password, double, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success,
        std::function<void(const NSError&)> failure) override
    {
        ++asked;
        credentials = ssid + "/" + password;
        if (error)
            failure(*error);
        else
            success(device);
    }
    void stopDiscover() override { }
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::optional<NSError> error;
    std::string credentials;
    int asked { 0 };
};

} // namespace

// Runs the real screens on a faked phone: the radios and the Bluetooth pairing are answered by the
// test, while the cloud and the simulated devices come from the base fixture. Tests either let a
// simulated device be found or hand an entry straight to the search engine with deviceUpdate,
// which skips the radio part.
class NearbyScreens : public PairingScreenFixture {
protected:
    static constexpr const char* kNearbyReferences = "tests/features/pairing/discovery/reference";
    // A badge's spot is drawn at random: the pictures want the first free one.
    JVNearbySearchLayout::PinnedSpotPick firstSpot { [](std::size_t) { return std::size_t { 0 }; } };

    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the flag is
        // checked here. Going on would use a cloud or a window that may not be there.
        if (HasFatalFailure())
            return;
        JVModuleManager::sharedInstance()->registService(NearbyRecordingPanels::kClassName, JVPanelProtocol::kProtocolName);
        NearbyRecordingPanels::opened().clear();
        // Has to exist before phone runs, because phone copies this pointer into the environment.
        // Later phone calls pass on the same object, so what a test sets on it stays in force when
        // the radios change.
        ble = std::make_shared<NearbyBlePairing>();
        phone(true, true);
        // Pictures come from the local cloud, with the app's trust.
        JVWebImageAppSession::install();
        // Both stores are emptied before and after each test. A picture kept in memory or on disk
        // would otherwise be shown without a request, and a test that waits for the cloud's
        // picture would prove nothing.
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
    }

    void TearDown() override
    {
        // The search is stopped while its controller still exists, and only then is the controller
        // released. The shared discovery manager, the activator and the environment follow, and
        // the base fixture comes last, so nothing is still searching when the cloud and clock go.
        if (radar)
            radar->searchStop(true);
        radar.reset();
        JVADiscoveryManager::sharedInstance()->reset();
        JarvoSmartAutoActivator::sharedInstance()->reset();
        JVSearchActivatorEnvironment::reset();
        NearbyRecordingPanels::opened().clear();
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
        PairingScreenFixture::TearDown();
    }

    // Installs a whole new environment with the two answers fixed by value. It starts and stops
    // nothing by itself: a test that changes the radios with the radar open calls searchStart
    // afterwards to have them looked at again.
    void phone(bool wifi, bool bluetooth)
    {
        auto environment = JVNearbySearchEnvironment::make();
        environment.isOnWifi = [wifi] { return wifi; };
        environment.isBluetoothOn = [bluetooth] { return bluetooth; };
        environment.blePairing = ble;
        JVSearchActivatorEnvironment::install(environment);
    }

    void openRadar()
    {
        radar = std::make_shared<JVNearbyDeviceRadarViewController>();
        // Marked as shown before it is pushed, since a radar that is not the shown page does not
        // follow the app's state, as a later test checks. The pointer stays in the fixture so
        // TearDown can stop the search.
        radar->setIsShow(true);
        nav->pushViewController(radar, false);
        settle();
    }

    // Builds an entry as a Bluetooth scan would hand it over. Kind 4 gets advertisement type 2 and
    // no prokey_mac; other kinds get type 6 and their uuid as prokey_mac. The device model has a
    // uuid and a name but no device id, so an id seen on a later page must come from the pairing's
    // answer.
    JVActivatorDeviceModelPtr bleEntry(std::uint64_t kind, const std::string& uuid, const std::string& name)
    {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = kind;
        entry->activatorType = JVASActivatorBle;
        entry->name = name;
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setUuid(uuid);
        entry->deviceModel->setName(name);
        JVBLEAdvModel adv;
        adv.uuid = uuid;
        adv.bleType = kind == 4 ? 2 : 6;
        entry->bleAdvModel = adv;
        if (kind != 4)
            entry->prokey_mac = uuid;
        return entry;
    }

    std::shared_ptr<JVNearbyDeviceAddViewController> addPage()
    {
        // The cast gives null while another kind of page is on top, so the same call serves both
        // as the condition to wait for and as the way to reach the page.
        return std::dynamic_pointer_cast<JVNearbyDeviceAddViewController>(nav->topViewController());
    }

    std::shared_ptr<NearbyBlePairing> ble;
    std::shared_ptr<JVNearbyDeviceRadarViewController> radar;
};

TEST_F(NearbyScreens, AnEZBulbFromTheRadarToItsPanel)
{
    startDevice(deviceOptions("nearez01"));
    // The password is stored for the network the phone is on. That lets the search start EZ
    // without asking the user; the wait for the EZ bit below depends on it.
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    phone(true, false);
    openRadar();
    ASSERT_TRUE(radar->tipsShowing()) << "Bluetooth is off";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "status_tips"));
    ASSERT_TRUE(tapId("search_start"));
    EXPECT_FALSE(radar->tipsShowing());
    // Of the bits 0x8F only 0x81 may be set, so the three bits of 0x0E have to be clear. With both
    // radios on, the root page's radar shows the full 0x8F.
    EXPECT_EQ(radar->activatorType() & 0x8F, 0x81) << "no Bluetooth technologies without Bluetooth";
    ASSERT_TRUE(until([&] { return radar->activatorType() & JVASActivatorEZ; }, 30)) << "the stored password starts EZ";
    // 0x140 is two bits, 0x100 and 0x40. Comparing with the whole mask asks for both, where a
    // plain truth test would be content with either one.
    EXPECT_EQ(radar->activatorType() & 0x140, 0x140);
    ASSERT_TRUE(until([&] { return radar->badgeCount() == 1; }, 60));
    settle();
    EXPECT_TRUE(showsId("search_next"));
    // The rings' phase follows however long the find took: let them fade out.
    radar->rippleView()->stop();
    // A ripple lives 3 s, so 5.5 s outlasts one that left just before the stop, and the picture
    // then shows the badges on a still background.
    settle(5.5);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "radar_badges"));

    ASSERT_TRUE(tapId("search_next"));
    ASSERT_TRUE(until([&] { return addPage() != nullptr; }, 30));
    settle();
    // The cloud's id for the bulb follows from its uuid, so the test can name the row and the
    // stored device without reading the id from the screen.
    std::string devId = CloudPairingCalls::deviceIdFor("nearez01");
    ASSERT_TRUE(showsId("nearby_add_name_" + devId));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "add_page"));
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId) << "bound on Next";

    // The name is set on the page directly, without the name question, and the cloud's copy is
    // compared only after Done has run to its end.
    addPage()->renameDevice(devId, "Porch bulb");
    ASSERT_TRUE(tapId("nearby_add_done"));
    // Leaving the flow and opening the panel are two results of one tap and may come in either
    // order, so the wait ends only when both have happened.
    ASSERT_TRUE(until([&] { return nav->topViewController() == root && !NearbyRecordingPanels::opened().empty(); }, 30));
    EXPECT_EQ(NearbyRecordingPanels::opened(), std::vector<std::string> { devId });
    EXPECT_EQ(cloud->store().device(devId)->name, "Porch bulb");
}

TEST_F(NearbyScreens, BackFromTheRadarAsksThenStopsEverySearchAndLeavesNoDeviceBound)
{
    startDevice(deviceOptions("nearback"));
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    // With Bluetooth off the radar first shows its tips, which is why the search has to be started
    // by the tap on search_start below.
    phone(true, false);
    openRadar();
    ASSERT_TRUE(tapId("search_start"));
    ASSERT_TRUE(until([&] { return radar->activatorType() & JVASActivatorEZ; }, 30));
    ASSERT_TRUE(until([&] { return radar->badgeCount() == 1; }, 60));
    settle();
    std::string devId = CloudPairingCalls::deviceIdFor("nearback");
    // Taken while the page is up, so the same engine can be asked whether it still polls after the
    // page has left the stack.
    auto engine = radar->addDevicesContext()->activatorService();
    // With a device found, back asks; staying keeps the page.
    radar->jv_naviBackItemAction(nullptr);
    // The first question is recognised by its full English text and answered by the localized key,
    // so this covers both that the message reads well and that the button belongs to it.
    ASSERT_TRUE(until([&] { return shows("Devices were found nearby. Stop searching and leave?"); }, 5));
    ASSERT_TRUE(tap(jv_localized("config_nearby_back_alert_no")));
    settle();
    EXPECT_EQ(nav->topViewController(), radar);
    EXPECT_EQ(radar->badgeCount(), 1u);
    radar->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(until([&] { return shows("Leave"); }, 5));
    ASSERT_TRUE(tap(jv_localized("config_nearby_back_alert_yes")));
    settle(3);
    EXPECT_NE(nav->topViewController(), radar) << "the page is gone";
    EXPECT_FALSE(radar->isShow());
    EXPECT_FALSE(engine->isPolling()) << "nothing asks the cloud on";
    EXPECT_FALSE(JarvoSmartAutoActivator::sharedInstance()->isRunning()) << "no technology searches on";
    EXPECT_FALSE(kit->isRunning()) << "no EZ datagrams go out";
    // The device may have been removed from the store or merely taken out of this home; either is
    // accepted. The null test comes first, as the store may return nothing to read a homeId from.
    auto stored = cloud->store().device(devId);
    EXPECT_TRUE(!stored || stored->homeId != homeId) << "the found device is not left in the home";
    // Later time on the clock starts nothing again.
    clock->advance(120);
    settle();
    EXPECT_FALSE(engine->isPolling());
    EXPECT_FALSE(JarvoSmartAutoActivator::sharedInstance()->isRunning());
    EXPECT_FALSE(kit->isRunning());
}

TEST_F(NearbyScreens, NothingFoundEndsInTheTimeOutAlertAfter90Seconds)
{
    openRadar();
    EXPECT_FALSE(radar->tipsShowing());
    // Counting the settle times, the clock stands at about 9.6 s for the first check and at 9.6 +
    // 80 + 1 = 90.6 s for the second, just past the 90 s limit.
    clock->advance(9.5);
    settle(0.1);
    EXPECT_FALSE(radar->timeoutAlertShowing());
    clock->advance(80);
    settle(1);
    ASSERT_TRUE(radar->timeoutAlertShowing());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "timeout_alert"));
    EXPECT_TRUE(tap(jv_localized("jv_activator_search_overtime_tryAgain")));
    settle(1);
    EXPECT_FALSE(radar->timeoutAlertShowing());
    // The settle before this may let one tick through, so 1 is allowed beside 0. A search that
    // carried its old count on would stand above 90.
    EXPECT_LE(radar->timerSeconds(), 1) << "a new search counts from 0";
}

TEST_F(NearbyScreens, WithoutAWifiPasswordTheManualTipsComeAtSecond10UntilADeviceIsFound)
{
    openRadar();
    // Counted from the radar's own timer, whatever opening the page took.
    while (radar->timerSeconds() < 9) {
        // Steps of a quarter second cannot jump over a whole one, so the loop leaves the timer at
        // exactly 9. A coarser step could land on 10 and miss the moment before the tips.
        clock->advance(0.25);
        settle(0);
    }
    ASSERT_EQ(radar->timerSeconds(), 9);
    EXPECT_FALSE(showsId("nearby_manual_tips"));
    clock->advance(1);
    // A settle of 0 delivers the tick that came due without adding time of its own, so the count
    // is exactly 10 when it is read.
    settle(0);
    ASSERT_EQ(radar->timerSeconds(), 10);
    ASSERT_TRUE(showsId("nearby_manual_tips")) << "no stored password: the user may add by hand";
    settle(0.5);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "radar_manual_tips")) << "slid in above the Wi-Fi button";
    // Hands the engine a device as a search service would. No simulated bulb is needed, and the
    // moment of the find is the test's to choose.
    radar->addDevicesContext()->activatorService()->deviceUpdate(bleEntry(JVActivatorKindBle, "tips01", "Desk lamp"));
    settle();
    // Lets the radar's timer tick once more after the find before the tips are looked for; the
    // tips appeared on such a tick as well.
    clock->advance(1);
    settle(0.1);
    EXPECT_FALSE(showsId("nearby_manual_tips")) << "a found device takes the tips away";
    EXPECT_FALSE(radar->timeoutAlertShowing());
}

TEST_F(NearbyScreens, ASinglePointBluetoothDeviceThroughTheMask)
{
    openRadar();
    auto paired = std::make_shared<JarvoSmartDeviceModel>();
    // The pairing answers with id jvblelamp9 while the scan knew only uuid blelamp9. The add
    // page's row carries the first, so it shows the device the pairing returned and not the entry
    // that was found.
    paired->setDevId("jvblelamp9");
    paired->setName("Bedside lamp");
    ble->device = paired;
    auto entry = bleEntry(JVActivatorKindBle, "blelamp9", "Bedside lamp");
    radar->addDevicesContext()->activatorService()->deviceUpdate(entry);
    settle();
    ASSERT_EQ(radar->badgeCount(), 1u);
    ASSERT_TRUE(tapId("search_next"));
    EXPECT_EQ(ble->asked, 1) << "action 0: the context activates at once";
    auto mask = radar->addDevicesContext()->currentMaskView();
    ASSERT_TRUE(mask && mask->searchDeviceView());
    // No settle stands between the tap and this check. The fake pairing succeeds inside the tap,
    // and the ring must be full by then, not after an animation.
    EXPECT_EQ(mask->searchDeviceView()->progressText(), "100%") << "the ring jumps to full on success";
    // The mask stays for 2 s after a success, so 2.5 s covers it before the add page is waited
    // for.
    settle(2.5);
    ASSERT_TRUE(until([&] { return addPage() != nullptr; }, 10));
    EXPECT_TRUE(showsId("nearby_add_name_jvblelamp9"));
}

TEST_F(NearbyScreens, ARefusedDeviceIsShownAsARefusal)
{
    openRadar();
    auto refused = std::make_shared<JarvoSmartDeviceModel>();
    refused->setDevId("jvtaken01");
    refused->setName("Taken lamp");
    // The refusal travels in the answer of a successful call, as an error code in the device's
    // origin JSON. The fake's error stays unset, so the failure path is not the one at work here.
    refused->setOriginJson(Value::dict({ { "errorCode", "DEVICE_ALREADY_BIND" }, { "errorMsg", "Bound to another account" } }));
    ble->device = refused;
    radar->addDevicesContext()->activatorService()->deviceUpdate(bleEntry(JVActivatorKindBle, "taken01", "Taken lamp"));
    settle();
    ASSERT_TRUE(tapId("search_next"));
    settle(2.5);
    ASSERT_TRUE(until([&] { return addPage() != nullptr; }, 10));
    EXPECT_TRUE(showsId("nearby_add_refused_jvtaken01"));
    EXPECT_FALSE(showsId("nearby_add_rename_jvtaken01")) << "nothing to rename";
    // Its picture carries the refusal's mark, and the text ends in the link.
    EXPECT_TRUE(showsId("nearby_add_icon_jvtaken01"));
    EXPECT_TRUE(showsId("nearby_add_refused_mark_jvtaken01"));
    EXPECT_FALSE(showsId("nearby_add_added_mark_jvtaken01"));
    auto reason = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_refused_jvtaken01"));
    ASSERT_TRUE(reason);
    // The reason is the cloud's own message with the app's words and the link text joined after
    // it, all in one label. That is why the link is tapped through a separate control laid over
    // the text.
    EXPECT_EQ(reason->text(), "Bound to another account, so it could not be added. Tell us about it");
    PairingRecordingFeedback::install();
    ASSERT_TRUE(tapId("nearby_add_feedback_jvtaken01")) << "the link over the text";
    // One entry and no more: a single tap opens the feedback once, and the entry starts with the
    // refused device's id.
    EXPECT_EQ(PairingRecordingFeedback::opened(), std::vector<std::string> { "jvtaken01:8|1" }) << "the device's thread";
    ASSERT_TRUE(tapId("nearby_add_done"));
    // Done leaves for the root page even though no device was added, but without opening a panel
    // and without the success note.
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }, 10));
    EXPECT_TRUE(NearbyRecordingPanels::opened().empty()) << "no panel for a refused device";
    EXPECT_FALSE(shows(jv_localized("jv_ez_status_success")));
}

TEST_F(NearbyScreens, ABleWifiDeviceAsksForWifiAndFailsWithItsError)
{
    openRadar();
    // The error is set before the tap because the fake answers at once. The run is meant to reach
    // the pairing with good credentials and fail there, not on the card.
    ble->error = NSError(JVSDKErrorDomain, 1512, "timed out");
    auto entry = bleEntry(JVActivatorKindBleWifi6, "bulbw1", "Colour bulb");
    radar->addDevicesContext()->activatorService()->deviceUpdate(entry);
    settle();
    ASSERT_TRUE(tapId("search_next"));
    auto mask = radar->addDevicesContext()->currentMaskView();
    ASSERT_TRUE(mask && mask->wifiPasswordView());
    EXPECT_EQ(ble->asked, 0) << "nothing runs before the credentials";
    EXPECT_TRUE(mask->wifiPasswordView()->warningShown()) << "no 5 GHz in its advertisement";
    mask->wifiPasswordView()->ssidField()->setText(kHomeSsid);
    mask->wifiPasswordView()->passwordField()->setText(std::string(70, 'p'));
    // Setting the text from code raises no editing event, so the test sends one. The field's
    // handler then cuts the 70 characters to 58, which covers text that never passed the per-edit
    // check.
    mask->wifiPasswordView()->passwordField()->sendActionsForControlEvents(UIControlEventEditingChanged);
    EXPECT_EQ(mask->wifiPasswordView()->passwordField()->text().size(), 58u);
    mask->wifiPasswordView()->passwordField()->setText(kHomePassword);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "wifi_card"));
    ASSERT_TRUE(tapId("nearby_wifi_confirm"));
    // Read straight after the tap, since the fake notes the pair before it answers. It shows the
    // card's two fields reaching the pairing unchanged, the second being the password set after
    // the long one.
    EXPECT_EQ(ble->credentials, std::string(kHomeSsid) + "/" + kHomePassword);
    settle();
    EXPECT_TRUE(showsId("nearby_progress_failure")) << "the time-out is reported, with its error";
    EXPECT_TRUE(showsId("nearby_progress_failure_picture"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "progress_failure"));
}

TEST_F(NearbyScreens, TheWifiCardKeepsWhatTheUserTypedOverAStoredPassword)
{
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    // Two networks have stored passwords, so the test can tell a switch of network, which brings
    // another password, from a repeat of the same name, which must not disturb the field.
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun("Attic", "attic-pass"));
    auto entry = bleEntry(JVActivatorKindBleWifi6, "typed01", "Colour bulb");
    // The mask is put on the window alone, without a radar behind it, so nothing but the test
    // drives the card once its own first read of the network is in.
    auto mask = JVNearbyMaskView::make(entry, JVNearbyMaskView::kWifi, {});
    window->addSubview(mask);
    settle(0);
    // The card reads the phone's network off the main queue: that answer lands
    // before the test types, as it does before a person does.
    ASSERT_TRUE(testsupport::settleWork());
    auto card = mask->wifiPasswordView();
    ASSERT_TRUE(card);
    std::shared_ptr<JVActivatorDeviceModel> confirmed;
    // Catches the entry the card confirms, so the test can see what the card wrote into it. It
    // stays null until the button is tapped.
    card->setOnConfirm([&](const JVActivatorDeviceModelPtr& e) { confirmed = e; });

    // A shadowed card whose fields end on Done, the password on the plain
    // letters keyboard.
    auto shadow = card->contentView()->layer();
    ASSERT_TRUE(shadow->shadowColor());
    EXPECT_NEAR(shadow->shadowColor()->alpha(), 0.1, 1e-6);
    EXPECT_EQ(shadow->shadowOpacity(), 1.0f);
    EXPECT_EQ(shadow->shadowOffset().height, 10);
    EXPECT_EQ(shadow->shadowRadius(), 20);
    EXPECT_EQ(card->ssidField()->returnKeyType(), UIReturnKeyType::Done);
    EXPECT_EQ(card->passwordField()->returnKeyType(), UIReturnKeyType::Done);
    EXPECT_EQ(card->passwordField()->keyboardType(), UIKeyboardType::ASCIICapable);
    EXPECT_EQ(card->ssidField()->keyboardType(), UIKeyboardType::Default);
    // The calls from here on walk the card through its cases: the home network fills in its
    // password, the same name again keeps "typed-over", Attic brings "attic-pass", and no network
    // clears the field. The password is replaced when the network changes, not whenever a name
    // arrives.
    card->updateUIWithSsid(std::string(kHomeSsid));
    EXPECT_EQ(card->passwordField()->text(), kHomePassword) << "a stored password fills an empty card";
    card->passwordField()->setText("typed-over");
    card->updateUIWithSsid(std::string(kHomeSsid));
    EXPECT_EQ(card->passwordField()->text(), "typed-over") << "the same network again keeps the typed text";
    ASSERT_TRUE(tapId("nearby_wifi_confirm"));
    ASSERT_TRUE(confirmed);
    // The card writes both fields into the entry it hands over, so whatever pairs next takes the
    // credentials from there and needs no access to the card.
    EXPECT_EQ(confirmed->ssid, kHomeSsid);
    EXPECT_EQ(confirmed->password, "typed-over");

    card->updateUIWithSsid(std::string("Attic"));
    EXPECT_EQ(card->passwordField()->text(), "attic-pass") << "another network brings its own";
    card->updateUIWithSsid(std::nullopt);
    EXPECT_EQ(card->passwordField()->text(), "") << "no network, no password";
    mask->hide();
}

TEST_F(NearbyScreens, TheWifiCardRefusesAnEditPastFiftyEightCharactersWhole)
{
    auto mask = JVNearbyMaskView::make(bleEntry(JVActivatorKindBleWifi6, "limit01", "Colour bulb"), JVNearbyMaskView::kWifi, {});
    window->addSubview(mask);
    settle(0);
    // The card reads the phone's network off the main queue: that answer lands
    // before the test types, as it does before a person does.
    ASSERT_TRUE(testsupport::settleWork());
    auto card = mask->wifiPasswordView();
    ASSERT_TRUE(card);
    // An edit is allowed when held - range.length + the replacement's characters is at most 58. So
    // 50 + 9 = 59 is refused whole, 50 + 8 = 58 passes, and 58 - 3 + 1 = 56 passes though the
    // field was full. The last case has 60 UTF-8 bytes but 58 characters.
    struct Case {
        const char* what;
        std::size_t held;
        // Location first, then length: a length of 0 inserts at that place, and { 10, 3 } replaces
        // three characters from the tenth on.
        NSRange range;
        std::string replacement;
        bool allowed;
    } cases[] = {
        { "the 58th character", 57, { 57, 0 }, "x", true },
        { "the 59th character", 58, { 58, 0 }, "x", false },
        { "a paste that would pass the limit", 50, { 50, 0 }, std::string(9, 'y'), false },
        { "a paste that just fits", 50, { 50, 0 }, std::string(8, 'y'), true },
        { "three selected characters replaced by one", 58, { 10, 3 }, "z", true },
        { "a deletion in a full field", 58, { 57, 1 }, "", true },
        { "non-Latin characters count as one each", 57, { 57, 0 }, "家", true },
    };
    // Both fields answer to the same delegate method and the same limit, so each case runs against
    // either one. The trace names the field, as the same case fails or passes in both.
    for (const auto& field : { card->ssidField(), card->passwordField() }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (field == card->ssidField() ? " (name)" : " (password)"));
            field->setText(std::string(c.held, 'a'));
            // The delegate answers with an optional, and it is compared with a filled one. No
            // answer at all would fail just as a wrong one does.
            EXPECT_EQ(card->textField_shouldChangeCharactersInRange_replacementString(*field, c.range, c.replacement),
                std::optional<bool>(c.allowed));
        }
    }
    // Typed into a full password field, a key changes nothing (a filled-in
    // network name is not for typing at all).
    card->passwordField()->setText(std::string(58, 'a'));
    // Typing goes to the first responder, so the field takes the focus first. The result of the
    // typing is dropped on purpose, because here the key is meant to be refused.
    ASSERT_TRUE(card->passwordField()->becomeFirstResponder());
    (void)UITestDriver::typeText("b");
    EXPECT_EQ(card->passwordField()->text(), std::string(58, 'a'));
    card->passwordField()->resignFirstResponder();
    mask->hide();
    settle(1);
}

TEST_F(NearbyScreens, TheWifiCardRisesAboveTheKeyboardAndComesBackWhenItFalls)
{
    phone(false, true);
    auto mask = JVNearbyMaskView::make(bleEntry(JVActivatorKindBleWifi6, "keys01", "Colour bulb"), JVNearbyMaskView::kWifi, {});
    window->addSubview(mask);
    settle(0);
    auto card = mask->wifiPasswordView();
    ASSERT_TRUE(card);
    const double rest = JVNearbyWifiPasswordView::restingTop();
    EXPECT_NEAR(card->contentView()->frame().minY(), rest, 0.01) << "below the status bar, not centred";
    const double screen = UIScreen::mainScreen()->bounds().height();
    // The free space between the card's foot and the screen's foot. Both keyboard heights are
    // built from it, so the test holds on any screen size: half of it never reaches the card, and
    // 120 points more than it does.
    const double room = screen - card->contentView()->frame().maxY();
    for (double keyboard : { room / 2, room + 120 }) {
        SCOPED_TRACE(keyboard);
        // The height is set before the field takes the focus, because the focus is what brings the
        // keyboard up and the card is moved for the height it finds then.
        UIKeyboard::setHeight(keyboard);
        ASSERT_TRUE(card->passwordField()->becomeFirstResponder());
        settle(0.5);
        // For a keyboard of room / 2 the difference is negative and the lift is 0; for room + 120
        // it is exactly 120. A card that always rose by the keyboard's height would fail the first
        // case.
        double lift = std::max(keyboard - room, 0.0);
        EXPECT_NEAR(card->contentView()->frame().minY(), rest - lift, 0.01) << "only as far as the keyboard reaches";
        EXPECT_LE(card->contentView()->frame().maxY(), screen - keyboard + 0.01) << "the buttons stay above the keys";
        card->passwordField()->resignFirstResponder();
        settle(0.5);
        EXPECT_NEAR(card->contentView()->frame().minY(), rest, 0.01) << "back where it rested";
    }
    UIKeyboard::reset();
    // The keyboard is shared by the whole process, so its state is reset and a height of 216 put
    // back before the next test opens one.
    UIKeyboard::setHeight(216);
    mask->hide();
    settle(1);
}

TEST_F(NearbyScreens, TheWifiCardLocksThePhonesNetworkNameAndSaysWhenItCannotBeRead)
{
    struct Case {
        const char* what;
        bool onWifi;
        std::optional<std::string> ssid;
        // The tip shows only on Wi-Fi without a readable name, and exactly then the switch button
        // is hidden. The name can be edited whenever the phone gave none, which takes in being off
        // Wi-Fi, where the tip stays away.
        bool tip, switchShown, nameEditable;
    } cases[] = {
        { "the phone names its network", true, std::string(kHomeSsid), false, true, false },
        { "on Wi-Fi with a name it cannot read", true, std::nullopt, true, false, true },
        { "off Wi-Fi", false, std::nullopt, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        phone(c.onWifi, true);
        auto mask = JVNearbyMaskView::make(bleEntry(JVActivatorKindBleWifi6, "lock01", "Colour bulb"), JVNearbyMaskView::kWifi, {});
        window->addSubview(mask);
        settle(0);
        auto card = mask->wifiPasswordView();
        ASSERT_TRUE(card);
        // The card's own first read of the phone's network lands first.
        ASSERT_TRUE(until([&] { return card->ssidField()->text() == kHomeSsid; }, 10));
        // The card's first read left the home network's name in the field. It is cleared before
        // the case's own answer is applied, or the cases without a name would start from a filled
        // field.
        card->ssidField()->setText("");
        card->updateUIWithSsid(c.ssid);
        settle(0);
        EXPECT_EQ(card->noNameTipShown(), c.tip);
        EXPECT_EQ(showsId("nearby_wifi_no_name_tip"), c.tip);
        // The channel picture between the warning and the name, whatever the network.
        auto channel = card->tipsIconView();
        ASSERT_TRUE(channel && channel->image()) << "the bundle has the picture";
        EXPECT_TRUE(showsId("nearby_wifi_channel_tips"));
        EXPECT_GT(channel->frame().minY(), card->warningLabel()->frame().maxY());
        EXPECT_LT(channel->frame().maxY(), card->ssidField()->frame().minY());
        EXPECT_NEAR(channel->frame().midX(), channel->superviewPointer()->bounds().width() / 2, 0.5);
        EXPECT_EQ(card->switchWifiShown(), c.switchShown);
        // Right after the update the icon depends on whether the phone gave a name. Further down
        // it turns to the selected picture once the user has typed one, so it really follows the
        // field's text.
        EXPECT_EQ(card->ssidField()->leftIcon(), c.ssid ? "Activator.bundle/jv_wifi_selected" : "Activator.bundle/jv_wifi_normal");
        ASSERT_TRUE(tapId("nearby_wifi_ssid"));
        // A tap on the field tries to begin editing. A name that came from the phone must refuse
        // it, so the check reads the editing state and not just a look of the field.
        EXPECT_EQ(card->ssidField()->isEditing(), c.nameEditable) << "a name the phone gave is not typed over";
        if (c.nameEditable) {
            ASSERT_TRUE(UITestDriver::typeText("Attic"));
            settle(0);
            EXPECT_EQ(card->ssidField()->text(), "Attic");
            EXPECT_EQ(card->ssidField()->leftIcon(), "Activator.bundle/jv_wifi_selected") << "lit once it holds text";
        }
        card->ssidField()->resignFirstResponder();
        // The eye shows and hides the password.
        bool secure = card->passwordField()->isSecureTextEntry();
        ASSERT_TRUE(tapId("nearby_wifi_eye"));
        EXPECT_NE(card->passwordField()->isSecureTextEntry(), secure);
        if (c.switchShown) {
            ASSERT_TRUE(tapId("nearby_wifi_switch"));
            settle(1);
            EXPECT_TRUE(std::dynamic_pointer_cast<WifiSettingsSheet>(JV_TopViewController())) << "another network in the phone's settings";
            // The sheet is presented over the window the cases share, so the test closes it
            // itself. Left open, it would cover the card of the next case.
            if (auto sheet = JV_TopViewController())
                sheet->dismissViewControllerAnimated(false);
            settle(1);
        }
        mask->hide();
        settle(1);
    }
}

TEST_F(NearbyScreens, TheGatewayChoiceStartsSubDevicesUnderTheChosenOnlineGateway)
{
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> gateways;
    // Three hubs with the same capability value, differing in id, name and online state. The
    // offline one is put in first, so its place in the choice can be told apart from the order in
    // which the cache got it.
    for (const auto& [devId, name, online] : { std::tuple { "gwdown1", "Cellar hub", false },
             std::tuple { "gwup1", "Hall hub", true }, std::tuple { "gwup2", "Attic hub", true } }) {
        auto g = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "name", name },
            { "capability", 4097 }, { "isOnline", online }, { "homeId", homeId } }));
        gateways.push_back(g);
    }
    // The cache is filled before the radar opens, since opening is what decides between choosing a
    // gateway by itself and showing the box that asks.
    JVHomeCacheService::sharedInstance()->updateDeviceList(gateways, homeId);
    openRadar();
    ASSERT_TRUE(showsId("nearby_gateway")) << "two gateways or more: the user chooses";
    EXPECT_FALSE(radar->activatorType() & JVASActivatorSubDevice) << "no sub-devices before a choice";
    ASSERT_TRUE(tapId("nearby_gateway"));
    settle(1.2);
    ASSERT_TRUE(shows("Hall hub") && shows("Attic hub") && shows("Cellar hub"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "gateway_choice"));
    auto badge = UITestDriver::findViewWithAccessibilityIdentifier("gateway_offline_gwdown1");
    ASSERT_TRUE(badge && badge->backgroundColor());
    EXPECT_NEAR(badge->backgroundColor()->alpha(), 0.2, 1e-6) << "a faint plate under the word";
    auto hallName = UITestDriver::findViewWithText("Hall hub");
    ASSERT_TRUE(hallName);
    EXPECT_NEAR(hallName->frame().size.width, JV_ScreenWidth() * 120 / 375, 0.01);
    // The list scrolls: a drag up shows the third row whole.
    ASSERT_TRUE(UITestDriver::drag(CGPoint { 180, 560 }, CGPoint { 180, 440 }));
    settle(1);
    ASSERT_TRUE(tapId("gateway_row_gwdown1"));
    // Two ways to choose nothing in one go: a tap on the offline row and then the cancel. The
    // empty gwDevId and the missing sub-device bit below hold only if neither of them counted.
    ASSERT_TRUE(tapId("gateway_cancel"));
    settle(1.2);
    EXPECT_EQ(radar->activatorConfig().gwDevId, "") << "an offline gateway is no choice, a cancel none";
    EXPECT_FALSE(radar->activatorType() & JVASActivatorSubDevice);
    EXPECT_FALSE(showsId("gateway_done")) << "the sheet is gone";

    // The same way again with an online gateway and Done. Only now do the gateway's id and the
    // sub-device bit appear, so it is Done that commits the choice and starts that search.
    ASSERT_TRUE(tapId("nearby_gateway"));
    settle(1.2);
    ASSERT_TRUE(tapId("gateway_row_gwup2"));
    ASSERT_TRUE(tapId("gateway_done"));
    settle(1.2);
    EXPECT_EQ(radar->activatorConfig().gwDevId, "gwup2");
    EXPECT_TRUE(radar->activatorType() & JVASActivatorSubDevice);
    EXPECT_TRUE(shows("Searching with Attic hub")) << "the box names the chosen gateway";

    // The last choice is marked again; a cancel keeps it.
    ASSERT_TRUE(tapId("nearby_gateway"));
    settle(1.2);
    auto items = radar->gwAlertView()->items();
    // The chosen gwup2 was third in the cache and is expected at index 1. That fits the online
    // gateways standing ahead of the offline one, which is also the row the drag had to bring into
    // view.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_TRUE(items[1]->isSelected()) << items[1]->deviceModel()->name();
    ASSERT_TRUE(tapId("gateway_cancel"));
    settle(1.2);
    EXPECT_EQ(radar->activatorConfig().gwDevId, "gwup2");
    EXPECT_TRUE(shows("Searching with Attic hub"));
}

TEST_F(NearbyScreens, TheProgressCardFillsOver100Seconds)
{
    // The bundle's icon font, as the app registers it at launch, and a
    // brand whose secondary text is its own.
    auto iconFont = testsupport::sourceDir() / "app" / "bundle" / "DURezadIviverirArovudeVir.bundle" / "iconfont.ttf";
    ASSERT_TRUE(FontRegistry::shared().registerAppFont(iconFont.string()));
    // The brand's file has to be on disk before the shared theme is reset. The next use of the
    // theme then reads it, and the label's colour below must be this very value.
    testsupport::writeFile(brandDir.path() / "customColor.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>list_secondary_color</key><string>#123456</string></dict></plist>");
    JVTheme::resetSharedTheme();
    // Undoes the font, the file and the theme in its destructor, so they are put back even when a
    // failed ASSERT leaves the test early. It is created before the mask, so it runs after the
    // mask's local pointer has gone.
    struct Restore {
        std::filesystem::path plist;
        ~Restore()
        {
            FontRegistry::shared().unregisterAppFamily("iconfont");
            // The overload with an error code does not throw when the file cannot be removed. An
            // exception leaving a destructor would end the whole test program.
            std::error_code ec;
            std::filesystem::remove(plist, ec);
            JVTheme::resetSharedTheme();
        }
    } restore { brandDir.path() / "customColor.plist" };
    auto entry = bleEntry(JVActivatorKindBle, "slow01", "Slow lamp");
    auto mask = JVNearbyMaskView::make(entry, JVNearbyMaskView::kProgress, {});
    window->addSubview(mask);
    settle(0);
    // 50 of 100 s gives a progress of 0.5. The settle of 0.02 s adds 0.0002 to it, well inside the
    // tolerance of 0.01.
    clock->advance(50);
    settle(0.02);
    EXPECT_NEAR(mask->searchDeviceView()->progress(), 0.5, 0.01);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(showsId("nearby_progress_step_icon_" + std::to_string(i))) << "each stage has its mark";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityLabel("Cancel")) << "the cancel picture is named";
    auto percent = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_progress_percent"));
    ASSERT_TRUE(percent);
    EXPECT_EQ(percent->font()->familyName(), "iconfont") << "the percentage in the bundle's own font";
    auto stage = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText(jv_localized("jv_add_device_find_dev")));
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->textColor()->isEqual(*JV_HexColor(0x123456))) << "the brand's secondary text";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "progress_card"));
    // The clock now passes 100 s with no answer from a pairing: 50 + 51 and the two short settles
    // make about 101.1 s. The ring ends full and stopped, yet the card shows the failure, so
    // "100%" alone does not mean success.
    clock->advance(51);
    settle(0.1);
    EXPECT_EQ(mask->searchDeviceView()->progressText(), "100%");
    EXPECT_FALSE(mask->searchDeviceView()->isRunning());
    EXPECT_TRUE(showsId("nearby_progress_failure"));
    mask->hide();
}

// Both successes fill the ring and take the mask away 2 s later; only the
// one with a completion keeps the Wi-Fi password the run used.
TEST_F(NearbyScreens, OnlyASuccessWithACompletionKeepsTheWifiPassword)
{
    struct Case {
        bool withCompletion;
        const char* ssid;
    } cases[] = { { false, "Cellar" }, { true, "Loft" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ssid);
        // Each case has its own uuid and network name, so a password kept by one run cannot be
        // mistaken for the other's when the store is asked at the end.
        auto entry = bleEntry(JVActivatorKindBleWifi6, std::string("save") + c.ssid, "Colour bulb");
        entry->ssid = c.ssid;
        entry->password = "pass-" + std::string(c.ssid);
        auto mask = JVNearbyMaskView::make(entry, JVNearbyMaskView::kProgress, {});
        window->addSubview(mask);
        settle(0);
        int completions = 0;
        if (c.withCompletion)
            mask->searchDeviceView()->activeSuccess([&] { ++completions; });
        else
            mask->searchDeviceView()->activeSuccess();
        EXPECT_EQ(mask->searchDeviceView()->progressText(), "100%");
        // 1.9 s and then 0.2 s lie on either side of the 2 s the mask stays. The first check fails
        // if it leaves early, the second if it leaves late.
        settle(1.9);
        EXPECT_TRUE(mask->superview()) << "still there before 2 s";
        settle(0.2);
        EXPECT_FALSE(mask->superview());
        EXPECT_EQ(completions, c.withCompletion ? 1 : 0);
        // Both runs carried an ssid and a password in their entry. Only Loft's is found in the
        // store afterwards, because its success was given a completion.
        EXPECT_EQ(JVSavedWifiPasswords::passwordFor(c.ssid).has_value(), c.withCompletion);
    }
}

TEST_F(NearbyScreens, AFoundDevicesBadgeFadesInAndSpringsFromHalfItsSize)
{
    openRadar();
    radar->addDevicesContext()->activatorService()->deviceUpdate(bleEntry(JVActivatorKindBle, "popin1", "Desk lamp"));
    // Only the run loop is drained and the clock stays still. The badge exists with its animations
    // at their very start; a settle here could already have moved them on.
    NSRunLoop::runUntilIdle();
    auto badge = radar->badgeAt(0);
    ASSERT_TRUE(badge);
    auto shown = [&] { return badge->layer()->presentationState(); };
    EXPECT_NEAR(shown().opacity, 0, 0.01) << "it starts unseen";
    EXPECT_NEAR(shown().transform.a, 0.5, 0.01) << "and at half its size";
    clock->advance(JVNearbyDeviceRadarViewController::kBadgeFadeSeconds);
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(shown().opacity, 1, 1e-6) << "seen after its fade";
    // The fade has ended but the spring has not, so the scale must still be off 1. This is what
    // shows the two animations have lengths of their own.
    EXPECT_GT(std::abs(shown().transform.a - 1), 0.001) << "still springing";
    // Goes on by the rest of the spring and a hundredth more. Together with the fade's step the
    // clock stands 0.01 s past the spring's end, counted from the badge's appearance.
    clock->advance(JVNearbyDeviceRadarViewController::kBadgeSpringSeconds - JVNearbyDeviceRadarViewController::kBadgeFadeSeconds
        + 0.01);
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(shown().transform.a, 1, 1e-6) << "at full size once the spring ends";
    EXPECT_NEAR(shown().transform.d, 1, 1e-6);
}

TEST_F(NearbyScreens, SeveralFoundDevicesOpenTheFoundList)
{
    openRadar();
    auto engine = radar->addDevicesContext()->activatorService();
    // Two devices of one kind and one of another give three badges but two groups, because the
    // found list's array holds groups and not single devices.
    engine->deviceUpdate(bleEntry(JVActivatorKindBle, "lista1", "Desk lamp"));
    engine->deviceUpdate(bleEntry(JVActivatorKindBle, "lista2", "Hall lamp"));
    engine->deviceUpdate(bleEntry(JVActivatorKindBleWifi6, "listb1", "Colour bulb"));
    settle();
    EXPECT_EQ(radar->badgeCount(), 3u);
    ASSERT_TRUE(tapId("search_next"));
    settle();
    auto list = std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->deviceArray().size(), 2u);
    EXPECT_TRUE(showsId("nearby_list_row_lista1"));
    // Only the last row of a group is taller, by the foot of its box.
    double scale = JV_ScreenWidth() / 375;
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_NEAR(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height, 72 * scale, 0.01);
    // 90 is the usual 72 plus 18 for the foot of the box. In a group of one the first row is also
    // the last and gets the taller height too.
    EXPECT_NEAR(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).size.height, 90 * scale, 0.01);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "found_list"));
}

TEST_F(NearbyScreens, EachGroupsAddSitsWithItsOwnDevices)
{
    openRadar();
    auto engine = radar->addDevicesContext()->activatorService();
    // The two kinds differ, so they form two groups, although both carry the same Bluetooth title.
    // A title alone therefore cannot tell which Add belongs to which device.
    engine->deviceUpdate(bleEntry(JVActivatorKindBle, "lista1", "Desk lamp"));
    engine->deviceUpdate(bleEntry(JVActivatorKindBleWifi4, "listb1", "Colour bulb"));
    settle();
    ASSERT_TRUE(tapId("search_next"));
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController()));
    auto list = std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController());
    auto table = list->tableView();
    ASSERT_TRUE(table);
    // Both groups are Bluetooth devices: each section's header holds its
    // own title and Add above the section's rows, so a journey finds an Add
    // by the devices beside it.
    auto title = jv_localized("jv_config_bluetooth_dev");
    ASSERT_EQ(table->numberOfSections(), 2);
    std::shared_ptr<JVNearbyDeviceListHeaderView> bulbHeader;
    std::shared_ptr<JVNearbyDeviceListCell> bulbRow;
    for (long g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        auto header = std::dynamic_pointer_cast<JVNearbyDeviceListHeaderView>(table->headerViewForSection(g));
        ASSERT_TRUE(header) << "the section's header view";
        EXPECT_EQ(header->reuseIdentifier(), "JVNearbyDeviceListHeaderView");
        EXPECT_EQ(header->titleLabel()->text(), title);
        std::size_t adds = 0;
        // A std::function and not a plain lambda, because the walk calls itself by name. It visits
        // the header and everything below it, so a second Add nested at any depth would be
        // counted.
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& v) {
            adds += std::dynamic_pointer_cast<UIButton>(v) && v->visibleText() == jv_localized("add");
            for (const auto& sub : v->subviews())
                walk(sub);
        };
        walk(header);
        EXPECT_EQ(adds, 1u) << "each header holds its group's Add alone";
        EXPECT_EQ(header->addBtn()->accessibilityIdentifier(), "add_list");
        auto row = std::dynamic_pointer_cast<JVNearbyDeviceListCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, g)));
        ASSERT_TRUE(row) << "a found-device cell";
        EXPECT_EQ(row->reuseIdentifier(), "kJVNearbyDeviceListCellIdentifier");
        // The bulb's section is picked out by the name in its row. The icon id ending in 1_0 and
        // the desk lamp's row in section 0 further down do rely on the desk lamp's group coming
        // first.
        if (row->nameLabel()->text() == "Colour bulb")
            bulbHeader = header, bulbRow = row;
    }
    ASSERT_TRUE(bulbHeader && bulbRow);
    auto add = bulbHeader->addBtn();
    // The group's Add is a primary button, 100 by 32 on the 375-point design.
    double scale = JV_ScreenWidth() / 375;
    EXPECT_NEAR(add->bounds().size.width, 100 * scale, 0.5);
    EXPECT_NEAR(add->bounds().size.height, 32 * scale, 0.5);
    EXPECT_NEAR(add->frame().maxX(), bulbHeader->bounds().size.width - 16 * scale, 0.5);
    auto theme = JVTheme::theme();
    // Without a theme the button is expected in these fixed colours, so the check works whether or
    // not a brand is loaded.
    auto primary = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    auto onPrimary = theme ? theme->primary_button_font_color() : UIColor::whiteColor();
    ASSERT_TRUE(add->backgroundColor());
    EXPECT_TRUE(add->backgroundColor()->isEqual(*primary)) << "filled, not a bare word";
    EXPECT_TRUE(add->titleColorForState(UIControlStateNormal)->isEqual(*onPrimary));
    EXPECT_EQ(add->titleLabel()->font()->pointSize(), 14);
    EXPECT_TRUE(add->titleLabel()->font()->isBold()) << "semibold";
    EXPECT_NEAR(add->layer()->cornerRadius(), 16 * scale, 0.01);
    // The group's box: the header's white box starts 12 into its 80 and 15
    // in from each side, and runs past its foot; rows are 72 with a 48
    // icon, the last one 18 taller, its white foot rounded behind the card.
    EXPECT_NEAR(bulbHeader->bounds().size.height, 80 * scale, 0.01);
    EXPECT_NEAR(bulbHeader->boxView()->frame().minX(), 15 * scale, 0.01);
    EXPECT_NEAR(bulbHeader->boxView()->frame().minY(), 12 * scale, 0.01);
    // The box runs on below its header and is clipped there. Its lower rounded corners are cut
    // away, and it joins the rows beneath without a seam.
    EXPECT_GT(bulbHeader->boxView()->frame().maxY(), bulbHeader->bounds().size.height) << "only its top corners show";
    EXPECT_TRUE(bulbHeader->clipsToBounds());
    EXPECT_NEAR(bulbRow->bounds().size.height, (72 + 18) * scale, 0.01) << "the group's one row is its last";
    EXPECT_NEAR(bulbRow->bgView()->frame().minX(), 15 * scale, 0.01);
    EXPECT_NEAR(bulbRow->bgView()->bounds().size.height, 72 * scale, 0.01);
    auto icon = UITestDriver::findViewWithAccessibilityIdentifier("nearby_list_icon_1_0");
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->bounds().size.width, 48 * scale, 0.01);
    auto deskRow = std::dynamic_pointer_cast<JVNearbyDeviceListCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(deskRow);
    EXPECT_NEAR(deskRow->bounds().size.height, (72 + 18) * scale, 0.01);
    // The mark shows the pick and leaves the tap to the row.
    EXPECT_EQ(bulbRow->markButton()->accessibilityIdentifier(), "devices_choose");
    EXPECT_TRUE(bulbRow->markButton()->isSelected());
    // Being closed to touches, the mark lets a tap on it fall through to the row, whose own
    // handler changes the pick. An active button would swallow the tap.
    EXPECT_FALSE(bulbRow->markButton()->isUserInteractionEnabled());
    // The button's action is sent directly. Both Adds share one title and one identifier, so a tap
    // looked up by either could reach the other group's button.
    add->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto mask = radar->addDevicesContext()->currentMaskView();
    ASSERT_TRUE(mask && mask->wifiPasswordView()) << "the Bluetooth and Wi-Fi group asks for the Wi-Fi";
    // The card is up but no pairing has been asked for. This group's Add waits for the
    // credentials, as Next on the radar does for a single device of such a kind.
    EXPECT_EQ(ble->asked, 0);
}

TEST_F(NearbyScreens, FoundGroupsAreTitledByTheirFirstDevicesKind)
{
    // Each case is a group of one entry. A sub-device's own name takes the title when it has one,
    // and an empty name falls back to the general sub-device text; the other kinds are checked
    // with empty names.
    struct Case {
        std::uint64_t kind;
        const char* name;
        std::string title;
    } cases[] = {
        { JVActivatorKindWifi, "", jv_localized("jv_config_wifi_dev") },
        { JVActivatorKindHomeKit, "", jv_localized("jv_config_wifi_dev") },
        { JVActivatorKindWiredGateway, "", jv_localized("jv_config_gateway_dev") },
        { JVActivatorKindBleMesh, "", jv_localized("jv_config_bluetooth_dev") },
        { JVActivatorKindBleMeshWifi, "", jv_localized("jv_config_bluetooth_dev") },
        { JVActivatorKindBle, "", jv_localized("jv_config_bluetooth_dev") },
        { JVActivatorKindBleWifi4, "", jv_localized("jv_config_bluetooth_dev") },
        { JVActivatorKindBleWifi6, "", jv_localized("jv_config_bluetooth_dev") },
        { JVActivatorKindSigMesh, "", jv_localized("jv_config_bluetooth_dev") },
        { JVActivatorKindSubDevice, "", jv_localized("jv_config_gateway_sub_dev") },
        { JVActivatorKindSubDevice, "Kitchen hub", "Kitchen hub" },
    };
    for (const auto& c : cases) {
        JVSearchActivatorDeviceListModel group;
        group.type = c.kind;
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = c.kind;
        entry->name = c.name;
        group.deviceModels.push_back(entry);
        EXPECT_EQ(JVNearbySearchDeviceListVC::titleOfGroup(group), c.title) << c.kind << " " << c.name;
        // A title still starting with "jv_" would be a key that found no text. Both sides of the
        // comparison above would then agree, so this catches what that one cannot.
        EXPECT_FALSE(c.title.empty() || c.title.starts_with("jv_")) << "a text a user reads";
    }
    EXPECT_EQ(JVNearbySearchDeviceListVC::titleOfGroup({}), "") << "an empty group keeps its title";
}

TEST_F(NearbyScreens, TheHomeScanPromptOpensTheRadar)
{
    auto home = std::make_shared<UIViewController>();
    nav->pushViewController(home, false);
    settle();
    auto service = JVModule::serviceOfProtocol("JVActivatorProtocol");
    ASSERT_TRUE(service);
    // The call goes by the selector's name and not through a typed interface. A resolved target is
    // required first, so a renamed selector is told apart from one that ran and did nothing.
    ASSERT_TRUE(JVModuleMixBridge::resolvedTargetForSelector(service, "startScanVCName:completion:"));
    int completed = 0;
    std::function<void()> done = [&] { ++completed; };
    // The arguments travel as std::any, which gives a value back only as the exact type it was
    // stored with. Hence the explicit std::string and a done declared as a std::function, not a
    // bare lambda.
    ASSERT_TRUE(JVModuleMixBridge::performSelector(service, "startScanVCName:completion:",
        { std::any(std::string(home->className())), std::any(done) }));
    auto manager = JVADiscoveryManager::sharedInstance();
    EXPECT_TRUE(manager->isScanning());
    EXPECT_FALSE(manager->dialogShowing()) << "nothing found yet";
    // The find is handed to the prompt's own manager, as no radar is open yet. The dialog appears
    // for this device, and the go-add tap then leads to the radar.
    manager->deviceUpdate(bleEntry(JVActivatorKindBleWifi6, "prompt1", "Colour bulb"));
    settle();
    ASSERT_TRUE(manager->dialogShowing());
    ASSERT_TRUE(tap(jv_localized("jv_nearby_go_add")));
    settle();
    // The completion has run exactly once by the time the radar is up, so the caller is told of
    // the end of the prompt and not of each step in it.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<JVNearbyDeviceRadarViewController>(nav->topViewController()));
    EXPECT_FALSE(manager->isScanning()) << "the radar searches on its own";
    // Kept in the fixture so TearDown stops the search of a radar the test did not open itself.
    radar = std::dynamic_pointer_cast<JVNearbyDeviceRadarViewController>(nav->topViewController());
}

TEST_F(NearbyScreens, TheRootPagesNearbyTitleShowsItsRadar)
{
    ASSERT_TRUE(openRoot());
    auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(tap(jv_localized("auto_discover_device")));
    settle(1);
    radar = page->searchPage();
    EXPECT_EQ(nav->topViewController(), page) << "a page of the root page, not one pushed";
    EXPECT_TRUE(radar->isShow());
    // Both radios are on from SetUp, so no tips stand in the way and the full set of 0x8F is there
    // without a tap on a start button.
    EXPECT_EQ(radar->activatorType() & 0x8F, 0x8F) << "Wi-Fi and Bluetooth technologies start at once";
}

TEST_F(NearbyScreens, TheAddPageSendsEverythingTogetherAndSaysWhatFailed)
{
    // Only the lamp is put into the cloud's store. The second device, jvghost01, exists on the
    // page alone, so the cloud must refuse its room move while the lamp's goes through.
    CloudDevice lamp;
    lamp.devId = "jvaddlamp1";
    lamp.homeId = homeId;
    lamp.productId = kProduct;
    lamp.name = "Bulb";
    ASSERT_TRUE(cloud->store().putDevice(lamp));
    // The room is made in the same store the cloud serves from, and then given to the app's cache
    // under the same id. A room known to the page only would make the lamp's move fail too.
    CloudHomeStore homes(cloud->store());
    auto roomId = homes.createRoom(homeId, "Porch");
    ASSERT_TRUE(roomId);
    auto room = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", *roomId }, { "roomId", *roomId }, { "name", "Porch" } }));
    ASSERT_TRUE(room);
    JVHomeCacheService::sharedInstance()->updateRoomList({ room }, homeId);
    auto entryFor = [](const std::string& devId, const std::string& name) {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setDevId(devId);
        entry->deviceModel->setName(name);
        entry->name = name;
        // The entries are marked as added already, so the page treats them as paired and has only
        // the names and rooms left to send.
        entry->deviceStatus = JVActivatorStatusAdded;
        return entry;
    };
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray({ entryFor("jvaddlamp1", "Bulb"), entryFor("jvghost01", "Ghost") });
    page->setRoomArray({ room });
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(tapId("nearby_add_room_jvaddlamp1_Porch"));
    EXPECT_EQ(page->selectedRoom("jvaddlamp1"), *roomId);
    ASSERT_TRUE(tapId("nearby_add_room_jvghost01_Porch"));
    ASSERT_TRUE(tapId("nearby_add_room_jvghost01_Porch"));
    EXPECT_EQ(page->selectedRoom("jvghost01"), 0) << "a second tap clears the choice";
    // A third tap chooses the room again after the second cleared it to 0. Both devices therefore
    // have a room at Done, and two moves are to be expected.
    ASSERT_TRUE(tapId("nearby_add_room_jvghost01_Porch"));
    page->renameDevice("jvaddlamp1", "Porch bulb");
    std::size_t asked = cloud->receivedCount("jarvo.m.device.relation.save");
    ASSERT_TRUE(tapId("nearby_add_done"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }, 30));
    settle();
    // Counted as a difference from before the tap, so earlier calls do not matter. Two more means
    // the ghost's refusal did not keep the other move from being sent, nor the other way round.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.relation.save"), asked + 2) << "both room moves were sent";
    EXPECT_EQ(cloud->store().device("jvaddlamp1")->name, "Porch bulb");
    // The page leaves for the root in spite of the failed move, and the refusal's text is still on
    // show there after the page has gone.
    EXPECT_TRUE(NearbyRecordingPanels::opened().empty()) << "two devices: no single panel";
    EXPECT_TRUE(shows("the device or group is not of the room's home")) << "the refused move is said";
    EXPECT_FALSE(shows(jv_localized("jv_ez_status_success"))) << "no success over a failure";
}

// Found devices not added stand under their own heading with the add
// mark, without rename or rooms; a tap on one moves it to the end of the
// added devices, where it can be renamed and given a room; the heading
// goes with the last of them.
TEST_F(NearbyScreens, TheAddPagesNotAddedDevicesJoinTheAddedOnesByATap)
{
    auto room = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 71 }, { "roomId", 71 }, { "name", "Porch" } }));
    ASSERT_TRUE(room);
    auto entryFor = [](const std::string& devId, const std::string& name) {
        // Unlike the entries of the test above, these leave deviceStatus as it is. What puts a
        // device above or below the heading here is the array it was given in.
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setDevId(devId);
        entry->deviceModel->setName(name);
        entry->name = name;
        return entry;
    };
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray({ entryFor("jvaddbulb1", "Bulb") });
    page->setUnselectDeviceArray({ entryFor("jvaddplug1", "Plug"), entryFor("jvaddsens1", "Sensor") });
    page->setRoomArray({ room });
    nav->pushViewController(page, false);
    settle();
    const std::string heading = jv_localized("config_device_part_add");
    EXPECT_NE(heading, "config_device_part_add") << "the user reads a heading";
    EXPECT_TRUE(shows(heading));
    // Compares the two labels in window coordinates, which a null target view stands for, since
    // they sit in different cells. A text that is not found gives false, so a missing row fails
    // the check.
    auto below = [&](const std::string& upper, const std::string& lower) {
        auto a = UITestDriver::findViewWithText(upper), b = UITestDriver::findViewWithText(lower);
        return a && b && a->convertRect_toView(a->bounds(), nullptr).maxY() <= b->convertRect_toView(b->bounds(), nullptr).minY();
    };
    EXPECT_TRUE(below("Bulb", heading));
    EXPECT_TRUE(below(heading, "Plug"));
    EXPECT_TRUE(below("Plug", "Sensor"));
    EXPECT_TRUE(showsId("nearby_add_rename_jvaddbulb1"));
    {
        // The rename control is the pencil picture, beside the name, and a
        // touch 15 points off it still asks for the name.
        auto rename = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_rename_jvaddbulb1"));
        ASSERT_TRUE(rename);
        EXPECT_EQ(rename->imageForState(UIControlStateNormal),
            UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_adddevice_rename"));
        EXPECT_FALSE(rename->titleForState(UIControlStateNormal).has_value()) << "a picture, not a word";
        auto name = UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_name_jvaddbulb1");
        ASSERT_TRUE(name);
        CGRect box = rename->convertRect_toView(rename->bounds(), nullptr);
        EXPECT_LT(box.minX() - name->convertRect_toView(name->bounds(), nullptr).maxX(), 10) << "right after the name";
        // The point lies 15 points right of the picture, at half its height. A hit there proves
        // the button takes touches beyond its own bounds.
        ASSERT_TRUE(UITestDriver::tapAtPoint(CGPoint { box.maxX() + 15, box.minY() + box.size.height / 2 }));
        settle();
        EXPECT_TRUE(showsId("nearby_add_name_field")) << "the widened touch asks for the name";
        // The question is closed again and seen to be gone, since the reference picture below has
        // to show the page alone.
        ASSERT_TRUE(tap(jv_localized("cancel")));
        settle();
        EXPECT_FALSE(showsId("nearby_add_name_field"));
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "add_page_not_added"));
    for (const char* devId : { "jvaddplug1", "jvaddsens1" }) {
        SCOPED_TRACE(devId);
        EXPECT_FALSE(showsId(std::string("nearby_add_rename_") + devId)) << "not added: no rename";
        EXPECT_FALSE(showsId(std::string("nearby_add_room_") + devId + "_Porch")) << "not added: no room";
    }

    // Tapped by its name, as these rows offer no rename or room control to aim at. The checks
    // after it need no settle: the move is complete when the tap returns.
    ASSERT_TRUE(tap("Plug"));
    ASSERT_EQ(page->selectDeviceArray().size(), 2u);
    EXPECT_EQ(page->selectDeviceArray().back()->devId(), "jvaddplug1") << "it joins at the end";
    ASSERT_EQ(page->unselectDeviceArray().size(), 1u);
    EXPECT_TRUE(showsId("nearby_add_rename_jvaddplug1"));
    EXPECT_TRUE(below("Plug", heading)) << "now above the heading";
    EXPECT_TRUE(below(heading, "Sensor"));
    ASSERT_TRUE(tapId("nearby_add_room_jvaddplug1_Porch"));
    // A device that has just joined can be given a room right away, so it is a full member of the
    // added ones and not only drawn among them.
    EXPECT_EQ(page->selectedRoom("jvaddplug1"), 71);

    ASSERT_TRUE(tap("Sensor"));
    EXPECT_TRUE(page->unselectDeviceArray().empty());
    EXPECT_EQ(page->selectDeviceArray().size(), 3u);
    EXPECT_FALSE(shows(heading)) << "nothing left unadded, no heading";
    EXPECT_TRUE(showsId("nearby_add_room_jvaddsens1_Porch"));
}

// The add page is a table: each added device a section of its row and its
// rooms (a refused one its reason and no rooms), then the heading, then the
// devices found and not added, each row a cell of its own kind.
TEST_F(NearbyScreens, TheAddPageIsATableOfDeviceRoomAndHeadingCells)
{
    auto porch = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 71 }, { "roomId", 71 }, { "name", "Porch" } }));
    auto hall = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 72 }, { "roomId", 72 }, { "name", "Hall" } }));
    ASSERT_TRUE(porch && hall);
    auto entryFor = [](const std::string& devId, const std::string& name) {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setDevId(devId);
        entry->deviceModel->setName(name);
        entry->name = name;
        return entry;
    };
    auto taken = entryFor("jvtabletaken", "Taken lamp");
    // Here the refusal is an error set on the entry, not a code in the device's JSON. isRefused
    // has to recognise it, and the page's choice of cells is built on that answer, so it is
    // asserted first.
    taken->error = jvsdk_errorWithCodeString("DEVICE_ALREADY_BIND", "Bound to another account");
    ASSERT_TRUE(taken->isRefused());
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray({ entryFor("jvtablebulb", "Bulb"), taken });
    page->setUnselectDeviceArray({ entryFor("jvtableplug", "Plug") });
    page->setRoomArray({ porch, hall });
    nav->pushViewController(page, false);
    settle();
    auto table = page->tableView();
    ASSERT_TRUE(table);
    // Two added devices, the heading and one device not added make four sections. Each device has
    // a section of its own, so the indexes below are 0 and 1, then 2, then 3.
    ASSERT_EQ(table->numberOfSections(), 2 + 1 + 1);
    const double u = JV_ScreenWidth() / 375;
    // Takes the section first while the index path takes the row first; the swap happens here, so
    // the calls below read as (section, row).
    auto cellAt = [&](long section, long row) { return table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, section)); };
    auto heightAt = [&](long section, long row) {
        return table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, section)).size.height;
    };
    // The row count is the same for all sections, also where there is nothing to put in the second
    // row. Those rows are given a height of 0, as the refused device's and the unadded one's are
    // below.
    for (long section = 0; section < 4; ++section)
        EXPECT_EQ(table->numberOfRowsInSection(section), 2) << "two rows a section while the home has rooms";

    auto bulb = std::dynamic_pointer_cast<JVNearbyDeviceAddInfoCell>(cellAt(0, 0));
    ASSERT_TRUE(bulb) << "an added device's row";
    EXPECT_TRUE(bulb->alreadyAdded());
    EXPECT_EQ(bulb->reuseIdentifier(), "JVNearbyDeviceAddInfoCell");
    EXPECT_NEAR(heightAt(0, 0), 50 * u, 0.01);
    auto rooms = std::dynamic_pointer_cast<JVNearbyDeviceAddRoomCell>(cellAt(0, 1));
    ASSERT_TRUE(rooms) << "its rooms";
    EXPECT_EQ(rooms->avaliableButtonArray().size(), 2u);
    // 60 points in all, not scaled by the screen's width as the 50-point device row above is.
    EXPECT_NEAR(heightAt(0, 1), 40 + 20, 0.01) << "one line of buttons";

    auto refusal = std::dynamic_pointer_cast<JVNearbyDeviceAddErrorCell>(cellAt(1, 0));
    ASSERT_TRUE(refusal) << "a refused device's reason";
    EXPECT_NEAR(heightAt(1, 0), JVNearbyDeviceAddErrorCell::cellHeight(*taken), 0.01);
    // The height comes from the error cell's own measure of this entry, so it follows the length
    // of the reason. It has to be more than the 60 of a line of rooms.
    EXPECT_GT(heightAt(1, 0), 60);
    EXPECT_NEAR(heightAt(1, 1), 0, 0.01) << "no rooms for a refused device";
    EXPECT_FALSE(std::dynamic_pointer_cast<JVNearbyDeviceAddRoomCell>(cellAt(1, 1)));

    EXPECT_TRUE(std::dynamic_pointer_cast<JVNearbyDeviceAddSeperatorCell>(cellAt(2, 0))) << "the heading";
    EXPECT_NEAR(heightAt(2, 0), 24 * u, 0.01);
    EXPECT_NEAR(heightAt(2, 1), 24 * u, 0.01) << "both heading rows while devices wait";

    auto plug = std::dynamic_pointer_cast<JVNearbyDeviceAddInfoCell>(cellAt(3, 0));
    ASSERT_TRUE(plug) << "a device not added";
    EXPECT_FALSE(plug->alreadyAdded());
    EXPECT_TRUE(plug->editBtn()->isHidden());
    EXPECT_FALSE(plug->addBtn()->isHidden()) << "the add mark";
    EXPECT_NEAR(heightAt(3, 1), 0, 0.01);

    // A room chosen in its cell reaches the page and survives the table's reload.
    ASSERT_TRUE(tapId("nearby_add_room_jvtablebulb_Hall"));
    EXPECT_EQ(page->selectedRoom("jvtablebulb"), 72);
    // After the reload the layout is forced, so that cells exist when they are asked for. The
    // pointer is then fetched again, because the cell held from before may no longer be the one in
    // the table.
    table->reloadData();
    table->layoutIfNeeded();
    rooms = std::dynamic_pointer_cast<JVNearbyDeviceAddRoomCell>(cellAt(0, 1));
    ASSERT_TRUE(rooms && rooms->selectRoom());
    EXPECT_EQ(rooms->selectRoom()->roomId(), 72);
    ASSERT_TRUE(tapId("nearby_add_room_jvtablebulb_Hall"));
    EXPECT_EQ(page->selectedRoom("jvtablebulb"), 0) << "the chosen one tapped again chooses none";

    // Without rooms, one row a section.
    page->setRoomArray({});
    // The same devices are handed back after the rooms were emptied, and the table is counted once
    // more: the second row of a section falls away, 2 becoming 1.
    page->setSelectDeviceArray(page->selectDeviceArray());
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

// The add page is left by its back button only; each room button is as
// wide as its name in the 13-point font (a Chinese name is not measured by
// its bytes); the rename question's cancel leads and leaves the name.
TEST_F(NearbyScreens, TheAddPageRoomsFitTheirNamesAndLeavingIsByTheBackButton)
{
    auto porch = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 71 }, { "roomId", 71 }, { "name", "Porch" } }));
    auto study = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 72 }, { "roomId", 72 }, { "name", "书房" } }));
    ASSERT_TRUE(porch && study);
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
    entry->deviceModel->setDevId("jvaddroom1");
    entry->deviceModel->setName("Bulb");
    entry->name = "Bulb";
    auto page = std::make_shared<JVNearbyDeviceAddViewController>();
    page->setSelectDeviceArray({ entry });
    page->setRoomArray({ porch, study });
    nav->pushViewController(page, false);
    settle();
    // A type of 0 leaves no swipe to go back by. A swipe would leave the page without the steps
    // its back button takes for devices not added.
    EXPECT_EQ(jv_topBarPopGestureType(*page), 0u) << "no swipe past the hand-back of unadded devices";
    {
        // Done sits in a fading foot of the card, 293/345 of its width, and
        // the rows scroll clear of that foot.
        auto done = UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_done");
        auto footer = page->footerView();
        ASSERT_TRUE(done && footer);
        EXPECT_EQ(done->superview(), footer) << "done lies in the foot";
        double cardWidth = footer->bounds().size.width;
        // On a card 345 wide the foot is 134 high and Done is 293 by 54 with a radius of 27. All
        // of it scales with the card's measured width, not with the screen's.
        EXPECT_NEAR(footer->bounds().size.height, cardWidth * 134 / 345, 0.01);
        EXPECT_NEAR(done->bounds().size.width, cardWidth * 293 / 345, 0.01);
        EXPECT_NEAR(done->bounds().size.height, done->bounds().size.width * 54 / 293, 0.01);
        EXPECT_NEAR(done->layer()->cornerRadius(), done->bounds().size.height / 2, 0.01) << "fully rounded ends";
        std::shared_ptr<CAGradientLayer> fade;
        for (const auto& layer : footer->layer()->sublayers())
            if (auto g = std::dynamic_pointer_cast<CAGradientLayer>(layer))
                fade = g;
        ASSERT_TRUE(fade) << "the rows fade out under done";
        ASSERT_EQ(fade->colors().size(), 3u);
        EXPECT_NEAR(fade->colors().front()->alpha(), 0, 1e-6);
        EXPECT_EQ(fade->locations(), (std::vector<double> { 0, 0.4, 1 }));
        auto list = page->tableView();
        ASSERT_TRUE(list);
        // The list's bottom inset equals the foot's height, so the last row can be scrolled up
        // clear of the button that lies over the list.
        EXPECT_NEAR(list->contentInset().bottom, footer->bounds().size.height, 0.01);
        EXPECT_NEAR(footer->convertRect_toView(footer->bounds(), nullptr).maxY(),
            list->convertRect_toView(list->bounds(), nullptr).maxY(), 0.5) << "at the card's foot";
    }

    // Twenty-eight points on the 375-point design, scaled with the screen. It is what a room
    // button adds to the width of its name.
    const double padding = JV_ScreenWidth() * 28 / 375;
    for (const auto& name : { std::string("Porch"), std::string("书房") }) {
        SCOPED_TRACE(name);
        auto button = UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_room_jvaddroom1_" + name);
        ASSERT_TRUE(button);
        UILabel measure;
        measure.setFont(UIFont::systemFontOfSize(13));
        measure.setText(name);
        // Measured with 10000 points to spare, so the name stays on one line and the result is its
        // natural width. The same label class and font size measure both names, whatever alphabet
        // they use.
        double text = measure.sizeThatFits(CGSize { 10000, 30 }).width;
        EXPECT_NEAR(button->bounds().size.width, text + padding, 1.5);
    }
    // A name wider than a line is cut to the line.
    double line = JV_ScreenWidth() - padding;
    EXPECT_DOUBLE_EQ(JVNearbyDeviceAddViewController::roomButtonWidth(std::string(200, 'W'), line), line - 52);

    ASSERT_TRUE(tapId("nearby_add_rename_jvaddroom1"));
    settle();
    auto cancel = UITestDriver::findViewWithAccessibilityIdentifier("name_cancel");
    ASSERT_TRUE(cancel) << "the question's own cancel";
    auto field = UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_name_field");
    ASSERT_TRUE(field);
    EXPECT_LT(cancel->convertRect_toView(cancel->bounds(), nullptr).minX(),
        UITestDriver::findViewWithText(jv_localized("save"))->convertRect_toView(CGRect {}, nullptr).minX())
        << "cancel comes first";
    ASSERT_TRUE(tapId("name_cancel"));
    settle();
    EXPECT_FALSE(showsId("nearby_add_name_field"));
    EXPECT_TRUE(shows("Bulb")) << "the name stays";
    ASSERT_TRUE(tapId("nearby_add_rename_jvaddroom1"));
    settle();
    auto typed = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_add_name_field"));
    ASSERT_TRUE(typed);
    // The field is looked up afresh, since the question was opened a second time and the first
    // one's field went with its cancel.
    typed->setText("Study bulb");
    ASSERT_TRUE(tap(jv_localized("save")));
    settle();
    EXPECT_TRUE(shows("Study bulb")) << "save is the question's answer 1";
}

TEST_F(NearbyScreens, TheSubDeviceRadarSearchesOneGatewayFor600Seconds)
{
    // Both radios are off, which would put the tips up on the nearby radar. The search runs
    // through the gateway, so this page must start without them.
    phone(false, false);
    auto service = std::dynamic_pointer_cast<JVActivatorProtocolImpl>(JVModule::serviceOfProtocol("JVActivatorProtocol"));
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->gotoSearchSubDeviceVC("jvgateway1"));
    settle();
    auto page = std::dynamic_pointer_cast<JVActivatorSubDeviceRadarVC>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->tipsShowing()) << "the gateway searches whatever the phone's radios say";
    EXPECT_EQ(page->activatorType(), JVASActivatorSubDevice);
    EXPECT_EQ(page->activatorConfig().gwDevId, "jvgateway1");
    clock->advance(100);
    settle(1);
    EXPECT_FALSE(page->timeoutAlertShowing()) << "not at the nearby page's 90 s";
    // 100 and 500 s with a second of settling after each make about 602 s, just past the limit of
    // 600. The check before it, at 101 s, rules out the 90 s of the other radar.
    clock->advance(500);
    settle(1);
    EXPECT_TRUE(page->timeoutAlertShowing());
    // The time-out ended the first search, so it is started again before the finds are handed in.
    ASSERT_TRUE(tap(jv_localized("jv_activator_search_overtime_tryAgain")));
    settle(1);

    auto engine = page->addDevicesContext()->activatorService();
    for (const char* id : { "sub1", "sub2", "sub3" }) {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = JVActivatorKindSubDevice;
        entry->activatorType = JVASActivatorSubDevice;
        entry->name = id;
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setDevId(std::string("jv") + id);
        // Each find names the searched gateway as its parent. Its id, "jv" plus the loop's text,
        // is what the add page's rows are looked up by later.
        entry->deviceModel->setParentId("jvgateway1");
        engine->deviceUpdate(entry);
    }
    settle();
    EXPECT_TRUE(shows("Sub-devices found: 3")) << "the count fills the format";
    EXPECT_TRUE(shows("Done"));
    // Next leads straight to the add page for three devices, with no found list and no mask
    // between: the gateway has already taken them in, so nothing is left to pair.
    ASSERT_TRUE(tapId("search_next"));
    settle();
    EXPECT_TRUE(showsId("nearby_add_name_jvsub1"));
    EXPECT_TRUE(showsId("nearby_add_name_jvsub3"));
}

TEST_F(NearbyScreens, ANewSearchMaskReplacesTheOldAndStopsWhatItDropped)
{
    // The home has one online gateway and so nothing to choose; its search starts as the radar
    // opens. The second model below has the same id and differs only in being offline.
    auto hub = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "gwonly1" }, { "name", "Hall hub" },
        { "capability", 4097 }, { "isOnline", true }, { "homeId", homeId } }));
    JVHomeCacheService::sharedInstance()->updateDeviceList({ hub }, homeId);
    openRadar();
    ASSERT_TRUE(radar->activatorType() & JVASActivatorSubDevice) << "the home's one online gateway searches";
    // This local kit hides the fixture's name kit within the test and is the shared activator
    // itself, whose delegate shows who is listening to it.
    auto kit = JarvoSmartActivator::sharedInstance();
    auto subDevices = radar->addDevicesContext()->activatorService()->serviceFor(JVASActivatorSubDevice);
    ASSERT_TRUE(subDevices);
    // The service comes back under a general type, so it is cast to the delegate interface and
    // compared by address. The raw cast only serves the comparison and keeps nothing alive.
    EXPECT_EQ(kit->delegate().get(), dynamic_cast<JarvoSmartActivatorDelegate*>(subDevices.get()));

    auto offline = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "gwonly1" }, { "name", "Hall hub" },
        { "capability", 4097 }, { "isOnline", false }, { "homeId", homeId } }));
    JVHomeCacheService::sharedInstance()->updateDeviceList({ offline }, homeId);
    radar->searchStart();
    settle();
    EXPECT_FALSE(radar->activatorType() & JVASActivatorSubDevice) << "the new mask replaced the old";
    EXPECT_EQ(radar->activatorType() & 0x8F, 0x8F);
    // An empty delegate means the old service let go of the shared activator when its mask was
    // replaced. Had it stayed, sub-device finds would still reach a search the page no longer
    // shows.
    EXPECT_FALSE(kit->delegate()) << "the gateway it no longer searches through was stopped";
}

// The help pages the radar opens, by their keys of the business-domain
// service.
class NearbyRadarHelp : public NearbyScreens {
protected:
    void SetUp() override
    {
        NearbyScreens::SetUp();
        if (HasFatalFailure())
            return;
        // The list is static, as the service is made from its class name and a test holds no
        // object of it. It is cleared before and after, so pages opened by another test are not
        // counted.
        PairingHelpKeys::opened.clear();
        JVModuleManager::sharedInstance()->registService(PairingHelpKeys::kClassName, JVDomainQueryProtocol::kProtocolName);
    }
    void TearDown() override
    {
        PairingHelpKeys::opened.clear();
        NearbyScreens::TearDown();
    }
    // Adds 90 s and a second of settling to a running search. An ASSERT in here returns only from
    // this helper: the calling test is marked as failed but goes on with its next line.
    void timeOut()
    {
        clock->advance(90);
        settle(1);
        ASSERT_TRUE(radar->timeoutAlertShowing());
    }
};

TEST_F(NearbyRadarHelp, TheTimeOutSheetSearchesAgainTurnsToManualAddOrOpensTheFailureHelp)
{
    openRadar();
    timeOut();
    ASSERT_TRUE(tapId("overtime_retry"));
    settle(1);
    EXPECT_FALSE(radar->timeoutAlertShowing());
    EXPECT_EQ(nav->topViewController(), radar);
    EXPECT_NE(radar->activatorType(), 0);
    clock->advance(3);
    settle(0.1);
    // At least 3 and not exactly 3, since the settles around the retry may let a further tick
    // through.
    EXPECT_GE(radar->timerSeconds(), 3) << "searching, the radar counts again";

    timeOut();
    ASSERT_TRUE(tapId("overtime_details"));
    settle(1);
    EXPECT_EQ(PairingHelpKeys::opened, std::vector<std::string> { "search_failure_url" }) << "that page, no other";
    EXPECT_FALSE(radar->timeoutAlertShowing()) << "no sheet is left under the page";
    // Back from the page, the page's next search shows the sheet again
    // instead of searching.
    radar->searchStart();
    settle(1);
    EXPECT_TRUE(radar->timeoutAlertShowing());
    // The count is noted and compared after 5 s. With a search running under the sheet it would
    // have grown by about 5.
    int seconds = radar->timerSeconds();
    clock->advance(5);
    settle(0.1);
    EXPECT_EQ(radar->timerSeconds(), seconds) << "no search runs under the sheet";

    ASSERT_TRUE(tapId("overtime_manual"));
    settle(1);
    EXPECT_FALSE(radar->timeoutAlertShowing());
    EXPECT_NE(nav->topViewController(), radar) << "manual add is the page under the radar";
}

TEST_F(NearbyRadarHelp, TheHelpLineStopsTheSearchAndOpensThePairingMethodPage)
{
    openRadar();
    ASSERT_TRUE(radar->helpLineShowing());
    ASSERT_TRUE(shows("Can't find your device? See how to pair it"));
    // Two seconds into the search the radar is mid-scan, and the manual clock brings it to the
    // same point each time, so rings and page can be compared with a stored picture.
    clock->advance(2);
    settle(0.1);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kNearbyReferences, "radar_scanning"));
    ASSERT_TRUE(tapId("nearby_help"));
    settle(1);
    EXPECT_EQ(PairingHelpKeys::opened, std::vector<std::string> { "method_url" });
    int seconds = radar->timerSeconds();
    // 100 s is longer than the whole search of 90, so the unchanged count and the absent sheet
    // both say the search ended with the help tap and was not merely hidden.
    clock->advance(100);
    settle(1);
    EXPECT_EQ(radar->timerSeconds(), seconds) << "the search stopped";
    EXPECT_FALSE(radar->timeoutAlertShowing());
}

TEST_F(NearbyScreens, TheTipsRowsOpenTheWifiSettingsAndTheBluetoothCard)
{
    phone(false, false);
    openRadar();
    ASSERT_TRUE(radar->tipsShowing());
    // A row to act on: its text across it, centred, no mark.
    auto tips = std::dynamic_pointer_cast<JVNearbyActivatorStatusTipsView>(
        UITestDriver::findViewWithAccessibilityIdentifier("nearby_tips_wifi")->superviewPointer()->sharedFromThis<UIView>());
    ASSERT_TRUE(tips);
    double u = JV_ScreenWidth() / 375;
    for (const auto& [label, icon] : { std::pair { tips->wifiLabel(), tips->wifiIcon() }, std::pair { tips->bleLabel(), tips->bleIcon() } }) {
        EXPECT_NEAR(label->frame().width(), 213 * u, 0.01);
        EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
        EXPECT_TRUE(icon->isHidden());
    }
    ASSERT_TRUE(tapId("nearby_tips_ble"));
    settle(1);
    EXPECT_TRUE(radar->bleAlertShowing()) << "the Bluetooth card, for a radio that is off";
    // A tap beside the card closes it.
    ASSERT_TRUE(UITestDriver::tapAtPoint(CGPoint { 20, 100 }));
    settle(1);
    EXPECT_FALSE(radar->bleAlertShowing());
    ASSERT_TRUE(tapId("nearby_tips_wifi"));
    settle(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<WifiSettingsSheet>(JV_TopViewController())) << "the phone's Wi-Fi settings";
    ASSERT_TRUE(tapId("wifi_sheet_done"));
    settle(1);
    EXPECT_FALSE(std::dynamic_pointer_cast<WifiSettingsSheet>(JV_TopViewController()));

    // With Wi-Fi there, its row is dimmed and does nothing.
    phone(true, false);
    radar->searchStart();
    settle();
    ASSERT_TRUE(radar->tipsShowing());
    // The tap itself has to succeed, since the row is still there and can be hit. What must not
    // follow is the settings sheet.
    EXPECT_TRUE(tapId("nearby_tips_wifi"));
    settle(1);
    EXPECT_FALSE(std::dynamic_pointer_cast<WifiSettingsSheet>(JV_TopViewController()));
    // Its text narrower, to the left, beside its mark; the other row as before.
    EXPECT_NEAR(tips->wifiLabel()->frame().width(), 163 * u, 0.01);
    EXPECT_EQ(tips->wifiLabel()->textAlignment(), NSTextAlignment::Left);
    EXPECT_EQ(tips->wifiLabel()->alpha(), 0.5);
    EXPECT_FALSE(tips->wifiIcon()->isHidden());
    EXPECT_LT(tips->wifiLabel()->frame().maxX(), tips->wifiIcon()->frame().minX());
    EXPECT_NEAR(tips->bleLabel()->frame().width(), 213 * u, 0.01);
    EXPECT_TRUE(tips->bleIcon()->isHidden());
}

namespace {

class NearbyTipsEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(NearbyTipsEvents, NSObject)
public:
    // Static because the module makes the listener from its class name, and the test has no object
    // to ask.
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value& attributes) override
    {
        // An event that carries attributes is stored with a suffix. The comparison with the bare
        // event name then also proves that none were sent.
        ids.push_back(id + (attributes.count() ? " with attributes" : ""));
    }
};
JV_REGISTER_CLASS(NearbyTipsEvents);

} // namespace

TEST_F(NearbyScreens, TheTipsSearchButtonRecordsItsEventBeforeTheSearch)
{
    NearbyTipsEvents::ids.clear();
    JVModule::registService(NearbyTipsEvents::kClassName, "JarvoSmartAPMEventProtocol");
    phone(true, false);
    openRadar();
    ASSERT_TRUE(radar->tipsShowing());
    ASSERT_TRUE(tapId("search_start"));
    EXPECT_EQ(NearbyTipsEvents::ids, std::vector<std::string> { JVNearbyActivatorStatusTipsView::kSearchEvent });
    EXPECT_TRUE(until([&] { return !radar->tipsShowing(); }, 10)) << "then the search";
    // The registration is shared by the process, so it is taken back here and later tests do not
    // report their events to this class.
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
}

TEST_F(NearbyScreens, ResigningStopsTheSearchAndComingBackSearchesAgain)
{
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    phone(true, false);
    openRadar();
    ASSERT_TRUE(tapId("search_start"));
    ASSERT_TRUE(until([&] { return radar->activatorType() & JVASActivatorEZ; }, 30));
    // The EZ service is reached through the engine to ask its discovery directly. The activator
    // type only tells which technologies belong to the search, not whether one is sending.
    auto ez = std::dynamic_pointer_cast<JVASActivatorEZService>(
        radar->addDevicesContext()->activatorService()->serviceFor(JVASActivatorEZ));
    ASSERT_TRUE(ez);
    ASSERT_TRUE(until([&] { return ez->discovery()->isRunning(); }, 30)) << "EZ runs with the stored password";
    // Lets the count get clear of 0 before the app resigns. Otherwise the check for at most 1
    // after coming back would hold even if the old count had simply gone on.
    clock->advance(5);
    settle(0.1);
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.post(UIApplicationWillResignActiveNotification);
    settle();
    EXPECT_FALSE(ez->discovery()->isRunning()) << "no EZ datagrams go out in the background";
    EXPECT_FALSE(kit->isRunning());
    int seconds = radar->timerSeconds();
    // Longer than the 90 s search: a timer that ran on in the background would have moved the
    // count and raised the sheet by now.
    clock->advance(120);
    settle(1);
    EXPECT_EQ(radar->timerSeconds(), seconds);
    EXPECT_FALSE(radar->timeoutAlertShowing()) << "no time-out while away";

    centre.post(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_LE(radar->timerSeconds(), 1) << "a new search counts from 0";
    EXPECT_TRUE(until([&] { return ez->discovery()->isRunning(); }, 30)) << "searching again";

    // A page that is not the shown one does not follow the app.
    radar->setIsShow(false);
    // The page is marked as not shown and then stopped. The same notification that restarted the
    // search above must leave it at rest this time, so being shown is what decides.
    radar->searchStop(false);
    centre.post(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_FALSE(ez->discovery()->isRunning());
}

TEST_F(NearbyScreens, BackFromTheSubDeviceRadarReturnsToTheGatewaysPanelWhenItIsInTheStack)
{
    phone(false, false);
    auto service = std::dynamic_pointer_cast<JVActivatorProtocolImpl>(JVModule::serviceOfProtocol("JVActivatorProtocol"));
    ASSERT_TRUE(service);
    struct Case {
        bool fromPanel;
    };
    // Both rounds put a plain page between, so the two outcomes differ: with the panel below it
    // back skips that page, and without the panel it returns to it.
    for (const Case& c : { Case { true }, Case { false } }) {
        SCOPED_TRACE(c.fromPanel ? "from the gateway's panel" : "from another page");
        auto panel = std::make_shared<NearbyGatewayPanel>();
        auto between = std::make_shared<UIViewController>();
        if (c.fromPanel)
            nav->pushViewController(panel, false);
        nav->pushViewController(between, false);
        settle();
        ASSERT_TRUE(service->gotoSearchSubDeviceVC("jvgateway1"));
        settle();
        auto page = std::dynamic_pointer_cast<JVActivatorSubDeviceRadarVC>(nav->topViewController());
        ASSERT_TRUE(page);
        page->jv_naviBackItemAction(nullptr);
        settle(1);
        if (c.fromPanel)
            EXPECT_EQ(nav->topViewController(), panel) << "straight back to the panel";
        else
            EXPECT_EQ(nav->topViewController(), between) << "one page back";
        // The next round starts from a bare root; a panel left in the stack would turn the second
        // case into the first.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(NearbyScreens, TheGuidesSubDeviceModeReturnsToTheSubDeviceRadarAlreadyOpen)
{
    phone(false, false);
    auto guide = std::make_shared<JVIndicatorLightViewController>();
    // The guide is given the gateway before it is pushed. This is what turns its step to the
    // search page into the sub-device radar and not the ordinary one.
    guide->setSubDeviceGateway("jvgateway1");
    nav->pushViewController(guide, false);
    settle();
    guide->pushActivatorEZModeView(0, Value());
    settle(1);
    auto radarPage = std::dynamic_pointer_cast<JVActivatorSubDeviceRadarVC>(nav->topViewController());
    ASSERT_TRUE(radarPage) << "the first visit opens the sub-device radar";
    // The guide opened again from the radar's stack: a second visit.
    auto again = std::make_shared<JVIndicatorLightViewController>();
    again->setSubDeviceGateway("jvgateway1");
    nav->pushViewController(again, false);
    settle();
    again->pushActivatorEZModeView(0, Value());
    settle(1);
    EXPECT_EQ(nav->topViewController(), radarPage);
    auto stack = nav->viewControllers();
    // The stack held root, guide, radar and the second guide. Being back on the same radar object
    // is not enough, so the radars are counted too: a second one lower down would show here.
    EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                  [](const auto& vc) { return vc && vc->isKindOfClass("JVActivatorSubDeviceRadarVC"); }),
        1);
}

TEST_F(NearbyScreens, TheFoundListPicksOneDeviceWhereItsTechnologyPairsOneAndShowsTheCloudsPictures)
{
    openRadar();
    auto engine = radar->addDevicesContext()->activatorService();
    auto desk = bleEntry(JVActivatorKindBle, "pick1", "Desk lamp");
    desk->iconUrl = CloudPictures::url(*cloud, "device_lamp.png");
    engine->deviceUpdate(desk);
    // The name begins with a letter outside ASCII, two bytes long in UTF-8. Cutting or indexing
    // the name by bytes would spoil it.
    engine->deviceUpdate(bleEntry(JVActivatorKindBle, "pick2", "\u00c9clairage"));
    settle();
    ASSERT_TRUE(tapId("search_next"));
    settle();
    auto list = std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->deviceArray().size(), 1u);
    const auto& rows = list->deviceArray()[0].deviceModels;
    ASSERT_EQ(rows.size(), 2u);
    auto selected = [&] { return std::make_pair(rows[0]->selected, rows[1]->selected); };
    EXPECT_EQ(selected(), std::make_pair(true, false)) << "the first comes picked";
    struct Step {
        const char* row;
        std::pair<bool, bool> after;
    };
    // From the start (true, false): pick2 moves the pick to the second, pick1 moves it back, and
    // pick1 again takes it away, leaving (false, false). So choosing one clears the other, and
    // choosing none is allowed.
    for (const Step& step : { Step { "nearby_list_row_pick2", { false, true } }, Step { "nearby_list_row_pick1", { true, false } },
             Step { "nearby_list_row_pick1", { false, false } } }) {
        ASSERT_TRUE(tapId(step.row));
        settle(0.1);
        EXPECT_EQ(selected(), step.after) << "after " << step.row << ": one pick at most";
    }
    // The cloud's picture loads into the first row; the second has none and
    // keeps its placeholder, with its whole UTF-8 name beside it.
    auto icon = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_list_icon_0_0"));
    auto bare = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_list_icon_0_1"));
    ASSERT_TRUE(icon && bare);
    auto placeholder = UIImage::imageNamed("Activator.bundle/jv_search_ble_icon");
    ASSERT_TRUE(placeholder);
    // Compares the encoded PNG bytes and not the pointers, because the same picture may be held by
    // two image objects. A missing image on either side counts as different.
    auto samePicture = [](const UIImagePtr& a, const UIImagePtr& b) {
        return a && b && a->pngData().value_or(Bytes()) == b->pngData().value_or(Bytes());
    };
    EXPECT_EQ(jv_imageURL(*icon), desk->iconUrl);
    // The load runs in the background, so the test waits until the view holds a picture other than
    // the placeholder. Having any image at all would prove nothing, as the placeholder is one.
    EXPECT_TRUE(until([&] { return icon->image() && !samePicture(icon->image(), placeholder); }, 10))
        << "the lamp's picture came";
    EXPECT_TRUE(samePicture(bare->image(), placeholder));
    EXPECT_TRUE(shows("\u00c9clairage"));
    EXPECT_FALSE(shows("\u00c9")) << "no letter stands for a device";
}

TEST_F(NearbyScreens, TheLastAddResetsTheWifiDevicesLeftUnticked)
{
    openRadar();
    auto engine = radar->addDevicesContext()->activatorService();
    auto wifiEntry = [](const std::string& uuid, const std::string& devId, const std::string& name) {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = JVActivatorKindWifi;
        entry->activatorType = JVASActivatorAuto;
        entry->name = name;
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setUuid(uuid);
        entry->deviceModel->setDevId(devId);
        entry->deviceModel->setName(name);
        // Each device carries its own token, built from its uuid, so the reset call below can be
        // checked for handing back the bulb's and not the plug's.
        entry->deviceModel->setOriginJson(Value::dict({ { "token", "tok-" + uuid } }));
        return entry;
    };
    // The plug needs no binding here; the bulb stays unticked.
    auto plug = wifiEntry("wplug", "", "Kitchen plug");
    auto bulb = wifiEntry("wbulb", "wifibulb1", "Porch bulb");
    engine->deviceUpdate(plug);
    engine->deviceUpdate(bulb);
    settle();
    ASSERT_TRUE(tapId("search_next"));
    settle();
    auto list = std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->deviceArray().size(), 1u);
    // Taps a row only when its tick is not the wanted one: the plug on, the bulb off. The test
    // therefore does not depend on which devices the list picks at first.
    for (const auto& [entry, id] : { std::pair { plug, "nearby_list_row_wplug" }, std::pair { bulb, "nearby_list_row_wbulb" } })
        if (entry->selected != (entry == plug)) {
            ASSERT_TRUE(tapId(id));
            settle(0.1);
        }
    ASSERT_TRUE(plug->selected && !bulb->selected);
    // The earlier count is the base, so only the resets that this Add causes are measured.
    std::size_t resets = cloud->receivedCount("jarvo.m.device.reset");
    ASSERT_TRUE(tap(jv_localized("add")));
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.device.reset") == resets + 1; }, 10))
        << "the bulb was found and not added: it goes back at once";
    Value sent;
    // Keeps the last matching call. The count has just shown one new reset, so that is the one the
    // bulb caused.
    for (const auto& call : cloud->received())
        if (call.apiName == "jarvo.m.device.reset")
            sent = call.params;
    EXPECT_EQ(sent["devIds"].toJSON(), Value::array({ Value("wifibulb1") }).toJSON());
    EXPECT_EQ(sent["tokens"].toJSON(), Value::array({ Value("tok-wbulb") }).toJSON());
    // Back from the add page sends nothing twice.
    list->resetUnbindDevices();
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.reset"), resets + 1);
}

// Two fresh bulbs found by EZ: the one left unticked was activated with a
// token of this search, so the cloud forgets it as soon as the other one
// is added rather than when its activation times out.
TEST_F(NearbyScreens, TheLastAddHandsTheSimulatedBulbLeftUntickedBackAtOnce)
{
    startDevice(deviceOptions("nearlft1"));
    startDevice(deviceOptions("nearlft2"));
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    phone(true, false);
    openRadar();
    ASSERT_TRUE(tapId("search_start"));
    // Both bulbs must be on the radar before Next; with one alone the flow would not pass through
    // the list where the other can be left unticked.
    ASSERT_TRUE(until([&] { return radar->badgeCount() == 2; }, 60));
    settle();
    std::string porchId = CloudPairingCalls::deviceIdFor("nearlft1");
    std::string hallId = CloudPairingCalls::deviceIdFor("nearlft2");
    ASSERT_TRUE(cloud->store().device(hallId)) << "found means activated with the search's token";
    ASSERT_TRUE(tapId("search_next"));
    settle();
    auto list = std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->deviceArray().size(), 1u);
    ASSERT_EQ(list->deviceArray()[0].deviceModels.size(), 2u);
    // Finds an entry by its uuid, as the order of the finds is not fixed. An entry that is not in
    // the list gives false, so a missing nearlft2 fails the assertion below and does not pass for
    // unticked.
    auto unticked = [&](const std::string& uuid) {
        for (const auto& entry : list->deviceArray()[0].deviceModels)
            if (entry->deviceModel && entry->deviceModel->uuid() == uuid)
                return !entry->selected;
        return false;
    };
    // The list may have ticked it or not; it is tapped only if ticked, since a tap on an unticked
    // row would pick it.
    if (!unticked("nearlft2")) {
        ASSERT_TRUE(tapId("nearby_list_row_nearlft2"));
    }
    settle(0.1);
    ASSERT_TRUE(unticked("nearlft2") && !unticked("nearlft1"));
    ASSERT_TRUE(tap(jv_localized("add")));
    ASSERT_TRUE(until([&] { return addPage() != nullptr; }, 30));
    ASSERT_TRUE(until([&] { return !cloud->store().device(hallId); }, 30))
        << "the hall bulb was found and not added: the cloud forgets it at once";
    // The other bulb stays in the home, so the hand-back took only the unticked one.
    EXPECT_EQ(cloud->store().device(porchId)->homeId, homeId);
}

TEST_F(NearbyScreens, CancelOnTheFoundListLeavesTheWholeSearchAndStopsIt)
{
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    phone(true, false);
    openRadar();
    ASSERT_TRUE(tapId("search_start"));
    ASSERT_TRUE(until([&] { return radar->activatorType() & JVASActivatorEZ; }, 30));
    auto engine = radar->addDevicesContext()->activatorService();
    auto ez = std::dynamic_pointer_cast<JVASActivatorEZService>(engine->serviceFor(JVASActivatorEZ));
    ASSERT_TRUE(ez);
    engine->deviceUpdate(bleEntry(JVActivatorKindBle, "back1", "Desk lamp"));
    engine->deviceUpdate(bleEntry(JVActivatorKindBle, "back2", "Hall lamp"));
    settle();
    ASSERT_TRUE(tapId("search_next"));
    settle();
    auto list = std::dynamic_pointer_cast<JVNearbySearchDeviceListVC>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_FALSE(ez->discovery()->isRunning()) << "moving on stopped the radar's search";
    EXPECT_EQ(jv_topBarPopGestureType(*list), 0u) << "no swipe back past the stop";
    // The user leaves by the bar's word, not an arrow.
    EXPECT_TRUE(shows(jv_localized("jv_cancel")));
    // Watches the list without keeping it alive. The test's own pointer is dropped next, so after
    // the cancel the list can live on only if something in the app still holds it.
    std::weak_ptr<JVNearbySearchDeviceListVC> leaving = list;
    list.reset();
    ASSERT_TRUE(tapId("nearby_list_cancel"));
    settle(1);
    // Cancel leaves the whole search, radar and all, in one step.
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
    EXPECT_FALSE(leaving.lock()) << "the list is gone";
    EXPECT_FALSE(ez->discovery()->isRunning()) << "and nothing searches";
}

TEST_F(NearbyRadarHelp, ThePairingFailuresHelpOpensThePageOfTheDevicesKindAndLeavesNoMaskBehind)
{
    // The expected argument is built as JSON from the app's own language, with "en" where none is
    // known, so the case holds whatever language the test runs in.
    std::string lang = Value::dict({ { "lang", JV_SystemLanguageCode().value_or("en") } }).toJSON();
    struct Case {
        const char* name;
        std::uint64_t kind;
        bool help;
        // The Bluetooth kinds record a page name alone, while the Wi-Fi one has the language's
        // JSON after it. The empty list stands for the button that merely acknowledges the
        // failure.
        std::vector<std::string> opened;
    } cases[] = {
        { "a Bluetooth device's help", JVActivatorKindBle, true, { "faq/mesh4" } },
        { "a Bluetooth and Wi-Fi device's help", JVActivatorKindBleWifi6, true, { "faq/mesh4" } },
        { "a Wi-Fi device's help, in the app's language", JVActivatorKindWifi, true, { "faq/network " + lang } },
        { "understood opens nothing", JVActivatorKindBle, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairingHelpKeys::opened.clear();
        auto mask = JVNearbyMaskView::make(bleEntry(c.kind, "fail01", "Failing lamp"), JVNearbyMaskView::kProgress, {});
        window->addSubview(mask);
        settle(0);
        // One second past the card's 100, with no pairing behind the mask, so the failure comes
        // from the card's own time-out alike for all kinds.
        clock->advance(101);
        settle(0.1);
        ASSERT_TRUE(showsId("nearby_progress_failure"));
        ASSERT_TRUE(tap(jv_localized(c.help ? "jv_mesh_ble_open_help" : "jv_ez_status_failed_know")));
        settle(1);
        EXPECT_EQ(PairingHelpKeys::opened, c.opened);
        // The mask must have left the window and not just be hidden, since even an unseen one over
        // the help page could take its touches.
        EXPECT_FALSE(mask->superview()) << "no mask, hidden or not, is left over the page";
        EXPECT_FALSE(showsId("nearby_progress_failure"));
    }
}

// Sub-devices found by the radar a gateway's panel opened: done and back
// on the add page both return to that panel, with no success note and no
// single device's panel; without the panel, done leaves as before.
TEST_F(NearbyScreens, TheAddPageReturnsToTheGatewaysPanelTheSubDeviceSearchCameFrom)
{
    phone(false, false);
    auto service = std::dynamic_pointer_cast<JVActivatorProtocolImpl>(JVModule::serviceOfProtocol("JVActivatorProtocol"));
    ASSERT_TRUE(service);
    struct Case {
        const char* name;
        bool fromPanel;
        bool done;
    };
    const Case cases[] = {
        { "done, from the panel", true, true },
        { "back, from the panel", true, false },
        { "done, from elsewhere", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NearbyRecordingPanels::opened().clear();
        // A fresh panel is made for each case but pushed only in the first two. In the third it is
        // outside the stack, and the page must not find it.
        auto panel = std::make_shared<NearbyGatewayPanel>();
        if (c.fromPanel)
            nav->pushViewController(panel, false);
        settle();
        ASSERT_TRUE(service->gotoSearchSubDeviceVC("jvgateway1"));
        settle();
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = JVActivatorKindSubDevice;
        entry->name = "Zigbee light";
        entry->deviceStatus = JVActivatorStatusAdded;
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setDevId("jvsublight1");
        entry->deviceModel->setName("Zigbee light");
        auto page = std::make_shared<JVNearbyDeviceAddViewController>();
        page->setSelectDeviceArray({ entry });
        nav->pushViewController(page, false);
        settle();
        // The page looks for the panel in the stack it was pushed on. With no panel there the
        // comparison is false, which is right for a case that starts elsewhere.
        EXPECT_EQ(page->gatewayPanel() == panel, c.fromPanel);
        EXPECT_TRUE(showsId("nearby_add_icon_jvsublight1"));
        EXPECT_TRUE(showsId("nearby_add_added_mark_jvsublight1"));
        if (c.done)
            ASSERT_TRUE(tapId("nearby_add_done"));
        else
            page->jv_naviBackItemAction(nullptr);
        // Done first looks the device up in the cloud.
        std::shared_ptr<UIViewController> expected = c.fromPanel ? std::shared_ptr<UIViewController>(panel) : root;
        EXPECT_TRUE(until([&] { return nav->topViewController() == expected; }, 30))
            << (c.fromPanel ? "back on the gateway's panel" : "out of the flow");
        settle();
        if (c.fromPanel) {
            EXPECT_FALSE(shows(jv_localized("jv_ez_status_success")));
        }
        // Notes and alerts still on show are cleared before the stack is emptied, so the text of
        // one case is not found on the screen of the next.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

// The pairing module's route opens the sub-device radar (which at once lets
// new devices join the gateway) for the home's administrators only, only
// when the app's own pages ask, and only for a gateway of the current home;
// a member is told so and nothing opens.
TEST_F(NearbyScreens, TheSubDeviceSearchRouteOpensTheRadarOfAHomeGatewayForAdministratorsOnly)
{
    phone(false, false);
    // jvgateway1 belongs to the current home's cache and strangergw9 to nothing in it. The role
    // and the origin are right in that last case, so the unknown gateway alone is what turns it
    // away.
    JVHomeCacheService::sharedInstance()->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({
        { "devId", "jvgateway1" }, { "name", "Hall hub" }, { "capability", 4097 }, { "isOnline", true },
        { "homeId", homeId } })) }, homeId);
    struct Case {
        const char* name;
        std::int64_t role;
        const char* gwId;
        JVRouteOrigin origin;
        // Handled and opens are separate answers. A member's request is handled, by telling them
        // so, though nothing opens; an outside link or an unknown gateway is not handled at all
        // and gets no message either.
        bool handled;
        bool opens;
    };
    const Case cases[] = {
        { "the owner", 2, "jvgateway1", JVRouteOrigin::App, true, true },
        { "an administrator", 1, "jvgateway1", JVRouteOrigin::App, true, true },
        { "a member", 0, "jvgateway1", JVRouteOrigin::App, true, false },
        { "an outside link", 2, "jvgateway1", JVRouteOrigin::External, false, false },
        { "a gateway of no home of ours", 2, "strangergw9", JVRouteOrigin::App, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The role is part of the home's data, so the list is replaced for each case before the
        // route is opened, and the home is then made the current one again.
        JVHomeCacheService::sharedInstance()->updateHomesList(
            { JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" }, { "role", c.role } })) });
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        settle();
        EXPECT_EQ(JVModule::routeService()->openRoute(JVActivatorModuleImpl::kSubDeviceSearchRoute,
                      Value::dict({ { "gwId", c.gwId } }), c.origin),
            c.handled);
        settle();
        auto page = std::dynamic_pointer_cast<JVActivatorSubDeviceRadarVC>(nav->topViewController());
        EXPECT_EQ(page != nullptr, c.opens);
        if (page) {
            EXPECT_EQ(page->activatorConfig().gwDevId, c.gwId);
        }
        // The message is due in exactly one combination, handled but not opened. The comparison
        // also fails if it shows beside an opened radar or after a route that was not handled.
        EXPECT_EQ(shows("Only administrators can do this"), c.handled && !c.opens) << UITestDriver::viewDump();
        // This radar is not the one the fixture keeps, so TearDown would not stop it. It is
        // stopped here before its page is popped and the next role is tried.
        if (page)
            page->searchStop(true);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle(3);
    }
}
