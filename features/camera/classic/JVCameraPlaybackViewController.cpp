/*
 * Plays a camera's SD card recordings one day at a time. startStream is the common entry for
 * appearing, retrying and being woken: it checks the card, wakes a sleeping camera, connects, and
 * asks for the chosen day's recordings. The answer fills the list and selects its first row, which
 * starts playback, and the first frame brings up the controls. m_wantedDay and m_askedDay keep day
 * requests in order, and m_playGeneration tells a replaced recording's end from the current one's.
 */
#include "features/camera/classic/JVCameraPlaybackViewController.h"

#include <algorithm>

#include "features/camera/classic/JVClassicCardSteps.h"
#include "features/camera/classic/JVClassicSDCard.h"
#include "features/camera/classic/JVClassicWakeHooks.h"
#include "features/camera/classic/JVClassicSliceTime.h"
#include "foundation/helpers/JVDispatch.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPlaybackViewController);
JV_INSTANCE_VARIABLES(JVCameraPlaybackViewController, m_mask, m_statusView, m_list, m_calendarView, m_dateBar,
    m_dateButton)

namespace {
constexpr const char* kPageAwakeDP = "149";
} // namespace

// Wraps f so that it gets the page by reference and does nothing once the page is gone; the locked
// pointer keeps the page alive while f runs. It needs a page already owned by a shared pointer, so
// it can't be used in the constructor or destructor. The return type is deduced, so this
// definition must stay above its users.
template<class F> auto JVCameraPlaybackViewController::weakly(F f)
{
    std::weak_ptr<JVCameraPlaybackViewController> weak = sharedFromThis<JVCameraPlaybackViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JVCameraPlaybackViewController::JVCameraPlaybackViewController() = default;

JVCameraPlaybackViewController::~JVCameraPlaybackViewController()
{
    cancelBackgroundDisconnect();
    removeNotification();
    // Two levels: m_formatRing points to a slot that may be empty, so the slot is tested before
    // the ring in it is hidden.
    if (*m_formatRing)
        (*m_formatRing)->hide();
}

void JVCameraPlaybackViewController::setCamera(std::shared_ptr<JarvoSmartCamera> camera)
{
    // Set the camera before anything asks for dpManager: the manager is built once, from the id
    // taken here, and then kept.
    m_camera = std::move(camera);
    if (m_camera)
        setDevId(m_camera->devId());
}

const std::shared_ptr<JarvoSmartCameraDPManager>& JVCameraPlaybackViewController::dpManager()
{
    // With an empty id nothing is built and null is returned; a later call tries again. Callers
    // therefore test the result.
    if (!m_dpManager && !devId().empty())
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(devId());
    return m_dpManager;
}

std::shared_ptr<JarvoSmartCameraStorage> JVCameraPlaybackViewController::sdCardManager()
{
    if (!m_sdCard && dpManager())
        m_sdCard = JarvoSmartCameraStorage::make(dpManager(), JarvoSmartCameraStorage::kSDCard);
    return m_sdCard;
}

// Creates the wake-up on first use. Code that only cancels it or passes on a report tests m_wakeUp
// instead, so that it doesn't create one for nothing.
JVClassicWakeUp& JVCameraPlaybackViewController::wakeUp()
{
    if (!m_wakeUp) {
        auto self = sharedFromThis<JVCameraPlaybackViewController>();
        m_wakeUp = std::make_unique<JVClassicWakeUp>(devId(), JVClassicWakeHooks(self), self);
    }
    return *m_wakeUp;
}

bool JVCameraPlaybackViewController::isShown() const
{
    // Appearing counts: a day picked while the push still runs plays.
    auto state = appearanceState();
    return state == UIViewControllerAppearance::Appearing || state == UIViewControllerAppearance::Appeared;
}

CGRect JVCameraPlaybackViewController::videoFrame() const
{
    double w = JV_ScreenWidth();
    // A 16:9 picture across the full width, under the navigation bar: a width of 320 gives a
    // height of 180.
    return { 0, JV_NaviBarHeight(), w, w * 9 / 16 };
}

// --- Screen -------------------------------------------------------------------------

void JVCameraPlaybackViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    setJv_topBarPopGestureType(*this, 0);
    initData();
    initView();
    // Comes last because a notification can run startStream, which uses the status view that
    // initView creates.
    registNotification();
}

