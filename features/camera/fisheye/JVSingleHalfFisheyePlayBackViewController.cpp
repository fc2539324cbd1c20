#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"
#include "features/camera/panel/JVCameraShades.h"

#include "features/camera/fisheye/JVFisheyeVideo.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/live/playback/JVCameraNoSDCardCoverView.h"
#include "features/camera/live/playback/JVCameraPlaybackDay.h"
#include "features/camera/live/presenter/JVCameraBackgroundDisconnect.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSingleHalfFisheyePlayBackViewController);
JV_INSTANCE_VARIABLES(JVSingleHalfFisheyePlayBackViewController, m_statusView, m_timeLine, m_fsControl, m_recordingView, m_formatView)

JVSingleHalfFisheyePlayBackViewController::~JVSingleHalfFisheyePlayBackViewController()
{
    if (m_timer)
        m_timer->invalidate();
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    if (m_surface)
        m_surface->closeEpRenderer();
    if (m_presenter)
        m_presenter->resetPlayback();
}

const std::shared_ptr<JVCameraPresenter>& JVSingleHalfFisheyePlayBackViewController::presenter()
{
    if (!m_presenter) {
        JVFisheyeSurface::Hooks hooks;
        hooks.screenshotDone = weakly([](JVSingleHalfFisheyePlayBackViewController& self, const UIImagePtr& saved) {
            self.m_snapBtn->stopLoading();
            if (saved)
                self.m_albumFlash->showFlashAlbumEntranceView_isVideo(saved, false);
            else
                JVCameraToastView::showError_inView(jv_localized("fail"), self.view());
        });
        auto video = JVFisheyeVideo::make(JVFisheyeSurface::Page::SDCard, devId(), "jarvo_ipc_fisheye_playback_video",
            std::move(hooks), sharedFromThis<JVSingleHalfFisheyePlayBackViewController>());
        m_glBGview = video.videoArea;
        m_surface = video.surface;
        m_presenter = video.presenter;
    }
    return m_presenter;
}

std::shared_ptr<JarvoSmartCamera> JVSingleHalfFisheyePlayBackViewController::currentCamera() const
{
    return m_presenter ? m_presenter->camera() : nullptr;
}

void JVSingleHalfFisheyePlayBackViewController::camera_didReceiveVideoFrame(
    JarvoSmartCamera&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&)
{
    // The frame thread: the surface was made with the presenter and never
    // changes.
    m_surface->handleFrame(sample);
}

// --- Screen
// ----------------------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    setJv_topBarPopGestureType(*this, 0);
    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, UIButton& button) {
            if (auto parent = button.superview())
                self.m_albumFlash->hideFlashAlbumEntrance(parent->sharedFromThis<UIView>());
            self.presentAlbumVC();
        }));
    m_cellularTip = std::make_shared<JVFisheyeCellularTip>();
    m_recordingView = std::make_shared<JVCameraRecordingView>();
    setUpUI();
    presenter()->requestSDCardState();
    updateDate();
    m_surface->create(m_templateStr, 0);
}

