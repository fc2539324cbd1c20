// Voice control on screen against the local cloud: the route opens it over
// the app for a signed-in user, the guide shows the cloud's phrases, a held
// press on the round control records the stand-in microphone (espeak-ng
// saying the command) and the reply comes back with the lamp switched off;
// the help list and the shortcut dialog open and close; a refused
// microphone gets an alert that leads to the settings instead.

#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/settings/SettingsScreenFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>


#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/settings/voice/JVSmartSpeechModuleImpl.h"
#include "features/settings/voice/JVSpeechViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/audio/JVFileAudioSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "modulekit/JVModule.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "tools/cloud/CloudStore.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/SpokenAudio.h"

namespace {

// Opens voice control through its route in a signed-in app, presses the round control with a
// simulated finger and compares the labels, the pictures and the cloud's record of the lamp. The
// set-up stores a home with one lamp, makes it the app's current home, installs a microphone that
// plays the spoken command and registers the speech module, without which the route leads nowhere.
// Tests then wait for the guide before they press, because earlier presses are ignored. URLs the
// app wants opened outside are collected in a list. Permission, microphone and current home are
// process-wide and are put back in TearDown.
class VoiceControlScreen : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(spoken_audio::installed()) << "espeak-ng must be installed (scripts/packages.txt)";
        CloudHome home;
        home.ownerUid = "uid-1";
        home.name = "Voice home";
        homeId = *cloud->store().createHome(home);
        CloudDevice lamp;
        lamp.devId = "voice-lamp-1";
        lamp.homeId = homeId;
        lamp.name = "Living room lamp";
        lamp.online = true;
        lamp.dps = Value::dict({ { "1", true } });
        ASSERT_TRUE(cloud->store().putDevice(lamp));
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        auto said = spoken_audio::say(dir / "said.wav", "turn off the living room lamp");
        ASSERT_TRUE(said);
        std::string path = said->string();
        JVAudioSources::setMicrophoneFactory([this, path](double, int) { return playing = JVFileAudioSource::fromFile(path); });
        // Undetermined with the answer yes prepared: opening the screen asks for the microphone
        // and is granted it. Tests of a refusal change these two before they open the route.
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        JVMicrophonePermission::setPromptAnswer(true);
        module = std::make_shared<JVSmartSpeechModuleImpl>();
        auto modules = JVModuleManager::sharedInstance();
        modules->registServiceForImpl(module);
        modules->registRouteForImpl(module);
        // Notes the URL and reports success, so nothing leaves the test and the tests can check
        // what would have opened.
        UIApplication::sharedApplication()->setURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    void TearDown() override
    {
        if (auto screen = speechScreen())
            screen->dismissViewControllerAnimated(false);
        // The shortcut dialog is looked up in the window by its tag, so it is removed here in its
        // own right and not left to the closing of the screen.
        if (auto overlay = window->viewWithTag(JVSpeechViewController::kAddDeskTag))
            overlay->removeFromSuperview();
        settle();
        // The factory captures this fixture, so it must go before the fixture does.
        JVAudioSources::setMicrophoneFactory(nullptr);
        JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        JVMicrophonePermission::setPromptAnswer(true);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        SettingsScreenFixture::TearDown();
    }

    std::shared_ptr<JVSpeechViewController> speechScreen()
    {
        // Null when another controller, or none, is on top. The tests therefore also use it to ask
        // whether voice control is open.
        return std::dynamic_pointer_cast<JVSpeechViewController>(JV_TopViewController());
    }

    // Opens voice control as a link does and waits for the guide.
    std::shared_ptr<JVSpeechViewController> openVoiceControl()
    {
        // A false result is expected even when the route works, so success is judged by the
        // controller that ends up on top.
        EXPECT_FALSE(open("jv_family_speech", Value::dict(), JVRouteOrigin::External));
        auto screen = speechScreen();
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        // The text comes from the cloud, so its arrival is awaited first; the settling after it
        // lets the fade finish, which guideReady depends on.
        EXPECT_TRUE(arrived([&] { return screen->guideContentLabel()->text().size() > 0; }));
        settle(1);
        EXPECT_TRUE(screen->guideReady());
        return screen;
    }

