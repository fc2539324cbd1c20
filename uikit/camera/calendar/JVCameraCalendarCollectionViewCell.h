/*
 * Declares the grid cell and the reuse identifier under which the calendar both registers and
 * dequeues it.
 */
#pragma once
// One day of a recording-day calendar's grid: a centred number.

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVCameraCalendarCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVCameraCalendarCollectionViewCell, UICollectionViewCell)
public:
    // Registration and dequeuing must use the same string, so both read it here.
    static constexpr const char* kReuseIdentifier = "CalendarCell";
    JVCameraCalendarCollectionViewCell();
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    void layoutSubviews() override;
    std::string visibleText() const override { return m_titleLabel->text(); }

private:
    std::shared_ptr<UILabel> m_titleLabel;
};
