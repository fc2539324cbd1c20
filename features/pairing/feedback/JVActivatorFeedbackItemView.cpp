/*
 * Lays out a check circle with a wrapping text beside it and keeps the selection in the circle
 * button itself. The make function has to be used to create a row, since the accessors and setters
 * work on subviews that build creates. A container asks heightForWidth for the height first and
 * then sets the frame, which layoutSubviews fills.
 */
#include "features/pairing/feedback/JVActivatorFeedbackItemView.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorFeedbackItemView);

namespace {

// Sizes follow the screen's width, not the row's, so measuring and layout agree whatever width the
// row is given.
double itemUnit() { return JV_ScreenWidth() / 375.0; }

} // namespace

std::shared_ptr<JVActivatorFeedbackItemView> JVActivatorFeedbackItemView::make()
{
    auto view = std::make_shared<JVActivatorFeedbackItemView>();
    view->build();
    return view;
}

void JVActivatorFeedbackItemView::build()
{
    m_iconView = UIButton::buttonWithType(UIButtonType::Custom);
    m_iconView->setImage(UIImage::imageNamed(kNormalCircle), UIControlStateNormal);
    m_iconView->setImage(UIImage::imageNamed(kSelectedCircle), UIControlStateSelected);
    // The row takes the tap; the circle only shows the state.
    m_iconView->setUserInteractionEnabled(false);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setFont(UIFont::systemFontOfSize(14));
    m_titleLabel->setTextColor(JV_HexColor(0x495054));
    m_titleLabel->setText(jv_localized("config_nearby_alert_no_device"));
    addSubview(m_iconView);
    addSubview(m_titleLabel);
    setUserInteractionEnabled(true);
}

void JVActivatorFeedbackItemView::setContent(std::string content)
{
    m_content = std::move(content);
    m_titleLabel->setText(m_content);
    setNeedsLayout();
}

// At unit 1 a row 335 wide leaves 335 - 65 = 270 for the text. These insets must stay equal to
// those in layoutSubviews, or the text would wrap differently from how it was measured. The
// circle's 16 is the least height.
double JVActivatorFeedbackItemView::heightForWidth(double width) const
{
    double u = itemUnit();
    double textWidth = std::max(0.0, width - 20 * u - 16 * u - 9 * u - 20 * u);
    return std::max(16 * u, std::ceil(m_titleLabel->sizeThatFits(CGSizeMake(textWidth, 1e6)).height));
}

void JVActivatorFeedbackItemView::layoutSubviews()
{
    UIView::layoutSubviews();
    double u = itemUnit();
    double w = bounds().size.width;
    m_iconView->setFrame(CGRect::make(20 * u, 0, 16 * u, 16 * u));
    double left = 20 * u + 16 * u + 9 * u;
    m_titleLabel->setFrame(CGRect::make(left, 0, std::max(0.0, w - left - 20 * u), bounds().size.height));
}
