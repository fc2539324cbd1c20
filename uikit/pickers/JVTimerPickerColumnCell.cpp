/*
 * Draws one row of a picker wheel and styles it by how far it stands from the middle slot. The
 * column view calls cellOffsetOnTableView when a row is about to show and again on each scroll
 * step. The cellSelected flag set there is what the column view reads to find the row it has
 * stopped on.
 */
#include "uikit/pickers/JVTimerPickerColumnCell.h"

#include <cmath>

#include "platform/uikit/lists/UITableView.h"

JV_REGISTER_CLASS(JVTimerPickerColumnCell);

JVTimerPickerColumnCell::JVTimerPickerColumnCell()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<UILabel> JVTimerPickerColumnCell::label()
{
    if (!m_label) {
        m_label = std::make_shared<UILabel>(contentView()->bounds());
        m_label->setFont(UIFont::systemFontOfSize(17));
        m_label->setTextAlignment(NSTextAlignment::Center);
        contentView()->addSubview(m_label);
    }
    return m_label;
}

void JVTimerPickerColumnCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    label()->setFrame(contentView()->bounds());
}

void JVTimerPickerColumnCell::cellOffsetOnTableView(const UITableView& tableView)
{
    const double h = frame().size.height;
    if (h == 0)
        return;
    const double y = tableView.contentOffset().y;
    const double top = frame().origin.y;
    // The table shows three rows, so the middle slot starts at y + h. A row counts as selected
    // while its top is within half a row of that, both ends included.
    if (top < y + h / 2 || top > y + 3 * h / 2) {
        label()->setFont(normalFont);
        label()->setTextColor(m_normalColor);
        m_cellSelected = false;
        return;
    }
    // f runs from 0 in the slot to 0.5 at the edge of the range. With h 40 and offset 100 the slot
    // is at 140; a row at 150 has f 0.25, so sizes 20 and 16 blend to 19.
    const double f = std::fabs(top - (y + h)) / h;
    if (selectFont && normalFont)
        label()->setFont(selectFont->fontWithSize(selectFont->pointSize() - f * (selectFont->pointSize() - normalFont->pointSize())));
    if (m_selectColor && m_normalColor) {
        auto blend = [f](double s, double n) { return s - f * (s - n); };
        label()->setTextColor(UIColor::colorWithRed(blend(m_selectColor->red(), m_normalColor->red()),
            blend(m_selectColor->green(), m_normalColor->green()), blend(m_selectColor->blue(), m_normalColor->blue()),
            blend(m_selectColor->alpha(), m_normalColor->alpha())));
    }
    m_cellSelected = true;
}
