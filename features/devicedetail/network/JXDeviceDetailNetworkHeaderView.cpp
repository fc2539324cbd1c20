/*
 * Draws the top of the network check page, either turning while the check runs or showing its
 * verdict with a retry button. All elements are made once in the constructor, and
 * updateHeaderState switches between the two sets by hiding and showing them, then lays a fresh
 * gradient behind. setResultText feeds the same method, so the verdict's text and state may arrive
 * in either order. Placement happens in layoutSubviews from the sizes that the elements were given
 * earlier by sizeToFit.
 */
#include "features/devicedetail/network/JXDeviceDetailNetworkHeaderView.h"

#include <cfloat>
#include <numbers>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JXDeviceDetailNetworkHeaderView);

namespace {

// Sizes the label at once, because the layout reads the bounds of the detecting and result labels
// instead of measuring them again.
std::shared_ptr<UILabel> whiteLabel(const std::string& text, double size, double alpha)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::whiteColor()->colorWithAlphaComponent(alpha));
    label->setTextAlignment(NSTextAlignment::Center);
    label->sizeToFit();
    return label;
}

std::shared_ptr<UIImageView> picture(const char* name)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(name));
    view->sizeToFit();
    return view;
}

} // namespace

JXDeviceDetailNetworkHeaderView::JXDeviceDetailNetworkHeaderView(const CGRect& frame)
{
    setFrame(frame);
    setUserInteractionEnabled(true);
    m_tip = whiteLabel(jv_localized("network_check_tip"), 14, 1);
    m_tip->setNumberOfLines(0);
    m_wifi = picture("jv_device_detail_wifi");
    m_rotate = picture("jv_device_detail_rotate");
    m_detecting = whiteLabel(jv_localized("jv_device_network_detecting"), 12, 0.6);
    m_resultIcon = picture("jv_network_result_good");
    m_result = whiteLabel(jv_localized("jv_dndr_good"), 16, 1);
    m_result->setAccessibilityIdentifier("network_verdict");
    m_retryButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_retryButton->setTitle(jv_localized("jv_device_network_detect_retry"), UIControlStateNormal);
    m_retryButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_retryButton->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_retryButton->setBackgroundColor(UIColor::clearColor());
    m_retryButton->layer()->setBorderWidth(1);
    m_retryButton->layer()->setBorderColor(UIColor::whiteColor()->colorWithAlphaComponent(0.5));
    // Half of the button's height of 30, which gives it round ends.
    m_retryButton->layer()->setCornerRadius(15);
    m_retryButton->setAccessibilityIdentifier("network_retry");
    // The button is this view's own and goes with it.
    m_retryButton->addTarget([this](UIControl&) { retryAction(); }, UIControlEventTouchUpInside);
    for (const auto& v : { std::static_pointer_cast<UIView>(m_tip), std::static_pointer_cast<UIView>(m_wifi),
             std::static_pointer_cast<UIView>(m_rotate), std::static_pointer_cast<UIView>(m_detecting),
             std::static_pointer_cast<UIView>(m_resultIcon), std::static_pointer_cast<UIView>(m_result),
             std::static_pointer_cast<UIView>(m_retryButton) })
        addSubview(v);
    // The animation is added to the ring first; the state call then hides the verdict elements and
    // makes the first gradient.
    startRotete();
    updateHeaderState(0);
}

void JXDeviceDetailNetworkHeaderView::startRotete()
{
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(0.0);
    // A full turn ends at the angle where it began, so without autoreverse the repeats join with
    // no visible jump. FLT_MAX repeats make it practically endless.
    spin->setToValue(double(float(2 * std::numbers::pi)));
    spin->setDuration(3.0);
    spin->setAutoreverses(false);
    spin->setRepeatCount(FLT_MAX);
    spin->setFillMode(CAAnimation::FillMode::Forwards);
    // Adding under the same key replaces the running animation, so repeated calls do not pile up.
    m_rotate->layer()->addAnimation(spin, kRotationKey);
}

// Restarts the ring but leaves the state alone: the verdict stays up until the owner calls
// updateHeaderState(0), normally from the retry block. Without a block the tap only restarts the
// ring, which is hidden at that time.
void JXDeviceDetailNetworkHeaderView::retryAction()
{
    startRotete();
    if (m_retry)
        m_retry();
}

