// The Bluetooth flow end to end: devices found over the simulated radio are
// paired through the flow page's steps against the local cloud, each run
// ending in exactly one result (the result step or the failure alert).

#include <algorithm>

#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "tests/features/pairing/bleflow/BleFlowFixture.h"
#include "tests/sdk/ble/BLEWifiJoining.h"
#include "features/pairing/flow/JVScanAddDeviceCell.h"
#include "platform/uikit/view/UIWindow.h"

#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/permission/JVBleAlertLimitView.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Adds ways to put a hand-built product on the flow page without going through the add-device
// page, for the tests that need a certain mode or interaction from the start. Each helper settles
// before returning, so the first step is already on screen.
class BleFlowTest : public BleFlowFixture {
protected:
    // A product of one pairing mode pushed straight onto the flow page.
    std::shared_ptr<JVActivatorVC> openProduct(const std::string& name, JVLinkMode mode, const std::string& title,
        bool newInteraction)
    {
        JVDeviceCategoryModel product;
        product.name = name;
        product.pid = kProduct;
        // Chooses the interaction: with true the tests expect the new Wi-Fi and progress steps,
        // with false the classic ones, which also hand no Bluetooth device over.
        product.nProcess = newInteraction;
        JVALinkModeModel link;
        link.linkMode = mode;
        link.title = title;
        // With a single link mode there is nothing to choose, so the page opens in the mode asked
        // for.
        product.linkModes = { link };
        auto page = std::make_shared<JVActivatorVC>(product);
        nav->pushViewController(page, false);
        settle();
        return page;
    }
    std::shared_ptr<JVActivatorVC> openNewEzProduct(bool newInteraction = true)
    {
        return openProduct("Wi-Fi bulb", JVLinkModeEZ, "EZ mode", newInteraction);
    }
};

// The business-domain service as the help buttons reach it: what they open.
class HelpPages : public NSObject, public JVDomainQueryProtocol {
    // Gives the class the name under which the module registry is told to find it.
    JV_CLASS(HelpPages, NSObject)
public:
    // The help button needs none of the lookups. They fail at once instead of staying silent, so a
    // caller that took this road would get an answer rather than wait for one.
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void getDomainWithBizCode(const std::string&, const std::optional<std::string>&, JVDomainQuery::EntrySuccess,
        JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void getURLWithKey(const std::string&, JVDomainQuery::URLSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    // The one call that succeeds. It opens no web page but notes what was asked for as code and
    // key, so the code "faq" with the key "mesh4" is kept as "faq/mesh4"; a missing key leaves
    // nothing after the slash.
    void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key, const std::string&,
        const Value&, const std::optional<std::string>&, Done success, JVDomainQuery::Failure) override
    {
        opened.push_back(bizCode + "/" + key.value_or(""));
        // The completion may be left empty by the caller, and calling an empty function would
        // throw.
        if (success)
            success();
    }
    void gotoWebViewWithKey(const std::string&, const std::optional<std::string>&, Done, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    // Shared by the class because the service is registered by class name and the test never holds
    // the instance. It outlives a test, so whoever reads it clears it first.
    static inline std::vector<std::string> opened;
};
// Must stand beside the class: registService is handed only a name, and this is what ties that
// name to the type.
JV_REGISTER_CLASS(HelpPages);

// Builds a found device without the radio, for the tests that feed the list view directly. The
// kind alone sets how the list groups it; the activator type is Bluetooth for every kind. An empty
// name stands for a device that advertises none.
JVActivatorDeviceModelPtr bleFlowEntry(std::uint64_t kind, const std::string& uuid, const std::string& name)
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = kind;
    entry->activatorType = JVASActivatorBle;
    entry->name = name;
    entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
    // The uuid goes into both the device model and the advertisement, as a real find has it in
    // both; the list tests read it back from the advertisement.
    entry->deviceModel->setUuid(uuid);
    JVBLEAdvModel adv;
    adv.uuid = uuid;
    entry->bleAdvModel = adv;
    return entry;
}

} // namespace

