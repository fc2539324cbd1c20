/*
 * Runs the live page of one camera: it builds the views, connects through the presenter, shows the
 * stream and lays everything out for upright and full-screen use. The presenter is the shared
 * state: taps go to it, and its connect state comes back through onConnectState, which sets the
 * status overlay, the controls and the next step. A start runs from startStream through connect to
 * startLive, or straight to startLive when a connection already stands. Leaving the page, entering
 * the background or an audio interruption ends talk and recording before the live stream is
 * stopped. A failed start books a retry, which runs only while the page is in front and the camera
 * is awake and online.
 */
#include "features/camera/live/page/JVCameraViewController.h"

#include <algorithm>

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "platform/audio/JVAudioInterruption.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "features/camera/panel/JVCameraShades.h"
#include "features/camera/live/presenter/JVCameraBackgroundDisconnect.h"
#include "features/camera/live/views/JVCameraDisabledToolHint.h"
#include "features/camera/live/views/JVCameraTalkOverlays.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVCameraViewController);
JV_INSTANCE_VARIABLES(JVCameraViewController, m_cloudEventView, m_wifiSignalLabel, m_mobileTip, m_videoGestureView,
    m_statusView, m_ptzControlView, m_focusView, m_pageView, m_menuView, m_fsControlView, m_recordingView, m_videoArea, m_hdButton, m_funcBarContainerView, m_soundBtn, m_snapBtn,
    m_micBtn, m_recordBtn, m_fullScreenBtn, m_funcBarLine, m_entryBar, m_moreMenu, m_micLoadingView, m_talkBadge,
    m_twoWayMicTipView)

namespace {
// The tabs begin exactly this far under the video area, so a change here moves the function bar's
// foot and the tabs together.
constexpr double kFuncBarHeight = 64;
// Caps the signal label, so that a long text cannot take the entries' room on the same line.
constexpr double kSignalMaxWidth = 120;
constexpr double kSignalGap = 12;
constexpr double kEntryBarHeight = 28;
} // namespace

JVCameraViewController::JVCameraViewController() = default;

// A page can be released with its background timer still running, since viewWillDisappear does not
// cancel it; the timer and any observers left are dropped here. The presenter is not touched,
// because presenter() would create one when none exists.
JVCameraViewController::~JVCameraViewController()
{
    cancelBackgroundDisconnect();
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
}

// The height of a 16:9 picture at the given width: 375 gives 375 x 210.94.
CGSize JVCameraViewController::originalVideoSize(double w) { return { w, w * 9 / 16 }; }

// The video area is taller than the picture: 44 pt more for the upper shade and 46 for the lower
// one. The width returned is that of a 16:9 picture filling this height, so it exceeds the screen:
// for 375 the height is 210.94 + 90 = 300.94 and the width 535. The layout here takes only the
// height and uses the screen's own width.
CGSize JVCameraViewController::defaultVideoSize(double w)
{
    double h = w * 9 / 16 + 44 + 46;
    return { h * 16 / 9, h };
}

// The scale at which a picture filling the video area's height shrinks to the screen's width. For
// 375 it is 210.94 / 300.94, about 0.70. The ratio changes with the width, because the added 90 pt
// do not scale.
double JVCameraViewController::fitScale(double w)
{
    return originalVideoSize(w).height / defaultVideoSize(w).height;
}

// Created on the first call, so devId must be set by then. The page hands itself over as delegate
// through sharedFromThis, so it must already be owned by a shared_ptr; a call from the constructor
// would come too early.
const std::shared_ptr<JVCameraPresenter>& JVCameraViewController::presenter()
{
    if (!m_presenter) {
        m_presenter = JVCameraPresenter::initWithDevid(devId());
        m_presenter->setCameraPresenterDelegate(sharedFromThis<JVCameraViewController>());
    }
    return m_presenter;
}

// Reads the member instead of calling presenter(), so asking for the camera never creates a
// presenter; the result is null until one exists.
std::shared_ptr<JarvoSmartCamera> JVCameraViewController::currentCamera() const
{
    return m_presenter ? m_presenter->camera() : nullptr;
}

// --- Screen ----------------------------------------------------------------------

void JVCameraViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    // No back swipe: it would turn the screen upright under a full-screen
    // picture and bypass the recording guard of the back button.
    setJv_topBarPopGestureType(*this, 0);
    m_videoViewCenterPoint = { JV_ScreenWidth() * 0.5, (JV_StatusBarHeight() + defaultVideoSize(JV_ScreenWidth()).height) * 0.5 };
    setupUI();
    upgradeFirmwareCheckAuto();
    reloadFocusPoint();
    presenter()->requestSDCardState();
}

