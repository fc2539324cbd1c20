// The fisheye live page's bars and what their buttons do: definition,
// sound and mount mode over the video; SD playback, snapshot, talk,
// record and full screen under it, and the landscape mask that stands in
// for both; the refreshers and the two layouts.

#include "features/camera/fisheye/JVSingleHalfFisheyeCameraViewController.h"
#include "features/camera/live/views/JVCameraTalkOverlays.h"

#include <string>

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "features/camera/fisheye/JVFisheyeVideo.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/panel/JVCameraShades.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The bottom bar's buttons show their picture above their title.
std::shared_ptr<JVCameraFuncLoadingButton> barButton(const char* image, const char* title, const char* identifier)
{
    auto button = jv_camera_funcButton(image, title, identifier);
    button->setTitle(jv_localized(title), UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0x333333), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(10));
    button->setJv_imageLocation(JVButtonImageLocationTop);
    button->setJv_imageTitleSpace(5);
    // The pressed picture's name comes from the normal one:
    // "jv_ipc_preview_record_normal_forwhitetheme" becomes
    // "jv_ipc_preview_record_highlighted_forwhitetheme". The 8 is the length of "_normal_". A name
    // without that part, or one with no such picture, sets no pressed picture.
    std::string held(image);
    if (auto at = held.find("_normal_"); at != std::string::npos)
        if (auto picture = jv_ipc_panel_imageNamed(held.replace(at, 8, "_highlighted_")))
            button->setImage(picture, UIControlStateHighlighted);
    return button;
}

// Changes only the normal state, so a pressed picture set by barButton stays. When no picture is
// found under the name, the button keeps the one it had.
void setImage(JVCameraFuncLoadingButton& button, const char* name)
{
    if (auto picture = jv_ipc_panel_imageNamed(name))
        button.setImage(picture, UIControlStateNormal);
}

} // namespace

// The container has to exist before the fade and the buttons, as both are put into it. It starts
// right below the navigation bar and lies over the video instead of pushing it down.
void JVSingleHalfFisheyeCameraViewController::addTopFuncBarView()
{
    m_topFuncBarContainerView = std::make_shared<UIView>();
    m_topFuncBarContainerView->setBackgroundColor(UIColor::clearColor());
    double w = view()->bounds().size.width;
    m_topFuncBarContainerView->setFrame({ 0, JV_NaviBarHeight(), w, kTopBarHeight });
    // A fade over the video's upper edge, under the buttons.
    m_gradientBar = jv_camera_addShade(*m_topFuncBarContainerView, 0.2, 0);
    // These colours run from black at 20 percent down to a fully clear grey, so the fade ends
    // without a visible edge.
    m_gradientBar->setColors({ UIColor::colorWithWhite(0, 0.2), JV_HexColor(0x4C4C4C)->colorWithAlphaComponent(0) });
    // Gradient points are fractions of the layer, not screen points: x stays at 0.5 while y goes
    // from 0 to 1, which makes the fade run straight down.
    m_gradientBar->setStartPoint({ 0.5, 0 });
    m_gradientBar->setEndPoint({ 0.5, 1 });
    m_gradientBar->setFrame({ 0, 0, w, kTopBarHeight });
    addTopFuncBarSubView();
    view()->addSubview(m_topFuncBarContainerView);
}

