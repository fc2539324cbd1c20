#pragma once
// JVDelayActionAnimationView: the small amber pie of a run card row whose
// delay has not passed yet. Its white sector grows clockwise from twelve
// o'clock and fills in 2 s, over and over (it shows that the row waits,
// not how long). A repeating 0.05 s timer on the platform clock drives it
// until the view goes away.
//
//   auto pie = JVDelayActionAnimationView::defaultView();
//   pie->beginAnimation();
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/view/UIView.h"

class NSTimer;

class JVDelayActionAnimationView : public UIView {
    JV_CLASS(JVDelayActionAnimationView, UIView)
public:
    static constexpr double kSide = 18;
    static constexpr double kTickSeconds = 0.05;
    static constexpr double kTurnMilliseconds = 2000;

    // 18 × 18 at (0, 0), an amber disc.
    static std::shared_ptr<JVDelayActionAnimationView> defaultView();
    ~JVDelayActionAnimationView() override;

    // Starts the timer and ticks once; a second call does nothing.
    void beginAnimation();
    // One step: the share of the current 2 s turn since the first tick.
    void tiktok();
    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool isAnimating() const { return m_timer != nullptr; }
    void drawRect(const CGRect& rect) override;

private:
    double m_progress { 0 };
    double m_startMSeconds { 0 };
    std::shared_ptr<NSTimer> m_timer;
};
