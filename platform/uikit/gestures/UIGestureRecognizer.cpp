/*
 * Runs the state machine that decides which of several recognizers on the same touches wins.
 * Subclasses ask for a state through setState, which checks the delegate, the required failures
 * and the peers before a gesture may start. applyState then stores the state, tells the other
 * recognizers and runs the actions. A start that must wait is parked in m_pending and tried again
 * from otherFailed, until reset clears the sequence.
 */
#include "platform/uikit/gestures/UIGestureRecognizer.h"

#include <algorithm>

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UIGestureRecognizer);

UIGestureRecognizer::UIGestureRecognizer(Action action) { addTarget(std::move(action)); }

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::addTarget(Action action)
{
    // Calling an empty std::function throws, so empty actions are never stored.
    if (action)
        m_actions.push_back(std::move(action));
}

void UIGestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // A gesture under way becomes Cancelled, which runs its actions; an undecided one with touches
    // becomes Failed, which releases those waiting for it. The touches are cleared last so that
    // actions can still read locations.
    if (!enabled) {
        if (m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed)
            setState(UIGestureRecognizerState::Cancelled);
        else if (m_state == UIGestureRecognizerState::Possible && !m_touches.empty())
            setState(UIGestureRecognizerState::Failed);
        m_touches.clear();
    }
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other)
{
    if (!other || other.get() == this)
        return;
    // Both links are weak, so neither recognizer keeps the other alive. The back link is how a
    // failure here finds those waiting for it.
    m_requiredToFail.push_back(other);
    other->m_dependents.push_back(weakFromThis<UIGestureRecognizer>());
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const
{
    // Once the last finger has lifted, an action still gets the place where it ended. With touches
    // at (10, 0) and (30, 20) the result is (20, 10).
    if (m_touches.empty())
        return m_lastTouch ? m_lastTouch->locationInView(view) : CGPoint {};
    CGPoint sum;
    for (auto& t : m_touches)
        sum = sum + t->locationInView(view);
    return sum * (1.0 / double(m_touches.size()));
}

CGPoint UIGestureRecognizer::locationOfTouch_inView(std::size_t index, const UIView* view) const
{
    return index < m_touches.size() ? m_touches[index]->locationInView(view) : CGPoint {};
}

void UIGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    // A touch is stored once even if reported twice, or it would weigh double in the centroid.
    for (auto& t : touches)
        if (std::find(m_touches.begin(), m_touches.end(), t) == m_touches.end())
            m_touches.push_back(t);
}

// Locations are read from the shared touch objects on demand, so the base has nothing to update.
void UIGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent&) {}

void UIGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    removeTouches(touches);
}

