#pragma once
// JVCameraPlayView: one camera tile. The camera's video view lies at the
// bottom, the status overlay over it, and the recording badge near the
// top while a recording runs. Tiles are made once per camera and move
// between the collection view's cells as they are reused.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"

class JVCameraPlayView : public UIView {
    JV_CLASS(JVCameraPlayView, UIView)
public:
    explicit JVCameraPlayView(const CGRect& frame = {});

    std::shared_ptr<UIView> videoView() const { return m_videoView; }
    // Takes the place of the previous video view, behind everything else.
    void setVideoView(const std::shared_ptr<UIView>& video);
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<JVCameraRecordingView>& recordingView() const { return m_recordingView; }

    void startRecording();
    // The badge's elapsed whole seconds (0 when none ran); hides it.
    std::int64_t stopRecording();

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_videoView;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
};