void JVCameraPlaybackViewController::initData()
{
    setPortrait(true);
    m_isMaskCtrHidden = false;
}

JVNavigationBarItemPtr JVCameraPlaybackViewController::leftBackItemWhenNormal()
{
    auto back = jv_naviPresentBackItem(*this);
    if (back)
        back->setNormalTintColor(UIColor::whiteColor());
    return back;
}

void JVCameraPlaybackViewController::setUpNav()
{
    setJv_topBarBackgroundColor(*this, JV_HexColor(0x161823));
    setJv_topBarSeparatorAlpha(*this, 0);
    if (auto back = leftBackItemWhenNormal())
        setJv_topBarBackItem(*this, back);
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    std::string name = model ? model->name() : std::string();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(name).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    }));
}

void JVCameraPlaybackViewController::initView()
{
    view()->setBackgroundColor(JV_HexColor(0x161823));
    view()->setClipsToBounds(true);
    setUpNav();
    CGRect video = videoFrame();
    double w = JV_ScreenWidth(), h = JV_ScreenHeight();

    m_mask = std::make_shared<JVCameraPlaybackMaskView>(video);
    m_mask->pause(false);
    // Hidden until camera_didReceiveFirstFrame shows it, so there are no controls over an empty
    // picture.
    m_mask->setHidden(true);
    m_mask->addMuteTarget(weakly([](JVCameraPlaybackViewController& self) { self.muteAction(); }));
    m_mask->addFullScreenTarget(weakly([](JVCameraPlaybackViewController& self, bool full) { self.fullScreenAction(full); }));
    m_mask->addPlayTarget(weakly([](JVCameraPlaybackViewController& self) { self.playOrPauseAction(); }));
    m_mask->addSingleTapTarget(weakly([](JVCameraPlaybackViewController& self) { self.singleTapAction(); }));
    // The order of adding is the stacking order: the status view goes above the mask, so its retry
    // button stays reachable. The video is later inserted at index 0, behind both.
    view()->addSubview(m_mask);

    m_statusView = std::make_shared<JVCameraStatusView>(CGRect { 0, 0, w, 100 });
    m_statusView->setCenter({ video.origin.x + video.size.width / 2, video.origin.y + video.size.height / 2 });
    m_statusView->setHidden(true);
    // Retry runs the whole road again, whichever step failed. After a failed playback it therefore
    // reloads the day and starts with its first recording.
    m_statusView->setRetryBlock(weakly([](JVCameraPlaybackViewController& self) { self.startStream(); }));
    view()->addSubview(m_statusView);

    double barTop = video.origin.y + video.size.height + kGap;
    m_dateBar = std::make_shared<UIView>();
    m_dateBar->setFrame({ 0, barTop, w, kDateBarHeight });
    m_dateBar->setBackgroundColor(UIColor::whiteColor());
    m_dateButton = std::make_shared<UIButton>();
    m_dateButton->setFrame({ (w - 100) / 2, 0, 100, kDateBarHeight });
    m_dateButton->setImage(jv_ipc_panel_imageNamed("jv_camera_down_icon"), UIControlStateNormal);
    m_dateButton->setTitle(m_calendar.getDayString(), UIControlStateNormal);
    m_dateButton->setTitleColor(JV_HexColor(0x494947), UIControlStateNormal);
    m_dateButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // In the 100-point button a left inset of 85 leaves 15 points at the right edge for the arrow;
    // the title's inset of -25 moves the text left, away from it.
    m_dateButton->setImageEdgeInsets({ 0, 85, 0, 0 });
    m_dateButton->setTitleEdgeInsets({ 0, -25, 0, 0 });
    m_dateButton->setAccessibilityIdentifier("jarvo_ipc_playback_date");
    m_dateButton->addTarget(weakly([](JVCameraPlaybackViewController& self, UIControl&) { self.calendarAction(); }),
        UIControlEventTouchUpInside);
    m_dateBar->addSubview(m_dateButton);
    auto line = std::make_shared<UIView>();
    // One physical pixel in points: a scale of 3 gives a third of a point. The lower bound of 1
    // also keeps a scale of 0 from dividing by zero.
    double pixel = 1 / std::max(1.0, double(UIScreen::mainScreen()->scale()));
    line->setFrame({ 0, 47.5, w, pixel });
    line->setBackgroundColor(JV_HexColor(0x2D2D2D));
    m_dateBar->addSubview(line);
    view()->addSubview(m_dateBar);

    double listTop = barTop + kDateBarHeight;
    // The list takes what is left under the date bar; on a screen shorter than that its height is
    // 0, not negative.
    m_list = std::make_shared<JVCameraRecordListView>(CGRect { 0, listTop, w, std::max(0.0, h - listTop) });
    m_list->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));
    m_list->setDelegate(sharedFromThis<JVCameraPlaybackViewController>());
    view()->addSubview(m_list);

    m_calendarView = std::make_shared<JVCameraCalendarView>();
    m_calendarView->setDataSource(sharedFromThis<JVCameraPlaybackViewController>());
    m_calendarView->setDelegate(sharedFromThis<JVCameraPlaybackViewController>());
    view()->addSubview(m_calendarView);
}

