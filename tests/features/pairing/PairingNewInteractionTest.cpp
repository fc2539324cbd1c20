// The new interaction (a product's nProcess) as a user taps through it,
// against the local cloud and a simulated factory-fresh bulb: the Wi-Fi
// step that checks what it hands on, the guide pages or the simple
// prepare step after the token, the progress step that shows the kit's
// stages with its GIF marks, the result step and the home; the step
// orders of EZ and AP, a device's wrong password bringing the Wi-Fi step
// back, other device errors and the countdown's end opening the failure
// page once. The three step views on their own: their checks, stages and
// pages as tables.
#include "tests/features/pairing/PairingHelpKeys.h"
#include "tests/features/pairing/PairingScreenFixture.h"

#include "foundation/date/NSURLJVHelpers.h"

#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
#include "features/pairing/flow/JVAActivatorScanResultView.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVALinkModeView.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/pairing/flow/JVLinkModeWiFiFactory.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingQRStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/WifiSettingsSheet.h"
#include "platform/uikit/controls/UIImageView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tests/platform/media/EncodedVideo.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "uikit/video/JVPlayableAddress.h"
#include "uikit/video/JVVideoPlayerView.h"
#include "tests/support/RecordedURLOpens.h"

// Tests pairing in two ways on one fixture. Flow tests build a product as cloud JSON, enter
// through the router, type a password and follow the step numbers, with either the simulated bulb
// answering or a device error handed straight to the flow's activator callback. View tests make a
// step view without a flow, put it in the window and read its state after taps. Countdowns run on
// the fixture's clock, while network state, alerts, registered services and the recorded help keys
// are shared, so tests set or clear them around their use.
JV_REGISTER_CLASS(PairingHelpKeys);

namespace {

// The void helpers use fatal assertions, which leave only the helper and not the test that called
// it. The helper that returns bool leaves the decision to its caller, which wraps it in an
// assertion of its own.
class PairingNewInteractionTest : public PairingScreenFixture {
protected:
    // Builds a product the way the cloud would send it, with the modes in the order given; the
    // flow starts in the first. With leads, each mode gets two guide pages titled after it, for
    // example "Step 1 of mode 2". Without leads the page list is empty, and the flow then takes
    // the short prepare step even when enableLead is true.
    static Value newProduct(std::initializer_list<int> modes, bool enableLead, bool leads = true)
    {
        Value links = Value::array({});
        for (int m : modes) {
            Value leadList = Value::array({});
            if (leads)
                for (int i = 1; i <= 2; ++i)
                    leadList.append(Value::dict({ { "title", "Step " + std::to_string(i) + " of mode " + std::to_string(m) },
                        { "iconUrl", "Activator.bundle/jv_activator_search_search" } }));
            links.append(Value::dict({ { "linkMode", m }, { "title", m == 1 ? "EZ mode" : "AP mode" }, { "leadList", leadList } }));
        }
        // Each mode has its own button text and tip, so a test can tell from the words on screen
        // which mode's prepare step it is looking at.
        return Value::dict({ { "pid", kProduct }, { "name", "New bulb" }, { "linkModes", links }, { "nProcess", true },
            { "enableLead", enableLead },
            { "display", Value::dict({ { "ezAddBtText", "The light blinks quickly" }, { "ezTip", "Reset the bulb: switch it off and on three times." },
                             { "apAddBtText", "The light blinks slowly" }, { "apTip", "Hold the bulb's button for 5 seconds." } }) } });
    }

    // The router's answer is false when it has nothing against the product, hence ASSERT_FALSE.
    // The later checks make sure a Wi-Fi flow is really on screen, at its first step and with its
    // password field visible, before a test starts typing.
    void openFlow(const Value& product)
    {
        ASSERT_FALSE(JVActivatorRouter::gotoActivator(JVDeviceCategoryModel::fromJSON(product), false));
        settle();
        ASSERT_TRUE(wifiFlow());
        ASSERT_EQ(wifiFlow()->currentStep(), JVAViewTypeNewWiFiPassword) << "the new interaction starts at its Wi-Fi step";
        ASSERT_TRUE(showsId("input_wifi_password"));
    }

    // Gives -1 when no Wi-Fi flow is there, so conditions polled while pages change simply fail to
    // match instead of reading through a null flow.
    int step() { return wifiFlow() ? wifiFlow()->currentStep() : -1; }

    // Types the password and goes on; waits for the token.
    void enterPassword(const std::string& password)
    {
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
        ASSERT_TRUE(field);
        // Typing adds to what the field already holds, and after a wrong password the earlier text
        // is still there, so the field is emptied first.
        field->setText("");
        ASSERT_TRUE(typeInto("input_wifi_password", password));
        // The count covers the whole test, so it is read before the tap. A second call in the same
        // test then waits for a new request and is not satisfied by the first one.
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        ASSERT_TRUE(tapId("add_device_confirm"));
        ASSERT_TRUE(until([&] { return cloud->receivedCount(JarvoSmartActivator::kTokenApi) > asked; }));
        // The request reaching the cloud does not mean that its answer has been handled, so a
        // second wait follows until the flow has left the Wi-Fi step.
        ASSERT_TRUE(until([&] { return step() != JVAViewTypeNewWiFiPassword; }));
        // The next step has slid in.
        settle();
    }

    // The short prepare step: its box ticked, as the user confirms the
    // device is ready, then Next.
    bool confirmSimplePrepare()
    {
        // The box is looked up by its label and can only be tapped once the step has stopped
        // moving. Next stays disabled until the box is ticked, so the order of the two taps
        // matters.
        settle();
        auto box = UITestDriver::findViewWithAccessibilityLabel("Confirm");
        if (!box || !UITestDriver::tapView(*box))
            return false;
        return tapId("light_confirm");
    }

    // Through the two guide pages and their confirmation.
    void passGuide()
    {
        // Relies on the two pages that newProduct makes: the first Next turns to page two, the
        // last page keeps Next disabled until the box is ticked, and the second Next leaves the
        // step. With another number of pages these taps would not fit.
        ASSERT_EQ(step(), JVAViewTypePrepareNew);
        ASSERT_TRUE(tapId("activator_detail_next"));
        ASSERT_TRUE(tapId("activator_detail_sure"));
        ASSERT_TRUE(tapId("activator_detail_next"));
    }

    // Carries just an id, a name and the product, which is enough to call the flow's activator
    // callback as if a device had reported, without any device taking part.
    std::shared_ptr<JarvoSmartDeviceModel> fakeDevice(const std::string& devId)
    {
        return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "name", "Bulb" }, { "productId", kProduct } }));
    }

    // Goes through the whole navigation stack and not just its top, so a second failure page
    // pushed over the first is seen. Each cast that succeeds adds one.
    std::size_t failurePages()
    {
        std::size_t n = 0;
        for (const auto& c : nav->viewControllers())
            n += std::dynamic_pointer_cast<JVActivatorFeedbackVC>(c) != nullptr;
        return n;
    }
};

} // namespace

