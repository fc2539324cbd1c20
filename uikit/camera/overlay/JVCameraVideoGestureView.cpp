/*
 * Turns recognizer callbacks into delegate calls for two kinds of touch view. Recognizers report
 * totals since a gesture began, so both views keep the last scale and zero the pan translation to
 * pass on steps instead. The recognizers of a view share one delegate object that lets them run
 * together; JVCameraGestureView depends on this, since its long press must see the end of a touch
 * that a swipe has also recognized. Calls are dropped when the weakly held page delegate is gone.
 */
#include "uikit/camera/overlay/JVCameraVideoGestureView.h"

#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

// The recognizers live in the view; their actions end with it.

JVCameraVideoGestureView::JVCameraVideoGestureView(const CGRect& frame) : UIView(frame)
{
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([this](UIGestureRecognizer& g) { pinched(g); });
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addTarget([this](UIGestureRecognizer& g) {
        if (auto d = delegate())
            d->gestureView_didRecognizedDoubleTapGesture(*this, g);
    });
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Without this, the first tap of a double tap would already be reported as a single tap.
    tap->requireGestureRecognizerToFail(doubleTap);
    tap->addTarget([this](UIGestureRecognizer& g) {
        if (auto d = delegate())
            d->gestureView_didRecognizedTapGesture(*this, g);
    });
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([this](UIGestureRecognizer& g) { panned(g); });
    for (const std::shared_ptr<UIGestureRecognizer>& g : std::initializer_list<std::shared_ptr<UIGestureRecognizer>> { pinch, tap, doubleTap, pan }) {
        g->setDelegate(m_together);
        addGestureRecognizer(g);
    }
}

void JVCameraVideoGestureView::pinched(UIGestureRecognizer& g)
{
    auto& pinch = static_cast<UIPinchGestureRecognizer&>(g);
    auto state = pinch.state();
    if (state == UIGestureRecognizerState::Began && pinch.numberOfTouches() >= 2) {
        // Between the first two fingers, whatever a third one does.
        CGPoint a = pinch.locationOfTouch_inView(0, this), b = pinch.locationOfTouch_inView(1, this);
        // Taken once at the start, so the zoom point stays put while the fingers move: touches at
        // (100, 200) and (300, 240) give (200, 220).
        m_centre = { (a.x + b.x) / 2, (a.y + b.y) / 2 };
    }
    if (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Changed) {
        // Steps are differences, not ratios: a scale going 1, 1.2, 1.5 is reported as 1.2 and then
        // 1.3.
        if (pinch.numberOfTouches() >= 2)
            if (auto d = delegate())
                d->gestureView_didRecognizedPinchGesture_scaled_centerPoint(*this, pinch, pinch.scale() - m_lastScaled + 1, m_centre);
        // Updated even when a finger has lifted and nothing was reported, so that change is not
        // added to a later step.
        m_lastScaled = pinch.scale();
    } else if (state == UIGestureRecognizerState::Ended) {
        // The next pinch counts from 1 again; a leftover 1.5 would turn its first step into 0.5.
        m_lastScaled = 1;
        m_centre = {};
    }
}

void JVCameraVideoGestureView::panned(UIGestureRecognizer& g)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(g);
    CGPoint moved = pan.translationInView(this);
    // Zeroing after each read makes the next value a step: a drag of 10 and then 15 more reports
    // 10 and 15, not 25.
    pan.setTranslation({}, this);
    if (auto d = delegate())
        d->gestureView_didRecognizedPanGesture_offset(*this, pan, moved);
}

JVCameraGestureView::JVCameraGestureView(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(UIColor::blackColor());
    setUserInteractionEnabled(true);
    std::vector<std::shared_ptr<UIGestureRecognizer>> all;
    // One recognizer for each direction, so the callback can pass on the direction it captured.
    for (unsigned direction : { UISwipeGestureRecognizerDirectionRight, UISwipeGestureRecognizerDirectionLeft, UISwipeGestureRecognizerDirectionUp,
             UISwipeGestureRecognizerDirectionDown }) {
        auto swipe = std::make_shared<UISwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget([this, direction](UIGestureRecognizer&) {
            // Set even without a delegate, because pressed reads it at the lift to tell a swipe
            // from a click.
            m_swipeOn = true;
            if (auto d = delegate())
                d->gestureView_swipeStart(*this, direction);
        });
        all.push_back(swipe);
    }
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    // The long press serves as a touch tracker: it begins almost at once and ends at the lift,
    // which is when pressed acts.
    press->setMinimumPressDuration(0.01);
    // Every touch counts, however far it moves.
    press->setAllowableMovement(1e9);
    press->addTarget([this](UIGestureRecognizer& g) { pressed(g); });
    all.push_back(press);
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([this](UIGestureRecognizer& g) {
        auto& p = static_cast<UIPinchGestureRecognizer&>(g);
        // Only changes are reported; m_lastScale is still 1 at the first one, so that step
        // includes any scale reached at the start.
        if (p.state() == UIGestureRecognizerState::Changed) {
            if (auto d = delegate())
                d->gestureView_pinchWithScale(*this, p.scale() - m_lastScale + 1);
            m_lastScale = p.scale();
        } else if (p.state() == UIGestureRecognizerState::Ended) {
            m_lastScale = 1;
        }
    });
    all.push_back(pinch);
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([this](UIGestureRecognizer& g) {
        auto& p = static_cast<UIPanGestureRecognizer&>(g);
        CGPoint moved = p.translationInView(this);
        p.setTranslation({}, this);
        if (auto d = delegate())
            d->gestureView_panWithPoint(*this, moved);
    });
    all.push_back(pan);
    for (auto& g : all) {
        g->setDelegate(m_together);
        addGestureRecognizer(g);
    }
}

void JVCameraGestureView::pressed(UIGestureRecognizer& g)
{
    auto state = g.state();
    if (state != UIGestureRecognizerState::Ended && state != UIGestureRecognizerState::Cancelled && state != UIGestureRecognizerState::Failed)
        return;
    auto d = delegate();
    if (m_swipeOn) {
        // Cleared before the delegate is told and whether or not there is one, so the next touch
        // starts as a possible click.
        m_swipeOn = false;
        if (d)
            d->gestureViewSwipeStop(*this);
    } else if (d) {
        d->gestureViewClicked(*this);
    }
}