void JVCameraPlaybackViewController::viewDidAppear(bool animated)
{
    JVBaseCameraViewController::viewDidAppear(animated);
    auto self = sharedFromThis<JVCameraPlaybackViewController>();
    // Observers are added at each appearance and removed in viewWillDisappear, so the two must
    // stay paired. They are in place before startStream below, whose events would otherwise be
    // missed.
    if (m_camera)
        m_camera->addObserver(self);
    if (dpManager())
        dpManager()->addObserver(self);
    // The swipe back is off while this page shows. The recognizer belongs to the navigation
    // controller, which other pages share, so viewWillDisappear must turn it on again.
    if (auto nav = navigationController())
        if (auto pop = nav->interactivePopGestureRecognizer())
            pop->setEnabled(false);
    startStream();
}

void JVCameraPlaybackViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    auto self = sharedFromThis<JVCameraPlaybackViewController>();
    if (m_wakeUp)
        m_wakeUp->cancel();
    if (m_camera) {
        // The video view is the camera's, not the page's, so it is taken out of this page's view
        // here; resetVideoView puts it back when playback starts.
        if (auto video = m_camera->videoView())
            video->removeFromSuperview();
        m_camera->removeObserver(self);
        m_camera->stopPlayback();
    }
    // Uses the member, not dpManager(), which would create a manager just to remove an observer
    // from it.
    if (m_dpManager)
        m_dpManager->removeObserver(self);
    portraitAction();
    if (auto nav = navigationController())
        if (auto pop = nav->interactivePopGestureRecognizer())
            pop->setEnabled(true);
}

void JVCameraPlaybackViewController::layoutForPortrait() { layoutForOrientation(true); }
void JVCameraPlaybackViewController::layoutForLandscap() { layoutForOrientation(false); }

void JVCameraPlaybackViewController::layoutForOrientation(bool portrait)
{
    setJv_topBarHidden(*this, !portrait);
    m_dateBar->setHidden(!portrait);
    m_list->setHidden(!portrait);
    placeVideo(portrait ? videoFrame() : view()->bounds(), !portrait);
}

