/*
 * Plays one day of a camera's SD card recordings through a fisheye surface, with a time bar, a
 * calendar and tools for sound, snapshot, pause and record. The presenter's observers drive the
 * page: a connection leads to the day's time slices, a ready day starts playback, and a playing
 * day turns the tools on. m_controlsEnabled is the master switch which the finer pause and
 * recording rules respect, while m_count and m_timerPaused keep the timer from moving a bar the
 * user has just dragged. The surface, the video area and the presenter come into being together on
 * the first call of presenter(), so that call has to precede any use of them. Actions that would
 * break a recording first pass showRecordingAlert, which closes the file before it lets them go
 * on.
 */
#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"

#include "features/camera/panel/JVCameraShades.h"

#include "features/camera/fisheye/JVFisheyeVideo.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/live/playback/JVCameraNoSDCardCoverView.h"
#include "features/camera/live/playback/JVCameraPlaybackDay.h"
#include "features/camera/live/presenter/JVCameraBackgroundDisconnect.h"
#include "features/camera/live/presenter/JVCameraWakeToPlay.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSingleHalfFisheyePlayBackViewController);
JV_INSTANCE_VARIABLES(JVSingleHalfFisheyePlayBackViewController, m_statusView, m_timeLine, m_fsControl, m_recordingView,
    m_formatView, m_glBGview, m_backColorView, m_dateButton, m_soundBtn, m_controlBar, m_fullScreenBtn, m_noCardCover)

JVSingleHalfFisheyePlayBackViewController::~JVSingleHalfFisheyePlayBackViewController()
{
    // Works on the members and tests each one, because the page may go before its view was loaded.
    // Calling presenter() here would build a new video just to tear it down.
    if (m_timer)
        m_timer->invalidate();
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    if (m_surface)
        m_surface->closeEpRenderer();
    if (m_presenter)
        m_presenter->resetPlayback();
}

// Made on first use, together with m_glBGview and m_surface, which are null until then. The page
// must already be owned by a shared pointer, since the hooks and the video are given one.
const std::shared_ptr<JVCameraPresenter>& JVSingleHalfFisheyePlayBackViewController::presenter()
{
    if (!m_presenter) {
        JVFisheyeSurface::Hooks hooks;
        // The other half of snapAction: it ends the loading started there. A null picture means
        // the snapshot failed, so an error is shown instead of the album entrance.
        hooks.screenshotDone = weakly([](JVSingleHalfFisheyePlayBackViewController& self, const UIImagePtr& saved) {
            self.m_controlBar->stopLoadingAtIndex(kSnapshot);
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
    // Reads the member instead of calling presenter(), so a mere question about the camera does
    // not create the video; before that the answer is null.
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
    // The album flash and the cellular tip must exist before setUpUI, which puts their views on
    // the page.
    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, UIButton& button) { self.presentAlbumVC(button); }));
    m_cellularTip = std::make_shared<JVFisheyeCellularTip>();
    m_recordingView = std::make_shared<JVCameraRecordingView>();
    setUpUI();
    presenter()->requestSDCardState();
    updateDate();
    // Comes after setUpUI, which makes the surface through presenter(). The lens template is read
    // at this point, so it has to be set before the view loads.
    m_surface->create(m_templateStr, 0);
}

