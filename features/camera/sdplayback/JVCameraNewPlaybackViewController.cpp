/*
 * Runs the page that plays a camera's recordings day by day. The presenter holds the connection,
 * playback, mute and recording state; the page observes it and redraws from it. A connection leads
 * to onConnectSuccess, which asks for the day's slices; the Ready state then starts playback, and
 * the Playing state attaches the picture and opens the tools. Tool actions go to the presenter,
 * and their answers end in updateToolBar. Two shared fields, m_timeLinePaused and m_count, decide
 * whether the time bar follows the video or stays where the user put it.
 */
#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/live/presenter/JVCameraWakeToPlay.h"
#include "features/camera/panel/JVCameraShades.h"

#include "features/camera/live/playback/JVCameraNoSDCardCoverView.h"
#include "features/camera/live/playback/JVCameraPlaybackDay.h"
#include "features/camera/live/presenter/JVCameraBackgroundDisconnect.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraNewPlaybackViewController);
JV_INSTANCE_VARIABLES(JVCameraNewPlaybackViewController, m_statusView, m_timeLine, m_controlBar, m_soundButton,
    m_recordingView, m_formatView, m_fsControl, m_tip, m_backColorView, m_dateButton, m_noCardCover, m_fullScreenBtn)

namespace {
constexpr double kDateHeight = 53;
} // namespace

// Binds a function to this page: the result takes the caller's arguments and hands them on after a
// reference to the page. It starts from sharedFromThis, so the page must already be owned by a
// shared pointer, which rules out the constructor and the destructor.
template<class F> auto JVCameraNewPlaybackViewController::weakly(F f)
{
    return jv_camera_weakly(sharedFromThis<JVCameraNewPlaybackViewController>(), f);
}

// Stops both timers through their own fields and does not go through presenter(), which would
// create a presenter for a page that never had one.
JVCameraNewPlaybackViewController::~JVCameraNewPlaybackViewController()
{
    if (m_timer)
        m_timer->invalidate();
    cancelBackgroundDisconnect();
}

// Created on the first call and kept from then on. Code that must not create one, such as
// currentCamera and labelTools, reads m_presenter itself and handles null.
const std::shared_ptr<JVCameraPresenter>& JVCameraNewPlaybackViewController::presenter()
{
    if (!m_presenter)
        m_presenter = JVCameraPresenter::initWithDevid(devId());
    return m_presenter;
}

std::shared_ptr<JarvoSmartCamera> JVCameraNewPlaybackViewController::currentCamera() const
{
    return m_presenter ? m_presenter->camera() : nullptr;
}

// --- Screen ----------------------------------------------------------------------

void JVCameraNewPlaybackViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    setJv_topBarPopGestureType(*this, 0);
    // Made before setupUI, which places the entrance view this object owns.
    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVCameraNewPlaybackViewController& self, UIButton& button) { self.presentAlbumVC(button); }));
    m_recordingView = std::make_shared<JVCameraRecordingView>();
    setUpNav();
    m_videoViewCenterPoint = jv_playback_portraitToastPoint();
    setupUI();
    // The tools start disabled and are opened by the Playing state. This has to follow setupUI,
    // which makes the control bar and the sound button it switches.
    enableAllControl(false);
}

void JVCameraNewPlaybackViewController::setUpNav()
{
    jv_camera_setClearNavigationBar(*this, jv_localized("pps_flashback"));
}

