#pragma once
// Layer animations on the platform clock.
//
// An animation added to a layer (CALayer::addAnimation) starts at its
// beginTime (a CACurrentMediaTime() reading; 0 means "when added"), runs
// `duration` seconds per cycle, `repeatCount` cycles (at least one), each
// one there and back when `autoreverses`, and then stops: didStop(true)
// runs, and the layer drops it unless removedOnCompletion is false. A
// removed or replaced animation stops with didStop(false). Nothing here
// changes a layer's model values; the layer's presentation state shows
// them blended.
//
//   auto a = CABasicAnimation::animationWithKeyPath("position.y");
//   a->setToValue(40.0);
//   a->setDuration(0.3);
//   a->setDidStop([](bool finished) { ... });
//   view->layer()->addAnimation(a, "move");
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"

// Seconds on the platform's monotonic clock.
double CACurrentMediaTime();

class CAAnimation : public NSObject {
    JV_CLASS(CAAnimation, NSObject)
public:
    enum class FillMode { Removed, Forwards, Backwards, Both };

    double duration() const { return m_duration; }
    void setDuration(double d) { m_duration = d > 0 ? d : 0.25; }
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double t) { m_beginTime = t; }
    float repeatCount() const { return m_repeatCount; }
    void setRepeatCount(float n) { m_repeatCount = n; }
    bool autoreverses() const { return m_autoreverses; }
    void setAutoreverses(bool v) { m_autoreverses = v; }
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool v) { m_removedOnCompletion = v; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode m) { m_fillMode = m; }
    std::shared_ptr<CAMediaTimingFunction> timingFunction() const { return m_timing; }
    void setTimingFunction(std::shared_ptr<CAMediaTimingFunction> f) { m_timing = std::move(f); }
    // Replaces the timing function with any curve of the elapsed fraction
    // (springs use this; the curve may overshoot 1).
    void setCurve(std::function<double(double)> curve) { m_curve = std::move(curve); }

    void setDidStart(std::function<void()> f) { m_didStart = std::move(f); }
    void setDidStop(std::function<void(bool finished)> f) { m_didStop = std::move(f); }

    // Cycles × duration (× 2 when reversing); infinite for a count too
    // large for any clock to see end.
    double activeDuration() const;
    // The eased progress at `elapsed` seconds after the start, with fill
    // modes applied; nullopt when the animation shows nothing then.
    std::optional<double> progressAt(double elapsed) const;

    // Called by the layer.
    void notifyStart();
    void notifyStop(bool finished);

protected:
    // Progress through one pass at raw fraction t; springs override.
    virtual double curveValue(double t) const;

private:
    double m_duration { 0.25 };
    double m_beginTime { 0 };
    float m_repeatCount { 0 };
    bool m_autoreverses { false };
    bool m_removedOnCompletion { true };
    bool m_started { false };
    bool m_stopped { false };
    FillMode m_fillMode { FillMode::Removed };
    std::shared_ptr<CAMediaTimingFunction> m_timing;
    std::function<double(double)> m_curve;
    std::function<void()> m_didStart;
    std::function<void(bool)> m_didStop;
};
