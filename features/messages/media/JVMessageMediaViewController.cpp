/*
 * Checks a route's parameters, turns them into a media record and builds one page around it. The
 * record's type decides which of three views viewDidLoad creates; the other two pointers stay
 * null, so layout and state code test them first. Audio is run by the page itself through
 * playOrPause and the player's callbacks, which share m_playing and report through showState,
 * while video is left to its own view.
 */
#include "features/messages/media/JVMessageMediaViewController.h"

#include "features/messages/media/JVMessageMediaAddress.h"
#include "features/messages/media/JVMessageVideoPlayerView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"



namespace {

// A missing key, a value that is not a string and an empty string all count as absent, so callers
// have one case to test.
std::optional<std::string> routeText(const Value& params, const char* key)
{
    const Value& v = params[key];
    if (!v.isString() || v.stringValue().empty())
        return std::nullopt;
    return v.stringValue();
}

} // namespace

std::optional<JVMessageMediaViewController::Media> JVMessageMediaViewController::mediaOfRoute(const Value& params)
{
    auto title = routeText(params, "msgTitle"), id = routeText(params, "msgId"), time = routeText(params, "msgTime"),
         url = routeText(params, "mediaUrl"), type = routeText(params, "type"), dev = routeText(params, "devId");
    if (!title || !id || !time || !url || !type || !dev)
        return std::nullopt;
    // A route or a push link must not hand the player any address it likes.
    if (!JVMessageMediaAddress::isPlayable(*url))
        return std::nullopt;
    Media media;
    media.type = std::strtol(type->c_str(), nullptr, 10);
    media.url = *url;
    media.msgId = *id;
    media.msgTitle = *title;
    media.msgTime = *time;
    media.devId = *dev;
    // Unlike the six values above, this one may be absent, which hides the button. strtol gives 0
    // for text without a leading number, so "1" shows the button while "0" and "yes" do not.
    auto remove = routeText(params, "showDelete");
    media.showDelete = remove && std::strtol(remove->c_str(), nullptr, 10) != 0;
    return media;
}

std::shared_ptr<JVMessageMediaViewController> JVMessageMediaViewController::fromRoute(const Value& params)
{
    // A null result means the route was refused; callers must test it before pushing the page.
    auto media = mediaOfRoute(params);
    return media ? std::make_shared<JVMessageMediaViewController>(*media) : nullptr;
}

JVMessageMediaViewController::JVMessageMediaViewController(Media media)
    : m_media(std::move(media))
{
    setHidesBottomBarWhenPushed(true);
}

JVMessageMediaViewController::~JVMessageMediaViewController()
{
    // The player is shared through audioPlayer(), so another holder could keep it alive; stopping
    // it here ends the sound with the page.
    if (m_audio)
        m_audio->stop();
}

void JVMessageMediaViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(m_media.msgTitle) });
    // The page owns the button and the button owns its handler, so a strong pointer in the handler
    // would keep the page alive for good.
    std::weak_ptr<JVMessageMediaViewController> weak = weakFromThis<JVMessageMediaViewController>();

    m_time = std::make_shared<UILabel>();
    m_time->setFont(UIFont::systemFontOfSize(13));
    m_time->setTextColor(JV_HexColor(0x81828B));
    m_time->setText(m_media.msgTime);
    view()->addSubview(m_time);
    // Created before the media branches because starting audio below writes its first state into
    // this label.
    m_state = std::make_shared<UILabel>();
    m_state->setFont(UIFont::systemFontOfSize(14));
    m_state->setTextColor(JV_HexColor(0x495054));
    m_state->setTextAlignment(NSTextAlignment::Center);
    m_state->setAccessibilityIdentifier("message_media_state");
    view()->addSubview(m_state);

    if (m_media.type == 0) {
        m_video = std::make_shared<JVMessageVideoPlayerView>(CGRect {});
        // Must come before setVideoUrl, which reads the flag once to decide whether to start
        // playing.
        m_video->setShouldautoPlay(true);
        view()->addSubview(m_video);
        m_video->setVideoUrl(m_media.url);
    } else if (m_media.type == 1) {
        m_play = UIButton::buttonWithType(UIButtonType::Custom);
        m_play->setAccessibilityIdentifier("message_media_play");
        m_play->setTitleColor(JV_HexColor(0x097FFF), UIControlStateNormal);
        m_play->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->playOrPause();
        }, UIControlEventTouchUpInside);
        view()->addSubview(m_play);
        // Recordings start as the page loads. The play button has to exist by now, since showState
        // gives it its title during this call.
        playOrPause();
    } else {
        // Any type other than 0 and 1 ends up here, not just 2.
        m_picture = std::make_shared<UIImageView>();
        m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
        view()->addSubview(m_picture);
        jv_setImageWithURL(m_picture, m_media.url);
    }

    m_delete = UIButton::buttonWithType(UIButtonType::Custom);
    m_delete->setTitle(jv_localized("message_delete"), UIControlStateNormal);
    m_delete->setTitleColor(JV_HexColor(0xFF4800), UIControlStateNormal);
    // The button is created even when hidden, so layout and deleteButton() can rely on it.
    m_delete->setHidden(!m_media.showDelete);
    m_delete->addTarget([](UIControl&) { JXProgressUtils::showError(jv_localized("jv_message_media_not_kept")); },
        UIControlEventTouchUpInside);
    view()->addSubview(m_delete);
}

void JVMessageMediaViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double top = JV_NaviBarHeight();
    m_time->setFrame({ 16, top + 8, b.size.width - 32, 20 });
    // The media area is 16:9 across the full width. With a width of 360 and a top of 64, the time
    // label sits at 72, the media runs from 100 for 202.5, and the state text starts at 314.5.
    double mediaTop = top + 36, mediaHeight = b.size.width * 9 / 16;
    if (m_video)
        m_video->setFrame({ 0, mediaTop, b.size.width, mediaHeight });
    if (m_picture)
        m_picture->setFrame({ 0, mediaTop, b.size.width, mediaHeight });
    if (m_play)
        m_play->setFrame({ b.size.width / 2 - 60, mediaTop + 24, 120, 44 });
    m_state->setFrame({ 16, mediaTop + mediaHeight + 12, b.size.width - 32, 24 });
    m_delete->setFrame({ 16, b.size.height - 64, b.size.width - 32, 44 });
}

void JVMessageMediaViewController::showState(const std::string& key)
{
    m_state->setText(jv_localized(key));
    // The title names what the next press does and is taken from m_playing, so callers must update
    // that flag before calling this.
    if (m_play)
        m_play->setTitle(jv_localized(m_playing ? "jv_message_audio_pause" : "jv_message_audio_play"), UIControlStateNormal);
}

// Empty until viewDidLoad has created the label.
std::string JVMessageMediaViewController::stateText() const { return m_state ? m_state->text() : std::string(); }

void JVMessageMediaViewController::playOrPause()
{
    // m_playing becomes true only after a player has been started, so m_audio is not null here.
    // The player is kept, which lets the next press resume it.
    if (m_playing) {
        m_audio->pause();
        m_playing = false;
        showState("jv_message_audio_paused");
        return;
    }
    std::weak_ptr<JVMessageMediaViewController> weak = weakFromThis<JVMessageMediaViewController>();
    // A paused or ended player is reused; a failed one is replaced, so pressing play after an
    // error makes a fresh attempt at the same address.
    if (!m_audio || m_audio->failed()) {
        m_audio = AVPlayer::playerWithURL(m_media.url);
        if (!m_audio) {
            JVLOG(2, "Messages", "message audio: no media player on this system");
            showState("jv_message_audio_failed");
            return;
        }
        // The page owns the player and the player owns these callbacks, so they hold the page
        // weakly to avoid a cycle.
        m_audio->onEnd = [weak] {
            if (auto self = weak.lock()) {
                self->m_playing = false;
                // The next play starts from the beginning.
                self->m_audio->stop();
                self->showState("jv_message_audio_ended");
            }
        };
        m_audio->onError = [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                // Cleared before showState so that the button offers play again; the next press
                // then finds failed() and builds a new player.
                self->m_playing = false;
                JVLOG(2, "Messages", "message audio: %s", error.localizedDescription().c_str());
                self->showState("jv_message_audio_failed");
            }
        };
    }
    m_audio->play();
    m_playing = true;
    showState("jv_message_audio_playing");
}