void JVSingleHalfFisheyePlayBackViewController::setUpUI()
{
    view()->setBackgroundColor(UIColor::blackColor());
    jv_camera_setClearNavigationBar(*this, jv_localized("pps_flashback"));
    presenter(); // made with the render host
    view()->addSubview(m_glBGview);
    auto self = sharedFromThis<JVSingleHalfFisheyePlayBackViewController>();
    using Action = void (JVSingleHalfFisheyePlayBackViewController::*)();
    auto make = [&](UIView& parent, const char* image, const char* title, const char* identifier, Action action) {
        auto button = jv_camera_funcButton(image, title, identifier);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->addTarget(
            self, [action](JVSingleHalfFisheyePlayBackViewController& p, UIControl&) { (p.*action)(); },
            UIControlEventTouchUpInside);
        parent.addSubview(button);
        return button;
    };
    m_soundBtn = make(*view(), "jv_camera_playback_SoundOff", "ipc_panel_button_sound_off",
        "jarvo_ipc_playback_speaker", &JVSingleHalfFisheyePlayBackViewController::soundAction);
    setUpLandscape();
    const auto& tip = m_cellularTip->mobileNetWorkTipView(44);
    view()->addSubview(tip);
    m_backColorView = std::make_shared<JVCameraBackColorView>();
    view()->addSubview(m_backColorView);
    m_dateButton = std::make_shared<UIButton>();
    m_dateButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_dateButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_dateButton->setAccessibilityIdentifier("jarvo_ipc_playback_date");
    // Read as "Calendar" with the day as its value, as a screen reader says it.
    m_dateButton->setAccessibilityLabel(jv_localized("ipc_panel_button_calendar"));
    m_dateButton->addTarget(
        self, [](JVSingleHalfFisheyePlayBackViewController& p, UIControl&) { p.dateButtonAction(); },
        UIControlEventTouchUpInside);
    view()->addSubview(m_dateButton);
    m_controlBar = std::make_shared<UIView>();
    m_controlBar->setBackgroundColor(JV_HexColor(0x1A1A1A));
    m_snapBtn = make(*m_controlBar, "jv_camera_tool_snapshot", "ipc_basic_screenshot", "jarvo_ipc_playback_snap",
        &JVSingleHalfFisheyePlayBackViewController::snapShootAction);
    m_pauseBtn = make(*m_controlBar, "jv_camera_playback_pause", "ipc_panel_button_pause",
        "jarvo_ipc_playback_pause", &JVSingleHalfFisheyePlayBackViewController::pauseAction);
    m_recordBtn = make(*m_controlBar, "jv_camera_tool_record", "ipc_basic_record", "jarvo_ipc_playback_record_off",
        &JVSingleHalfFisheyePlayBackViewController::recordAction);
    view()->addSubview(m_controlBar);
    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setDelegate(self);
    m_statusView->setHidden(true);
    view()->addSubview(m_statusView);
    m_timeLine = std::make_shared<JVCameraTimeLineScrollView>(CGRect {});
    m_timeLine->setDelegate(self);
    view()->addSubview(m_timeLine);
    m_calendar = JVCameraPlaybackCalendar::make(
        presenter(), view(),
        weakly([](JVSingleHalfFisheyePlayBackViewController& page, std::function<void(bool)> decided) {
            page.showRecordingAlert(std::move(decided));
        }),
        weakly([](JVSingleHalfFisheyePlayBackViewController& page) { page.updateDate(); }));
    view()->addSubview(m_calendar->calendarView());
    // The cover hides the status text under it, so it says why itself.
    m_noCardCover = std::make_shared<JVCameraNoSDCardCoverView>();
    m_noCardCover->setHidden(true);
    view()->addSubview(m_noCardCover);
    const auto& entrance = m_albumFlash->flashEntranceView();
    entrance->setHidden(true);
    view()->addSubview(entrance);
    layoutForPortrait();
    enableAllControl(false);
}

void JVSingleHalfFisheyePlayBackViewController::status(std::uint64_t state, std::optional<std::string> textKey)
{
    jv_fisheye_showStatus(*m_statusView, state, textKey);
}

void JVSingleHalfFisheyePlayBackViewController::toastError(const std::optional<NSError>& error)
{
    if (error)
        JVCameraToastView::showError_inView(error->localizedDescription(), view());
}

// --- Life cycle
// --------------------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    presenter()->setPlayMode(2);
    auto self = sharedFromThis<JVSingleHalfFisheyePlayBackViewController>();
    m_lifecycle.observe(self, weakly([](JVSingleHalfFisheyePlayBackViewController& page) {
        if (page.presenter()->isRecording())
            page.stopRecord();
        page.presenter()->stopPlayback();
        page.m_backgroundTimer = jv_camera_disconnectLater(page.presenter(), kBackgroundDisconnectDelay);
    }),
        weakly([](JVSingleHalfFisheyePlayBackViewController& page) {
            if (page.m_backgroundTimer)
                page.m_backgroundTimer->invalidate();
            page.m_backgroundTimer.reset();
            page.startStream();
        }));
    observePresenter();
    if (presenter()->connectState() != JVCameraConnectStateConnected)
        startStream();
    if (!m_timer)
        m_timer = NSTimer::scheduledTimer(
            1.0, true, weakly([](JVSingleHalfFisheyePlayBackViewController& page) { page.updateTimeLine(); }));
}

void JVSingleHalfFisheyePlayBackViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    m_lifecycle.stop();
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopPlayback();
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    presenter()->resetPlayback();
}

void JVSingleHalfFisheyePlayBackViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyePlayBackViewController& self, bool proceed) {
        if (proceed && self.navigationController())
            self.navigationController()->popViewControllerAnimated(true);
    }));
}

void JVSingleHalfFisheyePlayBackViewController::showRecordingAlert(std::function<void(bool proceed)> decided)
{
    jv_camera_askBeforeEndingRecording(presenter()->isRecording(), "pps_video_shift_tip",
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, std::function<void()> closed) {
            self.stopRecord(std::move(closed));
        }), std::move(decided));
}