// Builds the page from back to front: each view added later lies over the earlier ones, so the
// order of the addSubview calls is part of the layout. The status view covers the picture, the
// shades and the sound button lie over the status view, and the cover for a missing card is raised
// again near the end.
void JVCameraNewPlaybackViewController::setupUI()
{
    double w = JV_ScreenWidth(), h = JV_ScreenHeight();
    // From the status bar: the bar, the picture and the strip of sound and
    // full screen under it; the day and its time bar follow below.
    CGRect video = jv_playback_portraitVideoFrame();
    view()->setBackgroundColor(UIColor::blackColor());
    view()->setClipsToBounds(true);
    m_zoom = JVPlaybackVideoArea::make(video);
    m_zoom->videoViewContainerScrollView()->setMaximumZoomScale(kFirstMaxZoom);
    m_zoom->videoViewContainerScrollView()->setAccessibilityIdentifier("jarvo_ipc_video");
    view()->addSubview(m_zoom->videoViewContainerScrollView());
    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setFrame(video);
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setHidden(true);
    m_statusView->setDelegate(sharedFromThis<JVCameraNewPlaybackViewController>());
    view()->addSubview(m_statusView);
    m_gradientBarForNavBar = jv_camera_addShade(*view(), 0.6, 0);
    m_gradientBarForNavBar->setFrame({ 0, video.minY(), w, 44 });
    m_gradientBar = jv_camera_addShade(*view(), 0, 0.6);
    m_gradientBar->setFrame({ 0, video.maxY() - 46, w, 46 });

    m_soundButton = std::make_shared<JVCameraToolBarButton>(CGRect { 0, video.maxY() - 46, 46, 46 },
        toolBarButtonItemWithName_action("tool_soundoff", &JVCameraNewPlaybackViewController::soundAction,
            "jarvo_ipc_playback_speaker_off"));
    m_soundButton->setAccessibilityLabel(jv_localized("ipc_panel_button_sound_off"));
    view()->addSubview(m_soundButton);

    double barH = JV_IsNotchScreen() ? 102 : 68;
    double dateTop = video.maxY();
    // The height is held at zero when the picture reaches below the control bar's top: with h 568,
    // barH 68 and dateTop 520 the difference is -20, and the view gets 0.
    m_backColorView = std::make_shared<JVCameraBackColorView>(CGRect { 0, dateTop, w, std::max(0.0, h - barH - dateTop) });
    view()->addSubview(m_backColorView);
    m_dateButton = std::make_shared<UIButton>(CGRect { 0, dateTop, w, kDateHeight });
    m_dateButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_dateButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_dateButton->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);
    if (auto arrow = jv_ipc_panel_imageNamed("pps_date_down_arrow")) {
        auto arrowView = std::make_shared<UIImageView>(jv_imageApplyingTintColor(*arrow, UIColor::colorWithWhite(1, 0.5)));
        // Centres the 8 by 6 arrow 60 points right of the middle and halfway down the row: for w
        // 375 it starts at x 243.5 and y 23.5, so its centre is at 247.5 and 26.5.
        arrowView->setFrame({ w / 2 + 60 - 4, kDateHeight / 2 - 3, 8, 6 });
        m_dateButton->addSubview(arrowView);
    }
    m_dateButton->setAccessibilityIdentifier("jarvo_ipc_playback_date");
    // Read as "Calendar" with the day as its value, as a screen reader says it.
    m_dateButton->setAccessibilityLabel(jv_localized("ipc_panel_button_calendar"));
    m_dateButton->addTarget(weakly([](JVCameraNewPlaybackViewController& self, UIControl&) { self.dateButtonAction(); }),
        UIControlEventTouchUpInside);
    view()->addSubview(m_dateButton);

    m_timeLine = std::make_shared<JVCameraTimeLineScrollView>(portraitTimeLineFrame());
    m_timeLine->setDelegate(sharedFromThis<JVCameraNewPlaybackViewController>());
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_playback_timeline");
    m_timeLine->setBackgroundColor(JV_HexColor(0x1D1D1D));
    view()->addSubview(m_timeLine);

    m_controlBar = std::make_shared<JVCameraControlBar>(CGRect { 0, h - barH, w, barH });
    m_controlBar->setBackgroundColor(JV_HexColor(0x1A1A1A));
    m_controlBar->setItems(controlBarItems());
    // Needs the items set just above, since it labels the bar's existing buttons. No presenter has
    // to exist yet: the labels then stand for a playing, muted video, which matches the pictures
    // chosen here.
    labelTools();
    view()->addSubview(m_controlBar);

    // Over the page below the tab bar's height; it says the reason itself.
    double coverTop = std::min(JV_TabBarHeight(), h);
    // The top is capped at the page height, so the cover's height cannot become negative on a very
    // low page.
    m_noCardCover = std::make_shared<JVCameraNoSDCardCoverView>(CGRect { 0, coverTop, w, h - coverTop });
    m_noCardCover->setHidden(true);
    view()->addSubview(m_noCardCover);

    // The calendar works on the page's own presenter. It is given the recording question, so that
    // a running recording can be settled first, and updateDate, so that the date button can follow
    // the chosen day.
    m_calendar = JVCameraPlaybackCalendar::make(
        presenter(), view(),
        weakly([](JVCameraNewPlaybackViewController& page, std::function<void(bool)> decided) {
            page.showRecordingAlert(std::move(decided));
        }),
        weakly([](JVCameraNewPlaybackViewController& page) { page.updateDate(); }), JV_NaviBarHeight());
    setUpFullScreen();
    // Added after the full screen controls are set up, so an open calendar lies over what was
    // placed before it.
    view()->addSubview(m_calendar->calendarView());
    // Over the video's buttons too: without a card there is nothing to play.
    view()->bringSubviewToFront(m_noCardCover.get());
    // Hidden until a snapshot or a finished recording shows it with the newest thumbnail. It is
    // added last, over the foot of the picture.
    const auto& entrance = m_albumFlash->flashEntranceView();
    entrance->setHidden(true);
    entrance->setFrame({ 0, video.maxY() - 64, w, 64 });
    view()->addSubview(entrance);
    updateDate();
}

void JVCameraNewPlaybackViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    presenter()->setPlayMode(2);
    addNotifications();
    // The observers go in before startStream, so the state changes that a new connection brings
    // are not missed.
    observePresenter();
    if (presenter()->connectState() != JVCameraConnectStateConnected)
        startStream();
    // The timer is not stopped when the page disappears, so the check keeps a return to the page
    // from adding a second one. Two timers would count m_count down twice as fast.
    if (!m_timer)
        m_timer = NSTimer::scheduledTimer(1, true,
            weakly([](JVCameraNewPlaybackViewController& self) { self.updateTimeLine(); }));
}

void JVCameraNewPlaybackViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    removeNotifications();
    // The recording is closed before the playback it is taken from stops.
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopPlayback();
}

void JVCameraNewPlaybackViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // The recording question comes first, and a "no" changes nothing: the page stays and the timer
    // goes on. After a "yes" the timers end here rather than in the destructor, so neither fires
    // while the page is being popped.
    showRecordingAlert(weakly([](JVCameraNewPlaybackViewController& self, bool leave) {
        if (!leave)
            return;
        if (self.m_timer)
            self.m_timer->invalidate();
        self.m_timer = nullptr;
        self.cancelBackgroundDisconnect();
        self.presenter()->enableMuted(true, nullptr);
        self.presenter()->resetPlayback();
        if (auto nav = self.navigationController())
            nav->popViewControllerAnimated(true);
    }));
}

// --- States ------------------------------------------------------------------------

void JVCameraNewPlaybackViewController::observePresenter()
{
    presenter()->setConnectStateObserver(weakly([](JVCameraNewPlaybackViewController& self, unsigned state) {
        self.onConnectState(state);
    }));
    presenter()->setPlaybackStateObserver(weakly([](JVCameraNewPlaybackViewController& self, unsigned state) {
        // Both states mean that the day's slices have been answered, so the bar is refilled, with
        // nothing in it for a day without recordings. This comes before updatePlaybackState
        // because Ready starts playback there at once.
        if (state == JVCameraPlaybackStateNoData || state == JVCameraPlaybackStateReady) {
            if (state == JVCameraPlaybackStateReady)
                self.updateDate();
            self.updateSources();
        }
        self.updatePlaybackState();
    }));
}

// Chooses between telling why nothing can play and connecting. The order matters: a camera that is
// both offline and asleep is shown as offline, since the wake button would be of no use there.
void JVCameraNewPlaybackViewController::startStream()
{
    if (!presenter()->isOnline()) {
        m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("title_device_offline"));
        return;
    }
    if (presenter()->isSleep()) {
        m_statusView->setStatus_text(JVCameraStatusViewStatusClosed, jv_localized("ipc_errmsg_device_sleep_tip"));
        return;
    }
    // An existing connection brings no new state change, so the next step is called directly. This
    // is the way taken after a short stay in the background or a retry after failed playback.
    if (presenter()->connectState() == JVCameraConnectStateConnected) {
        onConnectSuccess();
        return;
    }
    presenter()->connect();
}

void JVCameraNewPlaybackViewController::onConnectState(unsigned state)
{
    switch (state) {
    case JVCameraConnectStateConnecting:
        m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("ipc_errmsg_stream_connect"));
        enableAllControl(false);
        break;
    case JVCameraConnectStateFailed:
    case JVCameraConnectStateDisconnected:
        // The two statuses differ in what their button does: Closed wakes the camera through
        // activeAction, while Failed connects again through startStream.
        if (presenter()->isSleep())
            m_statusView->setStatus_text(JVCameraStatusViewStatusClosed, jv_localized("ipc_errmsg_device_sleep_tip"));
        else
            m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_errmsg_stream_connectfail"));
        // stopRecord refreshes the tools itself when its answer comes; without a recording the
        // button and badge are redrawn here instead.
        if (presenter()->isRecording())
            stopRecord();
        else
            updateRecordState();
        enableAllControl(false);
        break;
    case JVCameraConnectStateConnected:
        // A connection that completes after the user has left must not start playback on a page
        // out of view.
        if (!hasDisappeared())
            onConnectSuccess();
        break;
    case JVCameraConnectStateWoken:
        // Other pages may lie above this one when the camera wakes, so it connects only while it
        // is the top page.
        if (auto nav = navigationController(); nav && nav->topViewController().get() == this)
            startStream();
        break;
    default:
        break;
    }
}

