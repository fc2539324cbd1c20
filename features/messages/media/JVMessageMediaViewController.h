#pragma once
// JVMessageMediaViewController: the message media viewer that the camera
// panel's route "msg_media_play" opens. The camera module is
// not built yet, so the message centre answers that route itself until it
// lands: one video (type 0, played in the page by JVMessageVideoPlayerView), one
// audio recording (type 1, played by AVPlayer with a play/pause button
// and what it is doing: "jv_message_audio_playing", "_ended",
// "_failed") or one picture (type 2), with the message's title and time.
// The delete button shows only when asked for ("showDelete" a non-zero
// integer text); this stand-in keeps no media, so it only says so.
//
//   if (auto page = JVMessageMediaViewController::fromRoute(params)) nav->pushViewController(page, true);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/base/JXBaseViewController.h"

class AVPlayer;
class JVMessageVideoPlayerView;

class JVMessageMediaViewController : public JXBaseViewController {
    JV_CLASS(JVMessageMediaViewController, JXBaseViewController)
public:
    static constexpr const char* kRoute = "msg_media_play";

    struct Media {
        long type { 0 };
        std::string url;
        std::string msgId;
        std::string msgTitle;
        std::string msgTime;
        std::string devId;
        bool showDelete { false };
    };
    // nullopt unless "msgTitle", "msgId", "msgTime", "mediaUrl", "type" and
    // "devId" are all non-empty texts and the address is one the viewer
    // plays (JVMessageMediaAddress: the cloud's hosts, the album's files).
    static std::optional<Media> mediaOfRoute(const Value& params);
    static std::shared_ptr<JVMessageMediaViewController> fromRoute(const Value& params);

    explicit JVMessageMediaViewController(Media media);
    ~JVMessageMediaViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const Media& media() const { return m_media; }
    std::shared_ptr<JVMessageVideoPlayerView> videoView() const { return m_video; }
    std::shared_ptr<AVPlayer> audioPlayer() const { return m_audio; }
    std::string stateText() const;
    std::shared_ptr<UIButton> deleteButton() const { return m_delete; }
    void playOrPause();

private:
    void showState(const std::string& key);

    Media m_media;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_state;
    std::shared_ptr<UIButton> m_play;
    std::shared_ptr<UIButton> m_delete;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<JVMessageVideoPlayerView> m_video;
    std::shared_ptr<AVPlayer> m_audio;
    bool m_playing { false };
};
