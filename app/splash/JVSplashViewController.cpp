/*
 * Shows one advertisement full screen, as a still image, a GIF or a video, above the app's launch
 * image and with a countdown on the skip button. viewDidLoad() builds the views, viewWillAppear()
 * starts video and countdown, and the background and foreground notices pause and resume both. The
 * skip button, the end of the countdown and a tap on an advertisement with a link all end in
 * skipButtonAction(), which tells the delegate once. A tap first leaves its link with the delegate
 * as the finish task, to be opened after the splash.
 */
#include "app/splash/JVSplashViewController.h"

#include "app/splash/JVSplashViewControllerProtocol.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/splash/JVSplashModuleImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/AnimatedImageView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JVAppIcon.h"

JV_REGISTER_CLASS(JVSplashViewController);
JV_INSTANCE_VARIABLES(JVSplashViewController, m_skipBtn, m_remainLabel, m_logoIconView, m_launchImageView,
    m_splashVideoLayer, m_logoImageView)

namespace {

// Put before routes that carry no scheme of their own, so that they can be parsed as URLs.
constexpr const char* kFakeScheme = "kJVModuleRouteFakeScheme";

std::string lowercased(std::string text)
{
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void sendEvent(const char* eventId, const std::string& identifier)
{
    // Without a registered event service the event is dropped silently.
    if (auto events = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVModule::serviceOfProtocol("JarvoSmartAPMEventProtocol")))
        events->event(eventId, Value::dict({ { "id", identifier } }));
}

double rounded2(double x)
{
    return std::round(x * 100) / 100;
}

} // namespace

// An entry of exactly the screen's size wins at once. Otherwise the last portrait entry with the
// screen's proportions is used, and nullopt means that none fits.
std::optional<std::string> JVSplashViewController::launchImageName()
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return std::nullopt;
    Value entries = bundle->objectForInfoDictionaryKey("UILaunchImages");
    CGRect screen = UIScreen::mainScreen()->bounds();
    std::optional<std::string> proportional;
    for (const auto& entry : entries.arrayValue()) {
        std::string name = entry["UILaunchImageName"].stringValue();
        if (name.empty() || entry["UILaunchImageOrientation"].stringValue() != "Portrait")
            continue;
        // "{375, 667}"
        double w = 0, h = 0;
        // Both numbers must parse and be positive; a missing or malformed size skips the entry.
        if (std::sscanf(entry["UILaunchImageSize"].stringValue().c_str(), "{%lf, %lf}", &w, &h) != 2 || w <= 0 || h <= 0)
            continue;
        if (w == screen.width() && h == screen.height())
            return name;
        // Two decimals forgive small differences in shape: 375 x 667 on a 414 x 736 screen gives
        // 0.91 both ways and matches, while on 375 x 812 it gives 1.00 and 0.82 and does not.
        if (rounded2(w / screen.width()) == rounded2(h / screen.height()))
            proportional = name;
    }
    return proportional;
}

JVSplashViewController::JVSplashViewController(JVSplashModel splash) : m_splash(std::move(splash)) { }

std::string JVSplashViewController::URLWithRoute(const std::string& route)
{
    // Three forms come in: "://shop" gets just the scheme, "shop" gets the scheme and "://", and a
    // route with a scheme passes unchanged.
    if (route.starts_with("://"))
        return kFakeScheme + route;
    if (route.find("://") == std::string::npos)
        return std::string(kFakeScheme) + "://" + route;
    return route;
}

void JVSplashViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Full screen: no bar of the navigation controller it is shown in.
    setJv_topBarHidden(*this, true);
    initUI();
    auto weak = weakFromThis<JVSplashViewController>();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVSplashViewController>();
    // Both observers stay until skipButtonAction() removes them; their blocks hold the controller
    // weakly.
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->appEnterBackground();
    });
    center.addObserver(self, UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->appEnterForeground();
    });
    sendEvent(JVSplashModuleImpl::kLoadEvent, m_splash.identifier);
}

