/*
 * Builds the failure picture and title once, in the constructor, and then sets the view's own
 * height to fit them. Only the origin and width of the frame passed in survive, so the width has
 * to be right at construction; a later change of frame does not lay the content out again.
 */
#include "features/pairing/feedback/JVADeviceFailureAlertView.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVADeviceFailureAlertView);

namespace {

constexpr double kIconSide = 43;
// In design units (the screen's width / 375).
constexpr double kGap = 14;
constexpr double kSideMargin = 16;
constexpr double kBottomMargin = 14;

} // namespace

std::shared_ptr<JVADeviceFailureAlertView> JVADeviceFailureAlertView::failureViewWithFrame(const CGRect& frame,
    const std::string& iconName, const std::string& title)
{
    // Only this factory swaps an empty name for the default picture; the constructor uses the name
    // it is given.
    return std::make_shared<JVADeviceFailureAlertView>(frame, iconName.empty() ? kDefaultIcon : iconName, title);
}

JVADeviceFailureAlertView::JVADeviceFailureAlertView(const CGRect& frame, std::string iconName, std::string title)
    : UIView(frame)
    , m_iconName(std::move(iconName))
    , m_title(std::move(title))
{
    setupUI();
}

void JVADeviceFailureAlertView::setupUI()
{
    double width = frame().size.width;
    double u = JV_ScreenWidth() / 375;
    m_imageView = std::make_shared<UIImageView>(UIImage::imageNamed(m_iconName));
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_imageView->setFrame(CGRect::make((width - kIconSide) / 2, 0, kIconSide, kIconSide));
    m_imageView->setAccessibilityIdentifier("activator_failure_alert_icon");
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setText(m_title);
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    // The margins shrink the text width, and the clamp keeps it from going negative in a zero
    // frame, which is the constructor's default.
    double textWidth = std::max(0.0, width - 2 * kSideMargin * u);
    double textHeight = m_titleLabel->sizeThatFits(CGSizeMake(textWidth, 1e6)).height;
    double top = kIconSide + kGap * u;
    m_titleLabel->setFrame(CGRect::make(kSideMargin * u, top, textWidth, textHeight));
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    auto f = frame();
    // On a 375 wide screen a title 20 high gives 43 + 14 + 20 + 14 = 91. The gaps scale with the
    // screen, but the icon's 43 does not.
    setFrame(CGRect::make(f.origin.x, f.origin.y, width, top + textHeight + kBottomMargin * u));
}
