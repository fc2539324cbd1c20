// The responder camera pages navigate out through, and the doorbell's two
// messages: the feedback route keeps a device's id and name inside their
// query values, the value-added pages carry the hardware id and load the
// site's address once per sign-in, the screenshot is the camera's stored
// cover or else an opaque black picture,
// the pairing step without the pairing service says it is not available;
// the scenes route carries the camera and is counted in the analytics;
// every other way out opens its page or service with the camera's values
// (the album's and the firmware check's theme, the grid's selection, the
// shortcut's outside page);
// and the ring and call messages as the app reads and writes them.

#include <gtest/gtest.h>

#include "features/camera/module/doorbell/JVCameraCallView.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "features/camera/module/doorbell/JVDoorbellMessages.h"
#include "features/camera/module/responder/JarvoSmartCameraPanelResponder.h"
#include "features/camera/module/JVCameraPanelProtocolImpl.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/grid/JVMultiCameraViewController.h"
#include "features/panel/JVOTAGeneralProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/JVTimerProtocol.h"
#include "features/pairing/JVActivatorProtocol.h"
#include "uikit/core/JVProgressHUD.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "features/panel/web/JVHybridContainerProtocol.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "platform/foundation/JVLoginKeychain.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "tests/features/camera/module/CameraModuleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Stands in for the web container: it notes each address it is asked to open and hands back a
// plain screen, which the responder then pushes. A test can thus check the address and the push
// separately.
class RecordingWebContainer : public NSObject, public JVHybridContainerProtocol {
    JV_CLASS(RecordingWebContainer, NSObject)
public:
    void updateWhiteList() override { }
    std::shared_ptr<UIViewController> hybridVCWithUrl(const std::string& url) override
    {
        urls.push_back(url);
        return std::make_shared<UIViewController>();
    }
    std::vector<std::string> urls;
};
JV_REGISTER_CLASS(RecordingWebContainer);

// Answers address lookups from memory and notes what was asked, so a test can tell a kept address
// from a new lookup. The flags `fail` and `hold` choose whether an answer is an error and whether
// it waits.
class CountingDomains : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(CountingDomains, NSObject)
public:
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure) override { }
    void getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        JVDomainQuery::EntrySuccess success, JVDomainQuery::Failure failure) override
    {
        // Business code and key are joined by a slash, and a missing key leaves the slash at the
        // end. The shortcut's lookup, for example, is noted as "screen/screen".
        asked.push_back(bizCode + "/" + key.value_or(""));
        // The flag is read when the question is asked, so changing `fail` while an answer is held
        // does not alter that answer.
        bool failing = fail;
        answerLater([failing, success, failure] {
            if (failing)
                return failure(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline"));
            // Pages built on the site's address use the host and port alone; the uri "ipc" shows
            // up as the path of the home-screen shortcut's page.
            success(JVDomainQueryModel::fromJSON(
                Value::dict({ { "appDomain", "store.kalvor.test" }, { "appPort", "443" }, { "uri", "ipc" } })));
        });
    }
    void getURLWithKey(const std::string& key, JVDomainQuery::URLSuccess success, JVDomainQuery::Failure failure) override
    {
        // Lookups by key are noted without a slash, which keeps them distinct from the lookups by
        // business code in the same list.
        asked.push_back(key);
        bool failing = fail;
        answerLater([failing, success, failure] {
            if (failing)
                return failure(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline"));
            success(std::string("https://guide.kalvor.test/transfer"));
        });
    }
    // While held, answers wait for answerHeld(), as the cloud's would.
    void answerLater(std::function<void()> answer)
    {
        if (hold)
            held.push_back(std::move(answer));
        else
            answer();
    }
    void answerHeld()
    {
        // The list is moved out before the answers run, so an answer that asks again while `hold`
        // is still set adds to a fresh list and not to the one being walked.
        auto answers = std::move(held);
        held.clear();
        for (auto& answer : answers)
            answer();
    }
    void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key, const std::string& extPath,
        const Value& params, const std::optional<std::string>&, Done, JVDomainQuery::Failure) override
    {
        // One line holds the code, key and extra path joined by slashes, then a space and the
        // parameters as JSON, so a test can check the target by prefix and the parameters by
        // search.
        webViews.push_back(bizCode + "/" + key.value_or("") + "/" + extPath + " " + params.toJSON());
    }
    void gotoWebViewWithKey(const std::string&, const std::optional<std::string>&, Done, JVDomainQuery::Failure) override { }
    std::vector<std::string> asked;
    std::vector<std::string> webViews;
    bool fail { false };
    bool hold { false };
    std::vector<std::function<void()>> held;
};
JV_REGISTER_CLASS(CountingDomains);

// Keeps the parameters of each data point alarm it is asked to open and reports success, so the
// caller sees the page as opened.
class RecordingTimers : public NSObject, public JVTimerProtocol {
    JV_CLASS(RecordingTimers, NSObject)
public:
    bool goToAlarmListActivity(const Value&) override { return true; }
    bool gotoDpAlarm(const Value& params) override
    {
        opened.push_back(params);
        return true;
    }
    std::vector<Value> opened;
};
JV_REGISTER_CLASS(RecordingTimers);

