#pragma once
// JVRCTSlider: the "JVRCTSlider" component's view: the UI kit's stepped
// slider, its own delegate, sending {"value"} as "onValueChange" when a
// continuous change lands on a new value and as "onSlidingComplete" at the
// end of every slide or tap. The value asked for is kept unclipped, so a
// value that arrives before its range is applied again once the range is.
//
// Thread rule: main queue.
#include "uikit/controls/JVSlider.h"

class JVRCTSlider : public JVSlider, public JVSliderDelegate {
    JV_CLASS(JVRCTSlider, JVSlider)
public:
    static std::shared_ptr<JVRCTSlider> make();

    void setRequestedValue(float value);
    void setRequestedMinimum(float value);
    void setRequestedMaximum(float value);
    float lastValue() const { return m_lastValue; }

    void onSliderValueChanged(JVSlider& slider) override;
    void onSlidingComplete(JVSlider& slider) override;
    // The custom track images follow the slider's size.
    void layoutSubviews() override;

private:
    float m_unclipped { 0 };
    float m_lastValue { 0 };
};
