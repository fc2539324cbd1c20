// The camera module's routes: what each takes (a table of allowed, missing
// and hostile parameters), what opens while signed out, the media viewer
// the alarm messages open (its addresses and its players), and the socket
// reset after a stay in the background.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "uikit/video/JVPlayableAddress.h"
#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"
#include "features/camera/module/routes/JVCameraRouteParams.h"
#include "features/camera/module/doorbell/JarvoSmartCameraCallViewController.h"
#include "platform/media/AVPlayer.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "tests/features/camera/module/CameraModuleFixture.h"
#include "tests/platform/media/EncodedVideo.h"
#include "uikit/video/JVVideoPlayerView.h"

namespace {

// A complete set of message parameters in which only the address varies. "showDelete" is left out,
// which means no delete button; tests change single keys on the returned value.
Value mediaParams(const std::string& url)
{
    return Value::dict({ { "devId", "dev-door" }, { "msgId", "d2" }, { "msgTitle", "Door camera" },
        { "msgTime", "22:43" }, { "mediaUrl", url }, { "type", "0" } });
}

// A mono 16-bit WAV of `seconds` of a 440 Hz tone.
void writeTone(const std::filesystem::path& file, double seconds)
{
    // At 8000 samples a second, 0.3 seconds gives 2400 samples, or 4800 bytes of sound.
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = std::uint32_t(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the machine's own byte order, which matches the little-endian fields of a
    // WAV on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size does not count its own first 8 bytes: a 44-byte header leaves 36, plus two
    // bytes a sample, so 4836 for 0.3 seconds.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // A 16-byte format block: PCM, one channel, the rate, the bytes a second (8000 * 2 = 16000), 2
    // bytes a frame and 16 bits a sample. These must agree with the samples written below, or a
    // player reads them at the wrong speed or width.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The value passes through a signed 16-bit type first, because converting a negative double
    // straight to an unsigned type is undefined. The peak of 8000 stays well inside the signed
    // range.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(std::uint16_t(std::int16_t(8000 * std::sin(2 * M_PI * 440 * i / rate))));
}

struct CameraRoutes : CameraModuleTest {
    // Null when the top screen is of another type, so tests also use it to tell whether the viewer
    // opened at all.
    std::shared_ptr<JVMessageMediaPlayerViewController> viewer() const
    {
        return std::dynamic_pointer_cast<JVMessageMediaPlayerViewController>(nav->topViewController());
    }
};

} // namespace

// Tests the parsers alone, without a module or a window. Each returns an optional that is empty
// when the parameters are refused.
TEST(CameraRouteParams, EachRouteTakesItsOwnKeysOfOneForm)
{
    // A refused row breaks one rule and keeps the other key valid, so its label names the rule
    // that failed. An id must be non-empty text without separators or path parts, and 65
    // characters are too many; a time may be text or a number, but not 0 and not followed by
    // anything.
    struct Case {
        const char* what;
        Value params;
        bool videoCall;
    } calls[] = {
        { "id and time", Value::dict({ { "devId", "camsim-door-01" }, { "time", "1766880000" } }), true },
        { "time as a number", Value::dict({ { "devId", "door" }, { "time", 1766880000 } }), true },
        { "no time", Value::dict({ { "devId", "door" } }), false },
        { "time 0", Value::dict({ { "devId", "door" }, { "time", "0" } }), false },
        { "time not a number", Value::dict({ { "devId", "door" }, { "time", "soon" } }), false },
        { "time with a tail", Value::dict({ { "devId", "door" }, { "time", "17&x=1" } }), false },
        { "empty id", Value::dict({ { "devId", "" }, { "time", "5" } }), false },
        { "id with &", Value::dict({ { "devId", "door&homeId=9" }, { "time", "5" } }), false },
        { "id with =", Value::dict({ { "devId", "door=1" }, { "time", "5" } }), false },
        { "id with #", Value::dict({ { "devId", "door#x" }, { "time", "5" } }), false },
        { "id with a path", Value::dict({ { "devId", "../../door" }, { "time", "5" } }), false },
        { "id as a number", Value::dict({ { "devId", 42 }, { "time", "5" } }), false },
        { "id too long", Value::dict({ { "devId", std::string(65, 'a') }, { "time", "5" } }), false },
    };
    for (const auto& c : calls)
        EXPECT_EQ(JVCameraRouteParams::videoCall(c.params).has_value(), c.videoCall) << c.what;
    // A key the route does not know is ignored rather than refused, and the text "12" comes out as
    // the number 12.
    auto call = JVCameraRouteParams::videoCall(Value::dict({ { "devId", "door" }, { "time", "12" }, { "extra", "x" } }));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->devId, "door");
    EXPECT_EQ(call->time, 12);

