/*
 * Runs the player's overlay: its controls, their layout, the automatic hiding and the delivery of
 * events. The player pushes times and states in through the setters, which only adjust the
 * controls, except that setFullScreen also announces the overlay. A tap goes to a handler that
 * changes the state first and then calls send, which wraps the event's name and value and passes
 * them to the registered targets. The registry maps an event mask to proxies, one per target, each
 * with its named actions. A one-second timer hides the controls in full screen.
 */
#include "uikit/video/JVPlayerControlView.h"

#include <algorithm>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/video/JVPlayerControlButton.h"
#include "uikit/video/JVPlayerSlider.h"

JV_REGISTER_ABSTRACT_CLASS(JVPlayerControlView);

namespace {

std::shared_ptr<UILabel> timeLabel()
{
    auto label = std::make_shared<UILabel>();
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(10));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setText("00:00");
    return label;
}

std::shared_ptr<UIButton> imageButton(const char* image, double side, const char* identifier, const char* label)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRect::make(0, 0, side, side));
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->setAccessibilityIdentifier(identifier);
    button->setAccessibilityLabel(jv_localized(label));
    return button;
}

// Takes the longer side, so turning the screen does not change the answer: 812 by 375 and 375 by
// 812 both give true, 736 by 414 gives false.
bool notched()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    return std::max(screen.width(), screen.height()) >= 812;
}

} // namespace

// Construction has two steps because build calls sharedFromThis, which needs a shared_ptr that
// already owns the object; the constructor could not do that work.
std::shared_ptr<JVPlayerControlView> JVPlayerControlView::create(const CGRect& frame)
{
    std::shared_ptr<JVPlayerControlView> view(new JVPlayerControlView());
    view->setFrame(frame);
    view->build();
    return view;
}

JVPlayerControlView::~JVPlayerControlView()
{
    // The timer repeats, so without this it would go on firing after the view is gone.
    if (m_timer)
        m_timer->invalidate();
}

