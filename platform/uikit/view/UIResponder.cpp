/*
 * Passes first-responder status between the responders of a window and hands touches up the chain.
 * The status is kept in the window, so a responder takes it by having the current holder resign
 * and then writing itself there, and one without a window cannot take it.
 */
#include "platform/uikit/view/UIResponder.h"

#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UIResponder);

bool UIResponder::becomeFirstResponder()
{
    UIWindow* window = responderWindow();
    if (!window || !canBecomeFirstResponder())
        return false;
    if (window->firstResponder() == this)
        return true;
    // The holder resigns through its own virtual method and may refuse; the status then stays with
    // it and this call fails.
    if (auto* current = window->firstResponder())
        if (!current->resignFirstResponder())
            return false;
    window->setFirstResponder(this);
    return true;
}

bool UIResponder::resignFirstResponder()
{
    UIWindow* window = responderWindow();
    // Resigning without holding the status counts as success, so true does not prove that anything
    // changed.
    if (!window || window->firstResponder() != this)
        return true;
    if (!canResignFirstResponder())
        return false;
    window->setFirstResponder(nullptr);
    return true;
}

bool UIResponder::isFirstResponder() const
{
    UIWindow* window = responderWindow();
    return window && window->firstResponder() == this;
}

void UIResponder::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& t, const UIEvent* e)
{
    if (auto* next = nextResponder())
        next->touchesBegan(t, e);
}

void UIResponder::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& t, const UIEvent* e)
{
    if (auto* next = nextResponder())
        next->touchesMoved(t, e);
}

void UIResponder::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& t, const UIEvent* e)
{
    if (auto* next = nextResponder())
        next->touchesEnded(t, e);
}

void UIResponder::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& t, const UIEvent* e)
{
    if (auto* next = nextResponder())
        next->touchesCancelled(t, e);
}