// Runs the whole path with the simulated device and the right password, so the stages come from
// the kit's own progress and not from calls made by the test. Both the page and the cloud's store
// are checked at the end.
TEST_F(PairingNewInteractionTest, NewEzFromTheWiFiStepThroughTheGuideAndItsStagesToTheHome)
{
    startDevice(deviceOptions("newez001"));
    // Both modes are offered, but EZ comes first and is therefore the one that runs; the guide
    // pages seen later are those of mode 1.
    openFlow(newProduct({ 1, 2 }, true));
    EXPECT_EQ(wifiFlow()->newWifiView()->ssid(), kHomeSsid) << "the joined network";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "new_wifi_step"));

    enterPassword(kHomePassword);
    ASSERT_EQ(step(), JVAViewTypePrepareNew) << "guide pages after the token when the product enables them";
    auto guide = wifiFlow()->detailPrepareView();
    ASSERT_EQ(guide->pageCount(), 2u);
    EXPECT_TRUE(shows("Step 1 of mode 1"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "detail_prepare_step"));
    EXPECT_FALSE(kit->isRunning()) << "nothing goes to the device before the user is ready";
    passGuide();

    ASSERT_EQ(step(), JVAViewTypeNewSearchDevice);
    auto progress = wifiFlow()->nSearchView();
    EXPECT_TRUE(progress->isCounting());
    EXPECT_TRUE(progress->stageMark(0)->isAnimating()) << "the first stage's GIF mark plays";
    EXPECT_GT(progress->stageMark(0)->animatedImage()->frameCount(), 1u);
    // Looked at before the kit's first poll (2 s in): the answer that finds
    // the device stops the count whenever it comes back in real time.
    clock->advance(1);
    EXPECT_EQ(progress->progressText(), "1%");
    EXPECT_EQ(cloud->receivedCount(JVPollDeviceService::kApiName), 0u) << "no poll has gone out yet";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "new_search_step"));

    ASSERT_TRUE(until([&] { return step() == JVAViewTypeAddDeviceResult; }, 60));
    EXPECT_EQ(progress->currentStep(), 3u) << "found, registered, done";
    EXPECT_TRUE(progress->lineFilled(0));
    EXPECT_TRUE(progress->lineFilled(1));
    EXPECT_FALSE(progress->isCounting()) << "the countdown stops with the device";
    // The device id can be worked out from the id the simulated device was started with, so the
    // result page and the cloud's record are compared with a value that neither of them supplied.
    std::string devId = CloudPairingCalls::deviceIdFor("newez001");
    ASSERT_EQ(wifiFlow()->successView()->dataArr().size(), 1u);
    EXPECT_EQ(wifiFlow()->successView()->dataArr()[0].devId, devId);
    // The page could claim success by itself; the cloud's record shows that the device really
    // ended up in this home.
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId);
    ASSERT_TRUE(tapId("succeed_confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() != flowPage(); }));
    EXPECT_FALSE(kit->isRunning());
}

// Walks the flow from the step after the password to the search step, doing at each stop what a
// user would do and writing down the step numbers. The recorded list is then compared as a whole,
// so a step too many, too few or out of order shows.
TEST_F(PairingNewInteractionTest, StepOrdersOfEzAndAp)
{
    struct Case {
        const char* name;
        int mode;
        bool enableLead;
        bool leads;
        std::vector<int> steps;
    } cases[] = {
        { "EZ with guide pages", JVLinkModeEZ, true, true, { JVAViewTypePrepareNew, JVAViewTypeNewSearchDevice } },
        { "EZ, guides off", JVLinkModeEZ, false, true, { JVAViewTypePrepareLead, JVAViewTypeNewSearchDevice } },
        { "AP with guide pages", JVLinkModeAP, true, true, { JVAViewTypePrepareNew, JVAViewTypeDeviceWiFi, JVAViewTypeNewSearchDevice } },
        { "AP without pages", JVLinkModeAP, true, false, { JVAViewTypePrepareLead, JVAViewTypeDeviceWiFi, JVAViewTypeNewSearchDevice } },
    };
    // Keeps the kit's datagrams on loopback; its password is not the one typed.
    startDevice(deviceOptions("order001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An AP row leaves the phone on the device's hotspot and a flow on the stack. Both are put
        // back before the next row, which has to start on the home network from the root page.
        network->setState(NetworkState::viaWiFi(homeWifi()));
        nav->popToRootViewControllerAnimated(false);
        settle();
        openFlow(newProduct({ c.mode }, c.enableLead, c.leads));
        enterPassword("not-the-password");
        // For "AP with guide pages" the list starts with the prepare step, gains the device Wi-Fi
        // step once the guide is passed, and then the search step, where the loop ends with three
        // entries. The limit of five stops a flow that goes round without ever reaching the
        // search.
        std::vector<int> seen { step() };
        while (seen.back() != JVAViewTypeNewSearchDevice && seen.size() < 5) {
            int at = seen.back();
            if (at == JVAViewTypePrepareNew) {
                passGuide();
            } else if (at == JVAViewTypePrepareLead) {
                EXPECT_EQ(wifiFlow()->simplePrepareView()->helpLabel()->text(), c.leads ? "Step-by-step guide" : "How do I reset it?")
                    << "the guide pages announced where there are some";
                ASSERT_TRUE(confirmSimplePrepare());
            } else if (at == JVAViewTypeDeviceWiFi) {
                // Back in the app on the device's hotspot: it hands over by itself.
                WifiNetwork hotspot { "Nuvalo-9F00", "02:00:00:00:00:02" };
                hotspot.open = true;
                hotspot.interfaceAddress = "127.0.0.1";
                // The network changes before the app becomes active, because it is the return to
                // the app that makes the step look at the network. The app resigns afterwards so
                // that the next row can become active again.
                network->setState(NetworkState::viaWiFi(hotspot));
                UIApplication::sharedApplication()->becomeActive();
                EXPECT_TRUE(until([&] { return step() != JVAViewTypeDeviceWiFi; }, 10));
                UIApplication::sharedApplication()->resignActive();
            } else {
                // A step without a rule here ends the test at once, since repeating the loop could
                // not move the flow on.
                FAIL() << "unexpected step " << at;
            }
            settle();
            seen.push_back(step());
        }
        EXPECT_EQ(seen, c.steps);
    }
}

// The switcher sits in the bar on the prepare steps only; its menu drops
// under it, a tap beside closes it and changes nothing, a choice restarts
// the flow in that mode, carries what was typed and says so in a toast.
TEST_F(PairingNewInteractionTest, TheSwitcherOnThePrepareStepsRestartsTheFlowInTheChosenMode)
{
    startDevice(deviceOptions("switch02"));
    // The product needs two modes for there to be a choice, and the guides are off so that the
    // password leads to the short prepare step.
    openFlow(newProduct({ 1, 2 }, false));
    auto switcher = flowPage()->linkModeView();
    ASSERT_TRUE(switcher);
    EXPECT_FALSE(showsId("activator_linkmode_switch")) << "not on the Wi-Fi step";
    enterPassword("typed-before");
    ASSERT_EQ(step(), JVAViewTypePrepareLead);
    ASSERT_TRUE(showsId("activator_linkmode_switch"));
    EXPECT_TRUE(shows("Switch mode"));
    // Rows follow the order of the product's link modes: 0 is EZ here and 1 is AP, which is what
    // the check after the switch expects.
    EXPECT_EQ(switcher->selectRow(), 0);

    ASSERT_TRUE(tap("Switch mode"));
    ASSERT_TRUE(switcher->menu());
    settle(JVALinkModeView::kAnimation);
    auto menu = switcher->menu()->menuView();
    auto window = UIApplication::sharedApplication()->keyWindow();
    // The control and the menu have different parents, so both frames are converted to window
    // coordinates before their edges are compared.
    CGRect control = switcher->superviewPointer()->convertRect_toView(switcher->frame(), window.get());
    CGRect shown = menu->superviewPointer()->convertRect_toView(menu->frame(), window.get());
    EXPECT_NEAR(shown.minY(), control.maxY() + 5, 0.5) << "under the control, below its arrow";
    EXPECT_NEAR(shown.maxX(), window->bounds().width() - 15, 0.5);
    EXPECT_TRUE(shows("EZ mode"));
    EXPECT_TRUE(shows("AP mode"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "switcher_menu"));

    // A tap beside the menu closes it and changes nothing.
    ASSERT_TRUE(static_cast<bool>(UITestDriver::tapAtPoint({ 40, 600 })));
    EXPECT_FALSE(switcher->menu());
    settle(JVALinkModeView::kAnimation);
    EXPECT_EQ(flowPage()->linkMode(), JVLinkModeEZ);
    EXPECT_EQ(step(), JVAViewTypePrepareLead);

    auto before = flowPage()->flow();
    // Token and request count are read before the switch. An unchanged token alone could come from
    // the cloud giving the same one twice; the unchanged count shows that it was not asked at all.
    std::string token = before->config().token;
    ASSERT_FALSE(token.empty());
    std::size_t tokens = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
    ASSERT_TRUE(tap("Switch mode"));
    settle(JVALinkModeView::kAnimation);
    ASSERT_TRUE(tap("AP mode"));
    EXPECT_FALSE(switcher->menu());
    EXPECT_EQ(flowPage()->linkMode(), JVLinkModeAP);
    EXPECT_NE(flowPage()->flow(), before) << "a new flow";
    EXPECT_EQ(switcher->selectRow(), 1);
    EXPECT_TRUE(shows(jv_pairingFormat(jv_localized("config_switch_mode"), "AP mode")));
    // The other mode's prepare step, in the same run: its token, no new one.
    EXPECT_EQ(step(), JVAViewTypePrepareLead);
    EXPECT_TRUE(showsId("activator_linkmode_switch")) << "still a prepare step";
    EXPECT_EQ(wifiFlow()->config().token, token);
    EXPECT_EQ(wifiFlow()->config().password, "typed-before");
    EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), tokens);
    // Its Next goes on as AP does: onto the device's hotspot.
    wifiFlow()->nextAction();
    settle();
    EXPECT_EQ(step(), JVAViewTypeDeviceWiFi);
}

