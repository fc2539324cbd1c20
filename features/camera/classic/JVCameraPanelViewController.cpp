/*
 * Runs the classic camera page, which shows either the live picture or recorded playback, as
 * m_isPreview says. startStream() checks the device, then wakes or connects the camera, and
 * startPlay() picks the mode. Camera answers come late, so callbacks test m_isPreview,
 * m_previewAttempt or m_playGeneration before they change the page. Appearing subscribes and
 * starts the stream, disappearing stops it, and leaving by the back button also drops the
 * connection. During a recording, changing mode, going back or opening settings first passes
 * showRecordingAlert().
 */
#include "features/camera/classic/JVCameraPanelViewController.h"

#include <algorithm>

#include "features/camera/classic/JVClassicSDCard.h"
#include "features/camera/classic/JVClassicWakeHooks.h"
#include "features/camera/classic/JVSelectBellTypeView.h"
#include "foundation/helpers/JVDispatch.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraPanelViewController);
JV_INSTANCE_VARIABLES(JVCameraPanelViewController, m_statusView, m_segmented, m_recodingView, m_pages, m_mask,
    m_timeLine, m_calendarView, m_daySelect, m_ptzView, m_bellView, m_videoHost, m_tabs, m_previewGrid, m_playbackGrid,
    m_wakeButton, m_electricityView, m_weatherView, m_timeLabel)

JVCameraPanelViewController::JVCameraPanelViewController() = default;

JVCameraPanelViewController::~JVCameraPanelViewController()
{
    // clear() may have done both already; each does nothing when there is no timer or token left.
    cancelBackgroundDisconnect();
    removeNotification();
}

// --- The camera ---------------------------------------------------------------------

const std::shared_ptr<JarvoSmartCamera>& JVCameraPanelViewController::camera()
{
    // Made on first use, and null while the page has no device id, so callers must test it. Code
    // that should not bring a camera into being, such as the teardown after clear() has reset it,
    // reads m_camera instead.
    if (!m_camera && !devId().empty())
        m_camera = JarvoSmartCamera::initWithDeviceId(devId());
    return m_camera;
}

std::shared_ptr<JarvoSmartCamera> JVCameraPanelViewController::currentCamera() const
{
    // The cast lets a const caller trigger the creation on first use in camera().
    return const_cast<JVCameraPanelViewController*>(this)->camera();
}

const std::shared_ptr<JarvoSmartCameraDPManager>& JVCameraPanelViewController::dpManager()
{
    if (!m_dpManager && !devId().empty())
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(devId());
    return m_dpManager;
}

JVClassicWakeUp& JVCameraPanelViewController::wakeUp()
{
    // Built on demand, since sharedFromThis() needs the page to be held by a shared pointer, which
    // is not yet so in the constructor. clear() tests m_wakeUp itself, so it never builds one just
    // to cancel it.
    if (!m_wakeUp) {
        auto self = sharedFromThis<JVCameraPanelViewController>();
        m_wakeUp = std::make_unique<JVClassicWakeUp>(devId(), JVClassicWakeHooks(self), self);
    }
    return *m_wakeUp;
}

// Set by whoever opened the page. A doorbell page turns the sound on once live and goes back to
// the root page.
bool JVCameraPanelViewController::isDoorbell() const { return userInfo()["type"].stringValue() == "doorbell"; }

bool JVCameraPanelViewController::isKavriDevice()
{
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    return model && model->uiName() == "KAVRICamera";
}

bool JVCameraPanelViewController::isPlaybackWithListView()
{
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    // True for the Kavri device too. In this case initView() builds no tabs, scroll pages or
    // playback grid, which is why those pointers are tested for null elsewhere.
    return (model && model->uiName() == "CameraPbList") || isKavriDevice();
}

bool JVCameraPanelViewController::isTwoWayTalk()
{
    return JarvoSmartCameraService::sharedService().audioModeForCamera(devId()) == 2;
}

// --- Screen -------------------------------------------------------------------------

CGRect JVCameraPanelViewController::videoFrame() const
{
    // A 16:9 picture across the full width, just under the bar: 400 points wide gives 225 high.
    double w = JV_ScreenWidth();
    return { 0, JV_NaviBarHeight(), w, w * 9 / 16 };
}

void JVCameraPanelViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    // No back swipe: it would turn the screen upright under a full-screen
    // picture and bypass the recording guard of the back button.
    setJv_topBarPopGestureType(*this, 0);
    upgradeFirmwareCheckAuto();
    initView();
    // Follows initView() because the reading comes back through device_signal(), which writes to
    // m_mask.
    getSignal();
    updatePowerMode();
}

