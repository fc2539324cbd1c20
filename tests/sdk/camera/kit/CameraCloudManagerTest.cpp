// The cloud manager against the local cloud: the state of each demo
// camera's plan, a seeded event played with its time code through the
// road the cloud gives (time line, objects, read authority), and the plays
// that must not start: no authority, an expired one, a wrong secret. Then
// the edges: a recorder's channel asks for the recorder's plan, the load's
// state when the cloud answers oddly or fails, periods across midnight or
// without length left off the bar (their storage still asked for), and the
// span of a day of a clock change.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <optional>

#include <filesystem>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/PHAssetCollection.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudService.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudVideoPlayer.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/sdk/camera/kit/CloudFrameRecorder.h"
#include "tests/sdk/camera/kit/KeyFrameInfo.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudFault.h"
#include "tests/support/ClockWaits.h"

namespace {

// The app's album of the photo library in folders of the test's, allowed,
// and put back as it was when the test ends.
struct AppPhotoLibrary {
    // Members are destroyed after the destructor's body has run, so the library has let go of
    // these folders by the time they are deleted.
    testsupport::TempDir bundle, pictures;
    // Read before the constructor's body puts its own bundle in place; read any later, it would
    // hold the test's bundle and nothing could be put back.
    std::shared_ptr<NSBundle> previousBundle = NSBundle::mainBundle();
    AppPhotoLibrary()
    {
        // The name given here is the title the tests later look the photo album up by, so the two
        // have to stay the same.
        testsupport::writeFile(bundle / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleName</key>"
            "<string>KalvorSmart</string></dict></plist>\n");
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.path().string()));
        PHPhotoLibrary::setPicturesDirectory(pictures.path());
        // Granted beforehand, so a save is not held up by a question to the user; a test that
        // wants a refusal sets another status afterwards.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    }
    ~AppPhotoLibrary()
    {
        PHPhotoLibrary::setPicturesDirectory({});
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        NSBundle::setMainBundle(previousBundle);
    }
};


// The codes are kept in lists, so a block called twice shows up as a second entry instead of
// overwriting the first.
struct Played {
    std::vector<int> responses;
    std::vector<int> finishes;
};

// The helpers turn the manager's calls with blocks into plain return values. Their order in a test
// counts: load brings the days and the key, timeLine brings the read authority, and a play needs
// both. The cloud and the manual clock come from the base fixture.
class CameraCloudManagerTest : public CloudCameraFixture {
protected:
    JarvoSmartCameraCloudState load(JarvoSmartCloudManager& manager)
    {
        // The block shares ownership of the box, so an answer that comes after the wait has ended
        // still has somewhere to go.
        auto box = std::make_shared<std::optional<JarvoSmartCameraCloudState>>();
        manager.loadCloudData([box](JarvoSmartCameraCloudState state) { *box = state; });
        return waitFor(box);
    }

    std::vector<JarvoSmartCloudTimePieceModel> timeLine(JarvoSmartCloudManager& manager, const JarvoSmartCloudDayModel& day)
    {
        auto box = std::make_shared<std::optional<std::vector<JarvoSmartCloudTimePieceModel>>>();
        manager.timeLineWithCloudDay(&day, [box](auto pieces) { *box = pieces; },
            [box](const NSError& error) {
                // A failure marks the test as failed and also fills the box with an empty list, so
                // the wait ends at once.
                ADD_FAILURE() << error.description();
                *box = std::vector<JarvoSmartCloudTimePieceModel> {};
            });
        return waitFor(box);
    }

    // Plays and moves the platform clock until the play ends or `seconds` pass.
    std::shared_ptr<Played> play(JarvoSmartCloudManager& manager, std::int64_t start, std::int64_t end, double seconds)
    {
        auto played = std::make_shared<Played>();
        manager.playCloudVideoWithStartTime(start, end, true, [played](int code) { played->responses.push_back(code); },
            [played](int code) { played->finishes.push_back(code); });
        // The answer to the start comes from the cloud in real time, so the run loop is turned
        // here while the platform clock stands still.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !played->responses.empty(); }, 30));
        // A refused play has no end to wait for, so the clock moves after a 0 alone. The steps are
        // a tenth of a second, 15 s making 150; the added half rounds a quotient such as 149.999
        // up rather than losing a step.
        if (!played->responses.empty() && played->responses[0] == 0)
            testsupport::advanceUntil(*clock, [&] { return !played->finishes.empty(); }, 0.1, int(seconds / 0.1 + 0.5));
        return played;
    }
};

} // namespace

