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
#include "features/camera/script/panel/JVRCTCameraPlayerView.h"
#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/Reachability.h"
#include "platform/script/ScriptViewManager.h"
#include "features/camera/script/bridge/JVCameraRNPermissionUtil.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"
#include "tests/support/ClockWaits.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/camera/kit/image/JVEncryptImageCache.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/features/camera/script/CameraPanelBridgeFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/RecordedURLOpens.h"

namespace {

// Calls the module from JavaScript and reads the answers back out of the script. run() executes
// the script text, settle() or until() lets late answers arrive, and answers() fetches what the
// callbacks recorded. A test that repeats a method sets calls to an empty object first, otherwise
// earlier answers are counted again.
class CameraScriptModuleTest : public CameraPanelBridgeFixture {
protected:
    void SetUp() override
    {
        // Done before the panel opens, so that the module finds no camera object or cloud manager
        // from an earlier test.
        JVRCTCameraPanelContext::sharedInstance().reset();
        // With access granted, the capture methods fail for want of a camera and not for want of a
        // permission. The test of refusals sets its own status.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        openPanel("", "");
        // The call helper adds two callbacks after the given arguments, and each one notes its
        // kind and everything it was passed. After call('isMuting', []) the record is
        // [["ok",[true]]], so [0][0] is the kind and [0][1][0] the first value. A second answer
        // would add a second entry instead of replacing the first.
        run("var calls = {};\n"
            "function rec(name, kind) { return function () { (calls[name] = calls[name] || []).push([kind, Array.prototype.slice.call(arguments)]); }; }\n"
            "function call(name, args) { var m = NativeModules.JVRCTCameraManager; m[name].apply(m, args.concat([rec(name, 'ok'), rec(name, 'err')])); }\n");
    }
    void TearDown() override
    {
        // The library's status and the answer of its prompt belong to the process, so both are put
        // back for the tests that follow.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        JVRCTCameraPanelContext::sharedInstance().reset();
        CameraPanelBridgeFixture::TearDown();
    }
    // The answers of `name`: [[kind, args], ...].
    Value answers(const std::string& name) { return probe("calls['" + name + "'] || []"); }
    // The app's alert on screen, if one is.
    static std::shared_ptr<JVAlertView> shownAlert()
    {
        // A window that has been hidden may still be in the list, so the hidden ones are passed
        // over. The root controller must be of the alert's type as well.
        for (auto& w : UIWindow::windows())
            if (w->isKindOfClass(JVAlertViewWindow::kClassName) && !w->isHidden())
                if (auto controller = std::dynamic_pointer_cast<JVAlertViewController>(w->rootViewController()))
                    return controller->alertView();
        return nullptr;
    }
};

// One row of the method table. The args are pasted into the script as they stand, while values is
// parsed as JSON and read by kind: for "ok" it is the whole argument list, as in "[false]", and
// for "err" just the code, as in "1501".
struct Case {
    // Spelled as the module exports it, since it is used as a property name in the script and
    // compared with methodNames().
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

// Ties the table to the module, so that a method added, removed or renamed on one side makes the
// test fail until the other side follows.
TEST_F(CameraScriptModuleTest, TheModuleOffersExactlyTheSeventyFourMethodsOfTheTable)
{
    // A module of its own, not the one in the bridge, is enough here because its names alone are
    // asked for.
    JVRCTCameraManager module;
    auto names = module.methodNames();
    // Sets, because order does not matter. The comparison works in both directions: it finds a
    // method without a row as well as a row without a method.
    std::set<std::string> exported(names.begin(), names.end()), listed;
    for (const auto& c : kOffline)
        listed.insert(c.method);
    EXPECT_EQ(exported.size(), 74u);
    EXPECT_EQ(exported, listed);
}

// All calls are made first, in table order, and the answers are read after one common wait. An
// answer that comes late, or a second one for the same call, is therefore in the record before
// counting starts.
TEST_F(CameraScriptModuleTest, WithoutACameraEveryCallWithCallbacksSettlesOnceAndTheOthersNever)
{
    testsupport::ScopedAppTexts texts;
    // The order of the rows matters. The cloud rows run before createDevice and so meet no
    // manager, and destoryDevice comes last, which the final expectation relies on.
    for (const auto& c : kOffline)
        run(std::string("call('") + c.method + "', " + c.args + ");");
    settle();
    for (const auto& c : kOffline) {
        SCOPED_TRACE(c.method);
        Value got = answers(c.method);
        if (std::string(c.answer) == "none") {
            // These methods were handed both callbacks as well, so a zero shows that they leave
            // them alone, not that there was nothing to call.
            EXPECT_EQ(got.count(), 0u) << got.toJSON();
            continue;
        }
        // Zero answers would leave the script waiting for ever and two would settle it twice, so
        // the number is checked before the content.
        ASSERT_EQ(got.count(), 1u) << got.toJSON();
        EXPECT_EQ(got[0][0].stringValue(), c.answer) << got.toJSON();
        std::string values = c.values;
        // Some answers depend on the surroundings, such as the network or the signed-in user, so
        // the table checks just their kind. Two of them are looked at after the loop.
        if (values.empty())
            continue;
        // A success is compared with its full argument list, so a value too many is noticed too.
        // For an error the code is compared and the rest of the object is left open.
        if (std::string(c.answer) == "ok")
            EXPECT_EQ(got[0][1], *Value::fromJSON(values)) << got.toJSON();
        else
            EXPECT_EQ(got[0][1][0]["code"].intValue(), Value::fromJSON(values)->intValue()) << got.toJSON();
    }
    // This call succeeds in form but carries its error inside the value, so a script has to look
    // there and not wait for the error callback.
    EXPECT_EQ(answers("obtainWifiSignal")[0][1][0]["error"].stringValue(), "The camera is not ready");
    EXPECT_EQ(answers("getCloudRequestInfo")[0][1][0]["userId"].stringValue(), JarvoUser::sharedInstance()->uid());
    // A single row turns the screen, with the value 2, and no later row turns it back, so its
    // effect is still in the shared context.
    EXPECT_TRUE(JVRCTCameraPanelContext::sharedInstance().isLandscape()) << "2 turns the panel to landscape as 1 does";
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().cloudCamera(), nullptr) << "destoryDevice drops the manager";
}

// The mobile-data question follows the phone's connection: true only
// when the internet is reached over the cellular network.
TEST_F(CameraScriptModuleTest, TheMobileDataQuestionIsTrueOnlyOverTheCellularNetwork)
{
    // The source is set for the whole process, so the manual one is taken away when the test ends,
    // however it ends.
    struct Restore {
        ~Restore() { Reachability::setSource(nullptr); }
    } restore;
    struct Case {
        const char* what;
        NetworkState state;
        bool mobile;
    } cases[] = {
        { "cellular", NetworkState::viaWWAN(kRadioAccessTechnologyLTE), true },
        { "Wi-Fi", NetworkState::viaWiFi(), false },
        { "no network", NetworkState::notReachable(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new source before the question is put, and the record is cleared with
        // the call, so the answer belongs to this network state.
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(c.state));
        run("calls = {}; call('isMobileDataNetworkType', []);");
        settle();
        // The whole record is compared, for cellular [["ok",[true]]], which checks the kind, the
        // single answer and the value at once.
        EXPECT_EQ(answers("isMobileDataNetworkType"), Value::array({ Value::array({ "ok", Value::array({ c.mobile }) }) }));
    }
}

TEST_F(CameraScriptModuleTest, RefusedPhotoAccessRejectsEveryCaptureOnce)
{
    // A photo permission state, the method called under it and what is expected. An empty domain
    // means that the domain is not compared.
    struct Refusal {
        PHAuthorizationStatus status;
        const char* method;
        const char* domain;
        bool settingsAlert;  // a start of a recording offers the app's settings
    };
    // Denied and Restricted are settled states. NotDetermined leads to the prompt, which is set
    // below to answer Denied. startRecord appears under both: when already denied it offers the
    // settings, but when the user has just refused at the prompt it does not.
    const Refusal refusals[] = {
        { PHAuthorizationStatus::Denied, "snapShoot", "", false },
        { PHAuthorizationStatus::Restricted, "startRecordToAlbum", "", true },
        { PHAuthorizationStatus::Denied, "startRecord", "", true },
        { PHAuthorizationStatus::Denied, "jarvoStartRecord", "", false },
        { PHAuthorizationStatus::Denied, "cloudStorageStartRecordToAlbum", "", true },
        { PHAuthorizationStatus::Denied, "cloudStorageSnapShootToAlbum", "", false },
        // Refused at the prompt: the album snapshot names the module.
        { PHAuthorizationStatus::NotDetermined, "snapShootToAlbum", kJVRCTCameraManagerErrorDomain, false },
        { PHAuthorizationStatus::NotDetermined, "startRecord", "", false },
    };
    // The cloud family needs its manager to get as far as the check.
    run("call('createDevice', ['camsim-porch-01', '']);");
    // This matters for the NotDetermined rows, which go through the prompt.
    PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Denied);
    // The settings alert comes over the page on top.
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    struct Restore {
        std::shared_ptr<UIWindow> window;
        ~Restore()
        {
            window->setRootViewController(nullptr);
            window->setHidden(true);
        }
    } restore { window };
    // The message is compared too, so some other alert on the screen does not count as the offer
    // of the settings.
    auto alertShows = [&] {
        auto alert = shownAlert();
        return alert && alert->message() == jv_localized("ipc_errmsg_photos_noauthority");
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::string(r.method) + " " + std::to_string(int(r.status)));
        run("calls = {};");
        // Set before the call, whose outcome depends on it, and set in every row because a row
        // before may have gone through the prompt.
        PHPhotoLibrary::setAuthorizationStatus(r.status);
        run(std::string("call('") + r.method + "', []);");
        Value got = answers(r.method);
        ASSERT_EQ(got.count(), 1u) << got.toJSON();
        EXPECT_EQ(got[0][0].stringValue(), "err");
        // The same code as the table has for captures without a camera, so a script cannot tell a
        // refused permission from an absent camera by the code alone.
        EXPECT_EQ(got[0][1][0]["code"].intValue(), 1501);
        if (*r.domain) {
            EXPECT_EQ(got[0][1][0]["domain"].stringValue(), r.domain);
        }
        // Compared in both directions: the rows that expect no alert fail if one appears.
        EXPECT_EQ(alertShows(), r.settingsAlert);
        EXPECT_FALSE(page->presentedViewController()) << "the app's own alert, not the system's";
        // The alert is taken down before the next row. The clock then moves half a second in steps
        // of 0.1 so that it can finish closing; otherwise it would be taken for the next row's
        // alert.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        testsupport::advanceSettled(*clock, 0.5, 0.1);
        ASSERT_FALSE(shownAlert());
    }
    // Asked after jarvoStartRecord was refused in the loop, so a recording flag set ahead of the
    // permission check would show up here.
    run("calls = {}; call('jarvoIsRecording', []);");
    EXPECT_EQ(answers("jarvoIsRecording")[0][1], Value::array({ false })) << "no refused start counts as recording";
    run("call('destoryDevice', []);");
}