// The order of the addSubview calls is also the stacking order: the status view lies over the
// video, and the cover for a missing card and the album entrance are added last, on top. Moving a
// call changes what hides what.
void JVSingleHalfFisheyePlayBackViewController::setUpUI()
{
    view()->setBackgroundColor(UIColor::blackColor());
    view()->setClipsToBounds(true);
    setUpNav();
    presenter(); // made with the render host
    view()->addSubview(m_glBGview);
    auto self = sharedFromThis<JVSingleHalfFisheyePlayBackViewController>();
    // The navigation bar's and the video foot's shades, placed by the layouts.
    m_gradientBarForNavBar = jv_camera_addShade(*view(), 0.6, 0);
    m_gradientBar = jv_camera_addShade(*view(), 0, 0.6);
    m_soundBtn = std::make_shared<JVCameraToolBarButton>(CGRect {},
        toolBarButtonItemWithName("tool_soundoff", &JVSingleHalfFisheyePlayBackViewController::soundAction,
            "jarvo_ipc_playback_speaker"));
    view()->addSubview(m_soundBtn);
    setUpLandscape();
    const auto& tip = m_cellularTip->mobileNetWorkTipView(44);
    view()->addSubview(tip);
    m_backColorView = std::make_shared<JVCameraBackColorView>();
    view()->addSubview(m_backColorView);
    m_dateButton = std::make_shared<UIButton>();
    m_dateButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_dateButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    if (auto arrow = jv_ipc_panel_imageNamed("pps_date_down_arrow")) {
        auto arrowView = std::make_shared<UIImageView>(jv_imageApplyingTintColor(*arrow, UIColor::colorWithWhite(1, 0.5)));
        arrowView->setAccessibilityIdentifier("pps_date_down_arrow");
        m_dateButton->addSubview(arrowView);
    }
    m_dateButton->setAccessibilityIdentifier("jarvo_ipc_playback_date");
    // Read as "Calendar" with the day as its value, as a screen reader says it.
    m_dateButton->setAccessibilityLabel(jv_localized("ipc_panel_button_calendar"));
    m_dateButton->addTarget(
        self, [](JVSingleHalfFisheyePlayBackViewController& p, UIControl&) { p.dateButtonAction(); },
        UIControlEventTouchUpInside);
    view()->addSubview(m_dateButton);
    m_controlBar = std::make_shared<JVCameraControlBar>();
    m_controlBar->setBackgroundColor(JV_HexColor(0x1A1A1A));
    m_controlBar->setItems(controlBarItems());
    // Needs both the bar's items and the sound button, so it runs after setItems and long after
    // m_soundBtn was made.
    labelTools();
    view()->addSubview(m_controlBar);
    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setDelegate(self);
    m_statusView->setHidden(true);
    view()->addSubview(m_statusView);
    m_timeLine = std::make_shared<JVCameraTimeLineScrollView>(CGRect {});
    m_timeLine->setDelegate(self);
    view()->addSubview(m_timeLine);
    // The calendar is given showRecordingAlert as a callback, so a change of day can put the same
    // question as the other actions before it ends a recording.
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
    // Layout runs once all views exist. The tools then start switched off and stay so until
    // updatePlaybackState sees the day playing.
    layoutForPortrait();
    enableAllControl(false);
}

void JVSingleHalfFisheyePlayBackViewController::setUpNav()
{
    // Clear over the video, the white back item and "Playback".
    jv_camera_setClearNavigationBar(*this, jv_localized("pps_flashback"));
}

void JVSingleHalfFisheyePlayBackViewController::status(std::uint64_t state, std::optional<std::string> textKey)
{
    jv_fisheye_showStatus(*m_statusView, state, textKey);
}

void JVSingleHalfFisheyePlayBackViewController::toastError(const std::optional<NSError>& error)
{
    // No error means no toast, so callers may pass a result on without testing it.
    if (error)
        JVCameraToastView::showError_inView(error->localizedDescription(), view());
}

// --- Life cycle
// --------------------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    presenter()->setPlayMode(2);
    addNotifications();
    // The observers are in place before startStream, so that the first connect state, even one
    // reported at once, reaches onConnectState.
    observePresenter();
    if (presenter()->connectState() != JVCameraConnectStateConnected)
        startStream();
    // viewWillDisappear clears m_timer, so each new appearance gets one timer and a repeated call
    // does not add a second. The pause flag is reset too, as a drag cut off by leaving may have
    // left it set.
    if (!m_timer) {
        m_timerPaused = false;
        scheduleTimer();
    }
}

void JVSingleHalfFisheyePlayBackViewController::scheduleTimer()
{
    // Overwrites m_timer without stopping the old one, which would go on ticking. Callers must
    // therefore come with no timer, as viewWillAppear does, or with an invalidated one, as
    // fireTimer does.
    m_timer = NSTimer::scheduledTimer(
        1.0, true, weakly([](JVSingleHalfFisheyePlayBackViewController& page) { page.updateTimeLine(); }));
}

