#include "platform/uikit/controls/UIControl.h"

#include <algorithm>

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"

JV_REGISTER_CLASS(UIControl);

UIControl::UIControl() = default;
UIControl::UIControl(const CGRect& frame) : UIView(frame) {}

UIControl::Token UIControl::addTarget(Action action, unsigned events)
{
    if (!action || events == 0)
        return 0;
    Token t = m_nextToken++;
    m_targets.push_back({ t, events, std::move(action) });
    return t;
}

void UIControl::removeTarget(Token token)
{
    std::erase_if(m_targets, [token](auto& t) { return t.token == token; });
}

unsigned UIControl::allControlEvents() const
{
    unsigned all = 0;
    for (auto& t : m_targets)
        all |= t.events;
    return all;
}

void UIControl::sendActionsForControlEvents(unsigned events)
{
    auto keep = weak_from_this().lock();
    // Actions may add or remove targets; run a snapshot.
    auto targets = m_targets;
    for (auto& t : targets)
        if (t.events & events)
            t.action(*this);
}

void UIControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
}

void UIControl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned UIControl::state() const
{
    unsigned s = UIControlStateNormal;
    if (m_highlighted)
        s |= UIControlStateHighlighted;
    if (!m_enabled)
        s |= UIControlStateDisabled;
    if (m_selected)
        s |= UIControlStateSelected;
    return s;
}

bool UIControl::isInsideForTracking(CGPoint p) const { return bounds().insetBy(-70, -70).contains(p); }

bool UIControl::beginTrackingWithTouch(UITouch&, const UIEvent*) { return true; }
bool UIControl::continueTrackingWithTouch(UITouch&, const UIEvent*) { return true; }
void UIControl::endTrackingWithTouch(UITouch&, const UIEvent*) {}
void UIControl::cancelTrackingWithEvent(const UIEvent*) {}

void UIControl::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    if (!m_enabled || touches.empty())
        return;
    auto& touch = *touches.front();
    m_touchInside = true;
    m_tracking = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    sendActionsForControlEvents(touch.tapCount() > 1 ? UIControlEventTouchDown | UIControlEventTouchDownRepeat : UIControlEventTouchDown);
}

void UIControl::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    if (!m_enabled || touches.empty())
        return;
    auto& touch = *touches.front();
    bool inside = isInsideForTracking(touch.locationInView(this));
    bool was = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(touch, event);
    unsigned events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    if (inside != was)
        events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    if (!m_enabled || touches.empty()) {
        m_tracking = false;
        return;
    }
    auto& touch = *touches.front();
    bool inside = isInsideForTracking(touch.locationInView(this));
    if (m_tracking)
        endTrackingWithTouch(touch, event);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent* event)
{
    if (m_tracking)
        cancelTrackingWithEvent(event);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}

bool UIControl::excludesAncestorGesture(const UIGestureRecognizer& recognizer) const
{
    auto* tap = dynamic_cast<const UITapGestureRecognizer*>(&recognizer);
    return tap && tap->numberOfTapsRequired() == 1;
}
