#pragma once
// JarvoSmartCameraCallViewController: the full-screen call of an AC
// doorbell. It connects to the camera at once and shows the visitor live
// while ringing; accept starts two-way talk and, once talk runs, tells the
// doorbell "accept" (protocol 308) and then "heartbeat" every 10 s until the
// screen closes; the call shows its duration, and mute and talk switch the
// bell's speaker and the phone's microphone. Hang-up, 5 s in the background
// during a call (or from a call the bell answered there), and the app
// terminating during a call tell it "stop"; refusing tells it nothing, and
// a talk the bell answers after the screen closed is no call. A
// ring another phone took ("accept" from the doorbell) closes with a notice
// when the user tries to accept it. The ring's end closes a ringing screen,
// not one whose Answer waits for the bell's talk; a screen closed by
// another (a page leaving to the first page), or released unclosed with
// the page that presented it, ends its call as a hang-up or refusal.
//
//   auto call = std::make_shared<JarvoSmartCameraCallViewController>(devId, [](bool taken) { ... });
//   call->show();            // presented over the top-most screen
//
// The callback runs at most once: YES when the user took the call, NO when
// the user refused or another phone took it; hide() drops it uncalled. The
// camera's talk mode is switched to two-way for the call and given back
// when the screen goes. Every wait runs on the platform clock.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/camera/module/doorbell/JVCameraCallButton.h"
#include "features/camera/module/doorbell/JVDoorbellRingTone.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartCamera;
class JarvoSmartDevice;

class JarvoSmartCameraCallViewController : public JXBaseViewController,
                                           public JarvoSmartDeviceDelegate,
                                           public UIScrollViewDelegate {
    JV_CLASS(JarvoSmartCameraCallViewController, JXBaseViewController)
public:
    static constexpr double kHeartbeat = 10;
    static constexpr double kBackgroundHangUp = 5;
    static constexpr std::int64_t kTwoWayTalk = 2;

    JarvoSmartCameraCallViewController(std::string devId, std::function<void(bool taken)> callback);
    ~JarvoSmartCameraCallViewController() override;

    void show();
    void hide();
    // The ring's time is up: a ringing screen closes; one whose Answer
    // waits for the bell's talk closes only when the talk fails.
    void ringTimedOut();
    // The screen goes whatever the call's state (the user signed out): a
    // taken call hangs up, a ringing one is refused; a closed one stays so.
    void endCall();
    bool isInCall() const { return m_isInCall; }
    bool isAnswering() const { return m_answering; }
    bool isAccepted() const { return m_isAccepted; }
    bool isAcceptByOther() const { return m_isAcceptByOther; }
    bool isEnlarged() const { return m_enlarged; }
    const std::shared_ptr<JVDoorbellRingTone>& warningSound() const { return m_warningSound; }
    const std::string& devId() const { return m_devId; }

    void acceptAction();
    void refuseAction();
    void hangupAction();
    void soundAction();
    void retryAction() { startStream(); }
    // In a call: the bell's speaker off or on, and the microphone off or on.
    void muteAction();
    void talkAction();
    void doubleTapAction();

    // What shows (tests and pictures).
    std::shared_ptr<JVCameraCallButton> acceptButton() const { return m_acceptButton; }
    // Zooms the camera's picture: from 1 to the zoom at which it fills the
    // screen's height (maximumZoomScale), by pinch or double tap.
    std::shared_ptr<UIScrollView> videoContainer() const { return m_videoContainer; }
    std::shared_ptr<JVCameraCallButton> refuseButton() const { return m_refuseButton; }
    std::shared_ptr<JVCameraCallButton> hangUpButton() const { return m_hangUpButton; }
    std::shared_ptr<UILabel> tipLabel() const { return m_tipLabel; }
    std::shared_ptr<UILabel> errorLabel() const { return m_errorLabel; }
    std::shared_ptr<UIButton> retryButton() const { return m_retryButton; }
    std::shared_ptr<UIButton> soundButton() const { return m_soundButton; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UILabel> durationLabel() const { return m_durationLabel; }
    std::shared_ptr<JVCameraCallButton> muteButton() const { return m_muteButton; }
    std::shared_ptr<JVCameraCallButton> talkButton() const { return m_talkButton; }
    // "mm:ss", or "h:mm:ss" from an hour on.
    static std::string durationText(double seconds);
    std::shared_ptr<JarvoSmartCamera> camera() const { return m_camera; }
    // The tip's dots, shared by every call screen of the process.
    static std::uint64_t waitingCounter();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    void device_didReceiveCustomMessage(JarvoSmartDevice& device, const JarvoSmartMQTTMessageModel& message) override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
    void scrollViewDidZoom(UIScrollView& scrollView) override;

private:
    void startStream();
    void streamFailed();
    void onInCall();
    // A call in the background hangs up after kBackgroundHangUp.
    void scheduleBackgroundHangUp();
    void publish(const std::string& event);
    void tick();
    void layoutVideo();
    void stopTimers();
    void updateCallControls();
    void updateDuration();

    std::string m_devId;
    std::function<void(bool)> m_callback;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JarvoSmartCamera> m_camera;
    std::int64_t m_lastMode { 0 };
    bool m_isInCall { false };
    bool m_isAccepted { false };
    bool m_isAcceptByOther { false };
    // Answer tapped, the bell's talk not yet answered.
    bool m_answering { false };
    bool m_ringOver { false };
    bool m_enlarged { false };
    bool m_observing { false };
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<NSTimer> m_heartTimer;
    std::shared_ptr<JVDoorbellRingTone> m_warningSound;
    std::shared_ptr<NSTimer> m_backgroundHangUp;
    std::shared_ptr<NSTimer> m_durationTimer;
    double m_callStart { 0 };
    bool m_talking { false };
    std::shared_ptr<UIScrollView> m_videoContainer;
    std::shared_ptr<UITapGestureRecognizer> m_doubleTap;
    // The screen size the video view was last laid out for.
    CGSize m_videoLaidOutFor;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_tipLabel;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_durationLabel;
    // Dark bands under the texts and the buttons: a bright picture would
    // wash out white text.
    std::shared_ptr<UIView> m_topShade;
    std::shared_ptr<UIView> m_bottomShade;
    std::shared_ptr<JVCameraCallButton> m_muteButton;
    std::shared_ptr<JVCameraCallButton> m_talkButton;
    std::shared_ptr<JVCameraCallButton> m_acceptButton;
    std::shared_ptr<JVCameraCallButton> m_refuseButton;
    std::shared_ptr<JVCameraCallButton> m_hangUpButton;
    std::shared_ptr<UILabel> m_errorLabel;
    std::shared_ptr<UIButton> m_retryButton;
    std::shared_ptr<UIButton> m_soundButton;
};
