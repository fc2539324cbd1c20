/*
 * Drives the panel module's routes and the panel protocol's implementation with recording fakes
 * where screens would open, then compares what was recorded. The fixture fills the module's static
 * environment with closures over its own members, and route() stamps an origin on the parameters,
 * calls the module, advances a manual clock and runs the run loop, so the recorders are read after
 * it returns. The tests without the fixture reach their fakes through the shared service registry,
 * which they reset before and after, or make the module by name through the class registry.
 */
#include <gtest/gtest.h>

#include "platform/uikit/app/UIDevice.h"

#include "features/panel/JVDeviceDetailProtocol.h"
#include "features/panel/JVGroupHandleProtocol.h"
#include "features/panel/screens/JVPanelModuleImpl.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIDevice.h"

namespace {

// Records what reaches the panel service.
class RecordingPanelService : public JVPanelProtocol {
public:
    // One call to any of the three open methods, flattened to the same shape so a test need not
    // care which overload the module picked.
    struct Open {
        std::string devId;
        bool withGroup;
        Value initialProps, contextProps;
        // Holds pushUntilLoaded when the longest overload is called; the two shorter ones have no
        // such argument and are recorded as true.
        bool waits;
    };
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return {}; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& userInfo) override
    {
        // This form takes a single dictionary. It is kept as contextProps and initialProps stays
        // nil, which tells such a call apart from one that passes both.
        opens.push_back(Open { device ? device->devId() : "", group != nullptr, Value(), userInfo, true });
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps) override
    {
        opens.push_back(Open { device ? device->devId() : "", group != nullptr, initialProps, contextProps, true });
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
        bool pushUntilLoaded, double, double) override
    {
        // The last two numbers are left unnamed and are not recorded, so no test here can check
        // them.
        opens.push_back(Open { device ? device->devId() : "", group != nullptr, initialProps, contextProps, pushUntilLoaded });
    }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return "5.23"; }

    std::vector<Open> opens;
};

// Records which group editor opened, with what.
class RecordingGroupEditors : public NSObject, public JVGroupHandleProtocol {
    JV_CLASS(RecordingGroupEditors, NSObject)
public:
    void presentGroupWithQueryData(const Value& query, bool isNav) override { record("wifi", query, isNav); }
    void presentMeshGroupWithQueryData(const Value& query, bool isNav) override { record("mesh", query, isNav); }
    void presentZigbeeGroupWithQueryData(const Value& query, bool isNav) override { record("zigbee", query, isNav); }
    void presentSIGMeshGroupWithQueryData(const Value& query, bool isNav) override { record("sigmesh", query, isNav); }
    // Folds the editor, the way it was shown and the query into one string, such as "mesh
    // presented {...}", so a single comparison covers all three.
    void record(const char* kind, const Value& query, bool isNav)
    {
        opened.push_back(std::string(kind) + (isNav ? " pushed " : " presented ") + query.toJSON());
    }
    std::vector<std::string> opened;
};
// The group editor test registers this class by kClassName and gets its instance back from the
// service lookup.
JV_REGISTER_CLASS(RecordingGroupEditors);

// Records which device information pages were asked for.
class RecordingDeviceDetail : public NSObject, public JVDeviceDetailProtocol {
    JV_CLASS(RecordingDeviceDetail, NSObject)
public:
    bool handleDeviceDetail(const Value&) override { return false; }
    bool gotoDeviceDetailDetailViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&) override
    {
        return false;
    }
    bool gotoDeviceDetailNetworkViewControllerWithDeviceId(const std::string&) override { return false; }
    bool gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera) override
    {
        asked.push_back(devId + (isCamera ? " camera" : " device"));
        // The id is recorded before the answer, so "gone" gives false and still leaves an entry.
        // That separates a page that refused from a page that was never asked.
        return devId != "gone";
    }
    std::vector<std::string> asked;
};
JV_REGISTER_CLASS(RecordingDeviceDetail);