// Builds the views once; their final frames come from layoutViews at the end. The order of the
// addSubview calls is the stacking order, so moving a block can put one control under another.
void JVCameraViewController::setupUI()
{
    view()->setClipsToBounds(true);
    view()->setBackgroundColor(JV_HexColor(0x000000));
    setUpNav();
    double w = JV_ScreenWidth();
    double top = JV_StatusBarHeight();
    CGSize host = defaultVideoSize(w);
    // The picture fills the area at first (zoom 1); pinching and dragging
    // are the scroll view's own, double and single taps the page's.
    m_videoZoom = JVPlaybackVideoArea::make({ 0, top, originalVideoSize(w).width, host.height });
    m_videoArea = m_videoZoom->videoViewContainerScrollView();
    m_videoArea->setAccessibilityIdentifier("jarvo_ipc_video");
    m_videoGestureView = m_videoZoom->videoGestureView();
    m_videoGestureView->setBackgroundColor(UIColor::clearColor());
    m_videoGestureView->setDelegate(sharedFromThis<JVCameraViewController>());
    m_videoZoom->setVideoResized(weakly([](JVCameraViewController& self, const std::shared_ptr<UIView>& host) {
        self.presenter()->updateVideoViewFrameWithView(host);
    }));
    // Added first, so all the page's other views lie over the picture. The status overlay follows
    // and covers it, while the definition button, added later still, stays above the overlay.
    view()->addSubview(m_videoArea);
    // The bar's shade under the overlay, the lower bars' over it.
    m_gradientBarForNavBar = jv_camera_addShade(*view(), 0.6, 0);

    m_statusView = std::make_shared<JVCameraNewStatusView>();
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setHidden(true);
    m_statusView->setDelegate(sharedFromThis<JVCameraViewController>());
    view()->addSubview(m_statusView);
    m_gradientBar = jv_camera_addShade(*view(), 0, 0.6);

    m_hdButton = std::make_shared<JVCameraFuncLoadingButton>();
    if (auto sd = jv_ipc_panel_imageNamed("jv_camera_control_hd_normal"))
        m_hdButton->setImage(sd, UIControlStateNormal);
    m_hdButton->setAccessibilityIdentifier("jarvo_ipc_sd");
    m_hdButton->addTarget(weakly([](JVCameraViewController& self, UIControl&) { self.hdAction(); }),
        UIControlEventTouchUpInside);
    view()->addSubview(m_hdButton);

    m_wifiSignalLabel = std::make_shared<UILabel>();
    m_wifiSignalLabel->setTextColor(UIColor::whiteColor());
    m_wifiSignalLabel->setNumberOfLines(1);
    m_wifiSignalLabel->setFont(UIFont::systemFontOfSize(12));
    m_wifiSignalLabel->setTextAlignment(NSTextAlignment::Right);
    m_wifiSignalLabel->setText("");
    view()->addSubview(m_wifiSignalLabel);
    m_mobileTip = std::make_shared<JVCameraNetworkTipView>(CGRect { 0, top + host.height - 44, w, 44 });
    view()->addSubview(m_mobileTip);

    addFuncBarView();

    m_ptzControlView = std::make_shared<JVCameraPTZNewControlView>();
    // Wires one zoom button: touch-down starts the motion, and lifting the finger inside or
    // outside the button stops it. Without the outside event, a finger that slid off before
    // lifting would leave the camera zooming.
    m_ptzControlView->setDelegate(sharedFromThis<JVCameraViewController>());
    // Zoom runs while a zoom button is held.
    auto wireZoom = [&](const std::shared_ptr<UIButton>& button, bool zoomIn, bool supported) {
        if (!button)
            return;
        button->setHidden(!supported);
        button->addTarget(weakly([zoomIn](JVCameraViewController& self, UIControl&) {
            zoomIn ? self.zoomInAction() : self.zoomOutAction();
        }), UIControlEventTouchDown);
        button->addTarget(weakly([](JVCameraViewController& self, UIControl&) { self.stopZoomAction(); }),
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    };
    wireZoom(m_ptzControlView->zoomInButton(), true, presenter()->isSupportZoomIn());
    wireZoom(m_ptzControlView->zoomOutButton(), false, presenter()->isSupportZoomOut());
    if (auto add = m_ptzControlView->addButton()) {
        // Hidden on a shared camera even when it supports memory points, so a user it was shared
        // with gets no button for adding one.
        add->setHidden(!presenter()->isSupportFocusPoint() || presenter()->isShare());
        add->setAccessibilityIdentifier("jarvo_ipc_add_point");
        add->setAccessibilityLabel(jv_localized("ipc_memory_point_add"));
        add->addTarget(weakly([](JVCameraViewController& self, UIControl&) { self.addFocusAction(); }),
            UIControlEventTouchUpInside);
    }
    m_focusView = std::make_shared<JVCameraPTZFocusView>();
    m_focusView->setDelegate(sharedFromThis<JVCameraViewController>());
    addCloudEventView();
    addPageView();
    addEntryBar();
    addLandscapeControls();
    addMoreMenu();
    // Must follow the calls that add the pages, entries, landscape controls and menu: layoutViews
    // uses those views without null checks.
    layoutViews();
    updateSoundState();
    updateHDState();
    updateRecordState();
}

void JVCameraViewController::setUpNav()
{
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    auto back = jv_naviPresentBackItem(*this);
    // The back item may be null; the bar then keeps whatever back item it has.
    if (back) {
        back->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(*this, back);
    }
    std::string title = presenter()->naviTitle();
    auto center = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(title).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    });
    setJv_topBarCenterItem(*this, center);
    // Only a camera that has this data point gets a siren button. It starts with the camera's
    // current on/off value but disabled; enableAllControl(true) frees it once the picture runs.
    if (presenter()->dpManager()->isSupportDP(JVCameraLiveDP::kSiren)) {
        m_sirenItem = rightTitleItemWhenNormal1();
        updateSirenItem(presenter()->dpManager()->valueForDP(JVCameraLiveDP::kSiren).boolValue(), false);
    }
    m_moreItem = rightTitleItemWhenNormal2();
    std::vector<JVNavigationBarItemPtr> right;
    // Without a siren the bar's right side holds the More item alone, so nothing may assume that
    // More is the second entry.
    if (m_sirenItem)
        right.push_back(m_sirenItem);
    right.push_back(m_moreItem);
    setJv_topBarRightItems(*this, right);
}