TEST_F(CameraCloudManagerTest, TheStateOfEachPlanAndItsDays)
{
    struct Case {
        const char* devId;
        JarvoSmartCameraCloudState state;
        std::size_t days;
    } cases[] = {
        { "camsim-porch-01", 2, 7 },
        { "camsim-garage-01", 4, 7 },
        { "camsim-hall-01", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto manager = JarvoSmartCloudManager::initWithDeviceId(c.devId);
        EXPECT_EQ(load(*manager), c.state);
        // The day list may be missing altogether when there is no plan, and that counts as no
        // days.
        EXPECT_EQ(manager->cloudDays() ? manager->cloudDays()->size() : 0u, c.days);
        if (c.state != 0) {
            // The key is compared with the secret stored in the cloud's plan, so it has to be this
            // camera's own.
            EXPECT_EQ(manager->encryptKey(), (*CloudCameraStorage::plan(*cloud, c.devId))["secret"].stringValue());
        }
    }
    // A plan with no recorded day yet (the camera came to this home just
    // now) keeps its own state: running 1, expired 3.
    for (auto [devId, state] : { std::pair { "camsim-porch-01", 1 }, std::pair { "camsim-garage-01", 3 } }) {
        SCOPED_TRACE(devId);
        // The plan's start is moved past the present, which leaves no day that could have
        // recordings; the other fields are kept. At 100.2 the new start is 101 + 1 = 102.
        ASSERT_TRUE(cloud->store().updateDocument(CloudCameraStorage::kPlans, devId, [&](std::optional<Value> plan) {
            Value kept = plan.value_or(Value::dict());
            kept.set("since", std::int64_t(std::ceil(cloud->now())) + 1);
            return kept;
        }));
        auto manager = JarvoSmartCloudManager::initWithDeviceId(devId);
        EXPECT_EQ(load(*manager), state);
        EXPECT_EQ(manager->cloudDays() ? manager->cloudDays()->size() : 0u, 0u);
    }
    // An empty device id gives no manager at all, so callers have to check the result.
    EXPECT_FALSE(JarvoSmartCloudManager::initWithDeviceId(""));
}

TEST_F(CameraCloudManagerTest, ASeededEventPlaysWithItsTimeCode)
{
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    // The days run from oldest to newest, so the last one is the most recent.
    const auto& day = manager->cloudDays()->back();
    auto events = std::make_shared<std::optional<std::vector<JarvoSmartCloudTimeEventModel>>>();
    // The failure block does nothing: on an error the box stays empty and no list arrives.
    manager->timeEventsWithCloudDay(&day, 0, -1, [events](auto list) { *events = list; }, [](const NSError&) { });
    auto eventList = waitFor(events);
    ASSERT_EQ(eventList.size(), 2u);
    const auto& motion = eventList[0];
    EXPECT_EQ(motion.describe, "Motion detected");
    EXPECT_TRUE(motion.isEncypt);
    auto pieces = timeLine(*manager, day);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(manager->authJson().empty()) << "the time line leaves a read authority";

    // The event lasts 10 s; the limit of 15 leaves the play time to report its end.
    auto played = play(*manager, motion.startTime, motion.endTime, 15);
    ASSERT_EQ(played->responses, std::vector<int> { 0 });
    EXPECT_EQ(played->finishes, std::vector<int> { 0 }) << "the event plays to its end";
    auto seen = frames->all();
    // Ten seconds at that rate make about 50 frames; the bound allows for some that are missing at
    // the edges.
    ASSERT_GE(seen.size(), 40u) << "10 s at 5 frames a second";
    EXPECT_EQ(seen.front().infoMs, std::uint64_t(motion.startTime) * 1000) << "the first frame shown is the event's start";
    EXPECT_LT(seen.back().infoMs, std::uint64_t(motion.endTime) * 1000);
    // The picture carries its own time as a band, which cannot be read in every frame. The
    // readable ones must agree with the stamp, and more than three quarters must be readable, or
    // the comparison would prove little: of 50 frames, at least 38.
    int readable = 0;
    for (const auto& frame : seen)
        if (frame.bandMs) {
            ++readable;
            EXPECT_EQ(frame.bandMs, frame.infoMs) << "the picture shows the instant it is stamped with";
        }
    EXPECT_GT(readable, int(seen.size()) * 3 / 4);
}

TEST_F(CameraCloudManagerTest, NothingPlaysWithoutALiveAuthorityAndTheSecret)
{
    // One manager goes through the refusals in turn, with one thing wrong at a time, and then
    // plays once all is in order again.
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    const auto& day = manager->cloudDays()->back();
    // Six hours into the day lies within the recorded time, as the last play here shows, so the
    // refusals are not for want of a recording.
    std::int64_t start = day.startTime + 6 * 3600;

    // The load has brought the days and the key but no authority, so the play is turned down by
    // the manager's own code.
    auto unauthorised = play(*manager, start, start + 5, 1);
    EXPECT_EQ(unauthorised->responses, std::vector<int> { JarvoSmartCloudManager::kNoAuthority })
        << "no time line, no authority: no play";

    ASSERT_EQ(timeLine(*manager, day).size(), 2u);
    // The right secret is kept aside, to be put back before the next step.
    std::string secret = manager->encryptKey();
    manager->setEncryptKey(secret + "wrong");
    auto wrong = play(*manager, start, start + 5, 1);
    EXPECT_EQ(wrong->responses, std::vector<int> { -9 }) << "a wrong secret opens nothing";

    manager->setEncryptKey(secret);
    // One second beyond the authority's life. The secret is right again by now, so its age is what
    // the refusal is about.
    clock->setWallTime(clock->wallNow() + double(CloudCameraStorage::kAuthoritySeconds) + 1);
    auto expired = play(*manager, start, start + 5, 1);
    EXPECT_EQ(expired->responses, std::vector<int> { -7 }) << "the cloud refuses an expired authority";
    // Looked at before the good play, because the recorder gathers the frames of all the plays
    // together.
    EXPECT_TRUE(frames->all().empty());

    ASSERT_EQ(timeLine(*manager, day).size(), 2u) << "a new time line gets a new authority";
    // A play of 2 s with up to 5 s of clock, so the end is reached well before the limit.
    auto again = play(*manager, start, start + 2, 5);
    EXPECT_EQ(again->responses, std::vector<int> { 0 });
    EXPECT_EQ(again->finishes, std::vector<int> { 0 });
    EXPECT_FALSE(frames->all().empty());
}

// The player's delegate hears of a frame on the thread that decoded it,
// once the frame is in the view: a snapshot taken then has its picture.
TEST_F(CameraCloudManagerTest, ACloudFrameIsInThePictureWhenTheDelegateHearsOfIt)
{
    auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId("camsim-porch-01");
    auto view = player->videoView();
    ASSERT_TRUE(view);
    struct Heard : JarvoSmartCloudVideoPlayerDelegate {
        std::shared_ptr<JarvoSmartEAGLView> view;
        int frames { 0 }, withoutPicture { 0 };
        void cloudVideoPlayer_didReceivedFrame_videoFrameInfo(JarvoSmartCloudVideoPlayer&, const SampleBufferRef&,
            const JarvoSmartVideoFrameInfo&) override
        {
            ++frames;
            // Both are checked from inside the call, since the view may well have caught up by the
            // time the test looks.
            if (view->queuedFrameCount() == 0 || !view->screenshot())
                ++withoutPicture;
        }
        void cloudVideoPlayer_didReceivedAudioFrameInfo(JarvoSmartCloudVideoPlayer&, const JarvoSmartAudioFrameInfo&) override { }
    };
    auto heard = std::make_shared<Heard>();
    heard->view = view;
    player->setDelegate(heard);
    // The link stands in as the sender of the frame; the test hands the frame over itself and
    // connects to nothing.
    auto link = JVCamera::initWithDID("camsim-porch-01", "");
    auto info = camerakittest::keyFrameInfo(1, 1000);
    player->device_didVideoFrameRecvedWithSampleBuffer(*link, SampleBuffer::make(PixelBuffer::create(160, 90), 1000), &info);
    // No run loop turns between the frame and this check, so the delegate has to be told within
    // the call itself.
    EXPECT_EQ(heard->frames, 1);
    EXPECT_EQ(heard->withoutPicture, 0) << "heard of before the view had it";
    player->destroy();
    // Work the player left on the main run loop gets done here and does not spill into the next
    // test.
    NSRunLoop::runUntilIdle();
}

// A snapshot to files is the picture only once both files are written: a
// folder that is not there gives nothing, and leaves no picture without its
// thumbnail behind.
TEST_F(CameraCloudManagerTest, ACloudSnapshotToFilesIsNothingWhenAFileCannotBeWritten)
{
    auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId("camsim-porch-01");
    ASSERT_TRUE(player->videoView());
    auto link = JVCamera::initWithDID("camsim-porch-01", "");
    auto info = camerakittest::keyFrameInfo(1, 1000);
    // One frame is put in first, or every case would give no picture for want of one and the
    // folders would not matter.
    player->device_didVideoFrameRecvedWithSampleBuffer(*link, SampleBuffer::make(PixelBuffer::create(160, 90), 1000), &info);
    testsupport::TempDir dir;
    // The second path lies inside the temporary folder but is not created, so a write below it has
    // to fail.
    const std::string there = dir.path().string(), missing = (dir / "missing").string();
    struct Case {
        const char* name;
        std::string picture, thumbnail;
        bool taken;
    };
    // The last case is the hard one: the picture itself can be written, yet it has to be gone
    // again once the thumbnail fails.
    const Case cases[] = {
        { "both written", there + "/a.png", there + "/a.jpg", true },
        { "no thumbnail asked", there + "/b.png", "", true },
        { "the picture's folder missing", missing + "/c.png", there + "/c.jpg", false },
        { "the thumbnail's folder missing", there + "/d.png", missing + "/d.jpg", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = player->snapShootAtPath_thumbnilPath(c.picture, c.thumbnail);
        EXPECT_EQ(bool(image), c.taken);
        // The answer and the disk have to agree: an image comes back with its file in place, and a
        // refusal leaves no file.
        EXPECT_EQ(std::filesystem::exists(c.picture), c.taken);
        // An empty path means no thumbnail was asked for, so there is no file to look for.
        if (!c.thumbnail.empty()) {
            EXPECT_EQ(std::filesystem::exists(c.thumbnail), c.taken);
        }
    }
    player->destroy();
    NSRunLoop::runUntilIdle();
}

// A sound switch asked of a player with no cloud play goes to the camera,
// which is not linked: the refusal carries the framework's own code and the
// player's text, and the sound stays as it was.
TEST_F(CameraCloudManagerTest, ASoundSwitchTheCameraRefusesKeepsTheSound)
{
    auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId("camsim-porch-01");
    // The present setting is read and its opposite asked for, so a switch that went through would
    // show in the last check.
    const bool before = player->isMuted();
    std::optional<NSError> refused;
    bool switched = false;
    player->enableMute(!before, [&] { switched = true; }, [&](const NSError& e) { refused = e; });
    // Waiting for either block lets a wrong success end the wait at once, and the next line then
    // reports it.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return switched || refused.has_value(); }, 30));
    ASSERT_TRUE(refused) << "switched without a camera";
    EXPECT_EQ(refused->domain(), JarvoSmartCameraErrorDomain);
    EXPECT_NE(refused->code(), 0);
    EXPECT_NE(refused->code(), -1) << "the framework's code, not the missing-camera one";
    EXPECT_EQ(refused->localizedDescription(), jv_localized("ipc_errmsg_cloud_mute_failed"));
    EXPECT_EQ(player->isMuted(), before);
    player->destroy();
    NSRunLoop::runUntilIdle();
}

TEST_F(CameraCloudManagerTest, ACloudPlayRecordsSnapsAndMutesIntoThePhotoLibrary)
{
    // The app's album of the photo library lies in folders of the test's;
    // the camera's own album stays out of it.
    testsupport::TempDir documents;
    AppPhotoLibrary photos;
    // Declared after the temporary folder and so destroyed before it: the shared album lets go of
    // the folder first, even when an ASSERT leaves the test early.
    struct PutBack {
        ~PutBack() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } putBack;
    // Counts the files in the app's album, the .mp4 ones as videos and the rest as stills; while
    // the album does not exist yet, both are 0.
    auto library = [] {
        std::size_t videos = 0, stills = 0;
        if (auto album = PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart"))
            for (const auto& file : album->files())
                (file.extension() == ".mp4" ? videos : stills)++;
        return std::pair { videos, stills };
    };
    // With the error code a cache folder that does not exist counts as 0 files, where the plain
    // form would throw.
    auto cacheFiles = [] {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(JVCameraUtil::recordCacheDirectory(), ec))
            n += e.is_regular_file(ec);
        return n;
    };
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    const auto& day = manager->cloudDays()->back();
    ASSERT_EQ(timeLine(*manager, day).size(), 2u);
    ASSERT_TRUE(manager->videoView());
    // The view is there but has had no frame, so the snapshot gives nothing and must not save an
    // empty picture either.
    EXPECT_FALSE(manager->snapShoot()) << "no picture before a frame";
    EXPECT_EQ(library(), std::pair(std::size_t(0), std::size_t(0))) << "and nothing saved";

    std::int64_t start = day.startTime + 6 * 3600;
    std::vector<int> responses;
    // No block is given for the end: the play runs on beneath the steps below and is stopped by
    // hand.
    manager->playCloudVideoWithStartTime(start, start + 10, false, [&](int code) { responses.push_back(code); }, nullptr);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !responses.empty(); }, 30));
    ASSERT_EQ(responses[0], 0);
    auto advance = [&](double seconds) {
        testsupport::advanceSettled(*clock, seconds, 0.1);
    };
    // Half a second of play lets the first frames through before the sound is switched.
    advance(0.5);
    bool muted = false;
    manager->enableMute(true, [&] { muted = true; }, [](const NSError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return muted; }, 30));
    EXPECT_TRUE(manager->isMuted());
    // Paused, the sound still switches: it is the phone's, no camera's.
    ASSERT_EQ(manager->pausePlayCloudVideo(), 0);
    // The sound is off at this point, so on and then off are two real changes, and it ends up as
    // it was before the pause.
    for (bool mute : { false, true }) {
        bool answered = false;
        manager->enableMute(mute, [&] { answered = true; }, [&](const NSError& e) {
            ADD_FAILURE() << "paused, mute " << mute << ": " << e.description();
            // The error block also marks the call as answered, so a refusal fails with its text
            // and does not use up the wait.
            answered = true;
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered; }, 30));
        EXPECT_EQ(manager->isMuted(), mute);
    }
    ASSERT_EQ(manager->resumePlayCloudVideo(), 0);

    // Started between two key frames: the file still holds all the time
    // the button was down.
    const std::size_t cachedBefore = cacheFiles();
    // The recording begins 0.5 s into the play, and the file's length is compared below with the
    // 3.5 s that follow.
    manager->startRecord();
    advance(3.5);
    EXPECT_EQ(manager->stopRecord(), 0);
    EXPECT_EQ(cacheFiles(), cachedBefore) << "the cache file is let go once saved";
    // The run loop may ask for the snapshot more than once, and a successful one is saved, so the
    // stills are counted as at least one while the recording is exactly one.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return manager->snapShoot() != nullptr; }, 10)) << "a picture once frames came";
    EXPECT_EQ(library().first, 1u);
    EXPECT_GE(library().second, 1u);
    if (auto saved = PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart"))
        for (const auto& file : saved->files()) {
            if (file.extension() != ".mp4")
                continue;
            // The probe's text goes into the documents folder, outside the photo album whose files
            // are being counted.
            std::string out = (documents / "probe.txt").string();
            std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file.string() + "' > '" + out
                + "' 2>&1";
            // If the probe fails, its error text lands in the same file and std::stod would throw
            // on it, so the test stops here.
            ASSERT_EQ(std::system(probe.c_str()), 0);
            // The length may exceed the 3.5 s the button was down, since the file begins at the
            // key frame before it, but it must not fall short.
            EXPECT_GE(std::stod(testsupport::readFile(out)), 3.5) << "from the key frame before the press on";
        }
    EXPECT_TRUE(album.fetchAllResources("camsim-porch-01").empty()) << "the camera's own album is for the pages' saves";

    // Without the library's permission neither is kept, and the recording's
    // cache file goes all the same.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied);
    // Counted again here because the number of stills taken so far is not fixed.
    const auto before = library();
    manager->startRecord();
    advance(1.5);
    // The recording itself worked and the saving did not, so the stop answers with the save's code
    // and not 0.
    EXPECT_EQ(manager->stopRecord(), JarvoSmartCloudVideoPlayer::kSaveFailed);
    EXPECT_EQ(cacheFiles(), cachedBefore);
    EXPECT_FALSE(manager->snapShoot()) << "a picture the library refused is not answered";
    EXPECT_EQ(library(), before);
    manager->stopPlayCloudVideo();
}

