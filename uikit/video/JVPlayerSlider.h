#pragma once
// JVPlayerSlider: the video player's seek bar: a 2-point line showing the
// played and buffered shares and a round thumb. Only a drag that starts on
// the thumb seeks: TouchDown at its start, ValueChanged at every step (and
// once more with the last touch), then TouchUpInside or TouchUpOutside;
// TouchCancel when cancelled. A drag stores the value and moves the bar;
// the thumb follows when the owner sets the value back.
//
//   slider->addTarget(self, [](Owner& o, UIControl& c) { ... }, UIControlEventValueChanged);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIControl.h"

class JVPlayerProgressView;
class UIImageView;

class JVPlayerSlider : public UIControl {
    JV_CLASS(JVPlayerSlider, UIControl)
public:
    JVPlayerSlider();
    explicit JVPlayerSlider(const CGRect& frame);

    float value() const { return m_value; }
    // The bar takes the share (clamped to 0..1); the thumb becomes a
    // full-height square until the next layout.
    void setValue(float value);
    float bufferValue() const { return m_bufferValue; }
    void setBufferValue(float value);
    float minimumValue() const { return m_minimumValue; }
    void setMinimumValue(float value) { m_minimumValue = value; }
    float maximumValue() const { return m_maximumValue; }
    void setMaximumValue(float value) { m_maximumValue = value; }
    void setTrackColor(UIColorPtr color) { m_trackColor = std::move(color); }
    void setBufferColor(UIColorPtr color) { m_bufferColor = std::move(color); }
    void setProgressColor(UIColorPtr color) { m_progressColor = std::move(color); }
    void setThumbColor(UIColorPtr color) { m_thumbColor = std::move(color); }

    const std::shared_ptr<UIImageView>& thumbView() const { return m_thumb; }
    const std::shared_ptr<JVPlayerProgressView>& progressView() const { return m_progress; }

    // A filled rounded rectangle of the whole size on transparent.
    static UIImagePtr imageWithColor(const UIColorPtr& color, CGSize size, double cornerRadius);

    void layoutSubviews() override;
    // The drag is the slider's own: a touch off the thumb sends nothing.
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    bool isDragging() const { return m_dragging; }

private:
    void build();
    float share(float value) const;
    void follow(double touchX);

    std::shared_ptr<UIImageView> m_thumb;
    std::shared_ptr<JVPlayerProgressView> m_progress;
    float m_value { 0 };
    float m_bufferValue { 0 };
    float m_minimumValue { 0 };
    float m_maximumValue { 1 };
    UIColorPtr m_trackColor;
    UIColorPtr m_bufferColor;
    UIColorPtr m_progressColor;
    UIColorPtr m_thumbColor;
    double m_trackingOffset { 0 };
    bool m_dragging { false };
};
