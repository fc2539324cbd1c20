#pragma once
// JVDatePickerTableViewCellItem and JVDatePickerTableViewCell: a 200-point
// row with a time-of-day wheel. The row's rawModel is the NSDate shown;
// every change of the wheel calls the row's selectDate block.
//
//   maker.datePicker().rawModel(NSDate::now()).selectDate([weak](const NSDate& d) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

class JVDatePickerTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVDatePickerTableViewCellItem, JVTableViewCellItem)
public:
    JVDatePickerTableViewCellItem();
    const std::function<void(const NSDate&)>& selectDate() const { return m_selectDate; }
    void setSelectDate(std::function<void(const NSDate&)> block) { m_selectDate = std::move(block); }

private:
    std::function<void(const NSDate&)> m_selectDate;
};

class JVDatePickerTableViewCell : public JVTableViewCell {
    JV_CLASS(JVDatePickerTableViewCell, JVTableViewCell)
public:
    JVDatePickerTableViewCell() = default;
    // Made on first use: time mode, system time zone, white.
    std::shared_ptr<UIDatePicker> picker();
    void initView() override;
    void cellWillAppear() override;
    void dateChanged();

private:
    std::shared_ptr<UIDatePicker> m_picker;
};