JVNavigationBarItemPtr JVCameraViewController::rightTitleItemWhenNormal1()
{
    // Icons, so the bar's centre keeps room for the camera's name. Each
    // state's picture is drawn as it is: the white bell, the red one
    // sounding, and a light grey one when disabled that stays readable
    // on the black page (a faded white one was lost there).
    auto white = jv_ipc_panel_imageNamed("ipc_preview_siren_white");
    // The tint helper takes the picture by reference, so a picture that could not be loaded is
    // skipped here and the item is made without it.
    if (white)
        white = jv_imageApplyingTintColor(*white, UIColor::whiteColor());
    auto item = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalImage(white)
            .selectImage(jv_ipc_panel_imageNamed("ipc_preview_siren_on"))
            .disableImage(jv_ipc_panel_imageNamed("ipc_preview_siren_disable"))
            .renderingMode(UIImageRenderingMode::AlwaysOriginal);
    });
    item->setAccessibilityIdentifier("jarvo_ipc_siren");
    item->setTarget(sharedFromThis<JVCameraViewController>());
    // The static_cast relies on the target set just above being this page; a different target
    // would need its own cast.
    item->setAction([](NSObject& target, JVNavigationBarItem&) {
        static_cast<JVCameraViewController&>(target).rightItem1Action();
    });
    return item;
}

JVNavigationBarItemPtr JVCameraViewController::rightTitleItemWhenNormal2()
{
    auto item = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalImage(jv_ipc_panel_imageNamed("jvsmart_more")).normalTintColor(UIColor::whiteColor())
            .accessibilityLabel(jv_localized("ipc_panel_more"));
    });
    item->setAccessibilityIdentifier("jarvo_ipc_more");
    item->setTarget(sharedFromThis<JVCameraViewController>());
    item->setAction([](NSObject& target, JVNavigationBarItem&) {
        static_cast<JVCameraViewController&>(target).rightItem2Clicked();
    });
    return item;
}

// The function bar's five tools, left to right; the layouts give each a
// fifth of the bar.
void JVCameraViewController::addSubV()
{
    for (const std::shared_ptr<UIView>& tool : { std::shared_ptr<UIView>(m_soundBtn), std::shared_ptr<UIView>(m_snapBtn),
             std::shared_ptr<UIView>(m_micBtn), std::shared_ptr<UIView>(m_recordBtn), std::shared_ptr<UIView>(m_fullScreenBtn) })
        m_funcBarContainerView->addSubview(tool);
}

