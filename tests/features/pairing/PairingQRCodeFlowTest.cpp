// The QR mode as a user taps through it, against the local cloud and a
// simulated camera that reads the code off the phone's screen (the screen
// as drawn, decoded by zbar): the Wi-Fi step, the introduction, the code
// with the Wi-Fi and the token, the camera joining and activating, the
// device on the result step; long Wi-Fi texts warned of first; the screen
// kept awake only while the code shows.
#include "platform/foundation/NSLocale.h"
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVLinkModeQRCodeFactory.h"
#include "features/pairing/help/JVQRPrepareHelpController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVCodeReader.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/activator/JVQRConfigPayload.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/webimage/JVWebImageAppSession.h"

namespace {

// Opens the QR flow through the router and walks it step by step as taps would, reading the shown
// code back out of a snapshot of the screen. The helpers build on each other: openFlow stops at
// the Wi-Fi step, toTheIntroduction waits for the token request, and toTheCode goes on to the
// code. Screen brightness and the idle timer belong to the whole app, so the tests set a starting
// value before the code step is made and check that it comes back. Counts of token requests have
// to be taken before the tap that causes one.
class PairingQRCodeFlowTest : public PairingScreenFixture {
protected:
    // Takes the product's display dictionary, the source of its own texts and picture, and leaves
    // the flow at the Wi-Fi step. A test that opens several flows pops to the root before each
    // call.
    void openFlow(Value display = Value::dict())
    {
        Value category = product("qr.camera", "Camera", { JVLinkModeQRCode });
        category.set("display", std::move(display));
        ASSERT_FALSE(JVActivatorRouter::gotoActivator(JVDeviceCategoryModel::fromJSON(category), false));
        settle();
        ASSERT_TRUE(flow());
        // The prepare step first; its Next leads to the Wi-Fi step.
        ASSERT_EQ(flow()->currentStep(), JVAViewTypePrepare);
        ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier));
        ASSERT_TRUE(showsId("input_wifi_password"));
    }

    // Looked up anew on each call, so it follows the page now showing. It is null when there is no
    // flow page or when the page runs another kind of flow.
    std::shared_ptr<JVLinkModeQRCodeFactory> flow()
    {
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeQRCodeFactory>(page->flow()) : nullptr;
    }

    bool next(const std::string& password)
    {
        // Emptied first so that the field holds just the given password, whatever stood in it. The
        // field must be on screen, which openFlow has checked, because the cast result is used
        // without a test.
        std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"))->setText("");
        return typeInto("input_wifi_password", password) && tapId("add_device_confirm");
    }

    // Takes the request count from before the confirming tap. A count read after the tap could
    // already include the request, and the wait for a higher one would then run out. The second
    // wait covers the time between the request and the flow's move to the introduction.
    bool tokenAsked(std::size_t before)
    {
        return until([&] { return cloud->receivedCount(JarvoSmartActivator::kTokenApi) > before; })
            && until([&] { return flow()->currentStep() == JVAViewTypeQrcodeIntroduce; });
    }

    // From the Wi-Fi step to the introduction.
    void toTheIntroduction(Value display = Value::dict())
    {
        openFlow(std::move(display));
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        ASSERT_TRUE(next(kHomePassword));
        ASSERT_TRUE(tokenAsked(asked));
    }

    // From the Wi-Fi step to the step that shows the code.
    void toTheCode(Value display = Value::dict())
    {
        // An ASSERT inside a helper leaves only that helper. Without this wrapper the code here
        // would run on and tap in a flow that never reached the introduction.
        ASSERT_NO_FATAL_FAILURE(toTheIntroduction(std::move(display)));
        ASSERT_TRUE(tapId("activator_qr_intro_next"));
        ASSERT_EQ(flow()->currentStep(), JVAViewTypeQRCodePrepare);
    }

    // What a camera held before the phone reads: the code on the screen.
    std::optional<std::string> codeOnScreen()
    {
        auto picture = snapshot();
        if (!picture)
            return std::nullopt;
        auto codes = AVCodeReader::read(*picture, { std::string(AVMetadataObjectTypeQRCode) });
        if (codes.empty() || !codes[0].stringValue)
            return std::nullopt;
        return codes[0].stringValue;
    }
};

} // namespace

