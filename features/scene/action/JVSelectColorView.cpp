/*
 * Draws a titled slider whose value is the thumb's position. The type picks the track: 0 and 1 a
 * two-colour gradient, 2 a bar that fills from the left, 3 the range of hues. setPercent places
 * the thumb from code without sending an event, touchAt places it from a finger and sends
 * UIControlEventValueChanged, and currentPercent reads the position back as 0 to 1.
 */
#include "features/scene/action/JVSelectColorView.h"

#include <algorithm>
#include <vector>

#include "features/scene/action/JVSceneFunctionModels.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

UIColorPtr hueColor(double h)
{
    auto rgb = JVSceneActionBuilder::rgbOfHSV(h, 1, 1);
    return UIColor::colorWithRed(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 1);
}

UIColorPtr rgb255(double r, double g, double b, double a = 1) { return UIColor::colorWithRed(r / 255, g / 255, b / 255, a); }

} // namespace

std::shared_ptr<JVSelectColorView> JVSelectColorView::initWtithFrame(const CGRect& frame, unsigned type, const std::string& title,
    bool shouldChangeColor)
{
    return std::make_shared<JVSelectColorView>(frame, type, title, shouldChangeColor);
}

JVSelectColorView::JVSelectColorView(const CGRect& frame, unsigned type, const std::string& title, bool shouldChangeColor)
    : m_type(type)
{
    setFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    m_title = std::make_shared<UILabel>();
    m_title->setText(title + "\xEF\xBC\x9A");
    m_title->setFont(UIFont::systemFontOfSize(14));
    // Sized first, because the frame below reads the fitted width and height, and the colour dot
    // is then placed from that frame.
    m_title->sizeToFit();
    m_title->setFrame(CGRect::make(kInset, 32, m_title->frame().size.width, m_title->frame().size.height));
    addSubview(m_title);
    if (shouldChangeColor) {
        m_colorView = std::make_shared<UIView>();
        const CGRect t = m_title->frame();
        m_colorView->setFrame(CGRect::make(t.origin.x + t.size.width + 5, t.origin.y + t.size.height / 2 - 10, 20, 20));
        m_colorView->layer()->setCornerRadius(10);
        m_colorView->layer()->setMasksToBounds(true);
        m_colorView->setBackgroundColor(hueColor(0));
        addSubview(m_colorView);
    }
    m_track = std::make_shared<UIView>();
    m_track->setFrame(CGRect::make(kInset, 83, trackLength(), 6));
    m_track->layer()->setCornerRadius(3);
    m_track->layer()->setMasksToBounds(true);
    // The track and the thumb take no touches of their own, so the control itself receives them
    // and tracks the finger.
    m_track->setUserInteractionEnabled(false);
    addSubview(m_track);
    if (type == 2) {
        m_track->setBackgroundColor(rgb255(86, 87, 104, 0.15));
        m_fill = std::make_shared<UIView>();
        m_fill->setFrame(CGRect::make(0, 0, 0, 6));
        m_fill->setBackgroundColor(rgb255(255, 196, 0));
        m_fill->layer()->setCornerRadius(3);
        m_track->addSubview(m_fill);
    } else {
        m_gradient = std::make_shared<CAGradientLayer>();
        m_gradient->setFrame(CGRect::make(0, 0, trackLength(), 6));
        if (type == 3) {
            std::vector<UIColorPtr> colours;
            std::vector<double> stops;
            // The thirty stops run from 0 to 29/30, so the stretch after the last stop keeps that
            // stop's colour.
            for (int i = 0; i < 30; ++i) {
                colours.push_back(hueColor(i / 30.0));
                stops.push_back(i / 30.0);
            }
            m_gradient->setColors(colours);
            m_gradient->setLocations(stops);
            m_gradient->setStartPoint({ 0, 0 });
            m_gradient->setEndPoint({ 1, 0 });
        } else {
            // The gradient runs from the middle of the track to its left end, so the first colour
            // fills the right half and the second is reached at the far left. Type 1 thus goes
            // from pale on the left to full colour on the right.
            m_gradient->setColors(type == 0 ? std::vector<UIColorPtr> { rgb255(218, 227, 251), rgb255(252, 175, 128) }
                                            : std::vector<UIColorPtr> { hueColor(0), rgb255(218, 227, 251) });
            m_gradient->setLocations({ 0, 1 });
            m_gradient->setStartPoint({ 0.5, 0 });
            m_gradient->setEndPoint({ 0, 0 });
        }
        m_track->layer()->addSublayer(m_gradient);
    }
    m_thumb = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_slider"));
    m_thumb->setFrame(CGRect::make(30, 72, 28, 28));
    m_thumb->setUserInteractionEnabled(false);
    addSubview(m_thumb);
}

std::shared_ptr<CALayer> JVSelectColorView::brightLayer() const { return m_fill ? m_fill->layer() : nullptr; }

double JVSelectColorView::trackLength() const { return JV_ScreenWidth() - 2 * kInset; }

double JVSelectColorView::currentPercent() const
{
    // Adding half the 28-point thumb gives its centre. The limits use the view's width and
    // trackLength the screen's, so the two agree when the view is as wide as the screen.
    double c = m_thumb->frame().origin.x + 14;
    double width = frame().size.width;
    if (c > width - kInset)
        return 1;
    if (c < kInset)
        return 0;
    return (c - kInset) / trackLength();
}

void JVSelectColorView::showHueAt(double centre)
{
    if (m_type == 3 && m_colorView)
        m_colorView->setBackgroundColor(hueColor(std::clamp((centre - kInset) / trackLength(), 0.0, 1.0)));
}

void JVSelectColorView::setPercent(double percent)
{
    double centre = trackLength() * std::clamp(percent, 0.0, 1.0) + kInset;
    m_thumb->setFrame(CGRect::make(centre - 14, 72, 28, 28));
    showHueAt(centre);
    if (m_type == 2 && m_fill) {
        m_fillWidth = std::max(0.0, centre - kInset);
        m_fill->setFrame(CGRect::make(0, 0, m_fillWidth, 6));
    }
}

// Takes a hue, not a saturation: it recolours the strong end of a type 1 track and does nothing
// for other types. The thumb stays put.
void JVSelectColorView::setSaturationPercent(double hue)
{
    if (m_type != 1 || !m_gradient)
        return;
    m_gradient->setColors({ hueColor(std::clamp(hue, 0.0, 1.0)), rgb255(218, 227, 251) });
}

void JVSelectColorView::touchAt(double x)
{
    // A touch beyond the track's ends is dropped rather than clamped: the thumb keeps its last
    // place and no event is sent.
    if (x < kInset || x > frame().size.width - kInset)
        return;
    if (m_type == 2 && m_fill) {
        m_fillWidth = std::max(0.0, x - kInset);
        m_fill->setFrame(CGRect::make(0, 0, m_fillWidth, 6));
    }
    m_thumb->setFrame(CGRect::make(x - 14, 72, 28, 28));
    showHueAt(x);
    // Sent last, so that a listener calling currentPercent gets the new position.
    sendActionsForControlEvents(UIControlEventValueChanged);
}

bool JVSelectColorView::beginTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    touchAt(touch.locationInView(this).x);
    return true;
}

bool JVSelectColorView::continueTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    touchAt(touch.locationInView(this).x);
    return true;
}

void JVSelectColorView::endTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    // The lifting point counts as a move too, so a release within the track's ends sends one more
    // event.
    touchAt(touch.locationInView(this).x);
}