void JVSingleHalfFisheyePlayBackViewController::addNotifications()
{
    m_lifecycle.observe(sharedFromThis<JVSingleHalfFisheyePlayBackViewController>(),
        weakly([](JVSingleHalfFisheyePlayBackViewController& page) { page.didEnterBackground(); }),
        weakly([](JVSingleHalfFisheyePlayBackViewController& page) { page.willEnterForeground(); }));
}

void JVSingleHalfFisheyePlayBackViewController::removeNotifications() { m_lifecycle.stop(); }

void JVSingleHalfFisheyePlayBackViewController::didEnterBackground()
{
    // The recording is stopped before the playback it is taken from.
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopPlayback();
    // Playback stops at once, but the disconnect waits for kBackgroundDisconnectDelay. A user who
    // comes back sooner may find the connection still up, and startStream then goes straight to
    // onConnectSuccess.
    m_backgroundTimer = jv_camera_disconnectLater(presenter(), kBackgroundDisconnectDelay);
}

void JVSingleHalfFisheyePlayBackViewController::willEnterForeground()
{
    // Cancelled before startStream, or the pending disconnect could cut the stream that is just
    // being started again.
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer.reset();
    startStream();
}

void JVSingleHalfFisheyePlayBackViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    removeNotifications();
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopPlayback();
    // A scheduled timer is kept alive by the run loop, so dropping the pointer alone would not
    // stop it. The reset afterwards is what lets viewWillAppear schedule a new one.
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    presenter()->resetPlayback();
}

void JVSingleHalfFisheyePlayBackViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyePlayBackViewController& self, bool proceed) {
        // The navigation controller is asked for after the answer, as the page may have left its
        // stack while the alert was open.
        if (proceed && self.navigationController())
            self.navigationController()->popViewControllerAnimated(true);
    }));
}

// `decided` gets true at once when nothing records, so callers must be ready for it to run before
// this method returns. Otherwise Cancel gives false and leaves the recording running, while
// Confirm gives true once stopRecord is done. As stopRecord calls back after a failure too, a file
// that could not be saved does not block the user.
void JVSingleHalfFisheyePlayBackViewController::showRecordingAlert(std::function<void(bool proceed)> decided)
{
    if (!presenter()->isRecording()) {
        decided(true);
        return;
    }
    using Page = JVSingleHalfFisheyePlayBackViewController;
    auto alert = UIAlertController::alertControllerWithTitle(
        jv_localized("pps_video_shift_tip"), std::nullopt, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel,
        weakly([decided](Page& self, UIAlertAction&) {
            decided(false);
            self.setNeedsStatusBarAppearanceUpdate();
        })));
    // The file is closed before the page goes on: a page that leaves may
    // release the camera under it.
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("Confirm"), UIAlertActionStyle::Default,
        weakly([decided](Page& self, UIAlertAction&) {
            self.stopRecord(self.weakly([decided](Page&) { decided(true); }));
            self.setNeedsStatusBarAppearanceUpdate();
        })));
    presentViewController(alert, true);
}

// --- Stream and playback
// -----------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::observePresenter()
{
    presenter()->setConnectStateObserver(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, unsigned state) { self.onConnectState(state); }));
    presenter()->setPlaybackStateObserver(weakly([](JVSingleHalfFisheyePlayBackViewController& self, unsigned state) {
        // A day without recordings refreshes the bar as well, so that it shows the presenter's
        // present slices and not those of the day before.
        if (state == JVCameraPlaybackStateNoData)
            self.updateSources();
        // Date and slices are set before updatePlaybackState, which starts playing on this same
        // state; the bar then has its day when the first position arrives.
        if (state == JVCameraPlaybackStateReady) {
            self.updateDate();
            self.updateSources();
        }
        self.updatePlaybackState();
    }));
}

