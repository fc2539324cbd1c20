/*
 * Sets up what the camera module's tests share: SetUp signs a user in, makes the module, hands its
 * routes to the shared route service and gives the window a navigation controller. Tests reach the
 * module through open(), which goes by way of the route service, or call it directly. The route
 * service and the signed-in user outlive a single test, so TearDown takes both back.
 */
#pragma once
// A signed-in user, an active app, the camera module answering its routes,
// and a navigation controller in a headless key window, on the manual clock;
// an analytics service that records what it is told.

#include <gtest/gtest.h>

#include "features/camera/module/JVCameraPanelModuleImpl.h"
#include "features/camera/module/doorbell/JVCameraCallView.h"
#include "features/camera/module/doorbell/JarvoSmartCameraCallViewController.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "platform/foundation/NSDate.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/uikit/core/alert/AlertFixture.h"

// The analytics service: the events in the order they came.
class RecordingAnalytics : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(RecordingAnalytics, NSObject)
public:
    void event(const std::string& eventId, const Value& attributes) override { events.push_back({ eventId, attributes }); }
    std::vector<std::pair<std::string, Value>> events;
};
JV_REGISTER_CLASS(RecordingAnalytics);

struct CameraModuleTest : alert_test::AlertTest {
    void SetUp() override
    {
        // The base goes first, since the window used below is inherited from it.
        AlertTest::SetUp();
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "camera-module-session" }, { "uid", "u1" } }), 0);
        module = std::make_shared<JVCameraPanelModuleImpl>();
        module->registModuleServices();
        // Kept for TearDown, which unregisters by name; with no routes the list is empty and both
        // loops do nothing.
        routes = module->registModuleRoutes().value_or(std::vector<std::string> {});
        for (const auto& route : routes)
            JVModule::routeService()->registRoute(route, module);
        nav = std::make_shared<JVNavigationController>();
        home = std::make_shared<UIViewController>();
        nav->pushViewController(home, false);
        window->setRootViewController(nav);
        if (auto app = UIApplication::sharedApplication())
            app->becomeActive();
        settle();
    }
    void TearDown() override
    {
        for (const auto& route : routes)
            JVModule::routeService()->unregistRoute(route);
        // A test may end with a call or an overlay still up. Both are hidden while the window
        // still has its root, and settle() runs before the module is released.
        if (auto call = module->acCallView())
            call->hide();
        if (auto overlay = module->callView())
            overlay->hide();
        window->setRootViewController(nullptr);
        settle();
        module.reset();
        JarvoUser::clearUserInfo();
        AlertTest::TearDown();
    }
    bool open(const std::string& host, const Value& params)
    {
        return JVModule::routeService()->openRoute(host, params);
    }

    std::shared_ptr<JVCameraPanelModuleImpl> module;
    std::vector<std::string> routes;
    std::shared_ptr<JVNavigationController> nav;
    std::shared_ptr<UIViewController> home;
};
