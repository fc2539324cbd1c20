#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"

#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "uikit/video/JVVideoPlayerView.h"

JVMessageMediaPlayerViewController::JVMessageMediaPlayerViewController(long type, std::vector<std::string> data,
    std::string msgId, std::string msgTitle, std::string msgTime)
    : m_type(type)
    , m_data(std::move(data))
    , m_msgId(std::move(msgId))
    , m_msgTitle(std::move(msgTitle))
    , m_msgTime(std::move(msgTime))
{
    setHidesBottomBarWhenPushed(true);
}

JVMessageMediaPlayerViewController::~JVMessageMediaPlayerViewController()
{
    if (m_audio)
        m_audio->stop();
}

void JVMessageMediaPlayerViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(m_msgTitle) });
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();

    m_time = std::make_shared<UILabel>();
    m_time->setFont(UIFont::systemFontOfSize(13));
    m_time->setTextColor(JV_HexColor(0x81828B));
    m_time->setText(m_msgTime);
    view()->addSubview(m_time);
    m_state = std::make_shared<UILabel>();
    m_state->setFont(UIFont::systemFontOfSize(14));
    m_state->setTextColor(JV_HexColor(0x495054));
    m_state->setTextAlignment(NSTextAlignment::Center);
    m_state->setAccessibilityIdentifier("message_media_state");
    view()->addSubview(m_state);

    if ((m_type == 0 || m_type == 1) && mediaUrl().find('@') != std::string::npos && embedClipPlayer()) {
        // A sealed cloud clip ("address@key") plays through the camera's
        // cloud manager, in the alarm clip player; the time stays on top.
        view()->bringSubviewToFront(m_time.get());
    } else if (m_type == 0) {
        m_video = std::make_shared<JVVideoPlayerView>(CGRect {});
        m_video->setShouldautoPlay(true);
        view()->addSubview(m_video);
        m_video->setVideoUrl(mediaUrl());
    } else if (m_type == 1) {
        m_play = UIButton::buttonWithType(UIButtonType::Custom);
        m_play->setAccessibilityIdentifier("message_media_play");
        m_play->setTitleColor(JV_HexColor(0x097FFF), UIControlStateNormal);
        m_play->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->playOrPause();
        }, UIControlEventTouchUpInside);
        view()->addSubview(m_play);
        playOrPause();
    } else if (m_type == 2) {
        // The photo pager opens a sealed "address@key" picture as well as a
        // plain one, and pages through them all, full screen on black.
        view()->setBackgroundColor(UIColor::blackColor());
        m_time->setTextColor(UIColor::whiteColor());
        if (auto browser = JVPhotoBrowser::initWithstrURLs(m_data, 0)) {
            addChildViewController(browser);
            browser->view()->setFrame(view()->bounds());
            view()->addSubview(browser->view());
            browser->didMoveToParentViewController(this);
            m_browser = browser;
            view()->bringSubviewToFront(m_time.get());
            view()->bringSubviewToFront(m_state.get());
        }
    } else if (m_type == 3) {
        // Nothing to show, and nothing to delete.
        m_time->setHidden(true);
        m_state->setHidden(true);
        return;
    }

    m_delete = UIButton::buttonWithType(UIButtonType::Custom);
    m_delete->setTitle(jv_localized("message_delete"), UIControlStateNormal);
    m_delete->setTitleColor(JV_HexColor(0xFF4800), UIControlStateNormal);
    m_delete->setHidden(m_hideDelete);
    m_delete->setAccessibilityIdentifier("message_media_delete");
    m_delete->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->deleteAction();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_delete);
}

void JVMessageMediaPlayerViewController::setHideDeleteBtn(bool hide)
{
    m_hideDelete = hide;
    if (m_delete)
        m_delete->setHidden(hide);
}

void JVMessageMediaPlayerViewController::deleteAction()
{
    if (!m_delegate.lock()) {
        JXProgressUtils::showError(jv_localized("jv_message_media_not_kept"));
        return;
    }
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();
    // No separate cancel button: "ipc_confirm_cancel" is 0, "ipc_confirm_delete" 1.
    auto alert = JVAlertView::initWithTitle(jv_localized("ipc_album_delete_hint"), "", JVAlertViewStyle::Alert,
        { jv_localized("ipc_confirm_cancel"), jv_localized("ipc_confirm_delete") }, "",
        [weak](const JVAlertView::Ptr&, long index) {
            if (auto self = weak.lock(); self && index == 1)
                self->confirmDelete();
        });
    alert->showInView(view());
    alert->setOtherBtnColor(JV_HexColor(0xFF3B30));
}

void JVMessageMediaPlayerViewController::confirmDelete()
{
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    auto self = sharedFromThis<JVMessageMediaPlayerViewController>();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    delegate->mediaPlayer_tapDeleteMedia(*self, m_msgId);
}

bool JVMessageMediaPlayerViewController::embedClipPlayer()
{
    auto player = ClassRegistry::shared().createAs<UIViewController>("JVCameraMessageMediaViewController");
    auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(player);
    auto pageSetters = std::dynamic_pointer_cast<JVCameraPageSetters>(player);
    if (!setters || !pageSetters)
        return false;
    setters->setDevId(m_devId);
    setters->setUrl(mediaUrl());
    pageSetters->setIsVideo(m_type == 0);
    addChildViewController(player);
    player->view()->setFrame(view()->bounds());
    view()->addSubview(player->view());
    player->didMoveToParentViewController(this);
    m_clip = player;
    return true;
}

void JVMessageMediaPlayerViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double top = JV_NaviBarHeight();
    if (m_clip)
        m_clip->view()->setFrame(b);
    m_time->setFrame({ 16, top + 8, b.size.width - 32, 20 });
    double mediaTop = top + 36, mediaHeight = b.size.width * 9 / 16;
    if (m_video)
        m_video->setFrame({ 0, mediaTop, b.size.width, mediaHeight });
    if (m_browser)
        m_browser->view()->setFrame(b);
    if (m_play)
        m_play->setFrame({ b.size.width / 2 - 60, mediaTop + 24, 120, 44 });
    m_state->setFrame({ 16, mediaTop + mediaHeight + 12, b.size.width - 32, 24 });
    if (m_delete)
        m_delete->setFrame({ 16, b.size.height - 64, b.size.width - 32, 44 });
}

void JVMessageMediaPlayerViewController::showState(const std::string& key)
{
    m_state->setText(jv_localized(key));
    if (m_play)
        m_play->setTitle(jv_localized(m_playing ? "jv_message_audio_pause" : "jv_message_audio_play"), UIControlStateNormal);
}

std::string JVMessageMediaPlayerViewController::stateText() const { return m_state ? m_state->text() : std::string(); }

void JVMessageMediaPlayerViewController::playOrPause()
{
    if (m_playing) {
        m_audio->pause();
        m_playing = false;
        showState("jv_message_audio_paused");
        return;
    }
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();
    if (!m_audio || m_audio->failed()) {
        m_audio = AVPlayer::playerWithURL(mediaUrl());
        if (!m_audio) {
            JVLOG(2, "Camera", "message audio: no media player on this system");
            showState("jv_message_audio_failed");
            return;
        }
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
                self->m_playing = false;
                JVLOG(2, "Camera", "message audio: %s", error.localizedDescription().c_str());
                self->showState("jv_message_audio_failed");
            }
        };
    }
    m_audio->play();
    m_playing = true;
    showState("jv_message_audio_playing");
}