// With enableLead off the flow stops at the short step, yet the product still has guide pages. The
// help link reaches them, and finishing them goes on to the search just as finishing the short
// step would.
TEST_F(PairingNewInteractionTest, TheSimpleStepsHelpOpensTheGuidePages)
{
    startDevice(deviceOptions("simple01"));
    openFlow(newProduct({ 1 }, false));
    enterPassword("not-the-password");
    ASSERT_EQ(step(), JVAViewTypePrepareLead);
    auto simple = wifiFlow()->simplePrepareView();
    ASSERT_TRUE(simple);
    // Next waits for the user's tick; the box and its sentence both toggle it.
    EXPECT_FALSE(simple->nextButton()->isEnabled());
    ASSERT_TRUE(tapId("light_confirm"));
    EXPECT_EQ(step(), JVAViewTypePrepareLead) << "nothing before the tick";
    ASSERT_TRUE(UITestDriver::tapViewWithText("The light blinks quickly"));
    EXPECT_TRUE(simple->nextButton()->isEnabled());
    // The sentence ticked the box and this tap on the box unticks it again, which shows that both
    // work on one state and that Next follows it in either direction.
    ASSERT_TRUE(UITestDriver::tapView(*simple->sureTipsView()));
    EXPECT_FALSE(simple->nextButton()->isEnabled());
    EXPECT_TRUE(simple->playBtn()->isHidden()) << "no video guide";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Step-by-step guide"));
    settle();
    EXPECT_EQ(step(), JVAViewTypePrepareNew);
    // The step was opened from the help link, but it still has the same two pages, so the usual
    // helper can walk through it.
    passGuide();
    EXPECT_EQ(step(), JVAViewTypeNewSearchDevice);
}

TEST_F(PairingNewInteractionTest, TheShortPrepareStepShowsTheModesPictureFromTheCloud)
{
    // Pictures come through the app's session to the cloud, as in the app.
    JVWebImageAppSession::install();
    // The session provider and the picture caches belong to a shared manager. Clearing them in a
    // destructor also covers the ways out through a failed assertion, so no later test finds this
    // test's session or pictures.
    struct Uninstall {
        ~Uninstall()
        {
            JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
            JVWebImageManager::sharedManager()->memoryCache()->removeAll();
            JVWebImageManager::sharedManager()->diskCache()->removeAll();
        }
    } uninstall;
    Value product = newProduct({ 1 }, false, false);
    Value display = product["display"];
    display.set("ezTipIconUrl", CloudPictures::url(*cloud, "device_plug.png"));
    // The address is added to a separate value, which is then set on the product again, because
    // the flow is made from the product.
    product.set("display", display);
    openFlow(product);
    enterPassword("not-the-password");
    ASSERT_EQ(step(), JVAViewTypePrepareLead);
    auto simple = wifiFlow()->simplePrepareView();
    ASSERT_TRUE(simple);
    EXPECT_TRUE(UITestDriver::findViewWithText("Reset the bulb: switch it off and on three times."));
    // The picture arrives from the cloud some time after the step appears. Waiting for an image in
    // a view that is no longer hidden covers both the download and its display.
    ASSERT_TRUE(until([&] { return simple->imageView()->image() && !simple->imageView()->isHidden(); }, 10))
        << "the cloud's picture of the mode: " << simple->prepareModel().iconUrl << " image " << (simple->imageView()->image() != nullptr);
    settle();
    // An image in a view without height would still be invisible, so the layout has to have made
    // room for it.
    EXPECT_GT(simple->imageView()->frame().size.height, 0);
}

TEST_F(PairingNewInteractionTest, TheHelpLinksOpenTheRouterPageAndTheModesGuide)
{
    // The list of opened keys is static and outlasts a test, so it starts empty here; the
    // comparison below is with the whole list.
    PairingHelpKeys::opened.clear();
    // Registering the recorder under the domain protocol's name makes the help links end in its
    // list, where the test can read which page was asked for.
    JVModule::registService(PairingHelpKeys::kClassName, JVDomainQueryProtocol::kProtocolName);
    Value product = newProduct({ 1 }, false, false);
    // This replaces the whole display entry, so the tips set by newProduct are gone and only the
    // help address remains. With no guide pages either, the help link has nothing but that address
    // to open.
    product.set("display", Value::dict({ { "ezHelpUrl", "https://localhost/pages/pairing-guide" } }));
    openFlow(product);
    ASSERT_TRUE(tapId("activator_wifi_router_help"));
    EXPECT_EQ(PairingHelpKeys::opened, std::vector<std::string> { "Router_help" });
    enterPassword("not-the-password");
    ASSERT_EQ(step(), JVAViewTypePrepareLead);
    ASSERT_TRUE(UITestDriver::tapViewWithText("How do I reset it?"));
    settle();
    auto guide = std::dynamic_pointer_cast<JVIndicatorLightViewController>(nav->topViewController());
    ASSERT_TRUE(guide) << "no guide pages: the mode's help page";
    EXPECT_TRUE(guide->goBack()) << "over the running flow, which carries on";
    EXPECT_EQ(step(), JVAViewTypePrepareLead);
    // The mapping is checked directly for keys the taps above do not reach. A number without a
    // page, such as 7, gives an empty key.
    EXPECT_EQ(JVLinkModeFactory::helpPageKey(JVActivatorHelpNetworkFailure), "Network_failure");
    EXPECT_EQ(JVLinkModeFactory::helpPageKey(JVActivatorHelpFaq), "faq");
    EXPECT_EQ(JVLinkModeFactory::helpPageKey(1), "judge_url");
    EXPECT_EQ(JVLinkModeFactory::helpPageKey(7), "");
}

// Hands errors to the flow's callback so that their kind and timing are certain. A wrong password
// is something the user can mend, so it leads back to the input; any other error ends the run on a
// failure page. The second half starts from the returned Wi-Fi step, which shows that the flow can
// run again.
TEST_F(PairingNewInteractionTest, AWrongPasswordBringsTheWiFiStepBackAndOtherDeviceErrorsTheFailurePageOnce)
{
    startDevice(deviceOptions("wrongpw0"));
    openFlow(newProduct({ 1 }, false, false));
    enterPassword("not-the-password");
    ASSERT_TRUE(confirmSimplePrepare());
    ASSERT_EQ(step(), JVAViewTypeNewSearchDevice);
    auto flow = wifiFlow();
    auto activator = JarvoSmartActivator::sharedInstance();
    // A report without an error only moves the stage on. It comes first so that the password error
    // arrives in the middle of a run and not before any progress.
    flow->activator_didReceiveDevice_step_error(*activator, fakeDevice("wrongpw1"), 1, std::nullopt);
    EXPECT_EQ(flow->nSearchView()->currentStep(), 1u);
    flow->activator_didReceiveDevice_step_error(*activator, fakeDevice("wrongpw1"), 3,
        NSError("JVDeviceConfigError", kJVDeviceWrongPasswordError, "wrong password"));
    settle();
    ASSERT_EQ(step(), JVAViewTypeNewWiFiPassword);
    EXPECT_TRUE(flow->newWifiView()->isPasswordWrong());
    EXPECT_TRUE(shows("The device could not join: the Wi-Fi password is wrong"));
    EXPECT_EQ(flow->newWifiView()->password(), "not-the-password") << "what the user typed stays to be mended";
    EXPECT_FALSE(kit->isRunning());
    // The password error must not open a failure page as well, or the user would be shown two
    // answers to one problem.
    EXPECT_EQ(failurePages(), 0u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "new_wifi_step_wrong_password"));

    enterPassword("still-not-it");
    ASSERT_TRUE(confirmSimplePrepare());
    ASSERT_EQ(step(), JVAViewTypeNewSearchDevice);
    NSError other("JVDeviceConfigError", 5, "the device found no router");
    // The same error is reported for two different devices before the screen settles. One page is
    // expected all the same, so the limit holds for the run and not for a single device.
    flow->activator_didReceiveDevice_step_error(*activator, fakeDevice("wrongpw1"), 3, other);
    flow->activator_didReceiveDevice_step_error(*activator, fakeDevice("wrongpw2"), 3, other);
    settle();
    EXPECT_EQ(failurePages(), 1u) << "the failure reaches the user once";
    auto title = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "The router gave the device no address") << "the device's own reason";
    EXPECT_FALSE(flow->nSearchView()->isCounting());
}

