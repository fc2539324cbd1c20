#pragma once
// The scene tab against the local cloud: the device kit's owner, member,
// home, lamp and plug (DeviceCloudFixture), the current home stored, the
// scene modules' routes in the module framework, and a key window on a
// 375 x 667 screen with the app's strings. The administrator check is the
// cloud's role of the signed-in account in the home.

#include <gtest/gtest.h>

#include <optional>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditorPages.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/run/JVSceneActionView.h"
#include "features/scene/run/JVSceneRunner.h"
#include "features/scene/tab/JVSmartSceneDefaultUISkinImpl.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

class SceneTabFixture : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        JarvoSmartSceneCacheService::sharedInstance()->clear();
        JVSmartSceneDataSource::sharedInstance()->clear();
        // The phone on mobile data: a run takes the LAN only for linked devices.
        network = std::make_shared<ManualReachabilitySource>(NetworkState::viaWWAN());
        Reachability::setSource(network);
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        appResources.emplace();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        JVModuleManager::resetFramework();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        sceneModule = std::make_shared<JVSmartSceneModuleImpl>();
        tabModule = std::make_shared<JVSmartSceneDefaultUISkinImpl>();
        modules->registRouteForImpl(sceneModule);
        modules->registRouteForImpl(tabModule);
        // Other modules reach the scene module through its service.
        modules->registServiceForImpl(sceneModule);
        JVSmartSceneModuleImpl::setAdminCheck([this] {
            auto role = CloudHomeStore(cloud->store()).roleOf(homeId, JarvoUser::sharedInstance()->uid());
            return role >= CloudHomeStore::Role::Admin;
        });
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        store()->reset();
        store()->setHomeIdSource([this] { return homeId; });
        // As the module does once every module has loaded.
        sceneModule->applicationModulesDidFinishLoading();
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (auto card = JVSceneActionView::current())
            card->hide();
        settle();
        if (nav && nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        JVSceneRunner::shared()->reset();
        store()->reset();
        JarvoSmartSceneManager::sharedInstance()->setDelegate(nullptr);
        JVSmartSceneModuleImpl::setAdminCheck(nullptr);
        JVSceneScreens::reset();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        JarvoSmartSceneCacheService::sharedInstance()->clear();
        JVSmartSceneDataSource::sharedInstance()->clear();
        Reachability::setSource(nullptr);
        network.reset();
        window.reset();
        nav.reset();
        root.reset();
        JVModuleManager::resetFramework();
        appResources.reset();
        UIScreen::mainScreen()->reset();
        DeviceCloudFixture::TearDown();
    }

    static std::shared_ptr<JVSmartSceneHomeBiz> store() { return JVSmartSceneHomeBiz::sharedInstance(); }

    // A new rule's bare editor on the tab's stack, as the "createScene"
    // route's maker makes it; the tab's add button goes through the
    // add-smart guide, which hands the editor a condition and a task.
    bool openNewEditor()
    {
        JVSceneRouteTarget target;
        target.screen = JVSceneRouteTarget::Screen::EditorNew;
        auto editor = JVSceneEditorPages::editorFor(target);
        if (!editor)
            return false;
        nav->pushViewController(editor, false);
        settle();
        return true;
    }

    // The editor's save control: the right item of a saved rule, the bar
    // at the bottom of a new one.
    static std::string editorSaveId()
    {
        return UITestDriver::findViewWithAccessibilityIdentifier("setscene_save") ? "setscene_save" : "scene_edit_save_button";
    }

    void settle(double seconds = 0.6)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }

    bool until(const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30.0); }

    // A finger drawn leftwards across the editor row `id` from near its
    // right edge, `distance` points: a long one leaves its swipe open.