// The text is kept across state changes. Set during detecting it shows once a verdict comes, and
// it also replaces the text of later verdicts until an empty string clears it.
void JXDeviceDetailNetworkHeaderView::setResultText(const std::string& text)
{
    m_resultText = text;
    updateHeaderState(m_state);
}

void JXDeviceDetailNetworkHeaderView::updateHeaderState(int state)
{
    m_state = state;
    // Hiding everything first means that each state needs to name only what it shows.
    for (const auto& v : subviews())
        v->setHidden(true);
    const bool detecting = state == 0;
    for (const auto& v : { std::static_pointer_cast<UIView>(m_tip), std::static_pointer_cast<UIView>(m_wifi),
             std::static_pointer_cast<UIView>(m_rotate), std::static_pointer_cast<UIView>(m_detecting) })
        v->setHidden(!detecting);
    if (!detecting) {
        const bool good = state == 1;
        m_resultIcon->setImage(UIImage::imageNamed(good ? "jv_network_result_good" : "jv_network_result_bad"));
        // The good and bad pictures and texts can differ in size, and layoutSubviews uses their
        // bounds, so both are fitted again after each change.
        m_resultIcon->sizeToFit();
        m_result->setText(m_resultText.empty() ? jv_localized(good ? "jv_dndr_good" : "jv_dndr_bad") : m_resultText);
        m_result->sizeToFit();
        for (const auto& v : { std::static_pointer_cast<UIView>(m_resultIcon), std::static_pointer_cast<UIView>(m_result),
                 std::static_pointer_cast<UIView>(m_retryButton) })
            v->setHidden(false);
    }
    // A new gradient over the bounds, behind the elements.
    if (m_gradient)
        m_gradient->removeFromSuperlayer();
    m_gradient = CAGradientLayer::layer();
    m_gradient->setFrame(bounds());
    m_gradient->setStartPoint(CGPoint { 0.5, 0 });
    m_gradient->setEndPoint(CGPoint { 0.5, 1 });
    m_gradient->setLocations({ 0, 1 });
    if (state == 2)
        m_gradient->setColors({ JV_HexColor(0xFED249), JV_HexColor(0xFF972E) });
    else
        m_gradient->setColors({ JV_HexColor(0x00CC99), JV_HexColor(0x21A876) });
    // Index 0 puts it under the layers of the subviews, which would otherwise be covered.
    layer()->insertSublayerAtIndex(m_gradient, 0);
    setNeedsLayout();
}

void JXDeviceDetailNetworkHeaderView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const double cx = b.size.width / 2, cy = b.size.height / 2;
    // The gradient is a plain layer that does not follow the view's size, so it is fitted here
    // again.
    if (m_gradient)
        m_gradient->setFrame(b);
    // The tip is measured here and not in advance, since its line breaks depend on the view's
    // width less 16 on each side.
    CGSize tip = m_tip->sizeThatFits({ b.size.width - 32, 1000 });
    m_tip->setFrame({ cx - tip.width / 2, JV_NaviBarHeight() + 6, tip.width, tip.height });
    auto centre = [](UIView& v, double x, double y) {
        CGSize s = v.bounds().size;
        v.setFrame({ x - s.width / 2, y - s.height / 2, s.width, s.height });
    };
    // Ring and Wi-Fi picture share one centre, 20 below the middle, so the ring turns round the
    // picture.
    centre(*m_wifi, cx, cy + 20);
    centre(*m_rotate, cx, cy + 20);
    CGSize detecting = m_detecting->bounds().size;
    m_detecting->setFrame({ cx - detecting.width / 2, b.size.height - 12 - detecting.height, detecting.width, detecting.height });
    centre(*m_resultIcon, cx, cy);
    CGSize result = m_result->bounds().size;
    // Reads the icon's frame, so the icon must be placed first.
    m_result->setFrame({ cx - result.width / 2, m_resultIcon->frame().maxY() + 20, result.width, result.height });
    m_retryButton->setFrame({ cx - 55, b.size.height - 35 - 30, 110, 30 });
}
