#pragma once
// JVSelectColorView: a slider control for one dimension of a light's
// colour (0 colour temperature, 1 saturation, 2 brightness, 3 hue): a
// caption, an optional swatch, a painted track between x = 44 and the
// width less 44, and a thumb that follows taps and drags on the track,
// sending a value-changed event for each accepted position. Nothing in the
// app places it.
//
//   auto hue = std::make_shared<JVSelectColorView>(frame, 3, "Colour", true);
//   hue->setPercent(0.5);
//   double p = hue->currentPercent();
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIControl.h"

class CAGradientLayer;
class CALayer;
class UIImageView;
class UILabel;

class JVSelectColorView : public UIControl {
    JV_CLASS(JVSelectColorView, UIControl)
public:
    static constexpr double kInset = 44;

    JVSelectColorView(const CGRect& frame, unsigned type, const std::string& title, bool shouldChangeColor);
    // type: 0 temperature, 1 saturation, 2 brightness, 3 hue; the swatch
    // beside the title when shouldChangeColor. (The name keeps its
    // historical spelling.)
    static std::shared_ptr<JVSelectColorView> initWtithFrame(const CGRect& frame, unsigned type, const std::string& title,
        bool shouldChangeColor);

    unsigned type() const { return m_type; }
    double currentPercent() const;
    void setPercent(double percent);
    // Recolours the saturation track for a hue (0 to 1); type 1 only.
    void setSaturationPercent(double hue);

    bool beginTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void endTrackingWithTouch(UITouch& touch, const UIEvent* event) override;

    // A touch at x in the view: moves the thumb when x lies on the track.
    void touchAt(double x);
    std::shared_ptr<UIView> colorView() const { return m_colorView; }
    std::shared_ptr<UIImageView> sliderView() const { return m_thumb; }
    // The caption with its colon.
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    // The saturation track (type 1 only) and the brightness fill (type 2 only).
    std::shared_ptr<CAGradientLayer> saturationLayer() const { return m_type == 1 ? m_gradient : nullptr; }
    std::shared_ptr<CALayer> brightLayer() const;
    double brightFillWidth() const { return m_fillWidth; }

private:
    double trackLength() const;
    void showHueAt(double centre);

    unsigned m_type { 0 };
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIView> m_colorView;
    std::shared_ptr<UIImageView> m_thumb;
    std::shared_ptr<UIView> m_track;
    std::shared_ptr<CAGradientLayer> m_gradient;
    std::shared_ptr<UIView> m_fill;
    double m_fillWidth { 0 };
};
