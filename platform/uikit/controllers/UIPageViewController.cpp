#include "platform/uikit/controllers/UIPageViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(UIPageViewController);

UIPageViewController::UIPageViewController(UIPageViewControllerTransitionStyle style,
    UIPageViewControllerNavigationOrientation orientation, double interPageSpacing)
    : m_style(style)
    , m_orientation(orientation)
    , m_spacing(interPageSpacing)
{
}

std::vector<std::shared_ptr<UIViewController>> UIPageViewController::viewControllers() const
{
    if (!m_current)
        return {};
    return { m_current };
}

std::shared_ptr<UIPanGestureRecognizer> UIPageViewController::panGestureRecognizer()
{
    if (!m_pan) {
        m_pan = std::make_shared<UIPanGestureRecognizer>();
        m_pan->setMaximumNumberOfTouches(1);
        m_pan->addTarget(sharedFromThis<UIPageViewController>(), [](UIPageViewController& self, UIGestureRecognizer& g) { self.handlePan(g); });
    }
    return m_pan;
}

void UIPageViewController::loadView()
{
    UIViewController::loadView();
    viewIfLoaded()->setClipsToBounds(true);
    viewIfLoaded()->addGestureRecognizer(panGestureRecognizer());
    if (m_current) {
        viewIfLoaded()->addSubview(m_current->view());
        place(0);
    }
}

void UIPageViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (m_current && isViewLoaded() && m_current->view()->superviewPointer() != viewIfLoaded().get()) {
        viewIfLoaded()->addSubview(m_current->view());
        place(m_offset);
    }
}

double UIPageViewController::axisLength() const
{
    auto v = viewIfLoaded();
    if (!v)
        return 0;
    return (m_orientation == UIPageViewControllerNavigationOrientation::Horizontal ? v->bounds().width() : v->bounds().height()) + m_spacing;
}

void UIPageViewController::place(double offset)
{
    auto v = viewIfLoaded();
    if (!v)
        return;
    m_offset = offset;
    CGRect b = v->bounds();
    double step = axisLength();
    bool horizontal = m_orientation == UIPageViewControllerNavigationOrientation::Horizontal;
    auto at = [&](double d) { return horizontal ? b.offsetBy(d, 0) : b.offsetBy(0, d); };
    if (m_current && m_current->isViewLoaded())
        m_current->viewIfLoaded()->setFrame(at(offset));
    if (m_pending && m_pending->isViewLoaded())
        m_pending->viewIfLoaded()->setFrame(at(offset + (m_forward ? step : -step)));
}

void UIPageViewController::layoutChildContent()
{
    if (!m_turning)
        place(0);
}

void UIPageViewController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
    UIPageViewControllerNavigationDirection direction, bool animated, std::function<void(bool)> completion)
{
    if (controllers.empty() || !controllers.front() || m_turning) {
        if (completion)
            completion(false);
        return;
    }
    auto next = controllers.front();
    if (next == m_current) {
        if (completion)
            completion(true);
        return;
    }
    bool onScreen = isViewLoaded() && appearanceState() == UIViewControllerAppearance::Appeared;
    if (!m_current || !onScreen) {
        auto old = m_current;
        if (old) {
            old->willMoveToParentViewController(nullptr);
            if (auto v = old->viewIfLoaded())
                v->removeFromSuperview();
            old->removeFromParentViewController();
        }
        m_current = next;
        addChildViewController(next);
        if (isViewLoaded()) {
            viewIfLoaded()->addSubview(next->view());
            place(0);
        }
        next->didMoveToParentViewController(this);
        if (completion)
            completion(true);
        return;
    }
    beginTurn(next, direction == UIPageViewControllerNavigationDirection::Forward);
    endTurn(true, animated, std::move(completion), false);
}

