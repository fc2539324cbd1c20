// Cloud playback of a script panel through its camera module, on the local
// cloud's seeded porch plan: the bundle hands the player the day's objects
// (configCloudDataV2) and passes the read authority and the secret the
// cloud gave; the start answers with its play time and pause,
// resume and stop answer empty; a recording of the playback into the
// local album holds the clip with its length and answers with its
// thumbnail, and a plain snapshot meanwhile lands in the photo library; a recording whose save into the photo library fails (the
// player's -10) answers the module's 1501 and no longer counts as running.

#include <filesystem>

#include "features/camera/script/bridge/JVRCTCameraManager.h"
#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudService.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/features/camera/script/CameraPanelBridgeFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/AppResources.h"

namespace {

class CameraScriptCloudTest : public CameraPanelBridgeFixture {
protected:
    void SetUp() override
    {
        JVRCTCameraPanelContext::sharedInstance().reset();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        // The app's album of the photo library takes the bundle's name.
        testsupport::writeFile(dir.path() / "app.bundle" / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleName</key>"
            "<string>KalvorSmart</string></dict></plist>\n");
        m_mainBundle = NSBundle::mainBundle();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((dir.path() / "app.bundle").string()));
        PHPhotoLibrary::setPicturesDirectory(dir.path() / "Pictures");
        openPanel("", "");
        // The porch camera as the home's device list holds it.
        devicekit::resetKit();
        Value json = devicekit::deviceJSON("camsim-porch-01");
        json.set("productId", "camsim.any");
        json.set("uuid", "camsim-porch-01");
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 1);
        cache->drain();
        run("var calls = {};\n"
            "function rec(name, kind) { return function () { (calls[name] = calls[name] || []).push([kind, Array.prototype.slice.call(arguments)]); }; }\n"
            "function call(name, args) { var m = NativeModules.JVRCTCameraManager; m[name].apply(m, args.concat([rec(name, 'ok'), rec(name, 'err')])); }\n");
    }
    void TearDown() override
    {
        run("call('destoryDevice', []);");
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPicturesDirectory({});
        NSBundle::setMainBundle(m_mainBundle);
        JVRCTCameraPanelContext::sharedInstance().reset();
        devicekit::resetKit();
        CameraPanelBridgeFixture::TearDown();
    }
    // The one answer of `name` once it came: [kind, values].
    Value answered(const std::string& name)
    {
        until("(calls['" + name + "'] || []).length > 0", 30);
        Value got = probe("calls['" + name + "'] || []");
        EXPECT_EQ(got.count(), 1u) << name << ": " << got.toJSON();
        return got.count() ? got[0] : Value();
    }
    // The bundle's road to a play, as it asks the cloud: the plan's secret,
    // the newest day's time line and its objects, handed to the player
    // through configCloudDataV2, whose buckets the read authority is asked
    // for. The manager must exist (createDevice).
    struct Grant {
        std::int64_t start { 0 }, end { 0 };
        std::string authority, secret;
    };
    Grant grant()
    {
        Grant out;
        auto reader = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
        bool loaded = false;
        reader->loadCloudData([&](JarvoSmartCameraCloudState) { loaded = true; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return loaded; }, 30));
        if (!reader->cloudDays() || reader->cloudDays()->empty())
            return out;
        out.secret = reader->encryptKey();
        const auto& day = reader->cloudDays()->back();
        auto service = std::make_shared<JarvoSmartCloudService>();
        auto ask = [&](auto request) {
            std::optional<Value> reply;
            request([&](const Value& v) { reply = v; }, [&](const NSError& e) {
                ADD_FAILURE() << e.description();
                reply = Value();
            });
            EXPECT_TRUE(NSRunLoop::runUntil([&] { return reply.has_value(); }, 30));
            return reply.value_or(Value());
        };
        Value timeline = ask([&](auto ok, auto fail) {
            service->requestCloudStorageTimelineWithParams(
                Value::dict({ { "devId", "camsim-porch-01" }, { "timeGT", day.startTime }, { "timeLT", day.endTime } }), ok, fail);
        });
        Value prefixes = Value::array();
        for (const auto& piece : timeline.arrayValue())
            prefixes.append(piece["prefix"]);
        if (!timeline.count())
            return out;
        out.start = timeline[0]["startTime"].intValue();
        out.end = timeline[0]["endTime"].intValue();
        Value objects = ask([&](auto ok, auto fail) {
            service->requestCloudStoragePrefixsWithParams(Value::dict({ { "devId", "camsim-porch-01" }, { "prefixs", prefixes } }), ok,
                fail);
        });
        run("calls = {}; call('configCloudDataV2', [" + Value(objects.toJSON()).toJSON() + "]);");
        Value configured = answered("configCloudDataV2");
        EXPECT_EQ(configured[0].stringValue(), "ok") << configured.toJSON();
        Value buckets = Value::fromJSON(configured[1][0].stringValue()).value_or(Value::array());
        EXPECT_GT(buckets.count(), 0u) << "the objects name their buckets: " << configured.toJSON();
        Value authority = ask([&](auto ok, auto fail) {
            service->requestCloudStorageAuthorityWithDeviceId_bukets("camsim-porch-01", buckets, ok, fail);
        });
        out.authority = authority.toJSON();
        return out;
    }
    // Starts the playback at `at` through the bundle; its answer.
    Value play(const Grant& g, std::int64_t at)
    {
        run("calls = {}; call('cloudPlaybackStart', ['" + std::to_string(at) + "', '" + std::to_string(g.end) + "', false, "
            + Value(g.authority).toJSON() + ", " + Value(g.secret).toJSON() + "]);");
        return answered("cloudPlaybackStart");
    }
    // Lets the playback run on the platform clock until `done`.
    bool playUntil(const std::function<bool()>& done) { return testsupport::advanceUntil(*clock, done, 0.1, 200); }
    std::shared_ptr<NSBundle> m_mainBundle;
    static bool hasFilledVideo(const std::string& folder)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            if (entry.path().extension() == ".mp4" && entry.file_size(error) > 0)
                return true;
        return false;
    }
};

} // namespace

