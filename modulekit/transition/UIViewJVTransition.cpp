/*
 * Attaches the transition identifier and the enable flag to views and controllers, collects a
 * view's visible subtree, and connects a controller to the shared engine.
 */
#include "modulekit/transition/UIViewJVTransition.h"

#include "modulekit/transition/JVTranstion.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIView.h"

namespace {

// The addresses serve as the keys, so the two must remain separate variables; their equal values
// do not matter.
const char kTransitionIdKey = 0;
const char kEnableTransitionKey = 0;

} // namespace

std::string jv_transitionId(const UIView& view) { return view.attached<std::string>(&kTransitionIdKey).value_or(""); }

void setJv_transitionId(UIView& view, std::string identifier) { view.setAttached(&kTransitionIdKey, std::move(identifier)); }

std::vector<std::shared_ptr<UIView>> recursionSubViews(UIView& view)
{
    std::vector<std::shared_ptr<UIView>> views;
    // Only the hidden flag is tested, so a view at alpha 0 is still listed along with its
    // subviews.
    if (view.isHidden())
        return views;
    views.push_back(view.sharedFromThis<UIView>());
    for (const auto& subview : view.subviews()) {
        auto below = recursionSubViews(*subview);
        views.insert(views.end(), below.begin(), below.end());
    }
    return views;
}

bool jv_enableTransition(const UIViewController& controller)
{
    return controller.attached<bool>(&kEnableTransitionKey).value_or(false);
}

void setJv_enableTransition(UIViewController& controller, bool enable)
{
    controller.setAttached(&kEnableTransitionKey, enable);
    if (enable)
        controller.setTransitioningDelegate(std::static_pointer_cast<UIViewControllerTransitioningDelegate>(JVTranstion::sharedInstanced()));
    else
        controller.setTransitioningDelegate({});
}