// --- Stream and playback
// -----------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::observePresenter()
{
    presenter()->setConnectStateObserver(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, unsigned state) { self.onConnectState(state); }));
    presenter()->setPlaybackStateObserver(weakly([](JVSingleHalfFisheyePlayBackViewController& self, unsigned state) {
        if (state == JVCameraPlaybackStateNoData)
            self.updateSources();
        if (state == JVCameraPlaybackStateReady) {
            self.updateDate();
            self.updateSources();
        }
        self.updatePlaybackState();
    }));
}

void JVSingleHalfFisheyePlayBackViewController::startStream()
{
    if (!presenter()->isOnline()) {
        status(JVCameraStatusViewStatusError, "title_device_offline");
        return;
    }
    if (presenter()->isSleep()) {
        status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        return;
    }
    if (presenter()->connectState() == JVCameraConnectStateConnected)
        onConnectSuccess();
    else
        presenter()->connect();
}

void JVSingleHalfFisheyePlayBackViewController::onConnectState(unsigned state)
{
    switch (state) {
    case JVCameraConnectStateConnecting:
        status(JVCameraStatusViewStatusLoading, "ipc_errmsg_stream_connect");
        enableAllControl(false);
        break;
    case JVCameraConnectStateFailed:
    case JVCameraConnectStateDisconnected:
        if (presenter()->isSleep())
            status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        else
            status(JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail");
        if (presenter()->isRecording())
            stopRecord();
        enableAllControl(false);
        break;
    case JVCameraConnectStateConnected:
        onConnectSuccess();
        presenter()->setAutoRender(false);
        break;
    case JVCameraConnectStateWoken:
        if (JV_TopViewController().get() == this)
            startStream();
        break;
    default:
        break;
    }
}

void JVSingleHalfFisheyePlayBackViewController::onConnectSuccess()
{
    if (presenter()->sdCardState() == kJVCameraSDCardAbnormal) {
        // The page goes on showing the card's state; the answer may come later.
        JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("ipc_sdcard_state_abnormal_tip"), "", nullptr, JVAlertViewStyle::Alert,
            { jv_localized("jv_alert_confirm") }, jv_localized("jv_cancel"),
            weakly([](JVSingleHalfFisheyePlayBackViewController& self, const JVAlertView::Ptr&, long index) {
                if (index == 1)
                    self.doFormatAction();
            }));
    }
    unsigned state = presenter()->playbackState();
    if (state == JVCameraPlaybackStateIdle || state == JVCameraPlaybackStateNoData) {
        presenter()->getPlaybackTimeSlices();
    } else if (state == JVCameraPlaybackStateStopped) {
        updateDate();
        updateSources();
        startPlayback();
    } else {
        updatePlaybackState();
    }
}

bool JVSingleHalfFisheyePlayBackViewController::checkSDCardState()
{
    m_noCardCover->setHidden(presenter()->sdCardState() != kJVCameraSDCardNone);
    const char* text = jv_camera_sdCardStopText(presenter()->sdCardState());
    if (!text)
        return true;
    status(JVCameraStatusViewStatusError, text);
    return false;
}

void JVSingleHalfFisheyePlayBackViewController::doFormatAction()
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    presenter()->formatSDCardSuccess(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (error) {
                self.toastError(error);
                return;
            }
            self.m_formatView = JVCameraLoadingView::make();
            self.m_formatView->setProgress(1);
        }),
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, int percent) {
            if (self.m_formatView)
                self.m_formatView->setProgress(percent);
        }),
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            if (self.m_formatView) {
                if (!error)
                    self.m_formatView->setProgress(100);
                self.m_formatView->hide();
            }
            if (error)
                JVCameraToastView::showError_inView(jv_localized("fail"), self.view());
            else
                JVCameraToastView::showSuccess_inView(jv_localized("success"), self.view());
        }));
}

void JVSingleHalfFisheyePlayBackViewController::updatePlaybackState()
{
    if (!checkSDCardState()) {
        enableAllControl(false);
        return;
    }
    switch (presenter()->playbackState()) {
    case JVCameraPlaybackStateLoading:
        status(JVCameraStatusViewStatusLoading, "ipc_status_stream");
        enableAllControl(false);
        break;
    case JVCameraPlaybackStateNoData:
        status(JVCameraStatusViewStatusError, "ipc_playback_no_records_today");
        enableAllControl(false);
        break;
    case JVCameraPlaybackStateReady:
        startPlayback();
        break;
    case JVCameraPlaybackStatePlaying:
        enableAllControl(true);
        status(JVCameraStatusViewStatusHidden, std::nullopt);
        fireTimer();
        break;
    case JVCameraPlaybackStateFinished:
        status(JVCameraStatusViewStatusError, "ipc_video_end");
        if (presenter()->isRecording())
            stopRecord();
        enableAllControl(false);
        break;
    default:
        break;
    }
    updateControls();
}

