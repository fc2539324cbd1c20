#include "features/scene/condition/JVSelDPLocationView.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelDPLocationView);
JV_INSTANCE_VARIABLES(JVSelDPLocationView, m_titleLabel, m_subTitleLabel, m_arrowImageView)

namespace {

std::shared_ptr<UILabel> cityRowLabel()
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(16));
    auto theme = JVTheme::theme();
    auto colour = theme ? theme->list_primary_color() : nullptr;
    label->setTextColor(colour ? colour : JV_HexColor(0x22242C));
    return label;
}

} // namespace

JVSelDPLocationView::JVSelDPLocationView(const CGRect& frame)
    : UIControl(frame)
    , m_titleLabel(cityRowLabel())
    , m_subTitleLabel(cityRowLabel())
    , m_arrowImageView(std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow")))
{
    setBackgroundColor(UIColor::whiteColor());
    setAccessibilityIdentifier("autoset_city");
    m_titleLabel->setText(jv_localized("jv_smart_positioning_city"));
    m_subTitleLabel->setTextAlignment(NSTextAlignment::Right);
    m_subTitleLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    m_subTitleLabel->setAccessibilityIdentifier("autoset_cityname");
    addSubview(m_titleLabel);
    addSubview(m_subTitleLabel);
    addSubview(m_arrowImageView);
}

void JVSelDPLocationView::setCity(const std::string& city)
{
    m_subTitleLabel->setText(city);
    setNeedsLayout();
}

void JVSelDPLocationView::layoutSubviews()
{
    UIControl::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    const CGSize arrow = m_arrowImageView->image() ? m_arrowImageView->image()->size() : CGSize { 8, 24 };
    m_arrowImageView->setFrame(CGRect::make(w - kArrowRight - arrow.width, (h - arrow.height) / 2, arrow.width, arrow.height));
    // The city holds its room first: the title gives way down to its
    // least width, then the city is shortened.
    const double lineHeight = std::ceil(m_titleLabel->font()->lineHeight());
    const double right = w - kSubtitleRight;
    const double cityWidth = std::ceil(m_subTitleLabel->sizeThatFits({ w, h }).width);
    const double titleFit = std::ceil(m_titleLabel->sizeThatFits({ w, h }).width);
    const double room = std::max(0.0, right - kTitleLeft - kGap);
    const double titleWidth = std::max(kTitleMinWidth, std::min(titleFit, room - cityWidth));
    m_titleLabel->setFrame(CGRect::make(kTitleLeft, (h - lineHeight) / 2, titleWidth, lineHeight));
    const double cityLeft = kTitleLeft + titleWidth + kGap;
    m_subTitleLabel->setFrame(CGRect::make(cityLeft, (h - lineHeight) / 2, std::max(0.0, right - cityLeft), lineHeight));
}
