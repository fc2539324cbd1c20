/*
 * Lays out a single name label across the row: setting a name asks for a new layout, which
 * measures the label again and centres it vertically.
 */
#include "features/scene/condition/JVGeoSearchResultCell.h"

#include <algorithm>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVGeoSearchResultCell);
JV_INSTANCE_VARIABLES(JVGeoSearchResultCell, m_geoTitleLabel)

JVGeoSearchResultCell::JVGeoSearchResultCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
    , m_geoTitleLabel(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    setAccessibilityIdentifier("geographic_list");
    m_geoTitleLabel->setFont(UIFont::systemFontOfSize(16));
    m_geoTitleLabel->setTextColor(UIColor::colorWithRed(34 / 255.0, 36 / 255.0, 44 / 255.0));
    contentView()->addSubview(m_geoTitleLabel);
}

void JVGeoSearchResultCell::reloadData(const std::string& name)
{
    m_geoTitleLabel->setText(name);
    setNeedsLayout();
}

void JVGeoSearchResultCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect content = contentView()->bounds();
    // The insets cover both sides: content 338 wide gives a label 308 wide, from 15 to 323;
    // content narrower than 30 gives 0, not a negative width.
    const double width = std::max(0.0, content.size.width - kSideInsets);
    // Capped at the row's height, so a tall text never starts above the top edge.
    const double height = std::min(content.size.height, m_geoTitleLabel->sizeThatFits({ width, content.size.height }).height);
    m_geoTitleLabel->setFrame(CGRect::make(kLabelLeft, (content.size.height - height) / 2, width, height));
}
