#include "features/panel/bridges/JVRCTSlider.h"

#include "platform/script/ScriptViewManager.h"

std::shared_ptr<JVRCTSlider> JVRCTSlider::make()
{
    auto slider = UIView::make<JVRCTSlider>();
    slider->setDelegate(slider);
    return slider;
}

void JVRCTSlider::setRequestedValue(float value)
{
    m_unclipped = value;
    setValue(value);
}

void JVRCTSlider::setRequestedMinimum(float value)
{
    setMinimumValue(value);
    setValue(m_unclipped);
}

void JVRCTSlider::setRequestedMaximum(float value)
{
    setMaximumValue(value);
    setValue(m_unclipped);
}

void JVRCTSlider::onSliderValueChanged(JVSlider&)
{
    float now = value();
    if (now != m_lastValue)
        ScriptViewManager::sendEvent(*this, "onValueChange", Value::dict({ { "value", double(now) } }));
    m_lastValue = now;
}

void JVRCTSlider::onSlidingComplete(JVSlider&)
{
    float now = value();
    ScriptViewManager::sendEvent(*this, "onSlidingComplete", Value::dict({ { "value", double(now) } }));
    m_lastValue = now;
}

void JVRCTSlider::layoutSubviews()
{
    JVSlider::layoutSubviews();
    resizeTrackImageView();
}
