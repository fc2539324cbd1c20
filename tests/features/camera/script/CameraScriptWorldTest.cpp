// A script camera panel against camsim and the local cloud: the panel's
// camera object in the context, the bundle's camera module connects,
// previews (first-frame event, definitions, a time line live frames leave
// alone), snaps a picture into the album; the player view shows that
// camera's video and a swipe on it turns camsim's motor against the swipe
// until the finger lifts, as each of the bundle's own PTZ calls and its
// pad's arrows do their way until stopped; the cloud's camera bundle
// plays in the container; the SD card's days, slices and playback through
// the bundle (start, pause, resume, seek, stop and what each answers); a
// recording into the album; a snapshot and a recording into the phone's
// photo library; talk and its microphone; the Wi-Fi signal; a rename; the
// camera service's pages, the settings and a message's media; a battery
// camera asleep until the bundle wakes it. Real time:
// camsim is another process.

#include "features/camera/script/bridge/JVRCTCameraManager.h"
#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraPanelViewController.h"
#include "features/camera/script/panel/JVRCTCameraPlayerView.h"
#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"
#include "features/panel/JVPanelMediator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "modulekit/services/JVCameraProtocol.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tests/features/camera/script/CameraPanelScript.h"
#include "tests/features/camera/script/SealedPicture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ClickWav.h"
#include "tests/support/ClockWaits.h"

namespace {

class CameraScriptWorldTest : public CameraLiveWorldFixture {
protected:
    void SetUp() override
    {
        CameraLiveWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        std::filesystem::create_directories(dir / "documents");
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
        JVRCTCameraPanelContext::sharedInstance().reset();
        camera = JarvoSmartCamera::initWithDeviceId(kCamera);
        JVRCTCameraPanelContext::sharedInstance().setCamera(camera);
        script.open(dir.path(), kCamera, "", "",
            "DeviceEventEmitter.addListener('didReceivedFirstFrame', rec('first'));\n"
            "DeviceEventEmitter.addListener('hd_status', rec('hd'));\n"
            "var calls = {};\n"
            "function answer(name, kind) { return function () { (calls[name] = calls[name] || []).push([kind, Array.prototype.slice.call(arguments)]); }; }\n"
            "function call(name, args) { var m = NativeModules.JVRCTCameraManager; m[name].apply(m, args.concat([answer(name, 'ok'), answer(name, 'err')])); }\n");
    }
    void TearDown() override
    {
        if (nav) {
            nav->setViewControllers({ nav->viewControllers().front() }, false);
            testsupport::settleWork();
            window->setRootViewController(nullptr);
        }
        nav.reset();
        if (player)
            player->removeFromSuperview();
        player.reset();
        if (window)
            window->setHidden(true);
        window.reset();
        if (camera) {
            camera->stopPreview();
            camera->disConnect();
        }
        script.close();
        camera.reset();
        JVRCTCameraPanelContext::sharedInstance().reset();
        testsupport::settleWork();
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        resources.reset();
        CameraLiveWorldFixture::TearDown();
    }
    // The answer of `name`'s one call once it came: [kind, values].
    Value answered(const std::string& name)
    {
        script.until("(calls['" + name + "'] || []).length > 0", 60);
        Value got = script.look("calls['" + name + "'] || []");
        EXPECT_EQ(got.count(), 1u) << name << ": " << got.toJSON();
        return got.count() ? got[0] : Value();
    }
    // The panel's player on a window, connected and previewing, with a
    // frame drawn.
    void openPlaying()
    {
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        player = UIView::make<JVRCTCameraPlayerView>();
        player->setFrame(CGRect::make(0, 100, 375, 211));
        window->addSubview(player);
        Value preview;
        player->setOnChange([&preview](const Value& body) { preview = body; });
        player->setAction(2);
        EXPECT_EQ(preview, Value::dict({ { "key", "preview" } }));
        player->setOnChange(nullptr);
        window->layoutIfNeeded();
        ASSERT_EQ(player->previewView(), camera->videoView()) << "the camera object's video, behind the gestures";
        script.post("call('connect', []);");
        ASSERT_EQ(answered("connect")[0].stringValue(), "ok");
        script.post("call('startPreview', []);");
        ASSERT_EQ(answered("startPreview")[0].stringValue(), "ok");
        ASSERT_TRUE(script.until("log.some(function (e) { return e[0] == 'first'; })", 60).boolValue());
        auto* surface = player->videoSurface();
        ASSERT_TRUE(surface);
        ASSERT_TRUE(until([&] { return surface->screenshot() != nullptr; }));
    }

    // The cloud's camera bundle in its panel on a window, live.
    std::shared_ptr<JVRCTCameraPanelViewController> openBundlePanel()
    {
        window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
        nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        auto panel = std::make_shared<JVRCTCameraPanelViewController>();
        panel->setDevice(JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel());
        // The script alone, on a bridge of its own: the test has no base pack.
        panel->setBundle((testsupport::sourceDir() / "tools/cloud/bundles/democamera_1.0.1/files/ios.busi.jsbundle").string(), false);
        panel->setExtraInitialProps(Value::dict());
        nav->pushViewController(panel, false);
        bool live = shows("Live");
        EXPECT_TRUE(live) << "the bundle connects and previews on its own";
        return live ? panel : nullptr;
    }
    // Waits (bounded) until the window shows `text`.
    bool shows(const std::string& text, double seconds = 60)
    {
        return until([&] {
            window->layoutIfNeeded();
            return UITestDriver::findViewWithText(text) != nullptr;
        }, seconds);
    }

    std::optional<testsupport::ScopedAppResources> resources;
    CameraPanelScript script;
    std::shared_ptr<JarvoSmartCamera> camera;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTCameraPlayerView> player;
    std::shared_ptr<UINavigationController> nav;
};

} // namespace