void JVSingleHalfFisheyeCameraViewController::addTopFuncBarSubView()
{
    auto self = sharedFromThis<JVSingleHalfFisheyeCameraViewController>();
    double w = view()->bounds().size.width;
    m_definitionBtn = std::make_shared<JVCameraFuncLoadingButton>(CGRect { 16, (kTopBarHeight - 18) / 2, 34, 18 });
    // A first title only; updateHDState replaces it with the definition the presenter reports.
    m_definitionBtn->setTitle(jv_localized("ipc_resolution_hd"), UIControlStateNormal);
    m_definitionBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(10));
    m_definitionBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_definitionBtn->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
    // A white halo right under the letters keeps them legible over the video.
    m_definitionBtn->setTitleShadowColor(UIColor::whiteColor(), UIControlStateNormal);
    m_definitionBtn->titleLabel()->setShadowOffset({ 0, 0 });
    m_definitionBtn->layer()->setBorderWidth(1.5);
    m_definitionBtn->layer()->setBorderColor(UIColor::whiteColor());
    m_definitionBtn->layer()->setCornerRadius(1);
    m_definitionBtn->setClipsToBounds(true);
    m_definitionBtn->setAccessibilityIdentifier("jarvo_ipc__definitionBtn");
    m_definitionBtn->addTarget(
        self, [](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { p.definitionBtnAction(); },
        UIControlEventTouchUpInside);
    // The right-hand buttons are placed from the right edge inwards. With a view 375 wide this one
    // starts at x 335 and the sound button at 295, which leaves 16 between them; both have y 21 in
    // the 66-high bar.
    m_layoutBtn = std::make_shared<JVCameraFuncLoadingButton>(CGRect { w - 16 - 24, (kTopBarHeight - 24) / 2, 24, 24 });
    // The wall picture and label match m_fixType's starting value of 0.
    setImage(*m_layoutBtn, "jv_ipc_preview_wall_forwhitetheme");
    m_layoutBtn->setAccessibilityIdentifier("jarvo_ipc_layoutBtn");
    m_layoutBtn->setAccessibilityLabel(jv_localized("ipc_single_fisheye_wall"));
    m_layoutBtn->addTarget(
        self, [](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { p.layoutBtnAction(); },
        UIControlEventTouchUpInside);
    m_soundBtn = std::make_shared<JVCameraFuncLoadingButton>(
        CGRect { w - 16 - 24 - 16 - 24, (kTopBarHeight - 24) / 2, 24, 24 });
    // Shown as muted until updateSoundState reads the real state from the presenter.
    setImage(*m_soundBtn, "jv_ipc_preview_sound_muted_forwhitetheme");
    m_soundBtn->setAccessibilityIdentifier("jarvo_ipc_mute");
    m_soundBtn->addTarget(
        self, [](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { p.soundBtnAction(); },
        UIControlEventTouchUpInside);
    for (auto& b : { m_definitionBtn, m_soundBtn, m_layoutBtn })
        m_topFuncBarContainerView->addSubview(b);
}

void JVSingleHalfFisheyeCameraViewController::addBottomFuncBarView()
{
    m_bottomFuncBarContainerView = std::make_shared<UIView>();
    m_bottomFuncBarContainerView->setBackgroundColor(UIColor::whiteColor());
    CGRect bounds = view()->bounds();
    // On a notch screen the bar is lifted 34 from the bottom edge: in a view 812 high it starts at
    // 812 - 34 - 72 = 706. layoutVideoArea places the album entrance to end at this same height.
    double bottom = JV_IsNotchScreen() ? 34 : 0;
    m_bottomFuncBarContainerView->setFrame(
        { 0, bounds.size.height - bottom - kBottomBarHeight, bounds.size.width, kBottomBarHeight });
    addBottomFuncBarSubView();
    view()->addSubview(m_bottomFuncBarContainerView);
}

void JVSingleHalfFisheyeCameraViewController::addBottomFuncBarSubView()
{
    auto self = sharedFromThis<JVSingleHalfFisheyeCameraViewController>();
    CGRect bounds = view()->bounds();
    using Action = void (JVSingleHalfFisheyeCameraViewController::*)();
    // Makes one bar button, adds it to the bar and ties its tap to a method of the page. The
    // method pointer is copied into the handler, since the make call is long over when a tap
    // comes. A null action leaves the button without a handler.
    auto make = [&](const char* image, const char* title, const char* identifier, Action action) {
        auto button = barButton(image, title, identifier);
        if (action)
            button->addTarget(
                self, [action](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { (p.*action)(); },
                UIControlEventTouchUpInside);
        m_bottomFuncBarContainerView->addSubview(button);
        return button;
    };
    m_playBackBtn = make("jv_ipc_preview_playback_normal_forwhitetheme", "ipc_basic_playback", "jarvo_ipc_playBackBtn",
        &JVSingleHalfFisheyeCameraViewController::playBackBtnAction);
    m_snapBtn = make("jv_ipc_preview_screenshot_normal_forwhitetheme", "ipc_basic_screenshot", "jarvo_ipc_snap",
        &JVSingleHalfFisheyeCameraViewController::snapShootAction);
    // No tap action here: one-way talk needs press and release while two-way talk needs taps, so a
    // single fixed handler would not serve both.
    m_micBtn
        = make("jv_ipc_preview_onewaysmic_normal_forwhitetheme", "ipc_basic_hold_to_talk", "jarvo_ipc_talk", nullptr);
    m_recordBtn = make("jv_ipc_preview_record_normal_forwhitetheme", "ipc_basic_record", "jarvo_ipc_record_off",
        &JVSingleHalfFisheyeCameraViewController::recordBtnAction);
    // fullscreenAction is inherited, not declared by this class; a pointer to a base class method
    // converts to Action by itself.
    m_fullScreenBtn = make("jv_ipc_preview_fullscreen_normal_forwhitetheme", "ipc_basic_fullscreen", "jarvo_ipc_full",
        &JVSingleHalfFisheyeCameraViewController::fullscreenAction);
    // Their spinners turn grey: a white one would vanish on the white bar.
    for (const auto& waits : { m_snapBtn, m_micBtn, m_recordBtn })
        waits->setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle::Gray);
    // Five equal cells fill the bar: at a width of 375 each is 75 wide and the record button
    // starts at 225. The array's order is the order on screen, and each button takes the full
    // height, so the whole cell can be tapped.
    double cell = bounds.size.width / 5;
    std::shared_ptr<UIView> buttons[] = { m_playBackBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn };
    for (int i = 0; i < 5; ++i)
        buttons[i]->setFrame({ cell * i, 0, cell, kBottomBarHeight });
}

// Does nothing without an error, so completions can pass their result on untested.
void JVSingleHalfFisheyeCameraViewController::toastError(const std::optional<NSError>& error)
{
    if (error)
        JVCameraToastView::showError_inView(error->localizedDescription(), view());
}

// The null tests let this run before the bars or the landscape mask are built. updateRecordState
// sets the enabled state of several of the same buttons, so whichever of the two runs last
// decides.
void JVSingleHalfFisheyeCameraViewController::enableAllControl(bool enabled)
{
    // Playback stays usable whatever the stream does.
    for (const auto& b :
        { m_definitionBtn, m_soundBtn, m_layoutBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn })
        if (b)
            b->setEnabled(enabled);
    if (m_fsControlView)
        m_fsControlView->enableAllControl(enabled);
}

// Asks the presenter for the opposite of its present mute state. The button is not changed ahead
// of the answer; it only waits.
void JVSingleHalfFisheyeCameraViewController::soundBtnAction()
{
    loading(m_soundBtn, JVCameraControlSound, true);
    presenter()->enableMuted(!presenter()->isMuted(),
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            // The wait ends on failure as well. The picture is then read back from the presenter,
            // not taken from what was asked for, so a failed change shows the state that still
            // holds.
            self.loading(self.m_soundBtn, JVCameraControlSound, false);
            self.updateSoundState();
            self.toastError(error);
        }));
}