void JVSingleHalfFisheyePlayBackViewController::startPlayback()
{
    presenter()->startPlayback(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            if (error) {
                self.status(JVCameraStatusViewStatusFailed, "ipc_status_stream_failed");
                return;
            }
            self.m_cellularTip->handleMobileNetWorkTipView();
            self.updateControls();
        }));
}

void JVSingleHalfFisheyePlayBackViewController::statusView_didTouchButtonInStatus(
    JVCameraNewStatusView&, std::uint64_t state)
{
    if (state == JVCameraStatusViewStatusFailed)
        startStream();
    else if (state == JVCameraStatusViewStatusClosed && presenter()->isSupportSleep() && !presenter()->isShare()) {
        status(JVCameraStatusViewStatusLoading, "ipc_status_awake");
        presenter()->enableSleep(
            false, weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
                if (error) {
                    self.status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
                    self.toastError(error);
                    return;
                }
                self.startStream();
            }));
    }
}

// --- Day and time bar
// --------------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::updateDate()
{
    m_dateButton->setTitle(presenter()->playbackDate(), UIControlStateNormal);
    m_dateButton->setAccessibilityValue(presenter()->playbackDate());
}

void JVSingleHalfFisheyePlayBackViewController::dateButtonAction() { m_calendar->show(); }

void JVSingleHalfFisheyePlayBackViewController::updateSources()
{
    m_timeLine->setSourceModels(jv_camera_daySources(*presenter()));
}

void JVSingleHalfFisheyePlayBackViewController::fireTimer()
{
    m_count = 0;
    updateTimeLine();
}

void JVSingleHalfFisheyePlayBackViewController::updateTimeLine()
{
    if (m_count > 0) {
        if (m_count != kHold)
            --m_count;
        return;
    }
    m_timeLine->setCurrentTime(double(presenter()->timeLineInterval()));
}

void JVSingleHalfFisheyePlayBackViewController::timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&)
{
    m_count = kHold;
}

void JVSingleHalfFisheyePlayBackViewController::timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) { m_count = 2; }

void JVSingleHalfFisheyePlayBackViewController::timeLineView_didEndScrollingAtTime_inSource(
    JVCameraTimeLineScrollView&, double seconds, const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    auto slice = jv_camera_daySeekSlice(*presenter(), seconds, source);
    if (!slice) {
        fireTimer();
        return;
    }
    m_count = kHold;
    auto chosen = *slice;
    showRecordingAlert(weakly([seconds, chosen](JVSingleHalfFisheyePlayBackViewController& self, bool proceed) {
        if (!proceed) {
            self.fireTimer();
            return;
        }
        self.enableAllControl(false);
        self.presenter()->timeLineSeekAtTimeInterval(std::int64_t(seconds), chosen,
            self.weakly([](JVSingleHalfFisheyePlayBackViewController& page, const std::optional<NSError>& error) {
                page.toastError(error);
                page.updateControls();
            }));
        self.m_count = 2;
    }));
}

// --- Tools
// -------------------------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::enableAllControl(bool enabled)
{
    m_controlsEnabled = enabled;
    for (const auto& b : { m_soundBtn, m_snapBtn, m_pauseBtn, m_recordBtn })
        if (b)
            b->setEnabled(enabled);
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(enabled);
    if (enabled)
        updateControls();
    else
        updateLandscapeControls();
}

void JVSingleHalfFisheyePlayBackViewController::updateRecordingBadge()
{
    if (!m_recordingView)
        return;
    if (m_presenter && m_presenter->isRecording()) {
        if (!m_recordingView->isShowing() || m_recordingView->superview().get() != view().get())
            m_recordingView->showInView_postion(view(), { view()->bounds().size.width / 2, JV_NaviBarHeight() + 23 });
        else
            m_recordingView->setCenter({ view()->bounds().size.width / 2, JV_NaviBarHeight() + 23 });
        view()->bringSubviewToFront(m_recordingView.get());
    } else if (m_recordingView->isShowing()) {
        m_recordingView->hide();
    }
}