// Builds the views from back to front, so the order of the addSubview calls decides what covers
// what. Needs the page to be held by a shared pointer, as it makes itself the delegate of several
// views.
void JVCameraPanelViewController::initView()
{
    view()->setBackgroundColor(JV_HexColor(0x161823));
    view()->setClipsToBounds(true);
    setUpNav();
    m_videoHost = std::make_shared<UIView>();
    m_videoHost->setBackgroundColor(UIColor::blackColor());
    m_videoHost->setAccessibilityIdentifier("jarvo_ipc_video");
    view()->addSubview(m_videoHost);

    m_electricityView = std::make_shared<JVLowPowerElectricityView>(CGRect {});
    m_electricityView->setHidden(!isWirelessElectricityDevice());
    view()->addSubview(m_electricityView);
    updatePowerMode();
    if (isWirelessElectricityDevice())
        updateBattery(dpManager()->valueForDP("145").intValue());

    if (isShowWeatherView()) {
        // Left empty when the camera lacks the DP, so a reading that does not exist differs from a
        // real 0.
        std::optional<std::int64_t> t, h;
        if (dpManager()->isSupportDP("142"))
            t = dpManager()->valueForDP("142").intValue();
        if (dpManager()->isSupportDP("143"))
            h = dpManager()->valueForDP("143").intValue();
        m_weatherView = std::make_shared<JVCameraWeatherView>(CGRect {}, t, h);
        view()->addSubview(m_weatherView);
    }

    m_wakeButton = std::make_shared<UIButton>();
    m_wakeButton->setTitle(jv_localized("ipc_panel_monitor_awake"), UIControlStateNormal);
    m_wakeButton->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_wakeButton->setTitleColor(JV_HexColor(0x1585FB), UIControlStateNormal);
    m_wakeButton->layer()->setBorderWidth(0.5);
    m_wakeButton->layer()->setBorderColor(JV_HexColor(0x1585FB));
    m_wakeButton->layer()->setCornerRadius(20);
    m_wakeButton->setClipsToBounds(true);
    m_wakeButton->setAccessibilityIdentifier("jarvo_ipc_awake");
    m_wakeButton->setHidden(true);
    m_wakeButton->addTarget(weakly([](JVCameraPanelViewController& self, UIControl&) { self.awakenAction(); }),
        UIControlEventTouchUpInside);
    view()->addSubview(m_wakeButton);

    // Over the video: sound, talk, definition, full screen and the gestures.
    m_mask = std::make_shared<JVCameraPreviewMaskView>(videoFrame());
    m_mask->setDelegate(sharedFromThis<JVCameraPanelViewController>());
    m_mask->setMuted(true);
    m_mask->setHD(true);
    m_mask->setMicOn(false);
    m_mask->setShowSignal(true);
    m_mask->hideMicButton(true);
    // Nothing over the video can be used until enableAllOperation() runs, after the stream has
    // started.
    m_mask->setAllButtonEnable(false);
    view()->addSubview(m_mask);
    buildPlaybackViews();
    m_recodingView = std::make_shared<JVCameraRecodingView>();
    view()->addSubview(m_recodingView);
    // The mask and playback views were added later and would cover the wake button. The status
    // view, added next, still lies above it.
    view()->bringSubviewToFront(m_wakeButton.get());

    m_statusView = std::make_shared<JVCameraStatusView>(CGRect { 0, 0, JV_ScreenWidth(), 100 });
    m_statusView->setHidden(true);
    // A retry goes through the whole of startStream(), with its online check and connection, not
    // just the last step that failed.
    m_statusView->setRetryBlock(weakly([](JVCameraPanelViewController& self) { self.startStream(); }));
    view()->addSubview(m_statusView);

    auto self = sharedFromThis<JVCameraPanelViewController>();
    m_previewGrid = std::make_shared<JVCameraPreviewGridView>(CGRect {}, 3);
    m_previewGrid->setDelegate(self);
    m_previewGrid->setItems(previewGridViewItems());
    if (isPlaybackWithListView()) {
        view()->addSubview(m_previewGrid);
    } else {
        buildTabs();
        m_pages = std::make_shared<UIScrollView>();
        m_pages->setPagingEnabled(true);
        m_pages->setBounces(false);
        m_pages->setShowsHorizontalScrollIndicator(false);
        m_pages->setShowsVerticalScrollIndicator(false);
        m_pages->setBackgroundColor(UIColor::whiteColor());
        m_pages->setDelegate(self);
        m_pages->addSubview(m_previewGrid);
        m_playbackGrid = std::make_shared<JVCameraPreviewGridView>(CGRect {}, 2);
        m_playbackGrid->setDelegate(self);
        m_playbackGrid->setItems(JVClassicFunctions::playbackItems(hasCloudStorage()));
        m_playbackGrid->setAllButtonEnable(false);
        // Must follow the call that disables all buttons, which would otherwise shut the cloud
        // button again.
        keepCloudOpen();
        m_pages->addSubview(m_playbackGrid);
        view()->addSubview(m_pages);
    }
    // Prepared here but not yet in any view; viewDidAppear() adds it if a chime still has to be
    // chosen.
    m_bellView = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, JV_ScreenWidth(), JV_ScreenHeight() });
    m_bellView->setDevId(devId());
    m_bellView->setDpManager(dpManager());
    m_bellView->setDevice(smartDevice());
    // Last, because it uses most of the views without testing them for null.
    layoutViews();
}

void JVCameraPanelViewController::buildTabs()
{
    m_segmented = std::make_shared<JVCameraSegmentedControl>();
    m_segmented->setDelegate(sharedFromThis<JVCameraPanelViewController>());
    // The same object under two names: layoutViews() places m_tabs, while the selected index is
    // set through m_segmented.
    m_tabs = m_segmented;
    view()->addSubview(m_tabs);
}

