// The camera module of script panels as a panel script calls it, on the
// local cloud with no camera object in the panel context (the camera is
// not ready): every one of its 74 methods answers as the table says, each
// call that takes callbacks settles exactly once, and those without
// callbacks leave them alone. Refused photo access rejects; the cloud
// family refuses to play without a read authority.

#include <set>

#include "features/camera/script/bridge/JVRCTAESImageView.h"
#include "features/camera/script/bridge/JVRCTCameraManager.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/web/JVHybridContainerProtocol.h"
#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/script/ScriptViewManager.h"
#include "sdk/camera/kit/image/JVEncryptImageCache.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/features/camera/script/CameraPanelBridgeFixture.h"

namespace {

class CameraScriptModuleTest : public CameraPanelBridgeFixture {
protected:
    void SetUp() override
    {
        JVRCTCameraPanelContext::sharedInstance().reset();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        openPanel("", "");
        run("var calls = {};\n"
            "function rec(name, kind) { return function () { (calls[name] = calls[name] || []).push([kind, Array.prototype.slice.call(arguments)]); }; }\n"
            "function call(name, args) { var m = NativeModules.JVRCTCameraManager; m[name].apply(m, args.concat([rec(name, 'ok'), rec(name, 'err')])); }\n");
    }
    void TearDown() override
    {
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        JVRCTCameraPanelContext::sharedInstance().reset();
        CameraPanelBridgeFixture::TearDown();
    }
    // The answers of `name`: [[kind, args], ...].
    Value answers(const std::string& name) { return probe("calls['" + name + "'] || []"); }
};

struct Case {
    const char* method;
    const char* args;    // JSON list of the values before the callbacks
    const char* answer;  // "ok", "err" or "none" (no callbacks)
    const char* values;  // the ok answer's values as JSON, or the error code; "" not checked
};

// Without a camera object and before createDevice, in call order.
const Case kOffline[] = {
    { "connect", "[]", "err", "1501" },
    { "disconnect", "[]", "none", "" },
    { "startPreview", "[]", "err", "1501" },
    { "startPreviewWithDefinition", "[4]", "err", "1501" },
    { "stopPreview", "[]", "ok", "[]" },
    { "isConnected", "[]", "ok", "[false]" },
    { "isConnecting", "[]", "ok", "[false]" },
    { "isPreviewOn", "[]", "ok", "[false]" },
    { "enableMute", "[true]", "err", "1501" },
    { "isMuting", "[]", "ok", "[true]" },
    { "enableHd", "[true]", "err", "1501" },
    { "isHDOn", "[]", "ok", "[false]" },
    { "getCurViewHeight", "[]", "ok", "[0]" },
    { "getCurViewWidth", "[]", "ok", "[0]" },
    { "startTalk", "[]", "err", "1501" },
    { "stopTalk", "[]", "ok", "[]" },
    { "isTalkBacking", "[]", "ok", "[false]" },
    { "isSupportedTalk", "[]", "ok", "[false]" },
    { "isSupportedSound", "[]", "ok", "[false]" },
    { "supportedAudioMode", "[]", "ok", "[0]" },
    { "wakeUpDoorBell", "[]", "none", "" },
    { "updateName", "[\"Porch\"]", "err", "1501" },
    { "obtainCameraConfigInfo", "[]", "ok", "[null]" },
    { "obtainWifiSignal", "[]", "ok", "" },
    { "isMobileDataNetworkType", "[]", "ok", "" },
    { "getBackDataByMonth", "[2026, 12]", "ok", "[[]]" },
    { "requestPlaybackTimeSliceDataByDay", "[2026, 12, 1]", "ok", "[[]]" },
    { "playbackStart", "[\"1797746400\", \"1797746430\", \"1797746400\"]", "err", "1501" },
    { "playbackSeek", "[\"1797746400\", \"1797746430\", \"\"]", "err", "1501" },
    { "playbackPause", "[]", "err", "1501" },
    { "playbackResume", "[]", "err", "1501" },
    { "playbackStop", "[]", "ok", "[]" },
    { "isPlaybackStarting", "[]", "ok", "[false]" },
    { "configCloudData", "[\"{}\"]", "none", "" },
    { "configCloudDataV2", "[\"{}\"]", "err", "-1" },
    { "cloudPlaybackStart", "[\"1797746400\", \"1797746430\", false, \"{}\", \"key\"]", "err", "1501" },
    { "cloudPlaybackPause", "[]", "ok", "[]" },
    { "cloudPlaybackResume", "[]", "ok", "[]" },
    { "cloudPlaybackStop", "[]", "ok", "[]" },
    { "enableCloudMute", "[true]", "err", "1501" },
    { "isSupportedCloudStorage", "[]", "ok", "[false]" },
    { "getCloudRequestInfo", "[]", "ok", "" },
    { "snapShoot", "[]", "err", "1501" },
    { "startRecord", "[]", "err", "1501" },
    { "stopRecord", "[]", "ok", "[]" },
    { "isRecording", "[]", "ok", "[false]" },
    { "snapShootToAlbum", "[]", "err", "1501" },
    { "startRecordToAlbum", "[]", "err", "1501" },
    { "jarvoSnapShoot", "[]", "err", "1501" },
    { "jarvoStartRecord", "[]", "err", "1501" },
    { "jarvoStopRecord", "[]", "err", "1501" },
    { "jarvoIsRecording", "[]", "ok", "[false]" },
    { "cloudStorageSnapShootToAlbum", "[]", "err", "1501" },
    { "cloudStorageStartRecordToAlbum", "[]", "err", "1501" },
    { "cloudStorageStopRecordToAlbum", "[]", "err", "1501" },
    { "setScreenOrientation", "[2]", "none", "" },
    { "showPTZDialog", "[300]", "none", "" },
    { "startPtzUp", "[]", "none", "" },
    { "startPtzDown", "[]", "none", "" },
    { "startPtzLeft", "[]", "none", "" },
    { "startPtzRight", "[]", "none", "" },
    { "stopPtz", "[]", "none", "" },
    { "showTip", "[\"Saved\"]", "none", "" },
    { "gotoHybridContainer", "[\"file:///etc/passwd\"]", "none", "" },
    { "gotoCameraPanelMore", "[]", "none", "" },
    { "gotoMultiCameraPanel", "[]", "none", "" },
    { "gotoPhotoLibrary", "[]", "none", "" },
    { "gotoCameraNewPlaybackPanel", "[]", "none", "" },
    { "gotoCloudStoragePanel", "[]", "none", "" },
    { "gotoCameraMessageCenterPanel", "[]", "none", "" },
    { "alarm", "[]", "none", "" },
    { "gotoMediaPlayer", "[{}]", "none", "" },
    { "createDevice", "[\"camsim-porch-01\", \"\"]", "none", "" },
    { "destoryDevice", "[]", "none", "" },
};

} // namespace

