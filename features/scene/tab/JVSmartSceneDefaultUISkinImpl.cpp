/*
 * Connects the scene tab to the app: it supplies the tab bar item, answers two routes, and
 * registers makers for the pages that scene routes open. Creating the module object installs the
 * makers, so it has to exist before those routes are used. Each maker builds a new page and hands
 * it back configured, and JVSceneScreens keeps the makers by screen.
 */
#include "features/scene/tab/JVSmartSceneDefaultUISkinImpl.h"

#include "features/scene/edit/JVSceneEditorPages.h"
#include "features/scene/log/JVSceneLogListViewController.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/tab/JVRecomSceneDetailViewController.h"
#include "features/scene/tab/JVSceneDeviceRelatedViewController.h"
#include "features/scene/tab/JVSceneSortViewController.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "features/scene/tab/JVSceneSiriShortcutManageViewController.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(JVSmartSceneDefaultUISkinImpl);

JVSmartSceneDefaultUISkinImpl::JVSmartSceneDefaultUISkinImpl() { installPages(); }

void JVSmartSceneDefaultUISkinImpl::installPages()
{
    using Screen = JVSceneRouteTarget::Screen;
    JVSceneScreens::setMaker(Screen::Log, [](const JVSceneRouteTarget&) { return std::make_shared<JVSceneLogListViewController>(); });
    JVSceneScreens::setMaker(Screen::RecommendDetail, [](const JVSceneRouteTarget& target) {
        // The model is handed over before the page is returned, so it is in place when the page's
        // view loads.
        auto page = std::make_shared<JVRecomSceneDetailViewController>();
        page->setSceneModel(target.sceneModel);
        return page;
    });
    JVSceneScreens::setMaker(Screen::SortScenes, [](const JVSceneRouteTarget&) {
        auto page = std::make_shared<JVSceneSortViewController>();
        // Both ordering screens share one class, which reads this flag while its view loads; it
        // therefore has to be set before the page is shown.
        page->setEditAutomations(false);
        return page;
    });
    JVSceneScreens::setMaker(Screen::SortAutomations, [](const JVSceneRouteTarget&) {
        auto page = std::make_shared<JVSceneSortViewController>();
        page->setEditAutomations(true);
        return page;
    });
    JVSceneScreens::setMaker(Screen::VoiceShortcuts,
        [](const JVSceneRouteTarget&) { return std::make_shared<JVSceneSiriShortcutManageViewController>(); });
    JVSceneEditorPages::install();
}

std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> JVSmartSceneDefaultUISkinImpl::registModuleTabItems()
{
    auto config = JVCustomConfig::sharedInstance();
    // No value means that this module adds no tab, which is the answer without a configuration as
    // well as for a brand without scenes.
    if (!config || !config->needScene())
        return std::nullopt;
    auto item = std::make_shared<JVTabItemAttribute>();
    item->setAccessibilityIdentifier("tab_smart");
    item->setViewController(JVNavigationController::initWithRootViewController(std::make_shared<JVSmartSceneIndexViewController>()));
    item->setItemTitle(jv_localized("jv_home_nav_scene"));
    auto normal = UIImage::imageNamed("jv_tabbar_scene_normal");
    // AlwaysOriginal keeps the icon's own colours, where the bar would otherwise tint it. A
    // missing image gives a null icon and not a crash.
    item->setNormalImage(normal ? normal->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr);
    item->setSelectedImage(UIImage::imageNamed("jv_tabbar_scene_select"));
    return std::vector { item };
}

std::optional<std::vector<std::string>> JVSmartSceneDefaultUISkinImpl::registModuleRoutes()
{
    // These are the hosts that handleRouteWithScheme compares against, so a new route needs an
    // entry here and a branch there.
    return std::vector<std::string> { JV_URL_SMARTSCENE_SMARTSCENE, JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES };
}

std::optional<bool> JVSmartSceneDefaultUISkinImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    // The route is this module's whatever it finds: no other module is
    // asked after it.
    if (host == JV_URL_SMARTSCENE_SMARTSCENE) {
        // The tab is selected by this module's class name. Without a tab service nothing is
        // selected, but the route still counts as handled.
        if (auto tabs = JVModule::tabService())
            tabs->showTabWithModule(kClassName);
        return true;
    }
    if (host == JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES) {
        auto page = std::make_shared<JVSceneDeviceRelatedViewController>();
        // The group is looked at first and wins when both are given: groupId "12" with devId "abc"
        // opens the rules of group 12. An empty or null groupId falls through to the device.
        const Value& group = params["groupId"];
        const Value& device = params["devId"];
        // Without either the page still opens and says the device is not found.
        if (!group.isNilOrNull() && !group.stringValue().empty())
            page->setEntity(group.stringValue(), JVSceneDeviceRelatedViewController::kGroup);
        else if (!device.isNilOrNull() && !device.stringValue().empty())
            page->setEntity(device.stringValue(), JVSceneDeviceRelatedViewController::kDevice);
        JVSceneScreens::push(page);
        return true;
    }
    return true;
}