TEST_F(PairingQRCodeFlowTest, ACameraReadsTheCodeOffTheScreenAndEndsInTheHome)
{
    auto options = deviceOptions("qrcam001");
    options.ez = false;
    auto& camera = startDevice(options);
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    app->setIdleTimerDisabled(false);
    auto screen = UIScreen::mainScreen();
    // Set before the flow opens, because the code step remembers the brightness it finds when it
    // is made and later goes back to that value.
    screen->setBrightness(0.3);

    openFlow();
    std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
    ASSERT_TRUE(next(kHomePassword));
    ASSERT_TRUE(tokenAsked(asked)) << "after the token the introduction, never straight to the search";
    ASSERT_TRUE(tapId("activator_qr_intro_next"));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeQRCodePrepare);
    EXPECT_TRUE(app->isIdleTimerDisabled()) << "the screen stays awake while the code shows";
    EXPECT_DOUBLE_EQ(screen->brightness(), JVAActivatorQRCodePrepareView::kCodeBrightness) << "and bright";

    // Away from the app the user's screen is theirs again; back, the code shines again.
    screen->setBrightness(0.2);
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.3) << "back to what it was when the step was made, not the hand-set value";
    EXPECT_FALSE(app->isIdleTimerDisabled());
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_DOUBLE_EQ(screen->brightness(), JVAActivatorQRCodePrepareView::kCodeBrightness);
    EXPECT_TRUE(app->isIdleTimerDisabled());

    auto text = codeOnScreen();
    ASSERT_TRUE(text) << "zbar reads the code on the screen";
    // The code holds the JSON object and nothing else.
    auto whole = Value::fromJSON(*text);
    ASSERT_TRUE(whole && whole->isDictionary()) << *text;
    // Three entries: the network's name, its password and the token, each compared below.
    EXPECT_EQ(whole->dictionaryValue().size(), 3u);
    // Holds only while the home network's name, its password and the token contain no space
    // themselves, since the whole text is searched.
    EXPECT_EQ(text->find(' '), std::string::npos) << "compact";
    auto payload = JVQRConfigPayload::parse(*text);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->ssid, kHomeSsid);
    EXPECT_EQ(payload->password, kHomePassword);
    // The token in the code has to be the one of this very run, as the camera activates with it
    // and the search waits for that run's device.
    EXPECT_EQ(payload->registerString, flow()->config().token);
    // The simulated camera gets the text decoded from the screen and not the flow's own data, so a
    // code that was drawn wrongly would fail here.
    ASSERT_TRUE(camera.seeQRCode(*text));

    ASSERT_TRUE(tapId("activator_qr_next"));
    EXPECT_FALSE(app->isIdleTimerDisabled()) << "leaving the code gives the idle timer back";
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.3) << "and the brightness";
    ASSERT_TRUE(until([&] { return flow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    // The cloud's id follows from the simulated camera's own id, so the expected device is known
    // before it has activated.
    std::string devId = CloudPairingCalls::deviceIdFor("qrcam001");
    ASSERT_EQ(flow()->successView()->dataArr().size(), 1u);
    EXPECT_EQ(flow()->successView()->dataArr()[0].devId, devId);
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId);
}

TEST_F(PairingQRCodeFlowTest, LongWiFiTextsAreWarnedOfAndTheRunGoesOnAfterTheWarning)
{
    // The limit is 20 for each text by itself: 20 characters pass and 21 bring the warning. Each
    // case makes one text long and keeps the other at its usual home value, so it is clear which
    // one caused the warning.
    struct Case {
        const char* name;
        std::string ssid;
        std::string password;
        bool warned;
    } cases[] = {
        { "a password of 20 characters", kHomeSsid, std::string(20, 'p'), false },
        { "a password of 21 characters", kHomeSsid, std::string(21, 'p'), true },
        { "a network name of 20 characters", std::string(20, 's'), kHomePassword, false },
        { "a network name of 21 characters", std::string(21, 's'), kHomePassword, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WifiNetwork wifi = homeWifi();
        wifi.ssid = c.ssid;
        // Changed before the flow opens, so that the Wi-Fi step meets the network with this case's
        // name.
        network->setState(NetworkState::viaWiFi(wifi));
        nav->popToRootViewControllerAnimated(false);
        settle();
        openFlow();
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        ASSERT_TRUE(next(c.password));
        // Checks both directions: the warning has to be absent at 20 characters as well as present
        // at 21.
        EXPECT_EQ(showsId("activator_qr_long_ok"), c.warned);
        if (c.warned) {
            EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), asked) << "no token before the warning is read";
            ASSERT_TRUE(tapId("activator_qr_long_ok"));
        }
        // The same earlier count serves both paths. Without a warning the confirming tap sends the
        // request; with one it is sent after the warning's button.
        ASSERT_TRUE(tokenAsked(asked));
    }
}

