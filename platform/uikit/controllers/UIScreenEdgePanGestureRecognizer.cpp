/*
 * Narrows the pan gesture in two places: a touch that lands away from the chosen edges fails it at
 * once, and a pan that is about to begin must head inward and mostly sideways.
 */
#include "platform/uikit/controllers/UIScreenEdgePanGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UIScreenEdgePanGestureRecognizer);

void UIScreenEdgePanGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    UIPanGestureRecognizer::touchesBegan(touches, event);
    if (state() != UIGestureRecognizerState::Possible || !view())
        return;
    for (auto& t : touches) {
        CGPoint p = t->locationInView(view());
        double width = view()->bounds().width();
        // With a width of 320, the left edge takes x up to 24 and the right edge x from 296; both
        // apply when both bits are set.
        bool nearEdge = ((m_edges & UIEdgeLeft) && p.x <= kEdgeWidth) || ((m_edges & UIEdgeRight) && p.x >= width - kEdgeWidth);
        if (!nearEdge) {
            setState(UIGestureRecognizerState::Failed);
            return;
        }
    }
}

bool UIScreenEdgePanGestureRecognizer::shouldBegin(CGPoint t) const
{
    if (!UIPanGestureRecognizer::shouldBegin(t))
        return false;
    // Away from the edge, and more across than along it.
    bool away = ((m_edges & UIEdgeLeft) && t.x > 0) || ((m_edges & UIEdgeRight) && t.x < 0);
    return away && std::fabs(t.x) > std::fabs(t.y);
}