TEST_F(BleFlowTest, ASinglePointDeviceIsAddedOrRefusedThroughTheFlowOnce)
{
    struct Case {
        const char* uuid;
        const char* family;
        bool boundElsewhere;
    };
    // The first two differ only in the node's family and must end alike; the third must reach the
    // same result step with an error in place of a device.
    const Case cases[] = {
        { "klvflow0001", "base", false },
        { "klvflow0002", "secure", false },
        // Another account holds it: a refusal on the result step, never added.
        { "klvflow0003", "secure", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        addNode(c.uuid, c.family);
        // Done before the flow opens, so the refusal comes from the cloud's record during pairing.
        // The other account's device is kept under "held-" and the uuid, which is looked up again
        // at the end.
        if (c.boundElsewhere)
            bindElsewhere(c.uuid);
        auto flow = openBluetoothProduct();
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->currentStep(), JVAViewTypePrepare);
        // Looked at before the clock moves: a device the air reports at
        // once ends the scan's count as it brings up the list.
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("light_confirm"));
        EXPECT_EQ(flow->currentStep(), JVAViewTypeScanDevice);
        // The kit hears the air on its own thread: a device it already
        // knew as the step began ends the count at once, with the list.
        if (!JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(c.uuid)) {
            EXPECT_TRUE(flow->scanDeviceView()->isCounting()) << "nothing heard yet: the scan counts";
        }
        settle();
        // The list names each row after the uuid, so the row of this round cannot be mistaken for
        // one of an earlier round.
        std::string row = std::string("activator_bt_add_") + c.uuid;
        // Both are needed: the step changes as the list comes up, and the row must also be on
        // screen before it can be looked up and tapped.
        ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeScanAddDevice && showsId(row); }));
        EXPECT_FALSE(flow->scanDeviceView()->isCounting()) << "the scan's time-out ends with the list";
        // The row's button reads the bind text, in bold.
        auto cell = std::dynamic_pointer_cast<JVScanAddDeviceCell>(UITestDriver::findViewWithAccessibilityIdentifier(row));
        ASSERT_TRUE(cell);
        auto bind = cell->activeButton();
        EXPECT_EQ(bind->accessibilityIdentifier(), "bluetooth_devices_add");
        EXPECT_EQ(bind->titleForState(UIControlStateNormal), std::optional<std::string>("Add"));
        EXPECT_EQ(bind->titleLabel()->text(), "Add");
        EXPECT_TRUE(bind->titleLabel()->font()->isBold());
        EXPECT_TRUE(cell->itemModel().canBind) << "a row shown can be bound";
        ASSERT_TRUE(tapId(row));
        ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
        // Another 30 simulated seconds after the result, so a late time-out or a second callback
        // would raise the count of endings above one.
        settleLonger(30);
        EXPECT_EQ(flow->endings(), 1) << "one result";
        ASSERT_EQ(flow->successView()->dataArr().size(), 1u);
        const auto& result = flow->successView()->dataArr().front();
        if (c.boundElsewhere) {
            ASSERT_TRUE(result.error);
            // The refusal carries the cloud's own code as text, and the row is named after the
            // uuid, since this account has received no device id for it.
            EXPECT_EQ(result.error->stringCode(), "DEVICE_ALREADY_BIND");
            EXPECT_TRUE(showsId(std::string("activator_result_failure_") + c.uuid));
            EXPECT_TRUE(cloud->store().device(std::string("held-") + c.uuid)) << "theirs stays theirs";
        } else {
            EXPECT_FALSE(result.error);
            auto stored = cloudDeviceOf(c.uuid);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->homeId, homeId);
            // The id on the result step must be the one the cloud issued, because the result row
            // and the home cache below are both looked up by it.
            EXPECT_EQ(result.devId, stored->devId);
            EXPECT_TRUE(showsId("activator_result_name_" + stored->devId));
        }
        ASSERT_TRUE(tapId("succeed_confirm"));
        ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
        if (!c.boundElsewhere) {
            // Read again after the flow page is gone: the cloud's record alone is not enough, the
            // app's own cache must hold the device by the time the user is back.
            auto stored = cloudDeviceOf(c.uuid);
            ASSERT_TRUE(stored);
            EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(stored->devId))
                << "the home holds the new device";
        }
    }
}

