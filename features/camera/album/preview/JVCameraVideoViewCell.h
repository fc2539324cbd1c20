#pragma once
// JVCameraVideoViewCell: the album pager's page of one recording. It plays
// the file in place (AVPlayer), under a large play button and over the
// slider with the elapsed time and the length, refreshed by a 1 s time
// observer. A seek pauses a playing video and goes to the exact picture,
// counted in the first video track's frames. The end of the file, the
// pager scrolling and the app going inactive pause it; each pause and play
// toggles the pager's bars.
//
//   cell->setVideoURL(path);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/album/preview/JVCameraVideoProgress.h"
#include "features/camera/album/preview/JVPhotoPreviewCell.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"

class JVCameraVideoViewCell : public JVPhotoPreviewCell {
    JV_CLASS(JVCameraVideoViewCell, JVPhotoPreviewCell)
public:
    JVCameraVideoViewCell() = default;
    ~JVCameraVideoViewCell() override;

    // An album file, by its absolute path.
    void setVideoURL(const std::string& path);
    const std::string& videoURL() const { return m_url; }

    void playButtonClick();
    void pausePlayerAndShowNaviBar();
    // To `fraction` (0 to 1) of the length.
    void modifyProgressValue(float fraction);
    // The slider moved (a drag, or a tap on its track).
    void progressDraged(float value);
    // Leaving the foreground pauses a playing video.
    void appWillResignActiveNotification();
    void photoPreviewCollectionViewDidScroll() override;
    void configSubviews() override;
    void layoutSubviews() override;

    const std::shared_ptr<AVPlayer>& player() const { return m_player; }
    const std::shared_ptr<UIImageView>& playerLayer() const { return m_picture; }
    const std::shared_ptr<UIButton>& playButton() const { return m_playButton; }
    const std::shared_ptr<JVCameraVideoProgress>& progress() const { return m_progress; }
    bool showsPlayImage() const { return m_showsPlayImage; }
    // The seek timescale: the first video track's frame rate.
    std::int32_t timescale() const { return m_timescale; }

    // "mm:ss" of whole seconds (75 s read 01:15, 3600 s 60:00).
    static std::string secondsToTimeFormater(double seconds);

private:
    void configMoviePlayer();
    void configPlayButton();
    void setShowsPlayImage(bool shows);
    void tellPager();

    std::string m_url;
    std::shared_ptr<AVPlayer> m_player;
    AVPlayer::TimeObserver m_observer;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIButton> m_playButton;
    std::shared_ptr<JVCameraVideoProgress> m_progress;
    bool m_showsPlayImage { true };
    double m_duration { 0 };
    std::int32_t m_timescale { 1 };
    NSNotificationCenter::Token m_resignToken { 0 };
};