// Not registered by the fixture: one test adds it for itself, while another relies on its absence
// to see the notice that pairing is not available.
class RecordingPairing : public NSObject, public JVActivatorProtocol {
    JV_CLASS(RecordingPairing, NSObject)
public:
    bool gotoCategoryViewController() override { return true; }
    std::shared_ptr<UIViewController> manualActivatorViewController(const std::string&) override { return nullptr; }
    void startScanVCName(const std::string&, std::function<void()>) override { }
    void showUserGuideInVC(const std::string&, std::function<void(bool)> completion) override
    {
        if (completion)
            completion(false);
    }
    bool goActivatorRootView(const std::string&, long) override { return true; }
    void subDevicePrepareViewWithGatewayId(const std::string& gwId, const std::string& subProductId) override
    {
        // Gateway and product go into one text, so swapped arguments would show:
        // "station1/sub-pir" is not "sub-pir/station1".
        prepared.push_back(gwId + "/" + subProductId);
    }
    std::vector<std::string> prepared;
};
JV_REGISTER_CLASS(RecordingPairing);

class RecordingUpgrades : public NSObject, public JVOTAGeneralProtocol {
    JV_CLASS(RecordingUpgrades, NSObject)
public:
    void checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isManual, unsigned theme) override
    {
        // Device, way of checking and theme are noted together, as in "cam&1 manual theme 1"; a
        // null device leaves the id empty instead of being read.
        checks.push_back((device ? device->devId() : std::string()) + (isManual ? " manual" : " auto") + " theme "
            + std::to_string(theme));
    }
    std::vector<std::string> checks;
};
JV_REGISTER_CLASS(RecordingUpgrades);

// Accepts every route it is asked to open and notes it with its parameters, so the responder never
// meets a refused route in these tests.
class RecordingRoutes : public NSObject, public JVModuleRouteBlueprint {
    JV_CLASS(RecordingRoutes, NSObject)
public:
    void registRoute(const std::string&, const std::shared_ptr<NSObject>&) override { }
    void unregistRoute(const std::string&) override { }
    std::shared_ptr<NSObject> moduleOfRoute(const std::string&) const override { return nullptr; }
    bool canOpenRoute(const std::string&) const override { return true; }
    bool openRoute(const std::string& route, const Value& params, JVRouteOrigin) override
    {
        opened.push_back({ route, params });
        return true;
    }
    std::vector<std::pair<std::string, Value>> opened;
};
JV_REGISTER_CLASS(RecordingRoutes);

// Runs the shared responder against recording services found through the panel mediator, with a
// pusher that collects screens in place of a navigation stack. Since responder and mediator
// outlive a test, SetUp starts from a signed-out state and TearDown undoes each registration.
struct CameraResponder : CameraModuleTest {
    void SetUp() override
    {
        CameraModuleTest::SetUp();
        auto& mediator = JVPanelMediator::sharedInstance();
        // Service lookups have to go to the objects registered below and not to the module
        // framework, so the switch is made first; TearDown turns it back after the last service is
        // gone.
        mediator.setIsJVModule(false);
        mediator.registService(JVHybridContainerProtocol::kProtocolName, web);
        mediator.registService(JVDomainQueryProtocol::kProtocolName, domains);
        mediator.registService(JVModuleRouteBlueprint::kProtocolName, routes);
        mediator.registService("JarvoSmartAPMEventProtocol", analytics);
        mediator.registService(JVTimerProtocol::kProtocolName, timers);
        mediator.registService(JVOTAGeneralProtocol::kProtocolName, upgrades);
        responder = JarvoSmartCameraPanelResponder::sharedResponder();
        // The responder keeps its addresses between tests. Signing out forgets them, so the first
        // lookup of a test really reaches `domains`.
        responder->userDidLogout();
        responder->setPusher([this](const JarvoSmartCameraPanelResponder::Screen& screen) {
            // Screens are kept in the order they are pushed, which later lets a test tell them
            // apart by index; returning true reports the push as done.
            pushed.push_back(screen);
            return true;
        });
    }
    void TearDown() override
    {
        // The pusher captures this fixture and the responder lives on, so it must be cleared
        // before the fixture goes.
        responder->setPusher(nullptr);
        responder->userDidLogout();
        auto& mediator = JVPanelMediator::sharedInstance();
        mediator.unregistServiceOfProtocol(JVHybridContainerProtocol::kProtocolName);
        mediator.unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
        mediator.unregistServiceOfProtocol(JVModuleRouteBlueprint::kProtocolName);
        mediator.unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        mediator.unregistServiceOfProtocol(JVTimerProtocol::kProtocolName);
        mediator.unregistServiceOfProtocol(JVOTAGeneralProtocol::kProtocolName);
        mediator.setIsJVModule(true);
        CameraModuleTest::TearDown();
    }
    static std::shared_ptr<JarvoSmartDeviceModel> camera()
    {
        // Id, name and hardware id hold characters that would break a query if written raw: an
        // ampersand, an equals sign, a hash and blanks. The hardware id also differs from the
        // device id, so an address built from the wrong one is noticed.
        auto model = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam&1" }, { "name", "Front = door #2" },
            { "uuid", "hw 42" }, { "uiName", "commonCamera2" } }));
        // The home id is set on the model after parsing; the value-added pages and the camera grid
        // are expected to carry this 77.
        model->setHomeId(77);
        return model;
    }

    // These objects are shared with the mediator, so what the responder does through a service can
    // be read here afterwards.
    std::shared_ptr<RecordingWebContainer> web = std::make_shared<RecordingWebContainer>();
    std::shared_ptr<CountingDomains> domains = std::make_shared<CountingDomains>();
    std::shared_ptr<RecordingRoutes> routes = std::make_shared<RecordingRoutes>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingTimers> timers = std::make_shared<RecordingTimers>();
    std::shared_ptr<RecordingUpgrades> upgrades = std::make_shared<RecordingUpgrades>();
    std::shared_ptr<JarvoSmartCameraPanelResponder> responder;
    std::vector<JarvoSmartCameraPanelResponder::Screen> pushed;
};

} // namespace

