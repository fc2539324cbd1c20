/*
 * Gives each navigation controller one shared state object, made on the first request and attached
 * to the controller, so those who ask with the same controller work on the same data.
 */
#include "modulekit/navigation/render/JVNaviRenderState.h"

#include "platform/uikit/controllers/UINavigationController.h"

namespace {

// Its address serves as the key; the value is not read.
const char kNaviRenderStateKey = 0;

} // namespace

std::shared_ptr<JVNaviRenderState> JVNaviRenderState::of(UINavigationController& navigationController)
{
    if (auto state = navigationController.attached<std::shared_ptr<JVNaviRenderState>>(&kNaviRenderStateKey))
        return *state;
    auto state = std::make_shared<JVNaviRenderState>();
    navigationController.setAttached(&kNaviRenderStateKey, state);
    return state;
}

std::weak_ptr<UINavigationController> JVNaviRenderState::weakOf(UINavigationController& navigationController)
{
    return std::static_pointer_cast<UINavigationController>(navigationController.weak_from_this().lock());
}
