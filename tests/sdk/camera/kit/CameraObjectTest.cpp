// The camera object against camsim: the configuration road, connect,
// preview to the first frame, talk, snapshot and a recording through the
// object; a base station's channel; the request rules as the camera
// answers them; and a socket reset ending the live session.

#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/p2p/JarvoSmartCameraPpcsImpl.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraTrace.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/PHAssetCollection.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/camera/kit/KeyFrameInfo.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// Both ends of the link take this one value: SetUpTestSuite writes it, with a newline, into the
// key file camsim is started with, and configOf hands it to the app as p2pKey. A device listed in
// rendezvousKeys gets a different p2pKey, and its connect is then refused.
constexpr const char* kRendezvousKey = "kit-rendezvous-key";
// The same text stands as localKey of both cameras in kProfiles and as a literal for kit_std in
// SetUp. A raw string cannot refer to the constant, so a change here has to be made in those
// places too.
constexpr const char* kStationKey = "0123456789abcdef";

// The cameras camsim plays. The p2pId and password must agree with what configOf answers, and
// localKey with the device models SetUp puts in the cache. The picture size and rate feed the
// tests' numbers: 320 pixels wide in HD, 160 in SD, and at 10 frames a second a wait for 25 frames
// takes about two and a half seconds.
const char* kProfiles = R"([
 {"devId": "kit_std", "name": "Porch", "kind": "standard", "p2pType": 2, "p2pId": "KIT-000001",
  "password": "pw-kit", "localKey": "0123456789abcdef", "productId": "camsim_std", "width": 320, "height": 180, "fps": 10},
 {"devId": "KIT-STATION", "name": "Yard", "kind": "station", "p2pType": 2, "p2pId": "KIT-STATION",
  "password": "pw-station", "localKey": "0123456789abcdef", "productId": "camsim_station", "channels": 2,
  "width": 320, "height": 180, "fps": 10}
])";

// Counts what the camera object tells its observers, so a test can check how often something was
// told and not just that it was. The counters carry no lock: the tests read them between turns of
// the main run loop, so the callbacks have to arrive on that same thread.
class Observer : public JarvoSmartCameraObserver {
public:
    int firstFrames { 0 }, frames { 0 }, disconnects { 0 }, muteStates { 0 }, definitionStates { 0 };
    bool lastHD { false };
    // Counts the report and keeps the latest value. A test that wants to know which report set
    // lastHD has to watch definitionStates grow first, since a second report with the same value
    // leaves lastHD unchanged.
    void camera_didReceiveDefinitionState(JarvoSmartCamera&, bool hd) override { ++definitionStates, lastHD = hd; }
    // Starts as true, which is also what a muted report leaves behind. An expectation of muted
    // therefore proves something only after muteStates has grown.
    bool lastMuted { true };
    unsigned lastMuteMode { 0 };
    void camera_didReceiveMuteState_playMode(JarvoSmartCamera&, bool muted, unsigned mode) override
    {
        ++muteStates, lastMuted = muted, lastMuteMode = mode;
    }
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr&) override { ++firstFrames; }
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) override
    {
        ++frames;
    }
    void cameraDidDisconnected(JarvoSmartCamera&) override { ++disconnects; }
    int playbackFinishes { 0 };
    void cameraPlaybackDidFinished(JarvoSmartCamera&) override { ++playbackFinishes; }
};

// One answer of a request: nothing yet, success, or a failure's code.
struct Outcome {
    // Empty until an answer comes, so waits test has_value() and the value itself is looked at
    // afterwards. A condition such as "first.ok && second.ok" asks whether both were answered, not
    // whether both succeeded.
    std::optional<bool> ok;
    // Written by a failure only. After a success it still reads 0, and message stays empty.
    long code { 0 };
    std::string message;
    // Successes and failures count together, so a request answered twice shows as 2 even when the
    // second answer agrees with the first. Tests that look for late duplicates let the run loop go
    // idle before they read it.
    int calls { 0 };
    // The returned callback writes through this. The Outcome must therefore stay in place and
    // outlive the answer: copying it would leave the callback writing to the old object, and
    // leaving its scope before the answer would leave it writing to a dead one.
    JarvoSmartCamera::Success success()
    {
        return [this] { ok = true, ++calls; };
    }
    // Holds this in the same way as success(). The code and text are read out of the error while
    // the callback runs, so nothing of the NSError is needed later. A later answer overwrites an
    // earlier one, and calls still tells that there were two.
    JarvoSmartCamera::Failure failure()
    {
        return [this](const NSError& e) { ok = false, code = e.code(), message = e.localizedDescription(), ++calls; };
    }
};

class CameraObjectTest : public ::testing::Test {
protected:
    // Starts one camsim process for the whole suite. Whatever a test changes through control()
    // stays in force for the tests after it, which is why tests that hold answers or alter the
    // card put the setting back in a destructor that also runs when an ASSERT leaves early.
    static void SetUpTestSuite()
    {
        // Comes before the code that posts to the main queue, because until() serves that queue
        // from this thread. Callbacks sent there are delivered while a test runs the loop.
        NSRunLoop::adoptCurrentThreadAsMain();
        s_dir = new testsupport::TempDir();
        auto keyFile = (s_dir->path() / "key").string();
        // The file has to exist before the next line, since its path is an argument of the process
        // being started.
        testsupport::writeFile(keyFile, std::string(kRendezvousKey) + "\n");
        s_camsim = new CamSimProcess(kProfiles, { "--rendezvous-key-file", keyFile });
    }
    static void TearDownTestSuite()
    {
        // The process goes before the directory, as its key file lies in that directory.
        delete s_camsim;
        s_camsim = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // Stops a test at once when camsim did not start. Without it each wait below would run to
        // its full time limit before it failed, and the message would not carry camsim's own
        // report.
        ASSERT_TRUE(s_camsim->ok()) << s_camsim->ready().toJSON();
        // The kit keeps shared state between tests, so it is reset here as well as in TearDown.
        // The user and the cache are filled after this line, or the reset could take them away
        // again.
        devicekit::resetKit();
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        auto cache = JVHomeCacheService::sharedInstance();
        // The home comes before its devices: updateDeviceList below is given 1, the gid of the
        // home listed here. drain() then follows both updates and precedes the first line of the
        // test, which looks devices up by their id.
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        // Four devices cover the ways a connect can start: a plain camera, a base station, a
        // channel that names the station as its parent, and a camera of p2pType 1, which the kit
        // answers as unsupported. An id outside this list, such as "kit_gone", counts as not in
        // the home.
        cache->updateDeviceList({ camera("kit_std", "0123456789abcdef", 2), camera("KIT-STATION", kStationKey, 2),
                                    channel("kit_channel", "KIT-STATION", "1"), camera("kit_type1", "k", 1) },
            1);
        cache->drain();
        // The app's album of the photo library lies in a folder of the test's.
        testsupport::writeFile(bundle / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleName</key>"
            "<string>KalvorSmart</string></dict></plist>\n");
        // The Info.plist written above has to be in the folder before the bundle is made from it.
        // Its CFBundleName is the title libraryAlbum() looks for, so the two texts must be changed
        // together or the album reads as empty.
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.path().string()));
        PHPhotoLibrary::setPicturesDirectory(pictures.path());
        // Saving to the photo library needs permission, so tests begin with it granted. The test
        // of a refused library sets its own status, and TearDown puts back NotDetermined so that
        // neither choice reaches the next test.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        // Answers inside the call, before the fetcher returns, so a test sees the result without
        // any network. Each fetch is noted as "devId|ctId", for example "kit_std|" followed by the
        // connection id, which the trace tests compare with the ids in the notifications.
        JarvoSmartCamera::setConfigFetcher([this](const std::string& devId, const std::string& ctId, auto done) {
            fetched.push_back(devId + "|" + ctId);
            done(configOf(devId));
        });
    }
    void TearDown() override
    {
        // The fetcher holds this fixture through its captured this, so it has to be cleared before
        // the fixture is destroyed. A connect after that would otherwise write into a vector that
        // no longer exists.
        JarvoSmartCamera::setConfigFetcher(nullptr);
        PHPhotoLibrary::setPicturesDirectory({});
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        NSBundle::setMainBundle(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }

    // Builds the model through fromJSON, the same road the cache's devices take from a JSON
    // answer. The type lands in skills.p2pType, which decides whether the kit can make a link for
    // this device at all.
    static std::shared_ptr<JarvoSmartDeviceModel> camera(const std::string& devId, const std::string& key, int type)
    {
        Value json = devicekit::deviceJSON(devId, 2.2, key);
        json.set("skills", Value::dict({ { "p2pType", type } }));
        return JarvoSmartDeviceModel::fromJSON(json);
    }
    // A channel is tied to its station by parentId and addressed by nodeId. It has a devId of its
    // own but no p2pId or password of its own in the tests: configOf answers a channel with the
    // station's.
    static std::shared_ptr<JarvoSmartDeviceModel> channel(const std::string& devId, const std::string& parent,
        const std::string& node)
    {
        // Its own key is not the one the link takes: the station's is.
        Value json = devicekit::deviceJSON(devId, 2.2, "channel-own-key-x");
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        json.set("parentId", parent);
        json.set("nodeId", node);
        json.set("productId", "camsim_station");
        return JarvoSmartDeviceModel::fromJSON(json);
    }
    // As the cloud answers "jarvo.m.ipc.config.get".
    Result<Value> configOf(const std::string& devId)
    {
        // Tested before anything else, so a failing fetch wins over the other settings. The 1500
        // travels unchanged to the connect's failure callback, where the failure test expects
        // exactly that code.
        if (failConfig)
            return std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline"));
        // A successful answer of the wrong shape: an array with the device's id where the connect
        // expects a dictionary. It exercises a different path from failConfig, since here the
        // fetch itself reports no error.
        if (listConfig)
            return Value::array({ devId });
        // The server string carries the port camsim reported for this run, so it cannot be written
        // as a constant. A device without an entry in rendezvousKeys gets the key camsim was
        // started with; an entry replaces it for that device alone.
        auto key = rendezvousKeys.find(devId);
        Value p2p = Value::dict({ { "initStr", "127.0.0.1," + std::to_string(s_camsim->rendezvousPort()) },
            { "p2pKey", key == rendezvousKeys.end() ? std::string(kRendezvousKey) : key->second } });
        // Every id other than kit_std is answered with the station's link data. That serves
        // KIT-STATION and kit_channel with one answer, but a new standalone camera added to
        // kProfiles would need its own case here.
        bool station = devId != "kit_std";
        // The tests lean on these values. The clarity 2 makes a fresh camera start in SD, with
        // isHD() false and getDefinition answering 2. The single callMode 2 gives talkbackMode() 2
        // and no instant talkback, as there is nothing to switch to. The p2pId lists two ids with
        // a comma, and the full-link trace expects the first of them, KIT-000001.
        return Value::dict({ { "id", devId }, { "p2pId", station ? "KIT-STATION" : "KIT-000001,KIT-SPARE" },
            { "password", station ? "pw-station" : "pw-kit" }, { "p2pSpecifiedType", 2 }, { "p2pConfig", p2p },
            { "vedioClarity", 2 },
            { "audioAttributes", Value::dict({ { "hardwareCapability", Value::array({ 1, 2 }) },
                                     { "callMode", Value::array({ 2 }) } }) } });
    }
    // Runs the main run loop until the condition holds, up to 60 seconds, and returns whether it
    // did. Waiting by sleeping would not do: the answers are delivered on the main queue, which
    // stands still while this thread sleeps. The condition is called many times, so it should only
    // look at state.
    static bool until(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 60); }
    // The card's slices of today (camsim always records today), in its order.
    static std::vector<Value> todaysSlices(JarvoSmartCamera& camera)
    {
        // The time comes from the kit's Clock rather than from the system directly, so a test that
        // installs its own clock gets the same "today" as the code under test.
        std::time_t now = std::time_t(Clock::current().wallNow());
        std::tm today {};
        // The day is taken in local time and then moved from the C library's ranges to calendar
        // numbers: tm_year 126 with tm_mon 0 becomes January 2026.
        localtime_r(&now, &today);
        std::optional<Value> slices;
        camera.recordTimeSliceWithPlaybackDate_complete(
            JarvoSmartPlaybackDate::playbackDateWithYear_month_day(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday),
            [&](const Value& s) { slices = s; });
        // Without an answer the result is an empty list, the same as for a day without recordings.
        // Callers therefore assert that the list is not empty before they take its front or back.
        if (!until([&] { return slices.has_value(); }))
            return {};
        return slices->arrayValue();
    }
    // A camera connected but not previewing, so only frames a test hands
    // its implementation reach the renderer.
    ::testing::AssertionResult connectedWithoutPreview(std::shared_ptr<JarvoSmartCamera>& camera,
        std::shared_ptr<Observer>& observer, std::shared_ptr<JarvoSmartCameraPpcsImpl>& impl,
        std::shared_ptr<JarvoSmartEAGLView>& renderer)
    {
        // Fills the four references step by step and stops at the first thing missing. A caller
        // has to check the result before it uses them, because after a failure the later ones are
        // still null.
        camera = JarvoSmartCamera::initWithDeviceId("kit_std");
        // The view gets a size before the connect, so the renderer that is placed in it does not
        // start out with an empty frame.
        camera->videoView()->setFrame({ 0, 0, 320, 180 });
        observer = std::make_shared<Observer>();
        camera->addObserver(observer);
        if (auto connected = connect(*camera); !connected)
            return connected;
        // Asked for after the connect, because connecting is what makes the implementation, and a
        // reconnect makes a new one. The cast is needed since the tests hand frames to a method of
        // the P2P class that the general interface does not show.
        impl = std::dynamic_pointer_cast<JarvoSmartCameraPpcsImpl>(camera->camera());
        if (!impl || !impl->camera())
            return ::testing::AssertionFailure() << "no P2P implementation";
        renderer = std::dynamic_pointer_cast<JarvoSmartEAGLView>(impl->videoView());
        if (!renderer)
            return ::testing::AssertionFailure() << "no renderer";
        return ::testing::AssertionSuccess();
    }
    // Connects and waits for the answer.
    static ::testing::AssertionResult connect(JarvoSmartCamera& camera)
    {
        // Local to this function, with callbacks that write into it, so the function waits for the
        // answer before it returns. The result is an AssertionResult: ASSERT_TRUE(connect(...))
        // then prints the reason, and EXPECT_FALSE(connect(...)) can be written for a connect that
        // should fail.
        Outcome connected;
        camera.connect(connected.success(), connected.failure());
        if (!until([&] { return connected.ok.has_value(); }))
            return ::testing::AssertionFailure() << "no answer to the connection";
        if (!*connected.ok)
            return ::testing::AssertionFailure() << "no connection (" << connected.code << ")";
        return ::testing::AssertionSuccess();
    }
    // Connects and previews until the observer has the first frame.
    static ::testing::AssertionResult connectAndPreview(JarvoSmartCamera& camera, const std::shared_ptr<Observer>& observer)
    {
        // Adding an observer that is already there does no harm, since the object keeps each one
        // once. That lets a test call this function a second time with the same observer after a
        // reconnect.
        camera.addObserver(observer);
        if (auto connected = connect(camera); !connected)
            return connected;
        // The wait below asks for firstFrames to be exactly 1, not at least 1. A test that reuses
        // its observer must set the counter back to 0 first; starting from 1, the next first frame
        // would make it 2 and the wait would run out.
        Outcome preview;
        camera.startPreview(preview.success(), preview.failure());
        // The preview's answer too: it writes into this frame.
        if (!until([&] { return observer->firstFrames == 1 && preview.ok.has_value(); }))
            return ::testing::AssertionFailure() << "no first frame or no answer to the preview";
        if (!*preview.ok)
            return ::testing::AssertionFailure() << "the preview failed (" << preview.code << ")";
        return ::testing::AssertionSuccess();
    }

    // Static, because the process and its directory serve the suite as a whole. The members below
    // are not, and Google Test makes a new fixture for each test, so the list of fetches and the
    // failure switches start fresh without being reset by hand.
    static inline testsupport::TempDir* s_dir = nullptr;
    static inline CamSimProcess* s_camsim = nullptr;
    std::vector<std::string> fetched;
    bool failConfig { false };
    bool listConfig { false };
    // Devices whose configuration names another rendezvous server key.
    std::map<std::string, std::string> rendezvousKeys;
    // Both folders live as long as the fixture, so TearDown can take the bundle and the pictures
    // directory out of use before the folders themselves disappear.
    testsupport::TempDir bundle, pictures;
    // What the app's album of the photo library holds.
    std::vector<std::filesystem::path> libraryAlbum() const
    {
        // Until something has been saved there may be no album at all, which is read here as an
        // empty list. Tests can then compare sizes before and after without a special case for the
        // first picture.
        auto album = PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart");
        return album ? album->files() : std::vector<std::filesystem::path> {};
    }
};

} // namespace