void JVCameraPlaybackViewController::placeVideo(const CGRect& frame, bool fullScreen)
{
    // Moves the video only while it hangs in this page's view; under another parent its frame is
    // not this page's to set. Its subviews are resized by hand to fill the new frame.
    if (m_camera)
        if (auto video = m_camera->videoView(); video && video->superview().get() == view().get()) {
            video->setFrame(frame);
            for (const auto& sub : video->subviews())
                sub->setFrame({ 0, 0, frame.size.width, frame.size.height });
        }
    m_statusView->setCenter({ frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2 });
    m_mask->setFullScreen(fullScreen, frame);
}

void JVCameraPlaybackViewController::viewWillTransitionToSize(CGSize size,
    const std::shared_ptr<UIViewControllerTransitionCoordinator>& coordinator)
{
    JVBaseCameraViewController::viewWillTransitionToSize(size, coordinator);
    // Without a coordinator there is no transition to run beside, and nothing is moved here.
    if (!isViewLoaded() || !coordinator)
        return;
    // The bar is hidden for a turn in either direction and returns only in the completion block,
    // once a turn to portrait has ended.
    setJv_topBarHidden(*this, true);
    // 390 by 844 is portrait and 844 by 390 is not; equal sides count as landscape.
    const bool portrait = size.width < size.height;
    m_dateBar->setHidden(!portrait);
    m_list->setHidden(!portrait);
    std::weak_ptr<JVCameraPlaybackViewController> weak = weakFromThis<JVCameraPlaybackViewController>();
    coordinator->animateAlongsideTransition(
        [weak, portrait](UIViewControllerTransitionCoordinatorContext&) {
            if (auto self = weak.lock())
                self->placeVideo(portrait ? self->videoFrame() : CGRect { 0, 0, JV_ScreenWidth(), JV_ScreenHeight() }, !portrait);
        },
        [weak, portrait](UIViewControllerTransitionCoordinatorContext&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The flag changes only after the turn, so isPortrait gives the old orientation while
            // the animation runs.
            self->setPortrait(portrait);
            if (portrait)
                setJv_topBarHidden(*self, false);
        });
}

void JVCameraPlaybackViewController::registNotification()
{
    // Dropping the old tokens first lets this be called again without one notification running its
    // handler twice.
    removeNotification();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVCameraPlaybackViewController>();
    m_tokens.push_back(center.addObserver(self, UIApplicationDidEnterBackgroundNotification,
        weakly([](JVCameraPlaybackViewController& page, const NSNotification&) { page.didEnterBackground(); })));
    m_tokens.push_back(center.addObserver(self, "JarvoSmartCameraCouldStartNotification",
        weakly([](JVCameraPlaybackViewController& page, const NSNotification&) { page.startStream(); })));
}

void JVCameraPlaybackViewController::removeNotification()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

// --- Stream -------------------------------------------------------------------------

void JVCameraPlaybackViewController::startStream()
{
    // Comes before the checks, so even a call that returns early stops a pending background
    // disconnect. Otherwise the timer could cut the link after the user is back.
    cancelBackgroundDisconnect();
    if (!m_camera || !checkSDCardAvailable())
        return;
    // A connect already under way is left alone; a second call doesn't start another.
    if (m_camera->isConnecting())
        return;
    auto dp = dpManager();
    // Only a camera that has the wake point and doesn't report itself awake is woken; others
    // connect at once. After the wake, wakeUpCameraAwake comes back here and runs the checks
    // again.
    if (dp && dp->isSupportDP(kPageAwakeDP) && !dp->valueForDP(kPageAwakeDP).boolValue())
        return awakenAction();
    connect(weakly([](JVCameraPlaybackViewController& self) {
        // The connection can take a while, and the page may have been left meanwhile. Loading the
        // day then would start playback behind another page.
        if (!self.m_camera || !self.isShown())
            return;
        // The live picture and any earlier recording are stopped before the day is loaded, since
        // its answer starts a new playback.
        if (self.m_camera->isPreviewing())
            self.m_camera->stopPreview();
        if (self.m_camera->isPlaybacking())
            self.m_camera->stopPlayback();
        self.m_statusView->stopLoading();
        // The day comes from m_calendar, so a retry or a return to the page loads the day the user
        // last picked.
        auto [year, month, day] = self.m_calendar.getDay();
        self.getRecordPeriods(year, month, day);
    }),
        weakly([](JVCameraPlaybackViewController& self, const NSError&) {
            if (self.m_camera)
                self.cameraDidDisconnected(*self.m_camera);
        }));
}