void JVSingleHalfFisheyePlayBackViewController::startStream()
{
    // Offline is tested before sleep because the two lead to different covers: the Error status
    // gives a tap nothing to do, while Closed lets it wake the camera.
    if (!presenter()->isOnline()) {
        status(JVCameraStatusViewStatusError, "title_device_offline");
        return;
    }
    if (presenter()->isSleep()) {
        status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        return;
    }
    // An existing connection is used directly. Waiting for the observer would not help here, since
    // no change of state need follow.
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
        // A sleeping camera also ends up disconnected, so sleep is tested first: a tap on that
        // cover wakes the camera, whereas after a real failure it tries to connect again.
        if (presenter()->isSleep())
            status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        else
            status(JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail");
        // stopRecord redraws the tools itself when it is done, so the direct redraw is needed only
        // when nothing was recording.
        if (presenter()->isRecording())
            stopRecord();
        else
            updateRecordState();
        // Must follow updateRecordState, which can still turn buttons on while m_controlsEnabled
        // is true.
        enableAllControl(false);
        break;
    case JVCameraConnectStateConnected:
        onConnectSuccess();
        // Frames reach the screen through camera_didReceiveVideoFrame and m_surface, so the
        // presenter is told not to render on its own.
        presenter()->setAutoRender(false);
        break;
    case JVCameraConnectStateWoken:
        // Waking may be reported while another page lies on top; the stream then stays off.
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
                // Formatting starts on index 1 and on no other answer.
                if (index == 1)
                    self.doFormatAction();
            }));
    }
    // Idle and NoData have no slices to play, so they are requested, and the result comes back
    // through the playback observer. Stopped, as after a trip to the background, still has its
    // day: date and bar are redrawn and playback starts directly. In the remaining states the page
    // just catches up with what the presenter is doing.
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
    // The cover is set on each check, so it also goes away again when a card is found. It stands
    // for a missing card only; other card states that prevent playback show their text in the
    // status view. True means that playback may go on.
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
    // Three callbacks follow the format: its start, its percentage and its end. The progress view
    // is made only after a successful start, which is why the later two test m_formatView before
    // they use it.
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
                // A failed format keeps the last percentage until the view hides; jumping to 100
                // is kept for success.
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
    // The card comes before the playback state: while it cannot be played, no state below may lift
    // the cover or turn the tools on.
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
        // Starting does not turn the tools on yet; that waits for the Playing state, when there is
        // a picture to work on.
        startPlayback();
        break;
    case JVCameraPlaybackStatePlaying:
        enableAllControl(true);
        status(JVCameraStatusViewStatusHidden, std::nullopt);
        // Also clears m_timerPaused, which a drag sets, so this is where the bar begins to follow
        // the picture again after a seek.
        fireTimer();
        break;
    case JVCameraPlaybackStateFinished:
        status(JVCameraStatusViewStatusError, "ipc_video_end");
        // A recording cannot outlast the day, so it is closed here and what was taken up to the
        // end is kept.
        if (presenter()->isRecording())
            stopRecord();
        enableAllControl(false);
        break;
    default:
        break;
    }
    // Runs for the states that turned the tools off too. The pictures and labels are renewed, but
    // updatePausedState and updateRecordState stop at m_controlsEnabled before they would apply
    // the rules for a playing day.
    updateControls();
}

void JVSingleHalfFisheyePlayBackViewController::startPlayback()
{
    presenter()->startPlayback(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            // The Failed cover offers a retry, which runs through startStream and its checks
            // again. On success the cover is not lifted here but by updatePlaybackState when the
            // day plays.
            if (error) {
                self.status(JVCameraStatusViewStatusFailed, "ipc_status_stream_failed");
                return;
            }
            self.m_cellularTip->handleMobileNetWorkTipView();
            self.updateControls();
        }));
}

// Decides what a tap on the cover means by the status it shows: Failed retries, Closed wakes the
// camera, and the others, such as the Error shown when offline, do nothing.
void JVSingleHalfFisheyePlayBackViewController::statusView_didTouchButtonInStatus(
    JVCameraNewStatusView&, std::uint64_t state)
{
    if (state == JVCameraStatusViewStatusFailed)
        startStream();
    else if (state == JVCameraStatusViewStatusClosed)
        activeAction();
}

