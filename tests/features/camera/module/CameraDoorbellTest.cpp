// Doorbell rings from camsim over mosquitto: a plain doorbell's ring opens
// the in-app overlay with the bell's snapshot address, an AC doorbell's
// ring the full-screen call, which previews the bell live; taking the call
// tells camsim "accept" and then a heartbeat every 10 s on the clock, and
// 5 s in the background hangs up with "stop". A ring another phone took
// closes when the user tries to take it; a talk the bell refuses keeps it
// ringing, a sound it refuses offers a retry. An answer tapped before the
// ring's end waits for the bell's talk; a call screen another page closes
// ends its call, and so does one gone with the window's root at sign-out.
// One table takes the call screen out by each of its ways, from each state
// it can be left in, and reads what its caller and the bell were told.

#include <algorithm>
#include <ctime>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "features/camera/module/doorbell/JVCameraCallView.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/camera/module/doorbell/JVDoorbellRingTone.h"
#include "platform/audio/MemoryAudioPlayback.h"
#include "platform/foundation/NSBundle.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/module/doorbell/JarvoSmartCameraCallViewController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/camera/module/CameraModuleFixture.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/CloudStore.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

constexpr const char* kReferences = "tests/features/camera/module/reference";
constexpr const char* kRendezvousKey = "doorbell-rendezvous-key";
constexpr const char* kLocalKey = "0123456789abcdef";

const char* kProfiles = R"([
 {"devId": "bell_front", "name": "Front door bell", "kind": "doorbell", "p2pType": 2, "p2pId": "BELL-000001",
  "password": "pw-bell", "localKey": "0123456789abcdef", "productId": "camsim_doorbell", "width": 320, "height": 180, "fps": 10}
])";

struct Doorbell : CameraModuleTest {
    static void SetUpTestSuite()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        s_broker = new MqttTestBroker();
        if (!s_broker->broker->start())
            return;
        auto keyFile = (s_broker->dir.path() / "rendezvous-key").string();
        testsupport::writeFile(keyFile, std::string(kRendezvousKey) + "\n");
        std::string passwordFile = (s_broker->dir.path() / "device-password").string();
        testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
        // The cloud takes the plain bell's picture of its visitor.
        s_cloud = new LocalCloud();
        if (!s_cloud->start())
            return;
        // A paired bell: in a home, with the camera record the cloud keeps
        // of it (the one the config fetcher below hands the app).
        CloudDevice bell;
        bell.devId = "bell_front";
        bell.homeId = s_cloud->store().createHome(CloudHome { .ownerUid = "bell-owner", .name = "Home" }).value_or(0);
        bell.name = "Front door bell";
        bell.localKey = kLocalKey;
        (void)s_cloud->store().putDevice(bell);
        (void)s_cloud->store().putDocument(CloudCameraDemo::kCameraRecords, bell.devId,
            Value::dict({ { "p2pId", "BELL-000001" }, { "password", "pw-bell" }, { "p2pType", 2 }, { "kind", "doorbell" },
                { "channels", 1 }, { "udpPort", 0 }, { "tcpPort", 0 } }));
        std::string cloudCa = (s_broker->dir.path() / "cloud-ca.pem").string();
        testsupport::writeFile(cloudCa, s_cloud->caCertificatePem());
        std::string base = s_cloud->url("/");
        s_camsim = new CamSimProcess(kProfiles, { "--rendezvous-key-file", keyFile, "--mqtt-host", "127.0.0.1",
            "--mqtt-port", std::to_string(s_broker->broker->port()), "--mqtt-ca", s_broker->caFile, "--mqtt-user",
            MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile, "--cloud-url", base.substr(0, base.size() - 1),
            "--cloud-ca", cloudCa });
    }
    static void TearDownTestSuite()
    {
        delete s_camsim;
        s_camsim = nullptr;
        delete s_cloud;
        s_cloud = nullptr;
        delete s_broker;
        s_broker = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_camsim && s_camsim->ok()) << (s_camsim ? s_camsim->ready().toJSON() : "no broker");
        devicekit::resetKit();
        CameraModuleTest::SetUp();
        auto cache = JVHomeCacheService::sharedInstance();
        channel = devicekit::kitChannelTo(*s_broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        Value bell = devicekit::deviceJSON("bell_front", 2.2, kLocalKey);
        bell.set("name", "Front door bell");
        bell.set("skills", Value::dict({ { "p2pType", 2 } }));
        // The bell's snapshot point: the picture's address as hex text.
        bell.set("schema", Value::array({ Value::dict({ { "id", 154 }, { "code", "doorbell_pic" }, { "mode", "ro" },
                                              { "type", "obj" }, { "property", Value::dict({ { "type", "string" }, { "maxlen", 255 } }) } }) })
                               .toJSON());
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(bell) }, 1);
        cache->drain();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, *s_broker, "iOS_camera_module_doorbell", "bell_front"));
        JarvoSmartCamera::setConfigFetcher([](const std::string& devId, const std::string&, auto done) {
            Value p2p = Value::dict({ { "initStr", "127.0.0.1," + std::to_string(s_camsim->rendezvousPort()) },
                { "p2pKey", kRendezvousKey } });
            done(Value::dict({ { "id", devId }, { "p2pId", "BELL-000001" }, { "password", "pw-bell" },
                { "p2pSpecifiedType", 2 }, { "p2pConfig", p2p },
                { "audioAttributes", Value::dict({ { "hardwareCapability", Value::array({ 1, 2 }) },
                                         { "callMode", Value::array({ 2 }) } }) } }));
        });
        // Whatever an earlier test left the bell in.
        s_camsim->control("bell_front", Value::dict({ { "busy", false }, { "hold", Value::null() }, { "refuseOps", Value::array() } }));
        calls = s_camsim->reports("call").size();
    }
    void TearDown() override
    {
        CameraModuleTest::TearDown();
        JarvoSmartCamera::setConfigFetcher(nullptr);
        NSRunLoop::runUntilIdle();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::resetKit();
    }

    // A plain ring with no picture of the visitor: what the overlay does
    // before and without one.
    static Value plainRing() { return Value::dict({ { "ring", "doorbell" }, { "snapshot", Value::null() } }); }

    // camsim's MQTT device may still be joining the broker: the ring is
    // sent again only while camsim says it could not send it, so the app
    // never hears one ring twice.
    bool ring(Value command, const std::function<bool()>& heard)
    {
        bool sent = false;
        for (int attempt = 0; attempt < 2000 && !sent; ++attempt)
            sent = s_camsim->control("bell_front", command)["rang"].boolValue();
        return sent && NSRunLoop::runUntil(heard, 30);
    }
    // The call events camsim got since the test began (the test's own
    // markers left out).
    std::vector<std::string> callEvents()
    {
        std::vector<std::string> events;
        auto all = s_camsim->reports("call");
        for (std::size_t i = calls; i < all.size(); ++i) {
            EXPECT_EQ(all[i]["devId"].stringValue(), "bell_front");
            if (!all[i]["event"].stringValue().starts_with("marker"))
                events.push_back(all[i]["event"].stringValue());
        }
        return events;
    }
    // Returns once every ring the bell sent before has reached the module:
    // a ring of a kind the module ignores comes after them the same way.
    bool bellToAppDrained()
    {
        std::string marker = "marker-" + std::to_string(++markers);
        bool seen = false;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMQTTMessageNotification,
            [&](const NSNotification& n) { seen = seen || JVNotificationPayload::valueOf(n)["etype"].stringValue() == marker; });
        bool sent = s_camsim->control("bell_front", Value::dict({ { "ring", marker } }))["rang"].boolValue();
        bool done = sent && NSRunLoop::runUntil([&] { return seen; }, 30);
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        return done;
    }
    // Returns once everything the app sent the bell before has reached
    // camsim: a marker event of the test's own comes after it.
    bool appToBellDrained()
    {
        std::string marker = "marker-" + std::to_string(++markers);
        JarvoSmartDevice::deviceWithDeviceId("bell_front")->publishCustomMessageWithData(
            Value::dict({ { "type", "ac_doorbell" }, { "data", Value::dict({ { "event", marker }, { "devId", "bell_front" } }) } }),
            308, nullptr, nullptr);
        return s_camsim->pump([&] {
            for (const auto& r : s_camsim->reports("call"))
                if (r["event"].stringValue() == marker)
                    return true;
            return false;
        }, 30);
    }
    bool waitForEvents(std::size_t count)
    {
        return s_camsim->pump([&] { return callEvents().size() >= count; }, 30);
    }
    std::int64_t now() const { return std::int64_t(NSDate::now().timeIntervalSince1970()); }
    // A full-screen call is up (a closed one may linger until its camera
    // has let go).
    bool callShowing() const
    {
        auto call = module->acCallView();
        return call && call->isInCall();
    }
    std::shared_ptr<JarvoSmartCameraCallViewController> ringingCall()
    {
        std::shared_ptr<JarvoSmartCameraCallViewController> call;
        auto before = module->acCallView();
        bool rang = ring(Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }), [&] {
            call = module->acCallView();
            return call != nullptr && call != before;
        });
        if (!rang)
            return nullptr;
        settle();
        // The preview runs: the call may be taken.
        if (!NSRunLoop::runUntil([&] { return call->acceptButton()->isEnabled(); }, 30))
            return nullptr;
        return call;
    }
    // Moves the clock on by `seconds` as a user waits on the call screen:
    // the bell's picture goes on arriving, each step only once a new frame
    // came (a clock that ran ahead of the bell would end the link as silent).
    bool watch(JarvoSmartCameraCallViewController& call, double seconds)
    {
        auto video = call.camera() ? call.camera()->videoView() : nullptr;
        auto renderer = video && !video->subviews().empty()
            ? std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front())
            : nullptr;
        if (!renderer)
            return false;
        for (double waited = 0; waited < seconds - 1e-9;) {
            if (!NSRunLoop::runUntil([&] { return renderer->queuedFrameCount() > 1; }, 30))
                return false;
            double step = std::min(0.25, seconds - waited);
            clock->advance(step);
            waited += step;
            NSRunLoop::runUntilIdle();
        }
        return true;
    }
    UIImagePtr snapshot()
    {
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        return ViewRenderer::snapshot(*window, 2);
    }

    static inline MqttTestBroker* s_broker = nullptr;
    static inline CamSimProcess* s_camsim = nullptr;
    static inline LocalCloud* s_cloud = nullptr;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::size_t calls { 0 };
    int markers { 0 };
};

} // namespace