void JVSplashViewController::initUI()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    double W = screen.width(), H = screen.height();
    double band = H <= 480 ? 100 : 120;
    // A width of 0 counts as square media, and a ratio of 0 takes the screen's width below, so
    // neither case divides by zero.
    double ratio = m_splash.width > 0 ? m_splash.height / m_splash.width : 1;
    // Media fills at least the area above the logo band. On 375 x 667 that area is 547 high: 750 x
    // 1000 media gets h 547 and w 410.25, so both sides overhang equally. Taller media, such as
    // 750 x 1334, keeps the full width, and its h of 667 leaves no band.
    double h = ratio <= (H - band) / W ? H - band : ratio * W;
    double w = ratio > 0 ? h / ratio : W;

    // Behind everything: what shows until a video draws its first frame.
    m_launchImageView = std::make_shared<UIImageView>();
    m_launchImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_launchImageView->setClipsToBounds(true);
    m_launchImageView->setFrame(screen);
    if (auto name = launchImageName())
        m_launchImageView->setImage(UIImage::imageNamed(*name));
    view()->addSubview(m_launchImageView);

    std::string ext;
    // The kind of media is judged by the file's extension alone. With no extension nothing is
    // loaded and the launch image stays visible.
    if (auto dot = m_splash.localUrl.rfind('.'); dot != std::string::npos)
        ext = lowercased(m_splash.localUrl.substr(dot + 1));
    m_splashImageView = std::make_shared<AnimatedImageView>();
    m_splashImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_splashImageView->setClipsToBounds(true);
    m_splashImageView->setFrame(CGRect::make((W - w) / 2, 0, w, h));
    if (ext == "gif") {
        // A large GIF takes a while to decode: not on the main thread, which
        // is drawing the first frames of the launch meanwhile.
        DispatchQueue::global()->async([weak = weakFromThis<JVSplashViewController>(), path = m_splash.localUrl,
                                           scale = UIScreen::mainScreen()->scale()] {
            // Works on copies of the path and scale and touches no view, since this runs off the
            // main thread.
            std::ifstream in(path, std::ios::binary);
            Bytes data((std::istreambuf_iterator<char>(in)), {});
            auto gif = AnimatedImage::decodeGIF(data, scale);
            // A GIF that cannot be decoded leaves the image view empty, with the launch image
            // showing through.
            if (!gif || !*gif)
                return;
            DispatchQueue::main()->async([weak, image = *gif] {
                // The screen may have ended during the decoding, so it is looked up again before
                // its views are used.
                auto self = weak.lock();
                if (!self || !self->m_splashImageView)
                    return;
                self->m_splashImageView->setAnimatedImage(image);
                self->m_splashImageView->startAnimating();
            });
        });
    } else if (ext == "png" || ext == "jpg") {
        m_splashImageView->setStillImage(UIImage::imageWithContentsOfFile(m_splash.localUrl));
    }
    view()->addSubview(m_splashImageView);
    // Subviews stack in the order they are added, so this call has to stay here: the video lies
    // above the image view but under the logo band and the skip button added below.
    if (ext == "mp4" || ext == "mov")
        setUpVideo();

    m_logoImageView = std::make_shared<UIView>();
    m_logoImageView->setBackgroundColor(UIColor::whiteColor());
    m_logoImageView->setFrame(CGRect::make(0, h, W, H - h));
    m_logoIconView = std::make_shared<UIImageView>(jv_appIconImage());
    m_logoIconView->setClipsToBounds(true);
    m_logoIconView->layer()->setCornerRadius(12);
    CGSize icon = m_logoIconView->image() ? m_logoIconView->image()->size() : CGSize {};
    // The origin is relative to the band, not the screen. Without an icon the size is zero and
    // nothing is drawn.
    m_logoIconView->setFrame(CGRect::make((W - icon.width) / 2, (H - h - icon.height) / 2, icon.width, icon.height));
    m_logoImageView->addSubview(m_logoIconView);
    view()->addSubview(m_logoImageView);

    m_skipBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_skipBtn->setAccessibilityIdentifier(kSkipButtonIdentifier);
    m_skipBtn->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.25));
    m_skipBtn->layer()->setBorderColor(UIColor::whiteColor()->colorWithAlphaComponent(0.7));
    m_skipBtn->layer()->setBorderWidth(1);
    m_skipBtn->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    m_skipBtn->setTitleColor(UIColor::whiteColor()->colorWithAlphaComponent(0.7), UIControlStateNormal);
    // The wide right inset keeps the title clear of the countdown label, which is 28 wide and
    // placed there below.
    m_skipBtn->setContentEdgeInsets({ 5, 12, 5, 28 });
    m_skipBtn->setTitle(jv_localized("jv_splash_skip_ad"), UIControlStateNormal);
    CGSize fit = m_skipBtn->sizeThatFits({ W, H });
    // A long translation is held to half the screen's width.
    double bw = std::min(fit.width, W / 2);
    // Anchored to the media's lower right corner, 12 in from both edges, so it sits above the logo
    // band: a width of 90 on a 375 wide screen starts at 273.
    m_skipBtn->setFrame(CGRect::make(W - 12 - bw, h - 12 - fit.height, bw, fit.height));
    // Starts invisible; viewWillAppear() fades it in.
    m_skipBtn->setAlpha(0);
    auto weak = weakFromThis<JVSplashViewController>();
    m_skipBtn->addTarget([weak](UIControl& sender) {
        if (auto s = weak.lock())
            s->skipButtonAction(dynamic_cast<UIButton*>(&sender));
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_skipBtn);

    m_remainLabel = std::make_shared<UILabel>();
    // Ends 2 short of the button's right edge: in a button 90 wide it covers 60 to 88.
    m_remainLabel->setFrame(CGRect::make(bw - 2 - 28, 0, 28, fit.height));
    m_remainLabel->setTextAlignment(NSTextAlignment::Center);
    m_remainLabel->setTextColor(UIColor::whiteColor());
    m_remainLabel->setFont(UIFont::boldSystemFontOfSize(15));
    m_remainLabel->setText(std::to_string(long(m_splash.duration)));
    m_skipBtn->addSubview(m_remainLabel);

    view()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock())
            s->jumpAction();
    }));
}