TEST_F(CameraScriptModuleTest, TheModuleOffersExactlyTheSeventyFourMethodsOfTheTable)
{
    JVRCTCameraManager module;
    auto names = module.methodNames();
    std::set<std::string> exported(names.begin(), names.end()), listed;
    for (const auto& c : kOffline)
        listed.insert(c.method);
    EXPECT_EQ(exported.size(), 74u);
    EXPECT_EQ(exported, listed);
}

TEST_F(CameraScriptModuleTest, WithoutACameraEveryCallWithCallbacksSettlesOnceAndTheOthersNever)
{
    for (const auto& c : kOffline)
        run(std::string("call('") + c.method + "', " + c.args + ");");
    settle();
    for (const auto& c : kOffline) {
        SCOPED_TRACE(c.method);
        Value got = answers(c.method);
        if (std::string(c.answer) == "none") {
            EXPECT_EQ(got.count(), 0u) << got.toJSON();
            continue;
        }
        ASSERT_EQ(got.count(), 1u) << got.toJSON();
        EXPECT_EQ(got[0][0].stringValue(), c.answer) << got.toJSON();
        std::string values = c.values;
        if (values.empty())
            continue;
        if (std::string(c.answer) == "ok")
            EXPECT_EQ(got[0][1], *Value::fromJSON(values)) << got.toJSON();
        else
            EXPECT_EQ(got[0][1][0]["code"].intValue(), Value::fromJSON(values)->intValue()) << got.toJSON();
    }
    EXPECT_EQ(answers("obtainWifiSignal")[0][1][0]["error"].stringValue(), jv_localized("ipc_errmsg_camera_unavailable"));
    EXPECT_EQ(answers("getCloudRequestInfo")[0][1][0]["userId"].stringValue(), JarvoUser::sharedInstance()->uid());
    EXPECT_TRUE(JVRCTCameraPanelContext::sharedInstance().isLandscape()) << "2 turns the panel to landscape as 1 does";
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().cloudCamera(), nullptr) << "destoryDevice drops the manager";
}