TEST(CameraResponderRoutes, TheFeedbackRouteKeepsTheIdAndNameInsideTheirValues)
{
    // The pairs go from plain text to reserved characters and end with two empty values, which
    // must still come back as present keys' empty texts.
    struct Case {
        std::string devId, name;
    } cases[] = { { "cam1", "Porch" }, { "cam&1", "Front = door #2" }, { "a/b?c", "Garten & Hof" }, { "", "" } };
    for (const auto& c : cases) {
        std::string route = JarvoSmartCameraPanelResponder::feedbackRoute(c.devId, c.name);
        EXPECT_TRUE(route.starts_with("jarvoSmart://helpCenter?")) << route;
        // The route is checked by parsing it back, so the test covers the value the receiver reads
        // and not one particular spelling of the escapes.
        Value query = jv_queryDictionary(route);
        EXPECT_EQ(query["hdId"].stringValue(), c.devId) << route;
        EXPECT_EQ(query["title"].stringValue(), c.name) << route;
        EXPECT_EQ(query["type"].stringValue(), "DEVICE_FAULT") << route;
        EXPECT_EQ(query["hdType"].stringValue(), "2") << route;
        // A raw ampersand in "cam&1" would end the value at "cam" and start another key named "1";
        // the count of six catches that even if the other values look right.
        EXPECT_EQ(query.dictionaryValue().size(), 6u) << route << ": no key added";
    }
    // The placeholders are filled in order with site address, device id and home id. The id is
    // escaped, so its blank becomes %20, while the address goes in as it is; a home id of -1 is
    // written out like any other number.
    EXPECT_EQ(JarvoSmartCameraPanelResponder::domainPageUrl("%@?deviceId=%@&homeId=%@", "https://s.test:443", "hw 42", 77),
        "https://s.test:443?deviceId=hw%2042&homeId=77");
    EXPECT_EQ(JarvoSmartCameraPanelResponder::domainPageUrl("%@/order?deviceId=%@&homeId=%@", "https://s.test:443", "u&x=1", -1),
        "https://s.test:443/order?deviceId=u%26x%3D1&homeId=-1");
}

// Follows the site's address through a sign-in: the first page looks it up, later pages reuse it,
// a sign-out drops it, and a failed lookup leaves it unset until one succeeds.
TEST_F(CameraResponder, TheValueAddedPagesLoadTheSitesAddressOncePerSignIn)
{
    responder->deviceGotoValueAddedServicePanel(camera());
    settle();
    ASSERT_EQ(web->urls.size(), 1u);
    EXPECT_EQ(web->urls[0], "https://store.kalvor.test:443?deviceId=hw%2042&homeId=77") << "the hardware id, not the device id";
    EXPECT_EQ(pushed.size(), 1u);
    // The next two pages need no waiting, because with the address kept they are opened within the
    // call itself.
    responder->deviceGotoCloudServicePanel(camera());
    responder->deviceGotoValueAddedOrderServicePanel(camera());
    EXPECT_EQ(domains->asked.size(), 1u) << "the address is kept";
    // The cloud page is the value-added page plus a service type in the query, while the order
    // page differs in its path.
    EXPECT_EQ(web->urls[1], "https://store.kalvor.test:443?deviceId=hw%2042&serveType=cloud_storage&homeId=77");
    EXPECT_EQ(web->urls[2], "https://store.kalvor.test:443/order?deviceId=hw%2042&homeId=77");

    // Without this sign-out the kept address would be used and the failure set on the next line
    // would never be met.
    responder->userDidLogout();
    domains->fail = true;
    responder->deviceGotoValueAddedServicePanel(camera());
    settle();
    EXPECT_EQ(domains->asked.size(), 2u) << "signed out: asked again";
    EXPECT_EQ(web->urls.size(), 3u) << "nothing opens without the address";
    EXPECT_NE(UITestDriver::findViewWithText("The network is not reachable. Please try again"), nullptr);
    settle(2.5);

    // `fail` is still set here, so the load leaves the address empty. Once the lookup works, the
    // same call fills it, which shows that an earlier failure does not block later attempts.
    responder->loadCloudServerDomain();
    EXPECT_EQ(responder->cloudServerDomain(), std::nullopt);
    domains->fail = false;
    responder->loadCloudServerDomain();
    EXPECT_EQ(responder->cloudServerDomain(), "https://store.kalvor.test:443");
    // One load fetches both addresses, the store's and the transfer guide's, so the guide below
    // opens straight from the kept value.
    EXPECT_EQ(responder->pelmGuideUrl(), "https://guide.kalvor.test/transfer");
    responder->deviceGotoPelmUnspportGuidePanel(camera());
    EXPECT_EQ(web->urls.back(), "https://guide.kalvor.test/transfer");
}