TEST_F(Doorbell, APlainRingShowsTheOverlayWithTheBellsSnapshotUntilItsTimeOut)
{
    std::shared_ptr<JVCameraCallView> overlay;
    ASSERT_TRUE(ring(plainRing(), [&] { return (overlay = module->callView()) != nullptr; }));
    EXPECT_EQ(overlay->superview(), window) << "it covers the key window";
    EXPECT_EQ(overlay->titleLabel()->text(), "Front door bell");
    EXPECT_EQ(overlay->thumbView()->cellStatus(), 0);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "doorbell_overlay"));

    // The bell's snapshot comes as data point 154, its address in hex; an
    // http address is loaded over https.
    s_camsim->control("bell_front", Value::dict({ { "snapshot", "http://127.0.0.1:9/visitor.jpg" } }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !overlay->thumbView()->thumbImageUrl().empty(); }, 30));
    EXPECT_EQ(overlay->thumbView()->thumbImageUrl(), "https://127.0.0.1:9/visitor.jpg");
    double before = clock->monotonicNow();
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return overlay->thumbView()->cellStatus() == 2; }, 0.05, 30))
        << "nothing answers there: the failure shows (status " << overlay->thumbView()->cellStatus() << ")";
    double waited = clock->monotonicNow() - before;

    // Another ring while it shows is not a second overlay.
    s_camsim->control("bell_front", plainRing());
    ASSERT_TRUE(bellToAppDrained());
    EXPECT_EQ(module->callView(), overlay);

    clock->advance(14 - waited);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(module->callView(), overlay);
    clock->advance(1.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(module->callView(), nullptr) << "closed by its 15 s time-out";
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(Doorbell, APlainRingShowsWhoRangFromThePictureTheBellHandedTheCloud)
{
    // camsim signs its upload with the real time, which the cloud checks.
    clock->setWallTime(double(std::time(nullptr)));
    auto sdk = JarvoSmartSDK::sharedInstance();
    sdk->setAdditionalTrustedCertificatesPEM(s_cloud->caCertificatePem());
    sdk->setHostAddressOverrides(s_cloud->hostAddressOverrides());
    JVWebImageAppSession::install();
    struct Untrust {
        ~Untrust()
        {
            JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
            JVWebImageManager::sharedManager()->memoryCache()->removeAll();
            JarvoSmartSDK::sharedInstance()->setAdditionalTrustedCertificatesPEM("");
            JarvoSmartSDK::sharedInstance()->setHostAddressOverrides({});
        }
    } untrust;

    std::shared_ptr<JVCameraCallView> overlay;
    ASSERT_TRUE(ring(Value::dict({ { "ring", "doorbell" } }), [&] { return (overlay = module->callView()) != nullptr; }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !overlay->thumbView()->thumbImageUrl().empty(); }, 30))
        << "the bell names its picture as point 154";
    EXPECT_TRUE(overlay->thumbView()->thumbImageUrl().starts_with(s_cloud->url("/storage/ipc-ring/bell_front/")))
        << overlay->thumbView()->thumbImageUrl();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return overlay->thumbView()->cellStatus() != 0; }, 30));
    ASSERT_EQ(overlay->thumbView()->cellStatus(), 1) << "the picture loads";
    auto picture = overlay->thumbView()->imageView()->image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixelHeight(), 360);
    EXPECT_FALSE(overlay->thumbView()->imageView()->isHidden());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "doorbell_overlay_visitor", testsupport::kVideoPictureLevels));
}