TEST_F(CameraScriptModuleTest, ACloudManagerNeverPlaysWithoutAReadAuthorityAndANewOneReplacesTheOld)
{
    run("call('createDevice', ['camsim-porch-01', '']);");
    auto first = JVRCTCameraPanelContext::sharedInstance().cloudCamera();
    ASSERT_NE(first, nullptr);
    // Watches the manager without keeping it alive, which is what makes expired() below a proof of
    // its release.
    std::weak_ptr<JarvoSmartCloudManager> old = first;
    // The test's own reference has to go first; with it the old manager would live on and
    // expired() would stay false.
    first.reset();
    // The same device id again, and still the old manager is replaced and not reused.
    run("call('createDevice', ['camsim-porch-01', '']);");
    EXPECT_TRUE(old.expired()) << "the older manager is let go";
    ASSERT_NE(JVRCTCameraPanelContext::sharedInstance().cloudCamera(), nullptr);
    run("call('cloudPlaybackStart', ['1797746400', '1797746430', false, '', 'key']);");
    // The answer may come after run() has returned, so the test waits for the first one and then
    // checks that there is exactly one.
    until("(calls.cloudPlaybackStart || []).length > 0");
    Value got = answers("cloudPlaybackStart");
    ASSERT_EQ(got.count(), 1u) << got.toJSON();
    EXPECT_EQ(got[0][0].stringValue(), "err");
    // With a manager in place the call gets as far as its authority. Before createDevice the same
    // method answers 1501, as the table shows.
    EXPECT_EQ(got[0][1][0]["code"].intValue(), JarvoSmartCloudManager::kNoAuthority);
    // Called twice on purpose: the second call finds no manager and must leave things as they are.
    run("call('destoryDevice', []); call('destoryDevice', []);");
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().cloudCamera(), nullptr);
}

