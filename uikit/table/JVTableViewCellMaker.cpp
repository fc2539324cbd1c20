/*
 * Builds row descriptions by writing each step straight into one shared item, so a later step
 * overrides an earlier one and whoever holds item() sees the changes at once. The date variant
 * starts from a date picker row and adds a step for its callback.
 */
#include "uikit/table/JVTableViewCellMaker.h"

#include "uikit/table/JVDatePickerTableViewCellItem.h"

JVTableViewCellMaker::JVTableViewCellMaker() : m_item(std::make_shared<JVTableViewCellItem>()) {}

// The item must not be null: the property steps dereference it unchecked.
JVTableViewCellMaker::JVTableViewCellMaker(std::shared_ptr<JVTableViewCellItem> item) : m_item(std::move(item)) {}

JVTableViewCellMaker& JVTableViewCellMaker::height(double h) { m_item->setHeight(h); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::accessibilityIdentifier(std::string id) { m_item->setAccessibilityIdentifier(std::move(id)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::cellClass(std::string className) { m_item->setCellClass(std::move(className)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::rawModel(std::any model) { m_item->setRawModel(std::move(model)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::isEditable(bool v) { m_item->setIsEditable(v); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::isMoveable(bool v) { m_item->setIsMoveable(v); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::canDeteleNotEdit(bool v) { m_item->setCanDeteleNotEdit(v); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::selectBlock(JVTableViewCellItem::ItemBlock b) { m_item->setSelectBlock(std::move(b)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::deleteBlock(JVTableViewCellItem::ItemBlock b) { m_item->setDeleteBlock(std::move(b)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::insertBlock(JVTableViewCellItem::ItemBlock b) { m_item->setInsertBlock(std::move(b)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::deleteTitle(std::string t) { m_item->setDeleteTitle(std::move(t)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::customData(Value data) { m_item->setCustomData(std::move(data)); return *this; }
JVTableViewCellMaker& JVTableViewCellMaker::backgroundColor(UIColorPtr c) { m_item->setBackgroundColor(std::move(c)); return *this; }

JVTableViewCellMaker& JVTableViewCellMaker::editStyle(long builderStyle)
{
    // Swaps the two numberings: editStyle(2) stores the platform's 1. Passing 0 does not clear a
    // style set earlier.
    if (builderStyle == 1)
        m_item->setEditStyle(2);
    else if (builderStyle == 2)
        m_item->setEditStyle(1);
    return *this;
}

JVDatePickCellMaker::JVDatePickCellMaker() : JVTableViewCellMaker(std::make_shared<JVDatePickerTableViewCellItem>()) {}

// Comes first in a chain, because the inherited steps return the base builder, which has no
// selectDate.
JVDatePickCellMaker& JVDatePickCellMaker::selectDate(std::function<void(const NSDate&)> block)
{
    // The item is held as its base type, hence the cast; a row of another type would ignore the
    // block.
    if (auto row = std::dynamic_pointer_cast<JVDatePickerTableViewCellItem>(m_item))
        row->setSelectDate(std::move(block));
    return *this;
}