void JVCameraPanelViewController::layoutViews()
{
    // Places everything for the current orientation and mode, and may be called again at any time
    // after initView(). In landscape the video takes the whole view, and the method returns before
    // it reaches the grids.
    double w = JV_ScreenWidth();
    CGRect screen = UIScreen::mainScreen()->bounds();
    bool portrait = isPortrait();
    CGRect whole = view()->bounds();
    CGRect video = portrait ? videoFrame() : CGRect { 0, 0, whole.size.width, whole.size.height };
    m_videoHost->setFrame(video);
    // The renderer is sized only while it sits in m_videoHost: viewWillDisappear() takes it out
    // and resetVideoView() puts it back. Its subviews are sized by hand as well.
    if (m_camera && m_camera->videoView() && m_camera->videoView()->superview().get() == m_videoHost.get()) {
        m_camera->videoView()->setFrame({ 0, 0, video.size.width, video.size.height });
        for (const auto& sub : m_camera->videoView()->subviews())
            sub->setFrame({ 0, 0, video.size.width, video.size.height });
    }
    m_statusView->setFrame(video);
    m_statusView->setNeedsLayout();
    m_mask->setFrame(video);
    layoutTimeLine();
    // 73 and 20 are half of 146 and 40, which centres the button on the video.
    m_wakeButton->setFrame({ video.origin.x + video.size.width / 2 - 73, video.origin.y + video.size.height / 2 - 20, 146, 40 });
    double band = video.origin.y + video.size.height;
    double bottom = screen.size.height;
    m_electricityView->setFrame({ 0, band, w, kBandHeight });
    if (m_weatherView)
        m_weatherView->setFrame({ 0, band, w, kBandHeight });
    if (m_weatherView && !m_electricityView->isHidden()) {
        // Both readouts share the band: battery left, weather right.
        m_electricityView->setFrame({ 0, band, w / 2, kBandHeight });
        m_weatherView->setFrame({ w / 2, band, w / 2, kBandHeight });
    }
    m_timeLabel->setFrame({ w / 2 - 37.5, band - 8 - 28, 75, 28 });
    m_recodingView->setFrame({ 0, band, w, kBandHeight });
    // Shown, the pad sits under the band, where its own slide puts it.
    m_ptzView->setFrame({ 0, band + kBandHeight, w, std::max(0.0, bottom - band - kBandHeight) });
    double gridTop = band + kBandHeight;
    // The list may hold null entries: there are no tabs or pages on a list-view device, and no
    // weather view unless it is shown.
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_tabs, m_pages, m_previewGrid, m_electricityView,
             m_weatherView })
        if (v && !portrait)
            v->setHidden(true);
    if (!portrait)
        return;
    if (isPlaybackWithListView()) {
        m_previewGrid->setHidden(false);
        // A list-view device has a single grid, which takes all the room below the band.
        m_previewGrid->setFrame({ 0, gridTop, w, std::max(0.0, bottom - gridTop) });
        return;
    }
    m_tabs->setHidden(false);
    m_pages->setHidden(false);
    m_tabs->setFrame({ 0, gridTop, w, kTabsHeight });
    double pagesTop = gridTop + kTabsHeight;
    double pagesHeight = std::max(0.0, bottom - pagesTop);
    m_pages->setFrame({ 0, pagesTop, w, pagesHeight });
    // Two pages side by side: live at x 0, playback at x w.
    m_pages->setContentSize({ 2 * w, pagesHeight });
    m_previewGrid->setHidden(false);
    m_previewGrid->setFrame({ 0, 0, w, pagesHeight });
    m_playbackGrid->setFrame({ w, 0, w, pagesHeight });
    // The mode's page stays in view after a turn or a size change, but a
    // finger on the pages keeps them where it puts them.
    if (!m_pages->isTracking() && !m_pages->isDragging() && !m_pages->isDecelerating())
        m_pages->setContentOffset({ m_isPreview ? 0 : w, 0 });
    // The recording badge uses the same band, so battery and weather give way to it while a
    // recording runs, and are also hidden in playback.
    bool readouts = m_isPreview && !(m_camera && m_camera->isRecording());
    m_electricityView->setHidden(!(readouts && isWirelessElectricityDevice()));
    if (m_weatherView)
        m_weatherView->setHidden(!readouts);
}

void JVCameraPanelViewController::layoutForPortrait()
{
    setJv_topBarHidden(*this, false);
    // The talk button over the video belongs to full screen only; layoutForLandscap() shows it if
    // the camera supports talk.
    m_mask->hideMicButton(true);
    m_mask->hideHDButton(!m_isPreview);
    m_mask->setFullScreen(false);
    m_videoScaled = 1;
    m_videoOffset = { 0, 0 };
    layoutViews();
}

void JVCameraPanelViewController::layoutForLandscap()
{
    setJv_topBarHidden(*this, true);
    m_mask->hideHDButton(true);
    // With no camera yet, talk counts as unsupported and the button stays hidden.
    m_mask->hideMicButton(!(m_camera && m_camera->isSupportTalk()));
    m_mask->setFullScreen(true);
    layoutViews();
}

void JVCameraPanelViewController::setUpNav()
{
    setJv_topBarBackgroundColor(*this, JV_HexColor(0x161823));
    setJv_topBarSeparatorAlpha(*this, 0);
    if (auto back = jv_naviPresentBackItem(*this)) {
        back->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(*this, back);
    }
    refreshGatewayName();
    // A picture, not a word: a long name keeps more of its room beside it.
    auto more = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalImage(jv_ipc_panel_imageNamed("jvsmart_more")).normalTintColor(UIColor::whiteColor());
    });
    more->setAccessibilityIdentifier("jarvo_ipc_settings");
    more->setAccessibilityLabel(jv_localized("ipc_panel_settings"));
    setJv_topBarRightItems(*this, { more });
}

void JVCameraPanelViewController::refreshGatewayName()
{
    // Call it again whenever m_isPreview or the day changes, because the bar's centre item is made
    // anew from both. Without a device model the live title is empty.
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    if (!m_isPreview && m_daySelect) {
        // The playback page's title is its day bar.
        m_daySelect->setItem(m_calendar.getDayString());
        m_titleItem = JVNavigationBarItem::itemWithCustomView(m_daySelect);
    } else {
        std::string title = model ? model->name() : std::string();
        m_titleItem = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
            make.normalTitle(title).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
                .userInteractionEnabled(false);
        });
    }
    setJv_topBarCenterItem(*this, m_titleItem);
}