void JVSingleHalfFisheyeCameraViewController::definitionBtnAction()
{
    auto camera = presenter()->camera();
    // Without a camera this counts as one channel, which means there is nothing to choose and no
    // sheet appears.
    std::int64_t channels = camera ? camera->videoNum() : 1;
    if (channels == 1)
        return;
    std::vector<std::string> titles;
    if (channels == 2)
        titles = { jv_localized("ipc_resolution_hd"), jv_localized("ipc_resolution_sd") };
    auto alert = JVAlertView::initWithTitle("", "", JVAlertViewStyle::ActionSheet, titles, jv_localized("cancel"),
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::shared_ptr<JVAlertView>&, long index) {
            // Index 1 is the first title, HD, and 2 is SD. Any other index, such as cancel,
            // changes nothing.
            if (index == 1 || index == 2)
                self.definitionBtnActionEnable(index == 1);
        }));
    alert->show();
}

void JVSingleHalfFisheyeCameraViewController::definitionBtnActionEnable(bool hd)
{
    // Checked again because this method is public and can be called without the sheet having been
    // shown.
    auto camera = presenter()->camera();
    if (!camera || camera->videoNum() < 2)
        return;
    loading(m_definitionBtn, JVCameraControlHD, true);
    presenter()->enableHD(
        hd, weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            self.loading(self.m_definitionBtn, JVCameraControlHD, false);
            // Both refreshers run on failure too. The lens belongs to the definition being played,
            // so the renderer is made again along with the title; otherwise a new picture would be
            // de-warped with the former definition's lens.
            self.updateHDState();
            self.updatetemplateStr();
            self.toastError(error);
        }));
}