public:
    // Scrolls the editor on top to its row `id`: its table makes cells
    // only for the rows in view. False when the editor has no such row.
    static bool revealEditorRow(const std::string& id)
    {
        auto page = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
        auto table = page ? std::dynamic_pointer_cast<UITableView>(page->animationView()) : nullptr;
        if (!table)
            return false;
        const auto& sections = page->sections();
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (std::size_t r = 0; r < sections[s].rows.size(); ++r)
                if (sections[s].rows[r].identifier == id) {
                    table->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath(long(s), long(r)),
                        UITableViewScrollPosition::None, false);
                    table->layoutIfNeeded();
                    return UITestDriver::findViewWithAccessibilityIdentifier(id) != nullptr;
                }
        return false;
    }

protected:
    bool swipeRowLeft(const std::string& id, double distance = 200)
    {
        auto row = UITestDriver::findViewWithAccessibilityIdentifier(id);
        if (!row) {
            ADD_FAILURE() << "no row " << id << "\n" << UITestDriver::viewDump();
            return false;
        }
        CGRect b = row->bounds();
        CGPoint start = row->convertPoint_toView({ b.size.width - 20, b.size.height / 2 }, window.get());
        auto status = UITestDriver::drag(start, { start.x - distance, start.y });
        settle();
        if (!status)
            ADD_FAILURE() << "no swipe on " << id;
        return bool(status);
    }

    // The tab's first page pulls itself down on opening; true once that
    // first pull has closed again.
    bool firstPullClosed(const std::shared_ptr<JVSmartSceneIndexViewController>& page)
    {
        bool closed = until([&] {
            auto header = page->sceneVC()->refreshHeader();
            return header && !header->isRefreshing();
        });
        settle(1);
        return closed;
    }

    // Waits, as a person does, until the editor that is opening has come:
    // it takes no touches while it grows out of its card.
    bool editorArrived()
    {
        bool arrived = until([] {
            auto editor = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
            auto navigation = editor ? editor->navigationController() : nullptr;
            return editor && editor->appearanceState() == UIViewControllerAppearance::Appeared && navigation
                && !navigation->isBeingPresented();
        });
        settle();
        return arrived;
    }

    static Value switchAction(const std::string& devId, bool on)
    {
        return Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", devId },
            { "executorProperty", Value::dict({ { "1", on } }) } });
    }

    // A rule saved through the kit as the signed-in account; its record.
    std::shared_ptr<JarvoSmartSceneModel> created(const Value& json)
    {
        auto model = JarvoSmartSceneModel::fromJSON(json);
        std::shared_ptr<JarvoSmartSceneModel> saved;
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartScene::addNewSceneWithSceneModel(*model, homeId,
                [&saved, done](const std::shared_ptr<JarvoSmartSceneModel>& s) {
                    saved = s;
                    done();
                },
                failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return saved;
    }

    std::shared_ptr<JarvoSmartSceneModel> automation(const std::string& name)
    {
        return created(Value::dict({ { "name", name },
            { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", kPlug }, { "entitySubIds", "1" },
                                { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }) },
            { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    }

    std::shared_ptr<JarvoSmartSceneModel> scene(const std::string& name)
    {
        return created(Value::dict({ { "name", name }, { "actions", Value::array({ switchAction(kLamp, true), switchAction(kPlug, true) }) } }));
    }

    // Loads the tab's lists; the number of answers.
    Answer load()
    {
        return wait([&](auto done, auto failed) {
            store()->getNormalAndRecommendedSceneListWithHomeId_withSuccess_failure(homeId,
                [done](const JVSmartSceneHomeBiz::SceneList&) { done(); }, failed);
        });
    }

    bool cloudRuleEnabled(const std::string& id)
    {
        auto doc = cloud->store().document("scene-rule", id);
        return doc && (*doc)["enabled"].boolValue();
    }

    UIImagePtr snapshot()
    {
        NSRunLoop::runUntilIdle();
        return ViewRenderer::snapshotScreen(1);
    }

    static constexpr const char* kReferences = "tests/features/scene/reference";

    std::optional<testsupport::ScopedAppResources> appResources;
    std::shared_ptr<ManualReachabilitySource> network;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVSmartSceneModuleImpl> sceneModule;
    std::shared_ptr<JVSmartSceneDefaultUISkinImpl> tabModule;
};