// Each row runs the flow up to the search, reports one error code and follows both buttons of the
// page that opens. All rows share one flow page, so every row has to end back at the Wi-Fi step,
// where the next one begins.
TEST_F(PairingNewInteractionTest, EachDeviceErrorOpensItsOwnPageWhoseButtonsHelpOrStartAgain)
{
    PairingHelpKeys::opened.clear();
    JVModule::registService(PairingHelpKeys::kClassName, JVDomainQueryProtocol::kProtocolName);
    struct Case {
        // The code is what the device reports, and the type is the kind of page it belongs to. An
        // empty title goes with an empty help key: code 1 has a type, but no text and no actions.
        long code;
        std::uint64_t type;
        const char* title;
        // The first button's help page (none: the code has no description).
        const char* help;
    } cases[] = {
        { 1, 1, "", "" },
        { 2, 2, "The device cannot find the router", "Router_help" },
        { 4, 4, "The device cannot connect to the router", "Network_failure" },
        { 5, 5, "The router gave the device no address", "Network_failure" },
        { 6, 6, "The device cannot reach the cloud", "Network_failure" },
        // Anything above 5, or a negative code read unsigned, is type 6.
        { 9, 6, "The device cannot reach the cloud", "Network_failure" },
        { -2, 6, "The device cannot reach the cloud", "Network_failure" },
    };
    startDevice(deviceOptions("cfgerr00"));
    openFlow(newProduct({ 1, 2 }, false, false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        enterPassword("not-the-password");
        ASSERT_TRUE(confirmSimplePrepare());
        ASSERT_EQ(step(), JVAViewTypeNewSearchDevice);
        auto flow = wifiFlow();
        // Each row gets a device id of its own, so no row's report can be taken for a repeat of
        // the one before.
        auto device = fakeDevice("cfgerr" + std::to_string(c.code));
        flow->activator_didReceiveDevice_step_error(*JarvoSmartActivator::sharedInstance(), device, 3,
            NSError("JVDeviceConfigError", c.code, "the device could not join"));
        settle();
        ASSERT_EQ(failurePages(), 1u);
        auto page = std::dynamic_pointer_cast<JVActivatorFeedbackVC>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->type(), 1);
        EXPECT_EQ(page->customTitle(), c.title);
        EXPECT_FALSE(kit->isRunning());
        // A described error, such as code 2, shows its title and has a first button that opens
        // "Router_help". Code 1 has no description: the FAQ link is offered instead, and the two
        // buttons do nothing.
        bool described = std::string(c.help) != "";
        EXPECT_EQ(showsId("activator_failure_help"), !described) << "a described error needs no FAQ";
        // Cleared in every row just before the tap, so the list holds what this one button opened
        // and nothing from earlier rows.
        PairingHelpKeys::opened.clear();
        ASSERT_TRUE(tapId("activator_failure_retry"));
        settle();
        EXPECT_EQ(PairingHelpKeys::opened, described ? std::vector<std::string> { c.help } : std::vector<std::string> {});
        // "Retry": the same mode from its Wi-Fi step.
        ASSERT_TRUE(tapId("activator_failure_other"));
        settle();
        // Without a description "Retry" leaves the page standing. The test then goes back by hand
        // and sets the mode, which starts the flow again at its Wi-Fi step, so the checks below
        // hold for both kinds of row.
        if (!described) {
            EXPECT_EQ(failurePages(), 1u) << "no action without a description";
            nav->popToViewController(flowPage(), false);
            flowPage()->setLinkMode(JVLinkModeEZ);
            settle();
        }
        ASSERT_EQ(nav->topViewController(), flowPage());
        EXPECT_EQ(flowPage()->linkMode(), JVLinkModeEZ);
        EXPECT_EQ(step(), JVAViewTypeNewWiFiPassword);
        EXPECT_EQ(failurePages(), 0u);
    }
    // The counter is kept as text and grows by one for each EZ failure page: the seven rows open
    // seven pages, so "7" is expected. This holds only if the count starts from nothing.
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(JVActivatorFeedbackVC::kEzCountKey).stringValue(), std::to_string(std::size(cases)))
        << "each EZ failure page counts, a device's error page too";
}