TEST_F(Doorbell, EveryRingLeavesADoorbellMessageInTheCloud)
{
    // camsim signs its upload with the real time, which the cloud checks.
    clock->setWallTime(double(std::time(nullptr)));
    // The ring's own message: rings of earlier tests may still be on
    // their way, stamped before this one; those already told are not it.
    std::set<std::string> told;
    auto messageOfRing = [&](std::int64_t rangAt) -> std::optional<Value> {
        for (const auto& r : s_camsim->reports("upload"))
            if (r["event"].stringValue() == "doorbell" && r["status"].intValue() == 200 && !told.contains(r["id"].stringValue()))
                if (auto m = s_cloud->store().document(CloudCameraMessages::kMessages, r["id"].stringValue());
                    m && (*m)["msgSrcId"].stringValue() == "bell_front" && (*m)["time"].intValue() >= rangAt)
                    return m;
        return std::nullopt;
    };
    struct Case {
        const char* what;
        Value ring;
    } cases[] = {
        // (A ring that brings its own picture would take the visitors'
        // turn that the picture test above pins.)
        { "a plain ring", plainRing() },
        { "an AC bell's ring", Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& r : s_camsim->reports("upload"))
            told.insert(r["id"].stringValue());
        std::int64_t rangAt = std::int64_t(std::time(nullptr));
        ASSERT_TRUE(ring(c.ring, [] { return true; }));
        std::optional<Value> message;
        ASSERT_TRUE(s_camsim->pump([&] { return (message = messageOfRing(rangAt)).has_value(); }, 120));
        told.insert((*message)["id"].stringValue());
        EXPECT_EQ((*message)["msgCode"].stringValue(), CloudCameraMessages::codeOf("doorbell"));
        EXPECT_FALSE((*message)["attachPics"].stringValue().empty()) << "with the picture of the door";
    }
}

// How much wider than tall the white handset on a call button is: a
// handset lying on its cradle is flat, a lifted one stands up.
double handsetWidthOverHeight(const UIImagePtr& image)
{
    int left = image->pixelWidth(), right = -1, top = image->pixelHeight(), bottom = -1;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            std::uint32_t p = image->pixelAt(x, y);
            if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return right < left ? 0 : double(right - left + 1) / double(bottom - top + 1);
}

TEST_F(Doorbell, AnswerAndDeclineEachShowTheirOwnHandset)
{
    std::shared_ptr<JVCameraCallView> overlay;
    ASSERT_TRUE(ring(plainRing(), [&] { return (overlay = module->callView()) != nullptr; }));
    auto answer = overlay->acceptButton()->imageForState(UIControlStateNormal);
    auto decline = overlay->refuseButton()->imageForState(UIControlStateNormal);
    ASSERT_TRUE(answer && decline);
    EXPECT_GT(handsetWidthOverHeight(decline), 1.8) << "declining lays the handset down";
    EXPECT_LT(handsetWidthOverHeight(answer), 1.2) << "answering lifts it";
}

TEST_F(Doorbell, NoOverlayOverAPanelOrWhileTheAppIsNotActive)
{
    auto panel = std::make_shared<JVBaseCameraViewController>();
    nav->pushViewController(panel, false);
    settle();
    // The ring reaches the app (a full-screen call shows) but no overlay.
    std::shared_ptr<JarvoSmartCameraCallViewController> call;
    ASSERT_TRUE(ring(Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }), [&] { return (call = module->acCallView()) != nullptr; }));
    settle();
    EXPECT_EQ(module->callView(), nullptr) << "no overlay over a panel page";
    call->hide();
    settle();
    call.reset();
    s_camsim->control("bell_front", plainRing());
    ASSERT_TRUE(bellToAppDrained());
    EXPECT_EQ(module->callView(), nullptr);
    nav->popViewControllerAnimated(false);
    settle();

    UIApplication::sharedApplication()->resignActive();
    s_camsim->control("bell_front", plainRing());
    s_camsim->control("bell_front", Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }));
    ASSERT_TRUE(bellToAppDrained());
    EXPECT_EQ(module->callView(), nullptr);
    EXPECT_FALSE(callShowing());
    UIApplication::sharedApplication()->becomeActive();

    // A ring whose 25 s are over, or one without its time, shows nothing.
    s_camsim->control("bell_front", Value::dict({ { "ring", "ac_doorbell" }, { "time", now() - 30 } }));
    s_camsim->control("bell_front", Value::dict({ { "ring", "ac_doorbell" }, { "time", Value::null() } }));
    ASSERT_TRUE(bellToAppDrained());
    EXPECT_FALSE(callShowing());
}

TEST_F(Doorbell, TakingTheCallTellsTheBellAndKeepsItInformedUntilTheBackgroundHangsUp)
{
    auto& service = JarvoSmartCameraService::sharedService();
    service.setAudioMode_forCamera(1, "bell_front");
    auto call = ringingCall();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(service.audioModeForCamera("bell_front"), JarvoSmartCameraCallViewController::kTwoWayTalk);
    EXPECT_TRUE(call->isEnlarged()) << "the preview fills the screen's height";
    // The bell's picture is held at one time, so the screen draws the same.
    s_camsim->control("bell_front", Value::dict({ { "hold", 1'766'880'000'000 } }));
    // The view draws each frame camsim sends on its display link, on the
    // clock: twenty frames, so the held picture has replaced any earlier one
    // and the encoder has settled on it.
    auto video = call->camera()->videoView();
    ASSERT_TRUE(video && !video->subviews().empty());
    auto renderer = std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front());
    ASSERT_NE(renderer, nullptr);
    // The view keeps the frame it shows queued; wait each time for one more.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return renderer->queuedFrameCount() > 1; }, 30));
        clock->advance(1 / 15.0);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_NE(renderer->presentedImage(), nullptr);
    // The waiting dots count on across call screens: drawn at three.
    for (int tick = 0; tick < 3 && !call->tipLabel()->text().ends_with("..."); ++tick)
        clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "doorbell_call_ringing", testsupport::kVideoPictureLevels));
    s_camsim->control("bell_front", Value::dict({ { "hold", Value::null() } }));
    ASSERT_TRUE(appToBellDrained());
    EXPECT_TRUE(callEvents().empty()) << "nothing is said while it rings";

    ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
    ASSERT_TRUE(waitForEvents(1));
    settle(0.1);
    EXPECT_EQ(callEvents(), std::vector<std::string> { "accept" });
    EXPECT_TRUE(call->isAccepted());
    EXPECT_TRUE(call->acceptButton()->isHidden());
    EXPECT_FALSE(call->hangUpButton()->isHidden());
    EXPECT_EQ(call->nameLabel()->text(), "Front door bell") << "the call names its bell";
    ASSERT_FALSE(call->muteButton()->isHidden());
    ASSERT_FALSE(call->talkButton()->isHidden());
    EXPECT_FALSE(call->durationLabel()->isHidden());
    EXPECT_EQ(call->durationLabel()->text(), "00:00");
    EXPECT_EQ(call->talkButton()->currentTitle().value_or(""), "End talk");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !call->camera()->isMuted(); }, 30)) << "a taken call is heard";
    ASSERT_TRUE(UITestDriver::tapView(*call->muteButton()));
    EXPECT_TRUE(NSRunLoop::runUntil([&] {
        return call->muteButton()->currentTitle().value_or("") == jv_localized("ipc_video_call_unmute");
    }, 30));
    EXPECT_TRUE(call->camera()->isMuted());
    ASSERT_TRUE(UITestDriver::tapView(*call->talkButton()));
    EXPECT_FALSE(call->camera()->isTalking());
    EXPECT_EQ(call->talkButton()->currentTitle().value_or(""), "Talk");
    ASSERT_TRUE(UITestDriver::tapView(*call->talkButton()));
    EXPECT_TRUE(NSRunLoop::runUntil([&] {
        return call->talkButton()->currentTitle().value_or("") == jv_localized("ipc_panel_v3_end_talk");
    }, 30));
    EXPECT_TRUE(call->camera()->isTalking());

    // The ring's 25 s no longer apply to a taken call. (The picture stops
    // first: drawn on every display-link frame of a minute of clock, it
    // would only cost time.)
    call->camera()->stopPreview();
    clock->advance(10);
    ASSERT_TRUE(waitForEvents(2));
    clock->advance(10);
    ASSERT_TRUE(waitForEvents(3));
    clock->advance(10);
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_EQ(callEvents(), (std::vector<std::string> { "accept", "heartbeat", "heartbeat", "heartbeat" }));
    EXPECT_TRUE(call->isInCall());
    EXPECT_EQ(call->durationLabel()->text(), "00:30") << "the call's time on the clock";

    // Back within 5 s keeps the call; 5 s away hangs up.
    auto app = UIApplication::sharedApplication();
    app->enterBackground();
    clock->advance(4);
    app->enterForeground();
    app->becomeActive();
    clock->advance(2);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(call->isAccepted());
    app->enterBackground();
    clock->advance(5.1);
    ASSERT_TRUE(waitForEvents(6));
    EXPECT_EQ(callEvents(), (std::vector<std::string> { "accept", "heartbeat", "heartbeat", "heartbeat", "heartbeat", "stop" }));
    EXPECT_FALSE(call->isInCall());
    EXPECT_EQ(call->presentingViewController(), nullptr) << "closed";
    app->enterForeground();
    app->becomeActive();
    clock->advance(30);
    ASSERT_TRUE(appToBellDrained());
    EXPECT_EQ(callEvents().size(), 6u) << "no heartbeat after the screen closed";
    call.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(service.audioModeForCamera("bell_front"), 1) << "the talk mode from before the ring";
}

