#pragma once
// JVMessageMediaPlayerViewController: the viewer of one alarm message's
// media, which the camera module's route "msg_media_play" opens: a video
// (type 0, in the app's one video player, JVVideoPlayerView), an audio
// recording (type 1, with a play/pause button and what it is doing:
// "jv_message_audio_playing", "_paused", "_ended", "_failed") or pictures
// (type 2, paged full screen on black by JVPhotoBrowser, sealed "address@key"
// ones too), under the message's title and time; type 3 shows nothing. A sealed cloud clip
// ("address@key") of type 0 or 1 plays in the alarm clip player
// ("JVCameraMessageMediaViewController", made by name) instead.
//
//   auto page = std::make_shared<JVMessageMediaPlayerViewController>(0,
//       std::vector<std::string> { url }, msgId, title, time);
//   page->setDevId(devId);
//   page->setHideDeleteBtn(true);
//
// The route hands it only addresses JVPlayableAddress lets through.
// The delete button shows only when asked for; with a delegate (the alarm
// list) it asks and reports the confirmed deletion, without one it only
// says that the viewer keeps no media.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/base/JXBaseViewController.h"

class AVPlayer;
class JVVideoPlayerView;
class JVMessageMediaPlayerViewController;

// Told of a deletion the user confirmed on the viewer (the alarm list
// then removes the message in the cloud).
class JVMessageMediaPlayerDelegate {
public:
    virtual ~JVMessageMediaPlayerDelegate() = default;
    virtual void mediaPlayer_tapDeleteMedia(JVMessageMediaPlayerViewController& viewer, const std::string& msgId) = 0;
};

class JVMessageMediaPlayerViewController : public JXBaseViewController {
    JV_CLASS(JVMessageMediaPlayerViewController, JXBaseViewController)
public:
    JVMessageMediaPlayerViewController(long type, std::vector<std::string> data, std::string msgId,
        std::string msgTitle, std::string msgTime);
    ~JVMessageMediaPlayerViewController() override;

    void setDevId(const std::string& devId) { m_devId = devId; }
    const std::string& devId() const { return m_devId; }
    void setHideDeleteBtn(bool hide);
    void setDelegate(std::weak_ptr<JVMessageMediaPlayerDelegate> delegate) { m_delegate = std::move(delegate); }
    // The delete button's question; "ipc_confirm_delete" pops the viewer
    // and then tells the delegate.
    void deleteAction();
    void confirmDelete();
    bool hideDeleteBtn() const { return m_hideDelete; }
    long type() const { return m_type; }
    const std::vector<std::string>& data() const { return m_data; }
    const std::string& msgId() const { return m_msgId; }
    const std::string& msgTitle() const { return m_msgTitle; }
    const std::string& msgTime() const { return m_msgTime; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<JVVideoPlayerView> videoView() const { return m_video; }
    std::shared_ptr<AVPlayer> audioPlayer() const { return m_audio; }
    // The alarm clip player of a sealed clip, as a child page.
    std::shared_ptr<UIViewController> clipPlayer() const { return m_clip; }
    // The photo pager of the pictures, as a child page.
    std::shared_ptr<class JVPhotoBrowser> photoBrowser() const { return m_browser; }
    std::string stateText() const;
    std::shared_ptr<UIButton> deleteButton() const { return m_delete; }
    void playOrPause();

private:
    void showState(const std::string& key);
    bool embedClipPlayer();
    std::string mediaUrl() const { return m_data.empty() ? std::string() : m_data.front(); }

    long m_type;
    std::vector<std::string> m_data;
    std::string m_msgId, m_msgTitle, m_msgTime, m_devId;
    bool m_hideDelete { true };
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_state;
    std::shared_ptr<UIButton> m_play;
    std::shared_ptr<UIButton> m_delete;
    std::shared_ptr<class JVPhotoBrowser> m_browser;
    std::shared_ptr<JVVideoPlayerView> m_video;
    std::shared_ptr<AVPlayer> m_audio;
    std::shared_ptr<UIViewController> m_clip;
    std::weak_ptr<JVMessageMediaPlayerDelegate> m_delegate;
    bool m_playing { false };
};