void JVCameraViewController::addFuncBarView()
{
    m_funcBarContainerView = std::make_shared<UIView>();
    m_funcBarContainerView->setBackgroundColor(UIColor::blackColor());
    // Makes one tool whose tap calls the given member function on the page, so the four tools
    // differ only in picture, title, identifier and action.
    auto make = [&](const char* image, const char* title, const char* identifier, void (JVCameraViewController::*action)()) {
        auto button = jv_camera_funcButton(image, title, identifier);
        button->addTarget(weakly([action](JVCameraViewController& self, UIControl&) { (self.*action)(); }),
            UIControlEventTouchUpInside);
        return button;
    };
    m_soundBtn = make("jv_camera_tool_soundon_normal", "ipc_panel_button_sound", "jarvo_ipc_speaker_off",
        &JVCameraViewController::soundAction);
    m_snapBtn = make("jv_camera_tool_snapshoot_normal", "ipc_panel_button_screenshot", "jarvo_ipc_snap",
        &JVCameraViewController::snapShootAction);
    m_micBtn = make("jv_camera_oneWay_mic", "ipc_panel_button_speak", "jarvo_ipc_talk_off", &JVCameraViewController::micAction);
    m_recordBtn = make("jv_camera_tool_recordoff_normal", "ipc_panel_button_record", "jarvo_ipc_record_off",
        &JVCameraViewController::recordAction);
    m_fullScreenBtn = std::make_shared<UIButton>();
    if (auto full = jv_ipc_panel_imageNamed("jv_camera_control_fullscreen_normal")) {
        m_fullScreenBtn->setImage(full, UIControlStateNormal);
        // The full-screen tool is a plain UIButton, so its disabled picture is made here, faded by
        // the same factor that enableAllControl applies to the PTZ panel.
        m_fullScreenBtn->setImage(jv_imageApplyingAlpha(*full, JVCameraFuncLoadingButton::kDisabledAlpha), UIControlStateDisabled);
    }
    m_fullScreenBtn->setAccessibilityIdentifier("jarvo_ipc_full");
    m_fullScreenBtn->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen"));
    m_fullScreenBtn->addTarget(weakly([](JVCameraViewController& self, UIControl&) { self.fullscreenAction(); }),
        UIControlEventTouchUpInside);
    addSubV();
    // One pixel at the bar's foot parts it from the tabs under it.
    m_funcBarLine = std::make_shared<UIView>();
    m_funcBarLine->setBackgroundColor(UIColor::colorWithWhite(1, 0.1));
    m_funcBarContainerView->addSubview(m_funcBarLine);
    view()->addSubview(m_funcBarContainerView);
    // The page owns the hint and the hint owns these callbacks, so they hold the page weakly; a
    // strong pointer would form a cycle and keep both alive. If the page is gone, the reason is an
    // empty text and no toast is shown.
    std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
    m_toolHint = JVCameraDisabledToolHint::make(
        [weak] {
            auto self = weak.lock();
            return self ? self->disabledToolReason() : std::string();
        },
        [weak](const std::string& text) {
            if (auto self = weak.lock())
                JVCameraToastView::showWarning_inView(text, self->view());
        });
    // The explicit conversions give the list a single element type, as the tools do not all share
    // one button class.
    for (const std::shared_ptr<UIView>& tool : { std::shared_ptr<UIView>(m_soundBtn), std::shared_ptr<UIView>(m_snapBtn),
             std::shared_ptr<UIView>(m_micBtn), std::shared_ptr<UIView>(m_recordBtn), std::shared_ptr<UIView>(m_fullScreenBtn) })
        m_toolHint->watch(*tool);
    m_albumFlash = std::make_shared<JVCameraAlbumFlash>(
        weakly([](JVCameraViewController& self, UIButton& button) { self.showAlbum(button); }));
    // Only its frame and superview count: entrances appear there.
    const auto& entrance = m_albumFlash->flashEntranceView();
    entrance->setHidden(true);
    view()->addSubview(entrance);
    // Only created here; layoutViews puts it on the page while a recording runs.
    m_recordingView = std::make_shared<JVCameraRecordingView>();
}