// Holds the module under test, its recorders and the flags that the environment closures read. The
// closures capture this, so a test may flip loggedIn or landscape between routes without
// installing anything again.
class PanelRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a manual clock, time moves when route() advances it, so delayed work does not
        // depend on real waiting.
        clock = ManualClock::install(1'000.0);
        // The environment is static and shared by every module instance, hence the reference here
        // and the reset in TearDown.
        auto& env = JVPanelModuleImpl::environment();
        env.isLogin = [this] { return loggedIn; };
        env.device = [](const std::string& devId) -> std::shared_ptr<JarvoSmartDeviceModel> {
            // One device exists, "dev1"; any other id stands for a device that cannot be found.
            if (devId != "dev1")
                return nullptr;
            auto model = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev1" } }));
            // The same home that currentHomeId reports below, so dev1 belongs to the current home.
            model->setHomeId(7);
            return model;
        };
        env.group = [](const std::string& groupId) -> std::shared_ptr<JarvoSmartGroupModel> {
            if (groupId != "55")
                return nullptr;
            // A fresh group with nothing but its id set: name and product id stay empty, which the
            // mesh group test sees in the recorded query.
            auto group = std::make_shared<JarvoSmartGroupModel>();
            group->setGroupId("55");
            return group;
        };
        env.currentHomeId = [] { return std::optional<std::int64_t>(7); };
        env.isLandscape = [this] { return landscape; };
        env.popToRoot = [this] { pops++; };
        env.showError = [this](const std::string& text) { errors.push_back(text); };
        env.markPanelContextActiveDelete = [this] { activeDeletes++; };
        env.openDeveloperPanel = [this](const std::string& devId, const std::string& url) { developer.push_back(devId + " " + url); };
        env.panelService = [this] { return service; };
        env.groupEditors = [this] { return editors; };
    }
    // The closures point into this fixture, so they must leave the static environment before the
    // fixture is destroyed.
    void TearDown() override { JVPanelModuleImpl::resetEnvironment(); }

    // Sends one route as the system or the app would and returns the module's answer. The
    // parameters are taken by value because the origin key is added to them; routes count as
    // external unless the caller passes false.
    std::optional<bool> route(const std::string& host, Value params, bool outside = true)
    {
        // Written after the caller's parameters are in place, so the outside argument decides the
        // origin.
        params.set(JVModuleRouteManager::kRouteOriginKey,
            outside ? JVModuleRouteManager::kRouteOriginExternal : JVModuleRouteManager::kRouteOriginApp);
        auto handled = module.handleRouteWithScheme(std::string("jarvoSmart"), host, "", params);
        // The answer is already in hand, but an open may still be pending. The clock moves first
        // so that work which has come due can run in the run loop before the test looks at the
        // recorders.
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
        return handled;
    }

    std::shared_ptr<ManualClock> clock;
    JVPanelModuleImpl module;
    std::shared_ptr<RecordingPanelService> service { std::make_shared<RecordingPanelService>() };
    bool loggedIn { true };
    bool landscape { false };
    int pops { 0 };
    int activeDeletes { 0 };
    std::vector<std::string> errors;
    std::vector<std::string> developer;
    std::shared_ptr<RecordingGroupEditors> editors { std::make_shared<RecordingGroupEditors>() };
};

// Six keys go in, the five below and the origin added by route(), and two must come out in each
// dictionary. The scene must survive; the url and the origin must not.
TEST_F(PanelRoutesTest, PanelRoutesOpenWithOnlyThePanelKeys)
{
    for (const char* host : { "panel", "panelos" }) {
        // Both hosts share one recorder, so it is emptied for the count of one to hold on each
        // pass.
        service->opens.clear();
        auto handled = route(host, Value::dict({ { "devId", "dev1" }, { "scene", 2 }, { "url", "https://evil.example" },
                                       { "markPanelContextActiveDelete", true }, { "extraScript", "x" } }));
        EXPECT_EQ(handled, true) << host;
        ASSERT_EQ(service->opens.size(), 1u) << host;
        const auto& open = service->opens[0];
        EXPECT_EQ(open.devId, "dev1");
        // Initial and context properties are filtered alike, so both get the same checks.
        for (const Value* props : { &open.initialProps, &open.contextProps }) {
            EXPECT_EQ(props->dictionaryValue().size(), 2u) << host << " " << props->toJSON();
            EXPECT_EQ((*props)["scene"].intValue(), 2);
            EXPECT_TRUE((*props)["url"].isNil());
            EXPECT_TRUE((*props)[JVModuleRouteManager::kRouteOriginKey].isNil());
        }
        // A parameter named like the active delete route must not trigger that route's work.
        EXPECT_EQ(activeDeletes, 0);
    }
}