TEST_F(CameraScriptModuleTest, TheSealedPictureComponentShowsWhatItsKeyOpensAndKeepsItForAnEmptyPath)
{
    testsupport::TempDir caches;
    // The cache writes into a temporary folder declared before it. Locals are destroyed in reverse
    // order, so the loader goes first, then the cache it uses, then the folder.
    JVEncryptImageCache cache((caches.path() / "images").string(), 1 << 20);
    JVEncryptWebImageManager loader(cache);
    // From here the views load through a pointer to a local object, so it has to be set back to
    // null before this function returns.
    jv_setAESImageManager(&loader);
    auto png = *UIImage::imageWithPixels(8, 8, std::vector<std::uint32_t>(64, 0xFF3366CC))->pngData();
    std::string text = cloud->sealedPictures().addWithKey(png, "K3yOfAPictureK3yOfAPicture123456");
    // The text is the address, an @ and the key. Splitting at the last @ keeps one inside the
    // address intact: "a@b@k" gives "a@b" and "k".
    std::string address = text.substr(0, text.rfind('@')), key = text.substr(text.rfind('@') + 1);
    // The view is made and its properties are set through the component's manager, the way a
    // script reaches it, and not by calling the view itself.
    auto manager = ScriptViewManagerRegistry::managerForComponent("JVRCTAESImageView");
    ASSERT_TRUE(manager);
    auto view = std::dynamic_pointer_cast<JVRCTAESImageView>(manager->view());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->subviews().front(), view->imageView());
    EXPECT_EQ(view->imageView()->contentMode(), UIViewContentMode::ScaleToFill);
    view->setFrame(CGRect::make(0, 0, 120, 80));
    // Layout would otherwise wait for a later pass, and the picture's frame would still be the old
    // one.
    view->layoutIfNeeded();
    EXPECT_EQ(view->imageView()->frame(), CGRect::make(0, 0, 120, 80)) << "the picture fills the view";
    // The address gets a query that was not there when the picture was stored, and the picture
    // must still be found and opened.
    EXPECT_TRUE(manager->setProperty(*view, "info", Value::dict({ { "imagePath", address + "?t=1" }, { "encryptKey", key } })));
    // Loading goes on in the run loop, so the test runs it until a picture is there or the limit
    // is reached.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return view->imageView()->image() != nullptr; }, 30));
    EXPECT_EQ(view->imageView()->image()->size().width, 8);
    // The picture itself is kept for comparison, so the loop below would also notice one replaced
    // by another of the same size.
    auto shown = view->imageView()->image();
    // A script may send an absent path as text, so "null" and "NULL" count as empty just as ""
    // does. Each of them leaves the picture on screen alone and does not clear it.
    for (const char* path : { "", "null", "NULL" }) {
        manager->setProperty(*view, "info", Value::dict({ { "imagePath", path }, { "encryptKey", key } }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(view->imageView()->image(), shown) << "\"" << path << "\" keeps the picture";
    }
    // A script sends the mode as a plain number; 1 stands for fitting the picture with its
    // proportions kept, in place of the stretching it starts with.
    manager->setProperty(*view, "contentMode", Value(1));
    EXPECT_EQ(view->imageView()->contentMode(), UIViewContentMode::ScaleAspectFit);
    jv_setAESImageManager(nullptr);
}

TEST_F(CameraScriptModuleTest, OnlyWebAddressesOpenAndACloudSnapshotWithoutAPictureSavesNothing)
{
    // A web service that writes down the addresses it is asked for. It returns no controller, so
    // nothing is pushed over the panel.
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
    // One address of a local file, one that is script and one in an app scheme: none may reach the
    // web container, and none may mark the panel as covered by a page.
    for (const char* url : { "file:///etc/passwd", "javascript:alert(1)", "jarvoSmart://scan" })
        run(std::string("call('gotoHybridContainer', ['") + url + "']);");
    EXPECT_FALSE(context->isInHybrid());
    run("call('gotoHybridContainer', ['https://help.kalvor.test/camera']);");
    // The list holds the one https address and nothing else, which also shows that the three
    // before it did not get to the service.
    EXPECT_EQ(web->opened, (std::vector<std::string> { "https://help.kalvor.test/camera" }));
    // The flag is set although the service returned no controller, so it follows the request and
    // not the page's appearance. The container reads it on the panel's next return.
    EXPECT_TRUE(context->isInHybrid()) << "the panel knows a web page lies over it";
    mediator.unregistServiceOfProtocol(JVHybridContainerProtocol::kProtocolName);
    mediator.setIsJVModule(framework);

    // createDevice comes first so that the snapshot has a manager to ask; it then fails because
    // that manager has no picture.
    run("call('createDevice', ['camsim-porch-01', '']); call('cloudStorageSnapShootToAlbum', []);");
    Value got = answers("cloudStorageSnapShootToAlbum");
    ASSERT_EQ(got.count(), 1u) << got.toJSON();
    EXPECT_EQ(got[0][0].stringValue(), "err") << "nothing has played: no picture";
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources().empty()) << "and no album item";
    run("call('destoryDevice', []);");
}