void JVSingleHalfFisheyeCameraViewController::updatetemplateStr()
{
    // The lens of the definition now played, with the mount kept.
    m_surface->create(lensTemplateForLive(), m_fixType);
}

void JVSingleHalfFisheyeCameraViewController::layoutBtnAction()
{
    // Flips between the two mounts: 0 becomes 1 and 1 becomes 0. This relies on m_fixType holding
    // nothing but 0 or 1.
    m_fixType = 1 - m_fixType;
    // A new mount is set on the existing renderer; only a change of definition goes through
    // create.
    m_surface->setMount(m_fixType);
    updateLayoutBtnStateWithTypt(m_fixType);
}

// Any type other than 1 counts as wall. Picture and label name the mount now in use, not the one a
// tap would bring. Since each call also shows a toast, it suits a change made by the user rather
// than a silent refresh.
void JVSingleHalfFisheyeCameraViewController::updateLayoutBtnStateWithTypt(int type)
{
    setImage(*m_layoutBtn, type == 1 ? "jv_ipc_preview_ceiling_forwhitetheme" : "jv_ipc_preview_wall_forwhitetheme");
    const char* text = type == 1 ? "ipc_single_fisheye_ceiling" : "ipc_single_fisheye_wall";
    m_layoutBtn->setAccessibilityLabel(jv_localized(text));
    JVCameraToastView::showSuccess_inView(jv_localized(text), view());
}

void JVSingleHalfFisheyeCameraViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

// The wait starts inside the permission callback, so if that never runs there is no spinner to
// take back. showScreenshot is what ends the wait.
void JVSingleHalfFisheyeCameraViewController::snapShootAction()
{
    checkPhotoPermision(weakly([](JVSingleHalfFisheyeCameraViewController& self) {
        self.loading(self.m_snapBtn, JVCameraControlSnapshot, true);
        self.m_surface->snapshot();
    }));
}

// Takes the outcome of a snapshot, where null means it failed. The button is released before that
// test, so that a failure cannot leave it spinning.
void JVSingleHalfFisheyeCameraViewController::showScreenshot(const UIImagePtr& saved)
{
    loading(m_snapBtn, JVCameraControlSnapshot, false);
    updateSnapState();
    if (!saved) {
        JVCameraToastView::showError_inView(jv_localized("fail"), view());
        return;
    }
    m_albumFlash->showFlashAlbumEntranceView_isVideo(saved, false);
}

// A snapshot has no lasting on or off state: this puts the plain picture back and always sets the
// landscape control to on.
void JVSingleHalfFisheyeCameraViewController::updateSnapState()
{
    setImage(*m_snapBtn, "jv_ipc_preview_screenshot_normal_forwhitetheme");
    if (m_fsControlView)
        m_fsControlView->setOn_forControl(true, JVCameraControlSnapshot);
}

void JVSingleHalfFisheyeCameraViewController::recordBtnAction()
{
    // Whether to start or stop is decided inside the callback, by the recording state at that
    // moment, because the permission answer may come well after the tap.
    checkPhotoPermision(weakly([](JVSingleHalfFisheyeCameraViewController& self) {
        if (self.presenter()->isRecording())
            self.stopRecord();
        else
            self.startRecord();
    }));
}

