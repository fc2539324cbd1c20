#include "platform/uikit/view/UIKeyboardManager.h"

#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIWindow.h"

std::shared_ptr<UIKeyboardManager> UIKeyboardManager::sharedManager()
{
    static const auto& manager = *new std::shared_ptr<UIKeyboardManager>(std::make_shared<UIKeyboardManager>());
    return manager;
}

bool UIKeyboardManager::touchBegan(UIWindow& window, const UIView* hit)
{
    if (!m_enabled || !m_resignOnTouchOutside)
        return false;
    auto* typing = dynamic_cast<UIView*>(window.firstResponder());
    if (!typing || !typing->canBecomeFirstResponder())
        return false;
    // A touch in the field, or on another one that takes the typing over.
    for (const UIView* v = hit; v; v = v->superviewPointer())
        if (v == typing || v->canBecomeFirstResponder())
            return false;
    return typing->resignFirstResponder();
}

void UIKeyboardManager::reset()
{
    m_enabled = false;
    m_autoToolbar = true;
    m_resignOnTouchOutside = false;
}
