/*
 * Puts one name and detail pair of the network check on a single row. Before the row appears, its
 * customData is read into two labels, and each bind asks for a new layout in which the two share
 * the width again. The labels are made in initView, so a bind must come after it.
 */
#include "features/devicedetail/network/JVNetworkCommonTableViewCell.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNetworkCommonTableViewCell);

void JVNetworkCommonTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_value = std::make_shared<UILabel>();
    m_value->setFont(UIFont::systemFontOfSize(16));
    m_value->setTextColor(JV_HexColor(0x81828B));
    m_value->setTextAlignment(NSTextAlignment::Right);
    contentView()->addSubview(m_title);
    contentView()->addSubview(m_value);
}

void JVNetworkCommonTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    bindTitle_subTitle(data["name"].stringValue(), data["detail"].stringValue());
    if (!row->accessibilityIdentifier().empty())
        contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

// Writes the labels directly, without a row item. The layout request is needed because both widths
// depend on the texts.
void JVNetworkCommonTableViewCell::bindTitle_subTitle(const std::string& title, const std::string& subTitle)
{
    m_title->setText(title);
    m_value->setText(subTitle);
    setNeedsLayout();
}

// The value keeps its own width; the title takes what is left.
void JVNetworkCommonTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // Before initView there are no labels to measure; m_value is made together with m_title, so
    // one test covers both.
    if (!m_title)
        return;
    CGRect b = contentView()->bounds();
    const double w = b.size.width, h = b.size.height;
    CGSize value = m_value->sizeThatFits(CGSize { w, h });
    // The value is capped at the width between two 16 point margins. With w = 320, a value 90 wide
    // starts at 320 - 16 - 90 = 214 and the title gets at most 214 - 8 - 16 = 190. From a value of
    // 280 up the title gets 0, since max keeps the width from going negative.
    value.width = std::min(value.width, std::max(0.0, w - 32));
    const double valueX = w - 16 - value.width;
    CGSize title = m_title->sizeThatFits(CGSize { std::max(0.0, valueX - 8 - 16), h });
    title.width = std::min(title.width, std::max(0.0, valueX - 8 - 16));
    m_title->setFrame({ 16, (h - title.height) / 2, title.width, title.height });
    m_value->setFrame({ valueX, (h - value.height) / 2, value.width, value.height });
}