// Walks one object through its main uses in the order a page would, with each step relying on the
// one before: talk, the snapshot and the recording need the live picture, which needs the
// connection. An ASSERT guards the steps the rest cannot do without.
TEST_F(CameraObjectTest, ConnectsPreviewsTalksSnapsAndRecordsThroughTheObject)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    Outcome first, second;
    // Two connects go out before the run loop has turned, so the second finds the first still
    // under way. It must join it: both callers are answered, yet a single configuration fetch is
    // counted below.
    camera->connect(first.success(), first.failure());
    camera->connect(second.success(), second.failure());
    EXPECT_TRUE(camera->isConnecting());
    ASSERT_TRUE(until([&] { return first.ok && second.ok; }));
    EXPECT_TRUE(*first.ok);
    EXPECT_TRUE(*second.ok) << "the second connect shares the first one's answer";
    ASSERT_EQ(fetched.size(), 1u);
    // The connection id is made of a fixed beginning, the device's id and something that differs
    // per connection. Just the beginning is compared, since the rest changes from run to run.
    EXPECT_TRUE(fetched[0].starts_with("kit_std|ipc_p2p_ios_kit_std_"));
    EXPECT_TRUE(camera->isConnected());
    EXPECT_TRUE(camera->isSupportSound() && camera->isSupportTalk());
    EXPECT_FALSE(camera->isHD()) << "the config's clarity 2";
    // The configuration answered by configOf carries a password, but what the object hands on to
    // its users must not. The entry has to read as nil here.
    EXPECT_TRUE(camera->configInfoData()["password"].isNil());

    Outcome preview;
    camera->startPreview(preview.success(), preview.failure());
    // Waiting for three frames while the first-frame count is still 1 shows that the first frame
    // is told once and not with every frame.
    ASSERT_TRUE(until([&] { return preview.ok && observer->firstFrames == 1 && observer->frames >= 3; }));
    EXPECT_TRUE(*preview.ok);
    EXPECT_TRUE(camera->isPreviewing());
    EXPECT_EQ(camera->playMode(), JarvoSmartCamera::PlayModePreview);
    EXPECT_EQ(camera->videoFrameSize().first, 160) << "SD halves the 320-pixel stream";

    Outcome talk;
    camera->startTalk(talk.success(), talk.failure());
    ASSERT_TRUE(until([&] { return talk.ok.has_value(); }));
    EXPECT_TRUE(*talk.ok);
    EXPECT_TRUE(camera->isTalking());
    // Stopping takes effect before the call returns, so the next line can check the state without
    // turning the run loop.
    camera->stopTalk();
    EXPECT_FALSE(camera->isTalking());

    // The image comes back in memory and is also saved. The test checks both: the size of the one
    // handed over, and then the file read back from the library, which shows that a real picture
    // was written and not an empty entry.
    UIImagePtr shot;
    std::optional<bool> snapped;
    camera->snapShoot([&](const UIImagePtr& image) { shot = image, snapped = true; },
        [&](const NSError&) { snapped = false; });
    ASSERT_TRUE(until([&] { return snapped.has_value(); }));
    ASSERT_TRUE(*snapped);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelWidth(), 160);
    auto library = libraryAlbum();
    ASSERT_EQ(library.size(), 1u) << "the snapshot went into the app's album of the photo library";
    auto kept = UIImage::imageWithContentsOfFile(library[0]);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixelWidth(), 160);

    testsupport::TempDir out;
    std::string file = (out / "clip.mp4").string();
    Outcome started, stopped;
    camera->startRecordAtPath(file, started.success(), started.failure());
    ASSERT_TRUE(until([&] { return started.ok.has_value(); }));
    EXPECT_TRUE(*started.ok);
    // Frames are counted from the moment the start was answered. At camsim's 10 frames a second,
    // 25 more make a clip of about two and a half seconds, enough for the file to hold real video.
    int seen = observer->frames;
    ASSERT_TRUE(until([&] { return observer->frames >= seen + 25; }));
    camera->stopRecord(stopped.success(), stopped.failure());
    ASSERT_TRUE(until([&] { return stopped.ok.has_value(); }));
    EXPECT_TRUE(*stopped.ok);
    EXPECT_FALSE(camera->isRecording());
    // Stopping again, with nothing recording, answers success at once.
    Outcome again;
    camera->stopRecord(again.success(), again.failure());
    ASSERT_TRUE(again.ok.has_value()) << "before returning";
    EXPECT_TRUE(*again.ok);
    EXPECT_EQ(again.calls, 1);
    // Normal output and errors both go into probe.txt. The exact comparison with "h264" and a
    // newline therefore fails on any warning ffprobe prints, not just on a wrong codec.
    std::string probe = "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 '" + file +
        "' > '" + (out / "probe.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    EXPECT_EQ(testsupport::readFile(out / "probe.txt"), "h264\n");

    // A stop answers what it cuts short.
    Outcome cut;
    // Start and stop follow each other without a turn of the run loop, so the start cannot have
    // been answered in between. Its caller must still get one answer: a failure with kStopped.
    camera->startPreview(cut.success(), cut.failure());
    camera->stopPreview();
    ASSERT_TRUE(until([&] { return cut.ok.has_value(); }));
    EXPECT_FALSE(*cut.ok);
    EXPECT_EQ(cut.code, JarvoSmartCameraPending::kStopped);
    EXPECT_EQ(cut.calls, 1);
    camera->disConnect();
}

// Counts the camera's mute reports to tell which request an answer belongs to. The preview's own
// mute is report 1, the answer to the unmute is 2 and the answer to the mute is 3, so the newer
// request may be answered at 3 and not at 2.
TEST_F(CameraObjectTest, TwoMuteRequestsBeforeTheAnswerAreEachAnsweredOnce)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));
    Outcome preview;
    camera->startPreview(preview.success(), preview.failure());
    // The preview sends its own mute request; once it is answered the
    // camera owes nothing, and each answer below is to a request here.
    ASSERT_TRUE(until([&] { return preview.ok.has_value() && observer->muteStates == 1; }));
    Outcome a, b;
    // What the camera says when the mute is answered: the unmute's answer
    // comes first and must not answer the newer request.
    std::optional<bool> mutedWhenAnswered;
    int statesWhenAnswered = 0;
    // Taken before the request is made, so the lambda below can note the camera's state at the
    // moment of the answer and then record the answer itself. Reading the state after the wait
    // could miss a moment when it was still wrong.
    auto bSuccess = b.success();
    camera->enableMute(false, a.success(), a.failure());
    camera->enableMute(true, [&] {
        mutedWhenAnswered = camera->isMuted();
        statesWhenAnswered = observer->muteStates;
        bSuccess();
    }, b.failure());
    ASSERT_TRUE(until([&] { return a.ok && b.ok; }));
    // The older request fails as soon as a newer one takes its place; the two are not merged into
    // one success. Its caller learns that the state it asked for was not what came out.
    EXPECT_FALSE(*a.ok);
    EXPECT_EQ(a.code, JarvoSmartCameraPending::kSuperseded);
    EXPECT_TRUE(*b.ok);
    EXPECT_EQ(mutedWhenAnswered, true);
    EXPECT_EQ(statesWhenAnswered, 3) << "answered after its own request's answer";
    EXPECT_TRUE(camera->isMuted());
    // Gives a late second answer the chance to arrive. Without this turn of the run loop the
    // counts below could read 1 simply because the duplicate was still in the queue.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    camera->setPlayMode(JarvoSmartCamera::PlayModeNone);
    EXPECT_TRUE(camera->isMuted()) << "no play mode is always muted";
    camera->disConnect();
}

// Has two parts. While connected, the definition is read from the camera before and after a change
// to HD. After the disconnect the same implementation is kept and asked again, and its calls must
// fail with a text in the user's language.
TEST_F(CameraObjectTest, TheDefinitionItStreamsAndItsTalkModeAreKnownOnceConnected)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    auto impl = camera->camera();
    ASSERT_TRUE(impl && impl->respondsToGetDefinition());
    // Asks the implementation and waits, so each use reads as a plain value. A failure leaves the
    // result empty, which matches neither 2 nor 4. The callback also notes whether it ran on the
    // main thread, as the object's users expect.
    auto ask = [&]() -> std::optional<unsigned> {
        std::optional<unsigned> got;
        bool failed = false, onMain = true;
        impl->getDefinition(
            [&](unsigned definition) {
                onMain = onMain && DispatchQueue::isMainThread();
                got = definition;
            },
            [&](const NSError&) { failed = true; });
        EXPECT_TRUE(until([&] { return got.has_value() || failed; }));
        EXPECT_TRUE(onMain);
        return got;
    };
    EXPECT_EQ(ask(), 2u) << "the configuration's standard definition";
    EXPECT_EQ(camera->talkbackMode(), 2) << "its one call mode, two-way";
    EXPECT_FALSE(camera->isSupportInstantTalkback()) << "one mode, nothing to switch";
    Outcome hd;
    camera->enableHD(true, hd.success(), hd.failure());
    ASSERT_TRUE(until([&] { return hd.ok.has_value(); }));
    ASSERT_TRUE(*hd.ok);
    EXPECT_EQ(ask(), 4u);
    camera->disConnect();
    // The link goes down on the camera's own queue, behind what it had.
    std::atomic<bool> down { false };
    camera->queue()->async([&down] { down = true; });
    ASSERT_TRUE(until([&] { return down.load(); }));

    // Without a camera to answer, each definition call fails in the user's
    // language.
    using Failure = std::function<void(const NSError&)>;
    // A table of calls rather than of values: each entry starts one of the three requests with the
    // failure callback it is given. A success callback that fires reports a failure of the test by
    // itself.
    struct Case {
        const char* name;
        std::function<void(Failure)> call;
        const char* english;
        const char* chinese;
    } cases[] = {
        { "get", [&](Failure f) { impl->getDefinition([](unsigned) { ADD_FAILURE() << "no camera to answer"; }, f); },
            "get definition failed", "获取清晰度失败" },
        { "set", [&](Failure f) { impl->setDefinition(4, [] { ADD_FAILURE() << "no camera to answer"; }, f); },
            "set definition failed", "设置清晰度失败" },
        { "supported",
            [&](Failure f) {
                impl->getSupportedDefinitions([](const std::vector<unsigned>&) { ADD_FAILURE() << "nothing to ask"; }, f);
            },
            "The camera cannot tell which definitions it streams", "无法获知摄像机支持的清晰度" },
    };
    for (const bool chinese : { false, true }) {
        // The language is chosen before the resources are loaded in the next line, and the
        // resources are loaded anew on each pass. In that order each pass reads its texts in its
        // own language.
        NSLocale::setPreferredLanguages(std::vector<std::string> { chinese ? "zh-Hans" : "en" });
        testsupport::ScopedAppResources resources;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (chinese ? " zh-Hans" : " en"));
            std::optional<NSError> error;
            // The set answers on the link's thread.
            c.call([&](const NSError& e) { DispatchQueue::main()->async([&error, e] { error = e; }); });
            ASSERT_TRUE(until([&] { return error.has_value(); }));
            EXPECT_EQ(error->domain(), JarvoSmartCameraErrorDomain);
            EXPECT_EQ(error->localizedDescription(), chinese ? c.chinese : c.english);
        }
    }
    // Goes back to the system's choice, since the preferred language is global and would otherwise
    // colour the texts other tests compare.
    NSLocale::setPreferredLanguages(std::nullopt);
}

// A camera locked to one definition keeps streaming HD when SD is asked for. The object first
// believes the request, then has to take the camera's word. Width is the proof: 320 means the
// stream was not halved.
TEST_F(CameraObjectTest, ACameraThatRefusesADefinitionSaysWhichOneItStreams)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));
    Outcome hd;
    camera->startPreviewWithDefinition(4, hd.success(), hd.failure());
    // The first picture's size makes the object ask once.
    ASSERT_TRUE(until([&] { return hd.ok && observer->frames >= 3 && observer->definitionStates == 1; }));
    ASSERT_TRUE(*hd.ok);
    EXPECT_TRUE(camera->isHD());

    ASSERT_FALSE(s_camsim->control("kit_std", Value::dict({ { "fixedClarity", 4 } })).isNil());
    // An empty Value takes the setting away again. It sits in a destructor because the ASSERTs
    // below leave the function early, and a camera left fixed at 4 would fail the SD checks of the
    // tests that follow.
    struct LetGo {
        ~LetGo() { s_camsim->control("kit_std", Value::dict({ { "fixedClarity", Value() } })); }
    } letGo;
    camera->stopPreview();
    int frames = observer->frames;
    // Its log line names the definition asked for and the camera by name.
    struct Logged {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    // The block shares ownership of the list, so a log line delivered late still finds something
    // to write to. The lock is there because log lines can be posted from threads other than the
    // test's.
    auto logged = std::make_shared<Logged>();
    // An object whose value does not matter: its address identifies the registration, so that
    // removeObserver can take away exactly this one.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartLogNotification,
        [logged](const NSNotification& n) {
            std::lock_guard hold(logged->lock);
            logged->lines.push_back(n.userInfo["message"].stringValue());
        });
    Outcome sd;
    camera->startPreviewWithDefinition(2, sd.success(), sd.failure());
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    {
        std::string name = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("kit_std")->name();
        std::lock_guard hold(logged->lock);
        EXPECT_NE(std::find(logged->lines.begin(), logged->lines.end(),
                      "camera start preview with HD: 2, device: " + name + "-kit_std"),
            logged->lines.end());
    }
    // Checked without turning the run loop, so the camera has had no chance to answer. At this
    // moment the flag shows the wish and not the stream.
    EXPECT_FALSE(camera->isHD()) << "as asked, until the camera says otherwise";
    // The picture keeps its size, so only the refused change can correct
    // the flag.
    ASSERT_TRUE(until([&] { return sd.ok && observer->frames >= frames + 3 && observer->definitionStates == 2; }));
    EXPECT_TRUE(*sd.ok) << "the preview itself plays on";
    EXPECT_TRUE(observer->lastHD);
    EXPECT_TRUE(camera->isHD());
    EXPECT_EQ(camera->videoFrameSize().first, 320) << "the camera's one definition";
    camera->disConnect();
}

// What a camera reports of its clarity, as the object hears it: HD unless
// it says 1 or 2, whatever it streams. Each case turns the flag over, so a
// stale answer cannot pass for the next one.
TEST_F(CameraObjectTest, AReportedClarityReadsAsHDUnlessItIsOneOrTwo)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));
    auto impl = camera->camera();
    ASSERT_TRUE(impl);
    struct LetGo {
        ~LetGo() { s_camsim->control("kit_std", Value::dict({ { "reportedClarity", Value() } })); }
    } letGo;
    // The values are ordered so that the expected flag changes with every entry. The object starts
    // in SD by its configuration, so 4 turns it on, 1 off, 0 on, 2 off and 3 on again. The entries
    // 0 and 3 show that a value outside 1 and 2 reads as HD.
    const struct Case {
        int clarity;
        bool hd;
    } cases[] = { { 4, true }, { 1, false }, { 0, true }, { 2, false }, { 3, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clarity);
        ASSERT_FALSE(s_camsim->control("kit_std", Value::dict({ { "reportedClarity", c.clarity } })).isNil());
        int heard = observer->definitionStates;
        // Run on the camera's own queue, where the implementation does its work. The answer
        // reaches the observer later, which is why the loop waits for the count to grow by one.
        camera->queue()->async([impl] { impl->getHD(); });
        ASSERT_TRUE(until([&] { return observer->definitionStates == heard + 1; }));
        EXPECT_EQ(observer->lastHD, c.hd);
        EXPECT_EQ(camera->isHD(), c.hd);
    }
    camera->disConnect();
}