// The bell's picture zooms, on the clock, until it fills the screen's
// height once it runs; a double tap zooms back to the whole picture and in
// again, a pinch zooms within the same limits, and at every zoom the
// picture stays at the screen's middle.
TEST_F(Doorbell, ThePictureZoomsToTheScreensHeightAndBackOnADoubleTap)
{
    auto call = ringingCall();
    ASSERT_NE(call, nullptr);
    auto scroll = call->videoContainer();
    auto video = call->camera()->videoView();
    ASSERT_TRUE(video);
    CGRect screen = call->view()->bounds();
    double W = screen.size.width, H = screen.size.height, videoH = W * 9 / 16;
    EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), H / videoH);
    settle();
    auto expectZoom = [&](double zoom, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(scroll->zoomScale(), zoom, 1e-6);
        EXPECT_NEAR(video->frame().size.height, videoH * zoom, 0.01);
        EXPECT_NEAR(video->frame().size.width, W * zoom, 0.01);
        EXPECT_NEAR(video->center().y, H / 2, 0.01) << "held at the middle";
    };
    expectZoom(H / videoH, "the preview fills the height");
    EXPECT_TRUE(call->isEnlarged());
    EXPECT_NEAR(scroll->contentOffset().x, (W * H / videoH - W) / 2, 0.5) << "about the picture's middle";

    CGPoint middle = *UITestDriver::tapPointOfView(*scroll);
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle, 2));
    clock->advance(0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(scroll->zoomScale(), 1) << "the way back is animated";
    EXPECT_LT(scroll->zoomScale(), H / videoH);
    settle();
    expectZoom(1, "a double tap shows the whole picture");
    EXPECT_FALSE(call->isEnlarged());

    ASSERT_TRUE(UITestDriver::pinch(middle, 60, 90));
    settle();
    EXPECT_GT(scroll->zoomScale(), 1.2) << "two fingers zoom in";
    EXPECT_NEAR(video->center().y, H / 2, 0.01);
    ASSERT_TRUE(UITestDriver::pinch(middle, 60, 600));
    settle();
    EXPECT_NEAR(scroll->zoomScale(), H / videoH, 1e-6) << "no further than the screen's height";

    ASSERT_TRUE(UITestDriver::tapAtPoint(middle, 2));
    settle();
    expectZoom(H / videoH, "a double tap zooms in again");
    EXPECT_TRUE(call->isEnlarged());
}

TEST_F(Doorbell, HangingUpSendsOneStopAndRefusingSendsNothing)
{
    auto call = ringingCall();
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
    ASSERT_TRUE(waitForEvents(1));
    settle(0.1);
    ASSERT_TRUE(UITestDriver::tapView(*call->hangUpButton()));
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(callEvents(), (std::vector<std::string> { "accept", "stop" }));
    EXPECT_FALSE(call->isInCall());
    settle();

    auto second = ringingCall();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(nav->presentedViewController(), second);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Decline"));
    settle();
    EXPECT_FALSE(second->isInCall());
    EXPECT_EQ(nav->presentedViewController(), nullptr) << "the screen is gone";
    EXPECT_EQ(UITestDriver::findViewWithText("Doorbell ringing"), nullptr);
    ASSERT_TRUE(appToBellDrained());
    EXPECT_EQ(callEvents().size(), 2u) << "a refused ring tells the bell nothing";
}