void JVSingleHalfFisheyePlayBackViewController::activeAction()
{
    using Page = JVSingleHalfFisheyePlayBackViewController;
    jv_camera_wakeToPlay(presenter(),
        { .status = weakly([](Page& self, std::uint64_t state, const char* key) { self.status(state, key); }),
            .start = weakly([](Page& self) { self.startStream(); }),
            .failed = weakly([](Page& self, const std::optional<NSError>& error) { self.toastError(error); }) });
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
    // Cleared before updateTimeLine below, which would otherwise return at once and leave the bar
    // standing.
    m_timerPaused = false;
    // Fired now, it ticks again a second from now.
    if (m_timer) {
        // Without the new schedule, a call 0.9 s into the running second would be followed by
        // another tick only 0.1 s later. With no timer, as when the page is not showing, none is
        // made and the bar moves just once.
        m_timer->invalidate();
        scheduleTimer();
    }
    updateTimeLine();
}

void JVSingleHalfFisheyePlayBackViewController::updateTimeLine()
{
    // The pause stands before the count, so waiting ticks do not use the count up. After a seek
    // m_count stays 2 until the day plays; fireTimer then takes it to 1, the next tick to 0, and
    // the one after that moves the bar.
    if (m_timerPaused)
        return;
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
    // Until the day plays again: a seek's answer may take longer than the
    // two ticks the line waits, and the old position must not pull it back.
    m_timerPaused = true;
}

void JVSingleHalfFisheyePlayBackViewController::timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) { m_count = 2; }

void JVSingleHalfFisheyePlayBackViewController::timeLineView_didEndScrollingAtTime_inSource(
    JVCameraTimeLineScrollView&, double seconds, const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    auto slice = jv_camera_daySeekSlice(*presenter(), seconds, source);
    // Nothing to seek to at this place: the count is zeroed first, so the fire brings the bar back
    // to the playing position at once.
    if (!slice) {
        m_count = 0;
        fireTimer();
        return;
    }
    m_count = kHold;
    // Copied by value, because the lambda may run long after this method and its optional are
    // gone.
    auto chosen = *slice;
    showRecordingAlert(weakly([seconds, chosen](JVSingleHalfFisheyePlayBackViewController& self, bool proceed) {
        // Refused, the recording goes on and the bar returns to it; the tools are redrawn from the
        // presenter, since the seek has changed nothing.
        if (!proceed) {
            self.m_count = 0;
            self.updatePausedState();
            self.updateRecordState();
            self.fireTimer();
            return;
        }
        // Off until the Playing state turns the tools on again, so nothing is paused or recorded
        // between the two positions.
        self.enableAllControl(false);
        // The fraction of a second is cut off, so 43200.7 seeks to 43200. The answer redraws the
        // tools with or without an error.
        self.presenter()->timeLineSeekAtTimeInterval(std::int64_t(seconds), chosen,
            self.weakly([](JVSingleHalfFisheyePlayBackViewController& page, const std::optional<NSError>& error) {
                page.toastAtPicture(error);
                page.updateControls();
            }));
        // Replaces the hold, but m_timerPaused is still set, so the two ticks begin to count only
        // when the day plays again.
        self.m_count = 2;
    }));
}

// --- Tools
// -------------------------------------------------------------------------

void JVSingleHalfFisheyePlayBackViewController::enableAllControl(bool enabled)
{
    // Stored first, because updateControls below reads it: with the old false value the pause and
    // recording rules would be skipped.
    m_controlsEnabled = enabled;
    if (m_controlBar)
        m_controlBar->enableAllButton(enabled);
    if (m_soundBtn)
        m_soundBtn->setEnabled(enabled);
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(enabled);
    // Turning everything on is too generous, so the finer rules follow at once: on a paused day,
    // for example, snapshot, record and sound go off again.
    if (enabled)
        updateControls();
    else
        updateLandscapeControls();
}

