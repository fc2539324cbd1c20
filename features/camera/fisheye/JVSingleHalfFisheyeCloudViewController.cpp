/*
 * Plays a camera's cloud recordings, with the presenter supplying state, timeline and frames and a
 * fisheye surface drawing them. The views and the surface are built at load; each appearance then
 * asks for the service state, which leads either to the stream or to a view offering the purchase.
 * The stream path loads the timeline, hands it to the time bar and starts playing, and the answer
 * sets the status view and the tools. Leaving the page and going to the background share one stop
 * path, and m_isDisappeared keeps late answers from playing on a page that is gone from the
 * screen.
 */
#include "features/camera/fisheye/JVSingleHalfFisheyeCloudViewController.h"
#include "features/camera/panel/JVCameraShades.h"

#include "features/camera/cloud/presenter/JVCloudTimePieceSource.h"
#include "features/camera/cloud/views/JVCloudDayViews.h"
#include "features/camera/panel/JVCameraCloudPurchase.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSingleHalfFisheyeCloudViewController);
JV_INSTANCE_VARIABLES(JVSingleHalfFisheyeCloudViewController, m_statusView, m_controlBar, m_dateView, m_timeLine,
    m_events, m_cloudStateView, m_recordingView, m_glBGview, m_gestureView, m_soundButton, m_expiredView,
    m_backColorView)

namespace {
constexpr double kCloudDayStripHeight = 53;
constexpr double kCloudTimeBarHeight = 74;
// Side of the square sound button, and also the height of the shade drawn under it.
constexpr double kCloudCornerButton = 46;
constexpr double kCloudTipHeight = 46;
} // namespace

// A repeating timer stays scheduled until it is invalidated, so it is ended here in case
// viewDidDisappear did not run. The members are tested directly, without presenter(), which could
// create a presenter during destruction.
JVSingleHalfFisheyeCloudViewController::~JVSingleHalfFisheyeCloudViewController()
{
    if (m_timer)
        m_timer->invalidate();
    if (m_surface)
        m_surface->closeEpRenderer();
}

// Made at first use. It calls sharedFromThis, so it must not be reached from the constructor. If
// no presenter can be made, the slot stays empty and the next call tries again.
const std::shared_ptr<JVCameraCloudPresenter>& JVSingleHalfFisheyeCloudViewController::presenter()
{
    if (!m_presenter) {
        m_presenter = JVCameraCloudPresenter::initWithDeviceId(devId());
        if (m_presenter) {
            // The page receives the frames as delegate and passes them to its own surface, so the
            // presenter must not draw them too.
            m_presenter->setAutoRender(false);
            m_presenter->setCameraCloudPresenterDelegate(sharedFromThis<JVSingleHalfFisheyeCloudViewController>());
        }
    }
    return m_presenter;
}

void JVSingleHalfFisheyeCloudViewController::camera_didReceiveVideoFrame_frameInfo(
    JarvoSmartCloudManager&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&)
{
    // The player's thread: the surface is made at load, before any play.
    if (auto surface = m_surface)
        surface->handleFrame(sample);
}

// --- Screen ------------------------------------------------------------------------

void JVSingleHalfFisheyeCloudViewController::viewDidLoad()
{
    // The order matters here: setUpUI places views owned by m_albumFlash and m_cellularTip, and
    // the surface is made around m_glBGview, so all three must exist before those calls.
    JVBaseCameraViewController::viewDidLoad();
    setUpNav();
    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVSingleHalfFisheyeCloudViewController& self, UIButton& button) { self.presentAlbumVC(button); }));
    m_cellularTip = std::make_shared<JVFisheyeCellularTip>();
    setJv_topBarPopGestureType(*this, 0);
    JVFisheyeSurface::Hooks hooks;
    // Runs for a saved and for a failed snapshot; a null image means failure. The button's loading
    // state ends in both cases.
    hooks.screenshotDone = weakly([](JVSingleHalfFisheyeCloudViewController& self, const UIImagePtr& saved) {
        self.m_controlBar->stopLoadingAtIndex(kSnapshot);
        if (saved)
            self.m_albumFlash->showFlashAlbumEntranceView_isVideo(saved, false);
        else
            JVCameraToastView::showError_inView(jv_localized("fail"), self.view());
    });
    m_glBGview = std::make_shared<UIView>();
    m_glBGview->setBackgroundColor(UIColor::blackColor());
    m_glBGview->setClipsToBounds(true);
    m_glBGview->setAccessibilityIdentifier("jarvo_ipc_fisheye_cloud_video");
    m_surface = JVFisheyeSurface::make(JVFisheyeSurface::Page::Cloud, m_glBGview, devId(), std::move(hooks));
    setUpUI();
    // Nothing plays yet, so the tools stay off until startPlay gets a good answer.
    enableAllControl(false);
    observePrensenter();
    // Comes after setUpUI, so m_glBGview already has its frame and its place in the page when the
    // renderer is created.
    m_surface->create(m_templateStr, 0);
}

