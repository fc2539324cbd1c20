#pragma once
// UITouch: one finger on the screen through one touch sequence, and
// UIEvent: the touches delivered together.

#include <memory>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/CGRect.h"

class UIGestureRecognizer;
class UIView;
class UIWindow;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class UITouch : public NSObject {
    JV_CLASS(UITouch, NSObject)
public:
    UITouchPhase phase() const { return m_phase; }
    int tapCount() const { return m_tapCount; }
    double timestamp() const { return m_timestamp; }
    // Null once the window is gone (an alert's window closing under the finger).
    UIWindow* window() const { return m_window.lock().get(); }
    // The view the touch began in (the hit-test result).
    std::shared_ptr<UIView> view() const { return m_view.lock(); }
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    CGPoint locationInWindow() const { return m_location; }

    // Moves the touch (the window and the test driver do this).
    void update(UITouchPhase phase, CGPoint windowLocation, double timestamp);
    void setTapCount(int n) { m_tapCount = n; }

private:
    friend class UIWindow;
    UITouchPhase m_phase { UITouchPhase::Began };
    int m_tapCount { 1 };
    double m_timestamp { 0 };
    std::weak_ptr<UIWindow> m_window;
    std::weak_ptr<UIView> m_view;
    CGPoint m_location;
    CGPoint m_previous;
    // Recognizers that see this touch, and whether the view still does.
    std::vector<std::weak_ptr<UIGestureRecognizer>> m_recognizers;
    bool m_deliverToView { true };
};

class UIEvent {
public:
    explicit UIEvent(std::vector<std::shared_ptr<UITouch>> touches, double timestamp)
        : m_touches(std::move(touches)), m_timestamp(timestamp)
    {
    }
    const std::vector<std::shared_ptr<UITouch>>& allTouches() const { return m_touches; }
    double timestamp() const { return m_timestamp; }

private:
    std::vector<std::shared_ptr<UITouch>> m_touches;
    double m_timestamp;
};