// --- Appearing ----------------------------------------------------------------------

void JVCameraPanelViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    auto self = sharedFromThis<JVCameraPanelViewController>();
    // Observers are added before startStream(), so that even an answer given at once reaches the
    // page.
    if (camera())
        camera()->addObserver(self);
    if (dpManager())
        dpManager()->addObserver(self);
    registNotification();
    // Runs on every appearance. Disappearing stops the stream but keeps the connection, so on
    // return connect() can succeed at once.
    startStream();
}

void JVCameraPanelViewController::viewDidAppear(bool animated)
{
    JVBaseCameraViewController::viewDidAppear(animated);
    UIApplication::sharedApplication()->setIdleTimerDisabled(true);
    if (m_bellOffered)
        return;
    // Set before the conditions are tested: the offer is weighed once in the page's life, even if
    // the camera is offline at that moment.
    m_bellOffered = true;
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    // Type 0 means no chime has been chosen yet. An offline camera is not asked about, since a
    // choice could not be written to it.
    if (dpManager() && dpManager()->isSupportDP("165") && model && model->isOnline()
        && dpManager()->valueForDP("165").intValue() == 0) {
        // Over the whole screen, bar included.
        auto nav = navigationController();
        (nav ? nav->view() : view())->addSubview(m_bellView);
        m_bellView->show();
    }
}

void JVCameraPanelViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication()->setIdleTimerDisabled(false);
    if (m_camera && m_camera->isRecording()) {
        // The badge says a file is being written: it goes once the stop has
        // been answered, and stays while a refused stop records on.
        std::weak_ptr<JarvoSmartCamera> camera = m_camera;
        // Holds the badge strongly and the camera weakly, so it still works if the page is gone
        // when the stop is answered.
        auto follow = [badge = m_recodingView, camera] {
            auto cam = camera.lock();
            if (!cam || !cam->isRecording())
                badge->hide();
        };
        // Success and failure run the same check: isRecording() decides, not which of the two
        // answered.
        m_camera->stopRecord(follow, [follow](const NSError&) { follow(); });
    } else {
        m_recodingView->hide();
    }
    // The renderer leaves this page's host; resetVideoView() puts it back when a preview next
    // starts.
    if (m_camera)
        if (auto video = m_camera->videoView())
            video->removeFromSuperview();
    stopPreview(nullptr);
    if (m_camera)
        m_camera->stopPlayback();
    portraitAction();
}

void JVCameraPanelViewController::viewDidDisappear(bool animated)
{
    JVBaseCameraViewController::viewDidDisappear(animated);
    removeNotification();
}

void JVCameraPanelViewController::registNotification()
{
    // Makes a repeated call harmless: viewWillAppear() can run again without viewDidDisappear() in
    // between, for instance after a cancelled transition, and each notice would then be handled
    // twice.
    removeNotification();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVCameraPanelViewController>();
    m_tokens.push_back(center.addObserver(self, UIApplicationDidEnterBackgroundNotification,
        weakly([](JVCameraPanelViewController& page, const NSNotification&) { page.didEnterBackground(); })));
    m_tokens.push_back(center.addObserver(self, UIDeviceOrientationDidChangeNotification,
        weakly([](JVCameraPanelViewController& page, const NSNotification&) { page.onDeviceOrientationChange(); })));
    m_tokens.push_back(center.addObserver(self, kJVClassicCameraCouldStartNotification,
        weakly([](JVCameraPanelViewController& page, const NSNotification&) { page.willEnterForegroundHandler(); })));
    m_tokens.push_back(center.addObserver(self, kJVAudioSessionInterruptionNotification,
        weakly([](JVCameraPanelViewController& page, const NSNotification& note) {
            const Value& type = note.userInfo["AVAudioSessionInterruptionTypeKey"];
            // A notice without a type is ignored, because 0 is itself a meaningful value to
            // handleInterruption().
            if (!type.isNil())
                page.handleInterruption(type.intValue());
        })));
}

void JVCameraPanelViewController::removeNotification()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

// --- Stream -------------------------------------------------------------------------

void JVCameraPanelViewController::startStream()
{
    // The last known signal is shown again at once, without waiting for a new reading.
    m_mask->setSignal(m_signal);
    disableAllOperation();
    m_mask->setPaused(false);
    // Such a device never streams here; its owner gets a notice and a way to the guide page
    // instead.
    if (isKavriDevice())
        return showKavriAlert();
    m_statusView->startLoadingWithTitle(jv_localized("ipc_errmsg_stream_connect"));
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    // kAlwaysStreamProduct is tried even when it is reported offline. A device without a model is
    // treated as offline.
    if (!model || (model->productId() != kAlwaysStreamProduct && !model->isOnline()))
        return m_statusView->stopLoadingWithTitle(jv_localized("title_device_offline"), JVCameraStatusViewStyleMessage);
    // An attempt is already under way and its own callbacks will finish the job; the loading text
    // stays up meanwhile.
    if (!camera() || camera()->isConnecting())
        return;
    // A device that sleeps has to be woken first, so awakenAction() takes over from here.
    if (isWirelessAwakeDevice())
        return awakenAction();
    connect(weakly([](JVCameraPanelViewController& self) {
        self.m_previewGrid->setItems(self.previewGridViewItems());
        self.startPlay();
    }),
        weakly([](JVCameraPanelViewController& self, const NSError&) {
            // A failed connection ends like a lost one: picture cleared, buttons off, retry
            // offered.
            if (self.m_camera)
                self.cameraDidDisconnected(*self.m_camera);
        }));
}