TEST_F(Doorbell, TheRingToneSoundsAsAScreenShowsAndFallsSilentWhenTheUserAnswers)
{
    auto audio = MemoryAudioPlayback::installAsDefault();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    struct Reset {
        ~Reset() { NSBundle::setMainBundle(nullptr); }
    } reset;
    auto tone = JVDoorbellRingTone::load();
    ASSERT_NE(tone, nullptr) << "the app ships a tone it can play";
    EXPECT_NEAR(tone->seconds(), 1.8, 0.01);
    // The tone's sinks, apart from the camera's own sound.
    auto tones = [&] {
        std::vector<std::shared_ptr<MemoryAudioPlayback>> out;
        for (const auto& sink : audio->sinks())
            if (sink->sampleRate() == 22050)
                out.push_back(sink);
        return out;
    };
    struct Case {
        const char* screen;
        std::function<void()> answer;
    };
    std::shared_ptr<JarvoSmartCameraCallViewController> call;
    std::shared_ptr<JVCameraCallView> overlay;
    Case cases[] = {
        { "the call, taken", [&] {
             call = ringingCall();
             ASSERT_NE(call, nullptr);
             ASSERT_EQ(tones().size(), 1u);
             EXPECT_TRUE(call->warningSound()->isPlaying());
             ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
             ASSERT_TRUE(waitForEvents(1));
             settle(0.1);
         } },
        { "the call, declined", [&] {
             call = ringingCall();
             ASSERT_NE(call, nullptr);
             ASSERT_TRUE(UITestDriver::tapViewWithText("Decline"));
         } },
        { "the overlay, declined", [&] {
             ASSERT_TRUE(ring(plainRing(), [&] { return (overlay = module->callView()) != nullptr; }));
             ASSERT_TRUE(overlay->warningSound());
             EXPECT_TRUE(overlay->warningSound()->isPlaying());
             settle();
             ASSERT_TRUE(UITestDriver::tapView(*overlay->refuseButton()));
         } },
    };
    std::size_t made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        c.answer();
        if (HasFatalFailure())
            return;
        auto sinks = tones();
        ASSERT_EQ(sinks.size(), made + 1) << "one tone per screen";
        made = sinks.size();
        auto sink = sinks.back();
        ASSERT_EQ(sink->chunks().size(), 1u) << "once";
        EXPECT_TRUE(sink->stopped()) << "silent once answered";
        EXPECT_EQ(sink->queuedSeconds(), 0);
        EXPECT_LT(sink->chunks()[0].samples.size(), std::size_t(22050 * 1.8)) << "cut short";
        EXPECT_GT(sink->chunks()[0].samples.size(), 0u);
        if (call && call->isInCall()) {
            std::size_t before = callEvents().size();
            ASSERT_TRUE(UITestDriver::tapView(*call->hangUpButton()));
            ASSERT_TRUE(waitForEvents(before + 1));
        }
        settle();
        call.reset();
    }
}

TEST_F(Doorbell, DecliningWhileTheCallStillSlidesInClosesIt)
{
    std::shared_ptr<JarvoSmartCameraCallViewController> call;
    ASSERT_TRUE(ring(Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }),
        [&] { return (call = module->acCallView()) != nullptr; }));
    struct Moment {
        const char* when;
        double after;
    } moments[] = { { "at once", 0 }, { "mid-slide", 0.1 } };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.when);
        if (m.after > 0) {
            call.reset();
            settle(30);
            ASSERT_TRUE(ring(Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }),
                [&] { return (call = module->acCallView()) != nullptr && call->isInCall(); }));
            clock->advance(m.after);
            NSRunLoop::runUntilIdle();
        }
        ASSERT_TRUE(call->isInCall());
        call->refuseAction();
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(call->isInCall());
        EXPECT_EQ(nav->presentedViewController(), nullptr) << "the screen is gone a second after Decline";
        EXPECT_EQ(call->view()->window(), nullptr);
        EXPECT_FALSE(call->warningSound() && call->warningSound()->isPlaying());
    }
}

TEST_F(Doorbell, ARingTakenElsewhereClosesWithANoticeWhenTheUserTriesToTakeIt)
{
    auto call = ringingCall();
    ASSERT_NE(call, nullptr);
    s_camsim->control("bell_front", Value::dict({ { "answeredElsewhere", true } }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return call->isAcceptByOther(); }, 30));
    EXPECT_TRUE(call->isInCall()) << "nothing shows until the user acts";
    auto accept = UITestDriver::tapPointOfView(*call->acceptButton());
    ASSERT_TRUE(accept);
    ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
    settle(0.5);
    EXPECT_TRUE(UITestDriver::findViewWithText("Someone else has answered") != nullptr);
    EXPECT_TRUE(call->isInCall());
    // The notice lets taps through; a second one on accept adds nothing.
    (void)UITestDriver::tapAtPoint(*accept);
    settle(0.5);
    EXPECT_EQ(UITestDriver::findViewsWithText("Someone else has answered").size(), 1u);
    settle(1.5);
    EXPECT_FALSE(call->isInCall());
    ASSERT_TRUE(appToBellDrained());
    EXPECT_TRUE(callEvents().empty()) << "another phone's call is not told anything";
}

TEST_F(Doorbell, TheRingEndsByItselfAtItsTimeOut)
{
    auto call = ringingCall();
    ASSERT_NE(call, nullptr);
    // The ring came this second: 25 s from its time, less what passed.
    auto before = JarvoSmartCameraCallViewController::waitingCounter();
    clock->advance(23);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(call->isInCall());
    // The waiting dots moved on twice a second, from where the last call
    // screen of the process left them.
    auto after = JarvoSmartCameraCallViewController::waitingCounter();
    EXPECT_EQ(after - before, 46u);
    static const char* dots[] = { ".", "..", "..." };
    EXPECT_EQ(call->tipLabel()->text(), "Someone is at the door" + std::string(dots[(after - 1) % 3]));
    clock->advance(2.1);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(call->isInCall());
    EXPECT_EQ(call->presentingViewController(), nullptr);
}

TEST_F(Doorbell, AFailedConnectionLeavesOnlyRefuseAndRetryUntilTheRetryPreviews)
{
    s_camsim->control("bell_front", Value::dict({ { "busy", true } }));
    std::shared_ptr<JarvoSmartCameraCallViewController> call;
    ASSERT_TRUE(ring(Value::dict({ { "ring", "ac_doorbell" }, { "time", now() } }), [&] { return (call = module->acCallView()) != nullptr; }));
    settle();
    // The bell's refusal ends the link once its grace on the clock has passed.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !call->retryButton()->isHidden(); }, 0.05, 30))
        << "the busy bell refuses the link";
    EXPECT_FALSE(call->errorLabel()->isHidden());
    EXPECT_FALSE(call->acceptButton()->isEnabled());
    EXPECT_EQ(call->videoContainer()->accessibilityLabel(), "") << "no picture to tell of";
    call->acceptAction();
    EXPECT_FALSE(call->isAccepted()) << "no call before the preview runs";
    s_camsim->control("bell_front", Value::dict({ { "busy", false } }));
    ASSERT_TRUE(UITestDriver::tapView(*call->retryButton()));
    EXPECT_TRUE(call->retryButton()->isHidden());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return call->acceptButton()->isEnabled(); }, 30));
    EXPECT_TRUE(call->errorLabel()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityLabel("The bell's live picture"))
        << "the picture says the call can be taken";
    ASSERT_TRUE(appToBellDrained());
    EXPECT_TRUE(callEvents().empty());
}

// The bell refuses what the call asks of it: a refused talk leaves the
// screen ringing with Answer to try again and tells the bell nothing; a
// call whose sound the bell refuses to turn on offers a retry that hears it.
TEST_F(Doorbell, ARefusedTalkKeepsRingingAndARefusedSoundOffersARetry)
{
    s_camsim->control("bell_front", Value::dict({ { "refuseOps", Value::array({ "talk.start" }) } }));
    auto call = ringingCall();
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return UITestDriver::findViewWithText(jv_localized("ipc_video_call_intercom_failed")) != nullptr;
    }, 30)) << "the refusal is said";
    EXPECT_TRUE(call->acceptButton()->isUserInteractionEnabled()) << "Answer can be tried again";
    EXPECT_FALSE(call->acceptButton()->isHidden());
    EXPECT_FALSE(call->isAccepted());
    EXPECT_TRUE(call->isInCall()) << "still ringing";
    ASSERT_TRUE(appToBellDrained());
    EXPECT_TRUE(callEvents().empty()) << "no call to tell of";
    settle(2.5);

    s_camsim->control("bell_front", Value::dict({ { "refuseOps", Value::array({ "audio" }) } }));
    ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(callEvents(), std::vector<std::string> { "accept" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !call->soundButton()->isHidden(); }, 30)) << "the sound stayed off";
    EXPECT_EQ(call->soundButton()->currentTitle().value_or(""), jv_localized("ipc_video_call_audio_failed"));
    EXPECT_TRUE(call->camera()->isMuted());

    s_camsim->control("bell_front", Value::dict({ { "refuseOps", Value::array() } }));
    ASSERT_TRUE(UITestDriver::tapView(*call->soundButton()));
    EXPECT_TRUE(call->soundButton()->isHidden());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !call->camera()->isMuted(); }, 30)) << "the retry turns the sound on";
    EXPECT_TRUE(call->soundButton()->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*call->hangUpButton()));
    ASSERT_TRUE(waitForEvents(2));
}

