/*
 * Builds a ring with a thumb and turns touches on it into hues from 0 to 1. Pan and tap share one
 * handler, which reads the touch in the ring's coordinates, converts it to a hue and places the
 * thumb. The delegate hears only the final hue, while the stored hue follows the whole drag.
 */
#include "features/panel/bridges/JVHueCircleView.h"

#include <cmath>
#include <numbers>

#include "features/panel/script/JVLightColorUtils.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/layer/CALayer.h"

namespace {

constexpr double kRing = 256;
constexpr double kThumb = 30;

// The ring picture: hue 0 at the right, growing counter-clockwise, as
// hueAtPoint reads a touch.
std::shared_ptr<UIView> ringPicture()
{
    auto ring = std::make_shared<UIImageView>(UIImage::imageNamed("jv_lamp_hsl_circle"));
    ring->setFrame(CGRect::make(0, 0, kRing, kRing));
    return ring;
}

} // namespace

std::shared_ptr<JVHueCircleView> JVHueCircleView::make()
{
    auto view = UIView::make<JVHueCircleView>();
    view->setUp();
    return view;
}

void JVHueCircleView::setUp()
{
    setFrame(CGRect::make(0, 0, 260, 260));
    setUserInteractionEnabled(true);
    m_ring = ringPicture();
    m_ring->setUserInteractionEnabled(true);
    addSubview(m_ring);
    m_thumb = UIView::make<UIView>();
    m_thumb->setFrame(CGRect::make(0, 0, kThumb, kThumb));
    m_thumb->layer()->setCornerRadius(kThumb / 2);
    m_thumb->setClipsToBounds(true);
    m_thumb->setBackgroundColor(UIColor::whiteColor());
    m_thumb->layer()->setBorderColor(UIColor::colorWithHex(0xFFFFFF));
    m_thumb->layer()->setBorderWidth(2);
    m_thumb->setHidden(true);
    // Lets a touch that starts on the thumb reach the ring below it, where the recognisers are.
    m_thumb->setUserInteractionEnabled(false);
    m_ring->addSubview(m_thumb);
    // The view owns the ring, which holds the recognisers and this handler, so a strong pointer
    // here would keep the view alive for good. shared_from_this needs an owning shared_ptr, so
    // setUp cannot run from a constructor.
    std::weak_ptr<JVHueCircleView> weak = std::static_pointer_cast<JVHueCircleView>(shared_from_this());
    auto touch = [weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        auto state = g.state();
        if (!self || (state != UIGestureRecognizerState::Began && state != UIGestureRecognizerState::Changed
                && state != UIGestureRecognizerState::Ended))
            return;
        self->huePanOrTap(g.locationInView(self->m_ring.get()), state == UIGestureRecognizerState::Ended);
    };
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget(touch);
    m_ring->addGestureRecognizer(pan);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(touch);
    m_ring->addGestureRecognizer(tap);
}

double JVHueCircleView::hueAtPoint(CGPoint p, double w, double h)
{
    // This is the acute angle to the horizontal, unfolded into its quadrant below. Straight above
    // the centre the division gives infinity, hence hue 0.25; at the centre 0 / 0 is NaN and reads
    // as hue 0.
    double a = std::atan(std::fabs(p.y - h / 2) / std::fabs(p.x - w / 2));
    if (std::isnan(a))
        a = 0;
    // With w and h 256, (0, 128) has a = 0 and b = pi, so hue 0.5; (128, 256) has b = pi / 2,
    // mirrored to 3 pi / 2, so hue 0.75.
    double b = p.x < w / 2 ? std::numbers::pi - a : a;
    double angle = p.y > h / 2 ? 2 * std::numbers::pi - b : b;
    return angle / (2 * std::numbers::pi);
}

void JVHueCircleView::huePanOrTap(CGPoint location, bool ended)
{
    CGRect b = m_ring->bounds();
    m_hueValue = hueAtPoint(location, b.size.width, b.size.height);
    auto rgb = positionHueCircle(m_hueValue);
    if (!ended)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->circleView_colorDidChange_hud(*this, rgb, m_hueValue);
}

std::array<int, 3> JVHueCircleView::positionHueCircle(double hue)
{
    if (std::isnan(hue))
        hue = 0;
    m_hueValue = hue;
    // The quarter turn starts the circle at the right and, with y growing downwards, runs it
    // counter-clockwise: hue 0 puts the frame's origin at (237.5, 115), hue 0.25 at (115, -7.5).
    double theta = 2 * std::numbers::pi * hue + std::numbers::pi / 2;
    m_thumb->setFrame(CGRect::make(115 + 122.5 * std::sin(theta), 115 + 122.5 * std::cos(theta), kThumb, kThumb));
    m_thumb->setHidden(false);
    int r, g, b;
    HSVToRGB(r, g, b, hue * 360, 1, 1);
    m_thumb->setBackgroundColor(UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0));
    return { r, g, b };
}