// Picks up from whatever the presenter already knows. Idle and NoData ask for the slices, whose
// answer comes back through the playback state observer; Stopped still has its day, so the page
// redraws it and plays; any other state just needs to be shown.
void JVCameraNewPlaybackViewController::onConnectSuccess()
{
    // The question does not hold up the rest: the steps below run while the alert is still open.
    if (presenter()->sdCardState() == kJVCameraSDCardAbnormal)
        askToFormat();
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

// Answers whether the card allows playback, and sets the cover and the status text on the way.
// Callers must stop at false, or they would overwrite the reason just shown.
bool JVCameraNewPlaybackViewController::checkSDCardState()
{
    auto device = smartDevice();
    // A device with a parent is judged by existStorage rather than by a card state. This branch
    // sets the cover alone and leaves the status text as it was.
    if (device && device->deviceModel() && !device->deviceModel()->parentId().empty()) {
        bool exists = presenter()->existStorage();
        m_noCardCover->setHidden(exists);
        return exists;
    }
    unsigned card = presenter()->sdCardState();
    m_noCardCover->setHidden(card != kJVCameraSDCardNone);
    // A card state without a stop text does not prevent playback. For the others the text goes
    // over the picture, and a missing card also brings the cover.
    const char* text = jv_camera_sdCardStopText(card);
    if (!text)
        return true;
    m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized(text));
    return false;
}

// Draws the page for the presenter's playback state. The card is checked first and wins over any
// state, so a missing card is not reported as a day without recordings.
void JVCameraNewPlaybackViewController::updatePlaybackState()
{
    if (!checkSDCardState()) {
        enableAllControl(false);
        return;
    }
    switch (presenter()->playbackState()) {
    case JVCameraPlaybackStateLoading:
        m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("ipc_status_stream"));
        enableAllControl(false);
        break;
    case JVCameraPlaybackStateNoData:
        m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("ipc_playback_no_records_today"));
        enableAllControl(false);
        break;
    // Starting is all that happens here; the status view is left alone until Playing hides it or a
    // failure replaces it.
    case JVCameraPlaybackStateReady:
        startPlayback();
        break;
    case JVCameraPlaybackStatePlaying:
        presenter()->showVideoInView(m_zoom->videoGestureView());
        m_zoom->zoomToFit();
        // Everything is opened first and updateToolBar then closes what the pause, record and
        // sound states forbid. In the other order the blanket enable would undo those limits.
        enableAllControl(true);
        updateToolBar();
        m_statusView->setStatus_text(JVCameraStatusViewStatusHidden, std::nullopt);
        // The ticks still to skip after a seek stay: the bar holds where it
        // was let go until the new position has come.
        resumeTimeLine();
        break;
    case JVCameraPlaybackStateFinished:
        m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("ipc_video_end"));
        // The video has run out, so a recording of it is closed as well; its answer shows the
        // album entrance.
        if (presenter()->isRecording())
            stopRecord();
        enableAllControl(false);
        break;
    default:
        break;
    }
}

// Success does not hide the status view here, because the Playing state does that once there is a
// picture. Failure shows a button that leads through startStream back to here while the connection
// lasts.
void JVCameraNewPlaybackViewController::startPlayback()
{
    presenter()->startPlayback(weakly([](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
        if (error) {
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
        } else {
            self.handleMobileNetWorkTipView();
            self.updateToolBar();
        }
    }));
}

// The other statuses, such as Error and Loading, have no action, so a touch reported for them does
// nothing.
void JVCameraNewPlaybackViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status)
{
    if (status == JVCameraStatusViewStatusClosed)
        activeAction();
    else if (status == JVCameraStatusViewStatusFailed)
        startStream();
}

void JVCameraNewPlaybackViewController::activeAction()
{
    using Page = JVCameraNewPlaybackViewController;
    jv_camera_wakeToPlay(presenter(),
        { .status = weakly([](Page& self, std::uint64_t state, const char* key) {
             self.m_statusView->setStatus_text(state, jv_localized(key));
         }),
            .start = weakly([](Page& self) { self.startStream(); }),
            // Said in the page, not over the picture: the cover says the camera sleeps.
            .failed = weakly([](Page& self, const std::optional<NSError>& error) {
                if (error)
                    self.toastPageError(error->localizedDescription());
            }) });
}

// --- Formatting --------------------------------------------------------------------