void UIPageViewController::beginTurn(const std::shared_ptr<UIViewController>& next, bool forward)
{
    m_turning = true;
    m_forward = forward;
    m_pending = next;
    addChildViewController(next);
    viewIfLoaded()->addSubview(next->view());
    place(0);
    m_current->beginAppearanceTransition(false, true);
    next->beginAppearanceTransition(true, true);
}

void UIPageViewController::endTurn(bool complete, bool animated, std::function<void(bool)> completion, bool notifyDelegate)
{
    auto self = sharedFromThis<UIPageViewController>();
    double step = axisLength();
    double target = complete ? (m_forward ? -step : step) : 0;
    auto done = [self, complete, completion, notifyDelegate](bool) {
        auto previous = self->m_current;
        auto pending = self->m_pending;
        if (!pending)
            return;
        if (complete) {
            previous->willMoveToParentViewController(nullptr);
            if (auto v = previous->viewIfLoaded())
                v->removeFromSuperview();
            self->m_current = pending;
            self->m_pending = nullptr;
            self->m_turning = false;
            self->place(0);
            previous->endAppearanceTransition();
            pending->endAppearanceTransition();
            previous->removeFromParentViewController();
            pending->didMoveToParentViewController(self.get());
        } else {
            pending->willMoveToParentViewController(nullptr);
            if (auto v = pending->viewIfLoaded())
                v->removeFromSuperview();
            self->m_pending = nullptr;
            self->m_turning = false;
            self->place(0);
            pending->beginAppearanceTransition(false, false);
            pending->endAppearanceTransition();
            previous->beginAppearanceTransition(true, false);
            previous->endAppearanceTransition();
            pending->removeFromParentViewController();
        }
        if (notifyDelegate)
            if (auto d = self->delegate())
                d->pageViewController_didFinishAnimating_previousViewControllers_transitionCompleted(*self, true, { previous }, complete);
        if (completion)
            completion(true);
    };
    if (!animated) {
        place(target);
        done(true);
        return;
    }
    double remaining = step > 0 ? std::fabs(target - m_offset) / step : 0;
    UIView::animateWithDuration_delay_options_animations_completion(std::max(0.05, 0.3 * remaining), 0,
        UIViewAnimationOptionCurveEaseOut, [&] { place(target); }, done);
}

void UIPageViewController::handlePan(UIGestureRecognizer& g)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(g);
    auto v = viewIfLoaded();
    if (!v || !m_current)
        return;
    bool horizontal = m_orientation == UIPageViewControllerNavigationOrientation::Horizontal;
    CGPoint t = pan.translationInView(v.get());
    double d = horizontal ? t.x : t.y;
    double step = axisLength();
    switch (g.state()) {
    case UIGestureRecognizerState::Began:
    case UIGestureRecognizerState::Changed: {
        if (!m_turning && d != 0) {
            auto source = dataSource();
            bool forward = d < 0;
            auto next = !source ? nullptr
                : forward       ? source->pageViewController_viewControllerAfterViewController(*this, m_current)
                                : source->pageViewController_viewControllerBeforeViewController(*this, m_current);
            if (!next)
                return;
            if (auto del = delegate())
                del->pageViewController_willTransitionToViewControllers(*this, { next });
            beginTurn(next, forward);
        }
        if (m_turning && m_pending)
            place(m_forward ? std::clamp(d, -step, 0.0) : std::clamp(d, 0.0, step));
        break;
    }
    case UIGestureRecognizerState::Ended: {
        if (!m_turning || !m_pending)
            break;
        CGPoint vel = pan.velocityInView(v.get());
        double speed = horizontal ? vel.x : vel.y;
        bool flick = m_forward ? speed < -300 : speed > 300;
        endTurn(std::fabs(m_offset) > step / 2 || flick, true, nullptr, true);
        break;
    }
    case UIGestureRecognizerState::Cancelled:
    case UIGestureRecognizerState::Failed:
        if (m_turning && m_pending)
            endTurn(false, true, nullptr, true);
        break;
    default:
        break;
    }
}