// An address not yet known is asked for behind the loading HUD, which goes
// with the answer; the guide's address is then kept; a failed lookup opens
// nothing and says the network failed.
TEST_F(CameraResponder, AnAddressNotYetKnownIsAskedBehindTheLoadingHudAndKept)
{
    // The HUD is looked up anew at each call, since the loading HUD, its disappearance and the
    // later warning are separate states of the same window.
    auto hud = [] { return JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()); };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string url;
    } cases[] = {
        { "the value-added page", [&] { responder->deviceGotoValueAddedServicePanel(camera()); },
            "https://store.kalvor.test:443?deviceId=hw%2042&homeId=77" },
        { "the transfer guide", [&] { responder->deviceGotoPelmUnspportGuidePanel(camera()); },
            "https://guide.kalvor.test/transfer" },
    };
    for (const auto& c : cases) {
        // Both cases share one responder, so each starts signed out; the second would otherwise
        // begin with whatever the first had left.
        responder->userDidLogout();
        web->urls.clear();
        // Holding the answer back creates the moment in which the loading HUD can be seen; an
        // immediate answer would leave nothing to look at.
        domains->hold = true;
        c.open();
        auto loading = hud();
        ASSERT_NE(loading, nullptr) << c.what << ": the loading HUD while the address is asked";
        EXPECT_EQ(loading->type(), JVProgressHUDTypeLoadingDefault) << c.what;
        EXPECT_TRUE(web->urls.empty()) << c.what;
        // The page opens from inside the answer, so the list of opened addresses is empty before
        // this line and holds exactly one entry after it.
        domains->answerHeld();
        domains->hold = false;
        settle(0.5);
        EXPECT_EQ(hud(), nullptr) << c.what << ": the HUD goes with the answer";
        ASSERT_EQ(web->urls, std::vector<std::string> { c.url }) << c.what;
        // The count is taken after the first lookup and must stay the same through the second
        // opening, while the opened pages go from one to two.
        std::size_t asked = domains->asked.size();
        c.open();
        EXPECT_EQ(domains->asked.size(), asked) << c.what << ": kept for the next time";
        EXPECT_EQ(web->urls.size(), 2u) << c.what;

        // Signing out comes before the failure, because a kept address would open the page without
        // asking.
        responder->userDidLogout();
        domains->fail = true;
        c.open();
        settle(0.3);
        EXPECT_EQ(web->urls.size(), 2u) << c.what << ": nothing opens";
        auto warning = hud();
        ASSERT_NE(warning, nullptr) << c.what;
        // The type separates the warning from a loading HUD that was left standing, which a mere
        // check for some HUD would accept.
        EXPECT_EQ(warning->type(), JVProgressHUDTypeWarning) << c.what;
        EXPECT_NE(UITestDriver::findViewWithText("The network is not reachable. Please try again"), nullptr) << c.what;
        domains->fail = false;
        // Gives the warning time to leave, so the next round's HUD check does not find this one.
        settle(2.5);
    }
    // The guide is the last case, and its final lookup failed after a sign-out, so neither an old
    // address nor the failed one may remain.
    EXPECT_EQ(responder->pelmGuideUrl(), std::nullopt) << "a failed lookup keeps nothing";
}

// With the pairing module there, adding a sub-device opens its preparing
// step for the gateway and product, and nothing is toasted.
TEST_F(CameraResponder, AddingASubDeviceOpensPairingForTheGatewayAndProduct)
{
    auto pairing = std::make_shared<RecordingPairing>();
    auto& mediator = JVPanelMediator::sharedInstance();
    mediator.registService(JVActivatorProtocol::kProtocolName, pairing);
    responder->deviceGotoActivatorPanelWithGatewayId("station1", "sub-pir");
    settle(0.3);
    // The service is taken out before the checks, so the mediator holds no pairing service for
    // later tests, one of which depends on that.
    mediator.unregistServiceOfProtocol(JVActivatorProtocol::kProtocolName);
    EXPECT_EQ(pairing->prepared, std::vector<std::string> { "station1/sub-pir" });
    EXPECT_EQ(UITestDriver::findViewWithText("This is not available in this app"), nullptr);
}

TEST_F(CameraResponder, PlaybackPagesOpenByTheirClassesSettingsByTheirMakerAndTheCoverDefaultsToBlack)
{
    // A null camera must stop each of these calls before a page is made, so the list of pushed
    // screens stays empty.
    responder->deviceGotoCameraNewPlayBackPanel(nullptr);
    responder->deviceGotoCameraCloudStoragePanel(nullptr);
    responder->deviceGotoSettingPanel(nullptr);
    EXPECT_TRUE(pushed.empty()) << "no camera, no page";
    responder->deviceGotoCameraNewPlayBackPanel(camera());
    responder->deviceGotoCameraCloudStoragePanel(camera());
    ASSERT_EQ(pushed.size(), 2u);
    // The pages are compared by class name, in the order of the two calls above: playback first,
    // then cloud storage.
    EXPECT_EQ(std::string(pushed[0]->className()), "JVCameraNewPlaybackViewController");
    EXPECT_EQ(std::string(pushed[1]->className()), "JVCameraCloudViewController");
    pushed.clear();
    int made = 0;
    // The settings page comes from a function set on the responder, which receives the device id.
    // The count shows that one opening makes one screen.
    responder->settingScreens().settings = [&](const std::string& devId) {
        ++made;
        EXPECT_EQ(devId, "cam&1");
        return std::make_shared<UIViewController>();
    };
    responder->deviceGotoSettingPanel(camera());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pushed.size(), 1u);
    // The maker refers to the local `made` and the responder outlives this test, so it must be
    // removed before the test ends.
    responder->settingScreens() = {};

    // No cover was saved for this camera here, so the picture has the size of the black default.
    auto cover = responder->screenshotForDevice(camera());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->size().width, 1920);
    EXPECT_EQ(cover->size().height, 1080);

    // Without the pairing service the step says so.
    responder->deviceGotoActivatorPanelWithGatewayId("gw1", "sub1");
    settle(0.3);
    // This test registers no pairing service, so the step cannot open and must tell the user
    // instead of silently doing nothing.
    EXPECT_NE(UITestDriver::findViewWithText("This is not available in this app"), nullptr);
    settle(2.5);
}

