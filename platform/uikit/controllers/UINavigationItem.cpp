#include "platform/uikit/controllers/UINavigationItem.h"

#include "platform/uikit/controllers/UIBarButtonItem.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UINavigationItem);

void UINavigationItem::setTitle(std::string title)
{
    m_title = std::move(title);
    changed();
}

void UINavigationItem::setTitleView(std::shared_ptr<UIView> view)
{
    m_titleView = std::move(view);
    changed();
}

void UINavigationItem::setLeftBarButtonItems(Items items, bool)
{
    std::erase(items, nullptr);
    m_left = std::move(items);
    changed();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated)
{
    setLeftBarButtonItems(item ? Items { std::move(item) } : Items {}, animated);
}

void UINavigationItem::setRightBarButtonItems(Items items, bool)
{
    std::erase(items, nullptr);
    m_right = std::move(items);
    changed();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated)
{
    setRightBarButtonItems(item ? Items { std::move(item) } : Items {}, animated);
}

void UINavigationItem::setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item)
{
    m_back = std::move(item);
    changed();
}

void UINavigationItem::setBackButtonTitle(std::optional<std::string> title)
{
    m_backTitle = std::move(title);
    changed();
}

void UINavigationItem::setHidesBackButton(bool hides, bool)
{
    m_hidesBack = hides;
    changed();
}

void UINavigationItem::setLeftItemsSupplementBackButton(bool v)
{
    m_supplementBack = v;
    changed();
}
