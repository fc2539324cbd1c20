/*
 * Computes the base class's hit-test and point-inside answers first, then lets an optional block
 * replace each, so a block can adjust the normal result.
 */
#include "uikit/core/JVHitTestView.h"

JV_REGISTER_CLASS(JVHitTestView);

std::shared_ptr<UIView> JVHitTestView::hitTest(CGPoint point, const UIEvent* event)
{
    auto found = UIView::hitTest(point, event);
    return m_hitTestBlock ? m_hitTestBlock(point, event, std::move(found)) : found;
}

bool JVHitTestView::pointInside(CGPoint point, const UIEvent* event) const
{
    bool inside = UIView::pointInside(point, event);
    return m_pointInsideBlock ? m_pointInsideBlock(point, event, inside) : inside;
}