// Covers the identity of a channel as well as its link. The object keeps the channel's own devId
// and data points while the connection goes through the station, and a first frame shows that the
// link really carries that channel's picture.
TEST_F(CameraObjectTest, AStationChannelConnectsUnderItsParentsKey)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_channel");
    // The channel's own device and points, not the station's.
    ASSERT_TRUE(camera->device());
    EXPECT_EQ(camera->device()->devId(), "kit_channel");
    EXPECT_EQ(camera->dpManager()->deviceId(), "kit_channel");
    EXPECT_EQ(JarvoSmartCamera::initWithDeviceId("kit_gone")->device(), nullptr) << "not in the home";
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    {
        // Added twice, followed by a null pointer. With the observer from above that must come to
        // 2 entries. When the inner scope ends, the sole owner of this one is gone and the list
        // must drop to 1, so the camera does not keep its observers alive.
        auto passing = std::make_shared<Observer>();
        camera->addObserver(passing);
        camera->addObserver(passing);
        camera->addObserver(nullptr);
        EXPECT_EQ(camera->observers().size(), 2u) << "each once, no empty one";
    }
    ASSERT_EQ(camera->observers().size(), 1u) << "a released observer drops out";
    EXPECT_EQ(camera->observers().front(), observer);
    Outcome preview;
    ASSERT_TRUE(connect(*camera));
    camera->startPreview(preview.success(), preview.failure());
    ASSERT_TRUE(until([&] { return observer->firstFrames == 1 && preview.ok.has_value(); }));
    EXPECT_TRUE(*preview.ok);
    camera->disConnect();
}

// Runs through connects that cannot succeed. For each the answer has to come, carry the right
// code, and leave the object idle. A request made afterwards must be answered as well rather than
// wait for a link that will never be there.
TEST_F(CameraObjectTest, FailuresAnswerAtOnceAndTheStateReturnsToIdle)
{
    // A null text means that only the code is checked. Where a text is given it is a key of the
    // localized strings, and the expected message is looked up at run time, so the check holds in
    // whichever language the test runs.
    struct Case {
        const char* devId;
        bool failConfig, listConfig;
        long code;
        const char* text; // the failure's text, when it says something of its own
    } cases[] = {
        { "kit_type1", false, false, JarvoSmartCameraPending::kUnsupported, nullptr },
        { "kit_std", true, false, 1500, nullptr },
        { "not-in-the-cache", false, false, -1, "ipc_errmsg_device_unavailable" },
        { "kit_std", false, true, -1, "fail" }, // a configuration that is no dictionary
    };
    for (const auto& c : cases) {
        failConfig = c.failConfig;
        listConfig = c.listConfig;
        // Emptied for each case, because the first case has to show that no configuration was
        // fetched at all.
        fetched.clear();
        auto camera = JarvoSmartCamera::initWithDeviceId(c.devId);
        Outcome connected;
        camera->connect(connected.success(), connected.failure());
        ASSERT_TRUE(until([&] { return connected.ok.has_value(); })) << c.devId;
        EXPECT_FALSE(*connected.ok) << c.devId;
        EXPECT_EQ(connected.code, c.code) << c.devId;
        if (c.text) {
            EXPECT_EQ(connected.message, jv_localized(c.text)) << c.devId;
        }
        EXPECT_FALSE(camera->isConnecting()) << c.devId;
        if (c.code == JarvoSmartCameraPending::kUnsupported) {
            EXPECT_TRUE(fetched.empty()) << "no maker: not even the configuration is read";
        }
        // Requests of a camera without a link answer too.
        Outcome talk;
        camera->startTalk(talk.success(), talk.failure());
        ASSERT_TRUE(until([&] { return talk.ok.has_value(); }));
        EXPECT_EQ(talk.code, JarvoSmartCameraPending::kDisconnected);
    }
}

// Follows one link from healthy to silent. A month already answered comes from the object's
// memory, a month not yet asked has to go to the camera and fails there, and then the link itself
// is given up and the observer is told once.
TEST_F(CameraObjectTest, ALostLinkAnswersEveryPendingRequestAndTellsObservers)
{
    // The request's retries and the link's silence run on this clock, which
    // starts at today's date so that November 2026 is a month gone by.
    auto clock = ManualClock::install(double(std::time(nullptr)));
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));
    Outcome preview;
    camera->startPreview(preview.success(), preview.failure());
    ASSERT_TRUE(until([&] { return observer->firstFrames == 1 && preview.ok.has_value(); }));
    // The camera goes silent: a day query gives up with the camera's own
    // code, then the link ends and the observers hear it.
    // A month asked before the silence is answered from what the camera
    // said then.
    std::optional<std::vector<int>> asked, cached;
    camera->playbackDaysInYear_month(2026, 11, [&](const std::vector<int>& d) { asked = d; }, nullptr);
    ASSERT_TRUE(until([&] { return asked.has_value(); }));
    s_camsim->control("kit_std", Value::dict({ { "disconnect", true } }));
    Outcome fromCache;
    std::vector<std::string> logged;
    {
        // Captures the log just around the call, so the line has to be written before the call
        // returns. The loop below keeps the lines about the cache and skips whatever else was
        // logged meanwhile.
        testsupport::LogLinesCapture capture;
        camera->playbackDaysInYear_month(2026, 11, [&](const std::vector<int>& d) { cached = d, fromCache.ok = true; },
            fromCache.failure());
        for (const auto& line : capture.lines())
            if (line.starts_with("camera playback days from cache: "))
                logged.push_back(line);
    }
    ASSERT_TRUE(until([&] { return fromCache.ok.has_value(); }));
    EXPECT_TRUE(*fromCache.ok);
    EXPECT_EQ(cached, asked);
    ASSERT_EQ(logged.size(), 1u) << "the answer from the cache is logged";
    EXPECT_TRUE(logged[0].starts_with("camera playback days from cache: 2026-11, days: ")) << logged[0];
    Outcome days;
    // December has not been asked before, so no kept answer can serve it and the query has to go
    // out to the silent camera.
    camera->playbackDaysInYear_month(2026, 12, [&](const std::vector<int>&) { days.ok = true; }, days.failure());
    // Time is moved by hand here. With the installed clock the retries and the silence limit do
    // not run by themselves, so the helper advances the clock a quarter of a second at a time and
    // lets the work of each step happen in between.
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return observer->disconnects == 1 && days.ok.has_value(); }, 0.25, 60));
    EXPECT_FALSE(*days.ok);
    EXPECT_EQ(days.code, -2);
    EXPECT_FALSE(camera->isConnected());
    EXPECT_FALSE(camera->isPreviewing());
    // What is asked of a lost link is answered at once.
    Outcome talk;
    camera->startTalk(talk.success(), talk.failure());
    ASSERT_TRUE(until([&] { return talk.ok.has_value(); }));
    EXPECT_EQ(talk.code, JarvoSmartCameraPending::kDisconnected);
    // camsim serves the tests that follow too, so the silence has to be lifted again.
    s_camsim->control("kit_std", Value::dict({ { "reconnect", true } }));
}

// After a long stay in the background the camera module resets the link's
// sockets: a session that is up ends at once (the camera hears its bye),
// the observers hear the camera go, and the next connect plays on fresh
// sockets.
// A disconnect while the connect is on its way ends it: the connect is
// answered "stopped" once, no link is left open or taken for connected,
// and the next connect truly connects. Whether the disconnect comes while
// the configuration is fetched or while the link is being made.
TEST_F(CameraObjectTest, ADisconnectWhileConnectingEndsTheConnect)
{
    // An empty dictionary changes nothing and just brings back the camera's state, from which the
    // number of open sessions is read. The number is the camera's own view, independent of what
    // the app believes about its link.
    auto sessions = [] { return s_camsim->control("kit_std", Value::dict())["sessions"].intValue(); };
    // camsim's reports pile up over the whole suite, so a search from the beginning would find
    // closings of earlier tests. The count taken beforehand marks where this round's reports
    // begin.
    auto closedSince = [](std::size_t before) {
        auto reports = s_camsim->reports("session");
        for (std::size_t i = before; i < reports.size(); ++i)
            if (reports[i]["state"].stringValue() == "closed")
                return true;
        return false;
    };
    struct LetGo {
        ~LetGo() { s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } })); }
    } letGo;
    for (bool whileFetching : { true, false }) {
        SCOPED_TRACE(whileFetching ? "while the configuration is fetched" : "while the link is made");
        // Receives the fetch's reply function instead of calling it, which leaves the connect
        // hanging at that point. The test calls it later, after the disconnect, to play a
        // configuration that arrives too late.
        std::function<void(Result<Value>)> held;
        if (whileFetching)
            JarvoSmartCamera::setConfigFetcher([&](const std::string&, const std::string&, auto done) { held = done; });
        else
            s_camsim->control("kit_std", Value::dict({ { "holdAnswers", "connect" } }));
        // Both counts are taken before the connect, so that a report it causes lies behind them.
        // Taken afterwards, they could already include it and the waits below would not end.
        std::size_t sessionReports = s_camsim->reports("session").size();
        std::size_t heldReports = s_camsim->reports("held").size();
        auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
        Outcome connected;
        camera->connect(connected.success(), connected.failure());
        if (whileFetching) {
            ASSERT_TRUE(until([&] { return bool(held); }));
        } else {
            // The camera has checked the app's proof and holds its accept:
            // the link is being made.
            ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("held").size() > heldReports; }, 30));
        }
        camera->disConnect();
        ASSERT_TRUE(until([&] { return connected.ok.has_value(); }));
        EXPECT_FALSE(*connected.ok);
        EXPECT_EQ(connected.code, JarvoSmartCameraPending::kStopped);
        if (whileFetching) {
            // The late configuration arrives for a connect that has already been answered. It must
            // be dropped: a session count of 0 at the camera shows that no link was opened from
            // it.
            held(configOf("kit_std"));
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(sessions(), 0) << "a link opened for an ended connect";
        } else {
            // Let go, the camera's session of the ended link closes.
            s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } }));
            ASSERT_TRUE(until([&] { return closedSince(sessionReports); }));
        }
        // Lets work on other threads finish before the state is read. A link that still came up in
        // the background would show itself here as connected.
        testsupport::settleWork();
        EXPECT_FALSE(camera->isConnected()) << "a closed link taken for connected";
        EXPECT_FALSE(camera->isConnecting());
        EXPECT_EQ(connected.calls, 1);

        // Puts a fetcher back that answers at once, because in the first round the holding one is
        // still installed and the next connect would hang on it.
        JarvoSmartCamera::setConfigFetcher([this](const std::string& devId, const std::string&, auto done) {
            done(configOf(devId));
        });
        // The connect that follows has to be a real one. More session reports than before show
        // that the camera saw a new session, which an object merely claiming to be connected could
        // not produce.
        std::size_t before = s_camsim->reports("session").size();
        ASSERT_TRUE(connect(*camera));
        EXPECT_GT(s_camsim->reports("session").size(), before) << "the next connect made a link";
        EXPECT_EQ(sessions(), 1);
        camera->disConnect();
        // The session has to be gone before the next round starts, since that round expects to
        // count none.
        ASSERT_TRUE(until([&] { return sessions() == 0; }));
    }
}

// The link engine's own lines reach the app's log as the engine's, and are
// kept off the console.
TEST_F(CameraObjectTest, TheEnginesLogLinesAreRelayedOffTheConsole)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera)) << "the first camera sets the relay up";
    struct Seen {
        std::mutex lock;
        std::vector<Value> lines;
    };
    auto seen = std::make_shared<Seen>();
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartLogNotification, [seen](const NSNotification& n) {
        // Other parts write to the same log while the observer is registered. Keeping just this
        // exact text makes the count of 1 below mean that the line was relayed once.
        if (n.userInfo["message"].stringValue() != "a line of the engine")
            return;
        std::lock_guard hold(seen->lock);
        seen->lines.push_back(n.userInfo);
    });
    JVCameraSdk::log(2, "a line of the engine");
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    camera->disConnect();
    std::lock_guard hold(seen->lock);
    ASSERT_EQ(seen->lines.size(), 1u);
    const Value& line = seen->lines[0];
    EXPECT_EQ(line["module"].stringValue(), "JVCameraSdk");
    EXPECT_EQ(line["level"].intValue(), 2);
    EXPECT_FALSE(line["isSDK"].boolValue());
    // The entry's presence is checked first, so that a missing value cannot pass for the false
    // that is expected.
    ASSERT_TRUE(line.contains("consoleLog"));
    EXPECT_FALSE(line["consoleLog"].boolValue());
}

TEST_F(CameraObjectTest, ASocketResetEndsTheLiveSessionAndTheNextConnectPlaysAgain)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    auto sessions = [] { return s_camsim->control("kit_std", Value::dict())["sessions"].intValue(); };
    // The starting point for the counts below: one session now, none after the reset, one again
    // after the new connect.
    ASSERT_EQ(sessions(), 1);
    JarvoSmartCameraFactory::resetSocket();
    ASSERT_TRUE(until([&] { return observer->disconnects == 1; })) << "the camera is heard to go";
    EXPECT_FALSE(camera->isConnected());
    EXPECT_FALSE(camera->isPreviewing());
    ASSERT_TRUE(until([&] { return sessions() == 0; })) << "the camera let the session go on its bye";
    // Nothing is up: another reset ends nothing.
    JarvoSmartCameraFactory::resetSocket();
    // Set back because the wait below asks for exactly one first frame, and the preview before the
    // reset has already counted one.
    observer->firstFrames = 0;
    ASSERT_TRUE(connect(*camera));
    Outcome preview;
    camera->startPreview(preview.success(), preview.failure());
    ASSERT_TRUE(until([&] { return observer->firstFrames == 1 && preview.ok.has_value(); }));
    EXPECT_TRUE(*preview.ok);
    EXPECT_EQ(sessions(), 1);
    // Still 1 at the end: neither the second reset, which found nothing open, nor the new
    // connection told the observers of another disconnect.
    EXPECT_EQ(observer->disconnects, 1);
    camera->disConnect();
}

// Panels embed the object's video view once: it holds the renderer of the
// implementation that is connected, the one of a later connect in place of
// the old, and what a panel does to it reaches the picture camsim sends.
TEST_F(CameraObjectTest, TheVideoViewHoldsTheConnectedImplementationsPicture)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto view = camera->videoView();
    view->setFrame({ 0, 0, 320, 180 });
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    auto first = std::dynamic_pointer_cast<JarvoSmartEAGLView>(camera->camera()->videoView());
    ASSERT_TRUE(first);
    // The renderer is placed in the view and filled with a picture by separate steps, so the test
    // waits for both. A screenshot taken earlier could come back empty.
    ASSERT_TRUE(until([&] { return view->subviews().size() == 1 && first->screenshot(); }));
    EXPECT_EQ(view->subviews()[0], first);
    EXPECT_EQ(first->frame().size.width, 320);
    // Set on the outer view and read from the renderer inside it. The page knows just the outer
    // view, so it has to pass such changes on.
    view->jarvo_setScaled(2);
    EXPECT_EQ(first->scaled(), 2.0f);
    auto shot = view->screenshot();
    ASSERT_TRUE(shot);
    // The view is 320 wide but the stream is 160, so the screenshot takes its size from the
    // picture and not from the view.
    EXPECT_EQ(shot->pixelWidth(), 160) << "the standard stream's own size";

    JarvoSmartCameraFactory::resetSocket();
    ASSERT_TRUE(until([&] { return observer->disconnects == 1; }));
    observer->firstFrames = 0;
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    EXPECT_EQ(camera->videoView(), view) << "one view for the object's life";
    auto second = std::dynamic_pointer_cast<JarvoSmartEAGLView>(camera->camera()->videoView());
    ASSERT_TRUE(second);
    // The test still holds the first renderer, which keeps its address in use. The two pointers
    // therefore differ only if a second renderer was really made.
    EXPECT_NE(second, first);
    // The old picture leaves and the new one comes in on the main queue. Waiting for a single
    // subview that is the new one covers both, in whichever order they happen.
    ASSERT_TRUE(until([&] { return view->subviews().size() == 1 && view->subviews()[0] == second; }));
    EXPECT_FALSE(first->superview()) << "the replaced implementation's picture left";
    camera->disConnect();
}