TEST_F(CameraScriptWorldTest, ThePanelConnectsPreviewsAndSnapsAPictureIntoTheAlbum)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    script.post("call('isPreviewOn', []);");
    EXPECT_EQ(answered("isPreviewOn")[1], Value::array({ true }));
    // The talk mode the camera's settings keep (2: two-way).
    JarvoSmartCameraService::sharedService().setAudioMode_forCamera(2, kCamera);
    script.post("call('supportedAudioMode', []);");
    EXPECT_EQ(answered("supportedAudioMode")[1], Value::array({ 2 }));
    JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kCamera);
    script.post("call('snapShootToAlbum', []);");
    Value snap = answered("snapShootToAlbum");
    ASSERT_EQ(snap[0].stringValue(), "ok") << snap.toJSON();
    auto png = base64Decode(snap[1][0].stringValue());
    ASSERT_TRUE(png);
    auto image = UIImage::imageWithData(*png);
    ASSERT_TRUE(image) << "the answer is a PNG of the picture";
    EXPECT_EQ(image->size().width, 320);
    EXPECT_EQ(image->size().height, 180);
    auto days = JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera));
    ASSERT_EQ(days.size(), 1u) << "one album item for the camera";
    // Then the saved file, for a panel to send on.
    ASSERT_EQ(snap[1].count(), 2u) << snap.toJSON();
    std::filesystem::path saved = snap[1][1].stringValue();
    EXPECT_EQ(saved.parent_path(), std::filesystem::path(JarvoCameraPhotoStorage::sharedStorage().photoDirectoryPath()));
    auto file = UIImage::imageWithContentsOfFile(saved.string());
    ASSERT_TRUE(file);
    auto filePng = file->pngData();
    ASSERT_TRUE(filePng);
    EXPECT_EQ(*filePng, *png) << "the file holds the picture answered";
    // A switch to SD is heard as "hd_status" false.
    script.post("call('enableHd', [false]);");
    EXPECT_EQ(answered("enableHd")[0].stringValue(), "ok");
    Value hd = script.until("log.filter(function (e) { return e[0] == 'hd'; }).length > 0 && "
                            "log.filter(function (e) { return e[0] == 'hd'; }).pop()[1].isHd === false", 60);
    EXPECT_TRUE(hd.boolValue()) << script.look("log").toJSON();
    // Two Wi-Fi questions: the newer takes the camera's answer, the older
    // hears why it got none.
    script.post("calls = {}; call('obtainWifiSignal', []); call('obtainWifiSignal', []);");
    script.until("(calls.obtainWifiSignal || []).length >= 2", 60);
    Value wifi = script.look("calls.obtainWifiSignal");
    ASSERT_EQ(wifi.count(), 2u) << wifi.toJSON();
    EXPECT_TRUE(wifi[0][1][0]["error"].isString()) << wifi.toJSON();
    EXPECT_TRUE(wifi[1][1][0].isNumber()) << wifi.toJSON();
    // A second connect while connected joins the first: it answers too.
    script.post("calls = {}; call('connect', []);");
    EXPECT_EQ(answered("connect")[0].stringValue(), "ok");
}

// The definition the bundle asks for: every value above 3 is HD. While
// the live picture plays, its frames leave the time line where it is.
TEST_F(CameraScriptWorldTest, ADefinitionAboveThreeIsHDAndLiveFramesLeaveTheTimeLineAlone)
{
    auto line = UIView::make<JVRCTCameraTimeLineView>();
    JVRCTCameraPanelContext::sharedInstance().setTimeLineView(line);
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    auto frames = camsim->reports("frame").size();
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 10; }));
    testsupport::settleWork();
    EXPECT_EQ(line->currentTime(), "") << "live frames do not move it";
    const std::pair<int, bool> asks[] = { { 2, false }, { 5, true }, { 2, false }, { 4, true } };
    for (const auto& [definition, hd] : asks) {
        SCOPED_TRACE(definition);
        script.post("calls = {}; call('stopPreview', []);");
        ASSERT_EQ(answered("stopPreview")[0].stringValue(), "ok");
        script.post("calls = {}; call('startPreviewWithDefinition', [" + std::to_string(definition) + "]);");
        Value started = answered("startPreviewWithDefinition");
        ASSERT_EQ(started[0].stringValue(), "ok") << started.toJSON();
        // The camera's report of the definition before may still come in.
        EXPECT_TRUE(until([&] { return camera->isHD() == hd; }, 10));
        script.post("call('isHDOn', []);");
        EXPECT_EQ(answered("isHDOn"), Value::array({ "ok", Value::array({ hd }) }));
    }
}

TEST_F(CameraScriptWorldTest, ASwipeTheBundlesPtzCallsAndItsPadEachTurnTheCameraTheirWayUntilLetGo)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    int pan0 = int(ptz()["pan"].intValue());
    // Swiping the picture to the left turns the camera right.
    auto touch = UITestDriver::touchDown({ 300, 200 });
    ASSERT_TRUE(touch);
    for (int x = 280; x >= 160; x -= 20)
        UITestDriver::touchMove(*touch, { double(x), 200 });
    EXPECT_TRUE(player->swipeOn());
    ASSERT_TRUE(until([&] { return ptz()["moving"].boolValue(); }));
    ASSERT_TRUE(until([&] { return ptz()["pan"].intValue() >= pan0 + 10; }));
    UITestDriver::touchUp(*touch);
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
    EXPECT_FALSE(player->swipeOn());
    EXPECT_GT(int(ptz()["pan"].intValue()), pan0);
    // The bundle's own buttons, each its way until stopped.
    struct Move {
        const char* method;
        int pan, tilt;  // the sign of each change
    } moves[] = {
        { "startPtzRight", 1, 0 },
        { "startPtzLeft", -1, 0 },
        { "startPtzUp", 0, 1 },
        { "startPtzDown", 0, -1 },
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.method);
        Value from = ptz();
        std::int64_t pan = from["pan"].intValue(), tilt = from["tilt"].intValue();
        script.post(std::string("call('") + m.method + "', []);");
        ASSERT_TRUE(until([&] { return ptz()["moving"].boolValue(); }));
        ASSERT_TRUE(until([&] {
            Value now = ptz();
            auto moved = [](std::int64_t by, int sign) { return sign == 0 || by * sign >= 5; };
            return moved(now["pan"].intValue() - pan, m.pan) && moved(now["tilt"].intValue() - tilt, m.tilt);
        })) << ptz().toJSON();
        script.post("call('stopPtz', []);");
        ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
        Value to = ptz();
        if (!m.pan) {
            EXPECT_EQ(to["pan"].intValue(), pan) << "only the tilt moved";
        }
        if (!m.tilt) {
            EXPECT_EQ(to["tilt"].intValue(), tilt) << "only the pan moved";
        }
    }
    // The bundle's PTZ pad: its up arrow turns the camera up while held.
    script.post("call('showPTZDialog', [300]);");
    script.look("0");
    auto module = script.bridge->moduleOfType<JVRCTCameraManager>();
    ASSERT_TRUE(module);
    ASSERT_TRUE(until([&] { return module->ptzControlView() != nullptr; }));
    auto pad = module->ptzControlView();
    std::int64_t tilt = ptz()["tilt"].intValue();
    if (pad->isLargeLayout())
        pad->UpViewTouchStart(*pad->upView());
    else
        pad->smallViewTouchStart(*pad->sUpView());
    ASSERT_TRUE(until([&] { return ptz()["tilt"].intValue() >= tilt + 5; })) << ptz().toJSON();
    if (pad->isLargeLayout())
        pad->UpViewTouchEnd(*pad->upView());
    else
        pad->smallViewTouchEnd(*pad->sUpView());
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
}