    // Unlike a call's time, a home id may be negative. Text and whole numbers are both taken,
    // while a fraction, a space, a trailing sign or a null gives no id.
    struct Home {
        Value homeId;
        std::optional<std::int64_t> result;
    } homes[] = { { "77", 77 }, { 78, 78 }, { "-3", -3 }, { "", std::nullopt }, { "7 7", std::nullopt },
        { "7#", std::nullopt }, { 1.5, std::nullopt }, { Value(), std::nullopt } };
    for (const auto& h : homes)
        EXPECT_EQ(JVCameraRouteParams::multiCameraHomeId(Value::dict({ { "homeId", h.homeId } })), h.result)
            << h.homeId.toJSON();

    // The clip is not created here: the parser judges where the address points, not whether the
    // file exists.
    std::string album = JVPlayableAddress::albumDirectory();
    Value full = mediaParams(album + "/clip.mp4");
    auto media = JVCameraRouteParams::mediaPlay(full);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->type, 0);
    EXPECT_FALSE(media->showDelete);
    // Each key is tried empty and then absent, on a fresh copy of the good set, so only one thing
    // is wrong at a time.
    for (const char* key : { "devId", "msgId", "msgTitle", "msgTime", "mediaUrl", "type" }) {
        Value missing = full;
        missing.set(key, "");
        EXPECT_FALSE(JVCameraRouteParams::mediaPlay(missing)) << key;
        missing.remove(key);
        EXPECT_FALSE(JVCameraRouteParams::mediaPlay(missing)) << key << " left out";
    }
    // The ids and the type refuse separators that could smuggle in a second parameter. The title
    // is refused for a line break or for not being text, and the time for its 300 characters.
    struct Hostile {
        const char* key;
        Value value;
    } hostile[] = { { "msgId", "d2&devId=other" }, { "devId", "dev#door" }, { "type", "0&showDelete=1" },
        { "msgTitle", std::string("Door\ncamera") }, { "msgTime", std::string(300, '9') }, { "msgTitle", 7 } };
    for (const auto& h : hostile) {
        Value bad = full;
        bad.set(h.key, h.value);
        EXPECT_FALSE(JVCameraRouteParams::mediaPlay(bad)) << h.key << "=" << h.value.toJSON();
    }
    // A title is shown, not parsed: "&" and "=" in it are just text.
    Value titled = full;
    titled.set("msgTitle", "Door & garden = camera #2");
    EXPECT_TRUE(JVCameraRouteParams::mediaPlay(titled));
    // This key is lenient where the others are strict: a value that cannot be read as a number
    // hides the button, and the parameters are still accepted.
    struct Delete {
        Value value;
        bool shows;
    } deletes[] = { { "1", true }, { 2, true }, { "0", false }, { "", false }, { "yes", false }, { Value(), false } };
    for (const auto& d : deletes) {
        Value v = full;
        v.set("showDelete", d.value);
        EXPECT_EQ(JVCameraRouteParams::mediaPlay(v)->showDelete, d.shows) << d.value.toJSON();
    }
}