void JVCameraNewPlaybackViewController::askToFormat()
{
    // The question says the card is unreadable and asks to format it: its
    // confirm is the consent, so the format starts at once.
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler("",
        jv_localized("ipc_sdcard_state_abnormal_tip"), nullptr, JVAlertViewStyle::Alert, { jv_localized("jv_alert_confirm") },
        jv_localized("jv_cancel"), weakly([](JVCameraNewPlaybackViewController& self, const JVAlertView::Ptr&, long index) {
            // Index 1 is the confirm button; any other answer leaves the card untouched.
            if (index == 1)
                self.doFormatAction();
        }));
}

// The presenter reports in three steps: whether the format was accepted, how far it is, and how it
// ended. The loading display covers the wait for the first step, and the progress view exists only
// after an acceptance, which is why the later steps check for it.
void JVCameraNewPlaybackViewController::doFormatAction()
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    presenter()->formatSDCardSuccess(
        weakly([](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (error) {
                self.toastPageError(error->localizedDescription());
                return;
            }
            self.m_formatView = JVCameraLoadingView::make();
            self.m_formatView->setProgress(1);
        }),
        weakly([](JVCameraNewPlaybackViewController& self, int percent) {
            if (self.m_formatView)
                self.m_formatView->setProgress(percent);
        }),
        weakly([](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
            if (self.m_formatView) {
                if (!error)
                    self.m_formatView->setProgress(100);
                self.m_formatView->hide();
            }
            if (error) {
                self.toastPageError(jv_localized("fail"));
                return;
            }
            JVCameraToastView::showSuccess_inView(jv_localized("pps_format_succeed"), self.view());
            // The toast fades, so the status view keeps the message. It uses the Error status, for
            // which statusView_didTouchButtonInStatus has no action.
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("pps_format_succeed"));
        }));
}

// --- Day and time bar --------------------------------------------------------------

void JVCameraNewPlaybackViewController::updateDate()
{
    m_dateButton->setTitle(presenter()->playbackDate(), UIControlStateNormal);
    m_dateButton->setAccessibilityValue(presenter()->playbackDate());
}

void JVCameraNewPlaybackViewController::updateSources()
{
    m_timeLine->setSourceModels(jv_camera_daySources(*presenter()));
}

void JVCameraNewPlaybackViewController::dateButtonAction() { m_calendar->show(); }

// Gives up any hold and puts the bar back on the play position at once, for a drag that led to no
// seek. resumeTimeLine alone would still spend the remaining ticks first.
void JVCameraNewPlaybackViewController::fireTimer()
{
    m_count = 0;
    resumeTimeLine();
}

void JVCameraNewPlaybackViewController::resumeTimeLine()
{
    m_timeLinePaused = false;
    updateTimeLine();
}

// Runs once a second, and once more from resumeTimeLine. A paused bar returns before the count, so
// ticks are not used up while paused. With m_count at 2 when Playing resumes the bar, that call
// leaves 1, the next tick leaves 0, and the tick after that moves the bar.
void JVCameraNewPlaybackViewController::updateTimeLine()
{
    if (m_timeLinePaused)
        return;
    if (m_count > 0) {
        --m_count;
        return;
    }
    m_timeLine->setCurrentTime(double(presenter()->timeLineInterval()));
}

// From the touch on, the bar stops following the video until a snap-back
// or a seek's stream puts it back on the play position: a fling that
// glides on after the finger is off, or a seek the camera is slow to
// answer, is never pulled back to the old position meanwhile.
void JVCameraNewPlaybackViewController::timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&)
{
    // Both are needed: the pause stops the timer's updates, and if a Playing state lifts the pause
    // during the drag, the count still holds the bar for a while.
    m_count = kHold;
    m_timeLinePaused = true;
}

// Shortens the hold but leaves the pause in place, so the bar can glide to its end before anything
// moves it.
void JVCameraNewPlaybackViewController::timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) { m_count = 2; }

void JVCameraNewPlaybackViewController::timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&,
    double seconds, const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    // No slice means there is nothing to play at that time, so the bar returns to the play
    // position and no seek is sent.
    auto slice = jv_camera_daySeekSlice(*presenter(), seconds, source);
    if (!slice) {
        fireTimer();
        return;
    }
    // Holds the bar again while the recording question is open, since playback goes on behind it
    // and may lift the pause.
    m_count = kHold;
    // A copy of the slice, because the answer may come after this method has returned and its
    // local optional is gone.
    auto chosen = *slice;
    showRecordingAlert(weakly([seconds, chosen](JVCameraNewPlaybackViewController& self, bool go) {
        if (!go) {
            self.updateToolBar();
            self.fireTimer();
            return;
        }
        self.enableAllControl(false);
        // The camera is asked for whole seconds, with the fraction cut off: 3725.8 becomes 3725.
        self.presenter()->timeLineSeekAtTimeInterval(std::int64_t(seconds), chosen,
            self.weakly([](JVCameraNewPlaybackViewController& page, const std::optional<NSError>& error) {
                if (error)
                    page.toastError(error->localizedDescription());
                else
                    page.updateToolBar();
            }));
        // Set when the request is sent, not when it is answered. The pause from the drag still
        // stands, so these two ticks are spent after the new stream has resumed the bar.
        self.m_count = 2;
    }));
}