// Makes sure there is a connection, then calls back. With no camera, or with one already
// connected, the callback runs before this method returns, so callers must be ready for that.
void JVCameraPanelViewController::connect(std::function<void()> success, std::function<void(const NSError&)> failure)
{
    auto cam = camera();
    if (!cam) {
        if (failure)
            failure(NSError("JVClassicPanelErrorDomain", 1, "no camera"));
        return;
    }
    if (cam->isConnected()) {
        if (success)
            success();
        return;
    }
    // Empty callbacks are replaced by functions that do nothing, so the camera is never handed an
    // empty one.
    cam->connect(success ? success : [] { }, failure ? failure : [](const NSError&) { });
}

void JVCameraPanelViewController::startPlay()
{
    if (m_isPreview)
        return startPreview();
    // Three outcomes: a playable card loads the day, a state not yet known asks the camera, and a
    // known but unusable card starts nothing here.
    unsigned status = checkSDCardAvailable();
    if (JVClassicSDCard::panelMayPlay(status))
        return loadPlaybackDay();
    // A card the camera has not reported yet would leave the page on
    // "connecting" for good: ask the camera, then play or say why not.
    if (!JVClassicSDCard::isKnown(status))
        askCardThenPlay();
}

void JVCameraPanelViewController::askCardThenPlay()
{
    // A camera that keeps no card state (or does not answer) is asked for
    // the day itself, which says whether anything was recorded.
    auto playDay = weakly([](JVCameraPanelViewController& self) {
        // The answer may come after the user has gone back to live, where loading a day would
        // disturb the picture.
        if (!self.m_isPreview)
            self.loadPlaybackDay();
    });
    auto card = sdCardManager();
    if (!card)
        return playDay();
    card->requestStatus(weakly([playDay](JVCameraPanelViewController& self, unsigned status) {
        if (self.m_isPreview)
            return;
        // messageKey() gives the text for a card state that prevents playback; an empty key lets
        // playback go on.
        if (const char* key = JVClassicSDCard::messageKey(status); *key)
            return self.m_statusView->stopLoadingWithTitle(jv_localized(key), JVCameraStatusViewStyleMessage);
        playDay();
    }),
        [playDay](const NSError&) { playDay(); });
}

// Starts the live picture and readies the page once it runs. It uses camera() without a test, so a
// camera must exist; startStream() has checked that by the time it connects.
void JVCameraPanelViewController::startPreview()
{
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_stream"));
    // Set before the answer, so that stopPreview() also stops a preview that is still starting.
    m_isStartPreview = true;
    // A stopped or superseded attempt still answers, late: only the newest
    // one speaks for the page.
    auto attempt = ++m_previewAttempt;
    auto cam = camera();
    cam->startPreview(weakly([attempt](JVCameraPanelViewController& self) {
        // If a retry raises the counter from 1 to 2, the answer to attempt 1 no longer matches and
        // is dropped.
        if (attempt != self.m_previewAttempt)
            return;
        // The user moved to playback while the camera was starting, so the live stream is not
        // shown. stopPreview() acts only if m_isStartPreview is still set.
        if (!self.m_isPreview)
            return self.stopPreview(nullptr);
        // The renderer is in place at normal size before the loading text that covers it goes
        // away.
        self.resetVideoView();
        self.m_statusView->stopLoading();
        self.m_mask->setHidden(false);
        self.loadingHDState();
        self.enableAllOperation();
        self.followLamp();
        if (self.isDoorbell() && self.m_camera) {
            // A doorbell turns its sound on by itself. The buttons then follow what the camera
            // reports, not what was asked for.
            self.m_camera->enableMute(false, self.weakly([](JVCameraPanelViewController& page) {
                if (page.m_camera)
                    page.followMute();
            }), nullptr);
        }
    }),
        weakly([attempt](JVCameraPanelViewController& self, const NSError&) {
            // The live page was left for playback: the stop was ours.
            if (attempt != self.m_previewAttempt || !self.m_isPreview)
                return;
            self.m_isStartPreview = false;
            // changeToPreview() hid the mask, so a failure must show it again just as success
            // does.
            self.m_mask->setHidden(false);
            self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_status_stream_failed"), JVCameraStatusViewStyleRetry);
        }));
}

// Does nothing to the camera if no preview was started. completion runs in either case, before
// this returns, and does not wait for the camera to have stopped.
void JVCameraPanelViewController::stopPreview(std::function<void()> completion)
{
    if (m_isStartPreview) {
        if (m_camera)
            m_camera->stopPreview();
        m_isStartPreview = false;
    }
    if (completion)
        completion();
}

void JVCameraPanelViewController::loadingHDState()
{
    // Without a camera the definition counts as standard.
    m_isHdOn = m_camera && m_camera->isHD();
    m_mask->setHD(m_isHdOn);
}

void JVCameraPanelViewController::enableAllOperation()
{
    m_previewGrid->setAllButtonEnable(true);
    if (m_playbackGrid)
        m_playbackGrid->setAllButtonEnable(true);
    m_mask->setAllButtonEnable(true);
}

void JVCameraPanelViewController::disableAllOperation()
{
    m_previewGrid->setAllButtonEnable(false);
    if (m_playbackGrid)
        m_playbackGrid->setAllButtonEnable(false);
    // The loop of disabled buttons includes the cloud button, so it has to be opened again
    // afterwards, not before.
    keepCloudOpen();
    m_mask->setAllButtonEnable(false);
}