// Has three outcomes. Without a camera failure runs, and with a link already up success runs, both
// before this returns; otherwise the spinner starts and the camera's answer comes later. Callers
// must be ready for their callback to run during the call.
void JVCameraPlaybackViewController::connect(std::function<void()> success, std::function<void(const NSError&)> failure)
{
    if (!m_camera) {
        if (failure)
            failure(NSError("JVClassicPanelErrorDomain", 1, "no camera"));
        return;
    }
    if (m_camera->isConnected()) {
        if (success)
            success();
        return;
    }
    m_statusView->startLoadingWithTitle(jv_localized("ipc_errmsg_stream_connect"));
    // Calling an empty std::function throws, so missing callbacks are replaced with ones that do
    // nothing.
    m_camera->connect(success ? success : [] { }, failure ? failure : [](const NSError&) { });
}

bool JVCameraPlaybackViewController::checkSDCardAvailable()
{
    unsigned status = JVClassicShowCardState(sharedFromThis<JVCameraPlaybackViewController>());
    return JVClassicSDCard::pageMayPlay(status);
}

void JVCameraPlaybackViewController::doFormatAction() { JVClassicFormatCard(sharedFromThis<JVCameraPlaybackViewController>()); }

// Passes true without looking at the point again, because startStream comes here only after
// finding the camera not awake.
void JVCameraPlaybackViewController::awakenAction()
{
    // One wake command, then the camera's own "149" report, within a limit.
    wakeUp().start(JVClassicWakeUp::Road::Single, true);
}

void JVCameraPlaybackViewController::wakeUpWillWake()
{
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_awake"));
}

void JVCameraPlaybackViewController::wakeUpCameraAwake()
{
    m_statusView->stopLoading();
    startStream();
}

// The link is already up here, so startStream's connect can succeed at once and go on to the
// recordings.
void JVCameraPlaybackViewController::wakeUpDidConnect() { startStream(); }

void JVCameraPlaybackViewController::wakeUpDidFail()
{
    m_statusView->stopLoadingWithTitle(jv_localized("ipc_status_awake_failed"), JVCameraStatusViewStyleRetry);
}

void JVCameraPlaybackViewController::wakeUpConnectFailed(const NSError&)
{
    if (m_camera)
        cameraDidDisconnected(*m_camera);
}

void JVCameraPlaybackViewController::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    // The point matters only while a wake-up runs. A report at another time must not restart the
    // stream under a recording that plays.
    if (!dps.contains(kPageAwakeDP) || !m_wakeUp || !m_wakeUp->isAwaking())
        return;
    // A "still asleep" report can be one sent before the camera heard the
    // wake message: the wake-up waits on, within its limit, for "awake".
    if (!dps[kPageAwakeDP].boolValue())
        return;
    // A link that stayed up while the camera slept is not the wake-up's to
    // finish: the page goes on itself.
    bool linked = m_camera && m_camera->isConnected() && !m_camera->isConnecting();
    // The link's state was read above, before this call, so nothing the report sets off can change
    // that answer.
    m_wakeUp->awakeReported(true);
    if (linked)
        wakeUpCameraAwake();
}

// --- Recordings ---------------------------------------------------------------------

void JVCameraPlaybackViewController::getRecordPeriods(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (!m_camera)
        return;
    m_mask->setHidden(true);
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_stream"));
    // Only one request is out at a time, and the latest wish wins. If the 3rd is asked and the
    // user then picks the 4th and the 5th, the wish ends as the 5th; when the 3rd's answer comes
    // it is dropped and the 5th is asked. The 4th is never requested.
    m_wantedDay = { year, month, day };
    // Asked now, the day still out would be answered empty and show as a
    // day without recordings first.
    if (m_askedDay)
        return;
    askRecordPeriods(m_wantedDay);
}