TEST_F(CameraScriptModuleTest, RefusedPhotoAccessRejectsEveryCaptureOnce)
{
    struct Refusal {
        PHAuthorizationStatus status;
        const char* method;
        const char* domain;
    };
    const Refusal refusals[] = {
        { PHAuthorizationStatus::Denied, "snapShoot", "" },
        { PHAuthorizationStatus::Restricted, "startRecordToAlbum", "" },
        // Refused at the prompt: the album snapshot names the module.
        { PHAuthorizationStatus::NotDetermined, "snapShootToAlbum", kJVRCTCameraManagerErrorDomain },
        { PHAuthorizationStatus::NotDetermined, "startRecord", "" },
    };
    PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Denied);
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.method);
        PHPhotoLibrary::setAuthorizationStatus(r.status);
        run(std::string("call('") + r.method + "', []);");
        Value got = answers(r.method);
        ASSERT_EQ(got.count(), 1u) << got.toJSON();
        EXPECT_EQ(got[0][0].stringValue(), "err");
        EXPECT_EQ(got[0][1][0]["code"].intValue(), 1501);
        if (*r.domain) {
            EXPECT_EQ(got[0][1][0]["domain"].stringValue(), r.domain);
        }
    }
}

TEST_F(CameraScriptModuleTest, ACloudManagerNeverPlaysWithoutAReadAuthorityAndANewOneReplacesTheOld)
{
    run("call('createDevice', ['camsim-porch-01', '']);");
    auto first = JVRCTCameraPanelContext::sharedInstance().cloudCamera();
    ASSERT_NE(first, nullptr);
    std::weak_ptr<JarvoSmartCloudManager> old = first;
    first.reset();
    run("call('createDevice', ['camsim-porch-01', '']);");
    EXPECT_TRUE(old.expired()) << "the older manager is let go";
    ASSERT_NE(JVRCTCameraPanelContext::sharedInstance().cloudCamera(), nullptr);
    run("call('cloudPlaybackStart', ['1797746400', '1797746430', false, '', 'key']);");
    until("(calls.cloudPlaybackStart || []).length > 0");
    Value got = answers("cloudPlaybackStart");
    ASSERT_EQ(got.count(), 1u) << got.toJSON();
    EXPECT_EQ(got[0][0].stringValue(), "err");
    EXPECT_EQ(got[0][1][0]["code"].intValue(), JarvoSmartCloudManager::kNoAuthority);
    run("call('destoryDevice', []); call('destoryDevice', []);");
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().cloudCamera(), nullptr);
}

