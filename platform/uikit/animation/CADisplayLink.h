#pragma once
// CADisplayLink: a callback once per screen frame (60 per second by
// default) on the main queue, on the platform clock, for whatever redraws
// the screen while something moves. Holds its target weakly through the
// callback the caller writes; invalidate() or dropping the link stops it.
//
//   auto link = CADisplayLink::displayLink([weak](CADisplayLink& l) { ... l.timestamp() ... });
//   link->setPaused(false);

#include <functional>
#include <memory>

class NSTimer;

class CADisplayLink : public std::enable_shared_from_this<CADisplayLink> {
public:
    using Callback = std::function<void(CADisplayLink&)>;

    // Starts paused.
    static std::shared_ptr<CADisplayLink> displayLink(Callback callback);
    ~CADisplayLink();

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    int preferredFramesPerSecond() const { return m_fps; }
    void setPreferredFramesPerSecond(int fps);
    // Clock time of the frame being handled, and of the next one.
    double timestamp() const { return m_timestamp; }
    double targetTimestamp() const;
    void invalidate();

private:
    explicit CADisplayLink(Callback callback) : m_callback(std::move(callback)) {}
    void schedule();
    void tick();

    Callback m_callback;
    std::shared_ptr<NSTimer> m_timer;
    double m_timestamp { 0 };
    int m_fps { 60 };
    bool m_paused { true };
    bool m_valid { true };
};
