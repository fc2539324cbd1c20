#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"

#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/alert/JVAlertAction.h"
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
    view()->setBackgroundColor(UIColor::blackColor());
    setJv_topBarHidden(*this, true);
    setStatusBarHidden(true);
    // No back swipe: the clip's slider and the pictures take the drags.
    setJv_topBarPopGestureType(*this, 0);
    createUI(m_type);
    if (m_time)
        m_time->setText(m_msgTime);
    if (m_title)
        m_title->setText(m_msgTitle);
}

unsigned JVMessageMediaPlayerViewController::supportedInterfaceOrientations() const
{
    return UIInterfaceOrientationMaskPortrait;
}

void JVMessageMediaPlayerViewController::createUI(long type)
{
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();
    if (type == 0 || type == 1) {
        if (mediaUrl().find('@') != std::string::npos && embedClipPlayer()) {
            m_content = m_clip->view();
        } else if (type == 0) {
            m_video = std::make_shared<JVVideoPlayerView>(CGRect {});
            m_video->setShouldautoPlay(true);
            view()->addSubview(m_video);
            m_video->setVideoUrl(mediaUrl());
            m_content = m_video;
        } else {
            m_content = std::make_shared<UIView>();
            view()->addSubview(m_content);
            m_play = UIButton::buttonWithType(UIButtonType::Custom);
            m_play->setAccessibilityIdentifier("message_media_play");
            m_play->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            m_play->addTarget([weak](UIControl&) {
                if (auto self = weak.lock())
                    self->playOrPause();
            }, UIControlEventTouchUpInside);
            m_content->addSubview(m_play);
            m_state = std::make_shared<UILabel>();
            m_state->setFont(UIFont::systemFontOfSize(14));
            m_state->setTextColor(UIColor::colorWithWhite(1, 0.8));
            m_state->setTextAlignment(NSTextAlignment::Center);
            m_state->setAccessibilityIdentifier("message_media_state");
            m_content->addSubview(m_state);
            playOrPause();
        }
    } else if (type == 2) {
        // The photo pager opens a sealed "address@key" picture as well as a
        // plain one, and pages through them all.
        if (auto browser = JVPhotoBrowser::initWithstrURLs(m_data, 0)) {
            embed(browser);
            m_browser = browser;
            m_content = browser->view();
        }
    } else if (type == 3) {
        // Nothing to show, and nothing to delete.
        return;
    }
    configCustomNaviBar();
    configBottomToolBar();
}

void JVMessageMediaPlayerViewController::embed(const std::shared_ptr<UIViewController>& child)
{
    addChildViewController(child);
    child->view()->setFrame(view()->bounds());
    view()->addSubview(child->view());
    child->didMoveToParentViewController(this);
}

void JVMessageMediaPlayerViewController::configCustomNaviBar()
{
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();
    m_naviBar = std::make_shared<UIView>();
    m_naviBar->setBackgroundColor(UIColor::clearColor());
    m_back = UIButton::buttonWithType(UIButtonType::Custom);
    m_back->setImage(jv_ipc_panel_imageNamed("jv_navi_back"), UIControlStateNormal);
    m_back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The journeys' "back" and a screen reader find it as the kit's back item.
    m_back->setAccessibilityIdentifier("jv_back");
    m_back->setAccessibilityLabel(jv_localized("jv_accessibility_back"));
    m_back->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->backButtonClick();
    }, UIControlEventTouchUpInside);
    m_title = std::make_shared<UILabel>();
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_time = std::make_shared<UILabel>();
    m_time->setTextColor(UIColor::whiteColor());
    m_time->setFont(UIFont::systemFontOfSize(12));
    m_time->setTextAlignment(NSTextAlignment::Center);
    m_naviBar->addSubview(m_back);
    m_naviBar->addSubview(m_title);
    m_naviBar->addSubview(m_time);
    view()->addSubview(m_naviBar);
}

void JVMessageMediaPlayerViewController::configBottomToolBar()
{
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();
    m_delete = UIButton::buttonWithType(UIButtonType::Custom);
    m_delete->setImage(UIImage_jv_ipc_panel_imageNamed("jv_photo_tool_delete"), UIControlStateNormal);
    m_delete->setHidden(m_hideDelete);
    m_delete->setAccessibilityIdentifier("message_media_delete");
    m_delete->setAccessibilityLabel(jv_localized("message_delete"));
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

void JVMessageMediaPlayerViewController::backButtonClick()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVMessageMediaPlayerViewController::deleteAction()
{
    std::weak_ptr<JVMessageMediaPlayerViewController> weak = weakFromThis<JVMessageMediaPlayerViewController>();
    // No separate cancel button: "ipc_confirm_cancel" is 0, "ipc_confirm_delete" 1.
    auto alert = JVAlertView::initWithTitle(jv_localized("ipc_album_delete_hint"), "", JVAlertViewStyle::Alert,
        { jv_localized("ipc_confirm_cancel"), jv_localized("ipc_confirm_delete") }, "",
        [weak](const JVAlertView::Ptr&, long index) {
            if (auto self = weak.lock(); self && index == 1)
                self->confirmDelete();
        });
    alert->showInView(view());
    alert->setOtherBtnColor(JVAlertAction::destructiveColor());
}

void JVMessageMediaPlayerViewController::confirmDelete()
{
    auto delegate = m_delegate.lock();
    if (!delegate) {
        // The route's viewer has no list to delete from: it stays, and says so.
        JXProgressUtils::showError(jv_localized("jv_message_media_not_kept"));
        return;
    }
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
    embed(player);
    m_clip = player;
    return true;
}

void JVMessageMediaPlayerViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double W = b.size.width, H = b.size.height;
    if (m_content)
        m_content->setFrame({ 0, 0, W, H });
    if (m_play) {
        // The sound's own controls, across the middle.
        m_play->setFrame({ W / 2 - 60, H / 2 - 22, 120, 44 });
        m_state->setFrame({ 16, H / 2 + 34, W - 32, 24 });
    }
    if (m_naviBar) {
        double status = JV_StatusBarHeight();
        m_naviBar->setFrame({ 0, status, W, JV_NaviBarHeight() });
        m_back->setFrame({ 5, 0, 44, 44 });
        m_title->sizeToFit();
        m_title->setFrame({ std::max(0.0, (W - std::min(m_title->frame().size.width, W - 108)) / 2), 2,
            std::min(m_title->frame().size.width, W - 108), m_title->frame().size.height });
        m_time->sizeToFit();
        m_time->setFrame({ std::max(0.0, (W - m_time->frame().size.width) / 2), 22, m_time->frame().size.width,
            m_time->frame().size.height });
    }
    if (m_delete)
        m_delete->setFrame({ W - 24 - 32, H - JV_ScreenSafeBottom() - 20 - 32, 32, 32 });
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