// A second call during a recording is ignored. If the start fails, updateRecordState reads the
// presenter again and the button goes back to its idle look.
void JVSingleHalfFisheyeCameraViewController::startRecord()
{
    if (presenter()->isRecording())
        return;
    loading(m_recordBtn, JVCameraControlRecord, true);
    presenter()->startRecord(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            self.loading(self.m_recordBtn, JVCameraControlRecord, false);
            self.updateRecordState();
            self.toastError(error);
        }));
}

// With nothing recording, `closed` runs before this method returns; otherwise it runs from the
// presenter's completion. Callers must cope with both timings.
void JVSingleHalfFisheyeCameraViewController::stopRecord(std::function<void()> closed)
{
    if (!presenter()->isRecording()) {
        if (closed)
            closed();
        return;
    }
    loading(m_recordBtn, JVCameraControlRecord, true);
    presenter()->stopRecord(
        weakly([closed](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            self.loading(self.m_recordBtn, JVCameraControlRecord, false);
            self.updateRecordState();
            // The thumbnail is fetched only here, after the stop has succeeded, because it is the
            // latest item in the storage and the new video must be there first. The `true` marks
            // the entrance as a video's.
            if (error)
                self.toastError(error);
            else
                self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                    JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
            // Runs after an error too, so that a way out waiting for the recording to end is not
            // held up. It comes last, when the button and the entrance are already up to date.
            if (closed)
                closed();
        }));
}

// The landscape control is on when sound can be heard, hence the negated mute flag.
void JVSingleHalfFisheyeCameraViewController::updateSoundState()
{
    if (!m_soundBtn)
        return;
    bool muted = presenter()->isMuted();
    setImage(
        *m_soundBtn, muted ? "jv_ipc_preview_sound_muted_forwhitetheme" : "jv_ipc_preview_sound_unmuted_forwhitetheme");
    m_soundBtn->setAccessibilityLabel(jv_localized(muted ? "ipc_panel_button_sound_off" : "ipc_panel_button_sound_on"));
    if (m_fsControlView)
        m_fsControlView->setOn_forControl(!muted, JVCameraControlSound);
}

void JVSingleHalfFisheyeCameraViewController::updateHDState()
{
    if (!m_definitionBtn)
        return;
    bool hd = presenter()->isHD();
    m_definitionBtn->setTitle(jv_localized(hd ? "ipc_resolution_hd" : "ipc_resolution_sd"), UIControlStateNormal);
    m_definitionBtn->setAccessibilityIdentifier(hd ? "jarvo_ipc_hd" : "jarvo_ipc_sd");
    if (m_fsControlView)
        m_fsControlView->setOn_forControl(hd, JVCameraControlHD);
}

// Only the record button is tested for null, yet the mic, snapshot and top bar buttons are used
// without a test, so both bars must be built before this gets past that check.
void JVSingleHalfFisheyeCameraViewController::updateRecordState()
{
    if (!m_recordBtn)
        return;
    bool recording = presenter()->isRecording();
    setImage(*m_recordBtn,
        recording ? "jv_ipc_preview_record_selected_forwhitetheme" : "jv_ipc_preview_record_normal_forwhitetheme");
    m_recordBtn->setAccessibilityIdentifier(recording ? "jarvo_ipc_record_off" : "jarvo_ipc_record_on");
    // The other controls need a live connection as well as no recording: if the connection is lost
    // while recording, they stay off after the stop. The record button is left out so that the
    // recording can be ended; playback and full screen are left alone too.
    bool enabled = !recording && presenter()->connectState() == JVCameraConnectStateConnected;
    for (const auto& b : { m_micBtn, m_snapBtn, m_definitionBtn, m_soundBtn, m_layoutBtn })
        b->setEnabled(enabled);
    if (m_fsControlView)
        m_fsControlView->setOn_forControl(recording, JVCameraControlRecord);
    // The mount button is disabled above but has no code in this list.
    enableLandscape({ JVCameraControlMic, JVCameraControlSound, JVCameraControlHD, JVCameraControlSnapshot }, enabled);
    // The recording badge is made at the first recording and then kept, so later recordings show
    // and hide the same view.
    if (recording) {
        if (!m_recordingView)
            m_recordingView = std::make_shared<JVCameraRecordingView>();
        m_recordingView->showInView_postion(view(), { JV_ScreenWidth() * 0.5, JV_NaviBarHeight() + 20 });
    } else if (m_recordingView) {
        m_recordingView->hide();
    }
}