TEST_F(Doorbell, TheAppTerminatingDuringACallTellsTheBellStop)
{
    auto ringing = ringingCall();
    ASSERT_NE(ringing, nullptr);
    // Still ringing: terminating says nothing (and lets the camera go).
    NSNotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification);
    ASSERT_TRUE(appToBellDrained());
    EXPECT_TRUE(callEvents().empty());
    EXPECT_FALSE(ringing->camera()->isConnected());
    ringing->hide();
    settle();
    ringing.reset();

    auto taken = ringingCall();
    ASSERT_NE(taken, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*taken->acceptButton()));
    ASSERT_TRUE(waitForEvents(1));
    NSNotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(callEvents(), (std::vector<std::string> { "accept", "stop" }));
}

// A ring over a camera page the user came back to from a page above it:
// whenever within the ring's time the user answers, the call is taken on
// its own screen and the page stays under it.
TEST_F(Doorbell, ARingOverACameraPageCameBackToIsTakenWhenAnsweredLate)
{
    auto panel = std::make_shared<JVBaseCameraViewController>();
    panel->setDevId("bell_front");
    nav->pushViewController(panel, false);
    settle();
    auto above = std::make_shared<JVBaseCameraViewController>();
    above->setDevId("bell_front");
    nav->pushViewController(above, false);
    settle();
    nav->popViewControllerAnimated(true);
    settle();
    ASSERT_EQ(nav->topViewController(), panel);
    // Around the heartbeat's 10 s and the overlay's 15 s, within the ring's 25 s.
    std::size_t events = 0;
    for (double wait : { 0.5, 9.9, 10.0, 10.1, 14.9, 15.1 }) {
        auto call = ringingCall();
        ASSERT_NE(call, nullptr) << wait;
        ASSERT_TRUE(watch(*call, wait)) << wait;
        ASSERT_TRUE(callShowing()) << wait;
        EXPECT_TRUE(call->camera()->isConnected()) << wait;
        ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton())) << wait;
        ASSERT_TRUE(waitForEvents(++events)) << wait;
        settle(0.1);
        EXPECT_TRUE(call->isAccepted()) << wait;
        EXPECT_TRUE(callShowing()) << wait;
        EXPECT_EQ(nav->presentedViewController(), call) << wait << ": the call's screen is up";
        EXPECT_EQ(nav->topViewController(), panel) << wait << ": the page stays under it";
        ASSERT_TRUE(UITestDriver::tapView(*call->hangUpButton())) << wait;
        ASSERT_TRUE(waitForEvents(++events)) << wait;
        settle();
    }
    EXPECT_EQ(callEvents().size(), events);
}

// A ring answered near the end of its 25 s (late to reach the app, or
// answered late): the talk's start may outlast the ring. The ring's end
// does not take the screen from a user who answered in time; the bell's
// answer to the talk decides: the call runs, or a refused talk closes the
// screen, the ring being over.
TEST_F(Doorbell, AnAnswerTappedBeforeTheRingsEndIsNotLostToIt)
{
    for (bool talks : { true, false }) {
        std::shared_ptr<JarvoSmartCameraCallViewController> call;
        auto before = module->acCallView();
        // Rung 15 s before it reached the app: 10 s are left.
        ASSERT_TRUE(ring(Value::dict({ { "ring", "ac_doorbell" }, { "time", now() - 15 } }), [&] {
            call = module->acCallView();
            return call != nullptr && call != before;
        })) << talks;
        before.reset();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return call->acceptButton()->isEnabled(); }, 30)) << talks;
        std::size_t events = callEvents().size();
        ASSERT_TRUE(watch(*call, 8)) << talks;
        ASSERT_TRUE(callShowing()) << talks;
        s_camsim->control("bell_front", Value::dict({ { "holdAnswers", "talk.start" } }));
        ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton())) << talks;
        ASSERT_TRUE(s_camsim->pump([&] { return s_camsim->control("bell_front", Value::dict())["held"].intValue() > 0; }))
            << talks;
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(call->isAnswering()) << talks;
        // Past the ring's end while the bell has not answered the talk.
        ASSERT_TRUE(watch(*call, 4)) << talks;
        EXPECT_TRUE(callShowing()) << talks << ": the answered ring is still up";
        EXPECT_EQ(nav->presentedViewController(), call) << talks;

        s_camsim->control("bell_front", Value::dict({ { "releaseAnswers", talks ? 0 : -7 }, { "holdAnswers", "" } }));
        if (talks) {
            ASSERT_TRUE(waitForEvents(events + 1));
            settle(0.1);
            EXPECT_EQ(callEvents().back(), "accept");
            EXPECT_TRUE(call->isAccepted());
            EXPECT_TRUE(callShowing()) << "the call runs";
            EXPECT_FALSE(call->hangUpButton()->isHidden());
            ASSERT_TRUE(UITestDriver::tapView(*call->hangUpButton()));
            ASSERT_TRUE(waitForEvents(events + 2));
        } else {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return !callShowing(); }, 30)) << "a refused talk ends the ring that is over";
            ASSERT_TRUE(appToBellDrained());
            EXPECT_EQ(callEvents().size(), events) << "no call to tell of";
        }
        settle();
        EXPECT_EQ(nav->presentedViewController(), nullptr) << talks;
        call.reset();
        settle(2.5);
    }
}

