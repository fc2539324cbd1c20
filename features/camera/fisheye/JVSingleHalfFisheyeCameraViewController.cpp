#include "features/camera/fisheye/JVSingleHalfFisheyeCameraViewController.h"

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/fisheye/JVFisheyeLensPage.h"
#include "features/camera/panel/JVCameraBarItemStatus.h"
#include "features/camera/fisheye/JVFisheyeVideo.h"
#include "platform/audio/JVAudioInterruption.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/live/presenter/JVCameraBackgroundDisconnect.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSingleHalfFisheyeCameraViewController);
JV_INSTANCE_VARIABLES(JVSingleHalfFisheyeCameraViewController, m_statusView, m_popUpView, m_recordingView,
    m_fsControlView, m_glBGview, m_topFuncBarContainerView, m_bottomFuncBarContainerView, m_definitionBtn, m_soundBtn,
    m_layoutBtn, m_playBackBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn, m_micLoadingView, m_micAnimateView,
    m_twoWayMicTipView)

namespace {
constexpr const char* kInterruptionNotification = kJVAudioSessionInterruptionNotificationName;
constexpr double kNotchExtra = 34;
} // namespace

JVSingleHalfFisheyeCameraViewController::JVSingleHalfFisheyeCameraViewController() = default;

JVSingleHalfFisheyeCameraViewController::~JVSingleHalfFisheyeCameraViewController()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    cancelBackgroundDisconnect();
    if (m_surface)
        m_surface->closeEpRenderer();
}

const std::shared_ptr<JVCameraPresenter>& JVSingleHalfFisheyeCameraViewController::presenter()
{
    if (!m_presenter) {
        JVFisheyeSurface::Hooks hooks;
        hooks.singleTap = weakly([](JVSingleHalfFisheyeCameraViewController& self) {
            // Landscape only: the controls come and go with a tap.
            if (!self.isPortrait() && self.m_fsControlView)
                self.m_fsControlView->onTap();
        });
        hooks.screenshotDone = weakly(
            [](JVSingleHalfFisheyeCameraViewController& self, const UIImagePtr& saved) { self.showScreenshot(saved); });
        auto video = JVFisheyeVideo::make(JVFisheyeSurface::Page::Live, devId(), "jarvo_ipc_fisheye_video",
            std::move(hooks), sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
        m_glBGview = video.videoArea;
        m_surface = video.surface;
        m_presenter = video.presenter;
    }
    return m_presenter;
}

std::shared_ptr<JarvoSmartCamera> JVSingleHalfFisheyeCameraViewController::currentCamera() const
{
    return const_cast<JVSingleHalfFisheyeCameraViewController*>(this)->presenter()->camera();
}

std::string JVSingleHalfFisheyeCameraViewController::lensTemplateForOtherPages() const
{
    auto camera = m_presenter ? m_presenter->camera() : nullptr;
    const Value lenses = camera ? camera->panoramicInfoDic()["panoramicInfo"] : Value();
    for (const char* clarity : { "HD", "SD" })
        if (lenses[clarity].isString() && !lenses[clarity].stringValue().empty())
            return lenses[clarity].stringValue();
    return kFisheyeDefaultLensTemplate;
}

std::string JVSingleHalfFisheyeCameraViewController::lensTemplateForLive() const
{
    auto camera = m_presenter ? m_presenter->camera() : nullptr;
    if (!camera)
        return {};
    const Value lens = camera->panoramicInfoDic()["panoramicInfo"][m_presenter->isHD() ? "HD" : "SD"];
    return lens.isString() ? lens.stringValue() : std::string();
}

// --- Screen
// ----------------------------------------------------------------------

void JVSingleHalfFisheyeCameraViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // A sideways drag turns the view; it never takes the page back.
    setJv_topBarPopGestureType(*this, 0);
    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, UIButton& button) { self.showAlbum(button); }));
    m_cellularTip = std::make_shared<JVFisheyeCellularTip>();
    // The siren item follows the camera going offline and back.
    if (auto device = smartDevice())
        device->setDelegate(sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
    addNotifications();
    setUpUI();
}

