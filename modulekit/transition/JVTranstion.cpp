/*
 * Carries a shared-element transition from animateTransition through to a delayed finish.
 * startAnimation lays out the destination, moves both screens into an overlay and collects the
 * views that carry identifiers; animate then takes pictures of the source ones, hides the
 * originals and starts one flight per picture. The two must run in that order, since animate reads
 * the overlay and the lists that startAnimation fills. finish undoes the setup: it restores alpha,
 * parents and touches, and only then reports completion to the platform. A run number ties each
 * delayed finish to the transition that scheduled it.
 */
#include "modulekit/transition/JVTranstion.h"

#include "modulekit/transition/JVSceneTransitionScene.h"
#include "modulekit/transition/JVTransitionAnimation.h"
#include "modulekit/transition/JVTransitonContext.h"
#include "modulekit/transition/UIViewJVTransition.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(JVTranstion);

namespace {

std::shared_ptr<UIImageView> snapshotOf(UIView& view, const CGRect& frame)
{
    auto shot = std::make_shared<UIImageView>(frame);
    shot->setImage(ViewRenderer::snapshot(view));
    shot->setUserInteractionEnabled(false);
    return shot;
}

} // namespace

std::shared_ptr<JVTranstion> JVTranstion::sharedInstanced()
{
    // The pointer is allocated with new and never deleted, so the engine is not destroyed with the
    // other statics at exit and late callers still get a live object.
    static const auto& engine = *new auto(std::make_shared<JVTranstion>());
    return engine;
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> JVTranstion::animationControllerForPresentedController(
    const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&)
{
    return sharedFromThis<JVTranstion>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> JVTranstion::animationControllerForDismissedController(
    const std::shared_ptr<UIViewController>&)
{
    return sharedFromThis<JVTranstion>();
}

double JVTranstion::transitionDuration(UIViewControllerContextTransitioning*) { return kDuration; }

void JVTranstion::animateTransition(UIViewControllerContextTransitioning& context)
{
    // Held until finish, which needs it after this call has returned.
    m_transitionContext = jv_retainTransitionContext(context);
    m_fromViewController = context.viewControllerForKey(UITransitionContextFromViewControllerKey);
    m_toViewController = context.viewControllerForKey(UITransitionContextToViewControllerKey);
    m_transitionContainer = context.containerView();
    startAnimation();
    animate();
}

void JVTranstion::hideView(UIView& view) { view.setAlpha(0); }

void JVTranstion::unhideView(UIView& view) { view.setAlpha(1); }

JVTransitionViewState JVTranstion::getStateWith(const UIView& view) const
{
    JVTransitionViewState state;
    auto layer = view.layer();
    state.position = layer->position();
    // A layer's position is in its superview's coordinates. Converting it to the overlay puts
    // views from different parents into one coordinate space; with no superview or no overlay the
    // raw position stays.
    if (auto* superview = view.superviewPointer(); superview && m_overlay)
        state.position = superview->convertPoint_toView(layer->position(), m_overlay.get());
    state.size = layer->bounds().size;
    state.cornerRadius = layer->cornerRadius();
    state.backgroundColor = view.backgroundColor();
    state.transform = layer->affineTransform();
    return state;
}

void JVTranstion::startAnimation()
{
    // A finish still pending from an earlier run now carries an old number and returns without
    // touching this run's views.
    ++m_run;
    m_snapShots.clear();
    m_animations.clear();
    m_fromView = m_fromViewController ? m_fromViewController->view() : nullptr;
    m_toView = m_toViewController ? m_toViewController->view() : nullptr;
    // Remembered before the view moves into the overlay, so finish can return it to the same
    // parent; held weakly, so a parent that has gone is skipped.
    m_fromViewHome = m_fromView ? m_fromView->superview() : nullptr;
    if (m_fromView && m_toView) {
        CGRect frame = m_transitionContext && m_toViewController
            ? m_transitionContext->finalFrameForViewController(m_toViewController.get())
            : m_fromView->frame();
        m_toView->setFrame(frame);
        // Laid out at its final frame, as the flights' end states are read from the layout of its
        // subviews.
        m_toView->layoutIfNeeded();
    }
    if (!m_transitionContainer)
        return;

    // The switch of views happens under a picture of the screen as it was.
    if (UIWindow* window = m_transitionContainer->window()) {
        m_cover = snapshotOf(*window, window->bounds());
        window->addSubview(m_cover);
    } else if (m_fromView) {
        m_cover = snapshotOf(*m_fromView, m_fromView->frame());
        m_transitionContainer->addSubview(m_cover);
    }
    m_transitionContainer->setUserInteractionEnabled(false);

    m_overlay = std::make_shared<UIView>(m_transitionContainer->bounds());
    m_overlay->setBackgroundColor(nullptr);
    m_transitionContainer->addSubview(m_overlay);
    m_context = std::make_shared<JVTransitonContext>(m_overlay);
    if (m_fromView && m_toView) {
        // With both screens under the overlay, positions from either can be converted into it.
        // addSubview also takes a view out of its old parent.
        m_overlay->addSubview(m_fromView);
        m_overlay->addSubview(m_toView);
        m_toView->setNeedsLayout();
        m_toView->layoutIfNeeded();
        m_context->configureFromViews_toViews(recursionSubViews(*m_fromView), recursionSubViews(*m_toView));
    }
    m_animateFromViews.clear();
    m_animateToViews.clear();
    // Unlike the index by identifier, these lists keep every view with a repeated identifier: two
    // source views that share one both fly, to the same target.
    for (const auto& view : m_context->fromViews())
        if (!jv_transitionId(*view).empty())
            m_animateFromViews.push_back(view);
    for (const auto& view : m_context->toViews())
        if (!jv_transitionId(*view).empty())
            m_animateToViews.push_back(view);
}

void JVTranstion::animate()
{
    if (!m_overlay)
        return;
    // Pictured before they are hidden: a hidden view draws nothing.
    std::vector<std::shared_ptr<UIImageView>> pictures;
    for (const auto& view : m_animateFromViews)
        pictures.push_back(snapshotOf(*view, view->frame()));
    if (m_toView)
        hideView(*m_toView);
    for (const auto& view : m_animateFromViews)
        hideView(*view);
    for (const auto& view : m_animateToViews)
        hideView(*view);
    if (m_fromView)
        m_fromView->layoutIfNeeded();

    const auto& targets = m_context->toViewsHeroId();
    // The pictures were taken in the order of m_animateFromViews, so index i pairs a view with its
    // own picture.
    for (std::size_t i = 0; i < m_animateFromViews.size(); ++i) {
        const auto& view = m_animateFromViews[i];
        auto flight = std::make_shared<JVTransitionAnimation>();
        flight->setBeginState(getStateWith(*view));
        auto target = targets.find(jv_transitionId(*view));
        flight->setFinalState(getStateWith(target != targets.end() ? *target->second : *view));
        m_overlay->addSubview(pictures[i]);
        m_snapShots.push_back(pictures[i]);
        flight->setSnapShot(pictures[i]);
        flight->startAnimations();
        m_animations.push_back(flight);
    }

    DispatchQueue::main()->after(kFlightDuration, [weak = weakFromThis<JVTranstion>(), run = m_run] {
        if (auto self = weak.lock())
            self->finish(run);
    });
}

void JVTranstion::finish(std::uint64_t run)
{
    if (run != m_run)
        return;
    if (m_toView)
        unhideView(*m_toView);
    for (const auto& view : m_animateFromViews)
        unhideView(*view);
    for (const auto& view : m_animateToViews)
        unhideView(*view);
    // The two views go back where the platform expects them before the
    // overlay goes.
    if (m_transitionContainer && m_overlay && m_overlay->superviewPointer() == m_transitionContainer.get()) {
        // A view goes back only if it is still a direct child of the overlay; one that was moved
        // elsewhere meanwhile stays there. When home is the container, both views are inserted
        // directly below the overlay, source first, so the destination ends up above the source.
        if (auto home = m_fromViewHome.lock(); home && m_fromView && m_fromView->superviewPointer() == m_overlay.get()) {
            if (home == m_transitionContainer)
                home->insertSubview_belowSubview(m_fromView, m_overlay.get());
            else
                home->addSubview(m_fromView);
        }
        if (m_toView && m_toView->superviewPointer() == m_overlay.get())
            m_transitionContainer->insertSubview_belowSubview(m_toView, m_overlay.get());
        m_overlay->removeFromSuperview();
    }
    if (m_cover)
        m_cover->removeFromSuperview();
    if (m_transitionContainer)
        m_transitionContainer->setUserInteractionEnabled(true);
    // The context is taken out of the member, and the overlay, cover and flights are released,
    // before completeTransition runs, so a new transition started from within that call is not
    // overwritten by this cleanup.
    auto context = std::exchange(m_transitionContext, nullptr);
    m_overlay.reset();
    m_cover.reset();
    m_animations.clear();
    if (context)
        context->completeTransition(!context->transitionWasCancelled());
}