TEST_F(CameraScriptModuleTest, TheCamerasNoticesReachThePanelAsItsFourEvents)
{
    // An event without a body is noted with null, so that it can be compared with the JSON of the
    // table.
    run("var heard = [];\n"
        "['didReceivedFirstFrame', 'hd_status', 'playbackFinished', 'sessionDidDisconnected'].forEach(function (name) {\n"
        "  DeviceEventEmitter.addListener(name, function (body) { heard.push([name, body || null]); }); });");
    // The module that belongs to this bridge is needed, because its events must arrive at the
    // listeners just added. A separately made one has no connection to them.
    auto module = bridge->moduleOfType<JVRCTCameraManager>();
    ASSERT_TRUE(module);
    // The camera is merely the argument that names the sender; it is not connected, and the
    // notices are delivered by calling the module directly.
    auto camera = JarvoSmartCamera::initWithDeviceId("camsim-porch-01");
    // Covers are written to this test's folder with a keychain of its own, since the stores are
    // shared by the process. RestoreCovers puts them back to none.
    JVCameraPanelUtil::setStores((dir.path() / "covers").string(), std::make_shared<JVLoginKeychain>((dir.path() / "keychain").string()));
    struct RestoreCovers {
        ~RestoreCovers() { JVCameraPanelUtil::setStores({}, nullptr); }
    } restoreCovers;
    // 16 by 9 here and 8 by 4 further down: the size tells which of the two frames became the
    // cover.
    auto frame = UIImage::imageWithPixels(16, 9, std::vector<std::uint32_t>(16 * 9, 0xFF2266AA));
    struct Notice {
        const char* what;
        std::function<void()> tell;
        const char* heard;  // the event and its body, or "" for none
    };
    // Playback that ends with status 1 is not passed on, while status 0 and the notice without a
    // status give the same event. A first frame is announced with or without a picture, and the
    // event never carries the picture itself.
    const Notice notices[] = {
        { "HD on", [&] { module->camera_didReceiveDefinitionState(*camera, true); }, R"(["hd_status",{"isHd":true}])" },
        { "SD", [&] { module->camera_didReceiveDefinitionState(*camera, false); }, R"(["hd_status",{"isHd":false}])" },
        { "playback ended with status 1", [&] { module->camera_playbackDidFinishedWithStatus(*camera, 1); }, "" },
        { "playback ended with status 0", [&] { module->camera_playbackDidFinishedWithStatus(*camera, 0); },
            R"(["playbackFinished",null])" },
        { "playback ended without a status", [&] { module->cameraPlaybackDidFinished(*camera); }, R"(["playbackFinished",null])" },
        { "the link went", [&] { module->cameraDidDisconnected(*camera); }, R"(["sessionDidDisconnected",null])" },
        { "a first frame without a picture", [&] { module->camera_didReceiveFirstFrame(*camera, nullptr); },
            R"(["didReceivedFirstFrame",null])" },
        { "a first frame with its picture", [&] { module->camera_didReceiveFirstFrame(*camera, frame); },
            R"(["didReceivedFirstFrame",null])" },
    };
    for (const auto& n : notices) {
        SCOPED_TRACE(n.what);
        // Cleared before each notice, so the comparison sees this one's events and an event sent
        // twice gives two entries and fails.
        run("heard = [];");
        n.tell();
        settle();
        Value got = probe("heard");
        if (!*n.heard)
            EXPECT_EQ(got, Value::array()) << got.toJSON();
        else
            EXPECT_EQ(got, Value::array({ *Value::fromJSON(n.heard) })) << got.toJSON();
    }
    // The first frame became the camera's cover, where lists show it.
    auto cover = JVCameraPanelUtil::snapShootForDeivice("camsim-porch-01");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->size().width, 16);
    EXPECT_EQ(cover->size().height, 9);
    // Each first frame replaces it.
    run("heard = [];");
    // A smaller frame from the same camera. Its event is the same as before, so the cover's size
    // is what shows that the stored picture was replaced.
    module->camera_didReceiveFirstFrame(*camera, UIImage::imageWithPixels(8, 4, std::vector<std::uint32_t>(8 * 4, 0xFF112233)));
    settle();
    EXPECT_EQ(probe("heard"), Value::array({ *Value::fromJSON(R"(["didReceivedFirstFrame",null])") })) << "once";
    // Asked for again, because the variable still holds the picture read earlier.
    cover = JVCameraPanelUtil::snapShootForDeivice("camsim-porch-01");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->size().width, 8);
    EXPECT_EQ(cover->size().height, 4);
}

