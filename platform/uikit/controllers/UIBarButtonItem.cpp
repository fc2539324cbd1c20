/*
 * Gives a bar button its content, style and action, and reports visible changes to the bar through
 * the base class. A tap arrives at performAction, which runs the stored action if the item is
 * enabled.
 */
#include "platform/uikit/controllers/UIBarButtonItem.h"

#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UIBarButtonItem);

UIBarButtonItem::UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action)
    : m_action(std::move(action))
    , m_style(style)
{
    UIBarItem::setTitle(std::move(title));
}

UIBarButtonItem::UIBarButtonItem(UIImagePtr image, UIBarButtonItemStyle style, Action action)
    : m_action(std::move(action))
    , m_style(style)
{
    UIBarItem::setImage(std::move(image));
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action)
    : m_action(std::move(action))
    , m_systemItem(systemItem)
{
    // These two start in the Done style; other system items stay Plain.
    if (systemItem == UIBarButtonSystemItem::Done || systemItem == UIBarButtonSystemItem::Save)
        m_style = UIBarButtonItemStyle::Done;
    // For an item without text the title stays unset, not empty, so a bar can tell that there is
    // none to show.
    if (auto text = titleForSystemItem(systemItem); !text.empty())
        UIBarItem::setTitle(text);
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : m_customView(std::move(customView)) {}

void UIBarButtonItem::setStyle(UIBarButtonItemStyle style)
{
    m_style = style;
    changed();
}

void UIBarButtonItem::setCustomView(std::shared_ptr<UIView> view)
{
    m_customView = std::move(view);
    changed();
}

void UIBarButtonItem::setWidth(CGFloat width)
{
    m_width = width;
    changed();
}

void UIBarButtonItem::setTintColor(UIColorPtr color)
{
    m_tintColor = std::move(color);
    changed();
}

void UIBarButtonItem::performAction()
{
    if (!isEnabled() || !m_action)
        return;
    // The action may drop the last outside reference to this item.
    auto keep = sharedFromThis<UIBarButtonItem>();
    // The action may call setAction on this item, which would destroy the function while it is
    // running; the copy keeps it alive.
    auto action = m_action;
    action(*this);
}

std::string UIBarButtonItem::titleForSystemItem(UIBarButtonSystemItem item)
{
    switch (item) {
    case UIBarButtonSystemItem::Done: return "Done";
    case UIBarButtonSystemItem::Cancel: return "Cancel";
    case UIBarButtonSystemItem::Edit: return "Edit";
    case UIBarButtonSystemItem::Save: return "Save";
    case UIBarButtonSystemItem::Add: return "+";
    case UIBarButtonSystemItem::Undo: return "Undo";
    case UIBarButtonSystemItem::Redo: return "Redo";
    case UIBarButtonSystemItem::Close: return "\u2715";
    // Spaces and icon items such as Trash end up here and get no title.
    default: return {};
    }
}