TEST_F(BleFlowTest, ABleWifiDeviceAsksForTheWifiFirstAndEndsOnceOnItsErrorOrTheClock)
{
    struct Case {
        const char* uuid;
        const char* typed;
        // 0: the progress step's own countdown ends the run.
        long code;
        // The failure alert's help instead of trying again.
        bool help;
    };
    // Each case takes one way to fail and one way out of the alert, so two runs cover both
    // buttons. The code is not compared with anything; zero or not, it only chooses the time step
    // and the expected duration.
    const Case cases[] = {
        // The device says the password is wrong, over Bluetooth.
        { "klvflowwifi1", "not-the-password", 3, true },
        // Taken, but it never reaches the cloud: the kit's time-out is left
        // to the progress step, which fails at 102 s.
        { "klvflowwifi2", kHomePassword, 0, false },
    };
    // Puts the recording pages behind the protocol that the help button asks for, before a flow is
    // opened.
    JVModule::registService(HelpPages::kClassName, JVDomainQueryProtocol::kProtocolName);
    // The list is shared by the class, so anything left from earlier use would spoil the exact
    // comparison below.
    HelpPages::opened.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // The node is given the home's password as the right one, so the first case's typed text
        // is refused by the device itself, while the second case's is accepted.
        addNode(c.uuid, "secure-wifi", kHomePassword);
        auto flow = openBluetoothProduct();
        ASSERT_TRUE(flow);
        ASSERT_TRUE(tapId("light_confirm"));
        std::string row = std::string("activator_bt_add_") + c.uuid;
        ASSERT_TRUE(waitFor([&] { return showsId(row); }));
        ASSERT_TRUE(tapId(row));
        ASSERT_EQ(flow->currentStep(), JVAViewTypeWiFiPassword) << "the Wi-Fi comes first";
        EXPECT_TRUE(flow->config().isSupport5G) << "the device's advertisement decides the band";
        ASSERT_TRUE(flow->chosenDevice());
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
        ASSERT_TRUE(field);
        field->setText(c.typed);
        // Taken from the simulated clock just before the confirm, so the time measured covers the
        // whole run and does not depend on how fast the machine is.
        double started = Clock::current().monotonicNow();
        ASSERT_TRUE(tapId("add_device_confirm"));
        ASSERT_EQ(flow->currentStep(), JVAViewTypeSearchDevice);
        EXPECT_EQ(flow->chosenDevice()->password, c.typed);
        // The clock moves only while the node and the cloud have nothing in
        // hand, so no time-out outruns a loaded machine's answers. Waiting
        // out the 102 s countdown takes coarser steps, still far under the
        // kit's 2 s poll and the writer's 5 s time-out.
        ASSERT_TRUE(waitFor([&] { return flow->endings() > 0; }, 130, c.code == 0 ? 0.5 : 0.1));
        double took = Clock::current().monotonicNow() - started;
        // The two ends are told apart by time: a run that waits for the countdown lasts its full
        // length, less 0.01 s for rounding in the summed steps, while a wrong password reported by
        // the device must end it in under 60 s.
        if (c.code == 0)
            EXPECT_GE(took, JVAActivatorSearchDeviceView::kCountdown - 0.01) << "the kit's 1512 showed nothing";
        else
            EXPECT_LT(took, 60) << "the device's word ends the run";
        EXPECT_TRUE(shows("The device could not join the Wi-Fi")) << "under the failure picture";
        EXPECT_TRUE(showsId("activator_bt_failure_icon"));
        // The specific Wi-Fi message takes the place of the general title; both at once would mean
        // that two alerts were raised.
        EXPECT_FALSE(shows(jv_localized("jv_bt_failure_title")));
        EXPECT_EQ(flow->currentStep(), JVAViewTypeSearchDevice) << "nothing was added";
        EXPECT_FALSE(flow->searchView()->isCounting());
        // Time for the end that did not come first, such as a late kit error after the countdown,
        // to arrive; it must not count as a second result.
        settleLonger(20);
        EXPECT_EQ(flow->endings(), 1) << "one result";
        EXPECT_FALSE(cloudDeviceOf(c.uuid));
        // Help leaves both the alert and the flow page standing, so this branch has to pop to the
        // root itself before the next case opens its own flow.
        if (c.help) {
            ASSERT_TRUE(tap(jv_localized("jv_ez_help")));
            settle();
            EXPECT_EQ(HelpPages::opened, std::vector<std::string> { "faq/mesh4" }) << "the pairing help page";
            EXPECT_TRUE(showsId("activator_bt_failure_icon")) << "the alert stays for the way back";
            EXPECT_TRUE(flowPage()) << "help leaves the flow page where it was";
            nav->popToRootViewControllerAnimated(false);
            settle();
            continue;
        }
        // Trying again closes the flow page rather than restarting the step, so the test waits for
        // the page to go and then checks that its alert went with it.
        ASSERT_TRUE(tap(jv_localized("config_failure_try_again")));
        ASSERT_TRUE(until([&] { return !flowPage(); })) << "try again goes back to the product";
        settle();
        EXPECT_FALSE(showsId("activator_bt_failure_icon")) << "gone with the flow page";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(BleFlowTest, NothingFoundAsksToSearchAgainAfter90SecondsOrLeaves)
{
    auto flow = openBluetoothProduct();
    ASSERT_TRUE(flow);
    ASSERT_TRUE(tapId("light_confirm"));
    ASSERT_EQ(flow->currentStep(), JVAViewTypeScanDevice);
    ASSERT_TRUE(flow->scanDeviceView()->iconView()->image()) << "the scan shows what it looks for";
    EXPECT_EQ(flow->scanDeviceView()->iconView()->image(), UIImage::imageNamed("Activator.bundle/jv_ble_icon"));
    // The first round ends in a new search and the second in leaving. Running the time-out twice
    // also shows that the new search gets the full time, not what was left of the old one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Stops one second short of the time-out, where nothing may show yet; the 1.5 s settle
        // below then carries the clock half a second past it, and the alert must be up.
        clock->advance(JVAActivatorScanDeviceView::kTimeout - 1);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(shows(jv_localized("jv_mesh_ble_discover_noconnect")));
        settle(1.5);
        ASSERT_TRUE(shows("No device found. Make sure it is powered on and close by."));
        EXPECT_FALSE(flow->scanDeviceView()->isCounting());
        if (round == 0) {
            ASSERT_TRUE(tap(jv_localized("jv_mesh_ble_rescan")));
            EXPECT_TRUE(flow->scanDeviceView()->isCounting()) << "the scan starts over";
            EXPECT_FALSE(shows(jv_localized("jv_mesh_ble_discover_noconnect")));
        }
    }
    // Leaving after the second alert goes back one page. It is not a pairing result, so the count
    // of endings stays at zero.
    ASSERT_TRUE(tap(jv_localized("jv_cancel")));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController()) != nullptr; }))
        << "back to the add-device page";
    EXPECT_EQ(flow->endings(), 0);
}