void JVSingleHalfFisheyePlayBackViewController::updateRecordingBadge()
{
    if (!m_recordingView)
        return;
    // Uses the member, so drawing the badge does not create a presenter. A badge already in this
    // view is only moved to the centre, for a width that has changed, and not shown anew; with a
    // view 390 wide and a navigation bar 88 high it lies at (195, 111).
    if (m_presenter && m_presenter->isRecording()) {
        if (!m_recordingView->isShowing() || m_recordingView->superview().get() != view().get())
            m_recordingView->showInView_postion(view(), { view()->bounds().size.width / 2, JV_NaviBarHeight() + 23 });
        else
            m_recordingView->setCenter({ view()->bounds().size.width / 2, JV_NaviBarHeight() + 23 });
        // Brought forward each time, as views added or raised since then would cover it.
        view()->bringSubviewToFront(m_recordingView.get());
    } else if (m_recordingView->isShowing()) {
        m_recordingView->hide();
    }
}

void JVSingleHalfFisheyePlayBackViewController::presentAlbumVC(UIButton& sender)
{
    // The button's superview is the entrance itself; it is hidden before the album opens, so it is
    // not left over when the user comes back.
    if (auto entrance = sender.superview())
        m_albumFlash->hideFlashAlbumEntrance(entrance->sharedFromThis<UIView>());
    jv_camera_pushDarkAlbum(*this, devId());
}

std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> JVSingleHalfFisheyePlayBackViewController::controlBarItems()
{
    // The order must match kSnapshot, kPause and kRecord, by which the other methods find the
    // buttons, and the labels in labelTools.
    return {
        toolBarButtonItemWithName("tool_snapshoot", &JVSingleHalfFisheyePlayBackViewController::snapAction, "jarvo_ipc_playback_snap"),
        toolBarButtonItemWithName("tool_pause", &JVSingleHalfFisheyePlayBackViewController::pauseAction, "jarvo_ipc_playback_pause"),
        toolBarButtonItemWithName("tool_recordoff", &JVSingleHalfFisheyePlayBackViewController::recordAction,
            "jarvo_ipc_playback_record_off"),
    };
}

std::shared_ptr<JVCameraToolBarButtonItem> JVSingleHalfFisheyePlayBackViewController::toolBarButtonItemWithName(
    const std::string& name, Action action, const char* identifier)
{
    return jv_camera_toolBarButtonItemWithName(name, sharedFromThis<JVSingleHalfFisheyePlayBackViewController>(),
        [action](JVSingleHalfFisheyePlayBackViewController& page) { (page.*action)(); }, identifier);
}

std::shared_ptr<JVCameraToolBarButton> JVSingleHalfFisheyePlayBackViewController::barButton(long index) const
{
    if (!m_controlBar)
        return nullptr;
    auto buttons = m_controlBar->itemButtons();
    // The sign is tested before the cast, since -1 would become a huge unsigned number. With three
    // buttons, -1 and 3 both give null.
    return index >= 0 && std::size_t(index) < buttons.size() ? buttons[std::size_t(index)] : nullptr;
}

void JVSingleHalfFisheyePlayBackViewController::labelTools()
{
    auto buttons = m_controlBar->itemButtons();
    // Without a presenter the day counts as not paused and the sound as muted, which fits the
    // items the page starts with.
    bool paused = m_presenter && m_presenter->isPlaybackPaused();
    const char* labels[] = { "ipc_panel_button_screenshot", paused ? "ipc_panel_button_play" : "ipc_panel_button_pause",
        "ipc_panel_button_record" };
    for (std::size_t i = 0; i < buttons.size() && i < 3; ++i)
        buttons[i]->setAccessibilityLabel(jv_localized(labels[i]));
    bool muted = !m_presenter || m_presenter->isMuted();
    m_soundBtn->setAccessibilityLabel(jv_localized(muted ? "ipc_panel_button_sound_off" : "ipc_panel_button_sound_on"));
}

void JVSingleHalfFisheyePlayBackViewController::toastAtPicture(const std::optional<NSError>& error)
{
    if (error)
        JVCameraToastView::showError_inView_inPoint(error->localizedDescription(), view(), m_videoViewCenterPoint);
}

