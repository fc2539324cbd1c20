/*
 * Plays a camera's cloud recordings: a day strip picks the day, a time bar or an event list picks
 * the moment. viewWillAppear() asks for the service state; if that allows playing, startStream()
 * loads the time pieces and startPlay() begins. Day, time, event, retry and foreground paths all
 * meet in startPlay(). The presenter holds the day, position and play state, and the update
 * methods copy that state onto the tool bar and the full-screen controls. A timer moves the time
 * bar once a second, held back by m_count and m_timerPaused while the user drags.
 */
#include "features/camera/cloud/page/JVCameraCloudViewController.h"

#include <cmath>
#include "features/camera/panel/JVCameraShades.h"

#include "features/camera/cloud/presenter/JVCloudTimePieceSource.h"
#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/cloud/views/JVCloudDayViews.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "features/camera/panel/JVCameraCloudPurchase.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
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
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraCloudViewController);
JV_INSTANCE_VARIABLES(JVCameraCloudViewController, m_statusView, m_dateView, m_timeLine, m_events, m_controlBar,
    m_cloudStateView, m_fsControl, m_tip, m_recordingView, m_expiredView, m_noDataCover, m_fullScreenBtn, m_soundButton)

namespace {
constexpr double kStripHeight = 46;
constexpr double kDayChip = 46;
constexpr double kDayChipSpace = 6;
constexpr double kTimeBarHeight = 74;
constexpr const char* kDateCell = "dateCell";
// These indexes follow the order of the rows in controlBarItems() and of the labels in
// labelTools(). Buttons are addressed by position, so the three lists have to change together.
enum ToolIndex : long { kSnapshot = 0, kPause = 1, kRecord = 2 };
} // namespace

template<class F> auto JVCameraCloudViewController::weakly(F f)
{
    // sharedFromThis() needs a page that a shared pointer already owns, so callbacks cannot be
    // made this way in the constructor. That is why the wiring starts in viewDidLoad().
    return jv_camera_weakly(sharedFromThis<JVCameraCloudViewController>(), f);
}

JVCameraCloudViewController::JVCameraCloudViewController() = default;

JVCameraCloudViewController::~JVCameraCloudViewController()
{
    // viewDidDisappear() normally ends the timer; this covers a page that is destroyed without
    // passing through it.
    if (m_timer)
        m_timer->invalidate();
}

const std::shared_ptr<JVCameraCloudPresenter>& JVCameraCloudViewController::presenter()
{
    // Created at first use, so the device id, or a presenter handed in from outside, has to be set
    // before anything calls this.
    if (!m_presenter)
        m_presenter = JVCameraCloudPresenter::initWithDeviceId(devId());
    return m_presenter;
}

// --- Screen ----------------------------------------------------------------------

void JVCameraCloudViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    setUpNav();
    setJv_topBarPopGestureType(*this, 0);
    m_videoViewCenterPoint = jv_playback_portraitToastPoint();
    // The views come first: enableAllControl() uses the control bar without a null check, and the
    // callback set by observePrensenter() writes to the status view.
    setupUI();
    enableAllControl(false);
    observePrensenter();
}

void JVCameraCloudViewController::setUpNav()
{
    jv_camera_setClearNavigationBar(*this, jv_localized("ipc_cloudstorage_entry"));
}