TEST_F(CameraScriptModuleTest, TheSealedPictureComponentShowsWhatItsKeyOpensAndKeepsItForAnEmptyPath)
{
    testsupport::TempDir caches;
    JVEncryptImageCache cache((caches.path() / "images").string(), 1 << 20);
    JVEncryptWebImageManager loader(cache);
    jv_setAESImageManager(&loader);
    auto png = *UIImage::imageWithPixels(8, 8, std::vector<std::uint32_t>(64, 0xFF3366CC))->pngData();
    std::string text = cloud->sealedPictures().addWithKey(png, "K3yOfAPictureK3yOfAPicture123456");
    std::string address = text.substr(0, text.rfind('@')), key = text.substr(text.rfind('@') + 1);
    auto manager = ScriptViewManagerRegistry::managerForComponent("JVRCTAESImageView");
    ASSERT_TRUE(manager);
    auto view = std::dynamic_pointer_cast<JVRCTAESImageView>(manager->view());
    ASSERT_TRUE(view);
    EXPECT_TRUE(manager->setProperty(*view, "info", Value::dict({ { "imagePath", address + "?t=1" }, { "encryptKey", key } })));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return view->imageView()->image() != nullptr; }, 30));
    EXPECT_EQ(view->imageView()->image()->size().width, 8);
    auto shown = view->imageView()->image();
    for (const char* path : { "", "null", "NULL" }) {
        manager->setProperty(*view, "info", Value::dict({ { "imagePath", path }, { "encryptKey", key } }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(view->imageView()->image(), shown) << "\"" << path << "\" keeps the picture";
    }
    manager->setProperty(*view, "contentMode", Value(1));
    EXPECT_EQ(view->imageView()->contentMode(), UIViewContentMode::ScaleAspectFit);
    jv_setAESImageManager(nullptr);
}

TEST_F(CameraScriptModuleTest, OnlyWebAddressesOpenAndACloudSnapshotWithoutAPictureSavesNothing)
{
    struct Web : NSObject, JVHybridContainerProtocol {
        std::vector<std::string> opened;
        void updateWhiteList() override { }
        std::shared_ptr<UIViewController> hybridVCWithUrl(const std::string& url) override
        {
            opened.push_back(url);
            return nullptr;
        }
    };
    auto web = std::make_shared<Web>();
    auto& mediator = JVPanelMediator::sharedInstance();
    bool framework = mediator.isJVModule();
    mediator.setIsJVModule(false);
    JVPanelMediator::sharedInstance().registService(JVHybridContainerProtocol::kProtocolName, web);
    for (const char* url : { "file:///etc/passwd", "javascript:alert(1)", "jarvoSmart://scan", "https://help.kalvor.test/camera" })
        run(std::string("call('gotoHybridContainer', ['") + url + "']);");
    EXPECT_EQ(web->opened, (std::vector<std::string> { "https://help.kalvor.test/camera" }));
    mediator.unregistServiceOfProtocol(JVHybridContainerProtocol::kProtocolName);
    mediator.setIsJVModule(framework);

    run("call('createDevice', ['camsim-porch-01', '']); call('cloudStorageSnapShootToAlbum', []);");
    Value got = answers("cloudStorageSnapShootToAlbum");
    ASSERT_EQ(got.count(), 1u) << got.toJSON();
    EXPECT_EQ(got[0][0].stringValue(), "err") << "nothing has played: no picture";
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources().empty()) << "and no album item";
    run("call('destoryDevice', []);");
}

TEST_F(CameraScriptModuleTest, TheCamerasNoticesReachThePanelAsItsFourEvents)
{
    run("var heard = [];\n"
        "['didReceivedFirstFrame', 'hd_status', 'playbackFinished', 'sessionDidDisconnected'].forEach(function (name) {\n"
        "  DeviceEventEmitter.addListener(name, function (body) { heard.push([name, body || null]); }); });");
    auto module = bridge->moduleOfType<JVRCTCameraManager>();
    ASSERT_TRUE(module);
    auto camera = JarvoSmartCamera::initWithDeviceId("camsim-porch-01");
    struct Notice {
        const char* what;
        std::function<void()> tell;
        const char* heard;  // the event and its body, or "" for none
    };
    const Notice notices[] = {
        { "HD on", [&] { module->camera_didReceiveDefinitionState(*camera, true); }, R"(["hd_status",{"isHd":true}])" },
        { "SD", [&] { module->camera_didReceiveDefinitionState(*camera, false); }, R"(["hd_status",{"isHd":false}])" },
        { "playback ended with status 1", [&] { module->camera_playbackDidFinishedWithStatus(*camera, 1); }, "" },
        { "playback ended with status 0", [&] { module->camera_playbackDidFinishedWithStatus(*camera, 0); },
            R"(["playbackFinished",null])" },
        { "the link went", [&] { module->cameraDidDisconnected(*camera); }, R"(["sessionDidDisconnected",null])" },
        { "a first frame without a picture", [&] { module->camera_didReceiveFirstFrame(*camera, nullptr); },
            R"(["didReceivedFirstFrame",null])" },
    };
    for (const auto& n : notices) {
        SCOPED_TRACE(n.what);
        run("heard = [];");
        n.tell();
        settle();
        Value got = probe("heard");
        if (!*n.heard)
            EXPECT_EQ(got, Value::array()) << got.toJSON();
        else
            EXPECT_EQ(got, Value::array({ *Value::fromJSON(n.heard) })) << got.toJSON();
    }
}