CGRect JVSingleHalfFisheyeCameraViewController::portraitVideoFrame()
{
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    double bottom = kBottomBarHeight + (JV_IsNotchScreen() ? kNotchExtra : 0);
    return { 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top - bottom) };
}

void JVSingleHalfFisheyeCameraViewController::setUpUI()
{
    presenter();
    // Under the navigation bar: the video area is placed below it by hand.
    setEdgesForExtendedLayout(UIRectEdgeAll);
    setUpNav();
    m_glBGview->setFrame(portraitVideoFrame());
    view()->addSubview(m_glBGview);
    setUpPopUpView();
    addTopFuncBarView();
    addBottomFuncBarView();
    CGRect video = portraitVideoFrame();
    const auto& tip = m_cellularTip->mobileNetWorkTipView(44);
    jv_playback_layoutTipForPortrait(*tip, video);
    view()->addSubview(tip);
    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setHidden(true);
    m_statusView->setDelegate(sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
    m_statusView->setFrame(video);
    view()->addSubview(m_statusView);
    addLandscapeControls();
    const auto& entrance = m_albumFlash->flashEntranceView();
    entrance->setHidden(true);
    entrance->setFrame({ 0, JV_ScreenHeight() - JV_ScreenSafeBottom() - 72 - 64, view()->bounds().size.width, 64 });
    view()->addSubview(entrance);
    updateSoundState();
    updateHDState();
    updateRecordState();
}

void JVSingleHalfFisheyeCameraViewController::setUpNav()
{
    setJv_topBarBackgroundColor(*this, UIColor::whiteColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    if (auto back = leftBackItemWhenNormal())
        setJv_topBarBackItem(*this, back);
    std::string title = presenter()->naviTitle();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(title)
            .normalTintColor(UIColor::blackColor())
            .titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    }));
    m_moreItem = rightTitleItemWhenNormal();
    // Decided once: a camera that gains the siren later shows it in a later page.
    if (!presenter()->dpManager()->isSupportDP(kSirenDP)) {
        setJv_topBarRightItem(*this, m_moreItem);
        return;
    }
    m_sirenItem = makeSirenItem();
    setJv_topBarRightItems(*this, { m_sirenItem, m_moreItem });
}

JVNavigationBarItemPtr JVSingleHalfFisheyeCameraViewController::leftBackItemWhenNormal()
{
    auto back = jv_naviPresentBackItem(*this);
    if (back)
        back->setNormalTintColor(UIColor::blackColor());
    return back;
}

JVNavigationBarItemPtr JVSingleHalfFisheyeCameraViewController::rightTitleItemWhenNormal()
{
    auto more = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalImage(jv_ipc_panel_imageNamed("jvsmart_more")).normalTintColor(UIColor::blackColor());
    });
    more->setAccessibilityIdentifier("jarvo_ipc_more");
    more->setAccessibilityLabel(jv_localized("ipc_panel_more"));
    more->setTarget(sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
    more->setAction([](NSObject& page, JVNavigationBarItem&) {
        static_cast<JVSingleHalfFisheyeCameraViewController&>(page).rightItemClicked();
    });
    return more;
}

JVNavigationBarItemPtr JVSingleHalfFisheyeCameraViewController::makeSirenItem()
{
    auto siren = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalImage(jv_ipc_panel_imageNamed("jv_ipc_preview_siren_off"))
            .selectImage(jv_ipc_panel_imageNamed("jv_ipc_preview_siren_on"))
            .disableImage(jv_ipc_panel_imageNamed("jv_ipc_preview_siren_disable"))
            .renderingMode(UIImageRenderingMode::AlwaysOriginal);
    });
    siren->setAccessibilityIdentifier("jarvo_ipc_siren");
    siren->setAccessibilityLabel(jv_localized("ipc_siren_title"));
    siren->setTarget(sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
    siren->setAction([](NSObject& page, JVNavigationBarItem&) {
        static_cast<JVSingleHalfFisheyeCameraViewController&>(page).sirenAction();
    });
    siren->setStatus(presenter()->isOnline() ? 0 : 2);
    return siren;
}

