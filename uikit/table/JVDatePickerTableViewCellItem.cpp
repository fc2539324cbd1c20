/*
 * Shows a time wheel in a table row and hands each change of it to the row's block. The cell fills
 * the wheel from the row's rawModel as it appears, and dateChanged sends the picked date the other
 * way.
 */
#include "uikit/table/JVDatePickerTableViewCellItem.h"
#include "platform/uikit/constraints/ConstraintMaker.h"


JV_REGISTER_CLASS(JVDatePickerTableViewCellItem);
JV_REGISTER_CLASS(JVDatePickerTableViewCell);

JVDatePickerTableViewCellItem::JVDatePickerTableViewCellItem()
{
    setHeight(200);
    setCellClass(JVDatePickerTableViewCell::kClassName);
}

std::shared_ptr<UIDatePicker> JVDatePickerTableViewCell::picker()
{
    if (m_picker)
        return m_picker;
    m_picker = std::make_shared<UIDatePicker>();
    m_picker->setDatePickerMode(UIDatePickerMode::Time);
    m_picker->setBackgroundColor(UIColor::whiteColor());
    m_picker->addTarget(sharedFromThis<JVDatePickerTableViewCell>(),
        [](JVDatePickerTableViewCell& cell, UIControl&) { cell.dateChanged(); }, UIControlEventValueChanged);
    // Attached here, so initView can tie the picker's edges to the content view right after the
    // first call.
    contentView()->addSubview(m_picker);
    return m_picker;
}

void JVDatePickerTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    picker()->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(content); });
}

void JVDatePickerTableViewCell::cellWillAppear()
{
    auto row = item();
    if (row && row->rawModel().has_value())
        picker()->setDate(row->rawModelAs<NSDate>());
}

// Only the block receives the new date; rawModel is left as it was. Without a row of this type or
// a block, the change goes nowhere.
void JVDatePickerTableViewCell::dateChanged()
{
    auto row = std::dynamic_pointer_cast<JVDatePickerTableViewCellItem>(item());
    if (row && row->selectDate())
        row->selectDate()(picker()->date());
}