void UIGestureRecognizer::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    // A gesture that has already finished keeps its state; only a running or undecided one
    // changes.
    removeTouches(touches);
    if (m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Cancelled);
    else if (m_state == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UIGestureRecognizer::removeTouches(const std::vector<std::shared_ptr<UITouch>>& touches)
{
    // Where the gesture ended stays readable from its action.
    if (!touches.empty())
        m_lastTouch = touches.back();
    std::erase_if(m_touches, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void UIGestureRecognizer::reset()
{
    // Written directly rather than through setState, so no action runs and no other recognizer is
    // told. Targets, requirements and peers survive.
    m_state = UIGestureRecognizerState::Possible;
    m_pending.reset();
    m_touches.clear();
    m_lastTouch.reset();
}

bool UIGestureRecognizer::hasRecognized() const
{
    return m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed
        || m_state == UIGestureRecognizerState::Ended;
}

bool UIGestureRecognizer::isFinished() const
{
    return m_state == UIGestureRecognizerState::Ended || m_state == UIGestureRecognizerState::Cancelled
        || m_state == UIGestureRecognizerState::Failed;
}

bool UIGestureRecognizer::canRecognizeWith(UIGestureRecognizer& other)
{
    // One yes from either delegate is enough; a no from one does not veto the other's yes. Without
    // a yes the two exclude each other.
    if (auto d = delegate())
        if (auto answer = d->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other))
            if (*answer)
                return true;
    if (auto d = other.delegate())
        if (auto answer = d->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this))
            if (*answer)
                return true;
    return false;
}

bool UIGestureRecognizer::requiresFailureOf(UIGestureRecognizer& other)
{
    if (&other == this)
        return false;
    // An expired entry locks to null and so matches nothing.
    for (auto& w : m_requiredToFail)
        if (w.lock().get() == &other)
            return true;
    if (auto d = delegate())
        if (auto answer = d->gestureRecognizer_shouldRequireFailureOfGestureRecognizer(*this, other); answer && *answer)
            return true;
    if (auto d = other.delegate())
        if (auto answer = d->gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(other, *this); answer && *answer)
            return true;
    return false;
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIGestureRecognizer::requiredToFail()
{
    std::vector<std::shared_ptr<UIGestureRecognizer>> out;
    for (auto& w : m_requiredToFail)
        if (auto other = w.lock())
            out.push_back(other);
    // Peers add the waits that only a delegate asks for. Those already listed are skipped before
    // the delegates are consulted.
    for (auto& w : m_peers)
        if (auto other = w.lock(); other && other.get() != this
            && std::find(out.begin(), out.end(), other) == out.end() && requiresFailureOf(*other))
            out.push_back(other);
    return out;
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIGestureRecognizer::dependents()
{
    std::vector<std::shared_ptr<UIGestureRecognizer>> out;
    for (auto& w : m_dependents)
        if (auto d = w.lock())
            out.push_back(d);
    // The mirror of requiredToFail: each peer is asked whether it waits for this one.
    for (auto& w : m_peers)
        if (auto d = w.lock(); d && d.get() != this && std::find(out.begin(), out.end(), d) == out.end()
            && d->requiresFailureOf(*this))
            out.push_back(d);
    return out;
}

bool UIGestureRecognizer::waitingForFailures()
{
    // A switched-off recognizer sees no touches and can never fail: it holds nothing up.
    for (auto& other : requiredToFail())
        if (other->isEnabled() && other->m_state == UIGestureRecognizerState::Possible)
            return true;
    return false;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state)
{
    if (m_state == UIGestureRecognizerState::Possible
        && (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Ended)) {
        // Starting: the delegate, the recognizers this one waits for and the
        // ones that already won all have a say.
        if (auto d = delegate())
            if (auto answer = d->gestureRecognizerShouldBegin(*this); answer && !*answer) {
                applyState(UIGestureRecognizerState::Failed);
                return;
            }
        // A recognizer this one waits for has already won, so waiting is pointless.
        for (auto& other : requiredToFail())
            if (other->hasRecognized()) {
                applyState(UIGestureRecognizerState::Failed);
                return;
            }
        for (auto& w : m_peers)
            if (auto other = w.lock(); other && other.get() != this && other->hasRecognized() && !canRecognizeWith(*other)) {
                applyState(UIGestureRecognizerState::Failed);
                return;
            }
        if (waitingForFailures()) {
            // The state stays Possible meanwhile. A single tap asking for Ended while its double
            // tap is undecided parks Ended here, and gets it when the double tap fails.
            m_pending = state;
            return;
        }
    }
    applyState(state);
}

void UIGestureRecognizer::applyState(UIGestureRecognizerState state)
{
    // Callbacks below may drop the last outside reference; this one keeps the object alive until
    // the end.
    auto keep = weak_from_this().lock();
    UIGestureRecognizerState old = m_state;
    // Stored before others are told, because their checks read this state.
    m_state = state;
    if (state == UIGestureRecognizerState::Failed) {
        m_pending.reset();
        for (auto& d : dependents())
            d->otherFailed(*this);
        // Failure is silent: actions do not run for it.
        return;
    }
    if (old == UIGestureRecognizerState::Possible && hasRecognized()) {
        // Loops over a copy, since a callback may replace the peer list.
        for (auto& w : std::vector(m_peers))
            if (auto other = w.lock(); other && other.get() != this)
                other->otherRecognized(*this);
        // Dependents still undecided fail here even if a delegate lets both recognize together, as
        // what they waited for can no longer happen.
        for (auto& d : dependents())
            if (d->m_state == UIGestureRecognizerState::Possible)
                d->applyState(UIGestureRecognizerState::Failed);
    }
    if (state != UIGestureRecognizerState::Possible)
        for (auto& action : std::vector(m_actions))
            action(*this);
}

void UIGestureRecognizer::otherFailed(UIGestureRecognizer&)
{
    if (m_pending && !waitingForFailures()) {
        auto state = *m_pending;
        // Cleared first because setState repeats all the start checks, delegate included, and may
        // park the state again.
        m_pending.reset();
        setState(state);
    }
}

void UIGestureRecognizer::otherRecognized(UIGestureRecognizer& other)
{
    // Only an undecided recognizer gives way; one already running is left alone.
    if (m_state == UIGestureRecognizerState::Possible && !canRecognizeWith(other))
        applyState(UIGestureRecognizerState::Failed);
}
