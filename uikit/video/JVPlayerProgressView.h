#pragma once
// JVPlayerProgressView: the seek bar's thin line: the whole bar in the
// progress colour, the buffered share over it, the played share on top.
// Values are shares, 0 to 1; setting one it already has draws nothing.
//
// Thread-safety: main thread only.

#include "platform/uikit/view/UIView.h"

class JVPlayerProgressView : public UIView {
    JV_CLASS(JVPlayerProgressView, UIView)
public:
    float value() const { return m_value; }
    float bufferValue() const { return m_bufferValue; }
    void setValue(float value);
    void setBufferValue(float value);
    void setTrackColor(UIColorPtr color);
    void setBufferColor(UIColorPtr color);
    void setProgressColor(UIColorPtr color);
    // How often the bar asked to be drawn again.
    int redraws() const { return m_redraws; }

    void drawRect(const CGRect& rect) override;

private:
    void redraw();

    float m_value { 0 };
    float m_bufferValue { 0 };
    UIColorPtr m_trackColor;
    UIColorPtr m_bufferColor;
    UIColorPtr m_progressColor;
    int m_redraws { 0 };
};