void JVSplashViewController::setUpVideo()
{
    const std::string& local = m_splash.localUrl;
    // The cache hands out plain paths while the player takes a URL, so the prefix is added unless
    // it is already there.
    m_splashPlayer = AVPlayer::playerWithURL(local.starts_with("file://") ? local : "file://" + local);
    if (!m_splashPlayer)
        return;
    m_splashVideoLayer = std::make_shared<UIImageView>();
    // Clear until its first frame: the launch image shows through.
    m_splashVideoLayer->setBackgroundColor(UIColor::clearColor());
    m_splashVideoLayer->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_splashVideoLayer->setClipsToBounds(true);
    m_splashVideoLayer->setFrame(UIScreen::mainScreen()->bounds());
    view()->addSubview(m_splashVideoLayer);
    // The player's callback holds the view weakly, so a frame that arrives after the view is gone
    // is dropped.
    m_splashPlayer->onFrame = [weak = std::weak_ptr<UIImageView>(m_splashVideoLayer)](const UIImagePtr& frame) {
        if (auto video = weak.lock())
            video->setImage(frame);
    };
}

void JVSplashViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // startTimer() does nothing while a timer runs, so the old one has to go first; each
    // appearance then counts the full duration again.
    stopTimer();
    if (m_splashPlayer && !m_finished)
        m_splashPlayer->play();
    m_remainTime = std::numeric_limits<double>::max();
    startTimer(m_splash.duration);
    // The button waits 0.3 s and fades in over another 0.3 s, so it is fully visible about 0.6 s
    // after the screen appears.
    DispatchQueue::main()->after(0.3, [weak = weakFromThis<JVSplashViewController>()] {
        if (auto s = weak.lock())
            UIView::animateWithDuration_animations(0.3, [s] { s->m_skipBtn->setAlpha(1); });
    });
}

