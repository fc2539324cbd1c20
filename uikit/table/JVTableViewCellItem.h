#pragma once
// JVTableViewCellItem: the description of one table row. A list screen
// describes its rows instead of answering a data source; the table manager
// (JVTableViewManager) makes cells, swipe actions and moves from them.
//
//   auto row = std::make_shared<JVTableViewCellItem>();
//   row->setCellClass("JVSHTitleTableViewCell");   // a registered class name
//   row->setRawModel(Value("Living room"));
//   row->setSelectBlock([weak](const auto& item) { ... });
//
// Row subclasses that a table builds by name (the maker's `ils`/`item`
// steps) are registered with JV_REGISTER_CLASS and name their own cell.
//
// Thread-safety: main thread only.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/lists/NSIndexPath.h"

class JVTableViewCell;

class JVTableViewCellItem : public NSObject {
    JV_CLASS(JVTableViewCellItem, NSObject)
public:
    using ItemBlock = std::function<void(const std::shared_ptr<JVTableViewCellItem>&)>;

    JVTableViewCellItem();

    const std::optional<NSIndexPath>& indexPath() const { return m_indexPath; }
    void setIndexPath(std::optional<NSIndexPath> ip) { m_indexPath = std::move(ip); }
    double height() const { return m_height; }
    void setHeight(double h) { m_height = h; }
    // The registered class name of the cell that shows the row; empty: none.
    const std::string& cellClass() const { return m_cellClass; }
    void setCellClass(std::string cls) { m_cellClass = std::move(cls); }

    // The screen's model object for the row: a Value, a shared_ptr, anything.
    const std::any& rawModel() const { return m_rawModel; }
    void setRawModel(std::any model) { m_rawModel = std::move(model); }
    // The model as T, or T{} when it holds something else.
    template<class T> T rawModelAs() const
    {
        if (const T* p = std::any_cast<T>(&m_rawModel))
            return *p;
        return T {};
    }

    const Value& customData() const { return m_customData; }
    void setCustomData(Value data) { m_customData = std::move(data); }
    bool isEditable() const { return m_isEditable; }
    void setIsEditable(bool v) { m_isEditable = v; }
    bool isMoveable() const { return m_isMoveable; }
    void setIsMoveable(bool v) { m_isMoveable = v; }
    bool isMoved() const { return m_isMoved; }
    void setIsMoved(bool v) { m_isMoved = v; }
    bool canDeteleNotEdit() const { return m_canDeteleNotEdit; }
    void setCanDeteleNotEdit(bool v) { m_canDeteleNotEdit = v; }
    bool multiSwipeAction() const { return m_multiSwipeAction; }
    void setMultiSwipeAction(bool v) { m_multiSwipeAction = v; }
    bool moreForTableOrder() const { return m_moreForTableOrder; }
    void setMoreForTableOrder(bool v) { m_moreForTableOrder = v; }
    // The platform's editing style: 0 none, 1 delete, 2 insert.
    long editStyle() const { return m_editStyle; }
    void setEditStyle(long style) { m_editStyle = style; }

    const ItemBlock& selectBlock() const { return m_selectBlock; }
    void setSelectBlock(ItemBlock b) { m_selectBlock = std::move(b); }
    const ItemBlock& deleteBlock() const { return m_deleteBlock; }
    void setDeleteBlock(ItemBlock b) { m_deleteBlock = std::move(b); }
    const ItemBlock& insertBlock() const { return m_insertBlock; }
    void setInsertBlock(ItemBlock b) { m_insertBlock = std::move(b); }
    const ItemBlock& moreActionBlock() const { return m_moreActionBlock; }
    void setMoreActionBlock(ItemBlock b) { m_moreActionBlock = std::move(b); }

    const std::string& deleteTitle() const { return m_deleteTitle; }
    void setDeleteTitle(std::string t) { m_deleteTitle = std::move(t); }
    const std::string& moreTitle() const { return m_moreTitle; }
    void setMoreTitle(std::string t) { m_moreTitle = std::move(t); }
    std::shared_ptr<JVTableViewCell> tableViewCell() const { return m_tableViewCell.lock(); }
    void setTableViewCell(std::weak_ptr<JVTableViewCell> cell) { m_tableViewCell = std::move(cell); }
    UIColorPtr backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(UIColorPtr c) { m_backgroundColor = std::move(c); }
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string id) { m_accessibilityIdentifier = std::move(id); }

private:
    std::optional<NSIndexPath> m_indexPath;
    std::string m_cellClass;
    std::any m_rawModel;
    Value m_customData;
    ItemBlock m_selectBlock, m_deleteBlock, m_insertBlock, m_moreActionBlock;
    std::string m_deleteTitle, m_moreTitle, m_accessibilityIdentifier;
    std::weak_ptr<JVTableViewCell> m_tableViewCell;
    UIColorPtr m_backgroundColor;
    double m_height { 56 };
    long m_editStyle { 0 };
    bool m_isEditable { false };
    bool m_isMoveable { false };
    bool m_isMoved { false };
    bool m_canDeteleNotEdit { true };
    bool m_multiSwipeAction { false };
    bool m_moreForTableOrder { false };
};