// Needs a camera and no request still out; both callers check the camera first.
void JVCameraPlaybackViewController::askRecordPeriods(const Day& day)
{
    m_askedDay = day;
    auto [year, month, date] = day;
    auto when = JarvoSmartPlaybackDate::playbackDateWithYear_month_day(year, month, date);
    m_camera->recordTimeSliceWithPlaybackDate_complete(when, weakly([day](JVCameraPlaybackViewController& self, const Value& slices) {
        // Cleared before the early returns below. Left set, it would make getRecordPeriods take
        // the request as still out and never ask again.
        self.m_askedDay.reset();
        // Played after the page left, the day would run behind the panel
        // and stop its live picture; the return loads the day again.
        if (!self.isShown() || !self.m_camera)
            return;
        // day is a copy made when the request went out. The parameter can refer to m_wantedDay
        // itself, and a captured reference would then always compare equal and let an outdated
        // answer through.
        if (day != self.m_wantedDay)
            return self.askRecordPeriods(self.m_wantedDay);
        self.m_statusView->stopLoading();
        self.m_periods = JVCameraRecordModel::listFromSlices(slices);
        self.m_list->setDataSource(self.m_periods);
        // The list already has the empty result by now, so the rows of the previous day are gone
        // when the message appears.
        if (self.m_periods.empty()) {
            self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_playback_no_records_today"), JVCameraStatusViewStyleMessage);
            return;
        }
        auto first = NSIndexPath::indexPathForRow_inSection(0, 0);
        auto table = self.m_list->tableView();
        table->selectRowAtIndexPath_animated_scrollPosition(first, true, UITableViewScrollPosition::Top);
        // Selecting a row from code doesn't notify a table's delegate, so the handler is called by
        // hand. It leads to cameraRecordListView_didSelectedRecord and from there to playback.
        self.m_list->tableView_didSelectRowAtIndexPath(*table, first);
    }));
}

void JVCameraPlaybackViewController::cameraRecordListView_didSelectedRecord(JVCameraRecordListView&, const JVCameraRecordModel& record)
{
    playbackWithStartDate(record.startTime, record.endTime);
}

void JVCameraPlaybackViewController::playbackWithStartDate(double startDate, double stopDate)
{
    if (!m_camera)
        return;
    m_mask->setHidden(true);
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_stream"));
    // Back from the shifted dates with the offset the zone had at the
    // recording itself, so a record from before a summer-time change plays.
    auto zone = NSTimeZone::defaultTimeZone();
    // The casts drop any fraction of a second. Start is passed twice below, as the play position
    // and as the beginning of the recording, so it plays from its beginning.
    auto start = std::int64_t(JVClassicSliceTime::unshift(startDate, zone));
    auto stop = std::int64_t(JVClassicSliceTime::unshift(stopDate, zone));
    // Raised before the start, so an end event that noted the earlier number no longer matches:
    // with 4 noted and 5 current, the old end is ignored.
    ++m_playGeneration;
    m_camera->startPlaybackWithPlayTime(start, start, stop, weakly([](JVCameraPlaybackViewController& self) {
        // The picture is put in place here, but the mask stays hidden until the first frame
        // arrives.
        self.resetVideoView();
        self.m_statusView->stopLoading();
        self.m_mask->muteButton()->setEnabled(true);
    }),
        weakly([](JVCameraPlaybackViewController& self, const NSError&) {
            self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_status_stream_failed"), JVCameraStatusViewStyleRetry);
        }));
}