namespace {

// Every turn ("119") the camera reports, in the order it reports them.
class TurnReports : public JarvoSmartCameraDPObserver {
public:
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override
    {
        if (dps.contains(JarvoSmartCameraPTZControlDPName))
            turns.push_back(dps[JarvoSmartCameraPTZControlDPName].stringValue());
    }
    std::vector<std::string> turns;
};

} // namespace

// A swipe turns the camera only on the camera's own picture, unzoomed and
// with an action other than 1: on the cloud player, with action 1 or
// zoomed in it sends nothing. The camera reports turns in the order they
// were sent, so the one swipe that turns it (the other way) shows that
// none of those before it sent anything.
TEST_F(CameraScriptWorldTest, ASwipeTurnsTheCameraOnlyOnItsOwnUnzoomedPicture)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    auto points = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
    auto reports = std::make_shared<TurnReports>();
    points->addObserver(reports);
    // The cloud player below the camera's, showing the cloud manager's video.
    script.post("NativeModules.JVRCTCameraManager.createDevice('', '');");
    script.look("0");
    ASSERT_TRUE(until([&] { return JVRCTCameraPanelContext::sharedInstance().cloudCamera() != nullptr; }));
    auto cloudPlayer = UIView::make<JVRCTCameraPlayerView>();
    cloudPlayer->setIsPPCS(true);
    cloudPlayer->setFrame(CGRect::make(0, 400, 375, 211));
    window->addSubview(cloudPlayer);
    cloudPlayer->setAction(2);
    window->layoutIfNeeded();
    ASSERT_EQ(cloudPlayer->previewView(), JVRCTCameraPanelContext::sharedInstance().cloudCamera()->videoView());
    // A lift ends the swipe once the finger has been held (the gesture
    // view's press, on the platform's clock).
    auto held = [](JVRCTCameraPlayerView& view) {
        return until([&] {
            for (const auto& g : view.gestureView()->gestureRecognizers())
                if (dynamic_cast<UILongPressGestureRecognizer*>(g.get()) && g->state() == UIGestureRecognizerState::Began)
                    return true;
            return false;
        }, 10);
    };
    struct Case {
        const char* what;
        std::function<void()> before, after;
        double y;
        JVRCTCameraPlayerView* swiped;
    } cases[] = {
        { "the cloud player", [] { }, [] { }, 500, cloudPlayer.get() },
        { "action 1", [&] { player->setAction(1); }, [&] { player->setAction(2); }, 200, player.get() },
        { "zoomed in", [&] { player->gestureView_pinchWithScale(*player->gestureView(), 2); },
            [&] { player->gestureView_pinchWithScale(*player->gestureView(), 0.1); }, 200, player.get() },
    };
    // Each swipes to the right, which would turn the camera left ("6").
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        bool seen = false;
        auto touch = UITestDriver::touchDown({ 100, c.y });
        ASSERT_TRUE(touch);
        for (int x = 120; x <= 260; x += 20) {
            UITestDriver::touchMove(*touch, { double(x), c.y });
            seen = seen || c.swiped->swipeOn();
        }
        EXPECT_TRUE(seen) << "the swipe reached the player";
        ASSERT_TRUE(held(*c.swiped));
        UITestDriver::touchUp(*touch);
        testsupport::settleWork();
        EXPECT_FALSE(c.swiped->swipeOn()) << "the lift ended it";
        c.after();
    }
    ASSERT_DOUBLE_EQ(player->videoScaled(), 1);
    // On the camera's own unzoomed picture a swipe to the left turns it
    // right until the finger lifts.
    auto touch = UITestDriver::touchDown({ 300, 200 });
    ASSERT_TRUE(touch);
    for (int x = 280; x >= 160; x -= 20)
        UITestDriver::touchMove(*touch, { double(x), 200 });
    ASSERT_TRUE(until([&] { return !reports->turns.empty(); })) << "the camera reports the turn";
    EXPECT_EQ(reports->turns, std::vector<std::string> { JarvoSmartCameraPTZDirectionRight }) << "and no other before it";
    ASSERT_TRUE(until([&] { return ptz()["moving"].boolValue(); }));
    ASSERT_TRUE(held(*player));
    UITestDriver::touchUp(*touch);
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); })) << "the lift stopped it";
    points->removeObserver(reports);
    cloudPlayer->removeFromSuperview();
}