TEST_F(BleFlowTest, TheFlowFollowsTheBluetoothSwitch)
{
    // Switched off before the flow opens, so the confirm below is the first to meet the missing
    // radio.
    CBRadioSettings::setPoweredOn(false);
    auto flow = openBluetoothProduct();
    ASSERT_TRUE(flow);
    ASSERT_TRUE(tapId("light_confirm"));
    EXPECT_EQ(flow->currentStep(), JVAViewTypePrepare) << "Bluetooth off: the card, no scan";
    EXPECT_TRUE(flow->alertTool()->twoBleAlertView()->superview());
    // No second tap follows: the confirm made with the radio off is taken up by itself once the
    // radio is on.
    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeScanDevice; }, 10));
    // The card leaves with an animation, so it is still in the view tree when the step changes; a
    // second lets it finish.
    settle(1);
    EXPECT_FALSE(flow->alertTool()->twoBleAlertView()->superview()) << "the card slides away with the switch";
    EXPECT_TRUE(flow->scanDeviceView()->isCounting());
    // Losing the radio during a scan goes back to the prepare step and stops the count, so no
    // time-out fires for a scan that cannot hear anything. Switching on again resumes the scan,
    // once more without a tap.
    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypePrepare; }, 10));
    EXPECT_FALSE(flow->scanDeviceView()->isCounting());
    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeScanDevice; }, 10));
}