// Reads m_presenter directly because presenter() is not const, and so has to allow for null. While
// recording, portrait gives false and landscape gives true.
bool JVSingleHalfFisheyeCameraViewController::shouldAutorotate() const
{
    if (!canRotate())
        return false;
    // A recording cannot turn the page to landscape; it may turn back.
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

// Lays out the page for either direction and can be run again at any turn. The video, status, bar,
// cellular tip and album views must exist by now; the mask, the talk tip and the recording badge
// may still be missing.
void JVSingleHalfFisheyeCameraViewController::layoutVideoArea(bool portrait)
{
    CGRect frame = portrait ? portraitVideoFrame() : view()->bounds();
    m_glBGview->setFrame(frame);
    // The status view shares the video's frame, so its messages cover exactly the picture in both
    // directions.
    m_statusView->setFrame(frame);
    for (const auto& bar : { m_topFuncBarContainerView, m_bottomFuncBarContainerView })
        bar->setHidden(!portrait);
    setJv_topBarHidden(*this, !portrait);
    // The mask is hidden exactly when the bars are shown, so one set of controls is up at a time.
    if (m_fsControlView) {
        m_fsControlView->setFrame(view()->bounds());
        m_fsControlView->setHidden(portrait);
    }
    // The cellular tip stays with the picture's foot; turned, over the
    // mask's controls, which leave the bottom edge free.
    const auto& tip = m_cellularTip->mobileNetWorkTipView();
    if (portrait)
        jv_playback_layoutTipForPortrait(*tip, frame);
    else
        jv_playback_layoutTipForLandscape(*tip, frame.size.width, frame.size.height, 0);
    // One-way talk lasts only while the button is held, and the turn has just hidden the controls
    // under the finger. The talk is ended here rather than left waiting for a release; two-way
    // talk goes on.
    if (!presenter()->isTwoWayTalk() && presenter()->isTalking())
        micLongPressActionOver();
    if (m_twoWayMicTipView)
        jv_camera_reframeTalkTip(*m_twoWayMicTipView, view()->bounds(), JV_NaviBarHeight() + 30);
    // Shown again because its place is worked out from the screen's width, which a turn changes.
    if (presenter()->isRecording() && m_recordingView)
        m_recordingView->showInView_postion(view(), { JV_ScreenWidth() * 0.5, JV_NaviBarHeight() + 20 });
    const auto& entrance = m_albumFlash->flashEntranceView();
    // The entrance stands on the bottom bar: with a screen 812 high and a safe bottom of 34 it
    // starts at 812 - 34 - 72 - 64 = 642 and ends at 706. In landscape there is no bar, so it sits
    // 10 above the safe bottom and is 80 narrower.
    if (portrait)
        entrance->setFrame({ 0, JV_ScreenHeight() - JV_ScreenSafeBottom() - 72 - 64, view()->bounds().size.width, 64 });
    else
        entrance->setFrame(
            { 0, JV_ScreenHeight() - JV_ScreenSafeBottom() - 10 - 64, view()->bounds().size.width - 80, 64 });
    // An entrance still showing at the turn is put away, the newest in the queue. The test comes
    // first because back() on an empty queue is undefined.
    if (!m_albumFlash->flashViewQueue().empty())
        m_albumFlash->hideFlashAlbumEntrance(m_albumFlash->flashViewQueue().back());
}

// Asks for the real direction instead of passing true, so a call that arrives while the page is in
// landscape still gives the landscape layout.
void JVSingleHalfFisheyeCameraViewController::layoutForPortrait() { layoutVideoArea(isPortrait()); }

void JVSingleHalfFisheyeCameraViewController::layoutForLandscap() { layoutVideoArea(false); }
