#pragma once
// JVCameraVideoProgress: the album video page's slider, from 0 to 1, with
// the elapsed time in a 40 pt slot on its left and the length on its
// right. Dragging the thumb or a tap anywhere on the track moves the value
// (the slider's own tracking) and reports it to `valueChanged`.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/view/UIView.h"

class JVCameraVideoProgress : public UIView {
    JV_CLASS(JVCameraVideoProgress, UIView)
public:
    static constexpr double kLabelSlot = 40;
    static constexpr double kLabelPadding = 8;

    JVCameraVideoProgress();

    const std::string& leftString() const { return m_left; }
    const std::string& rightString() const { return m_right; }
    void setLeftString(const std::string& text);
    void setRightString(const std::string& text);
    float value() const { return m_slider->value(); }
    void setValue(float value) { m_slider->setValue(value); }
    const std::shared_ptr<UISlider>& slider() const { return m_slider; }
    const std::shared_ptr<UILabel>& leftLabel() const { return m_leftLabel; }
    const std::shared_ptr<UILabel>& rightLabel() const { return m_rightLabel; }

    std::function<void(float value)> valueChanged;

    void layoutSubviews() override;

private:
    std::string m_left, m_right;
    std::shared_ptr<UISlider> m_slider;
    std::shared_ptr<UILabel> m_leftLabel, m_rightLabel;
};
