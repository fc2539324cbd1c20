#include "features/scene/module/JVSceneScreens.h"

#include <map>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::map<JVSceneScreens::Screen, JVSceneScreens::Maker>& makers()
{
    static std::map<JVSceneScreens::Screen, JVSceneScreens::Maker> table;
    return table;
}

bool presented(JVSceneScreens::Screen screen)
{
    using Screen = JVSceneScreens::Screen;
    return screen == Screen::SortScenes || screen == Screen::SortAutomations || screen == Screen::EditorNew
        || screen == Screen::EditorExisting;
}

} // namespace

namespace JVSceneScreens {

void setMaker(Screen screen, Maker maker)
{
    if (maker)
        makers()[screen] = std::move(maker);
    else
        makers().erase(screen);
}

bool hasMaker(Screen screen) { return makers().contains(screen); }

void reset() { makers().clear(); }

bool push(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    if (!nav || !controller)
        return false;
    nav->pushViewController(controller, animated);
    return true;
}

bool present(const std::shared_ptr<UIViewController>& controller, bool animated,
    const std::shared_ptr<UIViewControllerTransitioningDelegate>& transition)
{
    auto top = JV_TopViewController();
    if (!top || !controller)
        return false;
    auto page = JVNavigationController::initWithRootViewController(controller);
    if (transition)
        page->setTransitioningDelegate(transition);
    top->presentViewController(page, animated);
    return true;
}

bool open(const JVSceneRouteTarget& target, const std::shared_ptr<UIViewControllerTransitioningDelegate>& transition)
{
    auto it = makers().find(target.screen);
    if (it == makers().end()) {
        JVProgressHUD::showSimpleMessage(jv_localized("jv_scene_page_unavailable"), nullptr);
        return false;
    }
    auto page = it->second(target);
    if (!page)
        return false;
    return presented(target.screen) && !target.pushed ? present(page, true, transition) : push(page);
}

} // namespace JVSceneScreens
