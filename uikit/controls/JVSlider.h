#pragma once
// JVSlider: the app's slider. Its value snaps to `step` when a drag moves
// or ends, a tap anywhere jumps the value there, and the tracks can be two
// images, the filled one revealed from the left in proportion to the value.
// It reports to a delegate instead of target actions. With track images
// the thumb image rides above them.
//
//   auto slider = std::make_shared<JVSlider>(CGRectMake(16, 0, 343, 31));
//   slider->setMaximumValue(100);
//   slider->setStep(10);              // 44.9 reports 40, 45 reports 50
//   slider->setDelegate(self);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

class JVSlider;

class JVSliderDelegate {
public:
    virtual ~JVSliderDelegate() = default;
    virtual void onSliderValueChanged(JVSlider& slider) = 0;
    virtual void onSlidingComplete(JVSlider& slider) = 0;
};

class JVSlider : public UISlider {
    JV_CLASS(JVSlider, UISlider)
public:
    JVSlider();
    explicit JVSlider(const CGRect& frame);

    void setDelegate(std::weak_ptr<JVSliderDelegate> d) { m_delegate = std::move(d); }
    float step() const { return m_step; }
    void setStep(float step) { m_step = step; }
    double trackHeight() const { return m_trackHeight; }
    void setTrackHeight(double h) { m_trackHeight = h; setNeedsDisplay(); }

    // The platform operations, then the filled track follows.
    void setValue(float value);
    void setMinimumValue(float v);
    void setMaximumValue(float v);

    UIImagePtr minimumTrackImage() const { return m_minimumTrackImage; }
    void setMinimumTrackImage(UIImagePtr image);
    UIImagePtr maximumTrackImage() const { return m_maximumTrackImage; }
    void setMaximumTrackImage(UIImagePtr image);
    void removeAllTrackImage();
    std::shared_ptr<UIImageView> minimumTrackImageView();
    std::shared_ptr<UIImageView> maximumTrackImageView();
    // Centres the track images again after the slider's size changed.
    void resizeTrackImageView();

    CGRect trackRectForBounds(const CGRect& bounds) const override;
    // Snaps to the step and reports, continuously or as completed.
    void sendSliderEvent(bool continuous);

    // Event handlers (wired at first use).
    void sliderTouchStart();
    void sliderValueChanged();
    void sliderTouchEnd();
    void sliderTap(UIGestureRecognizer& tap);

    void didMoveToSuperview() override;

private:
    void initial();
    void setMinimumTrackProcess();
    void centre(UIImageView& view, const UIImagePtr& image);
    // The thumb image above the track image views, at the thumb's place.
    void placeThumbView();

    std::weak_ptr<JVSliderDelegate> m_delegate;
    UIImagePtr m_minimumTrackImage, m_maximumTrackImage;
    std::shared_ptr<UIImageView> m_minimumTrackImageView, m_maximumTrackImageView;
    std::shared_ptr<UIImageView> m_thumbView;
    float m_step { 0 };
    double m_trackHeight { 0 };
    bool m_sliding { false };
    bool m_wired { false };
};