void JVSingleHalfFisheyePlayBackViewController::presentAlbumVC() { jv_camera_pushDarkAlbum(*this, devId()); }

void JVSingleHalfFisheyePlayBackViewController::updateControls()
{
    bool muted = presenter()->isMuted();
    if (auto picture = jv_ipc_panel_imageNamed(muted ? "jv_camera_playback_SoundOff" : "jv_camera_playback_SoundOn"))
        m_soundBtn->setImage(picture, UIControlStateNormal);
    m_soundBtn->setAccessibilityLabel(jv_localized(muted ? "ipc_panel_button_sound_off" : "ipc_panel_button_sound_on"));
    bool paused = presenter()->isPlaybackPaused();
    if (auto picture = jv_ipc_panel_imageNamed(paused ? "jv_camera_playback_play" : "jv_camera_playback_pause"))
        m_pauseBtn->setImage(picture, UIControlStateNormal);
    m_pauseBtn->setAccessibilityIdentifier(paused ? "jarvo_ipc_playback_play" : "jarvo_ipc_playback_pause");
    bool recording = presenter()->isRecording();
    m_recordBtn->setAccessibilityIdentifier(
        recording ? "jarvo_ipc_playback_record_on" : "jarvo_ipc_playback_record_off");
    if (m_controlsEnabled) {
        // A recording needs the picture moving: while it runs the day can
        // be neither paused, snapped nor muted, and the page keeps its way up.
        unsigned state = presenter()->playbackState();
        bool connected = presenter()->connectState() == JVCameraConnectStateConnected;
        bool showing = state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused;
        bool playing = state == JVCameraPlaybackStatePlaying;
        m_snapBtn->setEnabled(!paused && connected && !recording && showing);
        m_recordBtn->setEnabled(!paused && connected);
        m_pauseBtn->setEnabled(!recording);
        m_soundBtn->setEnabled(!paused && connected && !recording && playing);
        m_fullScreenBtn->setEnabled(!recording && playing);
    }
    updateRecordingBadge();
    updateLandscapeControls();
}

void JVSingleHalfFisheyePlayBackViewController::soundAction()
{
    presenter()->enableMuted(!presenter()->isMuted(),
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            self.updateControls();
            self.toastError(error);
        }));
}

void JVSingleHalfFisheyePlayBackViewController::snapShootAction()
{
    jv_camera_checkPhotoPermission(weakly([](JVSingleHalfFisheyePlayBackViewController& self) {
        self.m_snapBtn->startLoading();
        self.m_surface->snapshot();
    }));
}

void JVSingleHalfFisheyePlayBackViewController::pauseAction()
{
    if (presenter()->isPlaybackPaused()) {
        presenter()->resumePlayback(
            weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
                self.toastError(error);
                self.updateControls();
            }));
        return;
    }
    showRecordingAlert(weakly([](JVSingleHalfFisheyePlayBackViewController& self, bool proceed) {
        if (!proceed)
            return;
        self.presenter()->pausePlayback(
            jv_camera_weakly(self.sharedFromThis<JVSingleHalfFisheyePlayBackViewController>(),
                [](JVSingleHalfFisheyePlayBackViewController& page, const std::optional<NSError>& error) {
                    page.toastError(error);
                    page.updateControls();
                }));
    }));
}

void JVSingleHalfFisheyePlayBackViewController::recordAction()
{
    jv_camera_checkPhotoPermission(weakly([](JVSingleHalfFisheyePlayBackViewController& self) {
        if (self.presenter()->isRecording()) {
            self.stopRecord();
            return;
        }
        self.m_recordBtn->startLoading();
        self.presenter()->startRecord(
            jv_camera_weakly(self.sharedFromThis<JVSingleHalfFisheyePlayBackViewController>(),
                [](JVSingleHalfFisheyePlayBackViewController& page, const std::optional<NSError>& error) {
                    page.m_recordBtn->stopLoading();
                    page.toastError(error);
                    page.updateControls();
                }));
    }));
}

void JVSingleHalfFisheyePlayBackViewController::stopRecord(std::function<void()> closed)
{
    if (!presenter()->isRecording()) {
        if (closed)
            closed();
        return;
    }
    m_recordBtn->startLoading();
    presenter()->stopRecord(
        weakly([closed](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            self.m_recordBtn->stopLoading();
            self.updateControls();
            if (error)
                self.toastError(error);
            else
                self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                    JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
            if (closed)
                closed();
        }));
}