// Support for DP 144 is what counts as cloud storage here; the playback grid's items and
// keepCloudOpen() both go by it.
bool JVCameraPanelViewController::hasCloudStorage() { return dpManager() && dpManager()->isSupportDP("144"); }

void JVCameraPanelViewController::keepCloudOpen()
{
    // The cloud's recordings need no link to the camera.
    if (m_playbackGrid && hasCloudStorage())
        m_playbackGrid->enableButton("jv_camera_cloud_icon", true);
}

// Ends recording first, while the stream it records is still running, then ends live and playback.
// The connection stays open, unlike in clear().
void JVCameraPanelViewController::stop()
{
    if (m_camera && m_camera->isRecording())
        videoAction(false);
    stopPreview(nullptr);
    if (m_camera)
        m_camera->stopPlayback();
}

void JVCameraPanelViewController::disConnectInBackground()
{
    m_backgroundTimer.reset();
    if (m_camera)
        m_camera->disConnect();
    // The recorded periods are forgotten with the connection, so a later one cannot go by an old
    // list.
    m_periods = Value();
}

// Final teardown for leaving the page: cancels a pending wake-up and the background timer,
// disconnects, and drops the camera. Calling camera() afterwards would make a new one.
void JVCameraPanelViewController::clear()
{
    if (m_wakeUp)
        m_wakeUp->cancel();
    cancelBackgroundDisconnect();
    if (m_camera)
        m_camera->disConnect();
    m_camera.reset();
    removeNotification();
}

void JVCameraPanelViewController::didEnterBackground()
{
    // The stream stops at once but the connection is kept for kBackgroundDisconnectDelay, so a
    // short absence needs no new connection.
    stop();
    // Background and interruption notices can both lead here; cancelling first leaves one timer
    // running, counted from the latest.
    cancelBackgroundDisconnect();
    m_backgroundTimer = NSTimer::scheduledTimer(kBackgroundDisconnectDelay, false,
        weakly([](JVCameraPanelViewController& self) { self.disConnectInBackground(); }));
}

void JVCameraPanelViewController::willEnterForegroundHandler()
{
    // Comes first, or the timer could cut the connection that startStream() is about to use.
    cancelBackgroundDisconnect();
    startStream();
}

void JVCameraPanelViewController::deviceDidRemoved(const Value& payload)
{
    const Value& removed = payload["gwId"];
    // Notices about other devices are ignored. The test for an empty own id keeps an empty id in
    // the notice from matching a page that has none.
    if (!removed.isString() || gwId().empty() || removed.stringValue() != gwId())
        return;
    // The stream and connection end before the base class handles the removal.
    stop();
    if (m_camera)
        m_camera->disConnect();
    JVBaseCameraViewController::deviceDidRemoved(payload);
}

void JVCameraPanelViewController::handleInterruption(std::int64_t type)
{
    // The audio session's own values: 1 is an interruption that began, 0 one that ended. Other
    // values are ignored.
    if (type == 1)
        didEnterBackground();
    else if (type == 0)
        willEnterForegroundHandler();
}

void JVCameraPanelViewController::cancelBackgroundDisconnect()
{
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer.reset();
}

// --- Camera events ------------------------------------------------------------------

void JVCameraPanelViewController::cameraDidDisconnected(JarvoSmartCamera&)
{
    // Wipes the last picture, which would otherwise stay frozen behind the retry message.
    if (auto video = renderer())
        video->jarvo_clear();
    m_statusView->stopLoadingWithTitle(jv_localized("ipc_errmsg_stream_connectfail"), JVCameraStatusViewStyleRetry);
    disableAllOperation();
}

void JVCameraPanelViewController::camera_didReceiveFirstFrame(JarvoSmartCamera& camera, const UIImagePtr&)
{
    // A live frame that beats its stop to a panel already on the playback
    // page (or a playback frame on the live page) says nothing there.
    if ((camera.isPreviewing() && m_isPreview) || (camera.isPlaybacking() && !m_isPreview))
        m_statusView->stopLoading();
    // Reads the mute state from the camera again, so the mask and the timeline both show what it
    // is now.
    followMute();
    m_mask->setNeedsLayout();
    view()->setNeedsLayout();
}

void JVCameraPanelViewController::camera_didReceiveDefinitionState(JarvoSmartCamera&, bool) { loadingHDState(); }

void JVCameraPanelViewController::camera_didReceiveMuteState_playMode(JarvoSmartCamera& camera, bool muted, unsigned)
{
    m_isMuted = muted;
    m_mask->setMuted(muted);
    m_timeLine->setMuted(camera.isMuted());
}

void JVCameraPanelViewController::followMute()
{
    if (!m_camera)
        return;
    m_isMuted = m_camera->isMuted();
    m_mask->setMuted(m_isMuted);
    m_timeLine->setMuted(m_isMuted);
}

void JVCameraPanelViewController::camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t)
{
    // The end of a period the user has since left for another says nothing
    // about the one that plays now.
    jv_async_on_main(weakly([generation = m_playGeneration](JVCameraPanelViewController& self) {
        // The generation was copied when the end was reported. If it was 4 and another period has
        // since made it 5, this end is dropped; so it is if the camera is playing again.
        if (generation != self.m_playGeneration || (self.m_camera && self.m_camera->isPlaybacking()))
            return;
        self.m_mask->hideMuteButton(true);
        if (auto video = self.renderer())
            video->jarvo_clear();
        self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_video_end"), JVCameraStatusViewStyleMessage);
        self.m_timeLine->setPaused(true);
    }));
}