// The camera service hands the script panels' page calls to the panels'
// delegate with the same camera; with no delegate nothing happens.
TEST(CameraServicePages, EachPageCallReachesThePanelsDelegateWithItsCamera)
{
    using Goto = void (JVCameraPanelProtocolImpl::*)(const JVCameraProtocol::Device&);
    // Pairs a page call, held as a pointer to a member function, with the text the recorder notes
    // for it. One loop can then run them all on the same service and camera.
    struct Case {
        Goto call;
        const char* asked; // nullptr: the recorder notes the alarm call apart
    } cases[] = {
        { &JVCameraPanelProtocolImpl::deviceGotoMultiPlayPanel, "grid cam7" },
        { &JVCameraPanelProtocolImpl::deviceGotoCameraNewPlayBackPanel, "playback cam7" },
        { &JVCameraPanelProtocolImpl::deviceGotoCameraCloudStoragePanel, "cloud cam7" },
        { &JVCameraPanelProtocolImpl::deviceGotoCameraMessageCenterPanel, "messages cam7" },
        { &JVCameraPanelProtocolImpl::deviceGotoPhotoLibrary, "album cam7" },
        { &JVCameraPanelProtocolImpl::deviceGotoAlarmSettingPanel, nullptr },
    };
    // The base recorder writes its calls down as text; the alarm call is caught here with the
    // device itself, so the test can compare the record and not just its id.
    struct AlarmRecorder : cameralive::EntryRecorder {
        void deviceGotoAlarmSettingPanel(const Device& d) override { alarms.push_back(d); }
        std::vector<Device> alarms;
    };
    auto camera = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam7" }, { "name", "Yard" } }));
    // The delegate belongs to the shared SDK object, so the one in place is kept and set again on
    // the last line.
    auto before = JVCameraPanelSDK::sharedInstance()->delegate();
    JVCameraPanelProtocolImpl service;
    // The first round runs with no delegate and has no checks of its own: getting through it is
    // the result.
    JVCameraPanelSDK::sharedInstance()->setDelegate(nullptr);
    for (const auto& c : cases)
        (service.*c.call)(camera);
    auto recorder = std::make_shared<AlarmRecorder>();
    JVCameraPanelSDK::sharedInstance()->setDelegate(recorder);
    for (const auto& c : cases) {
        // Both lists are emptied for each call, so a call that reached the wrong delegate method
        // cannot hide behind an earlier entry.
        recorder->asked.clear();
        recorder->alarms.clear();
        (service.*c.call)(camera);
        if (c.asked) {
            EXPECT_EQ(recorder->asked, std::vector<std::string> { c.asked });
            EXPECT_TRUE(recorder->alarms.empty()) << c.asked;
        } else {
            EXPECT_TRUE(recorder->asked.empty());
            ASSERT_EQ(recorder->alarms.size(), 1u);
            // The two shared pointers are compared, so an equal copy of the camera would not pass.
            EXPECT_EQ(recorder->alarms[0], camera) << "the same record";
        }
    }
    JVCameraPanelSDK::sharedInstance()->setDelegate(before);
}