// Places everything for the current orientation and can be run again at any time after setupUI.
// Each branch sets the visibility of the views the other one changed, apart from the More menu,
// which a turn to landscape closes and portrait does not reopen.
void JVCameraViewController::layoutViews()
{
    double w = JV_ScreenWidth();
    double top = JV_StatusBarHeight();
    CGSize picture = originalVideoSize(w);
    CGSize host = defaultVideoSize(w);
    // The video area itself moves only on a turn (resetVideoFrame).
    if (isPortrait()) {
        m_fsControlView->setHidden(true);
        m_hdButton->setHidden(false);
        m_statusView->setFrame({ 0, top, w, host.height });
        m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.6), UIColor::colorWithWhite(0, 0) });
        m_gradientBarForNavBar->setFrame({ 0, top, w, 44 });
        m_gradientBar->setFrame({ 0, top + host.height - 46, w, 46 });
        m_gradientBar->setHidden(false);
        m_hdButton->setFrame({ 0, top + host.height - 44, 56, 44 });
        m_wifiSignalLabel->setHidden(false);
        // As wide as its text, so the entries beside it get the rest and a gap.
        double signalWidth = m_wifiSignalLabel->text().empty()
            ? 0
            : std::min(kSignalMaxWidth, m_wifiSignalLabel->sizeThatFits({ kSignalMaxWidth, 46 }).width + 2);
        // Right-aligned, 15 pt from the edge. A text 60 pt wide gives a label of 62, so on a 375
        // pt screen it starts at 375 - 15 - 62 = 298. Without a text the width is 0 and the
        // entries get the room.
        m_wifiSignalLabel->setFrame({ w - 15 - signalWidth, top + host.height - 46, signalWidth, 46 });
        m_funcBarContainerView->setHidden(false);
        m_funcBarContainerView->setFrame({ 0, top + host.height, w, kFuncBarHeight });
        // One physical pixel in points: a third of a point on a 3x screen. A fixed 1 pt line would
        // be three pixels thick there.
        double pixel = 1 / UIScreen::mainScreen()->scale();
        m_funcBarLine->setFrame({ 0, kFuncBarHeight - pixel, w, pixel });
        // Lies over the lowest 64 pt of the video area, so an entrance placed in it appears just
        // above the function bar.
        m_albumFlash->flashEntranceView()->setFrame({ 0, top + host.height - 64, view()->bounds().size.width, 64 });
        jv_playback_layoutTipForPortrait(*m_mobileTip, { 0, top, w, host.height });
        // Five equal cells in the order of the array: on a 375 pt screen each is 75 wide and the
        // microphone, third, sits in the middle.
        double cell = w / 5;
        std::shared_ptr<UIView> buttons[] = { m_soundBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn };
        for (int i = 0; i < 5; ++i)
            buttons[i]->setFrame({ cell * i, 0, cell, kFuncBarHeight });
        // The tabs take the rest of the screen under the function bar.
        double pagesTop = top + host.height + kFuncBarHeight;
        double pagesHeight = JV_ScreenHeight() - (top + 44) - picture.height - 44 - kFuncBarHeight
            - (JV_IsNotchScreen() ? 34 : 0);
        m_pageView->setHidden(false);
        // On a short screen the remaining height can fall below the tab bar's, even below zero;
        // the lower bound keeps the tabs themselves visible.
        m_pageView->setFrame({ 0, pagesTop, w, std::max(pagesHeight, JVCameraPageView::kTabBarHeight) });
        m_entryBar->setHidden(false);
        // The entries to recordings, alarms and album ride on the video
        // area's bottom edge,
        // right of the definition button and left of the signal, on the
        // same line as both.
        double entryLeft = 60;
        // The room between the definition button, which ends at 56, and the signal. With w = 375
        // and a 62 pt signal it is 375 - 60 - 15 - 62 - 12 = 226; without a signal the 12 pt gap
        // goes too and 300 remain.
        double entryWidth = w - entryLeft - 15 - signalWidth - (signalWidth > 0 ? kSignalGap : 0);
        // Read from the button's frame, so that frame must already be set in this pass; the bar is
        // then centred on it, 14 pt above and 14 below.
        double line = m_hdButton->frame().midY();
        m_entryBar->setFrame({ entryLeft, line - kEntryBarHeight / 2, entryWidth, kEntryBarHeight });
        // Each entry as wide as its title, the room left shared as gaps.
        const auto& entries = m_entryBar->subviews();
        double titles = 0;
        for (const auto& e : entries)
            titles += e->sizeThatFits({ entryWidth, kEntryBarHeight }).width;
        // Three entries with titles of 180 pt in a bar of 226 get (226 - 180) / 3, about 15.3 pt
        // each. The lower bound stops wide titles from being squeezed by a negative gap, and the
        // empty check avoids a division by zero.
        double gap = entries.empty() ? 0 : std::max(0.0, (entryWidth - titles) / double(entries.size()));
        double x = 0;
        for (const auto& e : entries) {
            double width = e->sizeThatFits({ entryWidth, kEntryBarHeight }).width + gap;
            e->setFrame({ x, 0, width, kEntryBarHeight });
            x += width;
        }
    } else {
        m_entryBar->setHidden(true);
        m_moreMenu->setHidden(true);
        CGRect screen = UIScreen::mainScreen()->bounds();
        m_statusView->setFrame(screen);
        m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.2), UIColor::colorWithWhite(0, 0) });
        // Reaches from the screen's top edge through the status bar and 44 pt more, whereas in
        // portrait the shade begins below the status bar.
        m_gradientBarForNavBar->setFrame({ 0, 0, screen.size.width, JV_StatusBarHeight() + 44 });
        m_gradientBar->setHidden(true);
        m_hdButton->setHidden(true);
        m_wifiSignalLabel->setHidden(true);
        m_fsControlView->setFrame(screen);
        m_fsControlView->setHidden(false);
        // Controls slid away in an earlier full screen come back with it.
        m_fsControlView->hideAllControl_animated(false, true);
        m_fsControlView->updatePTZControlViewIfisSupportedPTZ(presenter()->isSupportPTZ());
        m_fsControlView->setHiddenForRoom(!presenter()->isSupportZoomIn());
        view()->bringSubviewToFront(m_fsControlView.get());
        // Along the picture's foot, over the controls (they leave the
        // bottom edge free) so that its close button can be tapped.
        jv_playback_layoutTipForLandscape(*m_mobileTip, screen.size.width, screen.size.height, 0);
        m_funcBarContainerView->setHidden(true);
        m_pageView->setHidden(true);
    }
    // Comes after both branches, and after the caller's resetVideoFrame, so that the presenter
    // fits the picture to the view's new size and not to the one before the turn.
    presenter()->updateVideoViewFrameWithView(m_videoGestureView);
    // The recording mark is placed by the screen's width, so a turn during a recording has to show
    // it again at the new centre.
    if (presenter()->isRecording())
        m_recordingView->showInView_postion(view(), { JV_ScreenWidth() * 0.5, JV_NaviBarHeight() + 23 });
}

