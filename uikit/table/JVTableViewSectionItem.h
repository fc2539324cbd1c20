#pragma once
// JVTableViewSectionItem: the description of one table section: its rows,
// header and footer (texts, heights, colours, view classes by name), and
// whether it folds or hides while the table is edited. The manager finds,
// replaces and remembers sections by `name`.
//
//   auto rooms = JVTableViewSectionItem::sectionWithName("rooms");
//   rooms->setHeaderHeight(16);
//   rooms->addItem(row);
//
// Thread-safety: main thread only.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"
#include "uikit/table/JVTableViewCellItem.h"

class UITableView;

// Header and footer heights default to the smallest positive double, not 0:
// 0 would let the platform fall back to its own section spacing.
inline constexpr double JVTableSectionMinimumHeight = std::numeric_limits<double>::min();

class JVTableViewSectionItem : public NSObject {
    JV_CLASS(JVTableViewSectionItem, NSObject)
public:
    using Items = std::vector<std::shared_ptr<JVTableViewCellItem>>;

    JVTableViewSectionItem();

    static std::shared_ptr<JVTableViewSectionItem> sectionWithName(std::string name);
    static std::shared_ptr<JVTableViewSectionItem> sectionWithItems(const std::vector<std::shared_ptr<NSObject>>& items);
    static std::shared_ptr<JVTableViewSectionItem> sectionWithItem(const std::shared_ptr<NSObject>& item);

    // Appends when it is a row description; anything else is ignored.
    void addItem(const std::shared_ptr<NSObject>& item);
    // Drops null entries and whatever is not a row description.
    void addItems(const std::vector<std::shared_ptr<NSObject>>& items);
    void removeAllItems() { m_items.clear(); }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    long index() const { return m_index; }
    void setIndex(long index) { m_index = index; }
    Items& items() { return m_items; }
    const Items& items() const { return m_items; }
    void setItems(Items items) { m_items = std::move(items); }
    const std::string& headerTitle() const { return m_headerTitle; }
    void setHeaderTitle(std::string t) { m_headerTitle = std::move(t); }
    const std::string& footerTitle() const { return m_footerTitle; }
    void setFooterTitle(std::string t) { m_footerTitle = std::move(t); }
    double headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(double h) { m_headerHeight = h; }
    double footerHeight() const { return m_footerHeight; }
    void setFooterHeight(double h) { m_footerHeight = h; }
    UIColorPtr headerBackgroundColor() const { return m_headerBackgroundColor; }
    void setHeaderBackgroundColor(UIColorPtr c) { m_headerBackgroundColor = std::move(c); }
    UIColorPtr footerBackgroundColor() const { return m_footerBackgroundColor; }
    void setFooterBackgroundColor(UIColorPtr c) { m_footerBackgroundColor = std::move(c); }
    // Registered class names of the header and footer views; empty: the defaults.
    const std::string& headerClass() const { return m_headerClass; }
    void setHeaderClass(std::string cls) { m_headerClass = std::move(cls); }
    const std::string& footerClass() const { return m_footerClass; }
    void setFooterClass(std::string cls) { m_footerClass = std::move(cls); }
    const Value& data() const { return m_data; }
    void setData(Value data) { m_data = std::move(data); }
    bool isFold() const { return m_isFold; }
    void setIsFold(bool v) { m_isFold = v; }
    bool isDisplayWhenEditing() const { return m_isDisplayWhenEditing; }
    void setIsDisplayWhenEditing(bool v) { m_isDisplayWhenEditing = v; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView.lock(); }
    void setTableView(std::weak_ptr<UITableView> table) { m_tableView = std::move(table); }

private:
    std::string m_name;
    Items m_items;
    std::string m_headerTitle, m_footerTitle;
    UIColorPtr m_headerBackgroundColor, m_footerBackgroundColor;
    std::string m_headerClass, m_footerClass;
    Value m_data;
    std::weak_ptr<UITableView> m_tableView;
    long m_index { 0 };
    double m_headerHeight { JVTableSectionMinimumHeight };
    double m_footerHeight { JVTableSectionMinimumHeight };
    bool m_isFold { false };
    bool m_isDisplayWhenEditing { true };
};
