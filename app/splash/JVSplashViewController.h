#pragma once
// JVSplashViewController: the splash screen: the advertisement's media
// above a white band with the app icon, a "skip" button with the seconds
// left, and a countdown on the platform clock (0.2 s ticks) that ends the
// splash when it runs out. A tap anywhere follows the advertisement's link.
// Going to the background stops the countdown; coming back resumes it with
// the time that was left. A video advertisement ("mp4", "mov") plays over
// the whole screen through the platform's video player, paused in the
// background; until its first picture the launch image shows through.
//
// Thread-safety: main thread only.

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/splash/JVSplashModel.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class AVPlayer;
class AnimatedImageView;
class JVSplashViewControllerProtocol;
class UIButton;
class UIImageView;
class UILabel;

class JVSplashViewController : public UIViewController {
    JV_CLASS(JVSplashViewController, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSkipButtonIdentifier = "jv_splash_skip";
    static constexpr double kTick = 0.2;

    explicit JVSplashViewController(JVSplashModel splash = {});

    const JVSplashModel& splash() const { return m_splash; }
    void setDelegate(std::weak_ptr<JVSplashViewControllerProtocol> delegate) { m_delegate = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void startTimer(double seconds);
    void stopTimer();
    void skipButtonAction(UIButton* sender);
    void jumpAction();
    void appEnterBackground();
    void appEnterForeground();
    void timerCountDownAction();
    // A route text as a URL text: "://x" and "x" get the fake route scheme.
    static std::string URLWithRoute(const std::string& route);

    double remainTime() const { return m_remainTime; }
    // The video advertisement's player and the view its pictures go to; null
    // for a picture or when the platform cannot play video.
    std::shared_ptr<AVPlayer> splashPlayer() const { return m_splashPlayer; }
    std::shared_ptr<UIImageView> splashVideoLayer() const { return m_splashVideoLayer; }
    std::shared_ptr<UILabel> remainLabel() const { return m_remainLabel; }
    std::shared_ptr<AnimatedImageView> splashImageView() const { return m_splashImageView; }
    std::shared_ptr<UIImageView> logoIconView() const { return m_logoIconView; }
    // The launch image behind everything (shows until a video draws).
    std::shared_ptr<UIImageView> launchImageView() const { return m_launchImageView; }
    // The main bundle's launch image for the screen: among its portrait
    // "UILaunchImages", the first of the screen's size, else the last of
    // its proportions (each ratio rounded to two decimals).
    static std::optional<std::string> launchImageName();

private:
    void initUI();
    void setUpVideo();

    JVSplashModel m_splash;
    std::weak_ptr<JVSplashViewControllerProtocol> m_delegate;
    std::shared_ptr<UIButton> m_skipBtn;
    std::shared_ptr<UILabel> m_remainLabel;
    std::shared_ptr<AnimatedImageView> m_splashImageView;
    std::shared_ptr<UIView> m_logoImageView;
    std::shared_ptr<UIImageView> m_logoIconView;
    std::shared_ptr<UIImageView> m_launchImageView;
    std::shared_ptr<UIImageView> m_splashVideoLayer;
    std::shared_ptr<AVPlayer> m_splashPlayer;
    std::shared_ptr<NSTimer> m_timer;
    double m_expireTime { 0 };
    double m_remainTime { std::numeric_limits<double>::max() };
    bool m_finished { false };
};