void JVCameraCloudViewController::setupUI()
{
    double w = JV_ScreenWidth(), h = JV_ScreenHeight();
    // From the status bar: the bar, the picture and the strip of sound and
    // full screen under it.
    CGRect video = jv_playback_portraitVideoFrame();
    view()->setBackgroundColor(JV_HexColor(0x000000));
    view()->setClipsToBounds(true);

    m_zoom = JVPlaybackVideoArea::make(video);
    m_zoom->videoViewContainerScrollView()->setAccessibilityIdentifier("jarvo_ipc_video");
    view()->addSubview(m_zoom->videoViewContainerScrollView());
    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setFrame(video);
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setHidden(true);
    m_statusView->setDelegate(sharedFromThis<JVCameraCloudViewController>());
    view()->addSubview(m_statusView);
    // Dark fades under the bar and under the sound and full-screen buttons.
    m_gradientBarForNavBar = jv_camera_addShade(*view(), 0.6, 0);
    m_gradientBarForNavBar->setFrame({ 0, video.minY(), w, 44 });
    m_gradientBar = jv_camera_addShade(*view(), 0, 0.6);
    // The lower shade covers the last 46 points of the picture: if the picture ends at y 300, it
    // runs from 254 to 300.
    m_gradientBar->setFrame({ 0, video.maxY() - kStripHeight, w, kStripHeight });

    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVCameraCloudViewController& self, UIButton& button) { self.presentAlbumVC(button); }));
    m_recordingView = std::make_shared<JVCameraRecordingView>();
    double stripTop = video.maxY();
    auto below = jv_cloud_makeDayViews(sharedFromThis<JVCameraCloudViewController>(),
        { stripTop, w, h, kStripHeight, kDayChip, kDayChipSpace, kTimeBarHeight, kDateCell });
    m_dateView = below.days;
    m_timeLine = below.timeLine;
    m_events = below.events;
    m_controlBar = below.controlBar;
    double barH = below.controlBarHeight;
    // Needs m_controlBar from the lines above, since it fills that bar with items and labels them.
    addToolBar();
    view()->addSubview(m_controlBar);

    // Fills the space between the picture and the tool bar. With a screen height of 600, the
    // picture ending at 400 and a bar of 60 it is 140 high; a screen too short for both gives 0
    // instead of a negative height. It is made late but inserted at index 0, so it lies behind the
    // other views.
    auto back = std::make_shared<JVCameraBackColorView>(CGRect { 0, stripTop, w, std::max(0.0, h - barH - stripTop) });
    view()->insertSubviewAtIndex(back, 0);
    const auto& entrance = m_albumFlash->flashEntranceView();
    entrance->setHidden(true);
    // The album entrance lies over the bottom 64 points of the picture and stays hidden until a
    // snapshot or a recording has been saved.
    entrance->setFrame({ 0, stripTop - 64, w, 64 });
    view()->addSubview(entrance);
    setUpFullScreen();
}

void JVCameraCloudViewController::addToolBar()
{
    m_controlBar->setItems(controlBarItems());
    labelTools();
}

std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> JVCameraCloudViewController::controlBarItems()
{
    struct Row {
        const char* name;
        Action action;
        const char* identifier;
    };
    const Row rows[] = {
        { "tool_snapshoot", &JVCameraCloudViewController::snapAction, "jarvo_ipc_cloud_snap" },
        { "tool_pause", &JVCameraCloudViewController::pauseAction, "jarvo_ipc_cloud_pause" },
        { "tool_recordoff", &JVCameraCloudViewController::recordAction, "jarvo_ipc_cloud_record" },
    };
    std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> items;
    for (const auto& row : rows) {
        // These are the pictures for playing and not recording. updatePauseState() and
        // updateRecordState() later replace single items by index.
        auto item = toolBarButtonItemWithName_action(row.name, row.action);
        item->setIdentifier(row.identifier);
        items.push_back(std::move(item));
    }
    return items;
}

std::shared_ptr<JVCameraToolBarButtonItem> JVCameraCloudViewController::toolBarButtonItemWithName_action(
    const std::string& name, Action action)
{
    return jv_camera_toolBarButtonItemWithName(name, sharedFromThis<JVCameraCloudViewController>(),
        [action](JVCameraCloudViewController& page) { (page.*action)(); }, {});
}

// What a screen reader says follows the pictures.
void JVCameraCloudViewController::labelTools()
{
    auto buttons = m_controlBar->itemButtons();
    // Reads m_presenter directly, because presenter() would create one just to label a button.
    // Without a presenter the tools are labelled as playing and muted.
    bool paused = m_presenter && m_presenter->isPaused();
    const char* labels[] = { "ipc_panel_button_screenshot", paused ? "ipc_panel_button_play" : "ipc_panel_button_pause",
        "ipc_panel_button_record" };
    // Both limits matter: the bar may hold fewer buttons than there are labels, and there are only
    // three labels.
    for (std::size_t i = 0; i < buttons.size() && i < 3; ++i)
        buttons[i]->setAccessibilityLabel(jv_localized(labels[i]));
    if (m_soundButton) {
        bool muted = !m_presenter || m_presenter->isMuted();
        m_soundButton->setAccessibilityLabel(jv_localized(muted ? "ipc_panel_button_sound_off" : "ipc_panel_button_sound_on"));
    }
}

void JVCameraCloudViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    // Cleared before the request, because startPlay() returns at once while it is set. The state
    // is asked for again at each appearance, since leaving the page stopped the stream.
    m_isDisappeared = false;
    requestCloudData();
    addNotifications();
}

void JVCameraCloudViewController::viewDidAppear(bool animated)
{
    JVBaseCameraViewController::viewDidAppear(animated);
    // The timer keeps ticking while m_timerPaused is set and the tick simply does nothing, so
    // fireTimer() can resume it without making a new one.
    if (!m_timer)
        m_timer = NSTimer::scheduledTimer(1, true, weakly([](JVCameraCloudViewController& self) {
            if (!self.m_timerPaused)
                self.updateTimeLine();
        }));
}

void JVCameraCloudViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    // Set before the stop below, so that a play still loading finds it in its answer and stops
    // itself again.
    m_isDisappeared = true;
    didEnterBackground();
    removeNotifications();
}

void JVCameraCloudViewController::viewDidDisappear(bool animated)
{
    JVBaseCameraViewController::viewDidDisappear(animated);
    if (m_timer)
        m_timer->invalidate();
    // Cleared as well as invalidated, because viewDidAppear() makes a new timer only when there is
    // none.
    m_timer = nullptr;
}

void JVCameraCloudViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    didEnterBackground();
    // The end callback is dropped before the camera is torn down, so that the teardown cannot
    // report an end to a page that is on its way out.
    presenter()->setOnFinished(nullptr);
    presenter()->destoryCloudCamera();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// --- Service state -----------------------------------------------------------------

void JVCameraCloudViewController::requestCloudData()
{
    enableAllControl(false);
    presenter()->loadCloudData(weakly([](JVCameraCloudViewController& self, JarvoSmartCameraCloudState state) {
        self.handleCloudState(state);
    }));
}

void JVCameraCloudViewController::handleCloudState(JarvoSmartCameraCloudState state)
{
    // States 2 and 4 both play, 4 with the expired banner on top. The other states cover the page
    // with a state view whose button leads to the purchase.
    if (state == 2 || state == 4) {
        // A state view from an earlier answer goes away once the service can play, for example
        // after a return from the purchase page.
        if (m_cloudStateView) {
            m_cloudStateView->removeFromSuperview();
            m_cloudStateView = nullptr;
        }
        if (state == 4)
            showExpiredBanner();
        startStream();
        updateDateView();
        requestEventList();
        return;
    }
    // A second answer of this kind reuses the view and only changes its state.
    if (!m_cloudStateView) {
        double top = JV_NaviBarHeight();
        m_cloudStateView = std::make_shared<JVCameraCloudStateView>(CGRect { 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top });
        view()->addSubview(m_cloudStateView);
    }
    m_cloudStateView->setServiceState(std::uint64_t(state));
    m_cloudStateView->setBtnActionBlock(weakly([](JVCameraCloudViewController& self) { self.gotoBuyCloud(); }));
}

void JVCameraCloudViewController::showExpiredBanner()
{
    // One banner at a time: an expired answer that comes while one is showing leaves it and its
    // running delay alone.
    if (m_expiredView)
        return;
    double w = JV_ScreenWidth();
    // The whole banner takes the tap, its words inside it.
    auto banner = std::make_shared<UIButton>(CGRect { 0, JV_NaviBarHeight(), w, 64 });
    banner->setAccessibilityIdentifier("jarvo_ipc_cloud_expired");
    banner->addTarget(weakly([](JVCameraCloudViewController& self, UIControl&) { self.expiredViewTap(); }), UIControlEventTouchUpInside);
    m_expiredView = banner;
    m_expiredView->setBackgroundColor(UIColor::colorWithHex(0x202020, 0.95));
    auto icon = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_cstorage_expiredIcon"));
    icon->setFrame({ 10, 22, 20, 20 });
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("ipc_live_page_cstorage_expired_txt"));
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor::whiteColor());
    label->setNumberOfLines(2);
    // The icon ends at x 30 and the text starts at 40, with 11 left free at the right: on a width
    // of 375 the label is 324 wide.
    label->setFrame({ 40, 0, w - 40 - 11, 64 });
    m_expiredView->addSubview(icon);
    m_expiredView->addSubview(label);
    view()->addSubview(m_expiredView);
    // The banner fades after a while and is dropped, so the next expired
    // answer (a return from the shop) shows a new one.
    std::weak_ptr<UIView> shownBanner = m_expiredView;
    DispatchQueue::main()->after(kExpiredBannerSeconds, weakly([shownBanner](JVCameraCloudViewController& self) {
        auto shown = shownBanner.lock();
        // The delay speaks only for the banner it was started with. If that one is gone or another
        // has taken its place, there is nothing to fade.
        if (!shown || shown != self.m_expiredView)
            return;
        UIView::animateWithDuration_animations_completion(0.3, [shown] { shown->setAlpha(0); },
            self.weakly([shown](JVCameraCloudViewController& page, bool) {
                shown->removeFromSuperview();
                if (page.m_expiredView == shown)
                    page.m_expiredView.reset();
            }));
    }));
}

void JVCameraCloudViewController::expiredViewTap() { gotoBuyCloud(); }