// With the new interaction the flow's Wi-Fi step is the new one, whose
// 59th password character is refused with the limit's alert.
TEST_F(BleFlowTest, TheNewInteractionsWiFiStepRefusesThe59thCharacterWithTheLimitsAlert)
{
    auto page = openProduct("Bluetooth bulb", JVLinkModeBT, "Bluetooth", true);
    auto flow = btFlow();
    ASSERT_TRUE(flow);
    // Jumps straight to the Wi-Fi step, which is normally reached through a found device; the
    // limit does not depend on one.
    flow->startWorkToProcessStep(JVAViewTypeNewWiFiPassword);
    settle();
    ASSERT_TRUE(flow->newWifiView());
    EXPECT_FALSE(flow->wifiView()) << "not the classic Wi-Fi step";
    // The page returns its step as a plain view, so the flow's view is cast to the same type and
    // the two pointers can be compared.
    EXPECT_EQ(page->currentStepView(), std::static_pointer_cast<UIView>(flow->newWifiView()));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(field);
    // Emptied first, so the characters counted below are only those typed here, whatever the step
    // had filled in.
    field->setText("");
    // The limit itself is still allowed: 58 characters are kept and no alert shows. One more would
    // make 59, and it is dropped while the 58 already there stay as they were.
    ASSERT_TRUE(typeInto("input_wifi_password", std::string(58, 'a')));
    EXPECT_EQ(flow->newWifiView()->password().size(), 58u);
    EXPECT_FALSE(shows(jv_localizedCount("jv_config_dev_pwd_length_over_access", std::int64_t(58))));
    ASSERT_TRUE(typeInto("input_wifi_password", "b"));
    EXPECT_EQ(flow->newWifiView()->password(), std::string(58, 'a')) << "the 59th character is refused";
    EXPECT_TRUE(shows(jv_localizedCount("jv_config_dev_pwd_length_over_access", std::int64_t(58)))) << "with the limit's alert";
    // Takes the alert down, so it does not stay on screen past this test.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// A switch to Bluetooth in the new interaction lands on the mode's guide
// pages or its short prepare step with Bluetooth's own texts, never the
// classic card; its Next is the Bluetooth gate and its help the guide.
TEST_F(BleFlowTest, ASwitchToBluetoothInTheNewInteractionLandsOnItsOwnPrepareStep)
{
    struct Case {
        const char* name;
        bool enableLead;
        int step;
    } cases[] = {
        { "guides enabled: the guide pages", true, JVAViewTypePrepareNew },
        { "guides off: the short prepare step", false, JVAViewTypePrepareLead },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the page of the previous round, so that the flows looked up below belong to this
        // one.
        nav->popToRootViewControllerAnimated(false);
        settle();
        Value leads = Value::array({ Value::dict({ { "title", "Hold the bulb near the phone" },
            { "iconUrl", "Activator.bundle/jv_activator_search_search" } }) });
        // Built from JSON, as product data arrives, so the parsing of the guide list and the
        // display texts is covered too. EZ is listed first, which makes it the mode the page opens
        // in, and Bluetooth second, at index 1.
        Value product = Value::dict({ { "pid", kProduct }, { "name", "Dual bulb" }, { "nProcess", true }, { "enableLead", c.enableLead },
            { "linkModes", Value::array({ Value::dict({ { "linkMode", JVLinkModeEZ }, { "title", "EZ mode" } }),
                               Value::dict({ { "linkMode", JVLinkModeBT }, { "title", "Bluetooth" }, { "leadList", leads } }) }) },
            { "display", Value::dict({ { "btAddBtText", "The bulb glows" }, { "btTip", "Switch the bulb on beside the phone." } }) } });
        auto page = std::make_shared<JVActivatorVC>(JVDeviceCategoryModel::fromJSON(product));
        nav->pushViewController(page, false);
        settle();
        ASSERT_TRUE(wifiFlow());
        page->selectedLinkmode(page->category().linkModes[1]);
        // The switch's toast goes first.
        settle(3);
        // Looked up only after the switch, since until then the page runs the Wi-Fi flow.
        auto flow = btFlow();
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->currentStep(), c.step);
        EXPECT_FALSE(flow->prepareView()) << "not the classic card";
        if (c.step == JVAViewTypePrepareNew) {
            ASSERT_TRUE(flow->detailPrepareView());
            EXPECT_EQ(page->currentStepView(), std::static_pointer_cast<UIView>(flow->detailPrepareView()));
            // The Bluetooth mode has one entry in its guide list, hence one page.
            EXPECT_EQ(flow->detailPrepareView()->pageCount(), 1u);
            EXPECT_TRUE(shows("Hold the bulb near the phone"));
            continue;
        }
        auto simple = flow->simplePrepareView();
        ASSERT_TRUE(simple);
        EXPECT_EQ(page->currentStepView(), std::static_pointer_cast<UIView>(simple));
        EXPECT_TRUE(shows("Switch the bulb on beside the phone."));
        // Its help is the mode's guide pages.
        auto helped = UITestDriver::tapViewWithText(jv_localized("config_reset_full_page_switch_tip"));
        ASSERT_TRUE(helped) << helped.error().message();
        settle();
        EXPECT_EQ(flow->currentStep(), JVAViewTypePrepareNew);
        ASSERT_TRUE(flow->detailPrepareView());
        // Back on the short step, its Next with Bluetooth on starts the scan.
        page->selectedLinkmode(page->category().linkModes[1]);
        settle(3);
        // Fetched again rather than reused, since choosing the mode may have given the page
        // another flow object.
        flow = btFlow();
        ASSERT_TRUE(flow && flow->simplePrepareView());
        ASSERT_TRUE(UITestDriver::tapViewWithText("The bulb glows"));
        ASSERT_TRUE(tapId("light_confirm"));
        EXPECT_EQ(flow->currentStep(), JVAViewTypeScanDevice);
    }
}

TEST_F(BleFlowTest, TheEZFlowHandsAFoundBluetoothDeviceOver)
{
    addNode("klvhand0001", "secure-wifi", kHomePassword);
    // Remembers which node on the air this is; the Wi-Fi half needs it to follow what that node
    // hears.
    std::size_t node = lastNode;
    // Its Wi-Fi half joins the home's network with what the node hears.
    BLEWifiJoining joining(*cloud, "klvhand0001", kBleProduct, "Home", kHomePassword, caFile.string(), "pwd");
    auto page = openNewEzProduct();
    ASSERT_TRUE(wifiFlow());
    // The confirm decides at once whether there is a device to hand over, so the find has to be in
    // the list before the button is tapped.
    ASSERT_TRUE(waitFor([&] { return JVADiscoveryManager::sharedInstance()->deviceList().size() == 1; }));
    // The new interaction's own Wi-Fi step.
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(field);
    field->setText(kHomePassword);
    ASSERT_TRUE(tapId("add_device_confirm"));
    // Read directly after the tap with nothing run in between: the handover happens within the
    // tap, not on a later turn of the loop.
    auto flow = btFlow();
    ASSERT_TRUE(flow) << "the Bluetooth flow took the run";
    EXPECT_EQ(page->linkMode(), JVLinkModeBT);
    EXPECT_EQ(flow->currentStep(), JVAViewTypeNewSearchDevice) << "one device: straight to its progress";
    // The new interaction's progress, at its first stage, counting its 100 ticks.
    ASSERT_TRUE(flow->nSearchView());
    EXPECT_FALSE(flow->searchView()) << "not the classic search step";
    EXPECT_EQ(page->currentStepView(), std::static_pointer_cast<UIView>(flow->nSearchView()));
    EXPECT_EQ(flow->nSearchView()->currentStep(), 1u);
    EXPECT_TRUE(flow->nSearchView()->isCounting());
    EXPECT_EQ(flow->config().password, kHomePassword) << "the typed Wi-Fi goes with it";
    ASSERT_TRUE(flow->config().dictParama.deviceModel) << "the found device goes with it";
    EXPECT_EQ(flow->config().dictParama.deviceModel->uuid(), "klvhand0001");
    // A single device and a list exclude each other in what is handed over, and the Bluetooth
    // flow's first step follows from which one is set: progress for one device, the list for
    // several.
    EXPECT_TRUE(flow->config().dictParama.deviceModelList.empty()) << "one device, no list";
    EXPECT_FALSE(JVADiscoveryManager::sharedInstance()->isScanning());
    // The device's own Wi-Fi run asks for a token; the kit sends no EZ.
    EXPECT_FALSE(JarvoSmartActivator::sharedInstance()->isRunning()) << "no EZ run";
    // Registered: the second stage shows before the result.
    ASSERT_TRUE(waitFor([&] {
        // The simulated Wi-Fi half does nothing by itself; each poll moves it one step on, so it
        // advances while the flow waits for its answer.
        joining.step(*world, node);
        return flow->endings() > 0;
    }, 60)) << "heard: " << joining.line();
    EXPECT_EQ(joining.password(), kHomePassword);
    // At least the second stage, not exactly, because the progress may already have moved on by
    // the time the flow has ended.
    EXPECT_GE(flow->nSearchView()->currentStep(), 2u);
    ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    settleLonger(10);
    EXPECT_EQ(flow->endings(), 1);
    // Registered over its Wi-Fi, under the id its Wi-Fi half has.
    auto stored = cloud->store().device("jvklvhand0001");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->homeId, homeId);
}

