/*
 * Creates table sections and fills them with rows. The factories set a name or hand the given
 * objects to the append path, where addItems passes each one to addItem, which keeps row
 * descriptions only. Header and footer colours are read from the shared theme at construction, so
 * a list colour set there later does not reach existing sections.
 */
#include "uikit/table/JVTableViewSectionItem.h"

#include "uikit/theme/JVSmartTheme.h"

JV_REGISTER_CLASS(JVTableViewSectionItem);

JVTableViewSectionItem::JVTableViewSectionItem()
    : m_headerBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor())
    , m_footerBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor())
{
}

std::shared_ptr<JVTableViewSectionItem> JVTableViewSectionItem::sectionWithName(std::string name)
{
    auto section = std::make_shared<JVTableViewSectionItem>();
    section->setName(std::move(name));
    return section;
}

std::shared_ptr<JVTableViewSectionItem> JVTableViewSectionItem::sectionWithItems(const std::vector<std::shared_ptr<NSObject>>& items)
{
    auto section = std::make_shared<JVTableViewSectionItem>();
    section->addItems(items);
    return section;
}

// An object that is not a row gives an empty section, not a null one.
std::shared_ptr<JVTableViewSectionItem> JVTableViewSectionItem::sectionWithItem(const std::shared_ptr<NSObject>& item)
{
    auto section = std::make_shared<JVTableViewSectionItem>();
    section->addItem(item);
    return section;
}

void JVTableViewSectionItem::addItem(const std::shared_ptr<NSObject>& item)
{
    // The cast is null for a null pointer and for another type alike, so one test drops both.
    if (auto row = std::dynamic_pointer_cast<JVTableViewCellItem>(item))
        m_items.push_back(std::move(row));
}

void JVTableViewSectionItem::addItems(const std::vector<std::shared_ptr<NSObject>>& items)
{
    // A typed list can hold only rows; other objects are dropped like nulls.
    for (const auto& item : items)
        addItem(item);
}