TEST_F(CameraScriptModuleTest, ThePadSitsOnTheScreensFootAndEachTurnOrdersTheDeviceThroughNoOrientation)
{
    // The pad's place is worked out from this height: 812 less 300 gives 512 for the first pad,
    // and 812 less 200 gives 612 for the second.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 812));
    window->makeKeyAndVisible();
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    // The device's orientation and the screen's size are shared by the process, so they are reset
    // together with the window.
    struct Restore {
        std::shared_ptr<UIWindow> window;
        ~Restore()
        {
            window->setRootViewController(nullptr);
            window->setHidden(true);
            UIDevice::currentDevice()->reset();
            UIScreen::mainScreen()->reset();
        }
    } restore { window };
    auto module = bridge->moduleOfType<JVRCTCameraManager>();
    ASSERT_TRUE(module);
    run("call('showPTZDialog', [300]);");
    auto pad = module->ptzControlView();
    ASSERT_TRUE(pad);
    // Made at the screen's foot; its own show slides it from there.
    EXPECT_EQ(pad->originTop(), 512);
    EXPECT_EQ(pad->frame().size, (CGSize { 375, 300 }));
    EXPECT_FALSE(pad->isHidden());
    EXPECT_EQ(pad->superview(), page->view()) << "on the page on top";
    // The module itself receives the pad's messages, so the pad must be joined to the module of
    // this bridge.
    EXPECT_EQ(pad->delegate(), module);
    // Each call makes a pad of its own; the earlier one stays where it was.
    run("call('showPTZDialog', [200]);");
    ASSERT_TRUE(module->ptzControlView());
    EXPECT_NE(module->ptzControlView(), pad);
    EXPECT_EQ(module->ptzControlView()->originTop(), 612);
    EXPECT_EQ(pad->superview(), page->view());

    auto device = UIDevice::currentDevice();
    // The number a script passes, the landscape flag it leads to, and the orientation the device
    // is ordered to take.
    struct Turn {
        int asked;
        bool landscape;
        UIDeviceOrientation ordered;
    } turns[] = {
        { 2, true, UIDeviceOrientation::LandscapeLeft },
        { 0, false, UIDeviceOrientation::Portrait },
        { 1, true, UIDeviceOrientation::LandscapeLeft },
        { -1, true, UIDeviceOrientation::LandscapeLeft },
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.asked);
        // The counter runs on through the whole test, so each row compares with the value just
        // before its own call.
        int orders = device->setOrientationCount();
        run("call('setScreenOrientation', [" + std::to_string(t.asked) + "]);");
        EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().isLandscape(), t.landscape);
        EXPECT_EQ(device->setOrientationCount(), orders + 2) << "first to none, then to the one asked";
        EXPECT_EQ(device->orientation(), t.ordered);
        // Device and interface name the sides the opposite way round in UIKit: a device turned to
        // LandscapeLeft shows its interface as LandscapeRight.
        EXPECT_EQ(device->interfaceOrientation(),
            t.landscape ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait);
    }
}