// A camera whose record lacks the turn point "119" is no PTZ camera to the
// panel: a swipe on its picture sends neither a turn nor a stop. Once the
// record has the point the same swipe turns it, and that turn is the first
// the camera reports, so the swipe before it sent nothing.
TEST_F(CameraScriptWorldTest, ASwipeSendsNothingToACameraWhoseRecordLacksTheTurnPoint)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    auto points = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
    auto reports = std::make_shared<TurnReports>();
    points->addObserver(reports);
    auto listed = cache->getDeviceInfoWithDevId(kCamera);
    ASSERT_TRUE(listed);
    ASSERT_TRUE(listed->dps().contains(JarvoSmartCameraPTZControlDPName));
    auto without = listed->copy();
    Value dps = Value::dict(), listedDps = listed->dps();
    for (const auto& [id, value] : listedDps.dictionaryValue())
        if (id != JarvoSmartCameraPTZControlDPName)
            dps.set(id, value);
    without->setDps(dps);
    // Swipes the picture to the left, held until the lift can end it.
    auto swipeLeft = [&] {
        auto touch = UITestDriver::touchDown({ 300, 200 });
        ASSERT_TRUE(touch);
        for (int x = 280; x >= 160; x -= 20)
            UITestDriver::touchMove(*touch, { double(x), 200 });
        ASSERT_TRUE(player->swipeOn());
        ASSERT_TRUE(until([&] {
            for (const auto& g : player->gestureView()->gestureRecognizers())
                if (dynamic_cast<UILongPressGestureRecognizer*>(g.get()) && g->state() == UIGestureRecognizerState::Began)
                    return true;
            return false;
        }, 10));
        UITestDriver::touchUp(*touch);
        testsupport::settleWork();
        ASSERT_FALSE(player->swipeOn());
    };
    std::int64_t pan = ptz()["pan"].intValue();
    cache->addDeviceModel(without, homeId);
    cache->drain();
    ASSERT_NO_FATAL_FAILURE(swipeLeft());
    EXPECT_FALSE(ptz()["moving"].boolValue());
    EXPECT_EQ(ptz()["pan"].intValue(), pan) << "the camera did not turn";

    cache->addDeviceModel(listed, homeId);
    cache->drain();
    ASSERT_NO_FATAL_FAILURE(swipeLeft());
    ASSERT_TRUE(until([&] { return !reports->turns.empty(); })) << "the camera reports the turn";
    EXPECT_EQ(reports->turns, std::vector<std::string> { JarvoSmartCameraPTZDirectionRight }) << "and no other before it";
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); })) << "the lift stopped it";
    points->removeObserver(reports);
}

TEST_F(CameraScriptWorldTest, TheCloudsCameraBundleShowsTheLivePictureUnderTheCamerasName)
{
    // 2026-12-28 10:00:00 UTC on the picture's clock.
    camsim->control(kCamera, Value::dict({ { "hold", std::int64_t(1798452000000) } }));
    auto panel = openBundlePanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(UITestDriver::findViewWithText("Garden PTZ camera")) << "on the bar";
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().camera(), panel->camera());
    auto frames = camsim->reports("frame").size();
    // Sent is not yet shown: the picture is judged once the view drew one
    // of the frames sent since.
    auto video = panel->camera() ? panel->camera()->videoView() : nullptr;
    auto renderer = video && !video->subviews().empty()
        ? std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front())
        : nullptr;
    ASSERT_TRUE(renderer);
    auto drawnBefore = renderer->presentedImage();
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 15; }));
    ASSERT_TRUE(until([&] {
        auto shown = renderer->presentedImage();
        return shown && shown != drawnBefore;
    })) << "a picture drawn since";
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/script/reference",
        "script_camera_panel_held", testsupport::kVideoPictureLevels));
    // Its snapshot lands in the album and says so, briefly.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Snapshot"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Saved to the album") != nullptr; }));
    EXPECT_EQ(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).size(), 1u);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Saved to the album") == nullptr; }, 10)) << "the toast goes";
}