TEST(CameraRouteParams, TheViewerPlaysOnlyTheCloudsHostsAndTheAlbumsFiles)
{
    auto env = JVEnvConfig::sharedInstance();
    // The environment is shared, so the address is kept here and set back at the end. The cloud
    // rows below are judged against the host set in between.
    std::string before = env->baseApiUrl();
    env->setBaseApiUrl("https://api.kalvor.test:7443/api.json");
    std::string album = JVPlayableAddress::albumDirectory();
    std::filesystem::create_directories(album);
    std::error_code ec;
    // The link lies inside the album but leads out of it, so its path looks right until the link
    // is resolved. With an error code, a link left by an earlier run does not throw.
    std::filesystem::create_directory_symlink("/etc", album + "/linked", ec);
    // The host must match whatever its letter case, with or without the port, and only over https.
    // In the row with "@" the real host is what follows that sign, and in the next one the allowed
    // address is merely part of the query. For files, the album folder itself does not count, nor
    // does a path that climbs out of it.
    struct Case {
        std::string url;
        bool plays;
    } cases[] = {
        { "https://api.kalvor.test:7443/pictures/door.png", true },
        { "https://API.kalvor.test/clip.mp4", true },
        { "https://cam.test/clip.mp4", false },
        { "https://api.kalvor.test@evil.test/clip.mp4", false },
        { "https://evil.test/?https://api.kalvor.test/", false },
        { "http://api.kalvor.test/clip.mp4", false },
        { "rtsp://api.kalvor.test/live", false },
        { "file://" + album + "/2026_12_27_10_00_00_1.mp4", true },
        { album + "/2026_12_27_10_00_00_1.png", true },
        { "file://" + album + "/../Library/Preferences/secrets.plist", false },
        { "file://" + album + "/linked/passwd", false },
        { "file:///etc/passwd", false },
        { "file://evil.test/share/clip.mp4", false },
        { "file://" + album, false },
        { "clip.mp4", false },
        { "javascript:alert(1)", false },
    };
    // The route parser must give the same answer as the address check; if they drifted apart, the
    // route could open what the check refuses.
    for (const auto& c : cases) {
        EXPECT_EQ(JVPlayableAddress::isPlayable(c.url), c.plays) << c.url;
        EXPECT_EQ(JVCameraRouteParams::mediaPlay(mediaParams(c.url)).has_value(), c.plays) << c.url;
    }
    // Removing a symbolic link takes away the link and leaves its target alone.
    std::filesystem::remove(album + "/linked", ec);
    env->setBaseApiUrl(before);
}

TEST_F(CameraRoutes, NothingOpensWhileSignedOutAndAnUnknownHostSaysYes)
{
    std::string album = JVPlayableAddress::albumDirectory();
    // The parameters below are all valid, so being signed out is the only thing left that can
    // refuse them.
    JarvoUser::clearUserInfo();
    EXPECT_FALSE(open("msg_media_play", mediaParams(album + "/clip.mp4")));
    EXPECT_FALSE(open("videoCall", Value::dict({ { "devId", "door" }, { "time", "5" } })));
    EXPECT_FALSE(open("jv_multi_camera_panel", Value::dict({ { "homeId", "4" } })));
    settle();
    EXPECT_EQ(nav->topViewController(), home);
    // Signed in again, so that the answers below come from the handling of the host and not from
    // the sign-in check.
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "again" }, { "uid", "u1" } }), 0);
    // Hosts are registered lower-cased: another spelling reaches the
    // module, which knows it not and opens nothing.
    EXPECT_TRUE(open("VideoCall", Value::dict({ { "devId", "door" }, { "time", "5" } })));
    // Calls the module directly, past the route service. A handler that gives no answer counts as
    // false here and fails.
    EXPECT_TRUE(module->handleRouteWithScheme(std::nullopt, "somethingElse", "", Value::dict()).value_or(false));
    settle();
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(module->acCallView(), nullptr);
}