TEST_F(BleFlowTest, TheEZFlowHandsOnlyBluetoothWifiDevicesOverAndSeveralToTheirList)
{
    const char* const found[] = { "klvhand0011", "klvhand0012", "klvhand0013" };
    for (const char* uuid : found)
        addNode(uuid, "secure-wifi", kHomePassword);
    auto page = openNewEzProduct();
    ASSERT_TRUE(wifiFlow());
    auto discovery = JVADiscoveryManager::sharedInstance();
    // Devices that cannot take the typed Wi-Fi stay out of the EZ run's list.
    for (auto kind : { JVActivatorKindBle, JVActivatorKindBleWifi4, JVActivatorKindBleMesh }) {
        auto other = std::make_shared<JVActivatorDeviceModel>();
        other->deviceModelType = kind;
        other->name = "Nearby lamp";
        discovery->deviceUpdate(other);
    }
    EXPECT_TRUE(discovery->deviceList().empty()) << "only Bluetooth devices that join the Wi-Fi";
    // All three must be in before the confirm, since the handover takes the list as it stands at
    // that moment.
    ASSERT_TRUE(waitFor([&] { return discovery->deviceList().size() == 3; }));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(field);
    field->setText(kHomePassword);
    ASSERT_TRUE(tapId("add_device_confirm"));
    auto flow = btFlow();
    ASSERT_TRUE(flow) << "the Bluetooth flow took the run";
    EXPECT_EQ(flow->currentStep(), JVAViewTypeScanAddDevice) << "several devices: their list to choose from";
    // No device is chosen for the user when there are several: the single slot stays empty and the
    // list carries them.
    EXPECT_FALSE(flow->config().dictParama.deviceModel);
    std::vector<std::string> listed;
    for (const auto& device : flow->config().dictParama.deviceModelList)
        listed.push_back(device->uuid());
    // The order in which the air reports the nodes is not fixed, so the uuids are sorted before
    // the comparison.
    std::sort(listed.begin(), listed.end());
    // The braces hold two pointers into the array, not two strings, so the vector is built from
    // that range: the three uuids, which already stand in sorted order.
    EXPECT_EQ(listed, (std::vector<std::string> { found, found + 3 })) << "the whole list, though the scan stopped";
    EXPECT_FALSE(discovery->isScanning());
    // The manager's own list is cleared with the scan, so the flow must have taken its copy before
    // that.
    EXPECT_TRUE(discovery->deviceList().empty());
    EXPECT_EQ(page->linkMode(), JVLinkModeBT);
}