// The bundle sends the snapshot it just saved to its camera: the cloud
// keeps one file record for the camera whose object, opened as the camera
// opens it, is the album's picture; a storage refusal is told in words and
// records nothing.
TEST_F(CameraScriptWorldTest, TheBundleSendsItsSnapshotToTheCameraAndSaysHowItWent)
{
    auto panel = openBundlePanel();
    ASSERT_TRUE(panel);
    // A snapshot needs a picture drawn.
    auto video = panel->camera() ? panel->camera()->videoView() : nullptr;
    auto renderer = video && !video->subviews().empty()
        ? std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front())
        : nullptr;
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(until([&] { return renderer->presentedImage() != nullptr; }));
    EXPECT_FALSE(UITestDriver::findViewWithText("Send to camera")) << "nothing to send before a snapshot";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Snapshot"));
    ASSERT_TRUE(shows("Send to camera"));
    // The snapshot's toast holds the touches while it shows.
    ASSERT_TRUE(shows("Saved to the album"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Saved to the album") == nullptr; }, 10));
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "documents"))
        if (entry.path().extension() == ".png" && entry.path().stem().string().find("_thumb") == std::string::npos)
            pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u) << "the snapshot's one album file";
    std::string saved = testsupport::readFile(pictures[0]);
    ASSERT_FALSE(saved.empty());

    // While storage holds the picture the line says where the batch is,
    // and another tap sends nothing more.
    cloud.injectFault(CloudFault::make("/storage/", CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Send to camera"));
    ASSERT_TRUE(until([&] { return cloud.heldCount() == 1; }));
    EXPECT_TRUE(shows("Sending 1 of 1\u2026"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Send to camera"));
    cloud.releaseHeld();
    ASSERT_TRUE(shows("Sent to the camera"));
    testsupport::settleWork();
    EXPECT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
    auto files = cloud.store().documents(CloudCameraPhotoCalls::kFiles);
    ASSERT_EQ(files.size(), 1u);
    const auto& [fileId, file] = *files.begin();
    EXPECT_EQ(file["devId"].stringValue(), kCamera);
    EXPECT_EQ(openedByOpenssl(cloud, dir.path(), fileId), saved) << "the camera opens the album's picture";

    // Each refusal is told in the words it came with, else by its code.
    struct Case {
        const char* what;
        CloudFault fault;
        const char* words;
    } cases[] = {
        { "storage refuses the picture", CloudFault::httpStatus("/storage/", 500, "storage is down"),
            "The picture did not reach the camera (500)" },
        { "the cloud gives no slot", CloudFault::serverError("jarvo.m.photo.file.path", "DEVICE_NOT_EXIST", "The camera is not in your home"),
            "The camera is not in your home" },
        { "the cloud keeps no record", CloudFault::serverError("jarvo.m.photo.file.add", "FILE_NOT_UPLOADED", "The file was not uploaded"),
            "The file was not uploaded" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud.injectFault(c.fault);
        ASSERT_TRUE(UITestDriver::tapViewWithText("Send to camera"));
        ASSERT_TRUE(shows(c.words));
        EXPECT_FALSE(UITestDriver::findViewWithText("Sent to the camera")) << "the line tells the last sending";
        EXPECT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
        EXPECT_EQ(cloud.store().documents(CloudCameraPhotoCalls::kFiles).size(), 1u) << "a refused picture is not recorded";
    }
}

// The bundle's SD-card calls against camsim's card: the month's days
// latest first as two digits, a day's slices without their dates, and
// playback that answers with the play time, pauses and stops, or fails
// with the bundle's common code where nothing was recorded.
TEST_F(CameraScriptWorldTest, TheBundleListsTheCardsDaysAndSlicesAndPlaysOne)
{
    script.post("call('connect', []);");
    ASSERT_EQ(answered("connect")[0].stringValue(), "ok");
    // Last month: camsim's card holds its days but those that are multiples of 5.
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {};
    gmtime_r(&now, &today);
    int year = today.tm_year + 1900, month = today.tm_mon + 1;
    int prevYear = month == 1 ? year - 1 : year, prevMonth = month == 1 ? 12 : month - 1;
    script.post("call('getBackDataByMonth', [" + std::to_string(prevYear) + ", " + std::to_string(prevMonth) + "]);");
    Value days = answered("getBackDataByMonth");
    ASSERT_EQ(days[0].stringValue(), "ok") << days.toJSON();
    const Value& list = days[1][0];
    ASSERT_GT(list.count(), 1u) << list.toJSON();
    int previous = 32;
    for (const auto& text : list.arrayValue()) {
        std::string day = text.stringValue();
        ASSERT_EQ(day.size(), 2u) << "two digits: " << list.toJSON();
        int n = std::atoi(day.c_str());
        EXPECT_LT(n, previous) << "latest first: " << list.toJSON();
        EXPECT_NE(n % 5, 0) << list.toJSON();
        previous = n;
    }

    int day = std::atoi(list[0].stringValue().c_str());
    script.post("call('requestPlaybackTimeSliceDataByDay', [" + std::to_string(prevYear) + ", " + std::to_string(prevMonth) + ", "
        + std::to_string(day) + "]);");
    Value sliced = answered("requestPlaybackTimeSliceDataByDay");
    ASSERT_EQ(sliced[0].stringValue(), "ok");
    const Value& slices = sliced[1][0];
    ASSERT_GT(slices.count(), 0u) << sliced.toJSON();
    for (const auto& slice : slices.arrayValue()) {
        EXPECT_TRUE(slice["startTime"].isNumber()) << slice.toJSON();
        EXPECT_TRUE(slice["endTime"].isNumber()) << slice.toJSON();
        EXPECT_FALSE(slice.contains("start") || slice.contains("end")) << "no dates: " << slice.toJSON();
    }
    std::int64_t start = slices[0]["startTime"].intValue(), end = slices[0]["endTime"].intValue();
    auto play = [&](std::int64_t from, std::int64_t to, std::int64_t at) {
        script.post("calls = {}; call('playbackStart', ['" + std::to_string(from) + "', '" + std::to_string(to) + "', '"
            + std::to_string(at) + "']);");
        return answered("playbackStart");
    };
    Value played = play(start, end, start + 5);
    ASSERT_EQ(played[0].stringValue(), "ok") << played.toJSON();
    EXPECT_EQ(played[1], Value::array({ std::to_string(start + 5) })) << "the play time as the bundle gave it";
    script.post("call('isPlaybackStarting', []);");
    EXPECT_EQ(answered("isPlaybackStarting"), Value::array({ "ok", Value::array({ true }) }));
    script.post("call('playbackPause', []);");
    EXPECT_EQ(answered("playbackPause"), Value::array({ "ok", Value::array() }));
    script.post("call('playbackResume', []);");
    EXPECT_EQ(answered("playbackResume"), Value::array({ "ok", Value::array() }));
    // Talk belongs to the live picture: during playback it is refused once
    // and the camera hears none.
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    script.post("call('startTalk', []);");
    Value talk = answered("startTalk");
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    ASSERT_EQ(talk[0].stringValue(), "err") << talk.toJSON();
    EXPECT_EQ(talk[1][0]["code"].intValue(), JarvoSmartCameraPending::kNotInThisMode) << talk.toJSON();
    EXPECT_FALSE(camera->isTalking());
    EXPECT_TRUE(camsim->reports("talk").empty());
    // A seek without its play time is refused (every call is answered once);
    // a whole one plays there.
    script.post("call('playbackSeek', ['" + std::to_string(start) + "', '" + std::to_string(end) + "', '']);");
    Value refused = answered("playbackSeek");
    ASSERT_EQ(refused[0].stringValue(), "err") << refused.toJSON();
    EXPECT_EQ(refused[1][0]["code"].intValue(), JVRCTCameraManager::kCommonError);
    script.post("calls = {}; call('playbackSeek', ['" + std::to_string(start) + "', '" + std::to_string(end) + "', '"
        + std::to_string(start + 10) + "']);");
    EXPECT_EQ(answered("playbackSeek"), Value::array({ "ok", Value::array({ std::to_string(start + 10) }) }));
    script.post("call('playbackStop', []);");
    EXPECT_EQ(answered("playbackStop"), Value::array({ "ok", Value::array() }));

    Value nothing = play(start - 3600, start - 1800, start - 3600);
    ASSERT_EQ(nothing[0].stringValue(), "err") << nothing.toJSON();
    EXPECT_EQ(nothing[1][0]["code"].intValue(), JVRCTCameraManager::kCommonError) << nothing.toJSON();
}

// A recording of the live picture into the album through the bundle: the
// start answers at once, the stop with the newest picture, and the album
// holds the camera's video with its file.
TEST_F(CameraScriptWorldTest, TheBundleRecordsTheLivePictureIntoTheAlbum)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    script.post("call('startRecordToAlbum', []);");
    EXPECT_EQ(answered("startRecordToAlbum"), Value::array({ "ok", Value::array() }));
    EXPECT_TRUE(camera->isRecording());
    // Frames go into the file as they come.
    auto recorded = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "documents", error))
            if (entry.path().extension() == ".mp4" && entry.file_size(error) > 0)
                return true;
        return false;
    };
    ASSERT_TRUE(until(recorded)) << "the recording fills its file";
    script.post("call('stopRecord', []);");
    Value stopped = answered("stopRecord");
    ASSERT_EQ(stopped[0].stringValue(), "ok") << stopped.toJSON();
    ASSERT_EQ(stopped[1].count(), 1u) << "the new recording's thumbnail";
    auto thumbnail = base64Decode(stopped[1][0].stringValue());
    ASSERT_TRUE(thumbnail);
    EXPECT_TRUE(UIImage::imageWithData(*thumbnail)) << "a PNG";
    ASSERT_TRUE(until([&] { return !camera->isRecording(); }));
    std::vector<JarvoCameraPhotoItem> videos;
    ASSERT_TRUE(until([&] {
        videos.clear();
        for (const auto& day : JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)))
            for (const auto& item : day.dataItems)
                if (item.isVideo)
                    videos.push_back(item);
        return !videos.empty();
    }));
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(JarvoCameraPhotoStorage::sharedStorage().absolutePath(videos[0].filePath)));
}