void JVCameraCloudViewController::gotoBuyCloud()
{
    buyCloudStorageLog();
    // A station's channel buys with its station.
    jv_camera_openCloudPurchase(smartDevice());
}

void JVCameraCloudViewController::buyCloudStorageLog() { jv_camera_logCloudPurchase(); }

// --- Loading and playback ----------------------------------------------------------

void JVCameraCloudViewController::startStream()
{
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    presenter()->showVideoInView(m_zoom->videoGestureView());
    m_zoom->zoomToFit();
    // The day strip is locked until the time pieces arrive, so a tap cannot change the day under a
    // request that is still running. Success and failure both unlock it.
    m_dateView->setUserInteractionEnabled(false);
    // The state is ignored here because handleCloudState() acts on it; this call makes sure the
    // cloud data is loaded before the time pieces are asked for.
    presenter()->loadCloudData(weakly([](JVCameraCloudViewController& self, JarvoSmartCameraCloudState) {
        self.presenter()->requestTimelineData(self.weakly([](JVCameraCloudViewController& page, const std::optional<NSError>& error) {
            page.m_dateView->setUserInteractionEnabled(true);
            page.updateDateView();
            if (error) {
                page.m_statusView->setStatus_text(JVCameraStatusViewStatusFailed,
                    jv_localized("ipc_status_cloudstorage_stream_failed"));
                page.enableAllControl(false);
                return;
            }
            // The checks go from wide to narrow. No recordings at all puts a cover over the page,
            // while an empty day gives only a message and leaves the strip usable for choosing
            // another day.
            if (page.presenter()->isTotalEmpty()) {
                page.addNoDataCoverView();
                return;
            }
            page.removeNoDataCoverViewIfneeded();
            if (page.presenter()->isEmpty()) {
                page.m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("ipc_cloudstorage_no_data"));
                page.stopTheDayBefore(true);
                return;
            }
            // The bar gets the day's pieces before the play starts, so its time moves over the
            // right day.
            page.m_timeLine->setSourceModels(JVCloudTimePieceSource::sourcesOf(page.presenter()->timeSliceModels()));
            page.startPlay();
        }));
    }));
}

void JVCameraCloudViewController::startPlay()
{
    // Loading may finish after the page has gone; a play begun then would run with nobody
    // watching.
    if (m_isDisappeared)
        return;
    // Raised here and lowered when the newest play answers. A replaced play returns before
    // lowering it, so the wait of the newer one stands.
    presenter()->setTimeLineWait(true);
    enableAllControl(false);
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    // Only the newest play's answer speaks: an older one answers "failed"
    // once replaced, which would drop the spinner and disable the tools
    // while the newer one still loads.
    std::uint64_t play = ++m_plays;
    presenter()->startPlay(weakly([play](JVCameraCloudViewController& self, const std::optional<NSError>& error) {
        // If play 3 is replaced by play 4, the answer to 3 finds m_plays at 4 and changes nothing.
        if (play != self.m_plays)
            return;
        // Its own stop (the background, a covering page) is no failure:
        // the return starts it again.
        if (JVCameraCloudPresenter::isStoppedByPage(error)) {
            self.presenter()->setTimeLineWait(false);
            return;
        }
        if (error) {
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, error->localizedDescription());
        } else {
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusHidden, std::nullopt);
            self.enableAllControl(true);
            self.handleMobileNetWorkTipView();
            self.fireTimer();
        }
        self.presenter()->setTimeLineWait(false);
        // The page was left while this play was loading, so it is stopped as soon as it has
        // started.
        if (self.m_isDisappeared)
            self.didEnterBackground();
        self.updateSoundState();
        self.updatePauseState();
        // updatePauseState() enables the sound, snapshot and record tools whenever the presenter
        // is not paused, so after a failure they have to be switched off again, and last.
        if (error)
            self.enableAllControl(false);
    }));
}

void JVCameraCloudViewController::observePrensenter()
{
    // An error means the stream broke off; no error means the video ran to its end. Either way the
    // picture is cleared and the tools go off until the next play succeeds.
    presenter()->setOnFinished(weakly([](JVCameraCloudViewController& self, const std::optional<NSError>& error) {
        if (error)
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
        else
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("ipc_video_end"));
        self.presenter()->clearVideo();
        self.enableAllControl(false);
        // No more pictures will come, so a recording still running is closed here.
        if (self.presenter()->isRecording())
            self.stopRecord();
    }));
}

void JVCameraCloudViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status)
{
    if (status != JVCameraStatusViewStatusFailed)
        return;
    // When the presenter can already play, only the play is repeated. Otherwise the cloud data and
    // the time pieces are loaded again first.
    if (presenter()->couldPlay()) {
        m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
        startPlay();
    } else {
        startStream();
    }
}