    // A finger on the round control for this long, then lifted.
    void holdControl(JVSpeechViewController& screen, double seconds)
    {
        auto view = screen.touchView();
        // Converting to no view gives window coordinates, which is where the simulated finger goes
        // down.
        CGPoint centre = view->convertPoint_toView(view->bounds().center(), nullptr);
        auto touch = UITestDriver::touchDown(centre);
        ASSERT_TRUE(touch);
        // The finger stays down while the clock moves, so the recogniser and the recording advance
        // together. Until a capture has started there is no source to wait for; from then on its
        // queued buffers are drained before the next step.
        for (double t = 0; t < seconds; t += 0.02) {
            clock->advance(0.02);
            if (auto source = playing)
                source->queue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
        // Lifted after the last buffer has arrived, so the end of the command is in the recording
        // before the press ends.
        UITestDriver::touchUp(*touch);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<JVSmartSpeechModuleImpl> module;
    std::int64_t homeId { 0 };
    std::vector<std::string> opened;
    std::shared_ptr<JVFileAudioSource> playing;
};

// The usage events the screens record, with their fields.
class VoiceEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(VoiceEvents, NSObject)
public:
    static inline std::vector<std::string> recorded;
    // Keeps the event's name and drops its fields; the tests here compare which events came and
    // how often.
    void event(const std::string& eventId, const Value&) override { recorded.push_back(eventId); }
};

// A press already in the given state, as the recogniser hands it over.
class PressIn : public UILongPressGestureRecognizer {
public:
    // Lets a test call longPressToDo directly with the state it needs, without a finger or the
    // recogniser's timing.
    explicit PressIn(UIGestureRecognizerState state) { setState(state); }
};

} // namespace

JV_REGISTER_CLASS(VoiceEvents);

TEST_F(VoiceControlScreen, ASpokenCommandIsHeardAndTheLampTurnsOff)
{
    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    // The prompt was answered with the prepared yes while the screen opened.
    EXPECT_EQ(JVMicrophonePermission::state(), JVMicrophonePermission::State::Granted);
    EXPECT_EQ(screen->guideContentLabel()->text(),
        "\"Turn off the Living room lamp\"\n\n\"Turn on all the lights\"\n\n\"What can I say\"");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "voice_control_guide"));

    holdControl(*screen, 2.5);
    ASSERT_TRUE(arrived([&] { return screen->resultLabel()->text() == "OK, the Living room lamp is off."; }))
        << screen->resultLabel()->text();
    settle(1);
    EXPECT_EQ(screen->outputLabel()->text(), "\u201Cturn off the living room lamp\u201D");
    // The first accepted press clears firstShow; until then replies are kept off the screen.
    EXPECT_FALSE(screen->firstShow());
    // Asked of the cloud's store, so the reply on screen is backed by a real change.
    EXPECT_FALSE(cloud->store().device("voice-lamp-1")->dps["1"].boolValue());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "voice_control_reply"));

    ASSERT_TRUE(tapId("speech_close"));
    settle(1);
    EXPECT_FALSE(speechScreen());
}