// A camera page that leaves to the first page takes the call screen shown
// over it along: the call ends with it, as a hang-up once taken, and the
// next ring shows again.
TEST_F(Doorbell, ACallScreenClosedByAPageLeavingEndsTheCall)
{
    for (bool taken : { false, true }) {
        // A camera the home's lists do not hold: a shared-list update takes it away.
        auto panel = std::make_shared<JVBaseCameraViewController>();
        panel->setDevId("camera_gone");
        nav->pushViewController(panel, false);
        settle();
        auto call = ringingCall();
        ASSERT_NE(call, nullptr) << taken;
        std::size_t before = callEvents().size();
        if (taken) {
            ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
            ASSERT_TRUE(waitForEvents(before + 1));
            settle(0.1);
            ASSERT_TRUE(call->isAccepted());
        }
        NSNotificationCenter::defaultCenter().post(kNotificationSharedListUpdate);
        settle();
        EXPECT_EQ(nav->viewControllers().size(), 1u) << taken << ": the page left";
        EXPECT_EQ(nav->presentedViewController(), nullptr) << taken;
        EXPECT_FALSE(callShowing()) << taken << ": the call ended with its screen";
        if (taken) {
            ASSERT_TRUE(waitForEvents(before + 2));
            EXPECT_EQ(callEvents().back(), "stop");
        }
        clock->advance(JarvoSmartCameraCallViewController::kHeartbeat * 2);
        ASSERT_TRUE(appToBellDrained());
        EXPECT_EQ(callEvents().size(), before + (taken ? 2 : 0)) << taken << ": no heartbeat after it ended";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        call.reset();
        auto next = ringingCall();
        ASSERT_NE(next, nullptr) << taken << ": the next ring shows";
        next->hide();
        settle();
    }
}

// However the call screen goes without being closed by hand, the call ends
// with it once: a taken call tells the bell "stop" and its heartbeats end,
// a ringing one is refused, and the next ring shows. Signing out tells
// the modules and then puts a new root in the window; a root replaced on
// its own releases the screen with the page that presented it.
TEST_F(Doorbell, ACallScreenGoneWithTheWindowsRootEndsTheCallOnce)
{
    auto notifies = module->registRespondsNotifies().value_or(std::vector<std::string> {});
    for (const auto& notify : notifies)
        JVModule::notifyService()->registResponder(module, notify);
    struct Way {
        const char* name;
        const char* notify;
        // Something still holds the old first page (and so the screen).
        bool oldRootKept;
    };
    const Way ways[] = {
        { "sign-out", JVModuleLoginNotifyProtocol::kUserDidLogOut, true },
        { "forced sign-out", JVModuleLoginNotifyProtocol::kUserDidForcedLogOut, false },
        { "root replaced", nullptr, false },
    };
    for (const auto& way : ways)
        for (bool taken : { false, true }) {
            std::string what = std::string(way.name) + (taken ? ", taken" : ", ringing");
            auto call = ringingCall();
            ASSERT_NE(call, nullptr) << what;
            std::size_t before = callEvents().size();
            if (taken) {
                ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton())) << what;
                ASSERT_TRUE(waitForEvents(before + 1)) << what;
                settle(0.1);
                ASSERT_TRUE(call->isAccepted()) << what;
            }
            std::weak_ptr<JarvoSmartCameraCallViewController> screen = call;
            call.reset();
            if (way.notify)
                JVModule::notifyService()->triggerNotify_withUserInfo(way.notify, Value());
            // The signed-out app's first page takes the window.
            auto firstPage = std::make_shared<UIViewController>();
            window->setRootViewController(firstPage);
            auto oldRoot = way.oldRootKept ? nav : nullptr;
            nav.reset();
            home.reset();
            settle();
            EXPECT_FALSE(callShowing()) << what << ": the call ended with its screen";
            ASSERT_EQ(window->subviews().size(), 1u) << what << ": nothing of the call stays over the first page";
            EXPECT_EQ(window->subviews().front(), firstPage->view()) << what;
            if (auto left = screen.lock()) {
                EXPECT_FALSE(left->isInCall()) << what;
            }
            if (taken) {
                ASSERT_TRUE(waitForEvents(before + 2)) << what << ": the bell hears the hang-up";
            }
            clock->advance(JarvoSmartCameraCallViewController::kHeartbeat * 2);
            ASSERT_TRUE(appToBellDrained()) << what;
            EXPECT_EQ(callEvents().size(), before + (taken ? 2 : 0)) << what << ": one stop, no heartbeat after it";
            if (taken) {
                EXPECT_EQ(callEvents().back(), "stop") << what;
            }
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            settle();
            auto next = ringingCall();
            ASSERT_NE(next, nullptr) << what << ": the next ring shows";
            next->hide();
            next.reset();
            nav = std::make_shared<JVNavigationController>();
            home = std::make_shared<UIViewController>();
            nav->pushViewController(home, false);
            window->setRootViewController(nav);
            settle();
        }
}