void JVPlayerControlView::build()
{
    m_back = imageButton("JVVideoPlayer.bundle/player_back_full", 40, "video_back", "jv_accessibility_back");
    m_title = std::make_shared<UILabel>();
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setFont(UIFont::systemFontOfSize(10));
    // Off means playback is stopped and a tap would play; On means it runs and a tap would pause.
    // The labels name the action of the tap, not the state.
    m_start = std::make_shared<JVPlayerControlButton>(CGRect::make(0, 0, 40, 40));
    m_start->setImage_forPlayerControlState(UIImage::imageNamed("JVVideoPlayer.bundle/player_play"), JVPlayerControlButton::Off);
    m_start->setImage_forPlayerControlState(UIImage::imageNamed("JVVideoPlayer.bundle/player_pause"), JVPlayerControlButton::On);
    m_start->setAccessibilityIdentifier("video_start");
    m_start->setLabel_forPlayerControlState(jv_localized("jv_accessibility_play"), JVPlayerControlButton::Off);
    m_start->setLabel_forPlayerControlState(jv_localized("jv_accessibility_pause"), JVPlayerControlButton::On);
    m_currentLabel = timeLabel();
    m_totalLabel = timeLabel();
    m_slider = std::make_shared<JVPlayerSlider>();
    // The slider runs from 0 to 1 whatever the length of the video; times are turned into
    // fractions before they reach it.
    m_slider->setMinimumValue(0);
    m_slider->setMaximumValue(1);
    m_fullScreenButton = std::make_shared<JVPlayerControlButton>(CGRect::make(0, 0, 40, 40));
    m_fullScreenButton->setImage_forPlayerControlState(UIImage::imageNamed("JVVideoPlayer.bundle/player_fullscreen"), JVPlayerControlButton::Off);
    m_fullScreenButton->setImage_forPlayerControlState(UIImage::imageNamed("JVVideoPlayer.bundle/player_shrinkscreen"), JVPlayerControlButton::On);
    m_fullScreenButton->setAccessibilityIdentifier("video_full_screen");
    m_fullScreenButton->setLabel_forPlayerControlState(jv_localized("jv_accessibility_fullscreen"), JVPlayerControlButton::Off);
    m_fullScreenButton->setLabel_forPlayerControlState(jv_localized("jv_accessibility_exit_fullscreen"), JVPlayerControlButton::On);
    m_play = imageButton("JVVideoPlayer.bundle/player_play_btn", 50, "video_play", "jv_accessibility_play");
    m_repeat = imageButton("JVVideoPlayer.bundle/player_repeat_video", 40, "video_repeat", "jv_accessibility_replay");
    m_loading = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    // Later subviews lie on top, so the three controls that share the centre come last.
    for (const std::shared_ptr<UIView>& child : std::initializer_list<std::shared_ptr<UIView>> { m_back, m_title, m_start,
             m_currentLabel, m_totalLabel, m_slider, m_fullScreenButton, m_play, m_repeat, m_loading })
        addSubview(child);

    auto self = sharedFromThis<JVPlayerControlView>();
    // The small start button and the large centre one share a handler, so both follow the same
    // pause and repeat rules.
    m_slider->addTarget(self, [](JVPlayerControlView& v, UIControl&) { v.sliderValueChanged(); }, UIControlEventValueChanged);
    m_start->addTarget(self, [](JVPlayerControlView& v, UIControl&) { v.startButtonTapped(); }, UIControlEventTouchUpInside);
    m_play->addTarget(self, [](JVPlayerControlView& v, UIControl&) { v.startButtonTapped(); }, UIControlEventTouchUpInside);
    m_fullScreenButton->addTarget(self, [](JVPlayerControlView& v, UIControl&) { v.fullScreenButtonTapped(); }, UIControlEventTouchUpInside);
    m_back->addTarget(self, [](JVPlayerControlView& v, UIControl&) { v.backButtonTapped(); }, UIControlEventTouchUpInside);
    m_repeat->addTarget(self, [](JVPlayerControlView& v, UIControl&) { v.repeatButtonTapped(); }, UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [](JVPlayerControlView& v, UIGestureRecognizer&) { v.overlayTapped(); });
    addGestureRecognizer(tap);

    // Once at once, then every second of the platform clock.
    std::weak_ptr<JVPlayerControlView> weak = self;
    // The callback holds the view weakly. A strong reference would form a cycle through m_timer,
    // and the destructor that stops the timer would never run.
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto view = weak.lock())
            view->timerTick();
    });
    timerTick();
}

void JVPlayerControlView::setTitle(const std::string& title)
{
    m_title->setText(title);
    // The title's frame takes its width from the text, so a new text needs a new layout.
    setNeedsLayout();
}

