#include "platform/uikit/view/UIKeyboardManager.h"

#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIControl.h"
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
    // A field of a dialog keeps its typing while the dialog is tapped (its
    // title, its message).
    for (const UIView* v = typing; v; v = v->superviewPointer()) {
        if (dynamic_cast<const UIAlertController*>(v->nextResponder()))
            return false;
        for (const auto& dialog : m_keepTypingIn)
            if (dialog.lock().get() == v)
                return false;
    }
    // A touch in the field, on another one that takes the typing over, or
    // on a control or the navigation bar (a show-password eye, a send
    // button, Back), which act on what is typed.
    for (const UIView* v = hit; v; v = v->superviewPointer())
        if (v == typing || v->canBecomeFirstResponder() || dynamic_cast<const UIControl*>(v)
            || dynamic_cast<const UINavigationBar*>(v))
            return false;
    return typing->resignFirstResponder();
}

void UIKeyboardManager::keepTypingOnTouchesIn(const std::shared_ptr<UIView>& dialog)
{
    std::erase_if(m_keepTypingIn, [](const std::weak_ptr<UIView>& v) { return v.expired(); });
    if (dialog)
        m_keepTypingIn.push_back(dialog);
}

void UIKeyboardManager::reset()
{
    m_enabled = false;
    m_autoToolbar = true;
    m_resignOnTouchOutside = false;
    m_keepTypingIn.clear();
}