// The order settles conflicts, the later rule winning. During a recording that is not paused,
// updatePausedState turns snapshot and sound on and updateRecordState turns them off again. The
// landscape controls come last, when the portrait ones are settled.
void JVSingleHalfFisheyePlayBackViewController::updateControls()
{
    updateSoundState();
    updatePausedState();
    updateRecordState();
    updateLandscapeControls();
}

void JVSingleHalfFisheyePlayBackViewController::updateSoundState()
{
    bool muted = presenter()->isMuted();
    // Kept across the change of item, so a new picture does not alter whether the button may be
    // used; that is decided by the two methods that follow in updateControls.
    bool enabled = m_soundBtn->isEnabled();
    m_soundBtn->setItem(toolBarButtonItemWithName(muted ? "tool_soundoff" : "tool_soundon",
        &JVSingleHalfFisheyePlayBackViewController::soundAction, "jarvo_ipc_playback_speaker"));
    m_soundBtn->setEnabled(enabled);
    labelTools();
}

void JVSingleHalfFisheyePlayBackViewController::updatePausedState()
{
    bool paused = presenter()->isPlaybackPaused();
    // The button changes its action along with its picture: the play item calls resumeAction, the
    // pause item pauseAction.
    m_controlBar->setItem_atIndex(paused
            ? toolBarButtonItemWithName("tool_play", &JVSingleHalfFisheyePlayBackViewController::resumeAction, "jarvo_ipc_playback_play")
            : toolBarButtonItemWithName("tool_pause", &JVSingleHalfFisheyePlayBackViewController::pauseAction, "jarvo_ipc_playback_pause"),
        kPause);
    labelTools();
    // Paused, nothing moves to be taken, heard or recorded. Never on while
    // the page has its tools off (loading, no card, the day's end).
    if (!m_controlsEnabled)
        return;
    // The connection counts too: a lost one turns these tools off even when the day is not paused.
    bool free = !paused && presenter()->connectState() == JVCameraConnectStateConnected;
    m_controlBar->enableButton_atIndex(free, kRecord);
    m_controlBar->enableButton_atIndex(free, kSnapshot);
    m_soundBtn->setEnabled(free);
}

void JVSingleHalfFisheyePlayBackViewController::updateRecordState()
{
    bool recording = presenter()->isRecording();
    // Carries the decision of updatePausedState over the change of item. The record button is not
    // touched again below, so during a recording it stays usable to end it.
    bool enabled = barButton(kRecord) && barButton(kRecord)->isEnabled();
    m_controlBar->setItem_atIndex(toolBarButtonItemWithName(recording ? "tool_recordon" : "tool_recordoff",
                                      &JVSingleHalfFisheyePlayBackViewController::recordAction,
                                      recording ? "jarvo_ipc_playback_record_on" : "jarvo_ipc_playback_record_off"),
        kRecord);
    m_controlBar->enableButton_atIndex(enabled, kRecord);
    labelTools();
    updateRecordingBadge();
    if (!m_controlsEnabled)
        return;
    // A recording needs the picture moving: while it runs the day can be
    // neither paused, snapped nor muted, and the page keeps its way up.
    unsigned state = presenter()->playbackState();
    // Paused counts as showing but not as playing. On a paused day snapshot, sound and full screen
    // are off, while the pause button stays on, since it is then the way to resume.
    bool showing = state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused;
    bool playing = state == JVCameraPlaybackStatePlaying;
    bool paused = presenter()->isPlaybackPaused();
    m_controlBar->enableButton_atIndex(!recording && showing && !paused, kSnapshot);
    m_soundBtn->setEnabled(!recording && playing && !paused);
    m_fullScreenBtn->setEnabled(!recording && playing);
    m_controlBar->enableButton_atIndex(!recording, kPause);
}