// The device is given a password that does not let it join, so nothing ends the search before the
// countdown does.
TEST_F(PairingNewInteractionTest, TheCountdownEndsInTheFailurePageOnceAfterAHundredSeconds)
{
    startDevice(deviceOptions("silent01"));
    openFlow(newProduct({ 1, 2 }, false, false));
    enterPassword("not-the-password");
    ASSERT_TRUE(confirmSimplePrepare());
    auto progress = wifiFlow()->nSearchView();
    ASSERT_TRUE(progress);
    // Half of the time is used up before the second start. If the first timer were still running,
    // the count would go up twice a second and pass 99 well before the next check.
    clock->advance(50);
    progress->timerStart();
    EXPECT_EQ(progress->timePro(), 0) << "a second start counts from 0 again";
    // The odd half second keeps the check clear of a tick: 99 ticks have passed and the hundredth
    // is still due, so the page must not be open yet. One more second brings that tick.
    clock->advance(99.5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(progress->progressText(), "99%") << "one count per second, one timer";
    EXPECT_EQ(failurePages(), 0u);
    clock->advance(1);
    settle();
    EXPECT_EQ(failurePages(), 1u);
    EXPECT_FALSE(progress->isCounting());
    EXPECT_TRUE(std::dynamic_pointer_cast<JVActivatorFeedbackVC>(nav->topViewController())->showTwoBtn())
        << "EZ offers AP when the product has it";
    // Longer than another full countdown, so a timer still running after the failure would have
    // opened a second page by now.
    clock->advance(120);
    settle();
    EXPECT_EQ(failurePages(), 1u);
}

// Every input goes through both Wi-Fi steps, so the two cannot drift apart in what they let
// through. An alert only holds the input back: its go-on button must hand over exactly the name
// and password that were entered.
TEST_F(PairingNewInteractionTest, BothWiFiStepsCheckWhatTheyHandOn)
{
    // The rows mark the edges of each check. "Home-5G" and "home5ghz" count as 5 GHz names while
    // "5G-Home" does not, and "esp_1234" is taken for a device's hotspot while "SmartLife-ESP" is
    // not.
    struct Case {
        const char* name;
        std::string ssid;
        std::string password;
        std::string alert; // the localisation key of the alert's title; "" hands over
        std::string goOn;  // the alert's button that hands over anyway
    } cases[] = {
        { "home network", "Home", "secret", "", "" },
        { "5 GHz by its name", "Home-5G", "secret", "ez_notSupport_5G_tip", "ez_notSupport_5G_continue" },
        { "5ghz in lower case", "home5ghz", "secret", "ez_notSupport_5G_tip", "ez_notSupport_5G_continue" },
        { "5G only at the front", "5G-Home", "secret", "", "" },
        { "no password", "Home", "", "jv_add_network_nocode", "jv_add_network_nocode_goon" },
        { "esp only inside the name", "SmartLife-ESP", "secret", "", "" },
        { "an esp hotspot", "esp_1234", "secret", "jv_add_wifi_ap", "jv_add_network_isap_confirm" },
        { "a brand hotspot", "Nuvalo_9F00", "secret", "jv_add_wifi_ap", "jv_add_network_isap_confirm" },
        { "a space in the password", "Home", "se cret", "jv_add_network_blank", "jv_add_network_nocode_goon" },
    };
    // The classic step and the new interaction's: the same checks, the same alerts.
    struct Step {
        const char* name;
        const char* confirm;
        // Hides what differs between the two views, such as the classic setSsid with its second
        // argument, so that one loop can drive both.
        std::function<std::shared_ptr<UIView>(const Case&, std::function<void(const std::string&, const std::string&)>)> make;
        std::function<bool(const std::shared_ptr<UIView>&)> indicating;
    } steps[] = {
        { "new interaction", "add_device_confirm",
            [](const Case& c, auto next) {
                auto view = JVAActivatorNewWiFiPdView::make();
                view->setSsid(c.ssid);
                view->setPassword(c.password);
                view->setOnNext(next);
                return std::static_pointer_cast<UIView>(view);
            },
            [](const auto& v) { return std::static_pointer_cast<JVAActivatorNewWiFiPdView>(v)->isIndicating(); } },
        { "classic", "add_device_confirm",
            [](const Case& c, auto next) {
                auto view = JVAActivatorWiFiPasswordView::make();
                view->setSsid(c.ssid, false);
                view->setPassword(c.password);
                view->setOnNext(next);
                return std::static_pointer_cast<UIView>(view);
            },
            [](const auto& v) { return std::static_pointer_cast<JVAActivatorWiFiPasswordView>(v)->isIndicating(); } },
    };
    for (const auto& step : steps) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(step.name) + ": " + c.name);
            // Collects every hand-over and not just the last, so a step that handed over twice
            // would fail the size check.
            std::vector<std::pair<std::string, std::string>> handed;
            auto view = step.make(c, [&](const std::string& s, const std::string& p) { handed.emplace_back(s, p); });
            view->setFrame(window->bounds());
            window->addSubview(view);
            settle(0.1);
            ASSERT_TRUE(tapId(step.confirm));
            if (c.alert.empty()) {
                ASSERT_EQ(handed.size(), 1u);
                EXPECT_EQ(handed[0], std::make_pair(c.ssid, c.password));
            } else {
                EXPECT_TRUE(handed.empty());
                EXPECT_FALSE(step.indicating(view)) << "no spinner under an alert";
                std::string title = jv_localized(c.alert);
                // The hotspot title has a "%s" for the network name, which is filled in before the
                // comparison: for "esp_1234" the alert must show that name in its text. The other
                // titles are compared as they are.
                EXPECT_TRUE(shows(c.alert == "jv_add_wifi_ap" ? title.replace(title.find("%s"), 2, c.ssid) : title));
                // Going on anyway hands the same over.
                ASSERT_TRUE(tap(jv_localized(c.goOn)));
                settle(0.5);
                ASSERT_EQ(handed.size(), 1u);
                EXPECT_EQ(handed[0], std::make_pair(c.ssid, c.password));
            }
            // An alert is not part of the step view and would stay when the view is removed,
            // covering the next row's button.
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            view->removeFromSuperview();
            settle();
        }
    }
}

TEST_F(PairingNewInteractionTest, OffTheNetworkBothWiFiStepsSayWhyAndHandNothingOver)
{
    // Only the row without any network holds the input back and shows the reason. On cellular the
    // tap hands over as it does on Wi-Fi, and the message must not appear.
    struct Case {
        const char* name;
        NetworkState state;
        bool handed;
    } cases[] = {
        { "no network at all", NetworkState::notReachable(), false },
        { "cellular only", NetworkState::viaWWAN("LTE"), true },
    };
    struct Step {
        const char* name;
        const char* confirm;
        std::function<std::shared_ptr<UIView>(std::function<void()>)> make;
    } steps[] = {
        { "new interaction", "add_device_confirm",
            [](std::function<void()> next) {
                auto view = JVAActivatorNewWiFiPdView::make();
                view->setSsid("Home");
                view->setPassword("secret");
                view->setOnNext([next](const std::string&, const std::string&) { next(); });
                return std::static_pointer_cast<UIView>(view);
            } },
        { "classic", "add_device_confirm",
            [](std::function<void()> next) {
                auto view = JVAActivatorWiFiPasswordView::make();
                view->setSsid("Home", false);
                view->setPassword("secret");
                view->setOnNext([next](const std::string&, const std::string&) { next(); });
                return std::static_pointer_cast<UIView>(view);
            } },
    };
    for (const auto& step : steps) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(step.name) + ": " + c.name);
            int handed = 0;
            auto view = step.make([&] { ++handed; });
            view->setFrame(window->bounds());
            window->addSubview(view);
            settle(0.1);
            // The network goes only after the view is on screen, so the step has to judge by the
            // state at the tap and not by what it saw when it was made.
            network->setState(c.state);
            settle(0.1);
            ASSERT_TRUE(tapId(step.confirm));
            EXPECT_EQ(handed, c.handed ? 1 : 0);
            EXPECT_EQ(shows("The phone is not on Wi-Fi. Join the Wi-Fi the device should use first."), !c.handed) << "the reason, when nothing goes on";
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            // Wi-Fi is back before the next row makes its view, so every row starts from the same
            // state.
            network->setState(NetworkState::viaWiFi(homeWifi()));
            view->removeFromSuperview();
            settle();
        }
    }
}

// Follows one alert through its life for each step: absent on Wi-Fi, shown when the step is made
// off Wi-Fi, shown again each time the app comes back, and gone once Wi-Fi is joined or the user
// cancels.
TEST_F(PairingNewInteractionTest, OffWiFiBothStepsSaySoUntilThePhoneIsOnWiFiAgain)
{
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    // Addresses the app would open are collected here, so the test can check the settings address,
    // and also that cancel adds none.
    testsupport::RecordedURLOpens opens;
    auto& opened = opens.urls;
    const std::string title = jv_localized("jv_ez_current_no_wifi");
    std::vector<std::pair<const char*, std::function<std::shared_ptr<UIView>()>>> steps = {
        { "new interaction", [] { return std::static_pointer_cast<UIView>(JVAActivatorNewWiFiPdView::make()); } },
        { "classic", [] { return std::static_pointer_cast<UIView>(JVAActivatorWiFiPasswordView::make()); } },
    };
    for (const auto& [name, make] : steps) {
        SCOPED_TRACE(name);
        opened.clear();
        network->setState(NetworkState::viaWiFi(homeWifi()));
        auto onWifi = make();
        window->addSubview(onWifi);
        settle();
        EXPECT_FALSE(shows(title)) << "on Wi-Fi the step says nothing";
        // The first view is removed and released before the network changes, so the alert looked
        // for next can only come from the second view.
        onWifi->removeFromSuperview();
        onWifi.reset();
        settle();

        network->setState(NetworkState::viaWWAN("LTE"));
        settle();
        auto view = make();
        view->setFrame(window->bounds());
        window->addSubview(view);
        settle();
        ASSERT_TRUE(shows(title)) << "made off Wi-Fi, the step says so";
        EXPECT_TRUE(shows("Cancel"));
        ASSERT_TRUE(tap(jv_localized("jv_ap_connect_go")));
        EXPECT_EQ(opened, std::vector<std::string> { jv_appPrefsWifi() }) << "its button opens the Wi-Fi settings";
        EXPECT_FALSE(shows(title));

        // Back in the app, still off Wi-Fi: it says so again, once.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
        settle();
        EXPECT_TRUE(shows(title));
        // Posted a second time while the alert is still up. If that stacked another alert, the
        // single cancel below would leave one showing.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
        settle();
        ASSERT_TRUE(tap(jv_localized("action_cancel")));
        EXPECT_FALSE(shows(title)) << "one alert at a time: cancel leaves none";
        EXPECT_EQ(opened.size(), 1u) << "cancel opens nothing";
        // Joining Wi-Fi takes it away by itself.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
        settle();
        ASSERT_TRUE(shows(title));
        // No button is tapped this time: the network change alone has to take the alert away.
        network->setState(NetworkState::viaWiFi(homeWifi()));
        settle();
        EXPECT_FALSE(shows(title)) << "on Wi-Fi again the alert goes";
        view->removeFromSuperview();
        settle();
    }
    app->setURLOpener(nullptr);
}