void JVCameraPanelViewController::device_signal(JarvoSmartDevice&, const std::string& signal)
{
    // The reading arrives as text. It is kept as a number so that startStream() and
    // changeToPreview() can show it again.
    m_signal = Value(signal).intValue();
    m_mask->setSignal(m_signal);
}

void JVCameraPanelViewController::getSignal()
{
    auto device = smartDevice();
    if (!device)
        return;
    // Set before the request, since the reading comes through the delegate; the two callbacks
    // carry nothing the page needs.
    device->setDelegate(sharedFromThis<JVCameraPanelViewController>());
    device->getWifiSignalStrengthWithSuccess([] { }, [](const NSError&) { });
}

// --- Pages --------------------------------------------------------------------------

void JVCameraPanelViewController::willChangeToIndex(int index)
{
    if (m_camera && m_camera->isRecording()) {
        // On a yes the alert has already asked for the recording to stop when this runs. On a no
        // the mode stays as it is.
        showRecordingAlert(weakly([index](JVCameraPanelViewController& self, bool goOn) {
            if (goOn)
                self.segmentValueChanged(index);
        }));
        return;
    }
    segmentValueChanged(index);
}

void JVCameraPanelViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    double w = JV_ScreenWidth();
    if (w <= 0)
        return;
    // The int cast cuts off the fraction: with w 400, offset 0 gives page 1, offset 399 still 1,
    // and offset 400 gives 2.
    int page = int(scrollView.contentOffset().x / w + 1);
    // The swipe came back to the page it began on; going further would restart a stream that is
    // already running.
    if (page == (m_isPreview ? 1 : 2))
        return;
    if (m_camera && m_camera->isRecording()) {
        // Whatever the answer the mode stays; a confirmed alert only ends
        // the recording, and the next swipe switches.
        showRecordingAlert(weakly([](JVCameraPanelViewController& self, bool) {
            if (self.m_pages)
                self.m_pages->setContentOffset({ self.m_isPreview ? 0 : JV_ScreenWidth(), self.m_pages->contentOffset().y });
        }));
        return;
    }
    segmentValueChanged(page);
}

void JVCameraPanelViewController::onDeviceOrientationChange()
{
    if (m_pages)
        m_pages->setContentOffset({ m_isPreview ? 0 : JV_ScreenWidth(), 0 });
}

void JVCameraPanelViewController::segmentValueChanged(int index)
{
    // Index 1 is live, 2 is playback. This is set first because the title, the layout and
    // startPlay() all read it.
    m_isPreview = index == 1;
    refreshGatewayName();
    if (m_segmented)
        m_segmented->setSelectedIndex(index);
    // Moves the pages along when the change came from the tabs; after a swipe they are already
    // there. Index 2 gives an offset of one screen width.
    if (m_pages)
        m_pages->setContentOffset({ JV_ScreenWidth() * (index - 1), 0 });
    auto clearVideo = weakly([](JVCameraPanelViewController& self) {
        if (self.m_camera)
            if (auto video = self.renderer())
                video->jarvo_clear();
    });
    // The old mode is stopped and its last picture wiped before the new one starts, so no stale
    // frame shows under the loading text.
    if (index == 1) {
        if (m_camera)
            m_camera->stopPlayback();
        clearVideo();
        changeToPreview();
    } else {
        stopPreview(clearVideo);
        changeToPlayBack();
    }
}

void JVCameraPanelViewController::changeToPreview()
{
    m_mask->hideHDButton(false);
    m_mask->hideMuteButton(false);
    m_mask->setShowSignal(true);
    m_mask->setSignal(m_signal);
    // Stays hidden until startPreview() gets its answer, good or bad, and shows it again.
    m_mask->setHidden(true);
    m_timeLine->setHidden(true);
    m_timeLabel->setHidden(true);
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    // Offered only for a sleeping device that is online and really needs waking.
    m_wakeButton->setHidden(!(model && model->isOnline() && isWirelessAwakeDevice() && isNeedAwake()));
    // Laid out before the stream starts, as the new mode decides whether the battery and weather
    // readouts show.
    layoutViews();
    startStream();
}

void JVCameraPanelViewController::changeToPlayBack()
{
    m_mask->setShowSignal(false);
    m_mask->hideHDButton(true);
    m_mask->hideMuteButton(false);
    m_mask->setHidden(true);
    // The pad steers the live camera, so it is closed for playback along with the wake button.
    m_ptzView->hide();
    m_wakeButton->setHidden(true);
    layoutViews();
    startStream();
}

// --- Leaving ------------------------------------------------------------------------

void JVCameraPanelViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (m_camera && m_camera->isRecording()) {
        showRecordingAlert(weakly([](JVCameraPanelViewController& self, bool goOn) {
            if (goOn)
                self.backItemClicked();
        }));
        return;
    }
    backItemClicked();
}

void JVCameraPanelViewController::backItemClicked()
{
    // The screen is turned upright first, so the page that comes next is not shown sideways.
    portraitAction();
    // The connection ends before the page is popped, and even if there is no navigation controller
    // to pop it from.
    clear();
    auto nav = navigationController();
    if (!nav)
        return;
    if (isDoorbell())
        nav->popToRootViewControllerAnimated(true);
    else
        nav->popViewControllerAnimated(true);
}

void JVCameraPanelViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (m_camera && m_camera->isRecording()) {
        showRecordingAlert(weakly([](JVCameraPanelViewController& self, bool goOn) {
            if (goOn)
                self.rightItemClicked();
        }));
        return;
    }
    rightItemClicked();
}