TEST_F(BleFlowTest, WithNothingFoundTheEZFlowGoesOnAndWithoutTheNewInteractionItListensForNothing)
{
    auto page = openNewEzProduct();
    ASSERT_TRUE(wifiFlow());
    EXPECT_TRUE(JVADiscoveryManager::sharedInstance()->isScanning()) << "listening while the Wi-Fi is typed";
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(field);
    field->setText(kHomePassword);
    ASSERT_TRUE(tapId("add_device_confirm"));
    // Leaving the Wi-Fi step proves that the confirm was acted on; the checks after it would
    // otherwise pass just as well on a run that never started.
    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->currentStep() != JVAViewTypeNewWiFiPassword; }));
    EXPECT_FALSE(btFlow());
    EXPECT_EQ(page->linkMode(), JVLinkModeEZ) << "nothing heard: the EZ run goes on";
    nav->popToRootViewControllerAnimated(false);
    settle();

    // The earlier page was popped first, so a scan still running here could only be one that the
    // classic page started or the first page left behind.
    openNewEzProduct(false);
    ASSERT_TRUE(wifiFlow());
    EXPECT_FALSE(JVADiscoveryManager::sharedInstance()->isScanning()) << "the classic interaction hands nothing over";
}

TEST_F(BleFlowTest, TheFoundListGathersMeshNodesAndKeepsOthersApart)
{
    // A null record name means that the device advertises "Lamp" and its uuid. Any other value,
    // the empty string included, means that it advertises nothing and the cloud's record holds
    // that value instead.
    struct Found {
        std::uint64_t kind;
        const char* uuid;
        // Advertised without a name: the cloud's record names it.
        const char* recordName = nullptr;
    };
    struct Case {
        const char* name;
        std::vector<Found> found;
        std::vector<std::string> rows;
    };
    // In the second case the kinds come as 2, 4, 2, 8, 2: m2 and m3 join the row m1 opened, so the
    // rows keep the order of the first finds and the title takes m1's name with the count 3. In
    // the last, r2 joins r1's row, while r3 has neither name and falls back to the general one.
    const Case cases[] = {
        { "three BLE+Wi-Fi devices, three rows",
            { { 6, "w1" }, { 6, "w2" }, { 5, "w3" } }, { "Lamp w1", "Lamp w2", "Lamp w3" } },
        { "mesh nodes of one kind in one row with their count, a single node by its name",
            { { 2, "m1" }, { 4, "s1" }, { 2, "m2" }, { 8, "g1" }, { 2, "m3" } },
            { "Lamp m1 (3 devices)", "Lamp s1", "Lamp g1" } },
        { "a device seen twice is listed once", { { 4, "s1" }, { 4, "s1" } }, { "Lamp s1" } },
        { "no advertised name: the record's", { { 2, "r1", "Hall light" }, { 2, "r2" }, { 4, "r3", "" } },
            { "Hall light (2 devices)", "New device" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, because a list keeps what it was given and would gather the
        // next case's nodes into old rows.
        auto list = JVAActivatorScanAddDeviceView::make();
        for (const auto& f : c.found) {
            auto entry = bleFlowEntry(f.kind, f.uuid, f.recordName ? "" : std::string("Lamp ") + f.uuid);
            if (f.recordName)
                entry->deviceModel->setName(f.recordName);
            // The flag asks for gathering and is set for kinds 2 and 8 only. Kind still matters:
            // g1 is flagged too, yet does not join the row of the kind 2 nodes.
            list->handleScanData(entry, f.kind == 2 || f.kind == 8);
        }
        std::vector<std::string> rows;
        for (const auto& row : list->rows())
            rows.push_back(JVAActivatorScanAddDeviceView::rowTitle(row));
        EXPECT_EQ(rows, c.rows);
    }
}

// The found list stands on its card under its title; each kind of device
// is a section of its own in the order the kinds were found, and a row
// picked in a section is that section's device.
TEST_F(BleFlowTest, TheFoundListGroupsKindsIntoSectionsOnItsCard)
{
    auto list = JVAActivatorScanAddDeviceView::make();
    list->setFrame(CGRect::make(0, 64, 375, 603));
    // Kinds arrive as 4, 6, 4, 4. The first section therefore holds a1, a2 and a3 although b1 came
    // in between, and b1 stands alone in the second.
    list->handleScanData(bleFlowEntry(4, "a1", "Lamp a1"), false);
    list->handleScanData(bleFlowEntry(6, "b1", "Plug b1"), false);
    list->handleScanData(bleFlowEntry(4, "a2", "Lamp a2"), false);
    list->handleScanData(bleFlowEntry(4, "a3", "Lamp a3"), false);
    list->layoutIfNeeded();
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3) << "the lamps, found first";
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    struct Case {
        long section, row;
        const char* uuid;
    } cases[] = { { 0, 0, "a1" }, { 0, 2, "a3" }, { 1, 0, "b1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // A table position is turned into an index into the flat list of rows, which is what the
        // view picks by. The sections do not follow the order of arrival, so the row number alone
        // would point at the wrong device.
        auto index = list->rowIndex(NSIndexPath::indexPathForRow_inSection(c.row, c.section));
        ASSERT_TRUE(index);
        EXPECT_EQ(list->rows()[*index].devices.front()->bleAdvModel->uuid, c.uuid);
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(c.row, c.section));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->accessibilityIdentifier(), std::string("activator_bt_add_") + c.uuid);
    }
    // Positions just past the end yield no index instead of a wrong one: row 3 of a section with
    // three rows, and section 2 where only 0 and 1 exist.
    EXPECT_FALSE(list->rowIndex(NSIndexPath::indexPathForRow_inSection(3, 0)));
    EXPECT_FALSE(list->rowIndex(NSIndexPath::indexPathForRow_inSection(0, 2)));

    // The card: 4 from the top, 15 in from each side, the title 50 into it, the list 27 under the title.
    auto card = list->contentView();
    // The width follows from the list's own, 375 less 15 on each side, or 345. The height is taken
    // from the screen and the navigation bar, not from the frame set above.
    EXPECT_EQ(card->frame(), CGRect::make(15, 4, 345, JV_ScreenHeight() - JV_NaviBarHeight() - 40));
    EXPECT_EQ(card->layer()->shadowRadius(), 20);
    EXPECT_EQ(card->layer()->cornerRadius(), 8);
    EXPECT_EQ(list->titleLabel()->superview(), card);
    EXPECT_EQ(list->titleLabel()->frame().minY(), 50);
    EXPECT_EQ(table->frame().minY(), list->titleLabel()->frame().maxY() + 27);
    EXPECT_EQ(table->frame().maxY(), card->bounds().size.height - 15);
}