// The hint's two arrows take their picture's own size, one under the
// other, centred below the hint text.
TEST_F(VoiceControlScreen, TheHintArrowsTakeTheirPicturesSizeOneUnderTheOther)
{
    // A picture of the arrow's name, 12 x 9 points, in a folder of its own.
    auto folder = dir / "arrow-pictures";
    // The picture must lie in a folder of the bundle's name, because that is the path it is looked
    // up by.
    std::filesystem::create_directories(folder / "speechResource.bundle");
    // 12 x 9 points at scale 2 are 24 x 18 pixels, which matches the @2x in the file name: loaded
    // again, the picture measures 12 x 9 points.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(12, 9), false, 2);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::whiteColor());
    UIGraphicsGetCurrentContext()->fillRect(CGRect::make(0, 0, 12, 9));
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(picture);
    auto png = UIImagePNGRepresentation(*picture);
    ASSERT_TRUE(png);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the screen loads it.
    std::ofstream(folder / "speechResource.bundle" / "touch_hint_arrow@2x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    auto saved = UIImage::resourcePaths();
    UIImage::setResourcePaths({ folder });
    // Puts the search paths back however the test ends, including an early return from a failed
    // assertion.
    struct Restore {
        std::vector<std::filesystem::path> paths;
        ~Restore() { UIImage::setResourcePaths(paths); }
    } restore { saved };
    // The usual folders follow the test's own, so its arrow comes first while the screen's other
    // pictures can still be found.
    for (const auto& path : saved)
        UIImage::addResourcePath(path);

    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    const auto& arrows = screen->hintArrows();
    ASSERT_EQ(arrows.size(), 2u);
    const double width = screen->view()->bounds().size.width;
    const CGRect label = screen->hintLabel()->frame();
    // On a width of 375 the left edge is (375 - 12) / 2 = 181.5. The first arrow begins 8 points
    // below the hint and the second exactly where the first ends.
    EXPECT_EQ(arrows[0]->frame(), CGRect::make((width - 12) / 2, label.maxY() + 8, 12, 9));
    EXPECT_EQ(arrows[1]->frame(), CGRect::make((width - 12) / 2, arrows[0]->frame().maxY(), 12, 9));
}

TEST_F(VoiceControlScreen, TheHintArrowsAndTheListeningDotsPulse)
{
    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    // Reads the opacity as animated at this moment; the view's own alpha would not follow the
    // pulse.
    auto shown = [](const std::shared_ptr<UIView>& view) { return view->layer()->presentationState().opacity; };
    struct Range {
        // Starts inside out, beyond both ends of the opacity scale, so the first value added sets
        // both limits.
        double low { 2 }, high { -1 };
        void add(double v) { low = std::min(low, v), high = std::max(high, v); }
    };

    // The arrows fade to half and back, the second half a cycle behind the
    // first, so one is bright while the other is dim.
    const auto& arrows = screen->hintArrows();
    ASSERT_EQ(arrows.size(), 2u);
    Range first, second;
    for (int step = 0; step < 40; ++step) {
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
        first.add(shown(arrows[0]));
        second.add(shown(arrows[1]));
        // Half a cycle apart, the two always add up to 1.5: 1.0 and 0.5 at the ends, 0.75 and 0.75
        // when they cross. This catches a wrong offset that the separate ranges below would miss.
        EXPECT_NEAR(shown(arrows[0]) + shown(arrows[1]), 1.5, 0.02) << "at step " << step;
    }
    for (const Range& range : { first, second }) {
        // The leeway covers the sampling: a look every 0.05 s may fall just beside the lowest or
        // highest point.
        EXPECT_NEAR(range.low, 0.5, 0.06);
        EXPECT_NEAR(range.high, 1.0, 0.06);
    }

    // Held, the control listens: the dots dim to 0.2 and light up in turn,
    // each 0.3 s after the one before.
    auto view = screen->touchView();
    // Pressed by hand and not through holdControl, because the dots must be read between the steps
    // while the finger is still down.
    auto touch = UITestDriver::touchDown(view->convertPoint_toView(view->bounds().center(), nullptr));
    ASSERT_TRUE(touch);
    const auto& spots = screen->animSpots();
    ASSERT_EQ(spots.size(), 3u);
    std::vector<Range> dots(3);
    for (double t = 0; t < 3.0; t += 0.02) {
        clock->advance(0.02);
        if (auto source = playing)
            source->queue()->sync([] {});
        NSRunLoop::runUntilIdle();
        // The first half of the hold is left out, while the press is being accepted and the dots
        // start one after another. The third starts 0.6 s after the first, which is half a cycle,
        // so a cycle lasts 1.2 s and the remaining 1.5 s contain a whole one.
        if (t < 1.5)
            continue;
        for (std::size_t i = 0; i < 3; ++i)
            dots[i].add(shown(spots[i]));
        // The first and the last are half a cycle apart.
        EXPECT_NEAR(shown(spots[0]) + shown(spots[2]), 1.2, 0.04) << "at " << t;
    }
    UITestDriver::touchUp(*touch);
    NSRunLoop::runUntilIdle();
    for (std::size_t i = 0; i < 3; ++i) {
        // After the release this reads the view's own alpha, so the dots must have been left at
        // their dim value and not wherever the pulse stopped.
        EXPECT_FLOAT_EQ(spots[i]->alpha(), 0.2f) << "dot " << i;
        EXPECT_NEAR(dots[i].low, 0.2, 0.06) << "dot " << i;
        EXPECT_NEAR(dots[i].high, 1.0, 0.06) << "dot " << i;
    }
}

// What the screen takes from a press and from the recognition road,
// depending on where the exchange stands.
TEST_F(VoiceControlScreen, EarlyPressesAndRepliesAreIgnoredAndTheHintFollowsTheSession)
{
    // Before the guide has come in and faded up, a press changes nothing.
    auto early = std::make_shared<JVSpeechViewController>();
    // Loads the view without presenting it, and no run loop turn follows before the press, so the
    // guide cannot have come in yet.
    early->loadViewIfNeeded();
    ASSERT_FALSE(early->guideReady());
    const CGRect circle = early->circleView()->frame();
    PressIn began(UIGestureRecognizerState::Began);
    early->longPressToDo(began);
    // The press leaves all three as they were: firstShow is still set, the circle has not moved
    // and the control is still visible.
    EXPECT_TRUE(early->firstShow());
    EXPECT_EQ(early->circleView()->frame(), circle);
    EXPECT_FALSE(early->touchView()->isHidden());
    // Lets calls that loading may have started finish before the real screen opens.
    EXPECT_TRUE(callsAnswered());

    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    // A reply before the first accepted press is not shown.
    screen->onExecuteSuccessResults("Too early");
    settle(1);
    EXPECT_TRUE(screen->resultLabel()->isHidden());
    EXPECT_FALSE(shows("Too early"));

    // The hint asks for an answer while the cloud keeps the session.
    const std::pair<bool, const char*> hints[] = { { true, "speech_hold_and_reply" }, { false, "speech_hold_and_talk" } };
    // Keep comes first and done second, so the last round also shows that the hint returns to its
    // ordinary text.
    for (auto [keep, key] : hints) {
        screen->voiceKeepSession(keep);
        EXPECT_EQ(screen->hintLabel()->text(), jv_localized(key)) << keep;
    }

    // Pressed and let go without a word: nothing heard shows, the
    // listening text goes, and a reply now shows.
    screen->longPressToDo(began);
    EXPECT_FALSE(screen->firstShow());
    PressIn cancelled(UIGestureRecognizerState::Cancelled);
    screen->longPressToDo(cancelled);
    // Empty text is what the delegate gets when recognition fails; the screen must then clear its
    // listening state without showing empty quotes.
    screen->onHandleResults("");
    settle(1);
    // Both labels are faded out, not hidden, hence the check of alpha after the fade has settled.
    EXPECT_FLOAT_EQ(screen->outputLabel()->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(screen->hearingLabel()->alpha(), 0.0f);
    screen->onExecuteSuccessResults("Now it shows");
    settle(1);
    EXPECT_FALSE(screen->resultLabel()->isHidden());
    EXPECT_TRUE(shows("Now it shows"));
}

// Voice control is recorded when it shows, once however often it is
// asked for; the shortcut dialog only when the user confirms it.
TEST_F(VoiceControlScreen, ShowingAndConfirmingTheShortcutAreRecordedOnce)
{
    VoiceEvents::recorded.clear();
    JVModule::registService(VoiceEvents::kClassName, "JarvoSmartAPMEventProtocol");
    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    // Compared as a whole list, so a second event from the same opening would fail here.
    EXPECT_EQ(VoiceEvents::recorded, std::vector<std::string> { JV_EVENT_SPEECH_SHOWN });
    // The route is asked for again while its screen is on top. The same controller must stay
    // there, and the count below must still be one.
    EXPECT_FALSE(open("jv_family_speech", Value::dict(), JVRouteOrigin::External));
    settle(1);
    EXPECT_EQ(speechScreen(), screen) << "no second screen over the first";
    EXPECT_EQ(VoiceEvents::recorded.size(), 1u);

    struct Case {
        const char* button;
        std::vector<std::string> events;
    } cases[] = {
        { "speech_cancel", {} },
        { "speech_add_desktop", { JV_EVENT_SPEECH_ADD_DESK } },
    };
    // Cancel runs first and must record nothing. The list is emptied in each round, so the event
    // of the second round cannot hide one from the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        VoiceEvents::recorded.clear();
        ASSERT_TRUE(tap("Add to home screen"));
        settle();
        ASSERT_TRUE(tapId(c.button));
        // Confirming asks the cloud for the page's address, so the dialog is checked after that
        // answer; after a cancel there is nothing to wait for.
        ASSERT_TRUE(callsAnswered());
        settle(1);
        EXPECT_FALSE(showsId("speech_cancel"));
        EXPECT_EQ(VoiceEvents::recorded, c.events);
    }
}

// Opened without a network, the screen says so; the alert's button
// leaves voice control open.
TEST_F(VoiceControlScreen, WithoutANetworkTheScreenSaysSoAndStays)
{
    auto before = Reachability::source();
    Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::notReachable()));
    EXPECT_FALSE(open("jv_family_speech", Value::dict(), JVRouteOrigin::External));
    settle(1);
    auto screen = speechScreen();
    // What the screen shows is stored in variables and checked after the network source is back. A
    // fatal check before that would return and leave the tests that follow without a network.
    const bool alerted = shows(jv_localized("speech_desktop_nonetwork"));
    // The button is tapped only if the alert is there, so a missing alert is reported as such.
    const bool tapped = alerted && tap(jv_localized("jv_alert_confirm"));
    settle(1);
    Reachability::setSource(before);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(alerted);
    EXPECT_TRUE(tapped);
    EXPECT_FALSE(shows(jv_localized("speech_desktop_nonetwork")));
    EXPECT_EQ(speechScreen(), screen);
    ASSERT_TRUE(callsAnswered());
}