// What the camera's views tell the panel as app events: a tap on the
// video, and the time a dragged time line has reached (nothing while it
// only scrolls by itself).
TEST_F(CameraScriptModuleTest, ATapOnTheVideoAndADraggedTimeLineReachThePanelAsAppEvents)
{
    // Both events go into one list, so an event of the wrong kind shows up as well as one too
    // many.
    run("var heard = [];\n"
        "['didTapVideoView', 'timeLineChange'].forEach(function (name) {\n"
        "  DeviceEventEmitter.addListener(name, function (body) { heard.push([name, body || null]); }); });");
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    // The views speak to the panel on top, as the container makes this one.
    auto before = JVRCTPanelContext::currentPanelContext();
    // The views have no reference to the panel and reach it through the current context. The one
    // found here before is put back when the test ends.
    JVRCTPanelContext::setCurrentPanelContext(context);
    struct Restore {
        std::shared_ptr<UIWindow> window;
        std::shared_ptr<JVRCTPanelContext> before;
        ~Restore()
        {
            window->setHidden(true);
            JVRCTPanelContext::setCurrentPanelContext(before);
        }
    } restore { window, before };
    auto player = UIView::make<JVRCTCameraPlayerView>();
    // The player covers y from 100 to 311, so the touch at (180, 200) lands on it.
    player->setFrame(CGRect::make(0, 100, 375, 211));
    window->addSubview(player);
    window->layoutIfNeeded();
    // A touch held for a moment, as a finger's tap is.
    auto finger = UITestDriver::touchDown({ 180, 200 });
    ASSERT_TRUE(finger);
    // The time passes in steps of 0.02 s, so the gesture recognizers see the finger resting before
    // it is lifted.
    testsupport::advanceSettled(*clock, 0.1, 0.02);
    UITestDriver::touchUp(*finger);
    settle();
    EXPECT_EQ(probe("heard"), *Value::fromJSON(R"([["didTapVideoView",null]])"));

    auto line = UIView::make<JVRCTCameraTimeLineView>();
    run("heard = [];");
    // The time line's own notices are called directly. Without a beginning of dragging, this one
    // counts as scrolling by itself and is kept from the panel.
    line->timeLineView_didScrollToTimeInterval(*line->timeLineView(), 600);
    settle();
    EXPECT_EQ(probe("heard"), Value::array()) << "not dragged";
    // From this call on the scrolling is the user's, and both notices that follow are passed on.
    line->timeLineViewWillBeginDragging(*line->timeLineView());
    line->timeLineView_didScrollToTimeInterval(*line->timeLineView(), 3600);
    line->timeLineView_didScrollToTimeInterval(*line->timeLineView(), 3660.7);
    settle();
    Value heard = probe("heard");
    ASSERT_EQ(heard.count(), 2u) << heard.toJSON();
    // Builds the expected event. Its time is the line's current date plus the scrolled offset,
    // both in whole seconds, so 3660.7 is cut to 3660 and not rounded to 3661.
    auto moved = [&](std::int64_t seconds) {
        return Value::array({ "timeLineChange",
            Value::dict({ { "key", "dragMove" }, { "time", std::int64_t(line->currentDate()) + seconds } }) });
    };
    EXPECT_EQ(heard[0], moved(3600));
    EXPECT_EQ(heard[1], moved(3660)) << "whole seconds";
    player->removeFromSuperview();
}

