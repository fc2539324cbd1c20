/*
 * Shows a Row as two labels on one line, the title on the left and the detail right-aligned beside
 * it. initView creates the labels, which the other methods use without a check, so it has to run
 * first. cellWillAppear then copies the row's texts in, and layoutSubviews divides the width by
 * the measured title.
 */
#include "features/messages/center/JVMessageTitleLabelCell.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageTitleLabelCell);

void JVMessageTitleLabelCell::initView()
{
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_detail = std::make_shared<UILabel>();
    m_detail->setFont(UIFont::systemFontOfSize(14));
    m_detail->setTextColor(JV_HexColor(0xFF8E8E93));
    m_detail->setTextAlignment(NSTextAlignment::Right);
    contentView()->addSubview(m_title);
    contentView()->addSubview(m_detail);
}

void JVMessageTitleLabelCell::cellWillAppear()
{
    // Without an item an empty Row clears both labels, so no earlier text stays.
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    setTitle_detail(row.title, row.detail);
}

void JVMessageTitleLabelCell::setTitle_detail(const std::string& title, const std::optional<std::string>& detail)
{
    m_title->setText(title);
    m_detail->setText(detail.value_or(""));
    // Only a missing detail hides the label; an empty string leaves it visible but blank.
    m_detail->setHidden(!detail);
    // The frames depend on the title's measured width, so a new text needs a new layout.
    setNeedsLayout();
}

void JVMessageTitleLabelCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double titleWidth = m_title->sizeThatFits({ b.size.width, b.size.height }).width;
    const double left = 16;
    // The title keeps its whole width; the detail takes what is left.
    const double title = std::min(titleWidth, std::max(0.0, b.size.width - 2 * left));
    // With a content width of 320, a title of 100 ends at 116 and the detail runs from 128 for
    // 184. A very long title is cut to 288, which leaves the detail 0.
    m_title->setFrame({ left, 0, title, b.size.height });
    const double detailLeft = left + title + 12;
    m_detail->setFrame({ detailLeft, 0, std::max(0.0, b.size.width - detailLeft - 8), b.size.height });
}