TEST_F(PairingQRCodeFlowTest, LeavingThePageAtTheCodeGivesTheScreenBack)
{
    auto screen = UIScreen::mainScreen();
    screen->setBrightness(0.4);
    ASSERT_NO_FATAL_FAILURE(toTheCode());
    EXPECT_DOUBLE_EQ(screen->brightness(), JVAActivatorQRCodePrepareView::kCodeBrightness);
    // Leaves by navigation instead of the step's Next button, so the brightness has to come back
    // through the page's removal.
    nav->popToRootViewControllerAnimated(false);
    settle();
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.4);
    // The app becoming active is what brightens a visible code step. A step that still listened
    // after leaving the window would raise the brightness here.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.4) << "a step out of the window brightens nothing";
}

TEST_F(PairingQRCodeFlowTest, TheCodesHelpPageExplainsAndTheCodeIsBrightAgainAfterIt)
{
    auto screen = UIScreen::mainScreen();
    screen->setBrightness(0.4);
    ASSERT_NO_FATAL_FAILURE(toTheCode());
    // Kept so that the page after the help can be compared by identity: going back has to show the
    // same code step and not a new one.
    auto codeStep = flowPage();
    ASSERT_TRUE(tapId("activator_qr_help")) << "the help line under the code";
    // Gives the push time to finish; the snapshot below is compared with a reference picture and
    // must not catch a page in motion.
    settle(1);
    auto help = std::dynamic_pointer_cast<JVQRPrepareHelpController>(nav->topViewController());
    ASSERT_TRUE(help);
    EXPECT_TRUE(shows(jv_localized("ipc_qrpair_help_title")));
    EXPECT_TRUE(shows(jv_localized("ipc_qrpair_help_tip")));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "qr_help"));
    // The app going away and back while the help shows changes nothing on it.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    // Opening the help has already brought back 0.4, and the app resigning must not change it a
    // second time.
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.4);

    nav->popViewControllerAnimated(false);
    settle(1);
    EXPECT_EQ(nav->topViewController(), codeStep);
    EXPECT_DOUBLE_EQ(screen->brightness(), JVAActivatorQRCodePrepareView::kCodeBrightness) << "the code is bright again";
    // The step follows the app once more, and only once.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.4);
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_DOUBLE_EQ(screen->brightness(), JVAActivatorQRCodePrepareView::kCodeBrightness);
    EXPECT_TRUE(codeOnScreen()) << "readable";
}