void JVCameraCloudViewController::addNoDataCoverView()
{
    if (m_noDataCover)
        return;
    double top = JV_NaviBarHeight(), w = JV_ScreenWidth();
    // The page's dark fade, holding the touches meant for what it covers.
    auto cover = std::make_shared<JVCameraBackColorView>(CGRect { 0, top, w, JV_ScreenHeight() - top });
    cover->setUserInteractionEnabled(true);
    CGPoint centre { w / 2, cover->bounds().size.height / 2 };
    auto image = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_cloud_event_noData"));
    // A picture that cannot be found counts as 0 by 0, so the text below still gets a valid place.
    CGSize size = image->image() ? image->image()->size() : CGSize {};
    // In a cover 600 high, a picture 100 high gets its top at 300 - 45 - 50 = 205, and the text
    // starts at 205 + 100 + 12 = 317.
    image->setFrame({ centre.x - size.width / 2, centre.y - 45 - size.height / 2, size.width, size.height });
    cover->addSubview(image);
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("ipc_cloudstorage_noDataTips"));
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    // Rounded up so that a fraction of a point does not cut the last line.
    double labelH = std::ceil(label->sizeThatFits({ w - 32, 1000 }).height);
    label->setFrame({ 16, image->frame().origin.y + size.height + 12, w - 32, labelH });
    cover->addSubview(label);
    m_noDataCover = cover;
    view()->addSubview(m_noDataCover);
}

void JVCameraCloudViewController::removeNoDataCoverViewIfneeded()
{
    if (m_noDataCover)
        m_noDataCover->removeFromSuperview();
    m_noDataCover = nullptr;
}

// --- Day strip ---------------------------------------------------------------------

long JVCameraCloudViewController::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    // The strip shows dateStrs(), but changeDay() uses the tapped row as an index into
    // cloudStorageDays(), so both lists have to keep the same order.
    return long(presenter()->dateStrs().size());
}

std::shared_ptr<UICollectionViewCell> JVCameraCloudViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& view, const NSIndexPath& ip)
{
    return jv_cloud_dayCell(view, kDateCell, ip, presenter()->dateStrs());
}

void JVCameraCloudViewController::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& ip)
{
    long row = ip.row();
    // The tap may already have marked the new day. If the user keeps the recording,
    // updateDateView() brings the strip back to the day still selected.
    showRecordingAlert(weakly([row](JVCameraCloudViewController& self, bool go) {
        if (go)
            self.changeDay(row);
        else
            self.updateDateView();
    }));
}

void JVCameraCloudViewController::changeDay(long row)
{
    const auto& days = presenter()->cloudStorageDays();
    // The row was noted before the recording question, and the list of days may have changed by
    // the time it is answered.
    if (row < 0 || row >= long(days.size()))
        return;
    // Chosen before the two requests below, which are given no day and depend on the presenter's
    // selection.
    presenter()->setSelectedDay(days[std::size_t(row)]);
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    enableAllControl(false);
    m_dateView->setUserInteractionEnabled(false);
    presenter()->requestTimelineData(weakly([](JVCameraCloudViewController& self, const std::optional<NSError>& error) {
        self.m_dateView->setUserInteractionEnabled(true);
        if (error) {
            self.toastPageError(error->localizedDescription());
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, error->localizedDescription());
            self.stopTheDayBefore(false);
            return;
        }
        if (self.presenter()->isEmpty()) {
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("ipc_cloudstorage_no_data"));
            self.stopTheDayBefore(true);
            return;
        }
        self.m_timeLine->setSourceModels(JVCloudTimePieceSource::sourcesOf(self.presenter()->timeSliceModels()));
        self.startPlay();
        self.fireTimer();
        // Ends a rest left over from a drag, so the next tick moves the bar to the new day's time.
        self.m_count = 0;
    }));
    // Sent without waiting for the time pieces; the event list fills on its own and its failure
    // does not stop the play.
    requestEventList();
}

void JVCameraCloudViewController::stopTheDayBefore(bool emptyDay)
{
    // Under the message the day before would go on being heard, with the
    // tools off and the bar running off the day shown.
    presenter()->stopPlay(nullptr);
    // A day without pieces keeps none of the day before on its bar.
    if (emptyDay)
        m_timeLine->setSourceModels({});
}

