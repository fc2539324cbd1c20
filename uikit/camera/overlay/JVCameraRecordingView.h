#pragma once
// JVCameraRecordingView: the recording badge, a red dot that blinks once a
// second beside the elapsed time ("62:05": minutes are not folded into
// hours). Always 72 × 22. Its timer runs on the platform clock; hide stops
// it and the next show starts again at 00:00.

#include <cstdint>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class NSTimer;

class JVCameraRecordingView : public UIView {
    JV_CLASS(JVCameraRecordingView, UIView)
public:
    explicit JVCameraRecordingView(const CGRect& frame = {});
    ~JVCameraRecordingView() override;

    // Centres the badge on the point each time; starts it the first time.
    void showInView_postion(const std::shared_ptr<UIView>& view, CGPoint centre);
    void hide();
    std::int64_t recordingTime() const { return m_seconds; }
    bool isShowing() const { return m_showing; }
    static std::string timeText(std::int64_t seconds);

    std::shared_ptr<UIImageView> redDot() const { return m_redDot; }
    std::shared_ptr<UILabel> timeLabel() const { return m_timeLabel; }

    void layoutSubviews() override;

private:
    void tick();

    std::shared_ptr<UIImageView> m_redDot;
    std::shared_ptr<UILabel> m_timeLabel;
    std::shared_ptr<NSTimer> m_timer;
    std::int64_t m_seconds { 0 };
    bool m_showing { false };
};