void JVSplashViewController::startTimer(double seconds)
{
    // A running countdown is kept, so a second start neither adds a timer nor moves the end.
    if (m_timer)
        return;
    // The end is kept as a point in time, not as a count of ticks, so late ticks do not lengthen
    // the splash.
    m_expireTime = Clock::current().wallNow() + seconds;
    m_timer = NSTimer::scheduledTimer(kTick, true, [weak = weakFromThis<JVSplashViewController>()] {
        if (auto s = weak.lock())
            s->timerCountDownAction();
    });
}

void JVSplashViewController::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer.reset();
    // Keeps the rest for appEnterForeground(): leaving 2 s into a 5 s splash stores 3, and the
    // count goes on from 3 however long the app was away.
    double left = m_expireTime - Clock::current().wallNow();
    if (left > 0)
        m_remainTime = left;
}

void JVSplashViewController::timerCountDownAction()
{
    double left = std::max(0.0, m_expireTime - Clock::current().wallNow());
    char text[32];
    // Rounded to the nearest second: 2.6 reads 3 and 2.4 reads 2. The label is touched only when
    // its text changes.
    std::snprintf(text, sizeof text, "%.0f", std::round(left));
    if (m_remainLabel && m_remainLabel->text() != text)
        m_remainLabel->setText(std::string(text));
    if (left <= 0)
        skipButtonAction(nullptr);
}

// The shared way out. A null sender means that the countdown or a tap on the advertisement ended
// the screen, not the button.
void JVSplashViewController::skipButtonAction(UIButton* sender)
{
    if (sender) {
        // Blocks a quick second press for half a second; the block holds the button weakly, as the
        // screen may be gone by then.
        sender->setEnabled(false);
        DispatchQueue::main()->after(0.5, [weak = std::weak_ptr<UIButton>(m_skipBtn)] {
            if (auto b = weak.lock())
                b->setEnabled(true);
        });
    }
    stopTimer();
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (m_finished)
        return;
    // Set before the delegate is called, so a call that comes back in during the root's rebuild
    // stops at the check above. It also keeps a return to the foreground from restarting anything.
    m_finished = true;
    if (m_splashPlayer)
        m_splashPlayer->stop();
    if (auto delegate = m_delegate.lock())
        delegate->jv_splashViewController_displayFinish(*this, m_splash);
}

void JVSplashViewController::jumpAction()
{
    // Without a link a tap does nothing, and the splash runs on.
    if (m_splash.action.empty())
        return;
    sendEvent(JVSplashModuleImpl::kTapEvent, m_splash.identifier);
    auto url = JVRouteURL::URLWithString(URLWithRoute(m_splash.action));
    std::string scheme = url ? lowercased(url->scheme()) : std::string();
    std::string host = url ? lowercased(url->host().value_or("")) : std::string();
    // Web links and the "browser" host open for anyone; any other route needs a signed-in user. A
    // link that does not parse has an empty scheme and host, so it too depends on the login.
    bool allowed = scheme == "http" || scheme == "https" || host == "browser" || JarvoUser::isLogin();
    if (allowed) {
        // Has to come before skipButtonAction() below, whose delegate call runs the finish task.
        // This replaces a task set earlier.
        if (auto delegate = m_delegate.lock()) {
            // An advertisement's link is outside input, whoever taps it.
            delegate->setFinishTask([action = m_splash.action] {
                // Opens the link as the advertisement gave it; the added scheme served just the
                // check above.
                if (auto routes = JVModule::routeService())
                    routes->openRoute(action, Value::dict(), JVRouteOrigin::External);
            });
        }
    }
    // The splash ends even when the link is not allowed; the tap then acts as a skip.
    skipButtonAction(nullptr);
}

void JVSplashViewController::appEnterBackground()
{
    // Video and countdown stop together, so they resume in step.
    if (m_splashPlayer)
        m_splashPlayer->pause();
    stopTimer();
}

void JVSplashViewController::appEnterForeground()
{
    if (m_finished)
        return;
    if (m_splashPlayer)
        m_splashPlayer->play();
    // Continues with the time saved by stopTimer() and not with the full duration.
    startTimer(m_remainTime);
}