void JVCameraPlaybackViewController::resetVideoView()
{
    auto video = m_camera ? m_camera->videoView() : nullptr;
    if (!video)
        return;
    // The camera's view may still hang elsewhere or nowhere, so it is moved here. Index 0 keeps it
    // behind the mask and the status view.
    if (video->superview().get() != view().get()) {
        video->removeFromSuperview();
        view()->insertSubviewAtIndex(video, 0);
    }
    CGRect frame = isPortrait() ? videoFrame() : view()->bounds();
    video->setUserInteractionEnabled(false);
    video->setFrame(frame);
    for (const auto& sub : video->subviews())
        sub->setFrame({ 0, 0, frame.size.width, frame.size.height });
    // The cast gives null when there is no camera object or its view is of another type; scaling
    // and clearing are then skipped.
    if (auto picture = std::dynamic_pointer_cast<JarvoSmartEAGLView>(m_camera->camera() ? m_camera->camera()->videoView() : nullptr)) {
        picture->setScaleToFill(true);
        picture->jarvo_clear();
    }
}

// --- Controls -----------------------------------------------------------------------

void JVCameraPlaybackViewController::muteAction()
{
    if (!m_camera)
        return;
    // The old state is kept for both outcomes. For a muted camera, enableMute(false) is asked:
    // success ends the spinner with the sound-on icon, failure with the muted icon again.
    bool was = m_camera->isMuted();
    m_mask->startSoundLoading();
    m_camera->enableMute(!was, weakly([was](JVCameraPlaybackViewController& self) { self.m_mask->stopSoundLoading(!was); }),
        weakly([was](JVCameraPlaybackViewController& self, const NSError&) {
            self.showError(jv_localized("ipc_errmsg_speaker_failed"));
            self.m_mask->stopSoundLoading(was);
        }));
}

// The camera's own state picks the direction, and the big play button changes only on its answer.
// A failed resume shows the button again and a failed pause hides it, so it matches what the
// camera still does.
void JVCameraPlaybackViewController::playOrPauseAction()
{
    if (!m_camera)
        return;
    if (m_camera->isPlaybackPuased()) {
        m_camera->resumePlayback(weakly([](JVCameraPlaybackViewController& self) { self.m_mask->pause(false); }),
            weakly([](JVCameraPlaybackViewController& self, const NSError&) {
                self.m_mask->pause(true);
                self.showError(jv_localized("ipc_errmsg_record_play_failed"));
            }));
        return;
    }
    m_camera->pausePlayback(weakly([](JVCameraPlaybackViewController& self) { self.m_mask->pause(true); }),
        weakly([](JVCameraPlaybackViewController& self, const NSError&) {
            self.m_mask->pause(false);
            self.showError(jv_localized("ipc_errmsg_record_pause_failed"));
        }));
}

void JVCameraPlaybackViewController::singleTapAction()
{
    if (isPortrait())
        return;
    // Only the exit and sound buttons fade; the full-screen button is already hidden by
    // setFullScreen in this mode.
    m_isMaskCtrHidden = !m_isMaskCtrHidden;
    m_mask->hideExitControl(m_isMaskCtrHidden, true);
    m_mask->hideMuteControl(m_isMaskCtrHidden, true);
}

void JVCameraPlaybackViewController::fullScreenAction(bool fullScreen)
{
    if (fullScreen)
        landscapAction();
    else
        portraitAction();
}

void JVCameraPlaybackViewController::calendarAction()
{
    view()->bringSubviewToFront(m_calendarView.get());
    m_calendarView->show(m_calendar.currentDate());
}

std::optional<bool> JVCameraPlaybackViewController::calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&,
    std::int64_t, std::int64_t, std::int64_t day)
{
    // The result always holds a value: it is false while the list is still awaited, not an empty
    // optional. Year and month are unused because the list holds the days of a single month.
    return m_playBackDays && std::find(m_playBackDays->begin(), m_playBackDays->end(), int(day)) != m_playBackDays->end();
}