TEST_F(PairingQRCodeFlowTest, TheIntroductionAndTheCodeShowTheProductsOwnTextsAndPictureFromTheCloud)
{
    // Pictures come from the local cloud, with the app's trust.
    JVWebImageAppSession::install();
    // Used by its width as the mark of "nothing loaded yet" in the cases below.
    auto placeholder = UIImage::imageNamed("Activator.bundle/jv_qrcode_preview");
    ASSERT_TRUE(placeholder) << "the step's own preview picture";
    // Finds the view on each call because each case builds a new introduction. It answers null
    // when the view is absent, which the first check in the loop catches before any size is read.
    auto introPicture = [] {
        auto view = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("activator_qr_intro_picture"));
        return view ? view->image() : nullptr;
    };
    // Texts that are present but empty must give the same result as a product without any: the
    // app's localized ones. The picture address follows a similar rule, as one that is not a web
    // address leaves the placeholder in place.
    struct Case {
        const char* name;
        Value display;
        std::string title, content, introButton, tips, codeButton;
        bool cloudPicture;
    } cases[] = {
        { "the product's own texts and picture",
            Value::dict({ { "qcScanTitle", "Show the camera a code" }, { "qcScanDesc", "Face the lens from a hand's width away." },
                { "qcScanImg", CloudPictures::url(*cloud, "device_camera.png") }, { "qcScanBtn", "I am ready" },
                { "qcVoiceTips", "Wait for two short beeps." }, { "qcVoiceBtn", "It beeped twice" } }),
            "Show the camera a code", "Face the lens from a hand's width away.", "I am ready", "Wait for two short beeps.",
            "It beeped twice", true },
        { "empty texts and an address that is no web one",
            Value::dict({ { "qcScanTitle", "" }, { "qcScanDesc", "" }, { "qcScanImg", "camera.png" }, { "qcScanBtn", "" },
                { "qcVoiceTips", "" }, { "qcVoiceBtn", "" } }),
            jv_localized("ipc_qrpair_title"), jv_localized("ipc_ipc_qrpair_txt"), jv_localized("jv_add_device_qc_btn_info_next"),
            jv_localized("ipc_qrpair_button_help"), jv_localized("ipc_qrpair_button_next"), false },
        { "a product that says nothing", Value::dict(), jv_localized("ipc_qrpair_title"), jv_localized("ipc_ipc_qrpair_txt"),
            jv_localized("jv_add_device_qc_btn_info_next"), jv_localized("ipc_qrpair_button_help"), jv_localized("ipc_qrpair_button_next"), false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        nav->popToRootViewControllerAnimated(false);
        settle();
        ASSERT_NO_FATAL_FAILURE(toTheIntroduction(c.display));
        EXPECT_TRUE(shows(c.title));
        EXPECT_TRUE(shows(c.content));
        EXPECT_TRUE(shows(c.introButton));
        ASSERT_TRUE(introPicture()) << "a picture at once, the placeholder while the cloud's loads";
        if (c.cloudPicture) {
            // The change is recognised by width, so the cloud's picture has to differ in width
            // from the placeholder for this wait to end.
            EXPECT_TRUE(until([&] { return introPicture()->size().width != placeholder->size().width; }))
                << "the product's picture, loaded from the cloud";
        }
        if (c.cloudPicture) {
            settle(1);
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "qr_intro"));
        }
        else
            EXPECT_EQ(introPicture()->size().width, placeholder->size().width) << "the placeholder stays";
        // Tapped by its text and not by an identifier, which shows that the button carrying the
        // product's words is the one that leads on.
        ASSERT_TRUE(tap(c.introButton));
        ASSERT_EQ(flow()->currentStep(), JVAViewTypeQRCodePrepare);
        EXPECT_TRUE(shows(c.tips));
        EXPECT_TRUE(shows(c.codeButton));
        EXPECT_TRUE(codeOnScreen()) << "the texts leave the code readable";
    }
    nav->popToRootViewControllerAnimated(false);
    settle();
    // The web image manager is shared by the whole process, so the session set up at the start is
    // taken away again. This comes after the pop, when no step of this test is showing any more.
    JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
}