// --- Tools -------------------------------------------------------------------------

void JVCameraNewPlaybackViewController::enableAllControl(bool enabled)
{
    m_controlBar->enableAllButton(enabled);
    m_soundButton->setEnabled(enabled);
    // The full screen controls are switched along with the page's own, so both layouts agree on
    // what can be pressed.
    if (m_fsControl) {
        m_fsControl->enableAllControl(enabled);
        m_fullScreenBtn->setEnabled(enabled);
    }
}

// The order is a contract: kSnapshot, kPause and kRecord address the buttons by position, and
// labelTools labels them in the same order.
std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> JVCameraNewPlaybackViewController::controlBarItems()
{
    return {
        toolBarButtonItemWithName_action("tool_snapshoot", &JVCameraNewPlaybackViewController::snapAction, "jarvo_ipc_playback_snap"),
        toolBarButtonItemWithName_action("tool_pause", &JVCameraNewPlaybackViewController::pauseAction, "jarvo_ipc_playback_pause"),
        toolBarButtonItemWithName_action("tool_recordoff", &JVCameraNewPlaybackViewController::recordAction,
            "jarvo_ipc_playback_record_off"),
    };
}

// Keeps the action as a member pointer and calls it on the page that the helper passes in, so the
// item itself captures no pointer to the page.
std::shared_ptr<JVCameraToolBarButtonItem> JVCameraNewPlaybackViewController::toolBarButtonItemWithName_action(
    const std::string& name, Action action, std::string identifier)
{
    return jv_camera_toolBarButtonItemWithName(name, sharedFromThis<JVCameraNewPlaybackViewController>(),
        [action](JVCameraNewPlaybackViewController& page) { (page.*action)(); }, std::move(identifier));
}

// What a screen reader says follows the pictures.
void JVCameraNewPlaybackViewController::labelTools()
{
    auto buttons = m_controlBar->itemButtons();
    // The pause label follows the presenter; without one the video counts as playing and, further
    // down, as muted.
    bool paused = m_presenter && m_presenter->isPlaybackPaused();
    const char* labels[] = { "ipc_panel_button_screenshot", paused ? "ipc_panel_button_play" : "ipc_panel_button_pause",
        "ipc_panel_button_record" };
    // Bounded by the three labels as well as by the buttons, so a bar with more or fewer items is
    // not read past its end.
    for (std::size_t i = 0; i < buttons.size() && i < 3; ++i)
        buttons[i]->setAccessibilityLabel(jv_localized(labels[i]));
    bool muted = !m_presenter || m_presenter->isMuted();
    m_soundButton->setAccessibilityLabel(jv_localized(muted ? "ipc_panel_button_sound_off" : "ipc_panel_button_sound_on"));
}

void JVCameraNewPlaybackViewController::updateSoundState()
{
    // While the camera has the switch the spinner stands in for the picture:
    // another answer refreshing the tools meanwhile brings none back.
    if (m_soundButton->isLoading())
        return;
    // The item is replaced whole, so the picture and the identifier change together and both tell
    // the present sound state.
    bool muted = presenter()->isMuted();
    m_soundButton->setItem(toolBarButtonItemWithName_action(muted ? "tool_soundoff" : "tool_soundon",
        &JVCameraNewPlaybackViewController::soundAction, muted ? "jarvo_ipc_playback_speaker_off" : "jarvo_ipc_playback_speaker_on"));
}

// Swaps the action along with the picture: the same place in the bar resumes a paused video and
// pauses a playing one.
void JVCameraNewPlaybackViewController::updatePausedState()
{
    bool paused = presenter()->isPlaybackPaused();
    m_controlBar->setItem_atIndex(paused
            ? toolBarButtonItemWithName_action("tool_play", &JVCameraNewPlaybackViewController::resumeAction, "jarvo_ipc_playback_play")
            : toolBarButtonItemWithName_action("tool_pause", &JVCameraNewPlaybackViewController::pauseAction, "jarvo_ipc_playback_pause"),
        kPause);
}

void JVCameraNewPlaybackViewController::updateRecordState()
{
    // Unlike the pause button, the action stays the same in both states, because recordAction
    // itself decides between starting and stopping.
    bool recording = presenter()->isRecording();
    m_controlBar->setItem_atIndex(toolBarButtonItemWithName_action(recording ? "tool_recordon" : "tool_recordoff",
                                      &JVCameraNewPlaybackViewController::recordAction,
                                      recording ? "jarvo_ipc_playback_record_on" : "jarvo_ipc_playback_record_off"),
        kRecord);
    updateRecordingBadge();
}