// Each row of the found list shows its device's picture: the one the search
// found, else its cloud record's, the Bluetooth picture until either comes;
// the list asks the user to choose.
TEST_F(BleFlowTest, TheFoundListsRowsShowTheirDevicesPicture)
{
    auto list = JVAActivatorScanAddDeviceView::make();
    list->setFrame(CGRect::make(0, 0, 375, 600));
    EXPECT_EQ(list->titleLabel()->text(), "Choose the device to add");
    auto found = bleFlowEntry(4, "p1", "Lamp p1");
    // One picture source for each entry: the address from the search for the first, the one in the
    // cloud's record for the second, none for the third.
    found->iconUrl = "https://pictures.kalvor.test/found.png";
    auto recorded = bleFlowEntry(4, "p2", "Lamp p2");
    recorded->deviceModel->setIconUrl("https://pictures.kalvor.test/recorded.png");
    auto bare = bleFlowEntry(4, "p3", "Lamp p3");
    for (const auto& entry : { found, recorded, bare })
        list->handleScanData(entry, false);
    struct Case {
        const char* uuid;
        const char* url;
    } cases[] = { { "p1", "https://pictures.kalvor.test/found.png" }, { "p2", "https://pictures.kalvor.test/recorded.png" },
        { "p3", "" } };
    auto placeholder = UIImage::imageNamed(JVAActivatorScanAddDeviceView::kRowPlaceholder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        std::shared_ptr<UIImageView> icon;
        // A std::function rather than auto, because the lambda calls itself by name to walk down
        // the view tree. The list is not in a window yet, so the search starts at the list itself.
        std::function<void(const std::shared_ptr<UIView>&)> find = [&](const std::shared_ptr<UIView>& v) {
            if (v->accessibilityIdentifier() == std::string("activator_bt_icon_") + c.uuid)
                icon = std::dynamic_pointer_cast<UIImageView>(v);
            for (const auto& sub : v->subviews())
                find(sub);
        };
        find(list);
        ASSERT_TRUE(icon);
        EXPECT_EQ(jv_imageURL(*icon), c.url);
        ASSERT_TRUE(icon->image()) << "a picture shows at once";
        // Compared by content, not by pointer. No download is waited for, so even the rows that
        // have an address must show the placeholder at first.
        EXPECT_EQ(icon->image()->pngData(), placeholder->pngData());
        EXPECT_EQ(icon->frame().width(), 48);
    }
    // A tap anywhere on a row picks it, the button as the rest.
    std::vector<std::size_t> picked;
    list->setOnSelect([&](std::size_t row, const JVActivatorDeviceModelPtr&, std::uint64_t) { picked.push_back(row); });
    // Taps and lookups by identifier go through what is on screen, so the list now needs a visible
    // window and a finished layout.
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(list);
    window->makeKeyAndVisible();
    list->layoutIfNeeded();
    auto second = std::dynamic_pointer_cast<JVScanAddDeviceCell>(UITestDriver::findViewWithAccessibilityIdentifier("activator_bt_add_p2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frame().size.height, JVScanAddDeviceCell::kRowHeight);
    // One tap on the text and one on the button, both in the second row: index 1 is reported
    // twice. A third entry would mean that the button's tap was also counted as a tap on the row.
    ASSERT_TRUE(UITestDriver::tapView(*second->titleLabel()));
    ASSERT_TRUE(UITestDriver::tapView(*second->activeButton()));
    EXPECT_EQ(picked, (std::vector<std::size_t> { 1, 1 }));
    // Hidden at the end, so this window does not stay on screen over what later tests look up.
    window->setHidden(true);
}