void JVCameraPlaybackViewController::calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month)
{
    if (!m_camera)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    // Forgets the old month's days at once, so they don't mark the new month while its answer is
    // awaited.
    m_playBackDays.reset();
    auto done = weakly([](JVCameraPlaybackViewController& self, const std::vector<int>& days) {
        JXProgressUtils::hideHUDForView(self.view(), false);
        self.m_playBackDays = days;
        if (auto grid = self.m_calendarView->collectionView())
            grid->reloadData();
    });
    // Failure runs the same handler with an empty list, so the progress display closes and the
    // grid is drawn without marks instead of waiting on.
    m_camera->playbackDaysInYear_month(unsigned(year), unsigned(month), done,
        [done](const NSError&) { done(std::vector<int> {}); });
}

void JVCameraPlaybackViewController::calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t year,
    std::int64_t month, std::int64_t day, const NSDate& date)
{
    m_calendarView->hide();
    // Set before the title, which is read from m_calendar. startStream reads the same date, so a
    // later retry stays on this day.
    m_calendar.setCurrentDate(date);
    m_dateButton->setTitle(m_calendar.getDayString(), UIControlStateNormal);
    getRecordPeriods(std::int32_t(year), std::int32_t(month), std::int32_t(day));
}

// --- Events -------------------------------------------------------------------------

void JVCameraPlaybackViewController::cameraDidDisconnected(JarvoSmartCamera&)
{
    // The sound button is of no use without a link; it is enabled again when playback starts or
    // the first frame arrives.
    m_mask->muteButton()->setEnabled(false);
    m_statusView->stopLoadingWithTitle(jv_localized("ipc_errmsg_stream_connectfail"), JVCameraStatusViewStyleRetry);
}

void JVCameraPlaybackViewController::camera_didReceiveFirstFrame(JarvoSmartCamera& camera, const UIImagePtr&)
{
    m_mask->setHidden(false);
    m_mask->muteButton()->setEnabled(true);
    // The icon is taken from the camera here, since the mask starts out muted whatever the
    // camera's state is.
    m_mask->mute(camera.isMuted());
}

void JVCameraPlaybackViewController::camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t)
{
    // The end of a record the user has since replaced says nothing about
    // the one that plays now.
    jv_async_on_main(weakly([generation = m_playGeneration](JVCameraPlaybackViewController& self) {
        // The number was noted when the end was reported, and this runs later on the main queue. A
        // recording started in between has raised it, and a camera that plays again also makes the
        // report outdated.
        if (generation != self.m_playGeneration || (self.m_camera && self.m_camera->isPlaybacking()))
            return;
        self.m_mask->muteButton()->setEnabled(false);
        if (self.m_camera)
            if (auto picture = std::dynamic_pointer_cast<JarvoSmartEAGLView>(
                    self.m_camera->camera() ? self.m_camera->camera()->videoView() : nullptr))
                picture->jarvo_clear();
        self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_video_end"), JVCameraStatusViewStyleMessage);
    }));
}

void JVCameraPlaybackViewController::showError(const std::string& text)
{
    // Shown only while this page is on top, so a late failure doesn't put its message over another
    // page.
    if (JV_TopViewController().get() != this || text.empty())
        return;
    JXProgressUtils::show(text, "", nullptr, 2, nullptr);
}

void JVCameraPlaybackViewController::didEnterBackground()
{
    // Playback stops at once, but the link stays up for kBackgroundDisconnectDelay, so a short
    // absence needs no new connect.
    if (m_camera)
        m_camera->stopPlayback();
    // Ends an earlier timer first; overwriting the pointer would leave that one running, out of
    // reach of a later cancel.
    cancelBackgroundDisconnect();
    m_backgroundTimer = NSTimer::scheduledTimer(kBackgroundDisconnectDelay, false,
        weakly([](JVCameraPlaybackViewController& self) { self.disConnectInBackground(); }));
}

void JVCameraPlaybackViewController::disConnectInBackground()
{
    m_backgroundTimer.reset();
    if (m_camera)
        m_camera->disConnect();
}

void JVCameraPlaybackViewController::cancelBackgroundDisconnect()
{
    // The run loop keeps a scheduled timer alive, so dropping the pointer alone would not stop it
    // from firing.
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer.reset();
}