// A frame the app hears of on the main queue is in the picture already: a
// snapshot taken as the word arrives finds it, however late the thread that
// decoded the frame runs on. Each frame comes from a thread of its own into
// an emptied renderer, as the link's thread hands it over.
TEST_F(CameraObjectTest, AFrameTheAppHearsOfIsInThePictureAlready)
{
    std::shared_ptr<JarvoSmartCamera> camera;
    std::shared_ptr<Observer> observer;
    std::shared_ptr<JarvoSmartCameraPpcsImpl> impl;
    std::shared_ptr<JarvoSmartEAGLView> renderer;
    ASSERT_TRUE(connectedWithoutPreview(camera, observer, impl, renderer));

    // Looks at the renderer from inside the callback, at the very moment the app is told of the
    // frame. A check after the wait would come too late, since by then the frame would have been
    // queued either way.
    struct Heard : JarvoSmartCameraObserver {
        std::shared_ptr<JarvoSmartEAGLView> renderer;
        int frames { 0 }, withoutPicture { 0 };
        void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) override
        {
            ++frames;
            if (renderer->queuedFrameCount() == 0 || !renderer->screenshot())
                ++withoutPicture;
        }
    };
    auto heard = std::make_shared<Heard>();
    heard->renderer = renderer;
    camera->addObserver(heard);
    // The order of two threads is being tested, and a wrong order shows only now and then. Many
    // rounds make it likely to be seen, and the failures are counted and judged together at the
    // end.
    constexpr int kFrames = 200;
    for (int i = 1; i <= kFrames; ++i) {
        renderer->jarvo_clear();
        ASSERT_EQ(renderer->queuedFrameCount(), 0);
        auto picture = PixelBuffer::create(160, 90);
        // Frame i carries the time i * 100 in milliseconds, so frame 3 is stamped 300. The same
        // time goes into the sample buffer below, which keeps the frame and its information in
        // step.
        auto info = camerakittest::keyFrameInfo(std::uint64_t(i), std::uint64_t(i) * 100);
        // The thread uses the loop's local variables by reference, so it may not outlive this pass
        // of the loop.
        std::thread link([&] { impl->device_didVideoFrameRecvedWithSampleBuffer(*impl->camera(), SampleBuffer::make(picture, std::int64_t(info.timeMs)), &info); });
        bool arrived = until([&] { return heard->frames == i; });
        // Joined before the assertion is looked at. ASSERT_TRUE returns from the function on
        // failure, and a std::thread destroyed while still joinable ends the whole program.
        link.join();
        ASSERT_TRUE(arrived) << "frame " << i;
    }
    EXPECT_EQ(heard->withoutPicture, 0) << "of " << kFrames << " frames, heard of before the renderer had them";
    camera->removeObserver(heard);
    camera->disConnect();
}

// Checks the album by what is on disk and not by what the kit reports: the thumbnail is decoded by
// djpeg, the picture is read back, and the length of the recording is compared with what ffprobe
// measures.
TEST_F(CameraObjectTest, SnapshotsAndRecordingsLandInTheAlbumAsRealFiles)
{
    testsupport::TempDir documents;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    // Each line that names the device names it by its log identity.
    struct Logged {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    auto logged = std::make_shared<Logged>();
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartLogNotification, [logged](const NSNotification& n) {
        // Lines without a device part are left out here, so the check at the end can demand the
        // same ending of every line that was kept.
        if (auto line = n.userInfo["message"].stringValue(); line.find(", device: ") != std::string::npos) {
            std::lock_guard hold(logged->lock);
            logged->lines.push_back(line);
        }
    });

    std::optional<JarvoCameraPhotoItem> shot;
    std::optional<long> shotError;
    camera->snapShootToAlbum([&](const JarvoCameraPhotoItem& item) { shot = item; },
        [&](const NSError& e) { shotError = e.code(); });
    // Waits for either result. Waiting for the item alone would turn a failure into a full timeout
    // without its code, which the next line prints.
    ASSERT_TRUE(until([&] { return shot || shotError; }));
    ASSERT_TRUE(shot) << shotError.value_or(0);
    std::string djpeg = "djpeg '" + album.absolutePath(shot->thumbnail) + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(djpeg.c_str()), 0) << "the thumbnail is a JPEG";
    auto picture = UIImage::imageWithContentsOfFile(album.absolutePath(shot->filePath));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth(), 160);

    Outcome started, stopped;
    camera->startRecordToAlbum(started.success(), started.failure());
    ASSERT_TRUE(until([&] { return started.ok.has_value(); }));
    ASSERT_TRUE(*started.ok);
    int seen = observer->frames;
    ASSERT_TRUE(until([&] { return observer->frames >= seen + 25; }));
    camera->stopRecord(stopped.success(), stopped.failure());
    ASSERT_TRUE(until([&] { return stopped.ok.has_value(); }));
    ASSERT_TRUE(*stopped.ok) << stopped.code;
    ASSERT_TRUE(camera->lastAlbumRecording());
    // Copied before the object moves on, as a later recording would replace what
    // lastAlbumRecording() holds.
    auto recording = *camera->lastAlbumRecording();
    EXPECT_TRUE(recording.isVideo);
    EXPECT_TRUE(recording.thumbnail.empty());
    std::string out = (documents / "probe.txt").string();
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
        album.absolutePath(recording.filePath) + "' > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    // The fraction is cut off, not rounded, and the rest split into minutes and seconds. A clip of
    // 2.9 seconds is expected as "00:02", one of 65.4 seconds as "01:05".
    int probed = int(std::stod(testsupport::readFile(out)));
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d", probed / 60, probed % 60);
    EXPECT_EQ(recording.durationTime, expected);
    // The item names no thumbnail file for a recording, as checked above, so this call has to take
    // the picture from the video itself.
    auto thumbnail = recording.fetchThumbnailImage();
    ASSERT_NE(thumbnail, nullptr) << "a recording's thumbnail is its first frame";
    EXPECT_EQ(thumbnail->pixelWidth(), 160);
    ASSERT_NE(album.fetchLatestResourceThumbnail(), nullptr);
    EXPECT_EQ(album.fetchLatestResourceThumbnail()->pixelWidth(), 160) << "the album button shows the recording";
    auto days = album.fetchAllResources("kit_std");
    ASSERT_EQ(days.size(), 1u);
    // One day holds both the snapshot and the recording, so the album groups items by day across
    // the two kinds.
    EXPECT_EQ(days[0].dataItems.size(), 2u);
    // Refused before it is asked, the query still logs.
    camera->recordTimeSliceWithPlaybackDate_succees_failure({ 2026, 13, 1 }, nullptr, nullptr);
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    const std::string device = ", device: " + JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("kit_std")->name() + "-kit_std";
    std::lock_guard hold(logged->lock);
    // The three beginnings must each turn up at least once; the loop after it then checks the
    // ending of all kept lines. Together they show that the snapshot, the recording and the
    // refused query were logged under the device's name.
    for (const char* line : { "camera snap shoot in file: ", "camera start record in file: ", "camera query record timeslices, " })
        EXPECT_TRUE(std::any_of(logged->lines.begin(), logged->lines.end(), [&](const std::string& l) { return l.starts_with(line); }))
            << line;
    for (const auto& line : logged->lines)
        EXPECT_TRUE(line.ends_with(device)) << line;
    camera->disConnect();
    album.setDocumentsDirectory({});
}

// The running month can gain days (a recording later today, the day after
// midnight): it is asked of the camera each time, not kept.
TEST_F(CameraObjectTest, TheRunningMonthsRecordedDaysAreAskedAgainEachTime)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    // The month is taken from the kit's clock in local time, as the running month is the one for
    // which the kit must not rely on an earlier answer.
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {};
    localtime_r(&now, &today);
    unsigned year = unsigned(today.tm_year + 1900), month = unsigned(today.tm_mon + 1);
    Outcome first;
    camera->playbackDaysInYear_month(year, month, [&](const std::vector<int>&) { first.ok = true; }, first.failure());
    ASSERT_TRUE(until([&] { return first.ok.has_value(); }));
    ASSERT_TRUE(*first.ok);
    // Without a link, a kept answer would still come; the camera's cannot.
    camera->disConnect();
    Outcome again;
    camera->playbackDaysInYear_month(year, month, [&](const std::vector<int>&) { again.ok = true; }, again.failure());
    ASSERT_TRUE(until([&] { return again.ok.has_value(); }));
    EXPECT_FALSE(*again.ok) << "asked of the camera, not answered from the first query";
}

// Asks questions that overlap and checks that each caller gets its own answer, then plays a
// recording through start, pause and resume. Requests that do not fit the moment must be refused
// on the app's side, which is checked against camsim's list of what it received.
TEST_F(CameraObjectTest, OverlappingMonthQueriesSlicesAndPlaybackOfTheSDCard)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    // camsim's card holds the 35 days up to today (UTC) but earlier days
    // that are multiples of 5.
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {};
    // UTC and not local time here, because camsim's card counts its days in UTC. Near midnight the
    // local date could name a day the card does not treat as today.
    gmtime_r(&now, &today);
    unsigned year = unsigned(today.tm_year + 1900), month = unsigned(today.tm_mon + 1);
    // Today's fixed spans, not what the card has recorded by this moment of the day.
    ASSERT_FALSE(s_camsim->control("kit_std", Value::dict({ { "sdToday", std::int64_t(now) * 1000 } })).isNil());
    // January has to step back into December of the year before: from month 1 of 2026 this gives
    // 12 of 2025.
    unsigned prevYear = month == 1 ? year - 1 : year, prevMonth = month == 1 ? 12 : month - 1;
    std::optional<std::vector<int>> thisMonth, lastMonth;
    // Neither query waits for the other. If a single slot held the waiting caller, the second
    // would push out the first or both would be handed the same list.
    camera->playbackDaysInYear_month(year, month, [&](const std::vector<int>& d) { thisMonth = d; }, nullptr);
    camera->playbackDaysInYear_month(prevYear, prevMonth, [&](const std::vector<int>& d) { lastMonth = d; }, nullptr);
    ASSERT_TRUE(until([&] { return thisMonth && lastMonth; }));
    EXPECT_NE(*thisMonth, *lastMonth) << "each query gets its own month";
    // The pointer comparison asks which of the two lists is being read. Today may be a multiple of
    // 5 and is still recorded: on the 15th, 15 is allowed in this month's list, while a 15 in last
    // month's list would fail.
    for (const auto* days : { &*thisMonth, &*lastMonth })
        for (int d : *days)
            if (days != &*thisMonth || d != today.tm_mday) {
                EXPECT_NE(d % 5, 0) << d;
            }
    int day = today.tm_mday;
    ASSERT_NE(std::find(thisMonth->begin(), thisMonth->end(), day), thisMonth->end()) << "today is recorded";

    std::optional<Value> slices, none;
    auto date = JarvoSmartPlaybackDate::playbackDateWithYear_month_day(int(year), int(month), day);
    camera->recordTimeSliceWithPlaybackDate_succees_failure(date, [&](const Value& s) { slices = s; }, nullptr);
    camera->recordTimeSliceWithPlaybackDate_complete({ int(year), 13, 1 }, [&](const Value& s) { none = s; });
    ASSERT_TRUE(until([&] { return slices && none; }));
    EXPECT_EQ(*none, Value::array({})) << "a month 13 is refused without asking the camera";
    ASSERT_EQ(slices->arrayValue().size(), 3u);
    const Value& first = slices->arrayValue().front();
    std::int64_t start = first["startTime"].intValue(), stop = first["endTime"].intValue();
    // Times are in seconds since 1970 in UTC, so the remainder by 86400 is the time of day: 28800
    // is 08:00:00. The end lies 600 seconds later, at 08:10:00.
    EXPECT_EQ(stop - start, 600) << "08:00:00-08:10:00";
    EXPECT_EQ(start % 86400, 8 * 3600);

    // A day of last month, then today again before the first is answered:
    // the replaced caller is answered empty, and the earlier day's answer,
    // which comes first, is not handed to today's caller.
    ASSERT_FALSE(lastMonth->empty());
    // One request for slices can wait at a time. The earlier caller is released with an empty
    // list, and its answer from the camera, which still arrives, has to be recognised as belonging
    // to the other day.
    std::optional<Value> replaced, latest;
    camera->recordTimeSliceWithPlaybackDate_complete({ int(prevYear), int(prevMonth), lastMonth->front() },
        [&](const Value& s) { replaced = s; });
    camera->recordTimeSliceWithPlaybackDate_complete(date, [&](const Value& s) { latest = s; });
    ASSERT_TRUE(until([&] { return replaced && latest; }));
    EXPECT_EQ(*replaced, Value::array({}));
    EXPECT_EQ(*latest, *slices) << "today's own recordings";

    Outcome playback, pause, resume;
    // Starts ten seconds into the recording and not at its beginning, so the play time differs
    // from the start of the span it belongs to.
    camera->startPlaybackWithPlayTime(start + 10, start, stop, playback.success(), playback.failure());
    ASSERT_TRUE(until([&] { return playback.ok.has_value(); }));
    ASSERT_TRUE(*playback.ok) << playback.code;
    EXPECT_EQ(camera->playMode(), JarvoSmartCamera::PlayModePlayback);
    // A resume belongs to a paused playback: refused, and nothing is sent.
    Outcome early;
    camera->resumePlayback(early.success(), early.failure());
    ASSERT_TRUE(until([&] { return early.ok.has_value(); }));
    EXPECT_FALSE(*early.ok);
    EXPECT_EQ(early.code, JarvoSmartCameraPending::kNotPaused);
    // Talk is for the live picture: refused, and nothing is sent.
    Outcome talk;
    camera->startTalk(talk.success(), talk.failure());
    ASSERT_TRUE(until([&] { return talk.ok.has_value(); }));
    EXPECT_FALSE(*talk.ok);
    EXPECT_EQ(talk.code, JarvoSmartCameraPending::kNotInThisMode);
    EXPECT_FALSE(camera->isTalking());
    // A recording of the playback ends when the playback pauses: the
    // camera answers the stop before the pause.
    testsupport::TempDir out;
    std::string file = (out / "played.mp4").string();
    Outcome recording;
    camera->startRecordAtPath(file, recording.success(), recording.failure());
    ASSERT_TRUE(until([&] { return recording.ok.has_value(); }));
    ASSERT_TRUE(*recording.ok) << recording.code;
    EXPECT_TRUE(camera->isRecording());
    // The implementation keeps its own flags for recording and playback. They are compared with
    // the object's, as the two could drift apart when the pause ends the recording.
    auto impl = std::dynamic_pointer_cast<JarvoSmartCameraPpcsImpl>(camera->camera());
    ASSERT_TRUE(impl);
    EXPECT_TRUE(impl->isRecordOn());
    EXPECT_TRUE(impl->isPlaybackOn());
    camera->pausePlayback(pause.success(), pause.failure());
    // Two things have to happen, and the pause's answer alone does not say that the recording is
    // closed, so both are part of the condition.
    ASSERT_TRUE(until([&] { return pause.ok.has_value() && !camera->isRecording(); }));
    EXPECT_TRUE(*pause.ok);
    EXPECT_TRUE(camera->isPlaybackPuased());
    EXPECT_FALSE(impl->isRecordOn());
    EXPECT_FALSE(impl->isPlaybackOn()) << "paused";
    camera->resumePlayback(resume.success(), resume.failure());
    ASSERT_TRUE(until([&] { return resume.ok.has_value(); }));
    EXPECT_TRUE(*resume.ok);
    EXPECT_FALSE(camera->isPlaybackPuased());
    EXPECT_TRUE(impl->isPlaybackOn());
    // Nothing recorded at the play time: the camera refuses with its code.
    Outcome empty;
    // The span from 07:00 to 07:30 lies before the first recording at 08:00, so there is nothing
    // to play. The -7 comes from the camera and reaches the caller unchanged.
    camera->startPlaybackWithPlayTime(start - 3600, start - 3600, start - 1800, empty.success(), empty.failure());
    ASSERT_TRUE(until([&] { return empty.ok.has_value(); }));
    EXPECT_FALSE(*empty.ok);
    EXPECT_EQ(empty.code, -7);
    // camsim reports requests in order: between this playback's start and its
    // pause the camera heard no resume.
    std::vector<std::string> ops;
    // Reset on every pass below, because refilling the list makes older iterators invalid. It is
    // declared outside so that the search after the wait can go on from the pause that was found.
    auto pausedAt = ops.rend();
    ASSERT_TRUE(s_camsim->pump([&] {
        ops.clear();
        for (const auto& r : s_camsim->reports("request"))
            ops.push_back(r["op"].stringValue());
        // Searches from the end, so this is the last pause reported. The condition then also asks
        // for a resume after it, which in the reversed list stands before it. By then every
        // earlier request has been reported as well.
        pausedAt = std::find(ops.rbegin(), ops.rend(), "playback.pause");
        return pausedAt != ops.rend() && std::find(ops.rbegin(), pausedAt, "playback.resume") != pausedAt;
    }));
    // Going on backwards from the pause finds the start that belongs to it. The later start that
    // was refused lies on the other side of the pause and is not met. A resume between the two
    // would be the early one that should never have been sent.
    auto startedAt = std::find(pausedAt, ops.rend(), "playback.start");
    ASSERT_NE(startedAt, ops.rend());
    EXPECT_EQ(std::find(pausedAt, startedAt, "playback.resume"), startedAt) << "a resume reached a flowing playback";
    camera->stopPlayback();
    EXPECT_EQ(camera->playMode(), JarvoSmartCamera::PlayModeNone);
    camera->disConnect();
}