void JVSingleHalfFisheyeCloudViewController::setUpNav()
{
    jv_camera_setClearNavigationBar(*this, jv_localized("ipc_cloudstorage_entry"));
}

// Lays the page out downwards from the video's bottom edge, held in below. The order of the
// addSubview calls sets what covers what, so moving one changes the picture and which view gets
// the touch.
void JVSingleHalfFisheyeCloudViewController::setUpUI()
{
    double w = view()->bounds().size.width, h = view()->bounds().size.height;
    CGRect video = videoFrame();
    double below = video.origin.y + video.size.height;
    view()->setBackgroundColor(JV_HexColor(0x000000));
    view()->setClipsToBounds(true);

    // The presenter's own video view stays empty here: the renderer draws.
    m_gestureView = std::make_shared<UIView>(video);
    m_gestureView->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(m_gestureView);
    m_glBGview->setFrame(video);
    view()->addSubview(m_glBGview);

    // Sits in the video's lower left corner, its bottom on the video's bottom edge.
    m_soundButton = std::make_shared<JVCameraToolBarButton>(CGRect { 0, below - kCloudCornerButton, kCloudCornerButton, kCloudCornerButton });
    view()->addSubview(m_soundButton);
    const auto& tip = m_cellularTip->mobileNetWorkTipView(kCloudTipHeight);
    tip->setFrame({ 0, below - kCloudTipHeight, w, kCloudTipHeight });
    view()->addSubview(tip);

    // The day strip, time bar, event list and control bar are built together from the page's
    // measures. The members set next must be filled before setUpControls and before any answer
    // that uses m_timeLine.
    auto days = jv_cloud_makeDayViews(sharedFromThis<JVSingleHalfFisheyeCloudViewController>(),
        { below, w, h, kCloudDayStripHeight, 46, 6, kCloudTimeBarHeight, kDateCell });
    m_dateView = days.days;
    m_timeLine = days.timeLine;
    m_events = days.events;
    m_controlBar = days.controlBar;
    double barH = days.controlBarHeight;
    view()->addSubview(m_controlBar);
    setUpControls();

    // Added after the video, the sound button and the cellular tip, so while it is shown it covers
    // them and its own button gets the taps.
    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setFrame(video);
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setHidden(true);
    m_statusView->setDelegate(sharedFromThis<JVSingleHalfFisheyeCloudViewController>());
    view()->addSubview(m_statusView);

    double stripBottom = below + kCloudDayStripHeight;
    // Fills the space between the day strip and the control bar. With a page 800 high, a bar of
    // 100 and a strip ending at 360 it is 340 high; a strip ending at 720 would give -20, which is
    // raised to 0.
    m_backColorView = std::make_shared<JVCameraBackColorView>(CGRect { 0, stripBottom, w, std::max(0.0, h - barH - stripBottom) });
    m_backColorView->setUserInteractionEnabled(false);
    // Index 0 puts it behind all the other views, although it is made late.
    view()->insertSubviewAtIndex(m_backColorView, 0);

    const auto& entrance = m_albumFlash->flashEntranceView();
    entrance->setHidden(true);
    entrance->setFrame({ 0, below - 64, w, 64 });
    view()->addSubview(entrance);
    m_recordingView = std::make_shared<JVCameraRecordingView>();
    // The video's bottom edge darkens under the sound button.
    m_gradientBar = jv_camera_addShade(*view(), 0, 0.6);
    m_gradientBar->setFrame({ 0, below - kCloudCornerButton, w, kCloudCornerButton });
}