std::string JVPlayerControlView::formattedTime(double seconds)
{
    // Fractions are cut off, and negative or NaN input counts as 0, which keeps the unsigned
    // conversion in range for them. 3725.9 becomes 3725 and then "01:02:05"; hours are not wrapped
    // at 24.
    unsigned long s = seconds > 0 ? static_cast<unsigned long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lu:%02lu:%02lu", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

void JVPlayerControlView::setCurrentTime(double seconds)
{
    m_currentTime = seconds;
    m_currentLabel->setText(formattedTime(seconds));
    updateProgress();
}

void JVPlayerControlView::setTotalTime(double seconds)
{
    m_totalTime = seconds;
    m_totalLabel->setText(formattedTime(seconds));
    // The fraction depends on both times, and the total may arrive after the current time, so it
    // is computed again here.
    updateProgress();
}

void JVPlayerControlView::setBufferTime(double seconds)
{
    m_bufferTime = seconds;
    setBufferProgress(m_totalTime > 0 ? float(seconds / m_totalTime) : 0.0f);
}

void JVPlayerControlView::updateProgress()
{
    // An unknown total (0) gives 0 instead of a division by zero, and a current time past the end
    // is held at 1. At 30 of 120 seconds the result is 0.25.
    setProgress(m_totalTime > 0 ? float(std::min(m_currentTime / m_totalTime, 1.0)) : 0.0f);
}

void JVPlayerControlView::setProgress(float progress)
{
    m_progress = progress;
    m_slider->setValue(progress);
}

void JVPlayerControlView::setBufferProgress(float progress)
{
    m_bufferProgress = progress;
    m_slider->setBufferValue(progress);
}

// Switches the title and the bar controls only; the centre play, repeat and loading views follow
// the playback state. No event is sent from here, so callers that want one send it themselves.
void JVPlayerControlView::setShowing(bool showing)
{
    m_showing = showing;
    for (const std::shared_ptr<UIView>& control : std::initializer_list<std::shared_ptr<UIView>> { m_back, m_title, m_start,
             m_currentLabel, m_slider, m_totalLabel, m_fullScreenButton })
        control->setHidden(!showing);
    // Each showing in full screen starts the countdown afresh; outside full screen timerTick does
    // not use it.
    if (showing && m_fullScreen)
        m_countdown = kAutoHideSeconds;
}

void JVPlayerControlView::showSpinner(bool on)
{
    m_loading->setHidden(!on);
    if (on)
        m_loading->startAnimating();
    else
        m_loading->stopAnimating();
}

// The large play button shows only while paused, and the small one turns the opposite way. Pausing
// also stops the spinner, while resuming leaves it as it is.
void JVPlayerControlView::setPaused(bool paused)
{
    m_paused = paused;
    m_play->setHidden(!paused);
    m_start->setOn(!paused);
    if (paused)
        showSpinner(false);
}

void JVPlayerControlView::setFinished(bool finished)
{
    m_finished = finished;
    // Clearing the flag touches no control; the repeat button is hidden by startLoading,
    // stopLoading or startPlay.
    if (!finished)
        return;
    // Writes the slider alone, so it stands at the end even if the last reported time fell short;
    // m_currentTime and m_progress keep their values.
    m_slider->setValue(1);
    m_play->setHidden(true);
    showSpinner(false);
    m_repeat->setHidden(false);
    m_start->setOn(false);
}

void JVPlayerControlView::setFullScreen(bool fullScreen)
{
    m_fullScreen = fullScreen;
    m_fullScreenButton->setOn(fullScreen);
    // The flag must be set before this call, because setShowing starts the countdown only when it
    // sees full screen.
    setShowing(true);
    send(JVPlayerControlEventShow, true);
    // The margins depend on the full-screen flag.
    setNeedsLayout();
}

// The start button already shows its running image while loading, so this differs from startPlay
// only in the spinner.
void JVPlayerControlView::startLoading()
{
    m_start->setOn(true);
    m_play->setHidden(true);
    m_repeat->setHidden(true);
    showSpinner(true);
}

void JVPlayerControlView::stopLoading()
{
    m_start->setOn(false);
    m_play->setHidden(false);
    m_repeat->setHidden(true);
    showSpinner(false);
}

void JVPlayerControlView::startPlay()
{
    m_start->setOn(true);
    m_play->setHidden(true);
    m_repeat->setHidden(true);
    showSpinner(false);
}

void JVPlayerControlView::sliderValueChanged()
{
    // Turns the fraction back into seconds: 0.25 of 200 gives 50. setCurrentTime also refreshes
    // the label and writes the slider again; with a total of 0 that puts it back at 0.
    setCurrentTime(m_totalTime * m_slider->value());
    send(JVPlayerControlEventSeek, m_currentTime);
}

void JVPlayerControlView::startButtonTapped()
{
    // After the end a tap on either play button means play again, so it is sent as a repeat and
    // not as a pause or play.
    if (m_finished) {
        repeatButtonTapped();
        return;
    }
    setPaused(!m_paused);
    // m_paused already holds the new state here, so the event tells what the tap led to.
    if (m_paused)
        send(JVPlayerControlEventPause, false);
    else
        send(JVPlayerControlEventPlay, true);
}

void JVPlayerControlView::repeatButtonTapped()
{
    // The flag is cleared before the event goes out; otherwise the next tap on the start button
    // would count as another repeat.
    setFinished(false);
    send(JVPlayerControlEventRepeat, true);
}

void JVPlayerControlView::fullScreenButtonTapped()
{
    // Targets get two events from one tap: show, sent inside setFullScreen, and then full or
    // shrink.
    setFullScreen(!m_fullScreen);
    if (m_fullScreen)
        send(JVPlayerControlEventFull, true);
    else
        send(JVPlayerControlEventShrink, false);
}

// The nil value is turned into an empty string by jv_userInfoWithEvent.
void JVPlayerControlView::backButtonTapped() { send(JVPlayerControlEventBack, Value()); }

void JVPlayerControlView::overlayTapped()
{
    // Flipped before sending, so a target that looks at the overlay finds it in the state the
    // event names.
    setShowing(!m_showing);
    if (m_showing)
        send(JVPlayerControlEventShow, true);
    else
        send(JVPlayerControlEventHide, false);
}

void JVPlayerControlView::timerTick()
{
    if (!m_showing || !m_fullScreen)
        return;
    // The test comes before the decrement: a countdown of 3 reaches 0 after three ticks, and the
    // fourth tick hides the controls.
    if (m_countdown <= 0) {
        setShowing(false);
        send(JVPlayerControlEventHide, false);
        return;
    }
    --m_countdown;
}

// Example for full screen at 812 by 375 on a notched screen: the bar lies at 375 - 18 - 30 = 327,
// the start button covers 44 to 74 and the current time 74 to 124. The full-screen button starts
// at 762 and the total time at 712. The slider starts at 130 and is 712 - 124 - 12 = 576 wide,
// which leaves 6 points on both sides.
void JVPlayerControlView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    bool tall = notched();
    double edge = m_fullScreen ? (tall ? 44 : 20) : 15;
    double top = m_fullScreen ? 15 : (tall ? 44 : 20);
    m_back->setFrame(CGRect::make(edge, top, 40, 40));
    double startX = m_fullScreen ? (tall ? 44 : 20) : 20;
    double barY = h - (tall ? 18 : 8) - 30;
    m_start->setFrame(CGRect::make(startX, barY, 30, 30));
    // Placed from the back button's new frame, so that frame must be set first; the same holds for
    // the bar, where the slider comes after both time labels.
    m_title->setFrame(CGRect::make(m_back->frame().maxX(), top, m_title->intrinsicContentSize().width, 40));
    m_currentLabel->setFrame(CGRect::make(m_start->frame().maxX(), barY, 50, 30));
    m_fullScreenButton->setFrame(CGRect::make(w - 50, barY, 30, 30));
    m_totalLabel->setFrame(CGRect::make(m_fullScreenButton->frame().minX() - 50, barY, 50, 30));
    double sliderX = m_currentLabel->frame().maxX() + 6;
    m_slider->setFrame(CGRect::make(sliderX, barY + 5, m_totalLabel->frame().minX() - m_currentLabel->frame().maxX() - 12, 20));
    // Moving the centre keeps the size, so the play and repeat buttons keep the 50 and 40 points
    // given in build.
    for (const std::shared_ptr<UIView>& centred : std::initializer_list<std::shared_ptr<UIView>> { m_play, m_repeat, m_loading })
        centred->setCenter(CGPoint { w / 2, h / 2 });
}