// The camera has one sound switch for live and playback: a playback must
// set its own, or the live picture's unmute would sound over a playback
// the page shows as muted.
TEST_F(CameraObjectTest, APlaybackOfASliceSetsItsOwnSoundState)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    Outcome unmute;
    // The live picture is made audible first. Starting muted, the playback could appear to set its
    // own state while merely keeping the old one.
    camera->enableMute(false, unmute.success(), unmute.failure());
    ASSERT_TRUE(until([&] { return unmute.ok.has_value(); }));
    ASSERT_TRUE(*unmute.ok);
    ASSERT_FALSE(camera->isMuted());

    auto slices = todaysSlices(*camera);
    ASSERT_FALSE(slices.empty()) << "today is always recorded";
    Value slice = slices.front();
    std::int64_t start = slice[kJarvoSmartTimeSliceStartTime].intValue();
    // Its dates read in GMT show the wall clock of its instants.
    std::time_t startSeconds = std::time_t(start), shown = std::time_t(slice[kJarvoSmartTimeSliceStartDate].doubleValue());
    std::tm local {}, gmt {};
    localtime_r(&startSeconds, &local);
    gmtime_r(&shown, &gmt);
    EXPECT_EQ(std::pair(gmt.tm_hour, gmt.tm_min), std::pair(local.tm_hour, local.tm_min));
    EXPECT_GT(slice[kJarvoSmartTimeSliceStopDate].doubleValue(), slice[kJarvoSmartTimeSliceStartDate].doubleValue());

    // A slice that lacks an end or a start plays nothing and says so.
    Value noEnd = slice, noStart = slice;
    noEnd.remove(kJarvoSmartTimeSliceStopTime);
    noStart.remove(kJarvoSmartTimeSliceStartTime);
    // The third entry is an empty value, which lacks both times at once. The calls come while the
    // live picture plays, and a refusal must leave that picture and its play mode as they are.
    for (const Value& incomplete : { noEnd, noStart, Value() }) {
        Outcome refused;
        camera->startPlaybackWithPlayTime_playbackSlice(start, incomplete, refused.success(), refused.failure());
        ASSERT_TRUE(until([&] { return refused.ok.has_value(); }));
        EXPECT_FALSE(*refused.ok) << incomplete.toJSON();
        EXPECT_EQ(refused.code, JarvoSmartCameraPending::kIncompleteSlice);
        EXPECT_EQ(camera->playMode(), JarvoSmartCamera::PlayModePreview) << "the live picture plays on";
    }

    // Both counts are taken before the playback starts, so the reports waited for below are caused
    // by it and not left over from the unmute above.
    std::size_t audioReports = s_camsim->reports("audio").size();
    int states = observer->muteStates;
    Outcome playback;
    camera->startPlaybackWithPlayTime_playbackSlice(start, slice, playback.success(), playback.failure());
    EXPECT_EQ(camera->currentTimeslice(), slice);
    // Checked before the run loop turns. The object counts itself as muted from the start of the
    // playback and does not wait for the camera to confirm it.
    EXPECT_TRUE(camera->isMuted()) << "a playback starts muted";
    ASSERT_TRUE(until([&] { return playback.ok.has_value() && observer->muteStates > states; }));
    ASSERT_TRUE(*playback.ok) << playback.code;
    EXPECT_EQ(observer->lastMuteMode, JarvoSmartCamera::PlayModePlayback);
    EXPECT_TRUE(observer->lastMuted);
    // This is what the camera itself received. The object's flag alone would not show that the one
    // switch shared with the live picture was really turned off.
    ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->reports("audio").size() > audioReports; }));
    EXPECT_FALSE(s_camsim->reports("audio").back()["on"].boolValue()) << "the camera's sound was turned off";
    camera->stopPlayback();

    // The month's days, or none once the link is gone.
    std::optional<std::vector<int>> days, noDays;
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {};
    localtime_r(&now, &today);
    unsigned year = unsigned(today.tm_year + 1900), month = unsigned(today.tm_mon + 1);
    camera->playbackDaysInYear_month_complete(year, month, [&](const std::vector<int>& d) { days = d; });
    ASSERT_TRUE(until([&] { return days.has_value(); }));
    EXPECT_NE(std::find(days->begin(), days->end(), today.tm_mday), days->end());
    camera->disConnect();
    // This form has no failure callback, so a query that cannot be sent answers with an empty
    // list. The caller must be answered all the same.
    camera->playbackDaysInYear_month_complete(year, month, [&](const std::vector<int>& d) { noDays = d; });
    ASSERT_TRUE(until([&] { return noDays.has_value(); }));
    EXPECT_TRUE(noDays->empty());
}

// An implementation may finish a playback without a status or fail a step
// without a code: each is handled as its fuller form.
TEST_F(CameraObjectTest, AFinishWithoutStatusAndAnErrorWithoutCodeAreHandledInFull)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));
    auto impl = camera->camera();
    ASSERT_TRUE(impl);
    auto slices = todaysSlices(*camera);
    ASSERT_FALSE(slices.empty()) << "today is always recorded";
    Value slice = slices.front();
    Outcome playback;
    camera->startPlaybackWithPlayTime_playbackSlice(slice[kJarvoSmartTimeSliceStartTime].intValue(), slice,
        playback.success(), playback.failure());
    ASSERT_TRUE(until([&] { return playback.ok.has_value(); }));
    ASSERT_TRUE(*playback.ok) << playback.code;
    ASSERT_TRUE(camera->isPlaybacking());

    // The test plays the implementation's part and calls the delegate method itself, with the
    // current implementation as sender. The state is changed and the observer told within the
    // call, so the checks follow directly.
    camera->cameraPlaybackDidFinished(*impl);
    EXPECT_EQ(observer->playbackFinishes, 1);
    EXPECT_TRUE(camera->isTimeslicePlayFinished());
    EXPECT_FALSE(camera->isPlaybacking() || camera->isStartPlaybacking() || camera->isPlaybackPuased());

    // The step stands for the code and picks its request and message.
    Outcome hd;
    // The request has to be waiting when the error arrives, so the error is reported straight
    // after it without a turn of the run loop. The step tells which waiting request fails and, as
    // no code came with it, also supplies the code 12.
    camera->enableHD(true, hd.success(), hd.failure());
    camera->camera_didOccurredError(*impl, JarvoSmartCameraErrorStep::SetDefinition);
    ASSERT_TRUE(until([&] { return hd.ok.has_value(); }));
    EXPECT_FALSE(*hd.ok);
    EXPECT_EQ(hd.code, 12);
    EXPECT_EQ(hd.calls, 1);
    // The count above covers the camera's real answer as well: the change was sent, and whatever
    // comes back must not answer the caller again.
    camera->disConnect();
}

// Playing another slice: the first one's end can come after the second
// was asked for, and the second can still be paused and resumed.
TEST_F(CameraObjectTest, TheLateEndOfAReplacedPlaybackLeavesTheNewOnePausable)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    auto impl = camera->camera();
    ASSERT_TRUE(impl);
    auto slices = todaysSlices(*camera);
    ASSERT_FALSE(slices.empty()) << "today is always recorded";
    Value slice = slices.back();
    Outcome first, second;
    camera->startPlaybackWithPlayTime_playbackSlice(slice[kJarvoSmartTimeSliceStartTime].intValue(), slice,
        first.success(), first.failure());
    ASSERT_TRUE(until([&] { return first.ok.has_value(); }));
    ASSERT_TRUE(*first.ok) << first.code;
    // The same slice is asked for again while it is still playing. The finish reported on the next
    // line belongs to the first playback but arrives after the second was requested, and it must
    // not clear the second one's state.
    camera->startPlaybackWithPlayTime_playbackSlice(slice[kJarvoSmartTimeSliceStartTime].intValue(), slice,
        second.success(), second.failure());
    camera->cameraPlaybackDidFinished(*impl);
    ASSERT_TRUE(until([&] { return second.ok.has_value(); }));
    ASSERT_TRUE(*second.ok) << second.code;
    EXPECT_TRUE(camera->isPlaybacking());
    EXPECT_TRUE(camera->isStartPlaybacking());

    // Pause has to come before resume, since a resume without a paused playback is refused. The
    // flag is expected to equal the loop's variable: true after the pause, false after the resume.
    for (bool pause : { true, false }) {
        SCOPED_TRACE(pause ? "pause" : "resume");
        Outcome step;
        if (pause)
            camera->pausePlayback(step.success(), step.failure());
        else
            camera->resumePlayback(step.success(), step.failure());
        ASSERT_TRUE(until([&] { return step.ok.has_value(); }));
        EXPECT_TRUE(*step.ok) << step.code;
        EXPECT_EQ(camera->isPlaybackPuased(), pause);
    }

    // A stop is final: a begin that comes after it starts nothing.
    camera->stopPlayback();
    camera->cameraDidBeginPlayback(*impl);
    EXPECT_FALSE(camera->isStartPlaybacking());
    camera->disConnect();
}

// The implementation carries a microphone's sound to the camera only
// while talking.
TEST_F(CameraObjectTest, TheMicrophonesSoundReachesTheCameraWhileTalking)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    auto impl = camera->camera();
    ASSERT_TRUE(impl);
    // Half a second of quiet with one click (10 ms of 1 kHz) at 300 ms, at 8 kHz.
    std::vector<std::int16_t> pcm(4000, 0);
    // At 8 samples a millisecond the click begins at index 2400 and lasts 80 samples, ten full
    // waves of 1 kHz. Its height of 25000 stays inside the 16-bit range, so it is not cut off and
    // is easy to tell from the zeros around it.
    for (int i = 0; i < 80; ++i)
        pcm[std::size_t(300 * 8 + i)] = std::int16_t(25000 * std::sin(2 * M_PI * 1000 * i / 8000.0));
    auto bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
    // The length is given in bytes: 4000 samples of two bytes make 8000. This happens to equal the
    // sample rate passed next to it, so the two must not be mixed up.
    int length = int(pcm.size() * 2);
    // Before the talk starts the sound is refused with a value other than 0. The same call with
    // the same bytes has to return 0 once talking, so the difference lies in the state alone.
    EXPECT_NE(impl->sendAudioDataWithPCM_length_sampleRate(bytes, length, 8000), 0) << "not talking";
    EXPECT_EQ(impl->enableAudioProcess(true), 0);

    Outcome talk;
    camera->startTalk(talk.success(), talk.failure());
    ASSERT_TRUE(until([&] { return talk.ok.has_value(); }));
    ASSERT_TRUE(*talk.ok);
    std::size_t before = s_camsim->reports("talk-click").size();
    ASSERT_EQ(impl->sendAudioDataWithPCM_length_sampleRate(bytes, length, 8000), 0);
    // The camera reports a click when it hears one in the sound that arrives. This shows that the
    // sound survived the whole way, which the return value of the send does not.
    EXPECT_TRUE(s_camsim->pump([&] { return s_camsim->reports("talk-click").size() > before; }));
    camera->stopTalk();
    camera->disConnect();
}