// The video area is reset before layoutViews, which hands the gesture view's size on to the
// presenter; the other order would pass on the old size. Talk comes last, because its tip is
// framed for the finished layout.
void JVCameraViewController::layoutForPortrait()
{
    setJv_topBarHidden(*this, false);
    m_videoZoom->resetVideoFrame(true);
    layoutViews();
    talkAfterRotation(false);
}

// Holding the button cannot outlast a turn of the phone; a call can.
void JVCameraViewController::talkAfterRotation(bool landscape)
{
    // The pressed flag covers a button that is held while talk has not begun yet; such a press has
    // to end on a turn as well.
    if (!presenter()->isTalking() && !m_micPressed)
        return;
    // One-way talk lasts as long as the button is held, so the turn is handled like letting go of
    // it.
    if (!presenter()->isTwoWayTalk()) {
        micLongPressActionOver();
        return;
    }
    // A call goes on: the full-screen microphone shows as on in landscape and is set back to off
    // in portrait, and an open tip is moved to the new overlay frame.
    m_fsControlView->setOn_forControl(landscape, JVCameraControlMic);
    if (m_twoWayMicTipView)
        jv_camera_reframeTalkTip(*m_twoWayMicTipView, talkOverlayFrame());
}

// Blocks the turn only for a recording in portrait; one running in full screen can still turn back
// upright. The member is read directly because this const method cannot call presenter(), which
// may create one.
bool JVCameraViewController::shouldAutorotate() const
{
    if (!canRotate())
        return false;
    return !(isPortrait() && m_presenter && m_presenter->isRecording());
}

void JVCameraViewController::layoutForLandscap()
{
    setJv_topBarHidden(*this, true);
    m_videoZoom->resetVideoFrame(false);
    layoutViews();
    talkAfterRotation(true);
}

// --- Life cycle --------------------------------------------------------------------

void JVCameraViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    presenter()->setPlayMode(1);
    presenter()->cameraPanelWillAppear();
    enableAllControl(false);
    // The observers are in place before startStream, so the first state change caused by connect
    // already reaches the overlay and the controls.
    observePresenter();
    if (presenter()->connectState() != JVCameraConnectStateConnected)
        startStream();
    requestCloudData();
    addNotifications();
}

// The notifications go first, so that a return to the foreground cannot restart the stream of a
// page that has left. Then a booked retry, talk and recording end, and the live stream last. The
// connection itself is not closed here.
void JVCameraViewController::viewWillDisappear(bool animated)
{
    JVBaseCameraViewController::viewWillDisappear(animated);
    removeNotifications();
    if (m_autoRetry)
        m_autoRetry->stop();
    endTalk();
    dismissMicLoadingView();
    dismissMicAnimateView();
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopLive();
}

// Only the connect state's value is passed on; the bools of the other two are ignored and serve
// just as a signal to refresh the button.
void JVCameraViewController::observePresenter()
{
    presenter()->setDefinitionObserver(weakly([](JVCameraViewController& self, bool) { self.updateHDState(); }));
    presenter()->setMuteStateObserver(weakly([](JVCameraViewController& self, bool) { self.updateSoundState(); }));
    presenter()->setConnectStateObserver(weakly([](JVCameraViewController& self, unsigned state) { self.onConnectState(state); }));
}

// The status set here also decides what a tap on the overlay does: in
// statusView_didTouchButtonInStatus, Closed leads to activeAction and Failed to startStream. That
// is why a sleeping camera must not be shown as Failed.
void JVCameraViewController::onConnectState(unsigned state)
{
    switch (state) {
    case JVCameraConnectStateConnecting:
        m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("ipc_errmsg_stream_connect"));
        m_statusView->setHidden(false);
        enableAllControl(false);
        break;
    case JVCameraConnectStateFailed:
    case JVCameraConnectStateDisconnected:
        if (presenter()->isSleep())
            m_statusView->setStatus_text(JVCameraStatusViewStatusClosed, jv_localized("ipc_errmsg_device_sleep_tip"));
        else
            m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_errmsg_stream_connectfail"));
        m_statusView->setHidden(false);
        enableAllControl(false);
        // A lost connection ends whatever depended on it: talk with its overlays, then a
        // recording. Without a recording the button's state is still refreshed. The retry comes
        // last and is booked only for a camera that is awake and online.
        dismissTalkOverlays();
        endTalk();
        if (presenter()->isRecording())
            stopRecord();
        else
            updateRecordState();
        retryWhenFailed();
        break;
    case JVCameraConnectStateConnected:
        // A camera can fall asleep while connecting; the connection is then dropped again. A
        // connection that arrives after the page has left starts no stream.
        if (presenter()->isSleep())
            presenter()->disConnect();
        else if (!hasDisappeared())
            startLive();
        break;
    case JVCameraConnectStateWoken:
        // Every page still observing may hear of the waking, but only the one on top restarts; a
        // page under another controller stays quiet.
        if (JV_TopViewController().get() == this)
            startStream();
        break;
    default:
        break;
    }
}