// The bundle's snapshot and recording into the phone's photo library (not
// the app's album): each answers once with success, and the library holds
// the picture and then the video of camsim's live stream.
TEST_F(CameraScriptWorldTest, TheBundleSnapsAndRecordsTheLivePictureIntoThePhotoLibrary)
{
    // The library's album takes the app's name, as the installed app has it.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    PHPhotoLibrary::setPicturesDirectory(dir / "Pictures");
    struct Restore {
        ~Restore()
        {
            PHPhotoLibrary::setPicturesDirectory({});
            NSBundle::setMainBundle(nullptr);
        }
    } restore;
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    // The library's own files (its albums hold links to them).
    auto withExtension = [](const char* extension) {
        std::size_t n = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(PHPhotoLibrary::picturesDirectory(), error))
            if (entry.is_regular_file(error) && entry.path().extension() == extension && entry.file_size(error) > 0)
                ++n;
        return n;
    };
    // Never asked before: the system asks once, and the grant lets the snapshot go on.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
    script.post("call('snapShoot', []);");
    EXPECT_EQ(answered("snapShoot"), Value::array({ "ok", Value::array() }));
    EXPECT_EQ(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatus::Authorized);
    EXPECT_EQ(withExtension(".png") + withExtension(".jpg"), 1u) << "the picture is in the library";

    script.post("call('startRecord', []);");
    EXPECT_EQ(answered("startRecord"), Value::array({ "ok", Value::array() }));
    EXPECT_TRUE(camera->isRecording());
    auto frames = camsim->reports("frame").size();
    ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 15; }));
    script.post("call('stopRecord', []);");
    Value stopped = answered("stopRecord");
    ASSERT_EQ(stopped[0].stringValue(), "ok") << stopped.toJSON();
    ASSERT_TRUE(until([&] { return !camera->isRecording() && withExtension(".mp4") == 1; })) << "the video is in the library";
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).empty())
        << "nothing in the app's album";
}

// startTalk asks for the microphone only while the system has never
// asked; a refusal, or access denied in the settings, is error 1501 with
// the reason and the camera never hears a talk.
TEST_F(CameraScriptWorldTest, StartTalkAsksForTheMicrophoneAndARefusalIs1501)
{
    std::string clicks = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(clicks));
    JVAudioSources::setMicrophoneFactory([clicks](double, int) { return JVFileAudioSource::fromFile(clicks, 320); });
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    using Mic = JVMicrophonePermission::State;
    struct Case {
        const char* name;
        Mic access;
        bool promptAllows;
        bool talks;
        Mic after;
    };
    const Case cases[] = {
        { "never asked, allowed", Mic::Undetermined, true, true, Mic::Granted },
        { "never asked, refused", Mic::Undetermined, false, false, Mic::Denied },
        { "denied in the settings", Mic::Denied, true, false, Mic::Denied },
        { "granted before", Mic::Granted, true, true, Mic::Granted },
    };
    auto talksOn = [&] {
        std::size_t on = 0;
        for (const auto& r : camsim->reports("talk"))
            on += r["on"].boolValue() ? 1 : 0;
        return on;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JVMicrophonePermission::setState(c.access);
        JVMicrophonePermission::setPromptAnswer(c.promptAllows);
        std::size_t before = talksOn();
        script.post("calls = {}; call('startTalk', []);");
        Value got = answered("startTalk");
        EXPECT_EQ(JVMicrophonePermission::state(), c.after) << "the prompt was shown only when never asked";
        if (c.talks) {
            EXPECT_EQ(got[0].stringValue(), "ok") << got.toJSON();
            ASSERT_TRUE(camsim->pump([&] { return talksOn() > before; })) << "the camera hears the talk";
            EXPECT_TRUE(camera->isTalking());
        } else {
            ASSERT_EQ(got[0].stringValue(), "err") << got.toJSON();
            EXPECT_EQ(got[1][0]["code"].intValue(), 1501);
            EXPECT_NE(got[1][0].toJSON().find("Allow the microphone in the settings to talk to the camera"), std::string::npos) << got.toJSON();
            EXPECT_FALSE(camera->isTalking());
        }
        script.post("calls = {}; call('stopTalk', []);");
        EXPECT_EQ(answered("stopTalk")[0].stringValue(), "ok");
        EXPECT_FALSE(camera->isTalking());
        EXPECT_EQ(talksOn(), before + (c.talks ? 1 : 0));
    }
    JVAudioSources::setMicrophoneFactory(nullptr);
    JVMicrophonePermission::setState(Mic::Undetermined);
    JVMicrophonePermission::setPromptAnswer(true);
}