// Full width at 16:9 under the navigation bar: a page 390 wide gives a video 219.375 high.
CGRect JVSingleHalfFisheyeCloudViewController::videoFrame()
{
    double w = view()->bounds().size.width;
    return { 0, JV_NaviBarHeight(), w, w * 9 / 16 };
}

// The hidden state is a state like the others: passing it takes the view off the video, and
// passing another brings it back.
void JVSingleHalfFisheyeCloudViewController::status(std::uint64_t state, const std::optional<std::string>& text)
{
    // The texts here are already localised.
    m_statusView->setStatus_text(state, text);
    m_statusView->setHidden(state == JVCameraStatusViewStatusHidden);
}

void JVSingleHalfFisheyeCloudViewController::toastError(const std::optional<NSError>& error)
{
    if (error)
        JVCameraToastView::showError_inView(error->localizedDescription(), view());
}

// --- Life cycle ----------------------------------------------------------------------

void JVSingleHalfFisheyeCloudViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    // Cleared before the data is asked for, because startPlay gives up while it is set.
    m_isDisappeared = false;
    requestCloudData();
    addNotifications();
}

void JVSingleHalfFisheyeCloudViewController::addNotifications()
{
    // Observed from each appearance until the page is left, so a covered page does not restart its
    // video when the app comes back.
    m_lifecycle.observe(sharedFromThis<JVSingleHalfFisheyeCloudViewController>(),
        weakly([](JVSingleHalfFisheyeCloudViewController& self) { self.didEnterBackground(); }),
        weakly([](JVSingleHalfFisheyeCloudViewController& self) { self.willEnterForeground(); }));
}

void JVSingleHalfFisheyeCloudViewController::removeNotifications() { m_lifecycle.stop(); }

void JVSingleHalfFisheyeCloudViewController::viewDidAppear(bool animated)
{
    JVBaseCameraViewController::viewDidAppear(animated);
    // The guard keeps one timer however often this runs. viewDidDisappear empties the slot, so the
    // next appearance schedules a new one.
    if (!m_timer)
        m_timer = NSTimer::scheduledTimer(
            1.0, true, weakly([](JVSingleHalfFisheyeCloudViewController& self) { self.updateTimeLine(); }));
}

void JVSingleHalfFisheyeCloudViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    // Set before the stop, so that a start answered after this point sees it and stops again.
    m_isDisappeared = true;
    didEnterBackground();
    removeNotifications();
}

