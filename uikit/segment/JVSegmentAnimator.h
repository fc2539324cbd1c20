#pragma once
// JVSegmentAnimator: a short display-link animation (0.25 s by default) on
// the platform clock, reporting its progress each frame, plus the linear
// blends the segmented control uses while its content is dragged.
//
//   auto animator = std::make_shared<JVSegmentAnimator>();
//   animator->setProgressCallback([weak](double p) { ... });
//   animator->start();
//
// The last progress reported may exceed 1 (it is the frame's real time);
// the blends clamp it.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/graphics/UIColor.h"

class JVSegmentAnimator : public std::enable_shared_from_this<JVSegmentAnimator> {
public:
    JVSegmentAnimator() = default;
    ~JVSegmentAnimator();

    double duration() const { return m_duration; }
    void setDuration(double d) { m_duration = d; }
    void setProgressCallback(std::function<void(double)> cb) { m_progress = std::move(cb); }
    void setCompleteCallback(std::function<void()> cb) { m_complete = std::move(cb); }
    bool isRunning() const { return m_link != nullptr; }

    void start();
    // Ends the animation where it is; the complete callback runs.
    void stop();

    static double interpolationFrom_to_percent(double from, double to, double percent);
    static UIColorPtr interpolationColorFrom_to_percent(const UIColorPtr& from, const UIColorPtr& to, double percent);

private:
    void processDisplayLink(CADisplayLink& link);

    std::shared_ptr<CADisplayLink> m_link;
    std::function<void(double)> m_progress;
    std::function<void()> m_complete;
    double m_duration { 0.25 };
    double m_firstTimestamp { 0 };
};
