/*
 * Stacks a camera's video, its status overlay and a recording badge in one clipped black tile. The
 * status overlay is there from the start, while the video is set later and the badge is shown only
 * between startRecording and stopRecording. layoutSubviews fits all of them to the tile again
 * whenever its size changes.
 */
#include "features/camera/grid/JVCameraPlayView.h"

namespace {
constexpr double kBadgeCentreY = 20;
} // namespace

JVCameraPlayView::JVCameraPlayView(const CGRect& frame)
    : UIView(frame)
    , m_statusView(std::make_shared<JVCameraNewStatusView>(frame))
    , m_recordingView(std::make_shared<JVCameraRecordingView>())
{
    setClipsToBounds(true);
    setBackgroundColor(UIColor::blackColor());
    m_statusView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_statusView);
}

void JVCameraPlayView::setVideoView(const std::shared_ptr<UIView>& video)
{
    if (m_videoView == video)
        return;
    if (m_videoView)
        m_videoView->removeFromSuperview();
    m_videoView = video;
    if (!video)
        return;
    addSubview(video);
    // addSubview puts the video on top, where it would cover the status overlay and a running
    // badge.
    sendSubviewToBack(video.get());
    setNeedsLayout();
}

void JVCameraPlayView::startRecording()
{
    m_recordingView->showInView_postion(sharedFromThis<UIView>(), { bounds().size.width / 2, kBadgeCentreY });
}

std::int64_t JVCameraPlayView::stopRecording()
{
    if (!m_recordingView->isShowing())
        return 0;
    // Read before the badge is hidden, while its recording is still showing.
    std::int64_t seconds = m_recordingView->recordingTime();
    m_recordingView->hide();
    return seconds;
}

void JVCameraPlayView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect whole = bounds();
    if (m_videoView) {
        m_videoView->setFrame(whole);
        // The video view's direct children are stretched to fill it too.
        for (const auto& inner : m_videoView->subviews())
            inner->setFrame(m_videoView->bounds());
    }
    m_statusView->setFrame(whole);
    if (m_recordingView->isShowing())
        m_recordingView->setCenter({ whole.size.width / 2, kBadgeCentreY });
}