void JVCameraCloudViewController::updateDateView()
{
    const auto& texts = presenter()->dateStrs();
    const auto& day = presenter()->selectedDay();
    // Nothing to mark until the days have been loaded. This method is also called right after
    // startStream(), when its requests may still be running.
    if (texts.empty() || !day)
        return;
    // The step from one day to the next is 46 + 6 = 52 points.
    jv_cloud_showDay(*m_dateView, texts, JVCameraCloudPresenter::dateStringWithCloudDay(&*day), kDayChip + kDayChipSpace,
        false);
}

// --- Time bar ----------------------------------------------------------------------

void JVCameraCloudViewController::fireTimer()
{
    // Updates at once instead of up to a second later. Before the page has appeared there is no
    // timer, so the bar is updated directly.
    m_timerPaused = false;
    if (m_timer)
        m_timer->fire();
    else
        updateTimeLine();
}

void JVCameraCloudViewController::updateTimeLine()
{
    // m_count is the number of ticks to skip. At 2, the first tick makes it 1, the second 0, and
    // the third moves the bar.
    if (m_count > 0) {
        --m_count;
        return;
    }
    m_timeLine->setCurrentTime(double(presenter()->timeLineTimeInterval()));
}

void JVCameraCloudViewController::timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&)
{
    m_count = kHold;
    // No tick until the bar reports where it was let go: its two ticks of
    // rest start from there.
    m_timerPaused = true;
    // Off for the length of the drag; the branches of the end-of-scroll handler bring the tools
    // back, at once or through the play they start.
    enableAllControl(false);
}

void JVCameraCloudViewController::timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) { m_count = 2; }

void JVCameraCloudViewController::timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&, double seconds,
    const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    // 86399 is 24 * 3600 - 1, the last second of a day. Let go there, or where no piece lies,
    // nothing new is played: the tools return and the bar goes back to the playing time. With
    // m_count at 2 from the end of the drag, the immediate fire uses up one tick, the next one the
    // other, and the third moves it.
    if (seconds >= 86399 || !source) {
        updatePauseState();
        updateRecordState();
        fireTimer();
        return;
    }
    // Keeps the bar where the user left it while the recording question is open.
    m_count = kHold;
    showRecordingAlert(weakly([seconds](JVCameraCloudViewController& self, bool go) {
        if (go) {
            self.presenter()->setTimeLineWait(true);
            // The position has to be set before startPlay(), which is given no time of its own.
            self.presenter()->timelineSelectedAtTime(std::int64_t(seconds));
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
            self.startPlay();
            // A moment picked by hand no longer belongs to the event marked in the list.
            self.m_events->deselectEvent();
        } else {
            // The order matters: with a recording running, updateRecordState() has to take back
            // the tools that updatePauseState() has just enabled.
            self.updatePauseState();
            self.updateRecordState();
        }
        // With the count at 0, fireTimer() moves the bar to the presenter's time at once.
        self.m_count = 0;
        self.fireTimer();
    }));
}

// --- Events ------------------------------------------------------------------------

void JVCameraCloudViewController::requestEventList()
{
    presenter()->requestEventList(weakly([](JVCameraCloudViewController& self, const std::optional<NSError>& error) {
        if (error)
            self.toastPageError(error->localizedDescription());
        else
            self.updateEventRecordView();
    }));
}

void JVCameraCloudViewController::updateEventRecordView()
{
    m_events->reloadData(presenter()->eventCount() == 0);
    // A negative index means no event is current, and then nothing is marked.
    if (presenter()->currentEventIndex() >= 0)
        m_events->selectEventAtIndex(presenter()->currentEventIndex());
}

std::int64_t JVCameraCloudViewController::numberOfEventRecordInRecordView(JVCameraEventRecordView&)
{
    return presenter()->eventCount();
}

void JVCameraCloudViewController::eventRecordView_presentCell_atIndexPath(JVCameraEventRecordView&,
    JVCameraMoveDetectCell& cell, const NSIndexPath& ip)
{
    presenter()->presentDetectEventCell(cell, ip.row());
}

void JVCameraCloudViewController::eventRecordView_didSelectedEventRecordAtIndexPath(JVCameraEventRecordView&,
    const NSIndexPath& ip)
{
    long row = ip.row();
    showRecordingAlert(weakly([row](JVCameraCloudViewController& self, bool go) {
        if (!go)
            return;
        self.presenter()->setTimeLineWait(true);
        // Selecting the event moves the presenter's position, and from there the play takes the
        // same path as a drag on the time bar.
        self.presenter()->selectedEventAtIndex(row);
        self.m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
        self.startPlay();
    }));
}

// --- Tool bar ----------------------------------------------------------------------