void JVSingleHalfFisheyeCameraViewController::setUpPopUpView()
{
    m_popUpView = std::make_shared<JVCameraUniversalPanelPopUpView>(view()->bounds());
    m_popUpView->setDelegate(sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
    Value rows = Value::array();
    auto row = [&](const char* title, const char* image, const char* action) {
        rows.append(Value::dict({ { "title", jv_localized(title) }, { "imageName", image }, { "action", action } }));
    };
    if (presenter()->isSupportSleep())
        row("ipc_panel_button_hibernate", "jv_ipc_preview_privacy_forwhitetheme", "privacyAction");
    row("ipc_panel_button_message", "jv_ipc_preview_message_forwhitetheme", "pushMessageVC");
    row("ipc_cloudstorage_entry", "jv_ipc_preview_cloud_forwhitetheme", "pushCloudVC");
    row("ipc_album_settings", "ipc_camera_panel_menu_gallery_forwhitetheme", "presentAlbumVC");
    row("setup", "jv_ipc_preview_setting_forwhitetheme", "pushSettingVC");
    m_popUpView->setDataSource(rows);
    m_popUpView->reloadViewData();
}

void JVSingleHalfFisheyeCameraViewController::rightItemClicked() { popUpMenuView(); }

void JVSingleHalfFisheyeCameraViewController::popUpMenuView() { m_popUpView->showWithAnimated(true); }

void JVSingleHalfFisheyeCameraViewController::popUpView_didSelectRowAtIndexPath_withRowModel(
    JVCameraUniversalPanelPopUpView&, const NSIndexPath&, const Value& row)
{
    // The rows name page methods; a name the page does not answer does nothing.
    static const std::pair<const char*, void (JVSingleHalfFisheyeCameraViewController::*)()> kActions[] = {
        { "privacyAction", &JVSingleHalfFisheyeCameraViewController::privacyAction },
        { "pushMessageVC", &JVSingleHalfFisheyeCameraViewController::pushMessageVC },
        { "pushCloudVC", &JVSingleHalfFisheyeCameraViewController::pushCloudVC },
        { "presentAlbumVC", &JVSingleHalfFisheyeCameraViewController::presentAlbumVC },
        { "pushSettingVC", &JVSingleHalfFisheyeCameraViewController::pushSettingVC },
    };
    if (!row["action"].isString())
        return;
    for (const auto& [name, action] : kActions)
        if (row["action"].stringValue() == name) {
            (this->*action)();
            return;
        }
}

// --- Life cycle
// --------------------------------------------------------------------

void JVSingleHalfFisheyeCameraViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    presenter()->setPlayMode(1);
    presenter()->cameraPanelWillAppear();
    observePresenter();
    startStream();
}

void JVSingleHalfFisheyeCameraViewController::viewDidAppear(bool animated)
{
    JVBaseCameraViewController::viewDidAppear(animated);
    // Over the navigation bar too.
    if (m_popUpView && navigationController())
        navigationController()->view()->addSubview(m_popUpView);
}

void JVSingleHalfFisheyeCameraViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    endTalkForLeaving();
    if (presenter()->isRecording())
        stopRecord();
    if (m_recordingView)
        m_recordingView->hide();
    presenter()->stopLive();
}

void JVSingleHalfFisheyeCameraViewController::viewDidDisappear(bool animated)
{
    JVBaseCameraViewController::viewDidDisappear(animated);
    if (m_popUpView && m_popUpView->superview())
        m_popUpView->removeFromSuperview();
}

void JVSingleHalfFisheyeCameraViewController::observePresenter()
{
    presenter()->setDefinitionObserver(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, bool) { self.updateHDState(); }));
    presenter()->setMuteStateObserver(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, bool) { self.updateSoundState(); }));
    presenter()->setConnectStateObserver(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, unsigned state) { self.onConnectState(state); }));
}

