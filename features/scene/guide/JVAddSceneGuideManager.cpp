/*
 * Keeps the guide's selection in one shared object and reports each change to the delegate. The
 * take methods are the way in for pickers: they check that a guide is in the top navigation stack,
 * store the records without nulls, and then pop back to it. Storing comes before the pop, so the
 * guide reacts to the new selection first.
 */
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Compared by name in isKindOfClass, so it must follow a rename of the screen; otherwise isInGuide
// finds no guide and the take methods refuse the records.
constexpr const char* kGuideClass = "JVAddSmartGuidViewController";

std::shared_ptr<UINavigationController> topNavigation()
{
    auto top = JV_TopViewController();
    if (!top)
        return nullptr;
    // The top controller may itself be a navigation controller; its own stack is then the one to
    // search.
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(top))
        return nav;
    return top->navigationController();
}

} // namespace

std::shared_ptr<JVAddSceneGuideManager> JVAddSceneGuideManager::sharedInstance()
{
    // Allocated on the heap and never deleted, so it stays usable while other statics are
    // destroyed at exit.
    static auto& shared = *new auto(std::make_shared<JVAddSceneGuideManager>());
    return shared;
}

void JVAddSceneGuideManager::setSelectedConditions(std::optional<Conditions> conditions)
{
    // Stored before the call, since the delegate receives a reference to this member and may also
    // read it through the manager.
    m_conditions = std::move(conditions);
    if (auto d = delegate())
        d->JVAddSceneGuideManager_didChangeConditions(*this, m_conditions);
}

void JVAddSceneGuideManager::setSelectedActions(std::optional<Actions> actions)
{
    m_actions = std::move(actions);
    if (auto d = delegate())
        d->JVAddSceneGuideManager_didChangeActions(*this, m_actions);
}

void JVAddSceneGuideManager::clearData()
{
    setSelectedConditions(std::nullopt);
    setSelectedActions(std::nullopt);
}

bool JVAddSceneGuideManager::isInGuide()
{
    auto nav = topNavigation();
    if (!nav)
        return false;
    for (const auto& vc : nav->viewControllers())
        if (vc && vc->isKindOfClass(kGuideClass))
            return true;
    return false;
}

bool JVAddSceneGuideManager::isManualCondition() const
{
    if (!m_conditions)
        return false;
    for (const auto& c : *m_conditions)
        if (c && c->entityType == JarvoSmartSceneConditionModel::kTapToRun)
            return true;
    return false;
}

void JVAddSceneGuideManager::backToGuideVC()
{
    auto nav = topNavigation();
    if (!nav)
        return;
    for (const auto& vc : nav->viewControllers())
        if (vc && vc->isKindOfClass(kGuideClass)) {
            nav->popToViewController(vc, true);
            return;
        }
}

bool JVAddSceneGuideManager::takeConditions(Conditions conditions)
{
    if (!isInGuide())
        return false;
    // A list of nothing but nulls becomes an empty selection. The result is still true, and the
    // guide ignores the empty list and stays on its step.
    std::erase(conditions, nullptr);
    setSelectedConditions(std::move(conditions));
    // After the guide has handed a full pair to the editor, no guide is
    // left in the stack and this does nothing.
    backToGuideVC();
    return true;
}

bool JVAddSceneGuideManager::takeActions(Actions actions)
{
    if (!isInGuide())
        return false;
    std::erase(actions, nullptr);
    setSelectedActions(std::move(actions));
    backToGuideVC();
    return true;
}

double JVAddSceneGuideManager::recommendViewHeight() { return JV_IsNotchScreen() ? 81 : 61; }