TEST_F(CameraScriptCloudTest, ThePlaybackAnswersEachControlAndRecordsIntoTheAlbum)
{
    run("call('createDevice', ['camsim-porch-01', '']);");
    Grant g = grant();
    ASSERT_FALSE(g.authority.empty()) << "the cloud grants a read authority";
    ASSERT_GT(g.end, g.start);
    auto manager = JVRCTCameraPanelContext::sharedInstance().cloudCamera();
    ASSERT_TRUE(manager);
    EXPECT_EQ(play(g, g.start + 2), Value::array({ "ok", Value::array({ std::to_string(g.start + 2) }) }))
        << "the play time as the bundle gave it";
    for (const char* control : { "cloudPlaybackPause", "cloudPlaybackResume" }) {
        run(std::string("call('") + control + "', []);");
        EXPECT_EQ(answered(control), Value::array({ "ok", Value::array() })) << control;
    }

    // A recording of what plays, into the album.
    run("call('cloudStorageStartRecordToAlbum', []);");
    EXPECT_EQ(answered("cloudStorageStartRecordToAlbum"), Value::array({ "ok", Value::array() }));
    run("call('jarvoIsRecording', []);");
    EXPECT_EQ(answered("jarvoIsRecording"), Value::array({ "ok", Value::array({ true }) }));
    ASSERT_TRUE(playUntil([&] { return hasFilledVideo(album); })) << "the recording fills its file";
    // A snapshot of what plays (the picture on screen), meanwhile: the plain
    // one into the app's album of the photo library, as a camera's.
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto video = manager->videoView();
    ASSERT_TRUE(video);
    video->setFrame(CGRect::make(0, 100, 375, 211));
    window->addSubview(video);
    ASSERT_TRUE(playUntil([&] { return video->screenshot() != nullptr; })) << "a picture on screen";
    auto libraryFiles = [] {
        auto album = JVCameraUtil::currentAppAssetCollection();
        return album ? album->files().size() : 0u;
    };
    const std::size_t inLibrary = libraryFiles();
    run("calls = {}; call('jarvoSnapShoot', []);");
    EXPECT_EQ(answered("jarvoSnapShoot"), Value::array({ "ok", Value::array() }));
    EXPECT_EQ(libraryFiles(), inLibrary + 1) << "the picture is in the photo library";
    std::size_t pictures = 0;
    for (const auto& day : JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string("camsim-porch-01")))
        for (const auto& item : day.dataItems)
            pictures += item.isVideo ? 0 : 1;
    EXPECT_EQ(pictures, 0u) << "and not in the camera's album";
    video->removeFromSuperview();
    window->setHidden(true);
    // A few seconds more, so the clip has a length.
    testsupport::advanceSettled(*clock, 3.0, 0.1);
    run("call('cloudStorageStopRecordToAlbum', []);");
    Value stopped = answered("cloudStorageStopRecordToAlbum");
    ASSERT_EQ(stopped[0].stringValue(), "ok") << stopped.toJSON();
    ASSERT_EQ(stopped[1].count(), 1u) << "the new item's thumbnail";
    EXPECT_FALSE(stopped[1][0].stringValue().empty());
    std::vector<JarvoCameraPhotoItem> videos;
    for (const auto& day : JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string("camsim-porch-01")))
        for (const auto& item : day.dataItems)
            if (item.isVideo)
                videos.push_back(item);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(JarvoCameraPhotoStorage::sharedStorage().absolutePath(videos[0].filePath)));
    EXPECT_FALSE(videos[0].durationTime.empty()) << "saved with its length";
    EXPECT_NE(videos[0].durationTime, "00:00");
    run("calls = {}; call('jarvoIsRecording', []);");
    EXPECT_EQ(answered("jarvoIsRecording"), Value::array({ "ok", Value::array({ false }) }));

    run("call('cloudPlaybackStop', []);");
    EXPECT_EQ(answered("cloudPlaybackStop"), Value::array({ "ok", Value::array() }));
}