TEST_F(CameraRoutes, TheRoutesAnswerByTheirParameters)
{
    std::string album = JVPlayableAddress::albumDirectory();
    double now = NSDate::now().timeIntervalSince1970();
    // The result says whether the parameters were accepted, not whether something appeared: the
    // late ring and the grid answer true and show nothing.
    struct Case {
        const char* host;
        Value params;
        bool result;
    } cases[] = {
        // A ring whose 25 s are over shows nothing but is a valid call.
        { "videoCall", Value::dict({ { "devId", "door" }, { "time", std::int64_t(now) - 60 } }), true },
        { "videoCall", Value::dict({ { "devId", "door" } }), false },
        { "videoCall", Value::dict({ { "devId", "door&x" }, { "time", std::int64_t(now) } }), false },
        { "jv_multi_camera_panel", Value::dict(), false },
        { "jv_multi_camera_panel", Value::dict({ { "homeId", "4#x" } }), false },
        // The grid opens over the tab bar; with none up, nothing shows.
        { "jv_multi_camera_panel", Value::dict({ { "homeId", "4" } }), true },
        { "msg_media_play", mediaParams("file:///etc/passwd"), false },
        { "msg_media_play", mediaParams(album + "/clip.mp4"), true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.host, c.params), c.result) << c.host << " " << c.params.toJSON();
        settle();
        EXPECT_EQ(module->acCallView(), nullptr) << c.host;
        // Only the last row should bring up the viewer. The check of the result inside catches a
        // page opened by a row that was to be refused.
        if (auto page = viewer()) {
            EXPECT_TRUE(c.result);
            EXPECT_EQ(page->devId(), "dev-door");
            EXPECT_EQ(page->msgTitle(), "Door camera");
            EXPECT_EQ(page->dataArray(), std::vector<std::string> { album + "/clip.mp4" });
            EXPECT_TRUE(page->hideDeleteBtn());
            // Back to the home screen, or the next row would find this viewer still on top.
            nav->popToRootViewControllerAnimated(false);
            settle();
        }
    }
}

TEST_F(CameraRoutes, TheMediaViewerPlaysTheVideoAndTheRecordingOfAMessage)
{
    if (!AVPlayer::isAvailable())
        GTEST_SKIP() << "GStreamer's playbin is not installed";
    std::filesystem::path album = JVPlayableAddress::albumDirectory();
    std::filesystem::create_directories(album);
    auto clip = album / "clip.avi";
    ASSERT_TRUE(media_test::encodeVideo(clip, "smpte", 10));
    auto voice = album / "voice.wav";
    writeTone(voice, 0.3);
    // The same tone is written outside the album, so its place is the only reason for the refusal
    // later on.
    testsupport::TempDir outside;
    writeTone(outside.path() / "voice.wav", 0.3);
    // From here on the album folder is removed however the test ends, since a failed ASSERT
    // returns early and still runs the destructor.
    struct Remove {
        std::filesystem::path folder;
        ~Remove() { std::filesystem::remove_all(folder); }
    } removeAfter { album };

    Value params = mediaParams("file://" + clip.string());
    params.set("showDelete", "1");
    ASSERT_TRUE(open("msg_media_play", params));
    settle();
    auto video = viewer();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->deleteBtn()->isHidden());
    ASSERT_NE(video->videoView(), nullptr) << "a video plays in the app's one video player";
    // Either outcome ends the wait, so a clip that cannot be played does not use up the whole
    // limit; the next check then tells which of the two it was.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return video->videoView()->isPlaying() || video->videoView()->videoUnavailable(); }, 20));
    EXPECT_TRUE(video->videoView()->isPlaying());
    nav->popViewControllerAnimated(false);
    settle();

    // Built anew rather than edited, which drops the "showDelete" of the video; that is why the
    // delete button is expected to be hidden this time.
    params = mediaParams("file://" + voice.string());
    params.set("type", "1");
    ASSERT_TRUE(open("msg_media_play", params));
    settle();
    auto listener = viewer();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->deleteBtn()->isHidden());
    EXPECT_EQ(listener->stateText(), "Playing the recording");
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return listener->stateText() == "Played to the end" || listener->stateText() == "This recording cannot be played";
    }, 20)) << listener->stateText();
    nav->popViewControllerAnimated(false);
    settle();

    // One outside the album opens nothing.
    params.set("mediaUrl", "file://" + (outside.path() / "voice.wav").string());
    EXPECT_FALSE(open("msg_media_play", params));
    settle();
    EXPECT_EQ(nav->topViewController(), home);

    // A recording that is not there says so.
    params.set("mediaUrl", "file://" + (album / "missing.wav").string());
    // The route accepts this address because it lies in the album. That the file is absent shows
    // only when it is to be played, so the page opens first and reports it afterwards.
    ASSERT_TRUE(open("msg_media_play", params));
    settle();
    auto missing = viewer();
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return missing->stateText() == "This recording cannot be played"; }, 20));
}

