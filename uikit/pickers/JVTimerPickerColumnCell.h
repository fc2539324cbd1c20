#pragma once
// JVTimerPickerColumnCell: one row of a wheel column. Its font and colour
// blend from the selected style (exactly in the middle slot) to the normal
// style (half a row away), so the wheel shows the selection larger and in
// its own colour as it turns.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UITableView;

class JVTimerPickerColumnCell : public UITableViewCell {
    JV_CLASS(JVTimerPickerColumnCell, UITableViewCell)
public:
    JVTimerPickerColumnCell();

    // Made on first use, filling the content view.
    std::shared_ptr<UILabel> label();
    UIFontPtr normalFont;
    UIFontPtr selectFont;
    UIColorPtr normalTextColor() const { return m_normalColor; }
    void setNormalTextColor(UIColorPtr c) { m_normalColor = std::move(c); }
    UIColorPtr selectTextColor() const { return m_selectColor; }
    void setSelectTextColor(UIColorPtr c) { m_selectColor = std::move(c); }
    bool cellSelected() const { return m_cellSelected; }

    // Restyles the row by its distance from the table's middle slot.
    void cellOffsetOnTableView(const UITableView& tableView);
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_label;
    UIColorPtr m_normalColor;
    UIColorPtr m_selectColor;
    bool m_cellSelected { false };
};