TEST_F(PairingNewInteractionTest, TheClassicWiFiStepsEyeShowsThePasswordAndItsSwitchOpensTheWifiSettings)
{
    auto view = JVAActivatorWiFiPasswordView::make();
    view->setFrame(window->bounds());
    window->addSubview(view);
    view->setSsid("Home", false);
    view->setPassword("kalvor-wifi");
    settle(0.1);
    EXPECT_TRUE(view->passwordShown()) << "the password shows in clear at first";
    ASSERT_TRUE(tapId("activator_wifi_eye"));
    EXPECT_FALSE(view->passwordShown());
    ASSERT_TRUE(tapId("activator_wifi_eye"));
    EXPECT_TRUE(view->passwordShown());

    // From the top: the name with its switch button, a line, the password
    // with its eye, and Confirm at the card's foot.
    auto frameOf = [&](const char* id) {
        auto v = UITestDriver::findViewWithAccessibilityIdentifier(id);
        // A view that is not found gives an empty rectangle, so the layout checks below fail with
        // numbers and nothing is read through a null pointer.
        return v ? v->convertRect_toView(v->bounds(), view.get()) : CGRect {};
    };
    CGRect name = frameOf("activator_wifi_ssid"), sw = frameOf("activator_wifi_switch");
    CGRect password = frameOf("input_wifi_password"), eye = frameOf("activator_wifi_eye");
    CGRect next = frameOf("add_device_confirm");
    EXPECT_EQ(sw.size.width, 24);
    EXPECT_NEAR(sw.midY(), name.midY(), 0.5);
    EXPECT_NEAR(eye.minY(), password.minY(), 0.5);
    // The gap must be more than twice 13, which leaves room for the line itself between the two
    // distances.
    EXPECT_LT(name.maxY() + 26, password.minY()) << "the line sits 13 points from each field";
    EXPECT_NEAR(next.minY() - password.minY(), 83, 0.5);
    auto nameField = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("activator_wifi_ssid"));
    ASSERT_TRUE(nameField && nameField->superview());
    CGRect card = nameField->superview()->frame();
    EXPECT_NEAR(card.maxY() - next.maxY(), 40, 1) << "Confirm stands 40 points above the card's foot";
    EXPECT_NEAR(card.minX(), 15, 0.5);
    EXPECT_EQ(nameField->text(), "Home");
    // The fallback is the opposite of the expected answer, here and in the check after it, so a
    // step that gives no answer at all fails instead of passing by chance.
    EXPECT_FALSE(view->textFieldShouldBeginEditing(*nameField).value_or(true)) << "the phone's network is not typed over";
    view->setSsid("", false);
    EXPECT_TRUE(view->textFieldShouldBeginEditing(*nameField).value_or(false)) << "without one the user names it";

    view->setSsid("Home", false);
    ASSERT_TRUE(tapId("activator_wifi_switch"));
    settle(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<WifiSettingsSheet>(JV_TopViewController()));
    ASSERT_TRUE(tapId("wifi_sheet_done"));
    settle(1);
    view->removeFromSuperview();
}

// On Wi-Fi with a name the phone cannot read, the classic step says so in
// its tip box above the password and the switch button steps aside; off
// Wi-Fi, or with the name read, the box goes and the button is back.
TEST_F(PairingNewInteractionTest, TheClassicWiFiStepAsksForANameThePhoneCannotRead)
{
    // The environment keeps a reference to this variable, so each row can change the answer
    // without installing anything again. The environment must be reset before the variable goes
    // out of scope.
    bool onWifi = true;
    auto environment = JVSearchActivatorEnvironment::current();
    environment.isOnWifi = [&onWifi] { return onWifi; };
    JVSearchActivatorEnvironment::install(environment);
    auto view = JVAActivatorWiFiPasswordView::make();
    view->setFrame(window->bounds());
    window->addSubview(view);
    const std::string tip = jv_localized("config_no_wifi_tips");
    struct Case {
        bool onWifi;
        const char* ssid;
        bool tipShown;
    };
    for (const Case& c : { Case { true, "", true }, Case { false, "", false }, Case { true, "Home", false } }) {
        SCOPED_TRACE(std::string(c.onWifi ? "on Wi-Fi, " : "off Wi-Fi, ") + (*c.ssid ? c.ssid : "no name"));
        // The flag changes before the name is set, so the view meets the new name with the
        // matching Wi-Fi state already in place.
        onWifi = c.onWifi;
        view->setSsid(c.ssid, false);
        settle(0.1);
        EXPECT_EQ(shows(tip), c.tipShown);
        EXPECT_EQ(showsId("activator_wifi_switch"), !c.tipShown);
        if (c.tipShown) {
            auto box = UITestDriver::findViewWithText(tip);
            auto password = UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password");
            if (!box || !password) {
                // Recorded without leaving the test, so the clean-up after the loop still runs and
                // the installed environment does not outlive the flag it refers to.
                ADD_FAILURE() << "no tip box or no password field";
                continue;
            }
            // Converting to a null view gives window coordinates, which lets two views with
            // different parents be compared.
            EXPECT_LT(box->convertRect_toView(box->bounds(), nullptr).maxY(),
                password->convertRect_toView(password->bounds(), nullptr).minY())
                << "the tip stands above the password";
        }
    }
    view->removeFromSuperview();
    JVSearchActivatorEnvironment::reset();
}

TEST_F(PairingNewInteractionTest, TheWiFiStepsLengthRuleAndTheNetworkName)
{
    openFlow(newProduct({ 1 }, false, false));
    auto view = wifiFlow()->newWifiView();
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    field->setText("");
    // Exactly 58 characters must still be accepted; the single "b" typed next is the first one
    // over the limit. Typing it succeeds as an action, so only the unchanged password shows that
    // it was refused.
    ASSERT_TRUE(typeInto("input_wifi_password", std::string(58, 'a')));
    EXPECT_EQ(view->password().size(), 58u);
    ASSERT_TRUE(typeInto("input_wifi_password", "b"));
    EXPECT_EQ(view->password(), std::string(58, 'a')) << "the 59th character is refused";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The phone's own network is not typed over; without one the user names it.
    auto name = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("activator_wifi_ssid"));
    ASSERT_TRUE(name);
    EXPECT_FALSE(view->textFieldShouldBeginEditing(*name).value_or(true));
    // Clearing the name stands for a phone that reports no network. The name field then opens for
    // typing and Next is disabled until a name is there, as "Garden" shows.
    view->setSsid("");
    EXPECT_TRUE(view->textFieldShouldBeginEditing(*name).value_or(true));
    EXPECT_FALSE(view->nextEnabled()) << "no network, no Next";
    ASSERT_TRUE(typeInto("activator_wifi_ssid", "Garden"));
    EXPECT_TRUE(view->nextEnabled());
}

// A saved password may fill an empty field but may not replace what the user typed. The same
// network, "Garden", is joined twice, once with text in the field and once without, and only the
// second time does its stored password appear.
TEST_F(PairingNewInteractionTest, ANetworkChangeNamesTheNewNetworkAndKeepsWhatWasTyped)
{
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun("Garden", "garden-pw"));
    openFlow(newProduct({ 1 }, false, false));
    auto view = wifiFlow()->newWifiView();
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    field->setText("");
    ASSERT_TRUE(typeInto("input_wifi_password", "typed-one"));
    // Going through no network at all makes the change visible to the step without the app leaving
    // the screen, unlike the direct switches further down.
    network->setState(NetworkState::notReachable());
    settle();
    network->setState(NetworkState::viaWiFi(WifiNetwork { "Garden", "aa:bb:cc:dd:ee:01" }));
    settle();
    EXPECT_EQ(view->ssid(), "Garden");
    EXPECT_EQ(view->password(), "typed-one") << "a typed password is never replaced by a stored one";

    // A Wi-Fi to Wi-Fi switch in the settings shows once the app is back.
    field->setText("");
    // The phone goes back to the home network in between, so that joining "Garden" again is a
    // change and the saved password is looked up anew.
    network->setState(NetworkState::viaWiFi(homeWifi()));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(view->ssid(), kHomeSsid);
    network->setState(NetworkState::viaWiFi(WifiNetwork { "Garden", "aa:bb:cc:dd:ee:01" }));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(view->password(), "garden-pw") << "an empty field takes the network's saved one";

    // Nothing runs yet: back leaves at once, without asking.
    flowPage()->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_FALSE(flowPage()) << "the flow page is gone";
}

