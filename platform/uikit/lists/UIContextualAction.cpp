/*
 * Creates swipe actions from a style, title and handler, and works out their button colour.
 */
#include "platform/uikit/lists/UIContextualAction.h"

JV_REGISTER_CLASS(UIContextualAction);

std::shared_ptr<UIContextualAction> UIContextualAction::contextualActionWithStyle(UIContextualActionStyle style, std::string title,
    Handler handler)
{
    auto action = std::make_shared<UIContextualAction>();
    action->m_style = style;
    action->m_title = std::move(title);
    action->m_handler = std::move(handler);
    return action;
}

UIColorPtr UIContextualAction::backgroundColor() const
{
    // The default is not stored, so setting a null colour later brings the style's own colour
    // back.
    if (m_backgroundColor)
        return m_backgroundColor;
    return m_style == UIContextualActionStyle::Destructive ? UIColor::colorWithHex(0xFF3B30) : UIColor::colorWithHex(0xC7C7CC);
}