// Brings the tools in line with the presenter, and is called after answers of both kinds, so a
// failed request shows the state that really holds. Playing without a recording opens all of them.
// Paused leaves resume and full screen; recording leaves just the record button. Outside Playing
// and Paused everything is off.
void JVCameraNewPlaybackViewController::updateToolBar()
{
    updateSoundState();
    updatePausedState();
    updateRecordState();
    // Comes after the items have been replaced, so that the labels land on the buttons now in the
    // bar.
    labelTools();
    bool recording = presenter()->isRecording();
    bool paused = presenter()->isPlaybackPaused();
    unsigned state = presenter()->playbackState();
    bool live = state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused;
    // Paused, nothing moves to be taken or recorded; recording, only record works.
    m_controlBar->enableButton_atIndex(!recording && !paused && live, kSnapshot);
    m_controlBar->enableButton_atIndex(!recording && live, kPause);
    m_controlBar->enableButton_atIndex(!paused && live, kRecord);
    // Stricter than the other tools: the sound can be switched in the Playing state alone.
    m_soundButton->setEnabled(!paused && !recording && state == JVCameraPlaybackStatePlaying);
    // Nothing to see full screen without a stream; a recording holds the
    // page upright.
    m_fullScreenBtn->setEnabled(!recording && live);
    updateLandscapeControls();
}

void JVCameraNewPlaybackViewController::updateRecordingBadge()
{
    if (presenter()->isRecording())
        m_recordingView->showInView_postion(view(), { view()->bounds().size.width / 2, JV_NaviBarHeight() + 23 });
    else
        m_recordingView->hide();
}

void JVCameraNewPlaybackViewController::soundAction()
{
    // The spinners run on the page and on the full screen controls alike, since either may be in
    // view when the answer comes.
    m_soundButton->startLoading();
    if (m_fsControl)
        m_fsControl->startLoadingControl(JVCameraControlTypeSound);
    presenter()->enableMuted(!presenter()->isMuted(), weakly([](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
        // Has to come before updateToolBar: updateSoundState returns early while the button is
        // loading, and the old picture would stay.
        self.m_soundButton->stopLoading();
        if (self.m_fsControl)
            self.m_fsControl->stopLoadingControl(JVCameraControlTypeSound);
        if (error)
            self.toastError(error->localizedDescription());
        self.updateToolBar();
    }));
}

void JVCameraNewPlaybackViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

// Takes the picture only once photo access is granted. On success the thumbnail is fetched from
// storage as the latest resource, which relies on the snapshot having been stored by then; the
// false marks it as a picture, not a video.
void JVCameraNewPlaybackViewController::snapAction()
{
    checkPhotoPermision(weakly([](JVCameraNewPlaybackViewController& self) {
        self.presenter()->snapShoot(self.weakly([](JVCameraNewPlaybackViewController& page, const std::optional<NSError>& error) {
            if (error)
                page.toastError(error->localizedDescription());
            else
                page.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                    JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), false);
        }));
    }));
}

// The tapped button sits directly in the entrance banner, so its superview is what gets hidden
// before the album opens.
void JVCameraNewPlaybackViewController::presentAlbumVC(UIButton& sender)
{
    if (auto banner = sender.superview())
        m_albumFlash->hideFlashAlbumEntrance(banner->sharedFromThis<UIView>());
    jv_camera_pushDarkAlbum(*this, devId());
}

// A pause would end a running recording, so the user is asked first, and a "no" lets both go on.
void JVCameraNewPlaybackViewController::pauseAction()
{
    showRecordingAlert(weakly([](JVCameraNewPlaybackViewController& self, bool go) {
        if (!go)
            return;
        self.presenter()->pausePlayback(self.weakly([](JVCameraNewPlaybackViewController& page, const std::optional<NSError>& error) {
            if (error)
                page.toastError(error->localizedDescription());
            page.updateToolBar();
        }));
    }));
}

// Asks no recording question, unlike pauseAction; the record button is closed while the video is
// paused.
void JVCameraNewPlaybackViewController::resumeAction()
{
    presenter()->resumePlayback(weakly([](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
        if (error)
            self.toastError(error->localizedDescription());
        self.updateToolBar();
    }));
}

