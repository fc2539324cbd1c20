#include "foundation/blocks/JVAlertViewDelegate.h"

#include "platform/uikit/controllers/UIAlertController.h"

JV_REGISTER_CLASS(JVAlertViewDelegate);

Task JVAlertViewDelegate::handlerForButtonAtIndex(long index) const
{
    auto it = m_handlers.find(index);
    return it == m_handlers.end() ? Task() : it->second;
}

void JVAlertViewDelegate::setHandler_forButtonAtIndex(Task handler, long index)
{
    if (handler)
        m_handlers[index] = std::move(handler);
    else
        m_handlers.erase(index);
}

void JVAlertViewDelegate::alertView_clickedButtonAtIndex(UIAlertController& alert, long index)
{
    if (auto real = realDelegate())
        real->alertView_clickedButtonAtIndex(alert, index);
    // A copy: the handler may replace itself.
    if (auto handler = handlerForButtonAtIndex(index))
        handler();
}

void JVAlertViewDelegate::alertView_didDismissWithButtonIndex(UIAlertController& alert, long index)
{
    if (auto real = realDelegate())
        real->alertView_didDismissWithButtonIndex(alert, index);
    if (auto block = m_didDismissBlock)
        block(alert, index);
}