// The registry.

void JVPlayerControlView::add(const std::shared_ptr<void>& target, const std::string& action, JVTargetProxy::Call call, unsigned events)
{
    if (!target)
        return;
    std::lock_guard guard(m_registryLock);
    // The key is the whole mask as given, not its single bits: registering for play and pause
    // together makes one entry under 3.
    auto& proxies = m_registry[events];
    // A target has one proxy per mask, found by address; a further action under the same mask
    // joins that proxy.
    auto found = std::find_if(proxies.begin(), proxies.end(), [&](const auto& p) { return p->identity == target.get(); });
    std::shared_ptr<JVTargetProxy> proxy = found != proxies.end() ? *found : nullptr;
    if (!proxy) {
        proxy = JVTargetProxy::proxyWithTarget(target);
        proxies.push_back(proxy);
    }
    proxy->actions.emplace(action, std::move(call));
}

void JVPlayerControlView::removeTarget(const std::shared_ptr<void>& target, const std::string& action, unsigned events)
{
    // allControlEvents takes m_registryLock itself, so it is called before the guard below.
    if (!(events & allControlEvents()))
        return;
    std::lock_guard guard(m_registryLock);
    for (auto& [key, proxies] : m_registry)
        if (key & events)
            for (auto& proxy : proxies)
                if (proxy->identity == target.get())
                    proxy->actions.erase(action);
}