// A camera that never reads the code: when the search's countdown runs out
// the kit stops and an alert over the flow names the usual causes; its one
// button goes back a page and the alert goes with the flow page.
TEST_F(PairingQRCodeFlowTest, ACodeNeverReadEndsInTheCausesAlertWhoseButtonGoesBackAPage)
{
    // Remembered before the flow is opened: this is the page the alert's button has to lead back
    // to.
    auto before = nav->topViewController();
    ASSERT_NO_FATAL_FAILURE(toTheCode());
    ASSERT_TRUE(tapId("activator_qr_next"));
    ASSERT_EQ(flow()->currentStep(), JVAViewTypeSearchDevice);
    // Holding the page keeps the object alive after it is popped, so its address cannot be reused
    // and the search through the stack at the end means what it says.
    auto page = flowPage();
    std::string title = jv_localized("config_failure_title");
    // Waits in steps of one second for at most 120 and stops as soon as the title shows, so the
    // countdown may take any time below that.
    for (int s = 0; s < 120 && !shows(title); ++s)
        settle(1.0);
    ASSERT_TRUE(shows(title)) << "the countdown's end";
    // Title and causes are one text joined by a line break, so they are looked for together.
    EXPECT_TRUE(shows(jv_localized("config_failure_reason_title") + "\n" + jv_localized("config_failure_reason_content")));
    EXPECT_FALSE(JarvoSmartActivator::sharedInstance()->delegate()) << "the kit was let go";
    for (const auto& c : nav->viewControllers())
        EXPECT_FALSE(std::dynamic_pointer_cast<JVActivatorFeedbackVC>(c)) << "no failure page for the code mode";
    settle(5);
    EXPECT_TRUE(shows(title)) << "it stays until its button";

    ASSERT_TRUE(tap(jv_localized("config_failure_try_again")));
    ASSERT_TRUE(until([&] { return nav->topViewController() == before; }));
    settle();
    EXPECT_FALSE(shows(title)) << "gone with the flow page";
    auto stack = nav->viewControllers();
    EXPECT_TRUE(std::find(stack.begin(), stack.end(), page) == stack.end());
}

// A product that names nothing gets the code steps' own texts, in each of
// the app's languages.
TEST_F(PairingQRCodeFlowTest, TheCodeStepsOwnTextsReadInEachLanguage)
{
    // Puts the language back from its destructor, which also runs when an ASSERT leaves the test
    // early. Otherwise later tests would run in the last language set here.
    struct Restore {
        ~Restore() { NSLocale::setPreferredLanguages(std::nullopt); }
    } restore;
    struct Case {
        const char* language;
        const char* introButton;
        const char* help;
        const char* codeButton;
        // The intro's own words when the product gives none.
        const char* title;
        const char* content;
    } cases[] = { { "en", "Next", "Help", "I heard the beep", "Let the camera read a code",
                      "The phone will show a code with your Wi-Fi. Hold it 15 to 20 cm in front of the camera's lens until "
                      "the camera beeps." },
        { "zh-Hans", "\u4E0B\u4E00\u6B65", "\u5E2E\u52A9", "\u6211\u542C\u5230\u4E86\u63D0\u793A\u97F3",
            "让摄像机扫描二维码",
            "手机将显示包含 Wi-Fi 信息的二维码。请将手机放在摄像机镜头前 15 至 20 厘米处，直到摄像机发出提示音。" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        // Both views are made after the language is set and anew for each one, so no text can stay
        // from the language before. The empty arguments stand for a product that names nothing.
        auto intro = JVAActivatorQrcodeIntroduceView::make();
        intro->updateTitle("", "", "", "");
        auto code = JVAActivatorQRCodePrepareView::make();
        code->updateTips("", "");
        // The casts to UIView give the three pairs one common type, which the braced list needs.
        // The code view appears twice, once for its help line and once for its button.
        for (const auto& [view, text] : { std::pair { std::static_pointer_cast<UIView>(intro), c.introButton },
                 std::pair { std::static_pointer_cast<UIView>(code), c.help }, std::pair { std::static_pointer_cast<UIView>(code), c.codeButton } }) {
            // One view at a time is in the window, so a text that is found must come from the view
            // under test and not from the other one.
            window->addSubview(view);
            EXPECT_TRUE(shows(text)) << text;
            view->removeFromSuperview();
        }
        window->addSubview(intro);
        EXPECT_TRUE(shows(c.title));
        EXPECT_TRUE(shows(c.content));
        intro->removeFromSuperview();
    }
}