void JVSingleHalfFisheyePlayBackViewController::soundAction()
{
    m_soundBtn->startLoading();
    m_fsControl->startLoadingControl(JVCameraControlTypeSound);
    presenter()->enableMuted(!presenter()->isMuted(),
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            self.m_soundBtn->stopLoading();
            self.m_fsControl->stopLoadingControl(JVCameraControlTypeSound);
            // Redrawn after a failure as well, from the presenter's own muted state, so the
            // picture shows what is heard and not what was asked for.
            self.updateControls();
            self.toastAtPicture(error);
        }));
}

void JVSingleHalfFisheyePlayBackViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

void JVSingleHalfFisheyePlayBackViewController::snapAction()
{
    checkPhotoPermision(weakly([](JVSingleHalfFisheyePlayBackViewController& self) {
        // The loading is ended by the screenshotDone hook set in presenter(), not here.
        self.m_controlBar->startLoadingAtIndex(kSnapshot);
        self.m_surface->snapshot();
    }));
}

void JVSingleHalfFisheyePlayBackViewController::pauseAction()
{
    // Asked again although the play item has its own action, so a caller that reaches this method
    // on a paused day resumes it. Resuming passes the recording question by; only a real pause
    // must close a recording first.
    if (presenter()->isPlaybackPaused()) {
        resumeAction();
        return;
    }
    showRecordingAlert(weakly([](JVSingleHalfFisheyePlayBackViewController& self, bool proceed) {
        if (!proceed)
            return;
        self.presenter()->pausePlayback(
            jv_camera_weakly(self.sharedFromThis<JVSingleHalfFisheyePlayBackViewController>(),
                [](JVSingleHalfFisheyePlayBackViewController& page, const std::optional<NSError>& error) {
                    if (error)
                        page.toastAtPicture(error);
                    else
                        page.updateControls();
                }));
    }));
}

void JVSingleHalfFisheyePlayBackViewController::resumeAction()
{
    // No question here: pauseAction closes a recording before it pauses, and the record button is
    // off while paused.
    presenter()->resumePlayback(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            if (error)
                self.toastAtPicture(error);
            else
                self.updateControls();
        }));
}

void JVSingleHalfFisheyePlayBackViewController::recordAction()
{
    checkPhotoPermision(weakly([](JVSingleHalfFisheyePlayBackViewController& self) {
        // Read when the permission check runs the lambda, so the choice fits the state at that
        // moment and not at the tap.
        if (self.presenter()->isRecording())
            self.stopRecord();
        else
            self.startRecord();
    }));
}

void JVSingleHalfFisheyePlayBackViewController::startRecord()
{
    if (presenter()->isRecording())
        return;
    m_controlBar->startLoadingAtIndex(kRecord);
    m_fsControl->startLoadingControl(JVCameraControlTypeRecord);
    // The tools wait for the answer instead of changing at once. After an error isRecording is
    // still what the presenter says, so updateControls draws the right picture by itself.
    presenter()->startRecord(
        weakly([](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            self.m_controlBar->stopLoadingAtIndex(kRecord);
            self.m_fsControl->stopLoadingControl(JVCameraControlTypeRecord);
            self.toastAtPicture(error);
            self.updateControls();
        }));
}

void JVSingleHalfFisheyePlayBackViewController::stopRecord(std::function<void()> closed)
{
    // With nothing to close, the continuation runs at once and no loading appears, so callers need
    // not test for a recording themselves.
    if (!presenter()->isRecording()) {
        if (closed)
            closed();
        return;
    }
    m_controlBar->startLoadingAtIndex(kRecord);
    m_fsControl->startLoadingControl(JVCameraControlTypeRecord);
    presenter()->stopRecord(
        weakly([closed](JVSingleHalfFisheyePlayBackViewController& self, const std::optional<NSError>& error) {
            self.m_controlBar->stopLoadingAtIndex(kRecord);
            self.m_fsControl->stopLoadingControl(JVCameraControlTypeRecord);
            self.updateControls();
            if (error)
                self.toastAtPicture(error);
            else
                self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                    JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
            // Runs last, after the tools are redrawn, and after an error too, so the pause, seek
            // or way back that waits on it is carried out in either case.
            if (closed)
                closed();
        }));
}