// A tap on the video, and nothing else, is a tap to the panel: a pinch, a
// slow pan, a finger held down and a swipe each end without one, though
// the player still zooms and moves by them.
TEST_F(CameraScriptModuleTest, OnlyATapOnTheVideoReachesThePanelAsATap)
{
    // A counter is enough here, since the question is how many taps arrive and not what they
    // carry.
    run("var taps = 0; DeviceEventEmitter.addListener('didTapVideoView', function () { taps++; });");
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto before = JVRCTPanelContext::currentPanelContext();
    JVRCTPanelContext::setCurrentPanelContext(context);
    auto player = UIView::make<JVRCTCameraPlayerView>();
    // Holds the player too, so that it leaves the window before the window is hidden and the
    // former context returns.
    struct Restore {
        std::shared_ptr<UIWindow> window;
        std::shared_ptr<JVRCTPanelContext> before;
        std::shared_ptr<JVRCTCameraPlayerView> player;
        ~Restore()
        {
            player->removeFromSuperview();
            window->setHidden(true);
            JVRCTPanelContext::setCurrentPanelContext(before);
        }
    } restore { window, before, player };
    player->setFrame(CGRect::make(0, 100, 375, 211));
    window->addSubview(player);
    window->layoutIfNeeded();
    // A finger put down, held for the given time and lifted without moving. 0.1 s makes a tap and
    // 1.5 s a press that is too long to be one.
    auto press = [&](CGPoint at, double seconds) {
        auto finger = UITestDriver::touchDown(at);
        ASSERT_TRUE(finger);
        testsupport::advanceSettled(*clock, seconds, 0.02);
        UITestDriver::touchUp(*finger);
    };
    // The gestures run in order on the same player, so the pan starts on the video as the pinch
    // left it.
    struct Gesture {
        const char* what;
        std::function<void()> make;
        // Zero taps would also be the result if a gesture had missed the player. For the pinch and
        // the pan this is ruled out: going from 40 to 120 must zoom the video beyond 2, and the
        // pan to the right must move it to the right.
        std::function<bool()> reached;  // the player saw the gesture
        int taps;
    } gestures[] = {
        { "a pinch", [] { ASSERT_TRUE(UITestDriver::pinch({ 180, 200 }, 40, 120)); },
            [&] { return player->videoScaled() > 2; }, 0 },
        { "a slow pan", [] { ASSERT_TRUE(UITestDriver::drag({ 120, 200 }, { 180, 230 }, 30, 2)); },
            [&] { return player->videoOffset().x > 0; }, 0 },
        { "a finger held down", [&] { press({ 180, 200 }, 1.5); }, [] { return true; }, 0 },
        { "a swipe", [] { ASSERT_TRUE(UITestDriver::drag({ 40, 200 }, { 320, 200 }, 5, 0.1)); }, [] { return true; }, 0 },
        { "a tap", [&] { press({ 180, 200 }, 0.1); }, [] { return true; }, 1 },
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.what);
        run("taps = 0;");
        g.make();
        settle();
        EXPECT_TRUE(g.reached());
        EXPECT_EQ(probe("taps").intValue(), g.taps);
        // Asked after every gesture, so none of them leaves the flag on for the next.
        EXPECT_FALSE(player->swipeOn()) << "every touch has ended";
    }
}