// One button for both directions. Photo access is checked before stopping too, while
// viewWillDisappear and didEnterBackground call stopRecord directly and so end a recording without
// that check.
void JVCameraNewPlaybackViewController::recordAction()
{
    checkPhotoPermision(weakly([](JVCameraNewPlaybackViewController& self) {
        if (self.presenter()->isRecording())
            self.stopRecord();
        else
            self.startRecord();
    }));
}

void JVCameraNewPlaybackViewController::startRecord()
{
    m_controlBar->startLoadingAtIndex(kRecord);
    if (m_fsControl)
        m_fsControl->startLoadingControl(JVCameraControlTypeRecord);
    presenter()->startRecord(weakly([](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
        // The spinners end on success and on failure; a button left loading after an error could
        // not show that no recording is running.
        self.m_controlBar->stopLoadingAtIndex(kRecord);
        if (self.m_fsControl)
            self.m_fsControl->stopLoadingControl(JVCameraControlTypeRecord);
        if (error)
            self.toastError(error->localizedDescription());
        self.updateToolBar();
    }));
}

// Ends a recording and then runs `closed`, which may be empty. Without a recording it runs at
// once. Otherwise it waits for the answer and runs even when stopping failed, so an action waiting
// behind it, such as leaving the page, is not left hanging.
void JVCameraNewPlaybackViewController::stopRecord(std::function<void()> closed)
{
    if (!presenter()->isRecording()) {
        if (closed)
            closed();
        return;
    }
    m_controlBar->startLoadingAtIndex(kRecord);
    if (m_fsControl)
        m_fsControl->startLoadingControl(JVCameraControlTypeRecord);
    presenter()->stopRecord(weakly([closed](JVCameraNewPlaybackViewController& self, const std::optional<NSError>& error) {
        self.m_controlBar->stopLoadingAtIndex(kRecord);
        if (self.m_fsControl)
            self.m_fsControl->stopLoadingControl(JVCameraControlTypeRecord);
        if (error)
            self.toastError(error->localizedDescription());
        else
            self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
        self.updateToolBar();
        // Last of all, because it may seek or pop the page, and the tools should be settled by
        // then.
        if (closed)
            closed();
    }));
}

// The gate for actions that would cut a recording short: leaving, pausing, seeking and changing
// the day. `decided` hears whether to go on. The helper gets stopRecord as a function that takes
// its own continuation, so going on can wait until the recording has been closed.
void JVCameraNewPlaybackViewController::showRecordingAlert(std::function<void(bool)> decided)
{
    jv_camera_askBeforeEndingRecording(presenter()->isRecording(), "pps_video_shift_tip",
        weakly([](JVCameraNewPlaybackViewController& self, std::function<void()> closed) {
            self.stopRecord(std::move(closed));
        }),
        std::move(decided));
}

// --- Background --------------------------------------------------------------------

void JVCameraNewPlaybackViewController::addNotifications()
{
    // Observed from viewWillAppear to viewWillDisappear, so a page out of view neither stops nor
    // restarts the stream when the app changes state.
    m_lifecycle.observe(sharedFromThis<JVCameraNewPlaybackViewController>(),
        weakly([](JVCameraNewPlaybackViewController& self) { self.didEnterBackground(); }),
        weakly([](JVCameraNewPlaybackViewController& self) { self.willEnterForeground(); }));
}

void JVCameraNewPlaybackViewController::removeNotifications() { m_lifecycle.stop(); }

void JVCameraNewPlaybackViewController::didEnterBackground()
{
    if (presenter()->isRecording())
        stopRecord();
    // Playback stops at once, but the connection is kept for kBackgroundDisconnectDelay, so a
    // quick return need not connect again.
    presenter()->stopPlayback();
    // An earlier timer is ended before its pointer is replaced; otherwise it could still fire with
    // nothing left to cancel it.
    cancelBackgroundDisconnect();
    m_backgroundTimer = jv_camera_disconnectLater(presenter(), kBackgroundDisconnectDelay);
}

void JVCameraNewPlaybackViewController::willEnterForeground()
{
    // Before startStream, or the pending disconnect could cut off the stream that is just being
    // started.
    cancelBackgroundDisconnect();
    startStream();
}

// Does nothing when no timer is pending, so the destructor, the back action and both app state
// handlers can call it without checking.
void JVCameraNewPlaybackViewController::cancelBackgroundDisconnect()
{
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer = nullptr;
}

// Shown at the picture's point, for errors of the tools and of seeking; toastPageError is for
// messages about the camera or its card.
void JVCameraNewPlaybackViewController::toastError(const std::string& text)
{
    JVCameraToastView::showError_inView_inPoint(text, view(), m_videoViewCenterPoint);
}

void JVCameraNewPlaybackViewController::toastPageError(const std::string& text)
{
    JVCameraToastView::showError_inView(text, view());
}
