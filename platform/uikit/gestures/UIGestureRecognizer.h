#pragma once
// UIGestureRecognizer: turns touches on a view (and its subviews) into a
// gesture, with the platform's state machine:
//
//   discrete (tap, swipe):        Possible → Recognized | Failed
//   continuous (pan, long press,  Possible → Began → Changed* →
//   pinch):                       Ended | Cancelled;  or Possible → Failed
//
// Actions run on Recognized (discrete) and on every state a continuous
// gesture passes through. An action is target-action: a callable that
// holds its target weakly (addTarget(owner, fn) does that for you).
//
// Recognizers see a touch before the view does; once one recognizes, the
// others on the same touches fail (unless a delegate lets them run
// together), and with cancelsTouchesInView the view's touches are
// cancelled. requireGestureRecognizerToFail makes one wait for another
// (a single tap waiting out a double tap); a delegate can ask the same of
// any recognizer that sees the same touches (shouldRequireFailureOf, and
// the other side's shouldBeRequiredToFailBy). Timers (double-tap window,
// long-press delay) run on the platform clock.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/CGRect.h"

class UIEvent;
class UITouch;
class UIView;
class UIGestureRecognizer;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };
inline constexpr UIGestureRecognizerState UIGestureRecognizerStateRecognized = UIGestureRecognizerState::Ended;

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    // nullopt: not answered (the platform's default applies).
    virtual std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
    {
        (void)recognizer;
        return std::nullopt;
    }
    virtual std::optional<bool> gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(
        UIGestureRecognizer& recognizer, UIGestureRecognizer& other)
    {
        (void)recognizer, (void)other;
        return std::nullopt;
    }
    // `recognizer` recognizes only after `other` has failed.
    virtual std::optional<bool> gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
        UIGestureRecognizer& recognizer, UIGestureRecognizer& other)
    {
        (void)recognizer, (void)other;
        return std::nullopt;
    }
    // `other` recognizes only after `recognizer` has failed.
    virtual std::optional<bool> gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(
        UIGestureRecognizer& recognizer, UIGestureRecognizer& other)
    {
        (void)recognizer, (void)other;
        return std::nullopt;
    }
    virtual std::optional<bool> gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch)
    {
        (void)recognizer, (void)touch;
        return std::nullopt;
    }
};

class UIGestureRecognizer : public NSObject {
    JV_CLASS(UIGestureRecognizer, NSObject)
public:
    using Action = std::function<void(UIGestureRecognizer&)>;

    UIGestureRecognizer() = default;
    explicit UIGestureRecognizer(Action action);
    ~UIGestureRecognizer() override;

    void addTarget(Action action);
    template<class Owner, class Fn> void addTarget(const std::shared_ptr<Owner>& owner, Fn fn)
    {
        std::weak_ptr<Owner> weak = owner;
        addTarget([weak, fn](UIGestureRecognizer& g) {
            if (auto o = weak.lock())
                fn(*o, g);
        });
    }
    void removeAllTargets() { m_actions.clear(); }

    UIGestureRecognizerState state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    UIView* view() const { return m_view; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool v) { m_cancelsTouchesInView = v; }
    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIGestureRecognizerDelegate> d) { m_delegate = std::move(d); }
    // This recognizer recognizes only after `other` has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

    // The centroid of the current touches.
    CGPoint locationInView(const UIView* view) const;
    std::size_t numberOfTouches() const { return m_touches.size(); }
    // Where touch `index` (in the order the fingers came down) lies; the
    // origin for an index past the touches.
    CGPoint locationOfTouch_inView(std::size_t index, const UIView* view) const;

    // Touch input; subclasses read touches and move the state.
    virtual void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event);
    virtual void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event);
    virtual void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event);
    virtual void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event);
    // Back to Possible for the next gesture.
    virtual void reset();
    virtual bool isDiscrete() const { return false; }

    // True when it has begun or recognized in this sequence.
    bool hasRecognized() const;
    bool isFinished() const;

    // Called by views and windows.
    void attachToView(UIView* view) { m_view = view; }
    // Whether it can recognize at the same time as `other`.
    bool canRecognizeWith(UIGestureRecognizer& other);
    // Whether it waits for `other` to fail: asked for by hand or by either
    // delegate.
    bool requiresFailureOf(UIGestureRecognizer& other);
    // The recognizers that see the same touches (set by the window).
    void setPeers(std::vector<std::weak_ptr<UIGestureRecognizer>> peers) { m_peers = std::move(peers); }

protected:
    void setState(UIGestureRecognizerState state);
    std::vector<std::shared_ptr<UITouch>> m_touches;

private:
    void applyState(UIGestureRecognizerState state);
    void otherFailed(UIGestureRecognizer& other);
    void otherRecognized(UIGestureRecognizer& other);
    bool waitingForFailures();
    // The recognizers this one waits for, by hand or by a delegate.
    std::vector<std::shared_ptr<UIGestureRecognizer>> requiredToFail();
    // The recognizers that wait for this one.
    std::vector<std::shared_ptr<UIGestureRecognizer>> dependents();
    void removeTouches(const std::vector<std::shared_ptr<UITouch>>& touches);

    std::vector<Action> m_actions;
    UIGestureRecognizerState m_state { UIGestureRecognizerState::Possible };
    std::optional<UIGestureRecognizerState> m_pending;
    UIView* m_view { nullptr };
    bool m_enabled { true };
    bool m_cancelsTouchesInView { true };
    std::weak_ptr<UIGestureRecognizerDelegate> m_delegate;
    std::vector<std::weak_ptr<UIGestureRecognizer>> m_requiredToFail;
    std::vector<std::weak_ptr<UIGestureRecognizer>> m_dependents;
    std::vector<std::weak_ptr<UIGestureRecognizer>> m_peers;
    std::shared_ptr<UITouch> m_lastTouch;
};