// A recorder holds the plan of the cameras on its channels: the state is
// asked with its product and uuid; a parent of another kind is no recorder.
TEST_F(CameraCloudManagerTest, AChannelOfARecorderAsksForTheRecordersPlan)
{
    // The first two parents are recorders, so the call has to carry the parent's product and uuid;
    // the third is of another category, and the channel's own are sent, for which the cloud has no
    // plan.
    struct Case {
        const char* parentCategory;
        const char* clientId;
        const char* instanceId;
        JarvoSmartCameraCloudState state;
    } cases[] = {
        { "nvr", "recorder.pid", "camsim-porch-01", 1 },
        { "dvr", "recorder.pid", "camsim-porch-01", 1 },
        { "sp", "channel.pid", "channel-uuid", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentCategory);
        // The recorder's uuid is the porch plan's: the cloud answers for it.
        Value recorder = devicekit::deviceJSON("recorder-01");
        recorder.set("category", c.parentCategory);
        recorder.set("productId", "recorder.pid");
        recorder.set("uuid", "camsim-porch-01");
        Value channel = devicekit::deviceJSON("recorder-01-ch1");
        // This field is what ties the channel to its recorder; the manager below is given the
        // channel's id alone.
        channel.set("parentId", "recorder-01");
        channel.set("productId", "channel.pid");
        channel.set("uuid", "channel-uuid");
        auto cache = JVHomeCacheService::sharedInstance();
        // Both models go in together and the queue is drained, so the parent can be found when the
        // manager looks for it.
        cache->addDeviceModelList({ JarvoSmartDeviceModel::fromJSON(recorder), JarvoSmartDeviceModel::fromJSON(channel) }, 1);
        cache->drain();
        // Emptied for each case, so the one call counted below is this case's own.
        cloud->clearReceived();

        auto manager = JarvoSmartCloudManager::initWithDeviceId("recorder-01-ch1");
        auto state = std::make_shared<std::optional<JarvoSmartCameraCloudState>>();
        // The state is asked for by itself here. Without a day list the running plan stays at 1,
        // where a full load of the same plan gives 2.
        manager->requestCloudState([state](JarvoSmartCameraCloudState s) { *state = s; });
        EXPECT_EQ(waitFor(state), c.state);
        auto asked = cloud->receivedCalls("jarvo.customer.user.instance.served.get");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].params["clientId"].stringValue(), c.clientId);
        EXPECT_EQ(asked[0].params["instanceId"].stringValue(), c.instanceId);
    }
}