// The answer and the effect are separate: a missing device or group is still handled (true) but
// opens nothing, while a signed-out user gets false.
TEST_F(PanelRoutesTest, RoutesWhoseDeviceOrGroupIsMissingOrWhileSignedOutDoNothing)
{
    struct Case {
        const char* what;
        Value params;
        bool loggedIn;
        std::optional<bool> handled;
        std::size_t opens;
        bool withGroup;
    };
    // A group id without a device id is enough to open a panel, but a known device with an unknown
    // group is not: the open is dropped rather than made without the group.
    const std::vector<Case> cases {
        { "unknown device", Value::dict({ { "devId", "nope" } }), true, true, 0, false },
        { "unknown group", Value::dict({ { "devId", "dev1" }, { "groupId", "99" } }), true, true, 0, false },
        { "group without a device", Value::dict({ { "groupId", "55" } }), true, true, 1, true },
        { "signed out", Value::dict({ { "devId", "dev1" } }), false, false, 0, false },
    };
    for (const auto& c : cases) {
        service->opens.clear();
        loggedIn = c.loggedIn;
        EXPECT_EQ(route("panel", c.params), c.handled) << c.what;
        ASSERT_EQ(service->opens.size(), c.opens) << c.what;
        // With no open expected there is no first element to read.
        if (c.opens) {
            EXPECT_EQ(service->opens[0].withGroup, c.withGroup) << c.what;
        }
    }
}

// The recorder is not cleared between the two routes, so the second open is read at index 1.
TEST_F(PanelRoutesTest, LandscapeOpensWithoutWaitingForTheContent)
{
    landscape = true;
    route("panel", Value::dict({ { "devId", "dev1" } }));
    ASSERT_EQ(service->opens.size(), 1u);
    EXPECT_FALSE(service->opens[0].waits);
    landscape = false;
    route("panel", Value::dict({ { "devId", "dev1" } }));
    ASSERT_EQ(service->opens.size(), 2u);
    EXPECT_TRUE(service->opens[1].waits);
}

TEST_F(PanelRoutesTest, TheStatusBarsOrientationDecidesWhetherThePanelWaits)
{
    // The module's own reading of the orientation, not the fixture's flag.
    auto fixture = JVPanelModuleImpl::environment();
    // The copy must be taken before this reset. The reset brings back the module's own closures,
    // isLandscape is borrowed from them, and the copy then goes back so that every other closure
    // is still the fixture's.
    JVPanelModuleImpl::resetEnvironment();
    fixture.isLandscape = JVPanelModuleImpl::environment().isLandscape;
    JVPanelModuleImpl::environment() = fixture;
    auto device = UIDevice::currentDevice();
    // The current device is shared with other tests, so its orientation is put back at the end.
    const auto before = device->interfaceOrientation();
    struct Case {
        UIInterfaceOrientation orientation;
        bool waits;
    };
    // Both landscape directions open at once; upside down counts as portrait and waits.
    const std::vector<Case> cases {
        { UIInterfaceOrientation::Portrait, true },
        { UIInterfaceOrientation::LandscapeLeft, false },
        { UIInterfaceOrientation::LandscapeRight, false },
        { UIInterfaceOrientation::PortraitUpsideDown, true },
    };
    for (const auto& c : cases) {
        service->opens.clear();
        device->setInterfaceOrientation(c.orientation);
        route("panel", Value::dict({ { "devId", "dev1" } }));
        ASSERT_EQ(service->opens.size(), 1u) << int(c.orientation);
        EXPECT_EQ(service->opens[0].waits, c.waits) << int(c.orientation);
    }
    device->setInterfaceOrientation(before);
}