void JVSingleHalfFisheyeCameraViewController::status(std::uint64_t state, std::optional<std::string> textKey)
{
    jv_fisheye_showStatus(*m_statusView, state, textKey);
}

void JVSingleHalfFisheyeCameraViewController::onConnectState(unsigned state)
{
    switch (state) {
    case JVCameraConnectStateConnecting:
        status(JVCameraStatusViewStatusLoading, "ipc_errmsg_stream_connect");
        enableAllControl(false);
        break;
    case JVCameraConnectStateConnected:
        m_surface->create(lensTemplateForLive(), m_fixType);
        startLive();
        presenter()->setAutoRender(false);
        break;
    case JVCameraConnectStateWoken:
        if (JV_TopViewController().get() == this)
            startStream();
        break;
    case JVCameraConnectStateFailed:
    case JVCameraConnectStateDisconnected:
        if (presenter()->isSleep())
            status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        else
            status(JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail");
        dismissMicLoadingView();
        dismissMicAnimateView();
        dismissTwoWayMicTipView();
        enableAllControl(false);
        if (presenter()->isTalking())
            stopTwoWayTalkAction();
        if (presenter()->isRecording())
            stopRecord();
        else
            updateRecordState();
        break;
    default:
        break;
    }
}

void JVSingleHalfFisheyeCameraViewController::startStream()
{
    enableAllControl(false);
    presenter()->requestSDCardState();
    if (!presenter()->isOnline()) {
        status(JVCameraStatusViewStatusError, "title_device_offline");
        return;
    }
    if (presenter()->isSleep()) {
        status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        return;
    }
    if (presenter()->connectState() == JVCameraConnectStateConnected)
        startLive();
    else
        presenter()->connect();
}

void JVSingleHalfFisheyeCameraViewController::startLive()
{
    status(JVCameraStatusViewStatusLoading, "ipc_status_stream");
    presenter()->startLive(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            if (error) {
                self.status(JVCameraStatusViewStatusFailed, "ipc_status_stream_failed");
                return;
            }
            self.m_cellularTip->handleMobileNetWorkTipView();
            self.enableAllControl(true);
            self.status(JVCameraStatusViewStatusHidden, std::nullopt);
            self.updateSoundState();
            self.updateMicState();
        }));
}

void JVSingleHalfFisheyeCameraViewController::camera_didReceiveVideoFrame(
    JarvoSmartCamera&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&)
{
    // The frame thread: m_surface was made before the presenter, and never
    // changes.
    m_surface->handleFrame(sample);
}

void JVSingleHalfFisheyeCameraViewController::statusView_didTouchButtonInStatus(
    JVCameraNewStatusView&, std::uint64_t state)
{
    if (state == JVCameraStatusViewStatusClosed)
        activeAction();
    else if (state == JVCameraStatusViewStatusFailed)
        startStream();
}

void JVSingleHalfFisheyeCameraViewController::addNotifications()
{
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVSingleHalfFisheyeCameraViewController>();
    m_tokens.push_back(center.addObserver(self, UIApplicationDidEnterBackgroundNotification,
        weakly(
            [](JVSingleHalfFisheyeCameraViewController& page, const NSNotification&) { page.didEnterBackground(); })));
    m_tokens.push_back(center.addObserver(self, UIApplicationWillEnterForegroundNotification,
        weakly(
            [](JVSingleHalfFisheyeCameraViewController& page, const NSNotification&) { page.willEnterForeground(); })));
    m_tokens.push_back(center.addObserver(self, kInterruptionNotification,
        weakly([](JVSingleHalfFisheyeCameraViewController& page, const NSNotification& n) {
            page.handleInterruption(n.userInfo);
        })));
}

void JVSingleHalfFisheyeCameraViewController::endTalkForLeaving()
{
    if (!presenter()->isTalking())
        return;
    if (presenter()->isTwoWayTalk())
        twoWayTalkAction();
    else
        micLongPressActionOver();
}