// The order of the checks matters: offline comes before asleep, so an unreachable camera is
// reported as offline whatever its sleep state. With a connection standing, the picture starts at
// once; otherwise connect is called and the rest follows in onConnectState. The controls stay
// disabled until startLive reports success.
void JVCameraViewController::startStream()
{
    enableAllControl(false);
    m_statusView->setHidden(false);
    if (!presenter()->isOnline()) {
        m_statusView->setStatus_text(JVCameraStatusViewStatusError, jv_localized("title_device_offline"));
        return;
    }
    if (presenter()->isSleep()) {
        m_statusView->setStatus_text(JVCameraStatusViewStatusClosed, jv_localized("ipc_errmsg_device_sleep_tip"));
        return;
    }
    if (presenter()->connectState() == JVCameraConnectStateConnected) {
        startLive();
        return;
    }
    presenter()->connect();
}

void JVCameraViewController::startLive()
{
    // The picture gets its view before the stream is started, so the first frame has somewhere to
    // appear.
    presenter()->showVideoInView(m_videoGestureView);
    // Each picture starts whole at the screen's width, whatever zoom the last one had.
    m_videoZoom->zoomToFit();
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("ipc_status_stream"));
    m_statusView->setHidden(false);
    presenter()->startLive(weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        // An empty error means success. On failure the controls stay disabled, as startStream left
        // them, and the overlay offers another try while the retry waits.
        if (error) {
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
            self.retryWhenFailed();
            return;
        }
        // Ends the run of failures first; then the controls are enabled and the overlay is hidden,
        // so the user can use them as soon as the picture is visible.
        self.autoRetry().succeeded();
        self.enableAllControl(true);
        self.m_statusView->setStatus_text(JVCameraStatusViewStatusHidden, std::nullopt);
        self.m_statusView->setHidden(true);
        self.updateSoundState();
        self.updateMicState();
        self.handleMobileNetWorkTipView();
        self.showGestureGuide();
        self.getSignal();
    }));
}

void JVCameraViewController::handleMobileNetWorkTipView()
{
    m_mobileTip->showOnceIfCellular();
    // The tip comes forward as it shows; an open More menu stays over it,
    // its last row still the user's to tap.
    if (m_moreMenu && !m_moreMenu->isHidden())
        view()->bringSubviewToFront(m_moreMenu.get());
}

void JVCameraViewController::addNotifications()
{
    // Drops earlier observers first, so repeated appearances never leave two of a kind; otherwise
    // one event would run its handler twice.
    removeNotifications();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVCameraViewController>();
    m_tokens.push_back(center.addObserver(self, UIApplicationDidEnterBackgroundNotification,
        weakly([](JVCameraViewController& page, const NSNotification&) { page.didEnterBackground(); })));
    m_tokens.push_back(center.addObserver(self, UIApplicationWillEnterForegroundNotification,
        weakly([](JVCameraViewController& page, const NSNotification&) { page.willEnterForeground(); })));
    m_tokens.push_back(center.addObserver(self, kNotificationGatewayInfoUpdate,
        weakly([](JVCameraViewController& page, const NSNotification& note) {
            // The notification comes for any device, so its id is compared with this page's camera
            // and the others are ignored.
            if (JVNotificationPayload::valueOf(note)["gwId"].stringValue() == page.presenter()->devId())
                page.cameraInfoChanged();
        })));
    m_tokens.push_back(center.addObserver(self, kJVAudioSessionInterruptionNotificationName,
        weakly([](JVCameraViewController& page, const NSNotification& note) { page.handleInterruption(note); })));
    m_tokens.push_back(center.addObserver(self, kJVCameraFocusChangedNotification,
        weakly([](JVCameraViewController& page, const NSNotification& note) { page.focusChanged(note); })));
}

// An audio interruption, such as a phone call, is handled like a trip to the background and back,
// including the delayed disconnect. A note of any other type changes nothing.
void JVCameraViewController::handleInterruption(const NSNotification& note)
{
    auto type = jv_audioInterruptionType(note.userInfo);
    if (type == kJVAudioSessionInterruptionTypeBegan)
        didEnterBackground();
    else if (type == kJVAudioSessionInterruptionTypeEnded)
        willEnterForeground();
}