TEST_F(CameraRoutes, TheSocketsAreResetOnlyAfterThirtySecondsInTheBackground)
{
    int resets = 0, couldStart = 0;
    // The resetter is shared by the process, so it is saved and put back at the end. The counter
    // put in its place refers to a local variable and must not stay installed after the test.
    auto saved = JVCameraPanelModuleImpl::socketResetter();
    JVCameraPanelModuleImpl::socketResetter() = [&] { ++resets; };
    // The number is only an identity for the observer. Removing it by address at the end stops the
    // notification from reaching a counter that no longer exists.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartCameraCouldStartNotification,
        [&](const NSNotification&) { ++couldStart; });
    auto app = UIApplication::sharedApplication();
    // Here "resets" is what one stay adds, while "expected" is the running total: 0, 1, 1, 2. The
    // 5-second stay after the long one shows that an earlier stay is not carried over.
    struct Case {
        double away;
        int resets;
    } cases[] = { { 29, 0 }, { 31, 1 }, { 5, 0 }, { 30.5, 1 } };
    int expected = 0;
    for (const auto& c : cases) {
        app->enterBackground();
        clock->advance(c.away);
        NSRunLoop::runUntilIdle();
        // The need is already known while the app is away, and coming back uses it up: one reset,
        // and the flag is false again. Without that, the short stay that follows would reset too.
        EXPECT_EQ(module->needResetSocket(), c.resets == 1) << c.away;
        app->enterForeground();
        app->becomeActive();
        NSRunLoop::runUntilIdle();
        expected += c.resets;
        EXPECT_EQ(resets, expected) << c.away;
        EXPECT_FALSE(module->needResetSocket());
    }
    EXPECT_EQ(couldStart, 4) << "every return says the cameras may start";
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    JVCameraPanelModuleImpl::socketResetter() = saved;
}

TEST_F(CameraRoutes, TheVideoCallRouteRingsUntilTheRingsTimeAndAnotherCallWaits)
{
    // The route is given the start of the ring, here 10 seconds ago and as text. The cast drops
    // the clock's fraction, so at a fraction of .6 the ring is really 10.6 seconds old and 14.4 of
    // its 25 remain.
    std::int64_t now = std::int64_t(NSDate::now().timeIntervalSince1970());
    ASSERT_TRUE(open("videoCall", Value::dict({ { "devId", "door-unknown" }, { "time", std::to_string(now - 10) } })));
    settle();
    auto call = module->acCallView();
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->isInCall());
    EXPECT_EQ(nav->presentedViewController(), call) << "over the top-most screen";
    // A device the home does not hold cannot be reached: only refuse and retry.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !call->retryButton()->isHidden(); }, 30));
    EXPECT_FALSE(call->acceptButton()->isEnabled());
    // A second call while one is up is not shown.
    ASSERT_TRUE(open("videoCall", Value::dict({ { "devId", "door-other" }, { "time", std::to_string(now) } })));
    // The route still answers true, as the parameters are valid; that the module holds the first
    // call, unchanged, is what shows the second was turned away.
    EXPECT_EQ(module->acCallView(), call);
    // Of the ring's 25 s, the whole seconds left (14 of 14.4) ring.
    clock->advance(12.5);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(call->isInCall());
    // With the 12.5 seconds above this makes 14, the whole seconds that were left. Were the
    // remaining 0.4 counted too, the call would still be up here.
    clock->advance(1.5);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(call->isInCall());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}
