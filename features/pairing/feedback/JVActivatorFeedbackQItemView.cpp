/*
 * Shows a text either beside a number picture or alone and centred. The icon's hidden flag, set by
 * updateContent, is the only record of which form is in use; measuring and layout both read it
 * through textLeft. Content therefore has to be set before heightForWidth is asked.
 */
#include "features/pairing/feedback/JVActivatorFeedbackQItemView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorFeedbackQItemView);

namespace {

double causeRowUnit() { return JV_ScreenWidth() / 375.0; }

} // namespace

std::string JVActivatorFeedbackQItemView::numberImageName(int row)
{
    return "Activator.bundle/jv_activator_num_" + std::to_string(row);
}

std::shared_ptr<JVActivatorFeedbackQItemView> JVActivatorFeedbackQItemView::make()
{
    auto view = std::make_shared<JVActivatorFeedbackQItemView>();
    view->build();
    return view;
}

void JVActivatorFeedbackQItemView::build()
{
    m_iconView = UIButton::buttonWithType(UIButtonType::Custom);
    m_iconView->setUserInteractionEnabled(false);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x495054));
    addSubview(m_iconView);
    addSubview(m_titleLabel);
}

void JVActivatorFeedbackQItemView::updateContent(const std::string& text, const std::optional<std::string>& imageName)
{
    m_titleLabel->setText(text);
    if (imageName) {
        auto image = UIImage::imageNamed(*imageName);
        // The same image serves the disabled state, so the number looks no different if the button
        // is disabled.
        m_iconView->setImage(image, UIControlStateNormal);
        m_iconView->setImage(image, UIControlStateDisabled);
        m_iconView->setHidden(false);
        m_titleLabel->setTextAlignment(NSTextAlignment::Left);
    } else {
        m_iconView->setHidden(true);
        m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    }
    // The text's left edge may have moved along with the icon's visibility, so the row needs a new
    // layout even at the same size.
    setNeedsLayout();
}

// At unit 1 this is 16 for the icon and 4 for the gap, so a numbered row 255 wide has 235 left for
// its text.
double JVActivatorFeedbackQItemView::textLeft() const
{
    double u = causeRowUnit();
    return m_iconView->isHidden() ? 0 : 16 * u + 4 * u;
}

double JVActivatorFeedbackQItemView::heightForWidth(double width) const
{
    double textWidth = std::max(0.0, width - textLeft());
    double h = std::ceil(m_titleLabel->sizeThatFits(CGSizeMake(textWidth, 1e6)).height);
    // A numbered row is never lower than its picture; a row without one is exactly as high as its
    // text, even 0 for none.
    return m_iconView->isHidden() ? h : std::max(h, 16 * causeRowUnit());
}

void JVActivatorFeedbackQItemView::layoutSubviews()
{
    UIView::layoutSubviews();
    double u = causeRowUnit();
    m_iconView->setFrame(CGRect::make(0, 0, 16 * u, 16 * u));
    double left = textLeft();
    m_titleLabel->setFrame(CGRect::make(left, 0, std::max(0.0, bounds().size.width - left), bounds().size.height));
}