TEST(DoorbellMessages, RingsAndCallEventsReadAsTheBellSendsThem)
{
    using Kind = JVDoorbellMessages::Ring::Kind;
    // An empty kind means the message is not a ring. The expected end time counts for full-screen
    // rings alone: it is the ring's time plus 25 seconds, so 1000 gives 1025, a missing time
    // counts as 0 and gives 25, and the largest number stays where it is instead of overflowing.
    struct Case {
        const char* what;
        Value payload;
        std::optional<Kind> kind;
        std::int64_t outTime;
    } cases[] = {
        { "a plain ring", Value::dict({ { "etype", "doorbell" }, { "devId", "bell" } }), Kind::Overlay, 0 },
        { "an AC ring", Value::dict({ { "etype", "ac_doorbell" }, { "devId", "bell" }, { "time", 1000 } }), Kind::FullScreen, 1025 },
        { "its time as text", Value::dict({ { "etype", "ac_doorbell" }, { "devId", "bell" }, { "time", "1000" } }), Kind::FullScreen, 1025 },
        { "no time: 25 s after 1970", Value::dict({ { "etype", "ac_doorbell" }, { "devId", "bell" } }), Kind::FullScreen, 25 },
        { "the largest time", Value::dict({ { "etype", "ac_doorbell" }, { "devId", "bell" }, { "time", INT64_MAX } }), Kind::FullScreen, INT64_MAX },
        { "another etype", Value::dict({ { "etype", "motion" }, { "devId", "bell" } }), std::nullopt, 0 },
        { "an etype of another case", Value::dict({ { "etype", "Doorbell" }, { "devId", "bell" } }), std::nullopt, 0 },
        { "no device", Value::dict({ { "etype", "doorbell" } }), std::nullopt, 0 },
        { "an etype that is a number", Value::dict({ { "etype", 43 }, { "devId", "bell" } }), std::nullopt, 0 },
        { "not a dictionary", Value::array({ "doorbell" }), std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        auto ring = JVDoorbellMessages::ringOf(c.payload);
        // This stops the test on a mismatch, so the code below never reads a ring or an expected
        // kind that is not there.
        ASSERT_EQ(ring.has_value(), c.kind.has_value()) << c.what;
        if (!ring)
            continue;
        EXPECT_EQ(ring->kind, *c.kind) << c.what;
        EXPECT_EQ(ring->devId, "bell") << c.what;
        // An overlay ring's end time is not compared; the 0 in its row just fills the field.
        if (ring->kind == Kind::FullScreen) {
            EXPECT_EQ(ring->outTime, c.outTime) << c.what;
        }
    }
    // The whole text is compared, which fixes the nesting: device and event sit inside "data",
    // while the type stands beside it.
    EXPECT_EQ(JVDoorbellMessages::callEvent("heartbeat", "bell").toJSON(),
        R"({"data":{"devId":"bell","event":"heartbeat"},"type":"ac_doorbell"})");
    // A call counts as accepted elsewhere when the type is "ac_doorbell" and the event inside
    // "data" is "accept". The right event under another type, "data" that is plain text, and an
    // empty value must each give false without failing.
    struct Elsewhere {
        Value data;
        bool accepted;
    } elsewhere[] = {
        { JVDoorbellMessages::callEvent("accept", "bell"), true },
        { JVDoorbellMessages::callEvent("stop", "bell"), false },
        { JVDoorbellMessages::callEvent("heartbeat", "bell"), false },
        { Value::dict({ { "type", "doorbell" }, { "data", Value::dict({ { "event", "accept" } }) } }), false },
        { Value::dict({ { "type", "ac_doorbell" }, { "data", "accept" } }), false },
        { Value(), false },
    };
    for (const auto& e : elsewhere)
        EXPECT_EQ(JVDoorbellMessages::isAcceptedElsewhere(e.data), e.accepted) << e.data.toJSON();

    // The picture's address is read from data point "154", written as pairs of hex digits. Letters
    // outside hex, an odd count such as the seven digits of "6874747", an empty text, a number or
    // a different data point all give an empty address.
    struct Snapshot {
        Value dps;
        std::string url;
    } snapshots[] = {
        { Value::dict({ { "154", "687474703a2f2f3132372e302e302e313a392f76697369746f722e6a7067" } }), "https://127.0.0.1:9/visitor.jpg" },
        { Value::dict({ { "154", "68747470733a2f2f612e746573742f702e6a7067" } }), "https://a.test/p.jpg" },
        { Value::dict({ { "154", "zz" } }), "" },
        { Value::dict({ { "154", "6874747" } }), "" },
        { Value::dict({ { "154", "" } }), "" },
        { Value::dict({ { "154", 7 } }), "" },
        { Value::dict({ { "1", "6869" } }), "" },
    };
    for (const auto& s : snapshots)
        EXPECT_EQ(JVCameraCallView::snapshotUrlOf(s.dps), s.url) << s.dps.toJSON();
}

TEST_F(CameraResponder, TheModuleMadeByNameAnswersTheSignInNotifiesWithTheRespondersAddresses)
{
    // Creating the module from its name shows that it is registered. This instance is used just to
    // list its notifications; the calls further down go to the fixture's own module.
    auto byName = ClassRegistry::shared().createAs<JVCameraPanelModuleImpl>("JVCameraPanelModuleImpl");
    ASSERT_NE(byName, nullptr);
    auto notifies = byName->registRespondsNotifies().value_or(std::vector<std::string> {});
    // The count guards the loop after it: an empty list would let that loop pass without checking
    // anything.
    EXPECT_EQ(notifies.size(), 4u);
    for (const auto& name : notifies)
        EXPECT_TRUE(JVSelectorTable::shared().respondsToSelector("JVCameraPanelModuleImpl", name)) << name;
    // Each sign-in loads the addresses, each sign-out forgets them.
    struct Case {
        const char* notify;
        bool signedIn;
    } cases[] = {
        { "userDidLoginSuccess", true }, { "userDidLogOut", false },
        { "userDidAutoLoginSuccess", true }, { "userDidForcedLogOut", false },
    };
    // Sign-ins and sign-outs alternate, so each sign-out has addresses to forget and the second
    // sign-in starts from none. The lookups answer at once, so the results can be read right after
    // the call.
    for (const auto& c : cases) {
        // The call goes through the selector table by text, so a notification that is listed but
        // has no method behind it fails here.
        ASSERT_TRUE(JVSelectorTable::shared().invoke(*module, c.notify)) << c.notify;
        if (c.signedIn) {
            EXPECT_EQ(responder->cloudServerDomain(), "https://store.kalvor.test:443") << c.notify;
            EXPECT_EQ(responder->pelmGuideUrl(), "https://guide.kalvor.test/transfer") << c.notify;
        } else {
            EXPECT_EQ(responder->cloudServerDomain(), std::nullopt) << c.notify;
            EXPECT_EQ(responder->pelmGuideUrl(), std::nullopt) << c.notify;
        }
    }
    // The module's service is the camera service.
    auto services = module->registModuleServices().value_or(std::vector<JVModuleServiceInfo> {});
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].protocol(), "JVCameraProtocol");
    EXPECT_EQ(services[0].implClass(), "JVCameraPanelProtocolImpl");
}

TEST_F(CameraResponder, ScenesOpenForTheCameraAndAreCountedOnceEachTime)
{
    // Without a device the scenes still open and are still counted; the route then carries an
    // empty device id rather than leaving the key out.
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartDeviceModel> device;
        const char* devId;
    } cases[] = {
        { "a camera", camera(), "cam&1" },
        { "no device", nullptr, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both recorders are emptied per case, so the size checks below mean once for this call.
        routes->opened.clear();
        analytics->events.clear();
        responder->deviceGotoSmartScenePanel(c.device);
        ASSERT_EQ(routes->opened.size(), 1u);
        EXPECT_EQ(routes->opened[0].first, "jv_scene_device_related_scenes");
        EXPECT_EQ(routes->opened[0].second.toJSON(), Value::dict({ { "devId", c.devId } }).toJSON());
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].first, "2e41799eedc1b691b3ed62f8f055d8a7");
        // The event is sent without parameters, so the camera's id goes into the route and not
        // into the analytics.
        EXPECT_TRUE(analytics->events[0].second.dictionaryValue().empty());
    }
}