// Counters run on across both routes. The unknown device still pops to the root, raising pops from
// 1 to 2, and is handled, but it adds one error and leaves the opens at 1.
TEST_F(PanelRoutesTest, PanelExGoesBackToTheRootAndChecksTheHome)
{
    EXPECT_EQ(route("panelEx", Value::dict({ { "devId", "dev1" } })), true);
    EXPECT_EQ(pops, 1);
    ASSERT_EQ(service->opens.size(), 1u);
    // No context properties are handed over on this route, unlike the plain panel route.
    EXPECT_TRUE(service->opens[0].contextProps.isNil());
    EXPECT_EQ(route("panelEx", Value::dict({ { "devId", "nope" } })), true);
    EXPECT_EQ(pops, 2);
    EXPECT_EQ(service->opens.size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

// The route itself chooses the mesh editor: the stub group never has its type set, yet the mesh
// method is the one recorded.
TEST_F(PanelRoutesTest, TheMeshGroupRouteOpensTheCachedGroupsMeshEditor)
{
    struct Case {
        const char* what;
        Value params;
        bool loggedIn;
        std::optional<bool> handled;
        const char* opened; // "" for nothing
    };
    // Text "55" and number 55 must find the same group, because the group closure compares text.
    // The recorded query carries the id as text in both cases.
    const Case cases[] = {
        { "a cached group by its id text", Value::dict({ { "groupId", "55" } }), true, true,
            R"(mesh presented {"groupId":"55","groupName":"","productId":""})" },
        { "a cached group by its number", Value::dict({ { "groupId", 55 } }), true, true,
            R"(mesh presented {"groupId":"55","groupName":"","productId":""})" },
        { "a group the cache does not know", Value::dict({ { "groupId", "99" } }), true, true, "" },
        { "signed out", Value::dict({ { "groupId", "55" } }), false, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editors->opened.clear();
        loggedIn = c.loggedIn;
        EXPECT_EQ(route("presentMeshGroup", c.params), c.handled);
        // An empty expectation becomes an empty list, so a stray call of any editor fails the
        // case.
        EXPECT_EQ(editors->opened, *c.opened ? std::vector<std::string> { c.opened } : std::vector<std::string> {});
    }
    // Handling a route and listing it are separate, so the list is checked too; no list at all
    // counts as an empty one.
    auto routes = module.registModuleRoutes().value_or(std::vector<std::string> {});
    EXPECT_NE(std::find(routes.begin(), routes.end(), "presentMeshGroup"), routes.end());
}

// The third argument of route() is the origin: true sends the route from outside, which must be
// refused with false and leave no trace.
TEST_F(PanelRoutesTest, ActiveDeleteAndDeveloperPanelsAreForTheAppOnly)
{
    EXPECT_EQ(route("markPanelContextActiveDelete", Value::dict(), true), false);
    EXPECT_EQ(activeDeletes, 0);
    EXPECT_EQ(route("markPanelContextActiveDelete", Value::dict(), false), true);
    EXPECT_EQ(activeDeletes, 1);

    EXPECT_EQ(route("rnTest", Value::dict({ { "devId", "dev1" }, { "url", "http://10.0.0.2:8081" } }), true), false);
    // Kept for later instead of checked here, since the right answer depends on whether the build
    // has developer routes.
    auto fromApp = route("rnTest", Value::dict({ { "devId", "dev1" }, { "url", "http://127.0.0.1:8081" } }), false);
    auto routes = module.registModuleRoutes().value_or(std::vector<std::string> {});
    bool listed = std::find(routes.begin(), routes.end(), "rnTest") != routes.end();
    EXPECT_EQ(listed, JVPanelModuleImpl::developerRoutesEnabled());
    EXPECT_EQ(fromApp, JVPanelModuleImpl::developerRoutesEnabled());
    // At most one entry, although two routes were sent: the external one must not reach the
    // developer panel in any build.
    EXPECT_EQ(developer.size(), JVPanelModuleImpl::developerRoutesEnabled() ? 1u : 0u);
#ifdef NDEBUG
    // With NDEBUG the developer routes must be off, so the three checks above then require false,
    // no listing and no recorded panel.
    EXPECT_FALSE(JVPanelModuleImpl::developerRoutesEnabled());
#else
    EXPECT_TRUE(JVPanelModuleImpl::developerRoutesEnabled());
#endif
}

// The route's own work, with the module's real marker: the panel on screen
// is told its coming removal notice is the user's act.
TEST_F(PanelRoutesTest, ActiveDeleteMarksThePanelOnScreenOnly)
{
    // withPanel decides whether the context is made current, fromApp is inverted into route()'s
    // outside argument, and marked is the state expected on the context afterwards.
    struct Case {
        const char* what;
        bool withPanel;
        bool fromApp;
        std::optional<bool> handled;
        bool marked;
    };
    // With no panel on screen the app's route is still handled, so true does not mean that
    // something was marked.
    const Case cases[] = {
        { "the app's own page, a panel on screen", true, true, true, true },
        { "the app's own page, no panel", false, true, true, false },
        { "from outside, a panel on screen", true, false, false, false },
    };
    // The current context is static state, saved here and restored after the loop.
    auto previous = JVRCTPanelContext::currentPanelContext();
    for (const auto& c : cases) {
        // Throws away the counting stub from SetUp so the module's own marker runs; the sign-in
        // closure is then set again because the route depends on it.
        JVPanelModuleImpl::resetEnvironment();
        JVPanelModuleImpl::environment().isLogin = [] { return true; };
        // A new context for each case, so a mark from an earlier case cannot carry over. It is
        // made even when it is not put on screen, to show that it stays unmarked.
        auto context = std::make_shared<JVRCTPanelContext>();
        JVRCTPanelContext::setCurrentPanelContext(c.withPanel ? context : nullptr);
        EXPECT_EQ(route("markPanelContextActiveDelete", Value::dict(), !c.fromApp), c.handled) << c.what;
        EXPECT_EQ(context->isActiveDelete(), c.marked) << c.what;
    }
    JVRCTPanelContext::setCurrentPanelContext(previous);
}

TEST(PanelDeviceInfoTest, TheInformationPageOpensThroughTheDeviceDetailService)
{
    // Registrations outlive a test, so the framework starts empty for the first check and is
    // emptied again at the end.
    JVModuleManager::resetFramework();
    JVPanelProtocolImpl service;
    EXPECT_FALSE(service.gotoDeviceInfoViewControllerWithDeviceId("cam1", true)) << "no device detail module";
    JVModule::registService(RecordingDeviceDetail::kClassName, JVDeviceDetailProtocol::kProtocolName);
    // The recorder must be the very instance that the panel service calls, so it is fetched by
    // protocol instead of being constructed here.
    auto detail = std::dynamic_pointer_cast<RecordingDeviceDetail>(
        JVModule::serviceOfProtocol(JVDeviceDetailProtocol::kProtocolName));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(service.gotoDeviceInfoViewControllerWithDeviceId("cam1", true));
    EXPECT_TRUE(service.gotoDeviceInfoViewControllerWithDeviceId("lamp1", false));
    EXPECT_FALSE(service.gotoDeviceInfoViewControllerWithDeviceId("gone", false)) << "the page's own answer";
    // Three entries in call order: the refused "gone" was asked for as well, and the camera flag
    // was passed through unchanged.
    EXPECT_EQ(detail->asked, (std::vector<std::string> { "cam1 camera", "lamp1 device", "gone device" }));
    JVModuleManager::resetFramework();
}

// One group object is reused and its type alone changes, so a different editor can come from
// nothing but the type.
TEST(PanelGroupEditorTest, TheGroupsKindChoosesItsEditor)
{
    JVModuleManager::resetFramework();
    JVPanelProtocolImpl service;
    auto group = std::make_shared<JarvoSmartGroupModel>();
    group->setGroupId("55");
    group->setProductId("prod.lamp");
    group->setName("Hall lights");
    service.gotoAddGroupViewController(group); // no group module: nothing opens

    JVModule::registService(RecordingGroupEditors::kClassName, JVGroupHandleProtocol::kProtocolName);
    auto editors = std::dynamic_pointer_cast<RecordingGroupEditors>(
        JVModule::serviceOfProtocol(JVGroupHandleProtocol::kProtocolName));
    ASSERT_TRUE(editors);
    struct Case {
        std::uint64_t type;
        const char* editor;
    };
    // Types 0 to 3 each have an editor; an unknown type such as 9 falls back to the Wi-Fi one.
    const Case cases[] = { { 0, "wifi" }, { 1, "mesh" }, { 2, "zigbee" }, { 3, "sigmesh" }, { 9, "wifi" } };
    for (const auto& c : cases) {
        editors->opened.clear();
        group->setType(c.type);
        service.gotoAddGroupViewController(group);
        ASSERT_EQ(editors->opened.size(), 1u) << c.type;
        EXPECT_EQ(editors->opened[0], std::string(c.editor)
                + R"( presented {"groupId":"55","groupName":"Hall lights","productId":"prod.lamp"})") << c.type;
    }
    // An empty name stays in the query as "" and its key is not dropped.
    group->setName("");
    group->setType(0);
    editors->opened.clear();
    service.gotoAddGroupViewController(group);
    EXPECT_EQ(editors->opened, (std::vector<std::string> { R"(wifi presented {"groupId":"55","groupName":"","productId":"prod.lamp"})" }));
    JVModuleManager::resetFramework();
}

// Notifies are called by name, so each name the module lists must also be a selector that the
// table can invoke on it; a name in one place alone would never arrive.
TEST(PanelModuleNotifyTest, TheModuleMadeByNameAnswersBothSignInNotifies)
{
    auto module = ClassRegistry::shared().createAs<JVPanelModuleImpl>("JVPanelModuleImpl");
    ASSERT_NE(module, nullptr);
    auto notifies = module->registRespondsNotifies().value_or(std::vector<std::string> {});
    // The vectors are compared whole, so order and count matter as well as the names.
    EXPECT_EQ(notifies, (std::vector<std::string> { "userDidLoginSuccess", "userDidAutoLoginSuccess" }));
    for (const auto& name : notifies) {
        EXPECT_TRUE(JVSelectorTable::shared().respondsToSelector("JVPanelModuleImpl", name)) << name;
        EXPECT_TRUE(JVSelectorTable::shared().invoke(*module, name)) << name;
    }
    // A name the module does not answer, proving that the table does not say yes to everything.
    EXPECT_FALSE(JVSelectorTable::shared().respondsToSelector("JVPanelModuleImpl", "userDidLogOut"));
}

} // namespace