void JVCameraCloudViewController::enableAllControl(bool enabled)
{
    // Switches everything regardless of pause or recording, so startPlay() calls
    // updatePauseState() after enabling, to take back what a paused player cannot use. The null
    // checks allow calls before the optional controls exist.
    m_controlsEnabled = enabled;
    m_controlBar->enableAllButton(enabled);
    if (m_soundButton)
        m_soundButton->setEnabled(enabled);
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(enabled);
    if (m_fsControl)
        m_fsControl->enableAllControl(enabled);
}

void JVCameraCloudViewController::updateSoundState()
{
    bool muted = presenter()->isMuted();
    // The picture and the identifier both belong to the item, so a change of state replaces the
    // item instead of altering the button.
    auto item = toolBarButtonItemWithName_action(muted ? "tool_soundoff" : "tool_soundon", &JVCameraCloudViewController::soundAction);
    item->setIdentifier(muted ? "jarvo_ipc_cloud_speaker_off" : "jarvo_ipc_cloud_speaker_on");
    m_soundButton->setItem(item);
    m_fsControl->setOn_forControl(!muted, JVCameraControlTypeSound);
    labelTools();
}

void JVCameraCloudViewController::updatePauseState()
{
    bool paused = presenter()->isPaused();
    auto item = toolBarButtonItemWithName_action(paused ? "tool_play" : "tool_pause", &JVCameraCloudViewController::pauseAction);
    item->setIdentifier(paused ? "jarvo_ipc_cloud_record_play" : "jarvo_ipc_cloud_record_pause");
    m_controlBar->setItem_atIndex(item, kPause);
    m_fsControl->setOn_forControl(paused, JVCameraControlTypePause);
    // Paused, nothing moves to be heard, taken or recorded.
    m_soundButton->setEnabled(!paused);
    m_controlBar->enableButton_atIndex(!paused, kSnapshot);
    m_controlBar->enableButton_atIndex(!paused, kRecord);
    for (long control : { JVCameraControlTypeSnapshot, JVCameraControlTypeRecord, JVCameraControlTypeSound })
        m_fsControl->enableControl_isEnabled(control, !paused);
    labelTools();
}

void JVCameraCloudViewController::updateRecordState()
{
    bool recording = presenter()->isRecording();
    // False while recording, and also when nothing plays: a recording closed by the end of the
    // video leaves the other tools off, while one stopped in mid-play gives them back.
    bool free = !recording && presenter()->isPlaying();
    auto item = toolBarButtonItemWithName_action(recording ? "tool_recordon" : "tool_recordoff",
        &JVCameraCloudViewController::recordAction);
    item->setIdentifier(recording ? "jarvo_ipc_cloud_record_on" : "jarvo_ipc_cloud_record_off");
    m_controlBar->setItem_atIndex(item, kRecord);
    m_fsControl->setOn_forControl(recording, JVCameraControlTypeRecord);
    if (recording)
        m_recordingView->showInView_postion(view(), { JV_ScreenWidth() / 2, JV_NaviBarHeight() + 23 });
    else
        m_recordingView->hide();
    // While recording only the record button works.
    m_controlBar->enableButton_atIndex(free, kPause);
    m_controlBar->enableButton_atIndex(free, kSnapshot);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSnapshot, free);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSound, free);
    m_soundButton->setEnabled(free);
    m_fullScreenBtn->setEnabled(free);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypePause, free);
    labelTools();
}

void JVCameraCloudViewController::pauseAction()
{
    showRecordingAlert(weakly([](JVCameraCloudViewController& self, bool go) {
        if (!go)
            return;
        // One answer serves both pause and resume, because updatePauseState() asks the presenter
        // for the state it is now in. A failure leaves the buttons as they were.
        auto done = self.weakly([](JVCameraCloudViewController& page, const std::optional<NSError>& error) {
            if (error)
                page.toastError(error->localizedDescription());
            else
                page.updatePauseState();
        });
        // Read only after the recording question, since the state may change while it is open.
        if (self.presenter()->isPaused())
            self.presenter()->resumePlay(done);
        else
            self.presenter()->pausePlay(done);
    }));
}

void JVCameraCloudViewController::soundAction()
{
    // Both sound buttons show loading, and the answer ends it on both whether or not the change
    // worked.
    m_soundButton->startLoading();
    m_fsControl->startLoadingControl(JVCameraControlTypeSound);
    // The player answers on its link's queue; the page's views change on the main one.
    auto answered = weakly([](JVCameraCloudViewController& self, const std::optional<NSError>& error) {
        self.m_soundButton->stopLoading();
        self.m_fsControl->stopLoadingControl(JVCameraControlTypeSound);
        // The speaker's own failure says more to a user than the link's text.
        if (error)
            self.toastError(jv_localized("ipc_errmsg_speaker_failed"));
        else
            self.updateSoundState();
    });
    presenter()->mute(!presenter()->isMuted(), [answered](const std::optional<NSError>& error) {
        // The error is copied into the task: the reference may be gone by the time the main queue
        // runs it.
        DispatchQueue::main()->async([answered, error] { answered(error); });
    });
}

void JVCameraCloudViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

void JVCameraCloudViewController::snapAction()
{
    checkPhotoPermision(weakly([](JVCameraCloudViewController& self) {
        // The picture is saved when this returns true, so the latest thumbnail fetched next is the
        // new one.
        if (self.presenter()->snapShootToSandBoxAlbum())
            self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), false);
        else
            self.toastError(jv_localized("fail"));
    }));
}

void JVCameraCloudViewController::presentAlbumVC(UIButton& sender)
{
    // Hidden before the album opens, so the entrance is not still lying over the picture on
    // return.
    if (auto banner = sender.superview())
        m_albumFlash->hideFlashAlbumEntrance(banner->sharedFromThis<UIView>());
    jv_camera_pushDarkAlbum(*this, devId());
}

void JVCameraCloudViewController::recordAction()
{
    checkPhotoPermision(weakly([](JVCameraCloudViewController& self) {
        // Checked after the permission answer, which may come later than the tap, so the choice
        // follows the state at that moment.
        if (self.presenter()->isRecording())
            self.stopRecord();
        else
            self.startRecord();
    }));
}

void JVCameraCloudViewController::startRecord()
{
    presenter()->startRecordToSandBoxAlbum();
    // The start gives no result here, so the button follows what the presenter says: if no
    // recording began, it stays off.
    updateRecordState();
}

void JVCameraCloudViewController::stopRecord(std::function<void()> closed)
{
    // With nothing to stop, the caller's step runs right away, so callers need not check for a
    // recording themselves.
    if (!presenter()->isRecording()) {
        if (closed)
            closed();
        return;
    }
    m_controlBar->startLoadingAtIndex(kRecord);
    presenter()->stopRecordToSandBoxAlbum(weakly([closed](JVCameraCloudViewController& self, const std::optional<NSError>& error) {
        self.m_controlBar->stopLoadingAtIndex(kRecord);
        self.updateRecordState();
        if (error)
            self.toastError(error->localizedDescription());
        else
            self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
        // Runs after a failed stop too; otherwise the day change or pause waiting on it would
        // never go on.
        if (closed)
            closed();
    }));
}

void JVCameraCloudViewController::showRecordingAlert(std::function<void(bool)> decided)
{
    // Changing the day, the time or the event and pausing all pass through here first, as each
    // would cut a recording short. The answer is true to go ahead and false to leave things as
    // they are.
    jv_camera_askBeforeEndingRecording(presenter()->isRecording(), "pps_video_shift_tip",
        weakly([](JVCameraCloudViewController& self, std::function<void()> closed) { self.stopRecord(std::move(closed)); }),
        std::move(decided));
}

// --- Interruptions -----------------------------------------------------------------

void JVCameraCloudViewController::addNotifications()
{
    // Watched only between appearing and disappearing, so a page lying under another does not
    // start playing when the app returns.
    m_lifecycle.observe(sharedFromThis<JVCameraCloudViewController>(),
        weakly([](JVCameraCloudViewController& self) { self.didEnterBackground(); }),
        weakly([](JVCameraCloudViewController& self) { self.willEnterForeground(); }));
}

void JVCameraCloudViewController::removeNotifications() { m_lifecycle.stop(); }

void JVCameraCloudViewController::didEnterBackground()
{
    // The recording is stopped before the play that feeds it. Leaving the page and the back button
    // use this same path, not only the background.
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopPlay(nullptr);
    // Nothing plays now: the tools wait for the next start.
    enableAllControl(false);
}

void JVCameraCloudViewController::willEnterForeground()
{
    // Does nothing when there is nothing to play or a play is still running. A stopped or paused
    // one starts again through startPlay().
    if (!presenter()->couldPlay() || (presenter()->isPlaying() && !presenter()->isPaused()))
        return;
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    startPlay();
}

// Shown at the centre point of the picture, for failures of the tools; toastPageError() gives no
// point and serves the day and event requests.
void JVCameraCloudViewController::toastError(const std::string& text)
{
    JVCameraToastView::showError_inView_inPoint(text, view(), m_videoViewCenterPoint);
}

void JVCameraCloudViewController::toastPageError(const std::string& text) { JVCameraToastView::showError_inView(text, view()); }