// The pages and services a camera page leaves for through the responder,
// each with what it hands over; a page whose class this app lacks is not
// pushed.
TEST_F(CameraResponder, EachWayOutOpensItsOwnPageOrServiceWithTheCamerasValues)
{
    // The grid finds its cameras through the home cache, so home 77, the one camera() belongs to,
    // is filled first. The camera under test is put second, because an index of 0 could also be a
    // mere default.
    auto cache = JVHomeCacheService::sharedInstance();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 77 }, { "name", "Home" } })) });
    auto cameraRecord = [](const char* devId) {
        return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "name", devId }, { "category", "sp" } }));
    };
    cache->updateDeviceList({ cameraRecord("yard"), cameraRecord("cam&1") }, 77);
    cache->drain();
    // Theme 0 gives the black album and upgrade theme 1; themes 1 and 2 both give the other album
    // and upgrade theme 0. The numbers of the panel theme and the upgrade theme must therefore not
    // be passed through as they are.
    struct Theme {
        long panelTheme;
        bool blackAlbum;
        unsigned upgradeTheme;
    } themes[] = { { 0, true, 1 }, { 1, false, 0 }, { 2, false, 0 } };
    for (const auto& t : themes) {
        SCOPED_TRACE("panel theme " + std::to_string(t.panelTheme));
        pushed.clear();
        upgrades->checks.clear();
        // The function refers to the loop's current theme, so it is replaced on each round and
        // removed right after the loop.
        responder->settingScreens().panelTheme = [&](const auto&) { return t.panelTheme; };
        responder->deviceGotoPhotoLibrary(camera());
        responder->device_checkOTAManual(camera(), true);
        responder->device_checkOTAManual(camera(), false);
        EXPECT_EQ(upgrades->checks, (std::vector<std::string> { "cam&1 manual theme " + std::to_string(t.upgradeTheme),
                                         "cam&1 auto theme " + std::to_string(t.upgradeTheme) }));
        // Of the three calls just the album pushes a screen; the two firmware checks go to the
        // upgrade service.
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ(std::string(pushed[0]->className()), "JVPhotoPickerController");
        auto album = std::dynamic_pointer_cast<JVPhotoPickerController>(pushed[0]);
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(album->isBlackTheme(), t.blackAlbum);
    }
    responder->settingScreens().panelTheme = nullptr;

    // Pages pushed by their class or made by the camera settings.
    pushed.clear();
    // The makers write their names here, which proves which one made a page, as the plain screens
    // they return look alike.
    std::vector<std::string> made;
    responder->settingScreens().alarmSettings = [&](const std::string& devId) {
        made.push_back("alarm " + devId);
        return std::make_shared<UIViewController>();
    };
    responder->settingScreens().stationSettings = [&](const std::string& devId) {
        made.push_back("station " + devId);
        return std::make_shared<UIViewController>();
    };
    responder->deviceGotoCameraMessageCenterPanel(camera());
    responder->deviceGotoAlarmSettingPanel(camera());
    responder->deviceGotoStationSettingPanel(camera());
    responder->deviceGotoMultiPlayPanel(camera());
    // Removes the makers, which refer to the local `made`, from the responder that outlives this
    // test.
    responder->settingScreens() = {};
    EXPECT_EQ(made, (std::vector<std::string> { "alarm cam&1", "station cam&1" }));
    // Screens lie in call order: messages at 0, alarm settings at 1, station settings at 2 and the
    // grid at 3. The size is checked first because the lines below index into the list.
    ASSERT_EQ(pushed.size(), 4u);
    EXPECT_EQ(std::string(pushed[0]->className()), "JVCameraDetectViewController");
    auto grid = std::dynamic_pointer_cast<JVMultiCameraViewController>(pushed[3]);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->homeId(), 77);
    EXPECT_EQ(grid->selectedIndex(), 1u) << "the grid opens on the camera it was left from";

    // Routes and services with the camera's values.
    routes->opened.clear();
    responder->deviceGotoShareDevicePanel(camera());
    ASSERT_EQ(routes->opened.size(), 1u);
    // The id travels inside the route's text here, so its ampersand must be escaped; the scenes
    // route hands its id over as a separate parameter and leaves it raw.
    EXPECT_EQ(routes->opened[0].first, "jarvoSmart://jv_single_device_share?devId=cam%261");
    responder->device_gotoDpAlarm(camera(), Value::dict({ { "dp", "101" } }));
    ASSERT_EQ(timers->opened.size(), 1u);
    // The camera's id serves as both gateway and device, and the caller's parameters are nested
    // under "config" rather than mixed in with them.
    EXPECT_EQ(timers->opened[0].toJSON(),
        Value::dict({ { "gwId", "cam&1" }, { "devId", "cam&1" }, { "config", Value::dict({ { "dp", "101" } }) } }).toJSON());
    responder->gotoEchoPanel();
    ASSERT_EQ(domains->webViews.size(), 1u);
    EXPECT_TRUE(domains->webViews[0].starts_with("customapp/echo/")) << domains->webViews[0];
    // The language depends on the running app, so the test asks for the key and not for a certain
    // value.
    EXPECT_NE(domains->webViews[0].find("\"lang\""), std::string::npos) << domains->webViews[0];

    // Whether the settings may offer the talk mode is the camera's own
    // remembered answer.
    auto& cameras = JarvoSmartCameraService::sharedService();
    // Both answers are set in turn, so a fixed result would fail one round. A null device gives
    // false even in the round where the camera's own answer is true.
    for (bool could : { true, false }) {
        cameras.setCouldChangedAudioMode_forCamera(could, "cam&1");
        EXPECT_EQ(responder->couldDeviceChangeAudioTalkMode(camera()), could);
        EXPECT_FALSE(responder->couldDeviceChangeAudioTalkMode(nullptr));
    }

    // The home-screen shortcut: the outside page gets the camera's name,
    // icon and the way back into its panel.
    std::vector<std::string> outside;
    UIApplication::sharedApplication()->setURLOpener([&](const std::string& url) {
        outside.push_back(url);
        return true;
    });
    // Clears the opener even when a failed assertion leaves the test early. It is declared after
    // `outside`, so it is destroyed first and the opener never outlives the list it writes to.
    struct Reset {
        ~Reset() { UIApplication::sharedApplication()->setURLOpener(nullptr); }
    } reset;
    domains->asked.clear();
    responder->addDeviceToDesktop(camera());
    settle();
    EXPECT_EQ(domains->asked, std::vector<std::string> { "screen/screen" });
    ASSERT_EQ(outside.size(), 1u);
    // The looked-up uri follows the host and port as the page's path, unlike on the value-added
    // pages, which leave it out.
    EXPECT_TRUE(outside[0].starts_with("https://store.kalvor.test:443/ipc?")) << outside[0];
    Value query = jv_queryDictionary(outside[0]);
    // Parsing the query undoes one level of escaping and the name is still escaped after it, so it
    // was escaped twice on the way in. The outside page gets it in the once-escaped form.
    EXPECT_EQ(query["devName"].stringValue(), jv_urlEncode("Front = door #2"));
    // The way back is an address inside a query value. After one level is undone its own device id
    // must still be escaped, or the ampersand in "cam&1" would cut the id short when the app is
    // reopened.
    EXPECT_TRUE(query["schemeUrl"].stringValue().ends_with("://panelEx?devId=cam%261")) << outside[0];
    EXPECT_TRUE(query["lang"].isString());
    // The first call succeeded, yet a failing lookup stops the second one, so the shortcut does
    // not reuse the earlier answer.
    domains->fail = true;
    responder->addDeviceToDesktop(camera());
    settle();
    EXPECT_EQ(outside.size(), 1u) << "no address, nothing opens";
    EXPECT_EQ(UITestDriver::findViewWithText("The network is not reachable. Please try again"), nullptr)
        << "the shortcut stops silently";

    devicekit::resetKit();
}

