#pragma once
// UISlider: picks a value in [minimumValue, maximumValue] by dragging the
// thumb along a track (31 points high). A touch on the track jumps there.
// Sends ValueChanged while dragging (continuous) or on release.

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/graphics/UIImage.h"

class UISlider : public UIControl {
    JV_CLASS(UISlider, UIControl)
public:
    UISlider();
    explicit UISlider(const CGRect& frame);

    float value() const { return m_value; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return m_min; }
    void setMinimumValue(float v);
    float maximumValue() const { return m_max; }
    void setMaximumValue(float v);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool v) { m_continuous = v; }
    UIColorPtr minimumTrackTintColor() const { return m_minTint; }
    void setMinimumTrackTintColor(UIColorPtr c) { m_minTint = std::move(c); setNeedsDisplay(); }
    UIColorPtr maximumTrackTintColor() const { return m_maxTint; }
    void setMaximumTrackTintColor(UIColorPtr c) { m_maxTint = std::move(c); setNeedsDisplay(); }

    // A picture drawn, at its own size, centred where the thumb sits, in
    // place of the plain round thumb; nil gives the round one back.
    UIImagePtr thumbImage() const { return m_thumbImage; }
    void setThumbImage(UIImagePtr image) { m_thumbImage = std::move(image); setNeedsDisplay(); }

    // Where the thumb sits for the current value.
    CGRect thumbRect() const;
    // Where the track is drawn: 2 points high through the middle unless a
    // subclass says otherwise.
    virtual CGRect trackRectForBounds(const CGRect& bounds) const;
    CGSize intrinsicContentSize() const override { return { UIViewNoIntrinsicMetric, 31 }; }
    bool beginTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void endTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void drawRect(const CGRect& rect) override;

private:
    float valueAt(CGPoint p) const;
    void track(UITouch& touch, bool final);

    static constexpr double kThumb = 28;
    float m_value { 0 };
    float m_min { 0 };
    float m_max { 1 };
    bool m_continuous { true };
    bool m_moved { false };
    UIColorPtr m_minTint;
    UIColorPtr m_maxTint { UIColor::colorWithWhite(0.85) };
    UIImagePtr m_thumbImage;
};