TEST(DoorbellCallDuration, ReadsMinutesAndSecondsThenHours)
{
    const std::pair<double, const char*> cases[] = {
        { -3, "00:00" }, { 0, "00:00" }, { 9.9, "00:09" }, { 61, "01:01" }, { 3599, "59:59" }, { 3600, "1:00:00" },
        { 3 * 3600 + 62, "3:01:02" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(JarvoSmartCameraCallViewController::durationText(seconds), text) << seconds;
}

// Every way out of the full-screen call, from the state it leaves: what
// the caller's completion hears (at most once: YES taken, NO refused or
// taken elsewhere, nothing when the ring just ends), what the bell is
// told, and that nothing of the call goes on once the screen is closed.
TEST_F(Doorbell, EachWayOutOfTheCallEndsItAsItShould)
{
    auto& service = JarvoSmartCameraService::sharedService();
    auto app = UIApplication::sharedApplication();
    struct Way {
        const char* name;
        // Starts from a screen just shown; leaves it (or not, when `stays`).
        std::function<void(JarvoSmartCameraCallViewController&)> leave;
        std::vector<bool> heard;
        std::vector<std::string> told;
        bool stays { false };
        // The bell refuses the link.
        bool busy { false };
    };
    auto previewing = [&](JarvoSmartCameraCallViewController& call) {
        return NSRunLoop::runUntil([&] { return call.acceptButton()->isEnabled(); }, 30);
    };
    auto linkRefused = [&](JarvoSmartCameraCallViewController& call) {
        return testsupport::waitMovingClock(*clock, [&] { return !call.retryButton()->isHidden(); }, 0.05, 30);
    };
    auto taken = [&](JarvoSmartCameraCallViewController& call) {
        if (!previewing(call) || !UITestDriver::tapView(*call.acceptButton()))
            return false;
        return NSRunLoop::runUntil([&] { return call.isAccepted(); }, 30) && waitForEvents(1);
    };
    // Answer tapped; the bell holds its answer to the talk.
    auto answering = [&](JarvoSmartCameraCallViewController& call) {
        s_camsim->control("bell_front", Value::dict({ { "holdAnswers", "talk.start" } }));
        if (!previewing(call) || !UITestDriver::tapView(*call.acceptButton()))
            return false;
        return s_camsim->pump([&] { return s_camsim->control("bell_front", Value::dict())["held"].intValue() > 0; })
            && call.isAnswering();
    };
    auto decline = [&](JarvoSmartCameraCallViewController&) {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("call_refuse"));
    };
    const Way ways[] = {
        { "declined while connecting", [&](auto& call) { decline(call); }, { false }, {} },
        { "declined after a refused link", [&](auto& call) {
             ASSERT_TRUE(linkRefused(call));
             decline(call);
         }, { false }, {}, false, true },
        { "declined while ringing", [&](auto& call) {
             ASSERT_TRUE(previewing(call));
             decline(call);
         }, { false }, {} },
        { "declined while the answer waits for the bell", [&](auto& call) {
             ASSERT_TRUE(answering(call));
             decline(call);
             s_camsim->control("bell_front", Value::dict({ { "releaseAnswers", 0 }, { "holdAnswers", "" } }));
             settle();
             EXPECT_EQ(UITestDriver::findViewWithText(jv_localized("ipc_video_call_intercom_failed")), nullptr)
                 << "a declined call says nothing of its talk";
         }, { false }, {} },
        { "the ring over while ringing", [&](auto& call) {
             ASSERT_TRUE(previewing(call));
             call.ringTimedOut();
         }, {}, {} },
        { "the ring over after a refused link", [&](auto& call) {
             ASSERT_TRUE(linkRefused(call));
             call.ringTimedOut();
         }, {}, {}, false, true },
        { "taken by another phone", [&](auto& call) {
             ASSERT_TRUE(previewing(call));
             s_camsim->control("bell_front", Value::dict({ { "answeredElsewhere", true } }));
             ASSERT_TRUE(NSRunLoop::runUntil([&] { return call.isAcceptByOther(); }, 30));
             ASSERT_TRUE(UITestDriver::tapView(*call.acceptButton()));
             settle(1.5);
             EXPECT_TRUE(call.isInCall()) << "the notice shows its 2 s";
             settle(1);
         }, { false }, {} },
        { "hung up", [&](auto& call) {
             ASSERT_TRUE(taken(call));
             ASSERT_TRUE(UITestDriver::tapView(*call.hangUpButton()));
         }, { true }, { "accept", "stop" } },
        { "5 s in the background", [&](auto& call) {
             ASSERT_TRUE(taken(call));
             app->enterBackground();
             clock->advance(4.9);
             NSRunLoop::runUntilIdle();
             EXPECT_TRUE(call.isInCall());
             clock->advance(0.2);
             NSRunLoop::runUntilIdle();
         }, { true }, { "accept", "stop" } },
        { "taken in the background", [&](auto& call) {
             ASSERT_TRUE(answering(call));
             app->enterBackground();
             s_camsim->control("bell_front", Value::dict({ { "releaseAnswers", 0 }, { "holdAnswers", "" } }));
             ASSERT_TRUE(waitForEvents(1));
             ASSERT_TRUE(call.isAccepted());
             clock->advance(4.9);
             NSRunLoop::runUntilIdle();
             EXPECT_TRUE(call.isInCall());
             clock->advance(0.2);
             NSRunLoop::runUntilIdle();
         }, { true }, { "accept", "stop" } },
        { "ringing in the background", [&](auto& call) {
             ASSERT_TRUE(previewing(call));
             app->enterBackground();
             clock->advance(6);
             NSRunLoop::runUntilIdle();
             EXPECT_TRUE(call.isInCall()) << "a ringing screen rings on";
             EXPECT_FALSE(call.acceptButton()->isHidden());
         }, {}, {}, true },
        { "the app terminating in a call", [&](auto& call) {
             ASSERT_TRUE(taken(call));
             NSNotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification);
         }, { true }, { "accept", "stop" }, true },
    };
    // A way that stops early leaves neither its screen nor the bell's held
    // answers to the next test.
    std::shared_ptr<JarvoSmartCameraCallViewController> call;
    struct Leave {
        std::shared_ptr<JarvoSmartCameraCallViewController>& call;
        ~Leave()
        {
            if (call)
                call->hide();
            s_camsim->control("bell_front", Value::dict({ { "busy", false }, { "releaseAnswers", 0 }, { "holdAnswers", "" } }));
            if (auto app = UIApplication::sharedApplication()) {
                app->enterForeground();
                app->becomeActive();
            }
        }
    } leave { call };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        service.setAudioMode_forCamera(1, "bell_front");
        s_camsim->control("bell_front", Value::dict({ { "busy", way.busy } }));
        // Outlives the test should it stop early with the screen still up.
        auto heard = std::make_shared<std::vector<bool>>();
        call = std::make_shared<JarvoSmartCameraCallViewController>("bell_front", [heard](bool took) { heard->push_back(took); });
        call->show();
        ASSERT_TRUE(call->isInCall());
        way.leave(*call);
        if (HasFatalFailure())
            return;
        if (way.told.size() > 1) {
            ASSERT_TRUE(waitForEvents(way.told.size()));
        }
        settle();
        EXPECT_EQ(call->isInCall(), way.stays);
        if (!way.stays) {
            EXPECT_EQ(nav->presentedViewController(), nullptr) << "the screen is gone";
            EXPECT_EQ(call->camera(), nullptr) << "its camera let go";
            // Nothing of the call goes on: no heartbeat, no second word.
            clock->advance(JarvoSmartCameraCallViewController::kHeartbeat * 2 + 1);
        }
        ASSERT_TRUE(appToBellDrained());
        EXPECT_EQ(callEvents(), way.told);
        EXPECT_EQ(*heard, way.heard);
        if (app->applicationState() == UIApplicationState::Background) {
            app->enterForeground();
            app->becomeActive();
        }
        if (way.stays)
            call->hide();
        settle();
        std::weak_ptr<JarvoSmartCameraCallViewController> gone = call;
        call.reset();
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(service.audioModeForCamera("bell_front"), 1) << "the talk mode from before the ring";
        EXPECT_EQ(*heard, way.heard) << "nothing more once released";
        s_camsim->control("bell_front", Value::dict({ { "busy", false }, { "holdAnswers", "" } }));
        calls = s_camsim->reports("call").size();
        settle(2.5);
    }
}

// The overlay's ways out: its action hears accepted YES only from Answer,
// NO from Decline and from its own 15 s, each once, and the overlay goes.
TEST_F(Doorbell, EachWayOutOfTheOverlayTellsItsActionOnce)
{
    struct Way {
        const char* name;
        std::function<void(JVCameraCallView&)> leave;
        bool accepted;
    };
    const Way ways[] = {
        { "answered", [](JVCameraCallView& overlay) { ASSERT_TRUE(UITestDriver::tapView(*overlay.acceptButton())); }, true },
        { "declined", [](JVCameraCallView& overlay) { ASSERT_TRUE(UITestDriver::tapView(*overlay.refuseButton())); }, false },
        { "its time up", [&](JVCameraCallView& overlay) {
             clock->advance(JVCameraCallView::kTimeOut - 0.1);
             NSRunLoop::runUntilIdle();
             EXPECT_EQ(overlay.superview(), window) << "up until its 15 s";
             clock->advance(0.2);
             NSRunLoop::runUntilIdle();
         }, false },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        auto heard = std::make_shared<std::vector<bool>>();
        auto overlay = std::make_shared<JVCameraCallView>(window->frame(), "bell_front",
            [heard](bool accepted) { heard->push_back(accepted); });
        overlay->show();
        // Laid out for taps, the clock still at its show.
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        ASSERT_EQ(overlay->superview(), window);
        way.leave(*overlay);
        if (HasFatalFailure()) {
            overlay->hide();
            return;
        }
        EXPECT_EQ(overlay->superview(), nullptr) << "gone";
        clock->advance(JVCameraCallView::kTimeOut + 1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(*heard, std::vector<bool> { way.accepted }) << "once";
    }
}