// The bundle renames its camera: the cloud and the home's record take the
// new name; the cloud's refusal reaches the error callback unchanged.
TEST_F(CameraScriptWorldTest, TheBundleRenamesItsCameraInTheCloudAndHearsARefusalAsIs)
{
    script.post("calls = {}; call('updateName', ['Garden gate']);");
    EXPECT_EQ(answered("updateName"), Value::array({ "ok", Value::array() }));
    auto stored = cloud.store().device(kCamera);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Garden gate");
    auto record = JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name(), "Garden gate");

    script.post("calls = {}; call('updateName', ['']);");
    Value refused = answered("updateName");
    ASSERT_EQ(refused[0].stringValue(), "err") << refused.toJSON();
    EXPECT_EQ(refused[1][0]["message"].stringValue(), "a name is needed") << "the cloud's own words: " << refused.toJSON();
    EXPECT_EQ(cloud.store().device(kCamera)->name, "Garden gate");
}

// The panel's camera before it is linked: each question answers what
// nothing playing means.
TEST_F(CameraScriptWorldTest, BeforeTheLinkTheCamerasQuestionsAnswerNothingPlaying)
{
    struct Case {
        const char* method;
        Value values;
    } cases[] = {
        { "isConnected", Value::array({ false }) },
        { "isConnecting", Value::array({ false }) },
        { "isPreviewOn", Value::array({ false }) },
        { "isPlaybackStarting", Value::array({ false }) },
        { "isMuting", Value::array({ true }) },
        { "isTalkBacking", Value::array({ false }) },
        { "isRecording", Value::array({ false }) },
        { "getCurViewWidth", Value::array({ 0 }) },
        { "getCurViewHeight", Value::array({ 0 }) },
        { "obtainCameraConfigInfo", Value::array({ Value::null() }) },
    };
    ASSERT_TRUE(JVRCTCameraPanelContext::sharedInstance().camera());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        script.post(std::string("calls = {}; call('") + c.method + "', []);");
        EXPECT_EQ(answered(c.method), Value::array({ "ok", c.values }));
    }
}

