#pragma once
// JVHueCircleView: a hue ring picker, 260 × 260 points: a colour wheel of
// 256 points (hue 0, red, on the right, hues growing counter-clockwise)
// and a round white-bordered thumb on a circle of radius 122.5. A tap or
// the end of a drag picks the hue under the finger and tells the delegate;
// placing the thumb by code (positionHueCircle) tells nobody.
//
// Thread rule: main queue.
#include <array>
#include <memory>

#include "platform/uikit/view/UIView.h"

class JVHueCircleView;
class UIGestureRecognizer;

class JVHueCircleViewDelegate {
public:
    virtual ~JVHueCircleViewDelegate() = default;
    virtual void circleView_colorDidChange_hud(JVHueCircleView& view, std::array<int, 3> rgb, double hue) = 0;
};

class JVHueCircleView : public UIView {
    JV_CLASS(JVHueCircleView, UIView)
public:
    static std::shared_ptr<JVHueCircleView> make();
    void setDelegate(const std::shared_ptr<JVHueCircleViewDelegate>& delegate) { m_delegate = delegate; }

    double hueValue() const { return m_hueValue; }
    std::shared_ptr<UIView> hueCircleView() const { return m_ring; }
    std::shared_ptr<UIView> hueThumbImageView() const { return m_thumb; }

    // Places and colours the thumb; the hue's full colour (0..255 each).
    std::array<int, 3> positionHueCircle(double hue);
    // The hue of a point of the ring picture (its own coordinates).
    static double hueAtPoint(CGPoint p, double width, double height);
    // A touch of the ring picture in `state` (began, changed or ended).
    void huePanOrTap(CGPoint location, bool ended);
    // Builds the ring and the thumb (make() calls it; subclasses made with
    // UIView::make call it themselves).
    void setUp();

private:
    std::shared_ptr<UIView> m_ring;
    std::shared_ptr<UIView> m_thumb;
    std::weak_ptr<JVHueCircleViewDelegate> m_delegate;
    double m_hueValue { 0 };
};