// A day the card cannot list fails its own caller only: asked for before
// another day, its failure comes first and must not fail the later caller.
TEST_F(CameraObjectTest, AFailedDayOfRecordingsFailsOnlyItsOwnCaller)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {}, yesterday {};
    gmtime_r(&now, &today);
    // A day back is 86400 seconds, and both dates are read in UTC like the card's days, so no
    // change to summer time can shift the result.
    std::time_t before = now - 86400;
    gmtime_r(&before, &yesterday);
    auto dateOf = [](const std::tm& t) {
        return JarvoSmartPlaybackDate::playbackDateWithYear_month_day(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    };
    std::string unreadable = JarvoSmartCameraDayText(unsigned(yesterday.tm_year + 1900),
        unsigned(yesterday.tm_mon + 1), unsigned(yesterday.tm_mday));
    ASSERT_TRUE(s_camsim->control("kit_std", Value::dict({ { "sdUnreadableDays", Value::array({ unreadable }) } }))
                    .isDictionary());
    // camsim serves the whole suite.
    struct Readable {
        ~Readable() { s_camsim->control("kit_std", Value::dict({ { "sdUnreadableDays", Value::array({}) } })); }
    } readable;

    // Keeps the two outcomes apart and counts the calls. A caller that got the wrong answer first
    // and the right one later would show in the count.
    struct Asked {
        std::optional<Value> slices;
        std::optional<long> failed;
        int calls { 0 };
    };
    auto ask = [&](const JarvoSmartPlaybackDate& date, Asked& into) {
        camera->recordTimeSliceWithPlaybackDate_succees_failure(
            date, [&into](const Value& s) { into.slices = s, ++into.calls; },
            [&into](const NSError& e) { into.failed = e.code(), ++into.calls; });
    };
    // Each day is first asked by itself. That gives the camera's own code for the unreadable day
    // and the list for today, the two things the overlapping requests are compared with.
    Asked alone, todayAlone;
    ask(dateOf(yesterday), alone);
    ASSERT_TRUE(until([&] { return alone.calls > 0; }));
    EXPECT_EQ(alone.failed, -7) << "the day asked for last fails with the camera's code";
    // Today's recordings so far (fewer in a day's first hours).
    ask(dateOf(today), todayAlone);
    ASSERT_TRUE(until([&] { return todayAlone.calls > 0; }));
    ASSERT_TRUE(todayAlone.slices);
    ASSERT_FALSE(todayAlone.slices->arrayValue().empty());

    Asked earlier, later;
    // The failure of the first day is the first answer to come back, at a time when the second
    // caller is the one waiting. The first has by then been answered as superseded, so the
    // camera's -7 has no caller left and must reach nobody.
    ask(dateOf(yesterday), earlier);
    ask(dateOf(today), later);
    ASSERT_TRUE(until([&] { return earlier.calls > 0 && later.calls > 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(earlier.failed, JarvoSmartCameraPending::kSuperseded) << "answered when the later ask replaced it";
    EXPECT_FALSE(later.failed) << "the earlier day's failure reached the later caller: " << later.failed.value_or(0);
    ASSERT_TRUE(later.slices);
    EXPECT_EQ(*later.slices, *todayAlone.slices) << "today's own recordings";
    EXPECT_EQ(earlier.calls + later.calls, 2) << "each caller is answered once";
    camera->disConnect();
}

// Collects the notifications of one connection and joins them into a line of text, so that order,
// repetition and a missing step all show in one comparison. The ids are checked on the way, since
// two traces run side by side.
TEST_F(CameraObjectTest, AConnectionIsTracedFromTheTapToTheFirstFrameUnderOneId)
{
    struct Step {
        std::string event, track, step, id;
    };
    std::vector<Step> steps;
    auto owner = std::make_shared<int>(0);
    for (auto [name, track] : { std::pair { JarvoSmartAPMBeginEventNotification, "begin" },
             std::pair { JarvoSmartAPMTrackEventNotification, "track" },
             std::pair { JarvoSmartAPMEndEventNotification, "end" } })
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [&steps, track](const NSNotification& n) {
            // Tracing is shared by the whole app, so notifications for other devices are passed
            // over. Later steps of the full link name the camera by "did" and not by devId, so of
            // that trace just the begin is collected here.
            if (n.userInfo["attributes"]["devId"].stringValue() == "kit_std")
                steps.push_back({ n.userInfo["event"].stringValue(), track, n.userInfo["infos"]["step"].stringValue(),
                    n.userInfo["identifier"].stringValue() });
        });
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    Outcome preview;
    ASSERT_TRUE(connect(*camera));
    camera->startPreview(preview.success(), preview.failure());
    ASSERT_TRUE(until([&] {
        return !steps.empty() && steps.back().step == "first_frame_render_finish" && preview.ok.has_value();
    }));
    ASSERT_TRUE(until([&] { return preview.ok.has_value(); }));
    std::string order;
    for (const auto& s : steps) {
        if (s.event == JV_EVENT_IPC_P2P_FULL_LINK) {
            EXPECT_EQ(s.track, "begin");
            // The fetcher noted "kit_std|" and the connection id. The trace of the full link must
            // carry the same id, or the fetch and the link could not be matched afterwards.
            EXPECT_EQ("kit_std|" + s.id, fetched.at(0)) << "the full link runs under the fetch's connection id";
            order += "link ";
            continue;
        }
        EXPECT_EQ(s.event, JV_EVENT_IPC_P2P_NODE_TIME);
        EXPECT_EQ(s.id, camera->traceId()) << s.step;
        // Plain steps are written by name alone, and those that open or close the trace get a
        // mark, as in "click_device_list(begin)".
        order += s.step + (s.track == "track" ? "" : "(" + s.track + ")") + " ";
    }
    EXPECT_EQ(order, "click_device_list(begin) link begin_get_config received_config begin_connect connect_success "
                     "begin_preview received_first_frame first_frame_render_finish(end) ");

    // Connecting again makes a new implementation under a new trace.
    std::string firstTrace = camera->traceId();
    steps.clear();
    camera->disConnect();
    Outcome again;
    camera->connect(again.success(), again.failure());
    ASSERT_TRUE(until([&] { return again.ok.has_value(); }));
    ASSERT_GE(steps.size(), 2u);
    // The entry before this one is the new full link's begin. On a reconnect nobody taps the
    // device list again, so the fetch of the configuration opens the trace itself and is marked as
    // begin.
    EXPECT_EQ(steps[1].step, "begin_get_config");
    EXPECT_EQ(steps[1].track, "begin");
    EXPECT_NE(camera->traceId(), firstTrace);
    camera->disConnect();
}

// When the app is about to end there is little time left, so the object has to let go within the
// notification. The waiting preview is told, and the camera hears that the session is over instead
// of having to notice the silence.
TEST_F(CameraObjectTest, TerminationLetsTheLinkGoAndAnswersWhatWaits)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    auto closed = [] {
        std::size_t n = 0;
        // Adds a true comparison as 1, so the sum is the number of closed sessions of this one
        // camera. The station's sessions are not counted.
        for (const auto& r : s_camsim->reports("session"))
            n += r["camera"].stringValue() == "kit_std" && r["state"].stringValue() == "closed";
        return n;
    };
    std::size_t closedBefore = closed();
    Outcome preview;
    camera->startPreview(preview.success(), preview.failure());
    NSNotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification);
    // Checked without turning the run loop, as the notification is delivered inside post().
    EXPECT_FALSE(camera->isConnected());
    ASSERT_TRUE(until([&] { return preview.ok.has_value(); }));
    EXPECT_FALSE(*preview.ok) << "the preview waiting is told it stopped";
    EXPECT_EQ(preview.calls, 1);
    // camsim sees the session end.
    EXPECT_TRUE(s_camsim->pump([&] { return closed() > closedBefore; }));
}

// Without a path of the caller's the recording is written into the record cache and moved to the
// photo library at the stop. The two cases differ just in the library's permission, and in both
// the cache must be left as it was found.
TEST_F(CameraObjectTest, ARecordingOfTheFrameworksOwnGoesIntoThePhotoLibraryOrFailsSaying)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    auto cacheFiles = [] {
        std::size_t n = 0;
        std::error_code ec;
        // Uses the error code form, so a cache folder that does not exist yet counts as holding no
        // files instead of throwing.
        for (auto& e : std::filesystem::directory_iterator(JVCameraUtil::recordCacheDirectory(), ec))
            n += e.is_regular_file(ec);
        return n;
    };

    struct Case {
        const char* what;
        PHAuthorizationStatus permission;
        bool kept;
    } cases[] = {
        { "allowed", PHAuthorizationStatus::Authorized, true },
        { "denied", PHAuthorizationStatus::Denied, false },
    };
    // Another camera's recording runs in the same folder meanwhile: this
    // camera's stop leaves it alone.
    struct OtherRecording {
        // The member is initialised before the constructor's body runs, so the file can be written
        // to it there. The destructor removes the file even when an ASSERT ends the test early,
        // which keeps the counts of later tests right.
        std::string path = JVCameraUtil::newRecordCachePath();
        OtherRecording() { testsupport::writeFile(path, "another camera's frames"); }
        ~OtherRecording() { JVCameraUtil::removeRecordCacheFile(path); }
    } otherRecording;
    const std::string& other = otherRecording.path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PHPhotoLibrary::setAuthorizationStatus(c.permission);
        std::size_t before = libraryAlbum().size();
        Outcome started, stopped;
        camera->startRecord(started.success(), started.failure());
        ASSERT_TRUE(until([&] { return started.ok.has_value(); }));
        ASSERT_TRUE(*started.ok);
        int seen = observer->frames;
        ASSERT_TRUE(until([&] { return observer->frames >= seen + 15; }));
        // One file belongs to the other recording and one to this camera's, which makes two while
        // recording and one after the stop.
        EXPECT_TRUE(until([&] { return cacheFiles() == 2; })) << "it records into the record cache";
        camera->stopRecord(stopped.success(), stopped.failure());
        ASSERT_TRUE(until([&] { return stopped.ok.has_value(); }));
        EXPECT_EQ(*stopped.ok, c.kept) << stopped.code;
        EXPECT_EQ(stopped.calls, 1);
        EXPECT_FALSE(camera->isRecording());
        EXPECT_EQ(cacheFiles(), 1u) << "its cache file is let go either way";
        EXPECT_TRUE(std::filesystem::exists(other)) << "the other recording's file stays";
        auto library = libraryAlbum();
        // The difference is compared and not the size itself, since the denied case runs after a
        // recording has already been kept.
        ASSERT_EQ(library.size(), before + (c.kept ? 1 : 0));
        if (!c.kept) {
            EXPECT_EQ(stopped.code, -20002);
            continue;
        }
        auto mp4 = std::find_if(library.begin(), library.end(), [](const auto& f) { return f.extension() == ".mp4"; });
        ASSERT_NE(mp4, library.end());
        std::string out = (pictures / "probe.txt").string();
        std::string probe = "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 '" +
            mp4->string() + "' > '" + out + "' 2>&1";
        ASSERT_EQ(std::system(probe.c_str()), 0);
        EXPECT_EQ(testsupport::readFile(out), "h264\n");
    }

    // A snapshot the library refuses is a failure, not a success.
    std::optional<long> refused;
    // The library is still denied here, because that is the last case of the loop above. A wrong
    // success is written as 0, so it ends the wait at once and fails the comparison with its own
    // value.
    camera->snapShoot([&](const UIImagePtr&) { refused = 0; }, [&](const NSError& e) { refused = e.code(); });
    ASSERT_TRUE(until([&] { return refused.has_value(); }));
    EXPECT_EQ(*refused, -20002);
    camera->disConnect();
}

// A live picture stopped and asked for again at once: the first stop's
// answer, coming after the new start, ends nothing of it, and the new
// start answers once; a start's answer that comes after its own stop
// marks nothing as previewing.
TEST_F(CameraObjectTest, AStopsLateAnswerLeavesTheNextLivePictureAndAStoppedStartsAnswerShowsNothing)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    auto impl = camera->camera();
    ASSERT_TRUE(impl);
    Outcome first;
    camera->startPreview(first.success(), first.failure());
    ASSERT_TRUE(until([&] { return first.ok.has_value(); }));
    ASSERT_TRUE(*first.ok) << first.code;

    Outcome again;
    // The stop's answer has not arrived when the new start is made. When it comes it belongs to
    // the picture before, and must neither clear the new preview nor answer its caller.
    camera->stopPreview();
    camera->startPreview(again.success(), again.failure());
    ASSERT_TRUE(until([&] { return again.ok.has_value(); })) << "the new start answers";
    EXPECT_TRUE(*again.ok) << again.code;
    EXPECT_EQ(again.calls, 1);
    EXPECT_TRUE(camera->isPreviewing());
    EXPECT_TRUE(camera->isStartPreviewing());

    camera->stopPreview();
    // Played by the test to get the order it needs: the begin arrives after the stop. Obeying it
    // would show a live picture that nobody asked for any more.
    camera->cameraDidBeginPreview(*impl);
    EXPECT_FALSE(camera->isPreviewing()) << "a stopped start's answer";
}

// A live picture stopped while the camera's answer to it is on its way
// (every answer held, so nothing overtakes the start): the stop still goes
// to the camera, after the start, so the camera does not stream on a
// picture nobody shows.
TEST_F(CameraObjectTest, AStopWhileTheStartsAnswerIsOnItsWayReachesTheCameraAfterIt)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    auto ops = [](const char* kind) {
        std::vector<std::string> out;
        for (const auto& r : s_camsim->reports(kind))
            out.push_back(r["op"].stringValue());
        return out;
    };
    auto count = [](const std::vector<std::string>& list, const char* op) { return std::count(list.begin(), list.end(), op); };
    // The counts are taken before the answers are held, so that requests of earlier tests and of
    // the connect are left out of the comparison.
    const auto ran = ops("request").size();
    const auto heldStarts = count(ops("held"), "preview.start");
    ASSERT_FALSE(s_camsim->control("kit_std", Value::dict({ { "holdAnswers", "*" } })).isNil());
    struct LetGo {
        ~LetGo() { s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } })); }
    } letGo;
    Outcome start;
    camera->startPreview(start.success(), start.failure());
    // Waits until the camera has run the start and keeps its answer back. Stopping earlier could
    // catch the start before it left the app, which is another case.
    ASSERT_TRUE(s_camsim->pump([&] { return count(ops("held"), "preview.start") > heldStarts; }));
    camera->stopPreview();
    s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } }));
    std::vector<std::string> after;
    ASSERT_TRUE(s_camsim->pump([&] {
        auto all = ops("request");
        // Keeps the requests since the start of this test. With ran at 12 and 15 reports now, the
        // last three are looked at.
        after.assign(all.begin() + long(ran), all.end());
        return count(after, "preview.stop") > 0;
    }, 15)) << "the stop reached the camera";
    auto startAt = std::find(after.begin(), after.end(), "preview.start");
    // Positions are compared, and a start that was never reported would count as the end of the
    // list. It would then lie behind the stop, so the check fails in that case too.
    EXPECT_LT(startAt - after.begin(), std::find(after.begin(), after.end(), "preview.stop") - after.begin())
        << "after the start";
    ASSERT_TRUE(until([&] { return start.ok.has_value(); }));
    EXPECT_FALSE(*start.ok) << "the stopped start ends as stopped";
    testsupport::settleWork();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(camera->isPreviewing());
    camera->disConnect();
}

// The camera writes one recording at a time. A start while one runs keeps
// the running one (and its album item); an album start that was refused
// leaves nothing for a later recording's stop to save into the album.
TEST_F(CameraObjectTest, OneRecordingAtATimeAndOnlyAStartedOneFillsTheAlbum)
{
    testsupport::TempDir documents;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    // Declared after the temporary folder and therefore destroyed before it. The album stops using
    // the folder while it still exists.
    struct RestoreAlbum {
        ~RestoreAlbum() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restoreAlbum;
    // Counts the files on disk, as the album's own list would not show a movie that was written
    // but never entered as an item.
    auto albumMovies = [&] {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(album.photoDirectoryPath()))
            n += e.path().extension() == ".mp4";
        return n;
    };
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));

    Outcome refused;
    // Connected but without a picture there is nothing to record, so this start is refused. It
    // returns later in the test: the album item it would have made must not be filled by the
    // recording that follows.
    camera->startRecordToAlbum(refused.success(), refused.failure());
    ASSERT_TRUE(until([&] { return refused.ok.has_value(); }));
    EXPECT_FALSE(*refused.ok) << "nothing to record before the live picture";

    Outcome preview;
    camera->startPreview(preview.success(), preview.failure());
    ASSERT_TRUE(until([&] { return observer->firstFrames == 1 && preview.ok.has_value(); }));
    ASSERT_TRUE(*preview.ok);
    // Waits for n more frames from now, so a recording has content before the test goes on to the
    // next step.
    auto recordFrames = [&](int n) {
        int seen = observer->frames;
        return until([&] { return observer->frames >= seen + n; });
    };

    // A recording for the photo library runs: the album gets nothing of it,
    // neither from a start beside it nor from the refused start before.
    Outcome library, libraryStop;
    camera->startRecord(library.success(), library.failure());
    ASSERT_TRUE(until([&] { return library.ok.has_value(); }));
    ASSERT_TRUE(*library.ok);
    ASSERT_TRUE(recordFrames(10));
    std::string elsewhere = (documents / "elsewhere.mp4").string();
    struct Case {
        const char* what;
        std::function<void(Outcome&)> start;
    } beside[] = {
        { "into the album", [&](Outcome& o) { camera->startRecordToAlbum(o.success(), o.failure()); } },
        { "into a file", [&](Outcome& o) { camera->startRecordAtPath(elsewhere, o.success(), o.failure()); } },
    };
    // Both starts ask for another target than the running recording has. They are refused with
    // kOtherRecording, and the running one goes on as if they had not been made.
    for (const auto& c : beside) {
        Outcome o;
        c.start(o);
        ASSERT_TRUE(until([&] { return o.ok.has_value(); })) << c.what;
        EXPECT_FALSE(*o.ok) << c.what;
        EXPECT_EQ(o.code, JarvoSmartCameraPending::kOtherRecording) << c.what;
    }
    camera->stopRecord(libraryStop.success(), libraryStop.failure());
    ASSERT_TRUE(until([&] { return libraryStop.ok.has_value(); }));
    EXPECT_TRUE(*libraryStop.ok) << libraryStop.code;
    EXPECT_EQ(libraryStop.calls, 1) << "the stop's caller stayed the one waiting";
    // Two things could have put an item here: the start refused before the live picture and the
    // one refused beside the recording. An empty list rules out both.
    EXPECT_TRUE(album.fetchAllResources("kit_std").empty());
    EXPECT_FALSE(std::filesystem::exists(elsewhere));

    // Into the album, asked twice: one recording, one item, one file.
    Outcome first, second, stopped;
    camera->startRecordToAlbum(first.success(), first.failure());
    ASSERT_TRUE(until([&] { return first.ok.has_value(); }));
    ASSERT_TRUE(*first.ok) << first.code;
    ASSERT_TRUE(recordFrames(10));
    // The same target as the running recording, so this is answered as a success and nothing new
    // is begun. One item and one movie file at the end show that the second call had no other
    // effect.
    camera->startRecordToAlbum(second.success(), second.failure());
    ASSERT_TRUE(until([&] { return second.ok.has_value(); }));
    EXPECT_TRUE(*second.ok) << "the album recording asked for runs";
    ASSERT_TRUE(recordFrames(10));
    camera->stopRecord(stopped.success(), stopped.failure());
    ASSERT_TRUE(until([&] { return stopped.ok.has_value(); }));
    ASSERT_TRUE(*stopped.ok) << stopped.code;
    auto days = album.fetchAllResources("kit_std");
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].dataItems.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(album.absolutePath(days[0].dataItems[0].filePath)));
    EXPECT_EQ(albumMovies(), 1u) << "no second file beside the album's recording";
    camera->disConnect();
}