void JVSingleHalfFisheyeCloudViewController::viewDidDisappear(bool animated)
{
    JVBaseCameraViewController::viewDidDisappear(animated);
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JVSingleHalfFisheyeCloudViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    didEnterBackground();
    // The end handler is dropped before the presenter is torn down, so an end reported during the
    // teardown no longer changes the status view.
    presenter()->setOnFinished(nullptr);
    presenter()->destoryCloudCamera();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Serves the app going to the background, the page disappearing and the back button. The recording
// is closed first, while the playback it belongs to is still there.
void JVSingleHalfFisheyeCloudViewController::didEnterBackground()
{
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopPlay(nullptr);
    // Nothing plays now: the tools wait for the next start.
    enableAllControl(false);
}

void JVSingleHalfFisheyeCloudViewController::willEnterForeground()
{
    // Returns when there is nothing that could be played or when the video is already running. A
    // paused video counts as not running, so it goes on to a new start.
    if (!presenter()->couldPlay() || (presenter()->isPlaying() && !presenter()->isPaused()))
        return;
    status(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    startPlay();
}

// --- Service state -------------------------------------------------------------------

void JVSingleHalfFisheyeCloudViewController::requestCloudData()
{
    presenter()->loadCloudData(weakly([](JVSingleHalfFisheyeCloudViewController& self, JarvoSmartCameraCloudState state) {
        self.handleCloudState(state);
    }));
}

void JVSingleHalfFisheyeCloudViewController::handleCloudState(JarvoSmartCameraCloudState state)
{
    // States 2 and 4 both lead to the stream, and 4 adds the expired banner over it. The others
    // stop at the state view, whose button opens the purchase.
    if (state == 2 || state == 4) {
        // A state view may remain from an earlier appearance, for example when the user comes back
        // from the purchase page. It would cover the video if it stayed.
        if (m_cloudStateView) {
            m_cloudStateView->removeFromSuperview();
            m_cloudStateView.reset();
        }
        if (state == 4)
            showExpiredBanner();
        startStream();
        updateDateView();
        requestEventList();
        return;
    }
    if (!m_cloudStateView) {
        double top = JV_NaviBarHeight();
        m_cloudStateView = std::make_shared<JVCameraCloudStateView>(
            CGRect { 0, top, view()->bounds().size.width, view()->bounds().size.height - top });
    }
    // The existing view is reused. Adding it again brings it to the front, above anything added
    // since.
    view()->addSubview(m_cloudStateView);
    m_cloudStateView->setServiceState(std::uint64_t(state));
    m_cloudStateView->setBtnActionBlock(weakly([](JVSingleHalfFisheyeCloudViewController& self) { self.gotoBuyCloud(); }));
}

void JVSingleHalfFisheyeCloudViewController::showExpiredBanner()
{
    // This runs on each appearance in state 4, so an older banner is removed first or the two
    // would lie on top of each other.
    if (m_expiredView)
        m_expiredView->removeFromSuperview();
    double w = view()->bounds().size.width;
    m_expiredView = std::make_shared<UIView>(CGRect { 0, JV_NaviBarHeight(), w, 64 });
    m_expiredView->setBackgroundColor(UIColor::colorWithHex(0x202020, 0.95));
    auto icon = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_cstorage_expiredIcon"));
    icon->setFrame({ 10, 22, 20, 20 });
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("ipc_live_page_cstorage_expired_txt"));
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor::whiteColor());
    label->setNumberOfLines(2);
    // The text starts 40 from the left, past the icon, and ends 11 before the right edge: 339 wide
    // on a page of 390.
    label->setFrame({ 40, 0, w - 40 - 11, 64 });
    // Covers the whole banner and is added last, so a tap on the icon or the text also opens the
    // purchase.
    auto tap = std::make_shared<UIButton>(CGRect { 0, 0, w, 64 });
    tap->setAccessibilityIdentifier("jarvo_ipc_cloud_expired");
    tap->addTarget(weakly([](JVSingleHalfFisheyeCloudViewController& self, UIControl& c) { self.expiredViewTap(c); }),
        UIControlEventTouchUpInside);
    m_expiredView->addSubview(icon);
    m_expiredView->addSubview(label);
    m_expiredView->addSubview(tap);
    view()->addSubview(m_expiredView);
    // The delayed call holds the banner weakly and checks that it is still the current one. If the
    // page was left and entered again, the old call finds another banner in the slot and returns,
    // and the new one keeps its full time.
    std::weak_ptr<UIView> banner = m_expiredView;
    DispatchQueue::main()->after(kExpiredBannerSeconds, weakly([banner](JVSingleHalfFisheyeCloudViewController& self) {
        auto shown = banner.lock();
        if (!shown || shown != self.m_expiredView)
            return;
        UIView::animateWithDuration_animations_completion(0.3, [shown] { shown->setAlpha(0); },
            self.weakly([shown](JVSingleHalfFisheyeCloudViewController& page, bool) {
                shown->removeFromSuperview();
                // The slot is emptied only if it still holds this banner, as a new one may have
                // replaced it during the 0.3 s fade.
                if (page.m_expiredView == shown)
                    page.m_expiredView.reset();
            }));
    }));
}

void JVSingleHalfFisheyeCloudViewController::expiredViewTap(UIControl&) { gotoBuyCloud(); }

void JVSingleHalfFisheyeCloudViewController::buyCloudStorageLog() { jv_camera_logCloudPurchase(); }

void JVSingleHalfFisheyeCloudViewController::presentAlbumVC(UIButton& sender)
{
    // The button's superview is the entrance itself, so it is hidden before the album is pushed
    // and is not waiting there on return.
    if (auto entrance = sender.superview())
        m_albumFlash->hideFlashAlbumEntrance(entrance->sharedFromThis<UIView>());
    jv_camera_pushDarkAlbum(*this, devId());
}