// The settings screens' picture of a camera is its stored cover; with none
// (or no camera) it is an opaque black 1920 x 1080 picture.
TEST_F(CameraResponder, TheScreenshotIsTheCamerasStoredCoverElseOpaqueBlack)
{
    testsupport::TempDir covers;
    // Covers and their keychain are moved into a temporary folder, so the test neither finds
    // covers stored earlier nor leaves its own behind.
    JVCameraPanelUtil::setStores((covers.path() / "covers").string(),
        std::make_shared<JVLoginKeychain>((covers.path() / "keychain").string()));
    // Declared after the folder, so it is destroyed before it: the stores are let go first and the
    // directory removed afterwards, also when an assertion ends the test early.
    struct Restore {
        ~Restore() { JVCameraPanelUtil::setStores({}, nullptr); }
    } restore;
    auto withCover = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam-cover-1" }, { "name", "Porch" } }));
    auto withoutCover = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam-cover-2" }, { "name", "Gate" } }));
    // The picture is a small single-coloured one, whose size cannot be mistaken for the default's
    // and whose colour is the same wherever it is sampled.
    ASSERT_TRUE(JVCameraPanelUtil::saveSnapShoot_forDevice(UIImage::imageWithPixels(16, 9, std::vector<std::uint32_t>(16 * 9, 0xFF3366CC)),
        "cam-cover-1"));
    auto cover = responder->screenshotForDevice(withCover);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->size(), (CGSize { 16, 9 })) << "the stored cover";
    // Stored as a photo is: each channel within a few steps.
    std::uint32_t seen = cover->pixelAt(8, 4);
    // The shifts take out one byte at a time, alpha first: 0xFF, 0x33, 0x66 and 0xCC. The bytes
    // are compared as signed numbers, so a value slightly below the expected one gives a small
    // difference and not a huge unsigned one.
    for (int shift : { 24, 16, 8, 0 })
        EXPECT_NEAR(int((seen >> shift) & 0xFF), int((0xFF3366CCu >> shift) & 0xFF), 4) << std::hex << seen;
    // A camera with nothing stored and a null camera take the same way out, and neither may return
    // a null picture.
    for (const auto& device : { withoutCover, std::shared_ptr<JarvoSmartDeviceModel>() }) {
        SCOPED_TRACE(device ? "a camera without a cover" : "no camera");
        auto black = responder->screenshotForDevice(device);
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(black->size(), (CGSize { 1920, 1080 }));
        // The first pixel, the middle and the last valid one at 1919, 1079 are sampled, so a
        // picture filled just in part would be noticed. The top byte 0xFF demands opaque black,
        // not transparent.
        for (auto [x, y] : { std::pair { 0, 0 }, std::pair { 960, 540 }, std::pair { 1919, 1079 } })
            EXPECT_EQ(black->pixelAt(x, y), 0xFF000000u) << x << "," << y;
    }
}
