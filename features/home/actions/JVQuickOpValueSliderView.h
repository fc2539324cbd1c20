#pragma once
// The quick control of a value data point: a slider over the schema's
// range between minus and plus buttons, with a bubble above the thumb that
// shows the value (k = -1, with the point's scale) or a per-cent from k to
// 100, and goes half a second after the last change.
//
//   auto view = std::make_shared<JVQuickOpValueSliderView>(device, schema, 1);
//   view->build();
//
// Thread-safety: main thread; the bubble's timing reads the platform clock.

#include <memory>
#include <string>

#include "features/home/actions/JVQuickOpContentView.h"
#include "uikit/controls/JVSlider.h"

class UIButton;
class UILabel;

class JVQuickOpValueSliderView : public JVQuickOpContentView, public JVSliderDelegate {
    JV_CLASS(JVQuickOpValueSliderView, JVQuickOpContentView)
public:
    JVQuickOpValueSliderView(std::shared_ptr<JarvoSmartDeviceModel> device, JarvoSmartSchemaModel schema, long k);

    void build();
    // The slider's value cut to an integer.
    Value dpValue() const override;
    void subAction();
    void addAction();
    void onSliderValueChanged(JVSlider& slider) override;
    void onSlidingComplete(JVSlider& slider) override;
    void updateValueLabel();
    void publishDps() { report(); }

    // The bubble's text for the slider's value.
    std::string valueText() const;
    std::shared_ptr<JVSlider> slider() const { return m_slider; }
    std::shared_ptr<UILabel> valueLabel() const { return m_valueLabel; }
    // The bubble behind the value.
    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UIButton> subButton() const { return m_subButton; }
    std::shared_ptr<UIButton> addButton() const { return m_addButton; }

private:
    long m_k;
    double m_currentTime { 0 };
    std::shared_ptr<JVSlider> m_slider;
    std::shared_ptr<UIButton> m_subButton, m_addButton;
    std::shared_ptr<UILabel> m_valueLabel;
    std::shared_ptr<UIView> m_contentView;
};
