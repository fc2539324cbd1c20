#pragma once
// JVPlayerControlView: the overlay on a playing video: back button and
// title on top; start/pause, elapsed time, seek bar, total time and full
// screen along the bottom; a large play button, a repeat button and a
// spinner in the centre. It keeps the player's display state and turns
// touches into named events (JVPlayerControlEvent.h) sent through its own
// target-action registry; in full screen the controls hide after ten idle
// seconds of the platform clock.
//
//   overlay->addTarget(view, "controlEventSeek", &JVVideoPlayerView::controlEventSeek, JVPlayerControlEventSeek);
//   overlay->setTotalTime(9.9);                  // "00:00:09"
//
// The registry holds targets weakly; a target gone or an action without a
// method is skipped. Keys are the masks given: one registered under 3 hears
// "play" and "pause". Sending reads the registry without the lock, so no
// one may change it while an event goes out.
//
// Thread-safety: main thread only (the registry's queries lock).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"
#include "uikit/video/JVPlayerControlEvent.h"
#include "uikit/video/JVTargetProxy.h"

class JVPlayerControlButton;
class JVPlayerSlider;
class NSTimer;
class UIActivityIndicatorView;
class UIButton;
class UILabel;

class JVPlayerControlView : public UIView {
    JV_CLASS(JVPlayerControlView, UIView)
public:
    static constexpr int kAutoHideSeconds = 10;

    static std::shared_ptr<JVPlayerControlView> create(const CGRect& frame);
    ~JVPlayerControlView() override;

    void setTitle(const std::string& title);
    double currentTime() const { return m_currentTime; }
    void setCurrentTime(double seconds);
    double totalTime() const { return m_totalTime; }
    void setTotalTime(double seconds);
    void setBufferTime(double seconds);
    float progress() const { return m_progress; }
    void setProgress(float progress);
    float bufferProgress() const { return m_bufferProgress; }
    void setBufferProgress(float progress);
    bool isShowing() const { return m_showing; }
    void setShowing(bool showing);
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished);
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    void startLoading();
    void stopLoading();
    void startPlay();

    // The registry.
    template<class T> void addTarget(const std::shared_ptr<T>& target, const std::string& action, void (T::*method)(const Value&), unsigned events)
    {
        add(target, action, [method](void* t, const Value& params) { (static_cast<T*>(t)->*method)(params); }, events);
    }
    template<class T> void addTarget(const std::shared_ptr<T>& target, const std::string& action, void (T::*method)(), unsigned events)
    {
        add(target, action, [method](void* t, const Value&) { (static_cast<T*>(t)->*method)(); }, events);
    }
    void removeTarget(const std::shared_ptr<void>& target, const std::string& action, unsigned events);
    std::set<std::string> actionsForTarget(const std::shared_ptr<void>& target, unsigned events) const;
    unsigned allControlEvents() const;
    std::vector<std::shared_ptr<void>> allTargets() const;
    void sendActionsForControlEvents(unsigned events) { jv_sendActionsForControlEvents(events, Value()); }
    void jv_sendActionsForControlEvents(unsigned events, const Value& userInfo);
    static Value jv_userInfoWithEvent(unsigned event, const Value& value);

    // "%02lu:%02lu:%02lu" of the whole seconds.
    static std::string formattedTime(double seconds);

    // The user's touches, as the controls' own handlers run them.
    void startButtonTapped();
    void repeatButtonTapped();
    void fullScreenButtonTapped();
    void backButtonTapped();
    void overlayTapped();
    void sliderValueChanged();
    void timerTick();

    const std::shared_ptr<UIButton>& backButton() const { return m_back; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<JVPlayerControlButton>& startButton() const { return m_start; }
    const std::shared_ptr<UILabel>& currentTimeLabel() const { return m_currentLabel; }
    const std::shared_ptr<UILabel>& totalTimeLabel() const { return m_totalLabel; }
    const std::shared_ptr<JVPlayerSlider>& videoSlider() const { return m_slider; }
    const std::shared_ptr<JVPlayerControlButton>& fullScreenButton() const { return m_fullScreenButton; }
    const std::shared_ptr<UIButton>& playButton() const { return m_play; }
    const std::shared_ptr<UIButton>& repeatButton() const { return m_repeat; }
    const std::shared_ptr<UIActivityIndicatorView>& loadingView() const { return m_loading; }
    int autoHideCountdown() const { return m_countdown; }

    void layoutSubviews() override;

private:
    JVPlayerControlView() = default;
    void build();
    void add(const std::shared_ptr<void>& target, const std::string& action, JVTargetProxy::Call call, unsigned events);
    void send(unsigned event, const Value& value);
    void updateProgress();
    void showSpinner(bool on);

    std::shared_ptr<UIButton> m_back;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<JVPlayerControlButton> m_start;
    std::shared_ptr<UILabel> m_currentLabel;
    std::shared_ptr<UILabel> m_totalLabel;
    std::shared_ptr<JVPlayerSlider> m_slider;
    std::shared_ptr<JVPlayerControlButton> m_fullScreenButton;
    std::shared_ptr<UIButton> m_play;
    std::shared_ptr<UIButton> m_repeat;
    std::shared_ptr<UIActivityIndicatorView> m_loading;
    std::shared_ptr<NSTimer> m_timer;

    double m_currentTime { 0 };
    double m_totalTime { 0 };
    double m_bufferTime { 0 };
    float m_progress { 0 };
    float m_bufferProgress { 0 };
    bool m_showing { false };
    bool m_finished { false };
    bool m_paused { false };
    bool m_fullScreen { false };
    int m_countdown { 0 };

    mutable std::mutex m_registryLock;
    std::map<unsigned, std::vector<std::shared_ptr<JVTargetProxy>>> m_registry;
};