void JVCameraViewController::removeNotifications()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    // Emptied so that a second call, or the destructor, does not remove the same tokens again.
    m_tokens.clear();
}

void JVCameraViewController::didEnterBackground()
{
    // Set before anything is stopped: if the teardown reports a lost connection, retryWhenFailed
    // sees the flag and books nothing.
    m_inBackground = true;
    if (m_autoRetry)
        m_autoRetry->stop();
    endTalk();
    if (presenter()->isRecording())
        stopRecord();
    presenter()->stopLive();
    // Interruption and background can follow each other, so this may run twice in a row. An
    // earlier timer is cancelled first, or it would go on with no pointer left to stop it.
    cancelBackgroundDisconnect();
    // The connection outlives the stream for a while. A user who returns before the delay ends
    // finds it standing, and startStream goes straight to startLive; after that a new connect is
    // needed.
    m_backgroundTimer = jv_camera_disconnectLater(presenter(), kBackgroundDisconnectDelay);
}

void JVCameraViewController::willEnterForeground()
{
    m_inBackground = false;
    cancelBackgroundDisconnect();
    startStream();
}

// Made on first use. Its callback checks everything again when it fires, because the page may have
// left, gone to the background or begun connecting since the retry was booked.
JVCameraLiveRetry& JVCameraViewController::autoRetry()
{
    if (!m_autoRetry)
        m_autoRetry = std::make_unique<JVCameraLiveRetry>(weakly([](JVCameraViewController& self) {
            unsigned state = self.presenter()->connectState();
            if (self.hasDisappeared() || self.m_inBackground || state == JVCameraConnectStateConnecting)
                return;
            // In front only, as a woken camera's restart: under a sheet the
            // page waits another round (a sheet's close is no appearance).
            if (JV_TopViewController().get() != &self) {
                self.autoRetry().failed();
                return;
            }
            self.startStream();
        }));
    return *m_autoRetry;
}

// Only a camera that is awake and online, on a page in front: a sleeping
// one waits for the user's tap, an offline one for its online event. The
// overlay keeps its "Try again" meanwhile: a tap connects at once.
void JVCameraViewController::retryWhenFailed()
{
    if (!(hasDisappeared() || m_inBackground || presenter()->isSleep() || !presenter()->isOnline()))
        autoRetry().failed();
}

// Restarts a page whose overlay shows Error or Failed once its camera is back. For example,
// startStream shows Error for an offline camera; when an update then finds it online and awake,
// with no connection standing or under way, the stream starts again. With any other status the
// update is ignored, so a running picture is not disturbed.
void JVCameraViewController::cameraInfoChanged()
{
    if (hasDisappeared() || m_inBackground || !presenter()->isOnline() || presenter()->isSleep())
        return;
    std::uint64_t status = m_statusView->status();
    bool waiting = status == JVCameraStatusViewStatusError || status == JVCameraStatusViewStatusFailed;
    unsigned state = presenter()->connectState();
    if (!waiting || state == JVCameraConnectStateConnecting || state == JVCameraConnectStateConnected)
        return;
    // Cancels the booked retry, as the start below takes its place; otherwise it could fire soon
    // after and start a second time.
    autoRetry().stop();
    startStream();
}

void JVCameraViewController::cancelBackgroundDisconnect()
{
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    // Dropping the pointer makes repeated calls harmless: with no timer this does nothing.
    m_backgroundTimer.reset();
}

// The single switch for all controls that need a running picture. It leaves out parts that do not
// exist, such as the siren on a camera without one.
void JVCameraViewController::enableAllControl(bool enabled)
{
    m_controlsEnabled = enabled;
    for (const std::shared_ptr<UIButton>& b : { std::shared_ptr<UIButton>(m_soundBtn), std::shared_ptr<UIButton>(m_snapBtn),
             std::shared_ptr<UIButton>(m_micBtn), std::shared_ptr<UIButton>(m_recordBtn), m_fullScreenBtn,
             std::shared_ptr<UIButton>(m_hdButton) })
        if (b)
            b->setEnabled(enabled);
    // Passes no on/off value, just the enabled flag, since a change of the stream says nothing
    // about whether the siren sounds.
    if (m_sirenItem)
        updateSirenItem(std::nullopt, enabled);
    if (m_pageView)
        m_pageView->setUpItemsEnable(enabled);
    if (m_ptzControlView)
        m_ptzControlView->setAlpha(enabled ? 1 : JVCameraFuncLoadingButton::kDisabledAlpha);
    updateLandscapeControls();
}

// The status tells which step the tap stands for: waking a sleeping camera or connecting again
// after a failure. Other statuses ignore it; an offline camera is picked up by cameraInfoChanged
// instead.
void JVCameraViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status)
{
    if (status == JVCameraStatusViewStatusClosed)
        activeAction();
    else if (status == JVCameraStatusViewStatusFailed)
        startStream();
}
