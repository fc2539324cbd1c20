/*
 * Settles whether a back-swipe gesture may begin by asking the navigation controller's own check,
 * then the target delegate, then the kit. The two other questions go to the target alone and stay
 * unanswered without one. Both links are weak, so a step drops out once its object is gone.
 */
#include "modulekit/navigation/render/JVNaviGestureProxy.h"

#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "platform/uikit/controllers/UINavigationController.h"

std::optional<bool> JVNaviGestureProxy::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    auto navi = m_navi.lock();
    // The platform's own rules come first: it replaced no check of theirs.
    if (navi)
        if (auto platform = navi->UINavigationController::gestureRecognizerShouldBegin(recognizer); platform && !*platform)
            return false;
    // A yes ends the search as much as a no; an empty answer goes on to the kit. Example: platform
    // yes, target empty, kit no gives false.
    if (auto target = m_target.lock())
        if (auto answer = target->gestureRecognizerShouldBegin(recognizer))
            return answer;
    if (navi)
        return jv_gestureRecognizerShouldBegin(*navi, recognizer);
    return true;
}

std::optional<bool> JVNaviGestureProxy::gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIGestureRecognizer& recognizer, UIGestureRecognizer& other)
{
    if (auto target = m_target.lock())
        return target->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(recognizer, other);
    return std::nullopt;
}

std::optional<bool> JVNaviGestureProxy::gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch)
{
    if (auto target = m_target.lock())
        return target->gestureRecognizer_shouldReceiveTouch(recognizer, touch);
    return std::nullopt;
}