std::set<std::string> JVPlayerControlView::actionsForTarget(const std::shared_ptr<void>& target, unsigned events) const
{
    std::lock_guard guard(m_registryLock);
    // An exact lookup, unlike removal and sending: asking for 1 does not find an entry kept under
    // 3.
    auto key = m_registry.find(events);
    if (key == m_registry.end())
        return {};
    for (const auto& proxy : key->second)
        if (proxy->identity == target.get())
            return proxy->actionNames();
    return {};
}

unsigned JVPlayerControlView::allControlEvents() const
{
    std::lock_guard guard(m_registryLock);
    // Keys 1 and 48 give 49; an empty registry gives 0.
    unsigned all = 0;
    for (const auto& [key, proxies] : m_registry)
        all |= key;
    return all;
}

std::vector<std::shared_ptr<void>> JVPlayerControlView::allTargets() const
{
    // Targets that have been released are skipped, and one registered under several masks is
    // listed once. The result holds strong references, so the targets live at least as long as the
    // caller keeps it.
    std::lock_guard guard(m_registryLock);
    std::vector<std::shared_ptr<void>> targets;
    for (const auto& [key, proxies] : m_registry)
        for (const auto& proxy : proxies)
            if (auto target = proxy->target.lock();
                target && std::none_of(targets.begin(), targets.end(), [&](const auto& t) { return t.get() == target.get(); }))
                targets.push_back(target);
    return targets;
}

// A nil value becomes an empty string, so the "value" key is present for every event.
Value JVPlayerControlView::jv_userInfoWithEvent(unsigned event, const Value& value)
{
    return Value::dict({ { kActionParamEvent, playerControlEventString(event) }, { kActionParamValue, value.isNil() ? Value("") : value } });
}

void JVPlayerControlView::send(unsigned event, const Value& value) { jv_sendActionsForControlEvents(event, jv_userInfoWithEvent(event, value)); }

void JVPlayerControlView::jv_sendActionsForControlEvents(unsigned events, const Value& userInfo)
{
    Value params = Value::dict({ { kActionParamSender, Value(sharedFromThis<JVPlayerControlView>()) },
        { kActionParamUserInfo, userInfo.isNil() ? Value::dict() : userInfo } });
    // A copy of the matching entries: an action may register or remove targets.
    std::vector<std::pair<std::shared_ptr<JVTargetProxy>, std::vector<JVTargetProxy::Call>>> calls;
    // An entry matches when it shares a bit with the events sent. A target registered under both 1
    // and 3 is therefore called for each entry when play is sent.
    for (const auto& [key, proxies] : m_registry)
        if (key & events)
            for (const auto& proxy : proxies) {
                std::vector<JVTargetProxy::Call> actions;
                for (const auto& [name, call] : proxy->actions)
                    actions.push_back(call);
                calls.emplace_back(proxy, std::move(actions));
            }
    // Each target is locked just before its own calls: one released by an earlier action is
    // skipped, and one that is running stays alive until its last action returns. Actions removed
    // meanwhile still run, as they were copied above.
    for (const auto& [proxy, actions] : calls)
        if (auto target = proxy->target.lock())
            for (const auto& call : actions)
                call(target.get(), params);
}