// Drives the progress view without a flow: first its percentage text, then the stages, then the
// countdown's end. The failure callback counts its calls, so a second timer or a repeated time-out
// would show.
TEST_F(PairingNewInteractionTest, TheProgressStepsStagesAndMarks)
{
    auto view = JVAActivatorNewSearchDeviceView::make();
    view->setFrame(window->bounds());
    window->addSubview(view);
    settle();
    EXPECT_EQ(view->progressText(), "0%");
    // A fraction does not reach the text: 37.4 reads as "37%".
    view->setProgress(37.4);
    EXPECT_EQ(view->progressText(), "37%");
    view->setProgress(1);
    EXPECT_EQ(view->progressText(), "1%");

    int failures = 0;
    view->setOnFailure([&] { ++failures; });
    view->timerStart();
    view->timerStart();
    EXPECT_TRUE(view->stageMark(0)->isAnimating());
    EXPECT_FALSE(view->stageMark(1)->animatedImage()) << "a later stage shows its still mark";

    // A stage is never taken back. The repeated 1 changes nothing, and the 1 that comes after 2
    // leaves the view at stage 2 with both lines filled. The first line fills at stage 1 and the
    // second at stage 2.
    struct Advance {
        unsigned to;
        unsigned current;
        bool firstLine;
        bool secondLine;
    } advances[] = {
        { 0, 0, false, false },
        { 1, 1, true, false },
        { 1, 1, true, false },
        { 2, 2, true, true },
        { 1, 2, true, true },
        { 3, 3, true, true },
    };
    for (const auto& a : advances) {
        SCOPED_TRACE(a.to);
        view->showAnimateWhenGotoNextStep(a.to);
        // A second on the clock lets the stage's animation finish before its result is read. The
        // countdown runs on the same clock, so the six rows also use up six of its seconds.
        clock->advance(1.0);
        EXPECT_EQ(view->currentStep(), a.current);
        EXPECT_EQ(view->lineFilled(0), a.firstLine);
        EXPECT_EQ(view->lineFilled(1), a.secondLine);
    }
    EXPECT_DOUBLE_EQ(view->stageIcon(2)->alpha(), 1) << "the settings icon fills the window at stage 2";
    EXPECT_DOUBLE_EQ(view->stageIcon(0)->alpha(), 0);
    EXPECT_TRUE(view->stageMark(2)->isAnimating()) << "the loading mark moved on";
    EXPECT_FALSE(view->stageMark(0)->animatedImage()) << "a passed stage rests on its still done mark";

    // With the six seconds spent on the rows this makes 106, past the end at 100, so the time-out
    // falls inside this step. The count goes back to 0 while the text stays at "100%".
    clock->advance(100);
    EXPECT_EQ(failures, 1) << "one time-out after 100 ticks, however often it was started";
    EXPECT_EQ(view->timePro(), 0);
    EXPECT_EQ(view->progressText(), "100%");
    EXPECT_FALSE(view->isCounting());

    // A jump without animation lands on the stage's final look.
    auto jumped = JVAActivatorNewSearchDeviceView::make();
    // Without animation the clock need not move: the line and the mark must be right as soon as
    // the call returns.
    jumped->showAnimateWhenGotoNextStep(1, false);
    EXPECT_EQ(jumped->currentStep(), 1u);
    EXPECT_TRUE(jumped->lineFilled(0));
    EXPECT_TRUE(jumped->stageMark(1)->isAnimating());
    view->removeFromSuperview();
}