// Each answer of the camera leaves a function event in the log, the
// successes with code 0 as well as the failures with the camera's code.
TEST_F(CameraObjectTest, EachAnswerOfTheCameraLeavesItsFunctionEventWithItsCode)
{
    std::mutex lock;
    std::vector<Value> events;
    auto& service = JarvoSmartCameraService::sharedService();
    // The service keeps a callback that refers to the two locals above. The Restore below is
    // declared after them and so runs first at the end, which takes the callback away while they
    // still exist.
    service.setLogCallback([&](const std::string& event, const Value& info) {
        std::lock_guard guard(lock);
        // The events arrive under the name "error" even when the code is 0, so the code inside has
        // to be read to tell a success from a failure.
        if (event == "error")
            events.push_back(info);
    });
    struct Restore {
        ~Restore() { JarvoSmartCameraService::sharedService().setLogCallback(nullptr); }
    } restore;
    // Whether an event of the function came with the code (and the extra fields, when given).
    auto heard = [&](const std::string& function, std::int64_t code, const Value& ext) {
        std::lock_guard guard(lock);
        return std::any_of(events.begin(), events.end(), [&](const Value& e) {
            return e["function"].stringValue() == function && e["errCode"].intValue() == code
                && (ext.isNil() || e["ext"] == ext);
        });
    };

    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {}, yesterday {};
    gmtime_r(&now, &today);
    std::time_t before = now - 86400;
    gmtime_r(&before, &yesterday);
    unsigned year = unsigned(today.tm_year + 1900), month = unsigned(today.tm_mon + 1), day = unsigned(today.tm_mday);
    std::string unreadable = JarvoSmartCameraDayText(unsigned(yesterday.tm_year + 1900),
        unsigned(yesterday.tm_mon + 1), unsigned(yesterday.tm_mday));
    ASSERT_TRUE(s_camsim->control("kit_std", Value::dict({ { "sdUnreadableDays", Value::array({ unreadable }) } }))
                    .isDictionary());
    struct Readable {
        ~Readable() { s_camsim->control("kit_std", Value::dict({ { "sdUnreadableDays", Value::array({}) } })); }
    } readable;
    // Turns a request into a yes or no. The Outcome lives until the wait has ended. A false covers
    // both a failure and a missing answer, so the expected failure below is confirmed by its
    // logged -7 in the table.
    auto answered = [&](const std::function<void(Outcome&)>& ask) {
        Outcome o;
        ask(o);
        return until([&] { return o.ok.has_value(); }) && *o.ok;
    };
    ASSERT_TRUE(answered([&](Outcome& o) { camera->enableMute(false, o.success(), o.failure()); }));
    ASSERT_TRUE(answered([&](Outcome& o) { camera->enableHD(true, o.success(), o.failure()); }));
    ASSERT_TRUE(answered([&](Outcome& o) { camera->startTalk(o.success(), o.failure()); }));
    camera->stopTalk();
    ASSERT_TRUE(answered([&](Outcome& o) { camera->startRecord(o.success(), o.failure()); }));
    int seen = observer->frames;
    ASSERT_TRUE(until([&] { return observer->frames >= seen + 10; }));
    ASSERT_TRUE(answered([&](Outcome& o) { camera->stopRecord(o.success(), o.failure()); }));
    // The caller gets a list of days but an Outcome takes no argument, so the lambda drops the
    // list. It holds the success callback by value, as the temporary it came from is gone when the
    // answer arrives.
    ASSERT_TRUE(answered([&](Outcome& o) {
        camera->playbackDaysInYear_month(year, month, [s = o.success()](const std::vector<int>&) { s(); }, o.failure());
    }));
    Value slices;
    ASSERT_TRUE(answered([&](Outcome& o) {
        camera->recordTimeSliceWithYear_month_day(year, month, day,
            [&slices, s = o.success()](const Value& v) { slices = v, s(); }, o.failure());
    }));
    ASSERT_FALSE(slices.arrayValue().empty());
    Value slice = slices.arrayValue().front();
    std::int64_t start = slice[kJarvoSmartTimeSliceStartTime].intValue(), stop = slice[kJarvoSmartTimeSliceStopTime].intValue();
    ASSERT_TRUE(answered([&](Outcome& o) {
        camera->startPlaybackWithPlayTime_playbackSlice(start, slice, o.success(), o.failure());
    }));
    ASSERT_TRUE(answered([&](Outcome& o) { camera->pausePlayback(o.success(), o.failure()); }));
    ASSERT_TRUE(answered([&](Outcome& o) { camera->resumePlayback(o.success(), o.failure()); }));
    EXPECT_FALSE(answered([&](Outcome& o) {
        camera->recordTimeSliceWithPlaybackDate_succees_failure(
            JarvoSmartPlaybackDate::playbackDateWithYear_month_day(yesterday.tm_year + 1900, yesterday.tm_mon + 1,
                yesterday.tm_mday),
            [s = o.success()](const Value&) { s(); }, o.failure());
    }));

    char monthText[16];
    // The month always takes two digits: year 2026 and month 3 give "202603".
    std::snprintf(monthText, sizeof monthText, "%u%02u", year, month);
    struct Case {
        const char* function;
        std::int64_t code;
        Value ext;
    } cases[] = {
        { "preview", 0, Value() },
        { "mute", 0, Value::dict({ { "isMuted", false } }) },
        { "setHD", 0, Value() },
        { "talk", 0, Value() },
        { "record", 0, Value() },
        { "SDRecordDays", 0, Value::dict({ { "data", monthText } }) },
        { "SDRecordFragment", 0, Value::dict({ { "date", JarvoSmartCameraDayText(year, month, day) } }) },
        { "SDRecordFragment", -7, Value::dict({ { "date", unreadable } }) },
        { "startPlayBack", 0, Value::dict({ { "startTime", start }, { "stopTime", stop }, { "playTIme", start } }) },
        { "pausePlayback", 0, Value() },
        { "resumePlayback", 0, Value() },
    };
    // Each event is logged before its answer goes to the main queue; only
    // the definition read after the picture's first size may still be out.
    EXPECT_TRUE(until([&] { return heard("getHD", 0, Value()); }));
    for (const auto& c : cases)
        EXPECT_TRUE(heard(c.function, c.code, c.ext)) << c.function << " " << c.code;
    camera->disConnect();
}

// A link lost while recording: the recording is kept up to its last
// frame, in the album or the photo library as its start asked.
TEST_F(CameraObjectTest, ARecordingCutShortByALostLinkIsKeptWhereItsStartSaid)
{
    testsupport::TempDir documents;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    struct RestoreAlbum {
        ~RestoreAlbum() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restoreAlbum;
    // Both parts are needed: ffprobe has to finish without an error and name the codec. A file cut
    // off in the middle would be there and have a size, yet fail here.
    auto playable = [&](const std::string& path) {
        std::string out = (documents / "probe.txt").string();
        std::string probe = "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 '" + path
            + "' > '" + out + "' 2>&1";
        return std::system(probe.c_str()) == 0 && testsupport::readFile(out) == "h264\n";
    };
    struct Case {
        const char* what;
        bool intoAlbum;
    } cases[] = { { "into the album", true }, { "for the photo library", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
        auto observer = std::make_shared<Observer>();
        ASSERT_TRUE(connectAndPreview(*camera, observer));
        // Taken for each case, as the second one runs with what the first has left. The album's
        // number counts days and not items; the case that uses it runs first, with an empty album,
        // so one recording adds one day.
        std::size_t inLibrary = libraryAlbum().size(), inAlbum = album.fetchAllResources("kit_std").size();
        Outcome started;
        if (c.intoAlbum)
            camera->startRecordToAlbum(started.success(), started.failure());
        else
            camera->startRecord(started.success(), started.failure());
        ASSERT_TRUE(until([&] { return started.ok.has_value(); }));
        ASSERT_TRUE(*started.ok) << started.code;
        int seen = observer->frames;
        ASSERT_TRUE(until([&] { return observer->frames >= seen + 15; }));
        // Ends the link under a running recording without a stop from the caller. The object has
        // to close the file by itself, before or as the observers are told of the disconnect.
        JarvoSmartCameraFactory::resetSocket();
        ASSERT_TRUE(until([&] { return observer->disconnects == 1; }));
        EXPECT_FALSE(camera->isRecording());
        if (c.intoAlbum) {
            auto days = album.fetchAllResources("kit_std");
            ASSERT_EQ(days.size(), inAlbum + 1);
            ASSERT_FALSE(days[0].dataItems.empty());
            EXPECT_TRUE(playable(album.absolutePath(days[0].dataItems[0].filePath)));
            // The length is filled in when a recording is finished properly, so an item with an
            // empty length would mean that it had been entered without being closed.
            EXPECT_FALSE(days[0].dataItems[0].durationTime.empty());
        } else {
            auto library = libraryAlbum();
            ASSERT_EQ(library.size(), inLibrary + 1);
            auto mp4 = std::find_if(library.begin(), library.end(), [](const auto& f) { return f.extension() == ".mp4"; });
            ASSERT_NE(mp4, library.end());
            EXPECT_TRUE(playable(mp4->string()));
        }
        camera->disConnect();
    }
}

// The full-link trace opens with the configuration fetch under its
// connection id; the framework follows it through the link's set-up to
// its end, under the same id.
TEST_F(CameraObjectTest, TheFullLinkTraceRunsFromTheFetchThroughTheLinksSetUp)
{
    struct Step {
        std::string track, step, id;
        Value attributes, infos;
    };
    std::vector<Step> steps;
    auto owner = std::make_shared<int>(0);
    for (auto [name, track] : { std::pair { JarvoSmartAPMBeginEventNotification, "begin" },
             std::pair { JarvoSmartAPMTrackEventNotification, "track" },
             std::pair { JarvoSmartAPMEndEventNotification, "end" } })
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [&steps, track](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == JV_EVENT_IPC_P2P_FULL_LINK)
                steps.push_back({ track, n.userInfo["infos"]["step"].stringValue(),
                    n.userInfo["identifier"].stringValue(), n.userInfo["attributes"], n.userInfo["infos"] });
        });
    // The registered blocks write into the local list, so they are removed before it goes away.
    // Being declared after the list, this object is destroyed before it.
    struct Unobserve {
        std::shared_ptr<int> owner;
        ~Unobserve() { NSNotificationCenter::defaultCenter().removeObserver(owner.get()); }
    } unobserve { owner };
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    ASSERT_EQ(fetched.size(), 1u);
    // Takes the part behind the bar of the "devId|ctId" noted by the fetcher, which is the id this
    // connection was started with.
    std::string ctId = fetched[0].substr(fetched[0].find('|') + 1);
    ASSERT_TRUE(until([&] { return !steps.empty() && steps.back().track == "end"; }));
    std::string order;
    for (const auto& s : steps) {
        // The framework may trace other connections under the same event. Leaving those out keeps
        // the expected text to this one: begin, the connect step, and the end with its result.
        if (s.id != ctId)
            continue;
        order += s.track + (s.step.empty() ? "" : ":" + s.step) + " ";
        // The trace is opened by the kit, which knows the device by its devId, and carried on by
        // the framework, which knows it by its p2pId. The attributes are checked by whichever name
        // applies.
        if (s.track == "begin")
            EXPECT_EQ(s.attributes["devId"].stringValue(), "kit_std");
        else
            EXPECT_EQ(s.attributes["did"].stringValue(), "KIT-000001") << "the camera the link reaches";
    }
    EXPECT_EQ(order, "begin track:p2p_connect end:p2p_connect_result ");
    EXPECT_EQ(steps.back().infos["code"].intValue(), 0) << "the link came up";
    camera->disConnect();
}

// A recording of an SD playback ends, whole and in the album, when the
// live picture starts: it does not run on into the live picture.
TEST_F(CameraObjectTest, StartingTheLivePictureEndsARecordingOfThePlayback)
{
    testsupport::TempDir documents;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    struct RestoreAlbum {
        ~RestoreAlbum() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restoreAlbum;
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    camera->addObserver(observer);
    ASSERT_TRUE(connect(*camera));
    auto slices = todaysSlices(*camera);
    ASSERT_FALSE(slices.empty()) << "today is always recorded";
    Value slice = slices.front();
    Outcome playback, recording, preview;
    camera->startPlaybackWithPlayTime_playbackSlice(slice[kJarvoSmartTimeSliceStartTime].intValue(), slice,
        playback.success(), playback.failure());
    ASSERT_TRUE(until([&] { return playback.ok.has_value(); }));
    ASSERT_TRUE(*playback.ok) << playback.code;
    int seen = observer->frames;
    // A few frames of the playback are awaited first, so the recording that starts next has a
    // running picture to take from.
    ASSERT_TRUE(until([&] { return observer->frames >= seen + 5; }));
    camera->startRecordToAlbum(recording.success(), recording.failure());
    ASSERT_TRUE(until([&] { return recording.ok.has_value(); }));
    ASSERT_TRUE(*recording.ok) << recording.code;
    seen = observer->frames;
    ASSERT_TRUE(until([&] { return observer->frames >= seen + 15; }));

    // Asked for without stopping the playback or the recording first. The start has to end both by
    // itself, and by the time it is answered the recording must be closed and entered in the
    // album.
    camera->startPreview(preview.success(), preview.failure());
    ASSERT_TRUE(until([&] { return preview.ok.has_value(); }));
    EXPECT_TRUE(*preview.ok) << preview.code;
    EXPECT_FALSE(camera->isRecording());
    auto days = album.fetchAllResources("kit_std");
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].dataItems.size(), 1u);
    EXPECT_TRUE(days[0].dataItems[0].isVideo);
    EXPECT_TRUE(std::filesystem::exists(album.absolutePath(days[0].dataItems[0].filePath)));
    camera->disConnect();
}

