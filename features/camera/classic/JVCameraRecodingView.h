#pragma once
// JVCameraRecodingView: the dark badge the classic panel shows while it
// records the live picture to a file: a red dot, "pps_recording" and the
// time since the badge was shown ("%02d:%02d:%02d"), ticking once a
// second on the platform clock. Shown again, it counts from zero.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/uikit/controls/UILabel.h"

class NSTimer;

class JVCameraRecodingView : public UIView {
    JV_CLASS(JVCameraRecodingView, UIView)
public:
    explicit JVCameraRecodingView(const CGRect& frame = {});
    ~JVCameraRecodingView() override;
    void show();
    void hide();
    void timerCallBack();
    static std::string elapsedText(long long seconds);

    const std::shared_ptr<UILabel>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    bool isTicking() const { return m_timer != nullptr; }
    void layoutSubviews() override;

private:
    void place();

    std::shared_ptr<UIView> m_red;
    std::shared_ptr<UILabel> m_title, m_timeLabel;
    NSDate m_date;
    std::shared_ptr<NSTimer> m_timer;
};