// Checks when the buttons are enabled and when the confirmation shows, for the shortest guide and
// for a longer one. Next has two jobs: it turns the page until the last one, and there it hands
// over, but only with the box ticked.
TEST_F(PairingNewInteractionTest, TheGuidePagesButtonsAndConfirmation)
{
    auto model = [](std::size_t n) {
        JVActivatorPrepareModel m;
        m.btnTitle = "The light blinks quickly";
        for (std::size_t i = 0; i < n; ++i)
            m.leadList.push_back({ "Page " + std::to_string(i + 1), "Activator.bundle/jv_activator_search_search", "" });
        return m;
    };
    // With one page the first is also the last, so the confirmation shows at once and Next waits
    // for the tick. With three pages Next is free at the start and the confirmation is not yet
    // shown.
    struct Case {
        std::size_t pages;
        bool backAtStart;
        bool nextAtStart;
        bool confirmationAtStart;
    } cases[] = {
        { 1, false, false, true },
        { 3, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        auto view = JVAActivatorDetailPrepareView::make();
        int nexts = 0;
        view->setOnNext([&] { ++nexts; });
        view->setPrepareModel(model(c.pages));
        EXPECT_EQ(view->pageCount(), c.pages);
        EXPECT_EQ(view->backEnabled(), c.backAtStart);
        EXPECT_EQ(view->nextEnabled(), c.nextAtStart);
        EXPECT_EQ(view->confirmationShown(), c.confirmationAtStart);
        view->setFrame(window->bounds());
        window->addSubview(view);
        settle();
        // Takes one tap fewer than there are pages: two taps lead to the last of three, and a
        // single page needs none.
        for (std::size_t i = 1; i < c.pages; ++i)
            ASSERT_TRUE(tapId("activator_detail_next"));
        EXPECT_EQ(view->currentPage(), int(c.pages) - 1);
        EXPECT_TRUE(view->confirmationShown());
        EXPECT_FALSE(view->nextEnabled()) << "the last page waits for the box";
        ASSERT_TRUE(tapId("activator_detail_sure"));
        EXPECT_TRUE(view->nextEnabled());
        ASSERT_TRUE(tapId("activator_detail_sure"));
        EXPECT_FALSE(view->nextEnabled()) << "unticked again";
        // The sentence is the third switch after two taps on the box, so the box ends up ticked,
        // which the steps below count on.
        ASSERT_TRUE(tapId("activator_detail_sure_text"));
        // Only a longer guide has a page to go back to. Going back hides the confirmation but
        // keeps the tick, so coming forward again finds Next enabled.
        if (c.pages > 1) {
            ASSERT_TRUE(tapId("activator_detail_back"));
            EXPECT_TRUE(view->nextEnabled()) << "not the last page";
            EXPECT_FALSE(view->confirmationShown());
            ASSERT_TRUE(tapId("activator_detail_next"));
            EXPECT_TRUE(view->nextEnabled()) << "still ticked";
        }
        EXPECT_EQ(nexts, 0);
        // The tap on the last page calls back once and stays on that page; leaving it is up to
        // whoever set the callback.
        ASSERT_TRUE(tapId("activator_detail_next"));
        EXPECT_EQ(nexts, 1);
        EXPECT_EQ(view->currentPage(), int(c.pages) - 1);
        view->removeFromSuperview();
    }

    // A second model of as many pages only changes what they show.
    auto view = JVAActivatorDetailPrepareView::make();
    view->setPrepareModel(model(3));
    auto first = view->page(0);
    auto again = model(3);
    again.leadList[0].title = "Another first page";
    view->setPrepareModel(again);
    // The same page object must still be there, so the pages were filled again and not built anew.
    EXPECT_EQ(view->page(0), first);
    EXPECT_EQ(view->page(0)->leadModel().title, "Another first page");
}

TEST_F(PairingNewInteractionTest, AGuideVideoPlaysMutedAndRoundOnlyOnItsPage)
{
    // The player opens only the cloud's addresses and the album's files.
    std::filesystem::path videos = JVPlayableAddress::albumDirectory();
    std::filesystem::create_directories(videos);
    // The file lies in the real album directory, so it is removed however the test ends. The
    // error-code form of remove does not report failure by throwing, which a destructor must not
    // do.
    struct Remove {
        std::filesystem::path file;
        ~Remove() { std::error_code ec; std::filesystem::remove(file, ec); }
    } remove { videos / "pairing-guide.avi" };
    ASSERT_TRUE(media_test::encodeVideo(videos / "pairing-guide.avi", "red", 3)) << "GStreamer's base and good plugins must be installed";
    std::string url = "file://" + (videos / "pairing-guide.avi").string();
    JVActivatorPrepareModel model;
    model.videoUrl = url;
    // The first page has a video and no picture, the second a picture and no video, so one guide
    // covers both kinds of page.
    model.leadList = { { "Watch the light", "", url }, { "Then press", "Activator.bundle/jv_activator_search_search", "" } };
    auto view = JVAActivatorDetailPrepareView::make();
    view->setPrepareModel(model);
    auto video = view->page(0)->videoView();
    ASSERT_TRUE(view->page(0)->showsVideo());
    ASSERT_TRUE(video->player());
    EXPECT_TRUE(video->isMuted());
    EXPECT_TRUE(video->autoRepeat());
    EXPECT_TRUE(video->player()->isMuted());
    EXPECT_TRUE(video->isPlaying());
    EXPECT_FALSE(view->page(1)->showsVideo()) << "a page without a video shows its picture";
    EXPECT_TRUE(view->page(1)->iconView()->image());

    // Playback runs in real time and not on the fixture's clock, so the run loop is given up to 20
    // seconds to see the video start over at least once.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return video->repeats() >= 1; }, 20));
    view->updateBtnStatusAndScrollViewPage(1);
    EXPECT_FALSE(video->isPlayerRunning()) << "only the shown page plays";

    // The full video over the main window; its back control hands back to the page.
    view->updateBtnStatusAndScrollViewPage(0);
    ASSERT_TRUE(view->offersFullVideo());
    view->setFrame(window->bounds());
    window->addSubview(view);
    settle();
    ASSERT_TRUE(tapId("activator_detail_play"));
    ASSERT_TRUE(view->playerView());
    EXPECT_TRUE(view->playerView()->superview()) << "shown over the window";
    EXPECT_FALSE(video->isPlayerRunning()) << "the page video pauses for it";
    ASSERT_TRUE(tapId("video_back"));
    EXPECT_FALSE(view->playerView()->superview());
    EXPECT_TRUE(video->isPlayerRunning()) << "and plays on, muted, once it is gone";
    view->removeFromSuperview();
}

// One view is given each kind of illustration in turn, so the test also shows that a new one
// clears away what the last one left: the vector view goes, the GIF stops, and an empty name hides
// the picture.
TEST_F(PairingNewInteractionTest, APrepareStepsPictureMayBeAGIFAVectorAnimationOrAStill)
{
    auto view = JVAActivatorPrepareView::make();
    view->setFrame(window->bounds());
    window->addSubview(view);
    view->setIllustration("DURezadIviverirArovudeVir.bundle/JVSmartRefreshHeader/load");
    ASSERT_TRUE(view->vectorAnimation()) << "a vector animation by its JSON's name";
    EXPECT_TRUE(view->vectorAnimation()->superview());
    EXPECT_TRUE(view->vectorAnimation()->isAnimationPlaying());
    EXPECT_TRUE(view->vectorAnimation()->loopAnimation());
    double before = view->vectorAnimation()->animationProgress();
    clock->advance(0.2);
    EXPECT_NE(view->vectorAnimation()->animationProgress(), before) << "it moves on the clock";
    // Moves past the animation's whole length, where one that played only once would have stopped.
    clock->advance(view->vectorAnimation()->duration() + 0.1);
    EXPECT_TRUE(view->vectorAnimation()->isAnimationPlaying()) << "round and round";

    view->setIllustration("Activator.bundle/jv_activator_search_loading");
    EXPECT_FALSE(view->vectorAnimation());
    EXPECT_TRUE(view->picture()->isAnimating()) << "a GIF plays";
    view->setIllustration("Activator.bundle/jv_activator_search_search");
    EXPECT_FALSE(view->picture()->isAnimating());
    EXPECT_TRUE(view->picture()->image());
    view->setIllustration("");
    EXPECT_TRUE(view->picture()->isHidden());
    view->removeFromSuperview();
}

// Makes every step view through the same factory call and compares it with a stored picture. Views
// that would be empty by themselves get fixed sample data first; each cast below picks out the
// kind of view it can fill and passes over the rest.
TEST_F(PairingNewInteractionTest, EveryStepViewAsDrawn)
{
    for (std::int64_t type = 1; type <= 16; ++type) {
        // The name is used for the failure trace and also for the stored picture, which is looked
        // up as "step_" followed by it.
        std::string name = NSStringFromJVAViewType(type);
        SCOPED_TRACE(name);
        // The top 64 points of the 667 are left free, so each view is 603 points high; further
        // down it is placed at 64 to match.
        auto view = JVAViewTools::getStepView(type, CGRect::make(0, 0, 375, 667 - 64));
        ASSERT_TRUE(view);
        if (auto code = std::dynamic_pointer_cast<JVAActivatorQRCodePrepareView>(view))
            code->setToken("AYtoken0001", kHomeSsid, kHomePassword);
        if (auto guide = std::dynamic_pointer_cast<JVAActivatorDetailPrepareView>(view)) {
            auto prepare = JVActivatorPrepareModel::forLinkMode(JVDeviceCategoryModel::fromJSON(newProduct({ 1 }, true)), 1);
            guide->setPrepareModel(prepare);
        }
        if (auto simple = std::dynamic_pointer_cast<JVAActivatorSimplePrepareView>(view)) {
            auto prepare = JVActivatorPrepareModel::forLinkMode(JVDeviceCategoryModel::fromJSON(newProduct({ 1 }, false)), 1);
            simple->setPrepareModel(prepare);
        }
        if (auto wifi = std::dynamic_pointer_cast<JVAActivatorNewWiFiPdView>(view)) {
            wifi->setSsid(kHomeSsid);
            wifi->setPassword(kHomePassword);
        }
        if (auto gateways = std::dynamic_pointer_cast<JVAActivatorScanResultView>(view)) {
            // The second gateway has no name, so the picture also shows how a nameless row is
            // drawn.
            gateways->dataArr() = { { "Hall hub", "", "wired.hub", "gw-a" }, { "", "", "wired.hub", "gw-b" } };
            gateways->refresh();
        }
        if (auto mesh = std::dynamic_pointer_cast<JVAActivatorMeshBleActiveView>(view)) {
            // One light that was added and one that failed with a message, so the picture covers
            // both kinds of row and agrees with the title "Added 1 of 2".
            JVAMeshBleActiveModel added { .name = "Hall light" };
            JVAMeshBleActiveModel failed { .name = "Porch light", .error = NSError("mesh", 3, "The light did not answer"),
                .renameHidden = true };
            mesh->devList() = { added, failed };
            mesh->setTitle_btnText_btnHidden("Added 1 of 2", "Done", false);
            mesh->loadData();
        }
        if (auto found = std::dynamic_pointer_cast<JVAActivatorScanAddDeviceView>(view)) {
            for (const char* name : { "Desk lamp", "Hall plug" }) {
                auto entry = std::make_shared<JVActivatorDeviceModel>();
                entry->deviceModelType = 4;
                entry->activatorType = JVASActivatorBle;
                entry->name = name;
                JVBLEAdvModel adv;
                // Each entry gets a different uuid, taken from its name, so the two lamps cannot
                // be taken for one device found twice.
                adv.uuid = name;
                entry->bleAdvModel = adv;
                found->handleScanData(entry, false);
            }
        }
        view->setFrame(CGRect::make(0, 64, 375, 667 - 64));
        window->addSubview(view);
        settle();
        EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "step_" + name));
        // Each view is removed before the next is made, so a picture never shows parts of an
        // earlier step.
        view->removeFromSuperview();
        settle();
    }
}