// A frame the framework hands over without its information still goes into
// the picture, but the app hears only of frames it can be told about.
TEST_F(CameraObjectTest, AFrameWithoutItsInformationIsDrawnButNotTold)
{
    std::shared_ptr<JarvoSmartCamera> camera;
    std::shared_ptr<Observer> observer;
    std::shared_ptr<JarvoSmartCameraPpcsImpl> impl;
    std::shared_ptr<JarvoSmartEAGLView> renderer;
    ASSERT_TRUE(connectedWithoutPreview(camera, observer, impl, renderer));

    struct Case {
        const char* name;
        bool withInfo;
        int told;
    };
    const Case cases[] = {
        { "without information", false, 0 },
        { "with information", true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->jarvo_clear();
        ASSERT_EQ(renderer->queuedFrameCount(), 0);
        const int before = observer->frames;
        auto info = camerakittest::keyFrameInfo(1, 100);
        // Handed over from the test's own thread while the camera streams nothing, so any change
        // in the renderer or the observer's count comes from this frame. The null stands for a
        // frame without its information.
        impl->device_didVideoFrameRecvedWithSampleBuffer(*impl->camera(),
            SampleBuffer::make(PixelBuffer::create(160, 90), 100), c.withInfo ? &info : nullptr);
        // The observer is told through the main queue, so the queue is emptied before counting.
        // For the case that expects 0 this is also what gives a wrongly sent report the time to
        // arrive.
        NSRunLoop::runUntilIdle();
        EXPECT_GT(renderer->queuedFrameCount(), 0) << "not drawn";
        EXPECT_EQ(observer->frames - before, c.told);
    }
    camera->disConnect();
}

// Whether the implementation draws a frame decides its first-frame step
// too, frame by frame: a frame left undrawn gives none, and the first one
// drawn after it gives the one step of the start.
TEST_F(CameraObjectTest, OnlyADrawnFrameGivesTheFirstFrameStep)
{
    struct Case {
        const char* name;
        std::vector<bool> autoRenderByFrame;
        int drawn;
        int firstFrames;
    };
    // In the third case the first frame is not drawn and gives no first-frame step; the second is
    // drawn and gives it. The fourth shows the other limit: two frames drawn, but the step still
    // comes once.
    const Case cases[] = {
        { "drawn", { true }, 1, 1 },
        { "left undrawn", { false }, 0, 0 },
        { "undrawn, then drawn", { false, true }, 1, 1 },
        { "drawn twice", { true, true }, 2, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because the first-frame step is given once per start and a
        // camera used before could already have spent it.
        auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
        camera->videoView()->setFrame({ 0, 0, 320, 180 });
        auto observer = std::make_shared<Observer>();
        camera->addObserver(observer);
        ASSERT_TRUE(connect(*camera)) << "not previewing: only the frames below reach the renderer";
        auto impl = std::dynamic_pointer_cast<JarvoSmartCameraPpcsImpl>(camera->camera());
        ASSERT_TRUE(impl && impl->camera());
        auto renderer = std::dynamic_pointer_cast<JarvoSmartEAGLView>(impl->videoView());
        ASSERT_TRUE(renderer);
        renderer->jarvo_clear();
        int drawn = 0, told = 0;
        for (bool autoRender : c.autoRenderByFrame) {
            impl->setAutoRender(autoRender);
            const int queued = renderer->queuedFrameCount();
            auto info = camerakittest::keyFrameInfo(1, 100);
            impl->device_didVideoFrameRecvedWithSampleBuffer(*impl->camera(),
                SampleBuffer::make(PixelBuffer::create(160, 90), 100), &info);
            // Adds 1 when the renderer's queue grew with this frame. Drawing is seen directly
            // after the call, before the run loop turns, while the observer hears of the frame
            // only after it.
            drawn += renderer->queuedFrameCount() > queued;
            NSRunLoop::runUntilIdle();
            ++told;
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(observer->firstFrames, c.firstFrames);
        EXPECT_EQ(observer->frames, told) << "every frame with its information is told, drawn or not";
        camera->disConnect();
    }
}

// A recording into the caller's own file: its stop answers at once, from
// the stopping thread, and neither logs a record event nor touches the
// record cache, where another recording may be running.
TEST_F(CameraObjectTest, AStopOfARecordingIntoTheCallersFileAnswersAtOnceAndLeavesTheCacheAlone)
{
    std::mutex lock;
    std::vector<std::string> functions;
    JarvoSmartCameraService::sharedService().setLogCallback([&](const std::string& event, const Value& info) {
        std::lock_guard guard(lock);
        if (event == "error")
            functions.push_back(info["function"].stringValue());
    });
    struct Restore {
        ~Restore() { JarvoSmartCameraService::sharedService().setLogCallback(nullptr); }
    } restore;
    struct OtherRecording {
        std::string path = JVCameraUtil::newRecordCachePath();
        OtherRecording() { testsupport::writeFile(path, "another camera's frames"); }
        ~OtherRecording() { JVCameraUtil::removeRecordCacheFile(path); }
    } other;

    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    testsupport::TempDir mine;
    const std::string path = (mine / "own.mp4").string();
    Outcome started;
    camera->startRecordAtPath(path, started.success(), started.failure());
    ASSERT_TRUE(until([&] { return started.ok.has_value(); }));
    ASSERT_TRUE(*started.ok);
    int seen = observer->frames;
    ASSERT_TRUE(until([&] { return observer->frames >= seen + 15; }));

    auto impl = camera->camera();
    ASSERT_TRUE(impl);
    // Takes the object's place as the implementation's delegate to note on which thread the stop
    // is answered. The object itself would pass the word on, and the thread of the answer would no
    // longer be visible.
    struct StopTold : JarvoSmartCameraDelegate {
        std::thread::id thread;
        int stops { 0 };
        void cameraDidStopRecord(JarvoSmartCameraType&) override { ++stops, thread = std::this_thread::get_id(); }
    };
    auto told = std::make_shared<StopTold>();
    impl->setDelegate(told);
    // Called on the implementation itself and followed by no turn of the run loop. The answer has
    // to be there when the call returns, which shows that it did not go through a queue.
    impl->stopRecord();
    EXPECT_EQ(told->stops, 1) << "answered before the stop returns";
    EXPECT_EQ(told->thread, std::this_thread::get_id());
    // The object becomes the delegate again, so the disconnect at the end is reported to it as
    // usual.
    impl->setDelegate(camera);
    NSRunLoop::runUntilIdle();
    {
        std::lock_guard guard(lock);
        // The callback notes the function of each logged event, so this list would contain
        // "record" if the stop had logged one. A count of 0 after the queue has emptied shows that
        // it did not.
        EXPECT_EQ(std::count(functions.begin(), functions.end(), "record"), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(other.path)) << "the cache is left alone";
    EXPECT_GT(std::filesystem::file_size(path), 0u) << "the caller's file holds the recording";
    camera->disConnect();
}

// The first picture is told once for each start, the live picture's and
// the card's playback's alike, however many frames follow it.
TEST_F(CameraObjectTest, TheFirstFrameIsToldOncePerLiveOrPlaybackStart)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    auto observer = std::make_shared<Observer>();
    ASSERT_TRUE(connectAndPreview(*camera, observer));
    auto framesGoOn = [&] {
        int seen = observer->frames;
        return until([&] { return observer->frames >= seen + 10; });
    };
    ASSERT_TRUE(framesGoOn());
    EXPECT_EQ(observer->firstFrames, 1) << "live";

    auto slices = todaysSlices(*camera);
    ASSERT_FALSE(slices.empty()) << "today is always recorded";
    Value slice = slices.front();
    Outcome playback;
    camera->startPlaybackWithPlayTime_playbackSlice(slice[kJarvoSmartTimeSliceStartTime].intValue(), slice,
        playback.success(), playback.failure());
    // The count runs on over the whole test: 1 for the live picture, 2 with the playback, 3 with
    // the live picture again. Ten more frames after each show that it does not move in between.
    ASSERT_TRUE(until([&] { return playback.ok.has_value() && observer->firstFrames == 2; }));
    ASSERT_TRUE(*playback.ok) << playback.code;
    ASSERT_TRUE(framesGoOn());
    EXPECT_EQ(observer->firstFrames, 2) << "playback";

    camera->stopPlayback();
    Outcome live;
    camera->startPreview(live.success(), live.failure());
    ASSERT_TRUE(until([&] { return live.ok.has_value() && observer->firstFrames == 3; }));
    ASSERT_TRUE(framesGoOn());
    EXPECT_EQ(observer->firstFrames, 3) << "live again";
    camera->disConnect();
}

// A reconnect replaces the implementation; the replaced one may still have
// an error on its way. Only the current implementation's errors end what
// waits or take a state away: the replaced one's belong to a link already
// gone. Every answer of the camera is held, so only the errors below can
// end a request.
TEST_F(CameraObjectTest, AnErrorOfAReplacedImplementationIsIgnored)
{
    std::time_t now = std::time_t(Clock::current().wallNow());
    std::tm today {};
    localtime_r(&now, &today);
    const unsigned year = unsigned(today.tm_year + 1900), month = unsigned(today.tm_mon + 1);
    using Ask = std::function<void(JarvoSmartCamera&, Outcome&)>;
    using Holds = std::function<bool(const JarvoSmartCamera&)>;
    struct Case {
        const char* name;
        JarvoSmartCameraErrorStep step;
        // An empty function means that the case has no such part: the connect case has just a
        // state to lose, and the definition and the recorded days have just a request that waits.
        Ask ask; // what waits for the camera, if anything
        Holds holds; // the state the error takes away, if any
    };
    const Case cases[] = {
        { "connect", JarvoSmartCameraErrorStep::Connect, nullptr,
            [](const JarvoSmartCamera& c) { return c.isConnected(); } },
        { "preview", JarvoSmartCameraErrorStep::Preview,
            [](JarvoSmartCamera& c, Outcome& o) { c.startPreview(o.success(), o.failure()); },
            [](const JarvoSmartCamera& c) { return c.isStartPreviewing(); } },
        { "definition", JarvoSmartCameraErrorStep::SetDefinition,
            [](JarvoSmartCamera& c, Outcome& o) { c.enableHD(true, o.success(), o.failure()); }, nullptr },
        // Fails every month waiting, by its own path.
        { "recorded days", JarvoSmartCameraErrorStep::RecordDays,
            [year, month](JarvoSmartCamera& c, Outcome& o) {
                c.playbackDaysInYear_month(year, month, [s = o.success()](const std::vector<int>&) { s(); }, o.failure());
            },
            nullptr },
    };
    struct LetGo {
        ~LetGo() { s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } })); }
    } letGo;
    // A code that is expected nowhere else in this file, so a request failing with it was ended by
    // the errors made here and not by something the camera said.
    constexpr std::int64_t kCode = -77;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
        ASSERT_TRUE(connect(*camera));
        // Kept across the disconnect, so that the replaced implementation still exists and can be
        // named as the sender of an error.
        auto replaced = camera->camera();
        camera->disConnect();
        ASSERT_TRUE(connect(*camera));
        auto current = camera->camera();
        ASSERT_TRUE(replaced && current);
        ASSERT_NE(replaced, current) << "the reconnect made a new implementation";
        // Held after both connects, since these need the camera's answers to succeed.
        ASSERT_FALSE(s_camsim->control("kit_std", Value::dict({ { "holdAnswers", "*" } })).isNil());
        Outcome asked;
        if (c.ask)
            c.ask(*camera, asked);
        if (c.holds) {
            ASSERT_TRUE(c.holds(*camera));
        }

        // Reported with the old implementation as the sender while the new one has a request
        // waiting. The turn of the run loop that follows gives a wrong answer time to arrive
        // before the check.
        camera->camera_didOccurredErrorAtStep(*replaced, c.step, kCode);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(asked.ok.has_value()) << "answered by the replaced implementation's error";
        if (c.holds) {
            EXPECT_TRUE(c.holds(*camera)) << "taken away by the replaced implementation's error";
        }

        // The same error from the current implementation has to take effect. Without this second
        // half the test would also pass if errors were ignored altogether.
        camera->camera_didOccurredErrorAtStep(*current, c.step, kCode);
        if (c.ask) {
            ASSERT_TRUE(until([&] { return asked.ok.has_value(); }));
            EXPECT_FALSE(*asked.ok);
            EXPECT_EQ(asked.code, kCode);
            EXPECT_EQ(asked.calls, 1);
        }
        if (c.holds) {
            EXPECT_FALSE(c.holds(*camera)) << "the current implementation's error";
        }
        // Released at the end of each pass, because the next one has to connect. The work still
        // under way is then given time to end, so it does not run into the next case.
        s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } }));
        camera->disConnect();
        testsupport::settleWork();
        NSRunLoop::runUntilIdle();
    }
}

// A slice has played once a frame of its playback reaches the slice's end;
// a frame before it leaves the slice unfinished. Each case plays the slice
// afresh, so no earlier frame has finished it.
TEST_F(CameraObjectTest, AFrameAtOrPastTheSlicesEndFinishesItsPlayback)
{
    struct Case {
        const char* name;
        std::int64_t msFromEnd; // the frame's time against the slice's end
        bool finished;
    };
    const Case cases[] = {
        { "a second before the end", -1000, false },
        { "a millisecond before the end", -1, false },
        { "at the end", 0, true },
        { "a second past the end", 1000, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
        ASSERT_TRUE(connect(*camera));
        auto impl = std::dynamic_pointer_cast<JarvoSmartCameraPpcsImpl>(camera->camera());
        ASSERT_TRUE(impl && impl->camera());
        auto slices = todaysSlices(*camera);
        ASSERT_FALSE(slices.empty()) << "today is always recorded";
        const Value slice = slices.front();
        const std::int64_t start = slice[kJarvoSmartTimeSliceStartTime].intValue();
        const std::int64_t end = slice[kJarvoSmartTimeSliceStopTime].intValue();
        // The camera's own frames, from the start on, stay short of the end.
        ASSERT_GT(end, start + 1);
        Outcome playback;
        camera->startPlaybackWithPlayTime_playbackSlice(start, slice, playback.success(), playback.failure());
        ASSERT_TRUE(until([&] { return playback.ok.has_value(); }));
        ASSERT_TRUE(*playback.ok) << playback.code;
        ASSERT_TRUE(camera->isPlaybacking());
        ASSERT_FALSE(camera->isTimeslicePlayFinished());

        // The slice's end is in seconds and a frame's time in milliseconds. With an end of 1000
        // the second case gives 999999, one short of it, and the third exactly 1000000, so the
        // boundary itself counts as finished.
        auto info = camerakittest::keyFrameInfo(1, std::uint64_t(end * 1000 + c.msFromEnd));
        impl->device_didVideoFrameRecvedWithSampleBuffer(*impl->camera(),
            SampleBuffer::make(PixelBuffer::create(160, 90), std::int64_t(info.timeMs)), &info);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(camera->isTimeslicePlayFinished(), c.finished);
        camera->disConnect();
    }
}

// The link module comes up with the first camera's server; a camera whose
// configuration names another server connects by its own server string,
// not through the module's.
TEST_F(CameraObjectTest, ACameraOnAnotherServerThanTheModulesConnectsByItsOwn)
{
    // The module takes the server of whoever comes first, so the test needs it not to be up yet.
    // If it were, the station's refused server would never become the module's.
    ASSERT_EQ(JVCameraSDKManager::sharedInstance().ppcsInstanceCount(), 0) << "no link module left up";
    // The station's server key is one the rendezvous refuses: the module
    // comes up with it.
    rendezvousKeys["KIT-STATION"] = "not-the-rendezvous-key";
    auto first = JarvoSmartCamera::initWithDeviceId("KIT-STATION");
    EXPECT_FALSE(connect(*first)) << "the rendezvous refuses the station's server";
    // The module stays up although the connect failed, and keeps the station's server. That is the
    // situation the second camera has to cope with: its own configuration names the key camsim
    // accepts, and it must not be sent by way of the first.
    ASSERT_EQ(JVCameraSDKManager::sharedInstance().ppcsInstanceCount(), 1);

    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    EXPECT_TRUE(connect(*camera));
    camera->disConnect();
    first->disConnect();
}

// A preview re-applies its play mode's mute: a mute request still waiting
// is answered at once as superseded, and never again, whatever the camera
// answers later.
TEST_F(CameraObjectTest, APreviewStartedWhileAMuteWaitsSupersedesIt)
{
    auto camera = JarvoSmartCamera::initWithDeviceId("kit_std");
    ASSERT_TRUE(connect(*camera));
    ASSERT_FALSE(s_camsim->control("kit_std", Value::dict({ { "holdAnswers", "*" } })).isNil());
    struct LetGo {
        ~LetGo() { s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } })); }
    } letGo;
    Outcome mute, preview;
    camera->enableMute(false, mute.success(), mute.failure());
    camera->startPreview(preview.success(), preview.failure());
    // The camera's answers are held back, so turning the run loop can bring nothing from it. That
    // the mute is answered here shows that the object itself ended it when the preview set its
    // own.
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(mute.ok.has_value()) << "the preview's own mute took its place";
    EXPECT_FALSE(*mute.ok);
    EXPECT_EQ(mute.code, JarvoSmartCameraPending::kSuperseded);
    s_camsim->control("kit_std", Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(until([&] { return preview.ok.has_value(); }));
    EXPECT_TRUE(*preview.ok) << preview.code;
    // Asked for separately from the preview's answer, so the check does not depend on which of the
    // two comes first.
    ASSERT_TRUE(until([&] { return camera->isPreviewing(); }));
    testsupport::settleWork();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(mute.calls, 1) << "the camera's later mute answers are the preview's";
    camera->disConnect();
}