TEST_F(CameraScriptCloudTest, ARecordingWhoseSaveFailsAnswersTheModulesCodeAndEnds)
{
    JVCameraUtil::removeAllRecordCacheFiles();
    run("call('createDevice', ['camsim-porch-01', '']);");
    Grant g = grant();
    ASSERT_FALSE(g.authority.empty());
    ASSERT_EQ(play(g, g.start)[0].stringValue(), "ok");
    run("call('jarvoStartRecord', []);");
    EXPECT_EQ(answered("jarvoStartRecord"), Value::array({ "ok", Value::array() }));
    ASSERT_TRUE(playUntil([&] { return hasFilledVideo(JVCameraUtil::recordCacheDirectory()); }));
    // The photo library refuses the file: the user took the permission back.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied);
    run("call('jarvoStopRecord', []);");
    Value stopped = answered("jarvoStopRecord");
    ASSERT_EQ(stopped[0].stringValue(), "err") << stopped.toJSON();
    EXPECT_EQ(stopped[1][0]["code"].intValue(), JVRCTCameraManager::kCommonError) << "the player's -10 is not passed on";
    run("call('jarvoIsRecording', []);");
    EXPECT_EQ(answered("jarvoIsRecording"), Value::array({ "ok", Value::array({ false }) }));
    EXPECT_FALSE(hasFilledVideo(JVCameraUtil::recordCacheDirectory())) << "the unsaved clip is let go";
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources().empty()) << "and the album holds nothing";
}

// A signal query the device cannot be asked (no link to it) answers,
// through the callback, with the error's text; a report that comes later
// finds no query and is dropped.
TEST_F(CameraScriptCloudTest, ASignalQueryThatCannotBeSentAnswersItsErrorOnce)
{
    auto module = bridge->moduleOfType<JVRCTCameraManager>();
    ASSERT_TRUE(module);
    auto device = JarvoSmartDevice::deviceWithDeviceId("camsim-porch-01");
    ASSERT_TRUE(device);
    run("call('obtainWifiSignal', []);");
    Value got = answered("obtainWifiSignal");
    ASSERT_EQ(got[0].stringValue(), "ok") << "through the callback, not the error callback: " << got.toJSON();
    ASSERT_EQ(got[1].count(), 1u) << got.toJSON();
    EXPECT_FALSE(got[1][0]["error"].stringValue().empty()) << got.toJSON();
    module->device_signal(*device, "72");
    testsupport::advanceSettled(*clock, JVRCTCameraManager::kWifiSignalSeconds + 0.5, 0.5);
    EXPECT_EQ(probe("calls.obtainWifiSignal").count(), 1u) << probe("calls").toJSON();
}

// A stop the player refuses still ends the recording: the album family
// passes the player's own code on, the photo-library family its 1501.
TEST_F(CameraScriptCloudTest, ARefusedStopEndsTheRecordingWithThePlayersCodeOrTheModules)
{
    testsupport::ScopedAppTexts texts;
    run("call('createDevice', ['camsim-porch-01', '']);");
    struct Case {
        const char* start;
        const char* stop;
        long code;
    } cases[] = {
        { "cloudStorageStartRecordToAlbum", "cloudStorageStopRecordToAlbum", -1 },
        { "jarvoStartRecord", "jarvoStopRecord", JVRCTCameraManager::kCommonError },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        // Nothing plays, so the player has nothing to stop (-1).
        run(std::string("calls = {}; call('") + c.start + "', []);");
        EXPECT_EQ(answered(c.start), Value::array({ "ok", Value::array() }));
        run("call('jarvoIsRecording', []);");
        EXPECT_EQ(answered("jarvoIsRecording")[1], Value::array({ true }));
        run(std::string("call('") + c.stop + "', []);");
        Value stopped = answered(c.stop);
        ASSERT_EQ(stopped[0].stringValue(), "err") << stopped.toJSON();
        EXPECT_EQ(stopped[1][0]["code"].intValue(), c.code) << stopped.toJSON();
        EXPECT_NE(stopped[1][0].toJSON().find("The recording could not be saved"), std::string::npos) << stopped.toJSON();
        run("calls = {}; call('jarvoIsRecording', []);");
        EXPECT_EQ(answered("jarvoIsRecording")[1], Value::array({ false }));
    }
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources().empty()) << "no item for a clip never made";
}