void JVSingleHalfFisheyeCameraViewController::didEnterBackground()
{
    endTalkForLeaving();
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopLive();
    cancelBackgroundDisconnect();
    m_backgroundTimer = jv_camera_disconnectLater(presenter(), kBackgroundDisconnectDelay);
}

void JVSingleHalfFisheyeCameraViewController::willEnterForeground()
{
    cancelBackgroundDisconnect();
    startStream();
}

void JVSingleHalfFisheyeCameraViewController::handleInterruption(const Value& userInfo)
{
    std::int64_t type = userInfo["AVAudioSessionInterruptionTypeKey"].intValue();
    if (!userInfo["AVAudioSessionInterruptionTypeKey"].isNumber())
        return;
    if (type == 0) {
        startStream();
    } else if (type == 1) {
        endTalkForLeaving();
        if (presenter()->isRecording())
            stopRecord();
        presenter()->stopLive();
    }
}

void JVSingleHalfFisheyeCameraViewController::cancelBackgroundDisconnect()
{
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer.reset();
}

// --- Privacy and siren
// -------------------------------------------------------------

void JVSingleHalfFisheyeCameraViewController::privacyAction()
{
    if (!presenter()->isOnline()) {
        JVCameraToastView::showWarning_inView(jv_localized("title_device_offline"), view());
        return;
    }
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        if (!proceed)
            return;
        if (self.presenter()->isSleep())
            self.activeAction();
        else
            self.standbyAction();
    }));
}

void JVSingleHalfFisheyeCameraViewController::enableSleep(
    bool enable, std::function<void(const std::optional<NSError>&)> complete)
{
    if (!presenter()->isSupportSleep())
        return;
    if (presenter()->isShare()) {
        JXProgressUtils::showError(jv_localized("ipc_errmsg_awaken_without_permission"));
        return;
    }
    if (presenter()->isSleep() == enable) {
        complete(std::nullopt);
        return;
    }
    if (enable)
        status(JVCameraStatusViewStatusLoading, std::nullopt);
    else
        status(JVCameraStatusViewStatusLoading, "ipc_status_awake");
    presenter()->enableSleep(enable, std::move(complete));
}

void JVSingleHalfFisheyeCameraViewController::activeAction()
{
    enableSleep(false, weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
        if (error) {
            self.status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
            self.toastError(error);
            return;
        }
        if (self.presenter()->connectState() != JVCameraConnectStateIdle)
            self.startStream();
    }));
}

void JVSingleHalfFisheyeCameraViewController::standbyAction()
{
    enableSleep(true, weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
        if (error) {
            self.status(JVCameraStatusViewStatusHidden, std::nullopt);
            self.toastError(error);
        }
    }));
}

void JVSingleHalfFisheyeCameraViewController::sirenAction()
{
    auto dp = presenter()->dpManager();
    if (!dp->valueForDP(kSirenDP).boolValue()) {
        alertSirenAction();
        return;
    }
    // Sounding: it stops without a question.
    if (dp->isSupportDP(kSirenDP))
        dp->setValue_forDP(Value(false), kSirenDP, nullptr, nullptr);
}

void JVSingleHalfFisheyeCameraViewController::alertSirenAction()
{
    auto alert = JVAlertView::initWithTitle("", jv_localized("ipc_siren_trigger_hint"), JVAlertViewStyle::Alert,
        { jv_localized("Confirm") }, jv_localized("cancel"),
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::shared_ptr<JVAlertView>&, long index) {
            if (index == 1)
                self.handleSiren();
        }));
    alert->show();
}

void JVSingleHalfFisheyeCameraViewController::handleSiren()
{
    auto dp = presenter()->dpManager();
    if (dp->isSupportDP(kSirenDP))
        dp->setValue_forDP(Value(true), kSirenDP, nullptr, nullptr);
}

