#include "features/scene/condition/JVSelectCityViewCell.h"

#include <algorithm>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelectCityViewCell);

JVSelectCityViewCell::JVSelectCityViewCell()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_headIndex = std::make_shared<UILabel>();
    m_headIndex->setFont(UIFont::systemFontOfSize(14));
    m_headIndex->setTextColor(JV_HexColor(0xA2A3AA));
    // A wide letter ("W", "#") shrinks into its 13-pt column.
    m_headIndex->setAdjustsFontSizeToFitWidth(true);
    m_headIndex->setMinimumScaleFactor(0.8);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    auto theme = JVTheme::theme();
    m_titleLabel->setTextColor(theme ? theme->list_primary_color() : JV_HexColor(0x22242C));
    m_titleLabel->setAccessibilityIdentifier("autoset_cityname");
    contentView()->addSubview(m_headIndex);
    contentView()->addSubview(m_titleLabel);
}

void JVSelectCityViewCell::setItem_isSelect_isSearchCell_indexChar(const std::string& name, bool isSelect, bool isSearchCell,
    const std::string& indexChar)
{
    m_isSelect = isSelect;
    m_titleLabel->setText(name);
    m_titleLabel->setAccessibilityIdentifier(isSearchCell ? "autoset_cityname_search" : "autoset_cityname");
    m_headIndex->setText(indexChar);
    setNeedsLayout();
}

void JVSelectCityViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double height = contentView()->bounds().size.height;
    m_headIndex->setFrame(CGRect::make(15, 0, 13, height));
    const CGSize fit = m_titleLabel->sizeThatFits(CGSize { JV_ScreenWidth(), height });
    const double width = std::min(fit.width, JV_ScreenWidth() - 66);
    m_titleLabel->setFrame(CGRect::make(15 + 13 + 9, (height - fit.height) / 2, width, fit.height));
}
