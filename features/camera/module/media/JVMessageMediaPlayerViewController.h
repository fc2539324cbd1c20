#pragma once
// JVMessageMediaPlayerViewController: the full-screen viewer of one alarm
// message's medium, which the alarm list and the camera module's route
// "msg_media_play" open: its clip (type 0) or sound (type 1) in the alarm
// clip player ("JVCameraMessageMediaViewController", made by name, as a
// child page), or its pictures (type 2, paged by JVPhotoBrowser, sealed
// "address@key" ones too). Over the medium a clear bar holds the back
// arrow, the message's title and its time; at the bottom right the bin
// asks before it tells the delegate. Type 3 shows nothing at all, any
// other type only the bars. Portrait only, without the status bar or the
// navigation bar, and without the back swipe.
//
//   auto page = std::make_shared<JVMessageMediaPlayerViewController>(0,
//       std::vector<std::string> { url }, msgId, title, time);
//   page->setDevId(devId);
//   page->setHideDeleteBtn(true);
//
// A plain address of the album's own files (no key: the cloud manager
// plays only sealed clips) plays in the app's video player, a sound with a
// play button and what it is doing ("jv_message_audio_playing", "_paused",
// "_ended", "_failed"). The route hands it only addresses
// JVPlayableAddress lets through.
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
    // Kept until the button is made, and applied to it at once after.
    void setHideDeleteBtn(bool hide);
    bool hideDeleteBtn() const { return m_hideDelete; }
    void setDelegate(std::weak_ptr<JVMessageMediaPlayerDelegate> delegate) { m_delegate = std::move(delegate); }
    // The bin's question; "ipc_confirm_delete" pops the viewer and then
    // tells the delegate.
    void deleteAction();
    void confirmDelete();
    void backButtonClick();
    long type() const { return m_type; }
    const std::vector<std::string>& dataArray() const { return m_data; }
    const std::string& msgId() const { return m_msgId; }
    const std::string& msgTitle() const { return m_msgTitle; }
    const std::string& msgTime() const { return m_msgTime; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;

    // The child page's view, over the whole screen.
    std::shared_ptr<UIView> contentView() const { return m_content; }
    std::shared_ptr<UIView> naviBar() const { return m_naviBar; }
    std::shared_ptr<UIButton> backButton() const { return m_back; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> timeLabel() const { return m_time; }
    std::shared_ptr<UIButton> deleteBtn() const { return m_delete; }
    std::shared_ptr<JVVideoPlayerView> videoView() const { return m_video; }
    std::shared_ptr<AVPlayer> audioPlayer() const { return m_audio; }
    // The alarm clip player, as a child page.
    std::shared_ptr<UIViewController> clipPlayer() const { return m_clip; }
    // The photo pager of the pictures, as a child page.
    std::shared_ptr<class JVPhotoBrowser> photoBrowser() const { return m_browser; }
    std::string stateText() const;
    void playOrPause();

private:
    void createUI(long type);
    void configCustomNaviBar();
    void configBottomToolBar();
    void embed(const std::shared_ptr<UIViewController>& child);
    void showState(const std::string& key);
    bool embedClipPlayer();
    std::string mediaUrl() const { return m_data.empty() ? std::string() : m_data.front(); }

    long m_type;
    std::vector<std::string> m_data;
    std::string m_msgId, m_msgTitle, m_msgTime, m_devId;
    bool m_hideDelete { false };
    std::shared_ptr<UIView> m_content;
    std::shared_ptr<UIView> m_naviBar;
    std::shared_ptr<UIButton> m_back;
    std::shared_ptr<UILabel> m_title;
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