void JVSingleHalfFisheyeCloudViewController::gotoBuyCloud()
{
    // Logged before the checks, so a tap counts even when no delegate or device is there to open
    // the service panel.
    buyCloudStorageLog();
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    if (auto device = smartDevice(); delegate && device)
        delegate->deviceGotoCloudServicePanel(device->deviceModel());
}

// --- Stream and playback ---------------------------------------------------------------

void JVSingleHalfFisheyeCloudViewController::startStream()
{
    status(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    presenter()->showVideoInView(m_gestureView);
    // The timeline is requested from inside this answer, so it never goes out before the cloud
    // data has been loaded. The state is ignored here because handleCloudState has already chosen
    // this path.
    presenter()->loadCloudData(weakly([](JVSingleHalfFisheyeCloudViewController& self, JarvoSmartCameraCloudState) {
        self.presenter()->requestTimelineData(
            self.weakly([](JVSingleHalfFisheyeCloudViewController& page, const std::optional<NSError>& error) {
                if (error) {
                    page.status(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_cloudstorage_stream_failed"));
                    return;
                }
                // Having no recordings is shown with the Error status, not Failed. The status
                // view's button answers to Failed alone, so it offers no retry here.
                if (page.presenter()->isEmpty()) {
                    page.status(JVCameraStatusViewStatusError, jv_localized("ipc_cloudstorage_no_data"));
                    return;
                }
                page.m_timeLine->setSourceModels(JVCloudTimePieceSource::sourcesOf(page.presenter()->timeSliceModels()));
                page.startPlay();
            }));
    }));
}

void JVSingleHalfFisheyeCloudViewController::startPlay()
{
    // The page may have been left while the timeline was loading.
    if (m_isDisappeared)
        return;
    // Held from the request until its answer. Both ways out of the callback must clear it, or the
    // wait would outlive the start.
    presenter()->setTimeLineWait(true);
    enableAllControl(false);
    presenter()->startPlay(weakly([](JVSingleHalfFisheyeCloudViewController& self, const std::optional<NSError>& error) {
        // The page stopped this start itself, and the stop has already turned the tools off, so no
        // error is shown.
        if (JVCameraCloudPresenter::isStoppedByPage(error)) {
            self.presenter()->setTimeLineWait(false);
            return;
        }
        if (error) {
            self.enableAllControl(false);
            self.status(JVCameraStatusViewStatusFailed, error->localizedDescription());
        } else {
            self.status(JVCameraStatusViewStatusHidden, std::nullopt);
            self.enableAllControl(true);
            self.m_cellularTip->handleMobileNetWorkTipView();
            self.fireTimer();
        }
        self.presenter()->setTimeLineWait(false);
        // The page was left between the request and the answer, so a video that has just begun is
        // stopped and the tools go off again.
        if (self.m_isDisappeared)
            self.didEnterBackground();
        self.updateSoundState();
        if (!error)
            self.updatePauseState();
    }));
}

void JVSingleHalfFisheyeCloudViewController::observePrensenter()
{
    // An end with an error gets the Failed status, which can be retried from the status view. A
    // normal end gets Error, which that button ignores.
    presenter()->setOnFinished(weakly([](JVSingleHalfFisheyeCloudViewController& self, const std::optional<NSError>& error) {
        if (error)
            self.status(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
        else
            self.status(JVCameraStatusViewStatusError, jv_localized("ipc_video_end"));
        self.enableAllControl(false);
        // The video can end while a recording is still open, so it is passed to recordAction here.
        if (self.presenter()->isRecording())
            self.recordAction();
    }));
}

void JVSingleHalfFisheyeCloudViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t state)
{
    if (state != JVCameraStatusViewStatusFailed)
        return;
    // Without playable data the timeline has to be loaded again, and startStream does that before
    // it plays. Otherwise the data is kept and only the playback is started again.
    if (!presenter()->couldPlay()) {
        startStream();
        return;
    }
    status(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    startPlay();
}
