/*
 * Boots a tiny app around the scene list so that transitions run in the real tab bar and
 * navigation hierarchy. Set-up writes a bundle whose configuration names one tab module, and that
 * module hands out the navigation controller left for it in a shared slot. Because the tab service
 * reads that slot while loading tabs, the order of the steps matters. Tear-down undoes the
 * process-wide settings so that the next test starts clean.
 */
#include "tests/modulekit/transition/SceneTransitionFixture.h"

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace scenetest {

namespace {

// The module is looked up by class name and so cannot be handed the controller directly. This slot
// carries it across; returning a reference lets the fixture set and clear it.
std::shared_ptr<UIViewController>& sceneTab()
{
    static std::shared_ptr<UIViewController> tab;
    return tab;
}

// The scene tab of the test app.
class MKSceneTabModule : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKSceneTabModule, NSObject)
public:
    std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems() override
    {
        auto item = std::make_shared<JVTabItemAttribute>();
        item->setItemTitle("Smart");
        item->setViewController(sceneTab());
        return std::vector { item };
    }
};
JV_REGISTER_CLASS(MKSceneTabModule);

} // namespace

void SceneTransitionFixture::SetUp()
{
    m_clock = ManualClock::install();
    // The data root moves to the temporary directory before the defaults are reset, so the new
    // defaults are made with it in force.
    ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
    NSUserDefaults::resetStandardUserDefaults();
    JVModuleManager::resetFramework();
    auto bundle = m_dir / "Scenes.app";
    testsupport::writeFile(bundle / "Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
        "<string>com.kalvor.scenetest</string></dict></plist>\n");
    // The name must match the registered class, and it appears twice: once as a module and once as
    // a tab.
    testsupport::writeFile(bundle / "config_modules.json", R"({"modules": ["MKSceneTabModule"], "tabs": ["MKSceneTabModule"]})");
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));

    UIApplication::setSharedApplication(nullptr);
    UIScreen::mainScreen()->reset();
    m_window = std::make_shared<UIWindow>();
    m_window->makeKeyAndVisible();
    m_navigation = UINavigationController::initWithRootViewController(m_list);
    // Has to be set before reloadTabs(), otherwise the tab item would carry an empty controller.
    sceneTab() = m_navigation;
    auto tabs = JVModule::tabService();
    tabs->reloadTabs();
    m_window->setRootViewController(tabs->tabBarController());
    m_window->layoutIfNeeded();
}

void SceneTransitionFixture::TearDown()
{
    m_window->setRootViewController(nullptr);
    m_window->setHidden(true);
    // The slot is static and would otherwise keep the navigation controller and its screens alive
    // after the test.
    sceneTab().reset();
    NSRunLoop::runUntilIdle();
    JVModuleManager::resetFramework();
    NSBundle::setMainBundle(nullptr);
    NSUserDefaults::resetStandardUserDefaults();
    ProcessInfo::processInfo()->setDataRoot({});
}

CGRect SceneTransitionFixture::shownFrame(const UIView& view) { return view.layer()->presentationState().frame(); }

double SceneTransitionFixture::shownAlpha(const UIView& view) { return view.layer()->presentationState().opacity; }

// The picture fills the card, so with the card in place this gives (16, 120, 343, 120), and
// cardRectPlus() gives a height of 129.
CGRect SceneTransitionFixture::cardRect() const
{
    auto background = m_list->card->backgroundImageView();
    return background->convertRect_toView(background->bounds(), m_list->view().get());
}

CGRect SceneTransitionFixture::cardRectPlus() const
{
    CGRect rect = cardRect();
    rect.size.height += 9;
    return rect;
}

std::shared_ptr<UITabBar> SceneTransitionFixture::tabBar() const { return JVModule::tabService()->tabBar(); }

std::shared_ptr<UIView> SceneTransitionFixture::container() const
{
    // viewIfLoaded() avoids loading the editor's view just by asking. The result is null before
    // the view loads and while it has no superview.
    auto view = m_editor->viewIfLoaded();
    return view ? view->superview() : nullptr;
}

void SceneTransitionFixture::pushEditor(bool animated) { m_navigation->pushViewController(m_editor, animated); }

} // namespace scenetest