void JVSingleHalfFisheyeCameraViewController::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    // The item follows the camera's report, never the tap; its label says
    // what a screen reader reads of the icon.
    if (m_sirenItem && dps.contains(kSirenDP)) {
        bool sounding = dps[kSirenDP].boolValue();
        if (auto shown = jv_camera_shownRightBarItem(*this, m_sirenItem))
            shown->setAccessibilityLabel(jv_localized(sounding ? "ipc_siren_on" : "ipc_siren_title"));
        jv_camera_setBarItemStatus(*this, m_sirenItem, sounding ? UIControlStateSelected : UIControlStateNormal);
    }
}

// --- Ways out
// ----------------------------------------------------------------------

void JVSingleHalfFisheyeCameraViewController::showRecordingAlert(std::function<void(bool proceed)> decided)
{
    jv_camera_askBeforeEndingRecording(presenter()->isRecording(), "pps_video_shift_tip",
        weakly([](JVSingleHalfFisheyeCameraViewController& self, std::function<void()> closed) {
            self.stopRecord(std::move(closed));
        }), std::move(decided));
}

void JVSingleHalfFisheyeCameraViewController::pushMessageVC()
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
        auto device = self.smartDevice();
        if (proceed && delegate && device)
            delegate->deviceGotoCameraMessageCenterPanel(device->deviceModel());
    }));
}

void JVSingleHalfFisheyeCameraViewController::pushCloudVC()
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        if (!proceed || !self.navigationController())
            return;
        if (!self.pushLensPage(JVFisheyeLensPage::kCloudPageClass))
            return;
        // The cloud page plays without the camera's link.
        std::weak_ptr<JVCameraPresenter> weak = self.presenter();
        DispatchQueue::main()->after(kCloudDisconnectDelay, [weak] {
            if (auto p = weak.lock())
                p->disConnect();
        });
    }));
}

void JVSingleHalfFisheyeCameraViewController::showAlbum(UIButton& sender)
{
    if (auto entrance = sender.superview())
        m_albumFlash->hideFlashAlbumEntrance(entrance->sharedFromThis<UIView>());
    presentAlbumVC();
}

void JVSingleHalfFisheyeCameraViewController::deviceInfoUpdate(JarvoSmartDevice& device) { updateStateWithOnlineState(device); }

void JVSingleHalfFisheyeCameraViewController::updateStateWithOnlineState(JarvoSmartDevice& device)
{
    auto record = device.deviceModel();
    if (!record || !m_sirenItem)
        return;
    m_sirenItem->setStatus(record->isOnline() ? 0 : 2);
}

void JVSingleHalfFisheyeCameraViewController::presentAlbumVC()
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        // The light album: the live page is white.
        if (proceed)
            jv_camera_pushAlbum(self, self.devId(), false);
    }));
}

void JVSingleHalfFisheyeCameraViewController::pushSettingVC()
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
        auto device = self.smartDevice();
        if (proceed && delegate && device)
            delegate->deviceGotoSettingPanel(device->deviceModel());
    }));
}

void JVSingleHalfFisheyeCameraViewController::playBackBtnAction()
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        if (!proceed || !self.navigationController())
            return;
        self.pushLensPage(JVFisheyeLensPage::kSDCardPageClass);
    }));
}

bool JVSingleHalfFisheyeCameraViewController::pushLensPage(const char* className)
{
    auto page = std::dynamic_pointer_cast<UIViewController>(ClassRegistry::shared().create(className));
    auto lensPage = std::dynamic_pointer_cast<JVFisheyeLensPage>(page);
    auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(page);
    if (!page || !lensPage || !setters || !navigationController())
        return false;
    setters->setDevId(devId());
    lensPage->setTemplateStr(lensTemplateForOtherPages());
    navigationController()->pushViewController(page, true);
    return true;
}

void JVSingleHalfFisheyeCameraViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCameraViewController& self, bool proceed) {
        if (!proceed)
            return;
        self.presenter()->stopLive();
        self.presenter()->destoryCamera();
        if (auto nav = self.navigationController())
            nav->popViewControllerAnimated(true);
    }));
}