TEST_F(VoiceControlScreen, TheHelpListAndTheShortcutDialogOpenAndClose)
{
    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    // The help button appears with the list, so its visibility is the sign that the phrases have
    // come.
    ASSERT_TRUE(arrived([&] { return !screen->helpButton()->isHidden(); }));
    settle();
    EXPECT_EQ(screen->helpList().arrayValue().size(), 3u);
    // The help and close buttons are pictures, named for a screen reader.
    for (auto [label, selected] : { std::pair { "jv_accessibility_help", true }, std::pair { "jv_accessibility_close", false } }) {
        SCOPED_TRACE(label);
        auto button = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityLabel(jv_localized(label)));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->imageForState(UIControlStateNormal));
        EXPECT_EQ(button->imageForState(UIControlStateNormal)->size(), (CGSize { 54, 54 }));
        EXPECT_NE(button->imageForState(selected ? UIControlStateSelected : UIControlStateHighlighted),
            button->imageForState(UIControlStateNormal));
        EXPECT_FALSE(button->titleForState(UIControlStateNormal).has_value());
    }
    // One button both opens and closes the list; the guide's content is hidden for as long as the
    // list shows.
    ASSERT_TRUE(tapId("speech_guide"));
    EXPECT_TRUE(shows("Things to say"));
    EXPECT_TRUE(screen->contentView()->isHidden());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "voice_control_help"));
    ASSERT_TRUE(tapId("speech_guide"));
    EXPECT_FALSE(shows("Things to say"));
    EXPECT_FALSE(screen->contentView()->isHidden());

    ASSERT_TRUE(tap("Add to home screen"));
    settle();
    EXPECT_TRUE(showsId("speech_cancel"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "voice_control_shortcut"));
    ASSERT_TRUE(tapId("speech_cancel"));
    settle();
    EXPECT_FALSE(showsId("speech_cancel"));

    // Confirmed: the cloud's "screen" page opens outside the app with the
    // four values, each encoded once, and the dialog closes.
    std::size_t asked = cloud->receivedCount("jarvo.m.app.domain.query");
    ASSERT_TRUE(tap("Add to home screen"));
    ASSERT_TRUE(tapId("speech_add_desktop"));
    // The page may open from a list already at hand or after a new query, so either sign of
    // progress will do here; the next wait insists on the opening itself.
    ASSERT_TRUE(arrived([&] { return !opened.empty() || cloud->receivedCount("jarvo.m.app.domain.query") > asked; }));
    ASSERT_TRUE(arrived([&] { return !opened.empty(); }));
    settle(1);
    EXPECT_FALSE(showsId("speech_cancel"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://localhost:")) << opened[0];
    EXPECT_NE(opened[0].find("/pages/screen?"), std::string::npos) << opened[0];
    // One decode gives each value back.
    EXPECT_NE(opened[0].find("devName=" + jv_urlEncode("Voice control") + "&"), std::string::npos) << opened[0];
    // Encoding twice would turn each percent sign into %25, and one decode would then leave
    // escapes in the name.
    EXPECT_EQ(jv_valueForQueryKey(opened[0], "devName"), std::optional<std::string>("Voice control"));
    auto config = JVCustomConfig::sharedInstance();
    // Without a configuration or a scheme this is empty, and the expected value begins with "://".
    std::string scheme = config ? config->appScheme().value_or("") : "";
    EXPECT_EQ(jv_valueForQueryKey(opened[0], "schemeUrl"), std::optional<std::string>(scheme + "://jv_family_speech"));
    EXPECT_EQ(jv_valueForQueryKey(opened[0], "icon"), std::optional<std::string>("/smart/icon/icon.png"));
    EXPECT_EQ(jv_valueForQueryKey(opened[0], "lang"), std::optional<std::string>("en"));
}

TEST_F(VoiceControlScreen, WithoutAScreenPageTheShortcutOpensNothingAndStillCloses)
{
    // The cloud still answers the query but lists no pages, so this is not the road of a failed
    // call.
    CloudDomainCalls::setDomains(*cloud, "EU", Value::dict());
    // Not even a list kept from before.
    JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    std::size_t asked = cloud->receivedCount("jarvo.m.app.domain.query");
    ASSERT_TRUE(tap("Add to home screen"));
    ASSERT_TRUE(tapId("speech_add_desktop"));
    // Together with the wait for the answers, this makes sure that the app asked and was told
    // nothing before the empty list is trusted.
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.app.domain.query") > asked; }));
    ASSERT_TRUE(callsAnswered());
    settle(1);
    EXPECT_FALSE(showsId("speech_cancel"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(VoiceControlScreen, ShortcutPageParametersAreEncodedOnce)
{
    // The parameters are still plain text, with the space in the name; encoding comes later, when
    // the URL is put together. Encoding here as well would make it twice.
    Value params = JVSpeechViewController::addDeskParams("kalvorsmart", "en");
    EXPECT_EQ(params["devName"], Value("Voice control"));
    EXPECT_EQ(params["schemeUrl"], Value("kalvorsmart://jv_family_speech"));
    EXPECT_EQ(params["icon"], Value("/smart/icon/icon.png"));
    EXPECT_EQ(params["lang"], Value("en"));
}

// Screens up to 480 points high lift the guide and the replies by 66.
TEST_F(VoiceControlScreen, ShortScreensLiftTheTexts)
{
    const CGRect before = UIScreen::mainScreen()->bounds();
    struct Case {
        double height;
        double offset;
    } cases[] = { { 480, -66 }, { 481, 0 }, { 667, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, c.height));
        // A new controller for each height, because the layout is worked out when its view loads.
        auto screen = std::make_shared<JVSpeechViewController>();
        screen->loadViewIfNeeded();
        ASSERT_EQ(screen->view()->bounds().size.height, c.height);
        EXPECT_EQ(screen->iPadOffset(), c.offset);
        // At a height of 480 the reply begins at 160 - 66 = 94 and the heard text 68 higher, at
        // 26. At 481 there is no lift, and a third of the height is not a whole number, hence the
        // small tolerance.
        EXPECT_NEAR(screen->resultLabel()->frame().origin.y, c.height / 3 + c.offset, 1e-3);
        EXPECT_NEAR(screen->outputLabel()->frame().origin.y, c.height / 3 - 68 + c.offset, 1e-3);
    }
    // The main screen is shared by the whole process, so later tests need their size back.
    UIScreen::mainScreen()->setBounds(before);
    EXPECT_TRUE(callsAnswered());
}

// The shortcut dialog's tip keeps to three lines on screens under 600
// points high and takes what it needs on taller ones.
TEST_F(VoiceControlScreen, TheShortcutTipKeepsToThreeLinesOnShortScreens)
{
    auto screen = openVoiceControl();
    ASSERT_TRUE(screen);
    const CGRect before = UIScreen::mainScreen()->bounds();
    // Zero lines means no limit for a label, so the taller screen lets the tip take the room it
    // needs.
    const std::pair<double, int> cases[] = { { 568, 3 }, { 667, 0 } };
    for (auto [height, lines] : cases) {
        SCOPED_TRACE(height);
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, height));
        // Called directly, so the test does not depend on where the button lies after the screen
        // has changed its size.
        screen->addDeskAction();
        settle();
        auto tips = UITestDriver::findViewsMatching([](const UIView& v) {
            auto label = dynamic_cast<const UILabel*>(&v);
            return label && label->text() == jv_localized("speech_tip_add_to_desktop_tip");
        });
        // Exactly one tip also shows that the dialog of the previous round is gone.
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(std::static_pointer_cast<UILabel>(tips[0])->numberOfLines(), lines);
        screen->hideAddToDesk();
        settle(1);
    }
    UIScreen::mainScreen()->setBounds(before);
    EXPECT_FALSE(showsId("speech_cancel"));
}

TEST_F(VoiceControlScreen, GuideTextsByScreenHeight)
{
    Value six = Value::array({ "a", "b", "c", "d", "e", "f" });
    // Six phrases go in; 568 points show two, 667 show four and 896 show all six. Each is quoted,
    // with a blank line between and none after the last.
    struct Case {
        double height;
        std::string text;
    } cases[] = {
        { 568, "\"a\"\n\n\"b\"" },
        { 667, "\"a\"\n\n\"b\"\n\n\"c\"\n\n\"d\"" },
        { 896, "\"a\"\n\n\"b\"\n\n\"c\"\n\n\"d\"\n\n\"e\"\n\n\"f\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(JVSpeechViewController::guideText(six, c.height), c.text);
    }
    // A null value gives empty text and not a pair of empty quotes; openVoiceControl relies on the
    // label staying empty until phrases arrive.
    EXPECT_EQ(JVSpeechViewController::guideText(Value(), 896), "");
}

TEST_F(VoiceControlScreen, ARefusedMicrophoneLeadsToTheSettingsAndSignedOutNothingOpens)
{
    // Refused beforehand, the route shows an alert in place of the screen. The undetermined case
    // further down gets as far as the screen, which asks and then closes itself.
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Denied);
    open("jv_family_speech", Value::dict(), JVRouteOrigin::External);
    EXPECT_FALSE(speechScreen());
    EXPECT_TRUE(shows("No access to the microphone"));
    // Despite its key, this is the button that leads to the settings, as the opened URL below
    // shows.
    ASSERT_TRUE(tap(jv_localized("cancel_tip")));
    EXPECT_EQ(opened, (std::vector<std::string> { "app-settings:" }));
    // Clears the alert away so it does not lie over the next part.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Asked at the screen and refused: the screen closes itself.
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    JVMicrophonePermission::setPromptAnswer(false);
    open("jv_family_speech", Value::dict(), JVRouteOrigin::External);
    settle(1);
    EXPECT_FALSE(speechScreen());

    // Granted again, so that being signed out is the one reason left for the screen not to open.
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    open("jv_family_speech", Value::dict(), JVRouteOrigin::External);
    EXPECT_FALSE(speechScreen());
}