// The bundle's settings tip is the app's own alert: no title, the message,
// "Cancel" and "Open settings", the latter opening the app's page of the
// system settings where something opens it.
TEST_F(CameraScriptModuleTest, TheSettingsTipIsTheAppsAlertAndItsSecondButtonOpensTheSettings)
{
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    window->setRootViewController(std::make_shared<UIViewController>());
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    // The tips are removed first and the loop is drained while the window still stands, and the
    // window goes last.
    struct Restore {
        std::shared_ptr<UIWindow> window;
        std::shared_ptr<UIApplication> app;
        ~Restore()
        {
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            NSRunLoop::runUntilIdle();
            // The handler refers to a list that lives inside the loop below, so it must not stay
            // registered after the test.
            app->registerURLSchemeHandler("app-settings", nullptr);
            window->setRootViewController(nullptr);
            window->setHidden(true);
        }
    } restore { window, app };
    const std::string message = "The camera may not save to your photos";
    // First nothing handles the settings address, then a handler does. The tip has to look and
    // close the same way in both.
    for (bool settingsApp : { false, true }) {
        SCOPED_TRACE(settingsApp ? "a settings program" : "no settings program");
        // Collects addresses that go to the general opener, so a settings address sent there would
        // be seen.
        testsupport::RecordedURLOpens opens;
        std::vector<std::string> settings;
        // A null opener takes the registration away, which makes the first round one without a
        // settings program whatever was registered before.
        app->registerURLSchemeHandler("app-settings",
            settingsApp ? UIApplication::URLOpener([&](const std::string& url) { settings.push_back(url); return true; })
                        : nullptr);
        // A tap closes the tip, so each button gets one of its own, the cancelling one first.
        for (const char* button : { "action_cancel", "open_permisions" }) {
            SCOPED_TRACE(button);
            JVCameraRNPermissionUtil::showAppSettingsTip(message);
            // A second in small steps lets the alert finish appearing, so that its buttons can be
            // found and tapped below.
            testsupport::advanceSettled(*clock, 1, 0.1);
            auto alert = shownAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "");
            EXPECT_EQ(alert->message(), message);
            EXPECT_EQ(alert->cancelButtonTitle(), jv_localized("action_cancel"));
            EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { jv_localized("open_permisions") });
            // Tapped on the screen by its text, so the button must be visible and reachable and
            // not merely exist.
            ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized(button)));
            testsupport::advanceSettled(*clock, 1, 0.1);
            EXPECT_FALSE(shownAlert()) << "the tip closes";
        }
        EXPECT_TRUE(opens.urls.empty()) << "never the web opener";
        // Two tips were closed in this round, but one address at most was opened: cancelling opens
        // nothing, and without a handler the second button opens nothing either.
        ASSERT_EQ(settings.size(), settingsApp ? 1u : 0u) << "once, from the second button";
        if (settingsApp) {
            EXPECT_EQ(settings[0], jv_appPrefsApplicationSetting());
        }
    }
}