// What the cloud answers, or fails, decides the load's state and which of
// the day list and the key are asked for and kept.
TEST_F(CameraCloudManagerTest, TheLoadsStateWhenTheCloudAnswersOddlyOrFails)
{
    struct Case {
        const char* what;
        std::optional<CloudFault> fault;
        JarvoSmartCameraCloudState state;
        std::size_t dayCalls;
        std::size_t days;
        bool keyKept;
    };
    // The state call comes first. An unknown status or a missing plan means 0 and a failed call 5,
    // and in all three the days and the key are not asked for. Otherwise both are asked for, and
    // if one fails the other is still kept although the state is 5. A day list of the wrong shape
    // is no failure: it reads as no days, which leaves the running plan at 1.
    const Case cases[] = {
        { "an unknown status", CloudFault::overrideResult("jarvo.customer.user.instance.served.get",
                                   Value::dict({ { "servedStatus", "frozen" } })),
            0, 0, 0, false },
        { "no such plan", CloudFault::serverError("jarvo.customer.user.instance.served.get", "SERVED_NOT_EXISTED"), 0, 0, 0,
            false },
        { "the state call fails", CloudFault::serverError("jarvo.customer.user.instance.served.get", "SYSTEM_ERROR"), 5, 0, 0,
            false },
        { "the key call fails", CloudFault::serverError("jarvo.m.ipc.storage.secret.get", "SYSTEM_ERROR"), 5, 1, 7, false },
        { "the day list fails", CloudFault::serverError("jarvo.m.ipc.storage.info.day.count", "SYSTEM_ERROR"), 5, 1, 0,
            true },
        { "the day list is no list", CloudFault::overrideResult("jarvo.m.ipc.storage.info.day.count",
                                         Value::dict({ { "uploadDay", "2026-03-01" }, { "sumDuration", 60 } })),
            1, 1, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault of the case before would still be in force, and its calls would be counted
        // with these.
        cloud->clearFaults();
        cloud->clearReceived();
        if (c.fault)
            cloud->injectFault(*c.fault);
        // A new manager for each case, so days or a key from an earlier load cannot pass for this
        // one's.
        auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
        EXPECT_EQ(load(*manager), c.state);
        EXPECT_EQ(cloud->receivedCount("jarvo.m.ipc.storage.info.day.count"), c.dayCalls);
        EXPECT_EQ(cloud->receivedCount("jarvo.m.ipc.storage.secret.get"), c.dayCalls) << "the key goes with the days";
        EXPECT_EQ(manager->cloudDays() ? manager->cloudDays()->size() : 0u, c.days) << "a failed key keeps the new days";
        // The key is kept on its own merits: it is there when the day list failed, and missing
        // when its own call did.
        EXPECT_EQ(!manager->encryptKey().empty(), c.keyKept);
    }
    // The last fault is taken away as well, so it does not stay with the cloud once the cases are
    // done.
    cloud->clearFaults();
}

// The service's calls for a camera ask the cloud nothing, and call neither
// block, without the camera's id; the bucket form of the authority call
// neither without buckets. With both each is asked and answered, so a call
// that went out would have been seen.
TEST_F(CameraCloudManagerTest, TheServiceAsksNothingWithoutACameraOrBuckets)
{
    using Call = std::function<void(JarvoSmartCloudService&, const std::string& devId, const Value& buckets,
        std::function<void()> answered)>;
    // Success and failure lead to the same counter, since the cases ask whether a block was called
    // at all and not which one.
    const auto blocks = [](std::function<void()> answered) {
        return std::pair { JarvoSmartRequest::Success([answered](const Value&) { answered(); }),
            JarvoSmartRequest::Failure([answered](const NSError&) { answered(); }) };
    };
    const Call count = [blocks](auto& service, const std::string& devId, const Value&, auto answered) {
        auto [success, failure] = blocks(answered);
        service.requestCloudStorageCountWithDeviceId(devId, success, failure);
    };
    const Call secret = [blocks](auto& service, const std::string& devId, const Value&, auto answered) {
        auto [success, failure] = blocks(answered);
        service.requestCloudStorageSecretWithDeviceId(devId, success, failure);
    };
    const Call authority = [blocks](auto& service, const std::string& devId, const Value&, auto answered) {
        auto [success, failure] = blocks(answered);
        service.requestCloudStorageAuthorityWithDeviceId(devId, success, failure);
    };
    // The one call that passes the buckets on; the other three take the argument merely to fit the
    // shared signature.
    const Call bucketAuthority = [blocks](auto& service, const std::string& devId, const Value& buckets, auto answered) {
        auto [success, failure] = blocks(answered);
        service.requestCloudStorageAuthorityWithDeviceId_bukets(devId, buckets, success, failure);
    };
    const Value buckets = Value::array({ "jarvo-cloud-eu" });
    // Each row leaves out one thing. Null buckets and a value that was not set are separate rows,
    // because both have to be taken as none.
    struct Case {
        const char* what;
        const char* api;
        Call call;
        const char* devId;
        Value buckets;
    } cases[] = {
        { "the day count, no camera", "jarvo.m.ipc.storage.info.day.count", count, "", Value() },
        { "the secret, no camera", "jarvo.m.ipc.storage.secret.get", secret, "", Value() },
        { "the authority, no camera", "jarvo.m.ipc.storage.read.authority.get", authority, "", Value() },
        { "the bucket authority, no camera", "jarvo.m.ipc.storage.read.authority.get", bucketAuthority, "", buckets },
        { "the bucket authority, null buckets", "jarvo.m.ipc.storage.read.authority.get", bucketAuthority,
            "camsim-porch-01", Value::null() },
        { "the bucket authority, no buckets at all", "jarvo.m.ipc.storage.read.authority.get", bucketAuthority,
            "camsim-porch-01", Value() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto service = std::make_shared<JarvoSmartCloudService>();
        auto answers = std::make_shared<int>(0);
        // The cloud's log runs on from case to case, so the number before is kept and the
        // difference looked at.
        std::size_t before = cloud->receivedCount(c.api);
        c.call(*service, c.devId, c.buckets, [answers] { ++*answers; });
        // Checked straight after the call: nothing may be under way, which a later look could no
        // longer tell from a call that has finished.
        EXPECT_EQ(service->runningCallCount(), 0u);
        // Time is given for an answer before the counts are read, or a call still on its way would
        // pass as one not made.
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(cloud->receivedCount(c.api), before) << "asked";
        EXPECT_EQ(*answers, 0) << "a block was called";

        // The same call with nothing missing goes out once and answers once, so the count of
        // answers rises from 0 to 1.
        c.call(*service, "camsim-porch-01", buckets, [answers] { ++*answers; });
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(cloud->receivedCount(c.api), before + 1) << "with camera and buckets it asks";
        EXPECT_EQ(*answers, 1);
    }
}

// A recorded period that runs past midnight, or has no length, belongs to
// no day's bar; the player is still told of its storage objects.
TEST_F(CameraCloudManagerTest, PiecesAcrossMidnightOrWithoutLengthAreDroppedButTheirPrefixesAsked)
{
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    ASSERT_EQ(load(*manager), 2);
    // A copy of the list, because the cases below hold references to its days and the manager
    // remains free to change its own.
    const auto days = *manager->cloudDays();
    ASSERT_GE(days.size(), 2u);
    const auto& today = days.back();
    const auto& yesterday = days[days.size() - 2];
    // A day's end is its last second, so the next day starts one later; the period across midnight
    // depends on the two days touching.
    ASSERT_EQ(yesterday.endTime + 1, today.startTime);
    const Bytes clip { 1, 2, 3 };
    // The first period starts 60 s before midnight and, with a length of 120, ends 60 s after it;
    // the second starts and ends at the same second, three hours into the day.
    std::int64_t across = today.startTime - 60, still = today.startTime + 3 * 3600;
    // The clip's three bytes are no video, which does not matter: the periods are listed here and
    // not played.
    ASSERT_TRUE(CloudCameraStorage::addClip(*cloud, "camsim-porch-01", "motion", across, across + 120, clip, "m-across"));
    ASSERT_TRUE(CloudCameraStorage::addClip(*cloud, "camsim-porch-01", "motion", still, still, clip, "m-still"));
    std::string acrossPrefix, stillPrefix;
    // The names of the storage objects are settled by the store, so the two are found again by
    // their start times.
    for (const auto& piece : CloudCameraStorage::pieces(*cloud, "camsim-porch-01")) {
        if (piece.start == across)
            acrossPrefix = piece.prefix;
        if (piece.start == still)
            stillPrefix = piece.prefix;
    }
    ASSERT_FALSE(acrossPrefix.empty());
    ASSERT_FALSE(stillPrefix.empty());

    struct Case {
        const char* what;
        // The period without length lies in the later day alone, so that day expects two dropped
        // names and the earlier one a single name.
        const JarvoSmartCloudDayModel& day;
        std::vector<std::string> droppedPrefixes;
    } cases[] = {
        { "the day it ends in", today, { acrossPrefix, stillPrefix } },
        { "the day it starts in", yesterday, { acrossPrefix } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->clearReceived();
        auto pieces = timeLine(*manager, c.day);
        ASSERT_FALSE(pieces.empty());
        for (const auto& piece : pieces) {
            // What is left for the bar lies wholly within the day and has a length; both ends of
            // the day are inclusive.
            EXPECT_LE(c.day.startTime, piece.startTime);
            EXPECT_LT(piece.startTime, piece.endTime);
            EXPECT_LE(piece.endTime, c.day.endTime);
            EXPECT_NE(piece.startTime, across);
            EXPECT_NE(piece.startTime, still);
        }
        auto asked = cloud->receivedCalls("jarvo.m.ipc.storage.prefixs.get");
        ASSERT_EQ(asked.size(), 1u);
        Value prefixes = asked[0].params["prefixs"];
        // The list may arrive as JSON text or as an array, and both forms are read into the same
        // value.
        if (prefixes.isString())
            prefixes = Value::fromJSON(prefixes.stringValue()).value_or(Value());
        ASSERT_TRUE(prefixes.isArray());
        // The names asked for are those of the pieces shown plus the dropped ones: two pieces on
        // the bar and two dropped make 4.
        EXPECT_EQ(prefixes.count(), pieces.size() + c.droppedPrefixes.size()) << "one prefix for each period answered";
        for (const auto& dropped : c.droppedPrefixes) {
            // The order of the names does not matter, so the whole list is searched for each
            // dropped one.
            bool sent = false;
            for (const auto& prefix : prefixes.arrayValue())
                sent = sent || prefix.stringValue() == dropped;
            EXPECT_TRUE(sent) << dropped;
        }
    }

    // No day, no bar: answered at once, the cloud not asked.
    cloud->clearReceived();
    std::optional<std::size_t> none;
    // The block writes to a local and the check follows without a turn of the run loop, so the
    // answer has to come within the call.
    manager->timeLineWithCloudDay(nullptr, [&](auto pieces) { none = pieces.size(); },
        [](const NSError& error) { ADD_FAILURE() << error.description(); });
    // The optional tells an empty list from no answer: had the block not been called, it would
    // hold nothing instead of 0.
    EXPECT_EQ(none, std::optional<std::size_t>(0));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ipc.storage.timeline.get"), 0u);
}

// A day begins at the home zone's midnight and always spans 86400 s, even
// the 23- and 25-hour days of a clock change.
TEST_F(CameraCloudManagerTest, ADayOfAClockChangeStillSpansItsFullDay)
{
    auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    // Set before the days are made, because their midnight is worked out in the default zone.
    NSTimeZone::setDefaultTimeZone(*berlin);
    // Berlin is one hour ahead of UTC at the start of 29 March, so that midnight is 23:00 UTC of
    // the day before; on the other two dates it is two hours ahead, so 22:00 UTC.
    struct Case {
        const char* day;
        std::int64_t midnight;
    } cases[] = {
        { "2026-03-29", 1774738800 }, // clocks go forward: 23 hours
        { "2026-10-25", 1792879200 }, // clocks go back: 25 hours
        { "2026-07-01", 1782856800 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        auto day = JarvoSmartCloudDayModel::initWithDict(Value::dict({ { "uploadDay", c.day }, { "sumDuration", 60 } }));
        EXPECT_EQ(day.startTime, c.midnight);
        // The span is added to midnight without regard to the change: on the 23-hour day it
        // reaches 00:59:59 of the next day by the local clock, on the 25-hour day it stops at
        // 22:59:59.
        EXPECT_EQ(day.endTime, c.midnight + 86399);
        EXPECT_EQ(day.sumDuration, 60);
    }
    // Without a date the day starts at 0 itself, with no shift for the zone, and still has its
    // full span.
    auto blank = JarvoSmartCloudDayModel::initWithDict(Value::dict());
    EXPECT_EQ(blank.startTime, 0);
    EXPECT_EQ(blank.endTime, 86399);
}

// The player's own view draws only while it plays by itself; the delegate
// hears of every frame that comes with its information, drawn or not.
TEST_F(CameraCloudManagerTest, AutoPlayDecidesTheDrawingAndTheInformationTheTelling)
{
    struct Heard : JarvoSmartCloudVideoPlayerDelegate {
        int frames { 0 };
        void cloudVideoPlayer_didReceivedFrame_videoFrameInfo(JarvoSmartCloudVideoPlayer&, const SampleBufferRef& frame,
            const JarvoSmartVideoFrameInfo&) override
        {
            // A call without a frame adds nothing, so the count also shows that the picture came
            // along with its information.
            frames += frame != nullptr;
        }
        void cloudVideoPlayer_didReceivedAudioFrameInfo(JarvoSmartCloudVideoPlayer&, const JarvoSmartAudioFrameInfo&) override { }
    };
    struct Case {
        const char* name;
        bool autoPlay;
        bool withInfo;
        bool drawn;
        int told;
    };
    // All four pairings are tried, so the two settings are seen to act apart: drawing follows
    // auto-play alone, telling follows the information alone.
    const Case cases[] = {
        { "playing by itself, with information", true, true, true, 1 },
        { "playing by itself, without information", true, false, true, 0 },
        { "auto-play off, with information", false, true, false, 1 },
        { "auto-play off, without information", false, false, false, 0 },
    };
    auto link = JVCamera::initWithDID("camsim-porch-01", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player for each case, as frames queued in an earlier view would count as drawn
        // here.
        auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId("camsim-porch-01");
        auto view = player->videoView();
        ASSERT_TRUE(view);
        EXPECT_TRUE(player->isAutoPlay()) << "plays by itself once made";
        player->setAutoPlay(c.autoPlay);
        auto heard = std::make_shared<Heard>();
        player->setDelegate(heard);
        auto info = camerakittest::keyFrameInfo(1, 1000);
        player->device_didVideoFrameRecvedWithSampleBuffer(*link, SampleBuffer::make(PixelBuffer::create(160, 90), 1000),
            c.withInfo ? &info : nullptr);
        // Anything put off to the run loop is done before the checks, so a frame that counts as
        // not drawn is not merely late.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(view->queuedFrameCount() > 0, c.drawn);
        EXPECT_EQ(heard->frames, c.told);
        player->destroy();
        NSRunLoop::runUntilIdle();
    }
}

// A recording into a file of the caller's is the caller's: the stop ends
// it, answers the framework's result and leaves the photo library alone.
TEST_F(CameraCloudManagerTest, ARecordingAtAPathOfTheCallersEndsThereOnStop)
{
    testsupport::TempDir target;
    // The library is allowed and ready here, so an absent album at the end means that nothing was
    // saved, not that saving was refused.
    AppPhotoLibrary photos;
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    const auto& day = manager->cloudDays()->back();
    // Asked for the sake of the read authority it leaves behind; without it the play below would
    // be refused.
    ASSERT_EQ(timeLine(*manager, day).size(), 2u);
    std::int64_t start = day.startTime + 6 * 3600;
    std::vector<int> responses;
    manager->playCloudVideoWithStartTime(start, start + 10, false, [&](int code) { responses.push_back(code); }, nullptr);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !responses.empty(); }, 30));
    ASSERT_EQ(responses[0], 0);
    // Some frames go by first, so the recording starts in the middle of a running play.
    testsupport::advanceSettled(*clock, 0.5, 0.1);

    // The recording to a path is asked of the player itself; the manager's own recording, used in
    // the test above, takes no path and ends in the photo library.
    auto player = manager->videoPlayer();
    const auto file = target / "clip.mp4";
    player->startRecordAtPath(file.string());
    testsupport::advanceSettled(*clock, 2.0, 0.1);
    // The 0 speaks for the file alone, as there is no saving afterwards that could fail.
    EXPECT_EQ(player->stopRecord(), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "written where the caller said";
    // A closed file only has the index that gives its length.
    std::string out = (target / "probe.txt").string();
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file.string() + "' > '" + out
        + "' 2>&1";
    // The probe has to find a length, which it cannot do in a file that was left open; its error
    // text is shown when it fails.
    ASSERT_EQ(std::system(probe.c_str()), 0) << testsupport::readFile(out);
    // Two seconds were played while recording; the bound allows half a second for where the frames
    // fall at either end.
    EXPECT_GE(std::stod(testsupport::readFile(out)), 1.5) << "the stop ends the recording";
    // Not even an empty album has been made: the lookup by title finds nothing.
    EXPECT_FALSE(PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart")) << "nothing of it in the photo library";
    // The first stop has to clear the recording away, or this one would answer 0 again for a file
    // that is already closed.
    EXPECT_EQ(player->stopRecord(), -1) << "a second stop finds no recording and says so";
    manager->stopPlayCloudVideo();
}