// The cloud-storage question reads bit 13 of the camera's record, and no
// other bit.
TEST_F(CameraScriptWorldTest, CloudStorageIsSupportedExactlyWithBitThirteenOfTheCamerasRecord)
{
    auto record = cache->getDeviceInfoWithDevId(kCamera);
    ASSERT_TRUE(record);
    std::uint64_t kept = record->attribute();
    struct Case {
        std::uint64_t attribute;
        bool supported;
    } cases[] = {
        { 0, false },
        { 1ull << 13, true },
        { (1ull << 12) | (1ull << 14), false },
        { ~(1ull << 13), false },
        { ~0ull, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        record->setAttribute(c.attribute);
        script.post("calls = {}; call('isSupportedCloudStorage', []);");
        EXPECT_EQ(answered("isSupportedCloudStorage"), Value::array({ "ok", Value::array({ c.supported }) }));
    }
    record->setAttribute(kept);
}

// The device's signal report answers the query pending then, once: an
// empty report keeps it waiting, a later one finds none.
TEST_F(CameraScriptWorldTest, TheSignalReportAnswersThePendingQueryOnceAndAnEmptyOneKeepsItWaiting)
{
    auto module = script.bridge->moduleOfType<JVRCTCameraManager>();
    ASSERT_TRUE(module);
    auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
    ASSERT_TRUE(device);
    camsim->control(kCamera, Value::dict({ { "signal", Value::null() } }));
    script.post("calls = {}; call('obtainWifiSignal', []);");
    script.look("0");
    testsupport::settleWork();
    ASSERT_EQ(script.look("(calls.obtainWifiSignal || []).length").intValue(), 0) << "the camera is silent";
    module->device_signal(*device, "");
    testsupport::settleWork();
    EXPECT_EQ(script.look("(calls.obtainWifiSignal || []).length").intValue(), 0) << "an empty report is no answer";
    module->device_signal(*device, "72");
    EXPECT_EQ(answered("obtainWifiSignal"), Value::array({ "ok", Value::array({ 72 }) }));
    module->device_signal(*device, "60");
    testsupport::settleWork();
    EXPECT_EQ(script.look("calls.obtainWifiSignal.length").intValue(), 1) << "a report with no query pending is dropped";

    // The camera's own report, once it speaks.
    camsim->control(kCamera, Value::dict({ { "signal", 63 } }));
    script.post("calls = {}; call('obtainWifiSignal', []);");
    EXPECT_EQ(answered("obtainWifiSignal"), Value::array({ "ok", Value::array({ 63 }) }));
}

namespace {

// The camera service as the panel's goto methods reach it.
class GotoRecorder : public NSObject, public JVCameraProtocol {
public:
    std::shared_ptr<UIViewController> viewControllerWithDeviceId(const std::string&, const std::string&) override { return nullptr; }
    void showCameraCallViewWithDevId(const std::string&, const std::string&) override { }
    void deviceGotoMultiPlayPanel(const Device& d) override { note("multi", d); }
    void deviceGotoCameraNewPlayBackPanel(const Device& d) override { note("playback", d); }
    void deviceGotoCameraCloudStoragePanel(const Device& d) override { note("cloud", d); }
    void deviceGotoCameraMessageCenterPanel(const Device& d) override { note("messages", d); }
    void deviceGotoPhotoLibrary(const Device& d) override { note("album", d); }
    void deviceGotoAlarmSettingPanel(const Device& d) override { note("alarm", d); }
    std::vector<std::string> asked;

private:
    void note(const char* page, const Device& d) { asked.push_back(std::string(page) + " " + (d ? d->devId() : "none")); }
};

// The routes as the media viewer's is asked for.
class RouteRecorder : public NSObject, public JVModuleRouteBlueprint {
public:
    void registRoute(const std::string&, const std::shared_ptr<NSObject>&) override { }
    void unregistRoute(const std::string&) override { }
    std::shared_ptr<NSObject> moduleOfRoute(const std::string&) const override { return nullptr; }
    bool canOpenRoute(const std::string&) const override { return true; }
    bool openRoute(const std::string& route, const Value& params, JVRouteOrigin) override
    {
        opened.emplace_back(route, params);
        return true;
    }
    std::vector<std::pair<std::string, Value>> opened;
};

} // namespace

TEST_F(CameraScriptWorldTest, EachGotoOpensItsOwnPageOfTheCameraServiceForThePanelsCamera)
{
    auto& mediator = JVPanelMediator::sharedInstance();
    bool wasModule = mediator.isJVModule();
    mediator.setIsJVModule(false);
    auto before = mediator.serviceOf(JVCameraProtocol::kProtocolName);
    auto recorder = std::make_shared<GotoRecorder>();
    mediator.registService(JVCameraProtocol::kProtocolName, recorder);
    const std::pair<const char*, const char*> cases[] = {
        { "gotoMultiCameraPanel", "multi" },
        { "gotoPhotoLibrary", "album" },
        { "gotoCameraNewPlaybackPanel", "playback" },
        { "gotoCloudStoragePanel", "cloud" },
        { "gotoCameraMessageCenterPanel", "messages" },
        { "alarm", "alarm" },
    };
    for (const auto& [method, page] : cases) {
        SCOPED_TRACE(method);
        recorder->asked.clear();
        script.post(std::string("NativeModules.JVRCTCameraManager.") + method + "();");
        script.look("0");
        until([&] { return !recorder->asked.empty(); });
        EXPECT_EQ(recorder->asked, std::vector<std::string> { std::string(page) + " " + kCamera });
    }
    // A message's media go to the viewer's route as the bundle gave them.
    auto routes = std::make_shared<RouteRecorder>();
    mediator.registService(JVModuleRouteBlueprint::kProtocolName, routes);
    Value media = Value::dict({ { "msgTitle", "Motion" }, { "msgId", "m-1" }, { "msgTime", "1798452000" },
        { "mediaUrl", "https://cloud.kalvor.test/m-1.mp4" }, { "type", "video" }, { "devId", kCamera }, { "showDelete", "1" } });
    script.post("NativeModules.JVRCTCameraManager.gotoMediaPlayer(" + media.toJSON() + ");");
    script.look("0");
    until([&] { return !routes->opened.empty(); });
    ASSERT_EQ(routes->opened.size(), 1u);
    EXPECT_EQ(routes->opened[0].first, "msg_media_play");
    EXPECT_EQ(routes->opened[0].second, media);
    mediator.unregistServiceOfProtocol(JVModuleRouteBlueprint::kProtocolName);
    // The settings go on top of the page the panel shows.
    window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    script.post("NativeModules.JVRCTCameraManager.gotoCameraPanelMore();");
    script.look("0");
    EXPECT_TRUE(until([&] { return nav->viewControllers().size() == 2; })) << "the camera's settings are pushed";
    // Without the service the methods do nothing, and nothing breaks.
    mediator.unregistServiceOfProtocol(JVCameraProtocol::kProtocolName);
    recorder->asked.clear();
    for (const auto& [method, page] : cases)
        script.post(std::string("NativeModules.JVRCTCameraManager.") + method + "();");
    script.look("0");
    testsupport::settleWork();
    EXPECT_TRUE(recorder->asked.empty());
    if (before)
        mediator.registService(JVCameraProtocol::kProtocolName, before);
    mediator.setIsJVModule(wasModule);
}

namespace {

// The panel's camera as a battery camera asleep until woken.
class CameraScriptSleeperWorldTest : public CameraScriptWorldTest {
protected:
    CameraScriptSleeperWorldTest()
    {
        sleeper = Value::dict({ { "wakeDelayMs", 200 }, { "battery", 80 }, { "temperature", 21 }, { "humidity", 40 } });
    }
    bool asleep() { return camsim->control(kCamera, Value::dict())["sleep"].boolValue(); }
    std::size_t wakes()
    {
        std::size_t valid = 0;
        for (const auto& r : camsim->reports("wake"))
            valid += r["valid"].boolValue();
        return valid;
    }
};

} // namespace

// wakeUpDoorBell sends the camera its wake message, once a call: asleep it
// refuses the link, woken it takes it. The bundle hears nothing either
// way, callbacks passed or not: neither when the message went nor when it
// could not go (no device channel), and then nothing reaches the camera.
TEST_F(CameraScriptSleeperWorldTest, WakeUpDoorBellWakesTheCameraOnceACallAndAnswersNothing)
{
    ASSERT_TRUE(asleep());
    script.post("call('connect', []);");
    ASSERT_EQ(answered("connect")[0].stringValue(), "err") << "asleep: no link";
    EXPECT_EQ(camsim->control(kCamera, Value::dict())["sessions"].intValue(), 0);

    struct Case {
        const char* what;
        const char* code;
    } cases[] = {
        { "called bare", "NativeModules.JVRCTCameraManager.wakeUpDoorBell();" },
        { "with callbacks", "call('wakeUpDoorBell', []);" },
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!asleep()) {
            camsim->control(kCamera, Value::dict({ { "sleep", true } }));
            ASSERT_TRUE(asleep());
        }
        script.post(std::string("calls = {}; ") + c.code);
        ASSERT_TRUE(until([&] { return wakes() == sent + 1; })) << "the camera hears its wake message";
        ++sent;
        ASSERT_TRUE(until([&] { return !asleep(); })) << "and wakes";
        testsupport::settleWork();
        EXPECT_EQ(script.look("(calls.wakeUpDoorBell || []).length").intValue(), 0) << "nothing answers the bundle";
        EXPECT_EQ(wakes(), sent) << "one message a call";
    }
    // Awake, the bundle's connect takes the link.
    script.post("calls = {}; call('connect', []);");
    EXPECT_EQ(answered("connect")[0].stringValue(), "ok");

    // Without the device channel the message cannot go, and nobody hears of it.
    camsim->control(kCamera, Value::dict({ { "sleep", true } }));
    channel->close();
    script.post("calls = {}; call('wakeUpDoorBell', []);");
    script.look("0");
    testsupport::settleWork();
    EXPECT_EQ(script.look("(calls.wakeUpDoorBell || []).length").intValue(), 0);
    EXPECT_EQ(wakes(), sent) << "nothing was sent";
    EXPECT_TRUE(asleep());
}