void JVCameraPanelViewController::rightItemClicked()
{
    // Only a responder that is there is asked; without one the tap says so.
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    if (!delegate || !model)
        return showError(jv_localized("ipc_errmsg_settings_unavailable"));
    delegate->deviceGotoSettingPanel(model);
}

void JVCameraPanelViewController::showError(const std::string& text)
{
    auto top = JV_TopViewController();
    // A late error must not appear over another page, so it is shown only while this one is on
    // top.
    if (top.get() != this || text.empty())
        return;
    JXProgressUtils::show(text, "", nullptr, 2, nullptr);
}

void JVCameraPanelViewController::showRecordingAlert(std::function<void(bool)> decided)
{
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("pps_video_shift_tip"), "", nullptr, JVAlertViewStyle(0), { jv_localized("Confirm") },
        jv_localized("cancel"), weakly([decided](JVCameraPanelViewController& self, const std::shared_ptr<JVAlertView>&, long index) {
            // Index 1 is the confirm button. The recording is told to stop before decided(true)
            // runs, so the caller can go straight on to leave or switch.
            if (index == 1)
                self.videoAction(false);
            // Runs for a cancel too: the swipe handler relies on that to put the pages back.
            if (decided)
                decided(index == 1);
        }));
}

void JVCameraPanelViewController::showKavriAlert()
{
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_pelm_unsupport_dig_title"), jv_localized("ipc_pelm_unsupport_dig_body"), nullptr,
        JVAlertViewStyle(0), { jv_localized("ipc_pelm_unsupport_dig_detail") }, jv_localized("jv_cancel"),
        weakly([](JVCameraPanelViewController& self, const std::shared_ptr<JVAlertView>&, long index) {
            if (index == 1)
                self.gotoKavriGuidePanel();
        }));
}

void JVCameraPanelViewController::gotoKavriGuidePanel()
{
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto device = smartDevice();
    if (delegate && device && device->deviceModel())
        delegate->deviceGotoPelmUnspportGuidePanel(device->deviceModel());
}

void JVCameraPanelViewController::upgradeFirmwareCheckAuto()
{
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    // The check is made for the owner's own online device; a shared one, a Kavri device or an app
    // without a delegate gets none.
    if (model && !model->isShare() && model->isOnline() && !isKavriDevice() && delegate)
        delegate->device_checkOTAManual(model, false);
}

// --- Video geometry -----------------------------------------------------------------

std::shared_ptr<JarvoSmartEAGLView> JVCameraPanelViewController::renderer() const
{
    // Null until the camera has its inner camera, or when its view is of another type. Callers
    // test for that and then skip zooming or clearing.
    if (!m_camera || !m_camera->camera())
        return nullptr;
    return std::dynamic_pointer_cast<JarvoSmartEAGLView>(m_camera->camera()->videoView());
}

CGPoint JVCameraPanelViewController::clampOffset(CGPoint offset, double width, double height, double scale)
{
    // The picture may move by as much as it outgrows the view: 320 by 180 at scale 1.5 allows 160
    // and 90 each way, so (200, -50) becomes (160, -50). The floor of 0 keeps the lower limit from
    // passing the upper one, which std::clamp does not allow.
    double xr = std::max(0.0, width * scale - width), yr = std::max(0.0, height * scale - height);
    return { std::clamp(offset.x, -xr, xr), std::clamp(offset.y, -yr, yr) };
}

void JVCameraPanelViewController::setVideoScaled(double scale)
{
    m_videoScaled = std::clamp(scale, 1.0, 3.0);
    auto video = renderer();
    if (video) {
        video->jarvo_setScaled(float(m_videoScaled));
        CGRect b = video->bounds();
        // Zooming out shrinks the range: on a 320-point view an offset of 500 fits at scale 3,
        // where the limit is 640, but becomes 320 at scale 2.
        m_videoOffset = clampOffset(m_videoOffset, b.size.width, b.size.height, m_videoScaled);
        video->jarvo_setOffset(m_videoOffset);
    }
}

void JVCameraPanelViewController::onTranslate(double dx, double dy)
{
    auto video = m_camera ? m_camera->videoView() : nullptr;
    CGRect b = video ? video->bounds() : m_videoHost->bounds();
    // At scale 1 both limits are 0, so a drag moves nothing until the picture is enlarged.
    m_videoOffset = clampOffset({ m_videoOffset.x + dx, m_videoOffset.y + dy }, b.size.width, b.size.height, m_videoScaled);
    if (auto eagl = renderer())
        eagl->jarvo_setOffset(m_videoOffset);
}

void JVCameraPanelViewController::resetVideoView()
{
    auto video = m_camera ? m_camera->videoView() : nullptr;
    if (!video)
        return;
    // Moves the view only when it is somewhere else; a repeated start leaves it where it is.
    if (video->superview().get() != m_videoHost.get()) {
        video->removeFromSuperview();
        m_videoHost->addSubview(video);
    }
    CGRect host = m_videoHost->bounds();
    // The renderer takes no touches itself; the gestures are handled by the mask above it.
    video->setUserInteractionEnabled(false);
    video->setFrame({ 0, 0, host.size.width, host.size.height });
    for (const auto& sub : video->subviews())
        sub->setFrame({ 0, 0, host.size.width, host.size.height });
    if (auto picture = renderer())
        picture->setScaleToFill(true);
    // A new preview starts without zoom. Fields and renderer are reset together, or the next drag
    // would start from an offset that is not on screen.
    m_videoScaled = 1;
    m_videoOffset = { 0, 0 };
    if (auto eagl = renderer()) {
        eagl->jarvo_setScaled(1);
        eagl->jarvo_setOffset({ 0, 0 });
    }
}
