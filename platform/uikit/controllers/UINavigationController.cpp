/*
 * Runs a stack of screens under one bar, of which the top screen's view is the one installed. Each
 * stack change copies the old stack, edits it and enters transition(), which syncs the bar, swaps
 * or animates the views, and settles parent links and appearance calls at the end. While a
 * transition runs, further changes wait in m_pending and are replayed when it ends. Process-wide
 * hooks, if set, wrap pushes, pops and delegate access before the platform versions run. The
 * left-edge swipe drives the same pop step by step, and a cancelled one restores the copied stack.
 */
#include "platform/uikit/controllers/UINavigationController.h"

#include <algorithm>

#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controllers/UIScreenEdgePanGestureRecognizer.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controllers/UITransitionContext.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UINavigationController);

namespace {

// Shared by the timed animation and the swipe driver in transition(), so both move the lower
// screen by the same distance.
constexpr double kParallax = 0.3;

// The standard push and pop: the incoming screen slides over from the
// right, the one below moves a third of the way and back.
class SlideAnimator : public UIViewControllerAnimatedTransitioning {
public:
    explicit SlideAnimator(UINavigationControllerOperation op) : m_op(op) {}

    double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.35; }

    // With a container 400 wide, a push brings the new view from x 400 to 0 while the old one goes
    // to -120. A pop starts the lower view at -120 and sends the leaving one to 400.
    void animateTransition(UIViewControllerContextTransitioning& ctx) override
    {
        auto container = ctx.containerView();
        auto from = ctx.viewControllerForKey(UITransitionContextFromViewControllerKey);
        auto to = ctx.viewControllerForKey(UITransitionContextToViewControllerKey);
        auto fromView = ctx.viewForKey(UITransitionContextFromViewKey);
        auto toView = ctx.viewForKey(UITransitionContextToViewKey);
        CGRect toFinal = ctx.finalFrameForViewController(to.get());
        CGRect fromInitial = ctx.initialFrameForViewController(from.get());
        double w = container->bounds().width();
        CGRect fromEnd;
        if (m_op == UINavigationControllerOperation::Pop) {
            // On a pop the returning view must lie below the leaving one, which slides off and
            // uncovers it; a push adds its view on top.
            container->insertSubview_belowSubview(toView, fromView.get());
            toView->setFrame(toFinal.offsetBy(-w * kParallax, 0));
            fromEnd = fromInitial.offsetBy(w, 0);
        } else {
            container->addSubview(toView);
            toView->setFrame(toFinal.offsetBy(w, 0));
            fromEnd = fromInitial.offsetBy(-w * kParallax, 0);
        }
        auto* c = &ctx;
        // Without animation the view lands at once and the transition completes before this method
        // returns. The old view needs no move, since the completion handler takes it out of the
        // container.
        if (!ctx.isAnimated()) {
            toView->setFrame(toFinal);
            c->completeTransition(true);
            return;
        }
        // The animation block refers to locals by reference, so it has to run before this method
        // returns. The completion may run later and therefore copies the context pointer; the
        // controller's m_transition keeps the context alive until the end.
        UIView::animateWithDuration_delay_options_animations_completion(transitionDuration(c), 0,
            UIViewAnimationOptionCurveEaseInOut,
            [&] {
                toView->setFrame(toFinal);
                fromView->setFrame(fromEnd);
            },
            [c](bool) { c->completeTransition(!c->transitionWasCancelled()); });
    }

private:
    UINavigationControllerOperation m_op;
};

bool contains(const std::vector<std::shared_ptr<UIViewController>>& v, const std::shared_ptr<UIViewController>& c)
{
    return std::find(v.begin(), v.end(), c) != v.end();
}

} // namespace

UINavigationController::UINavigationController() : UINavigationController(std::make_shared<UINavigationBar>()) {}

// A null bar is replaced by a plain one, because the rest of the class uses m_bar without checking
// it.
UINavigationController::UINavigationController(std::shared_ptr<UINavigationBar> bar)
    : m_bar(bar ? std::move(bar) : std::make_shared<UINavigationBar>())
{
}

// The recognizer is shared and can outlive the controller, so its targets are dropped here.
UINavigationController::~UINavigationController()
{
    if (m_edgePan)
        m_edgePan->removeAllTargets();
}

// The container goes in before the bar so that the bar is drawn over the content. The controller
// must already be owned by a shared_ptr, since the bar's delegate and the gesture target are made
// from it.
void UINavigationController::loadView()
{
    UIViewController::loadView();
    auto v = view();
    m_container = std::make_shared<UIView>(v->bounds());
    m_container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_container->setBackgroundColor(nullptr);
    v->addSubview(m_container);
    v->addSubview(m_bar);
    m_bar->setHidden(m_barHidden);
    m_bar->setDelegate(std::static_pointer_cast<UINavigationBarDelegate>(sharedFromThis<UINavigationController>()));
    // Called for its side effect: it creates the recognizer if needed and attaches it to the view.
    interactivePopGestureRecognizer();
    installTopView();
}

// Creates the recognizer on first use. It may be asked for before the view is loaded; it is then
// attached by a later call, such as the one in loadView().
std::shared_ptr<UIGestureRecognizer> UINavigationController::interactivePopGestureRecognizer()
{
    if (!m_edgePan) {
        m_edgePan = std::make_shared<UIScreenEdgePanGestureRecognizer>();
        m_edgePan->setEdges(UIEdgeLeft);
        m_edgePan->setMaximumNumberOfTouches(1);
        m_edgePan->addTarget(sharedFromThis<UINavigationController>(),
            [](UINavigationController& nav, UIGestureRecognizer& g) { nav.handleNavigationTransition(g); });
        m_edgePan->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedFromThis<UINavigationController>()));
    }
    if (isViewLoaded() && m_edgePan->view() != viewIfLoaded().get())
        viewIfLoaded()->addGestureRecognizer(m_edgePan);
    return m_edgePan;
}

// A context that has ended but is not yet released no longer counts, so both the pointer and its
// state are checked.
bool UINavigationController::isTransitioning() const { return m_transition && !m_transition->hasEnded(); }

// Follows the chain of presented controllers to its last one; with nothing presented, the top of
// the stack is the answer.
std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const
{
    if (auto presented = presentedViewController()) {
        while (auto next = presented->presentedViewController()) {
            // A controller that reports itself as its own presented one would otherwise keep the
            // loop going forever.
            if (next == presented)
                break;
            presented = next;
        }
        return presented;
    }
    return topViewController();
}

// Turns a raw pointer into the stack's owning pointer, or null if the controller is not in the
// stack.
std::shared_ptr<UIViewController> UINavigationController::find(const UIViewController* c) const
{
    for (auto& s : m_stack)
        if (s.get() == c)
            return s;
    return nullptr;
}

// Stack operations.

namespace {

std::shared_ptr<UINavigationControllerHooks>& hookSlot()
{
    // The slot is allocated once and never freed, so it stays usable while other static objects
    // are being destroyed at exit. All navigation controllers share it.
    static std::shared_ptr<UINavigationControllerHooks>& hooks = *new std::shared_ptr<UINavigationControllerHooks>();
    return hooks;
}

} // namespace

void UINavigationController::setHooks(std::shared_ptr<UINavigationControllerHooks> hooks) { hookSlot() = std::move(hooks); }

std::shared_ptr<UINavigationControllerHooks> UINavigationController::hooks() { return hookSlot(); }

// With hooks set, their answer is returned even if it is null; the stored delegate is only passed
// to them as input. Code in this class that notifies the delegate goes through here, so it reaches
// whichever object the hooks choose.
std::shared_ptr<UINavigationControllerDelegate> UINavigationController::delegate() const
{
    auto platform = m_delegate.lock();
    if (auto h = hooks())
        return h->delegate(const_cast<UINavigationController&>(*this), platform);
    return platform;
}

void UINavigationController::setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate)
{
    // Given to the hooks as the way to store a delegate, so they decide whether m_delegate changes
    // and to what.
    auto set = [this](std::weak_ptr<UINavigationControllerDelegate> d) { m_delegate = std::move(d); };
    if (auto h = hooks()) {
        h->setDelegate(*this, delegate.lock(), set);
        return;
    }
    set(std::move(delegate));
}

// An empty answer from the hooks falls through to the base class.
UIModalPresentationStyle UINavigationController::modalPresentationStyle() const
{
    if (auto h = hooks())
        if (auto style = h->modalPresentationStyle(*this))
            return *style;
    return UIViewController::modalPresentationStyle();
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (auto h = hooks()) {
        // Holds the controller while the hook runs, in case the hook's code lets go of the last
        // other reference. The closure refers to this method's arguments, so a hook must call it
        // before returning, not keep it.
        auto keep = weak_from_this().lock();
        h->push(*this, controller, animated, [&] { platformPush(controller, animated); });
        return;
    }
    platformPush(controller, animated);
}

// Ignores null, the controller itself and a screen already in the stack. A queued push is checked
// again on replay: if the same screen is pushed twice during a transition, the first replay adds
// it and the second does nothing.
void UINavigationController::platformPush(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (!controller || contains(m_stack, controller) || controller.get() == this)
        return;
    if (isTransitioning()) {
        // The hooks saw this push when it was asked for.
        m_pending.push_back([weak = weakFromThis<UINavigationController>(), controller, animated] {
            if (auto self = weak.lock())
                self->platformPush(controller, animated);
        });
        return;
    }
    // Copied before the stack changes; a cancelled transition puts this copy back.
    auto before = m_stack;
    auto from = topViewController();
    // The parent link is made before the transition starts, while didMoveToParentViewController
    // waits until it has finished.
    addChildViewController(controller);
    m_stack.push_back(controller);
    transition(UINavigationControllerOperation::Push, from, controller, animated, false, before, { controller }, {});
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    if (auto h = hooks()) {
        auto keep = weak_from_this().lock();
        // The hooks are told which screen will be uncovered, or null when there are fewer than two
        // and nothing can be popped.
        auto to = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2] : nullptr;
        std::shared_ptr<UIViewController> popped;
        h->pop(*this, to, animated, [&] { popped = platformPop(animated); });
        return popped;
    }
    return platformPop(animated);
}

// The root is never popped. A pop asked for during a transition is queued and returns null,
// because the screen it will remove is only known on replay.
std::shared_ptr<UIViewController> UINavigationController::platformPop(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    if (isTransitioning()) {
        m_pending.push_back([weak = weakFromThis<UINavigationController>(), animated] {
            if (auto self = weak.lock())
                self->platformPop(animated);
        });
        return nullptr;
    }
    auto top = topViewController();
    popInternal(animated, false);
    return top;
}

// Needs at least two screens in the stack, which the callers check, since the new top is read
// right after the removal. The leaving screen is told of the move now but stays a child until the
// transition ends, so a cancelled swipe can keep it.
void UINavigationController::popInternal(bool animated, bool interactive)
{
    auto before = m_stack;
    auto from = m_stack.back();
    m_stack.pop_back();
    from->willMoveToParentViewController(nullptr);
    transition(UINavigationControllerOperation::Pop, from, m_stack.back(), animated, interactive, before, {}, { from });
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (auto h = hooks()) {
        auto keep = weak_from_this().lock();
        std::vector<std::shared_ptr<UIViewController>> popped;
        h->pop(*this, controller, animated, [&] { popped = platformPopTo(controller, animated); });
        return popped;
    }
    return platformPopTo(controller, animated);
}

// Returns the removed screens, lowest first. For a stack of A, B, C, D, popping to B returns C and
// D and animates straight from D to B. A target that is missing or already on top gives an empty
// result.
std::vector<std::shared_ptr<UIViewController>> UINavigationController::platformPopTo(
    const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto it = std::find(m_stack.begin(), m_stack.end(), controller);
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    // Copied before the erase, which would invalidate these elements. If the pop is queued, this
    // list reflects the stack as it is now, and the replay works out its own.
    Stack removed(it + 1, m_stack.end());
    if (isTransitioning()) {
        m_pending.push_back([weak = weakFromThis<UINavigationController>(), controller, animated] {
            if (auto self = weak.lock())
                self->platformPopTo(controller, animated);
        });
        return removed;
    }
    auto before = m_stack;
    auto from = m_stack.back();
    m_stack.erase(it + 1, m_stack.end());
    for (auto& r : removed)
        r->willMoveToParentViewController(nullptr);
    transition(UINavigationControllerOperation::Pop, from, controller, animated, false, before, {}, removed);
    return removed;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.empty())
        return {};
    auto root = m_stack.front();
    if (auto h = hooks()) {
        auto keep = weak_from_this().lock();
        std::vector<std::shared_ptr<UIViewController>> popped;
        // Calls platformPopTo() rather than popToViewController(), so the hooks see one pop, not
        // two.
        h->pop(*this, root, animated, [&] { popped = platformPopTo(root, animated); });
        return popped;
    }
    return platformPopTo(root, animated);
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated)
{
    // Nulls, duplicates and the controller itself are dropped, keeping the first occurrence, so
    // the stack holds each screen once.
    Stack next;
    for (auto& c : controllers)
        if (c && c.get() != this && !contains(next, c))
            next.push_back(c);
    if (isTransitioning()) {
        m_pending.push_back([weak = weakFromThis<UINavigationController>(), next, animated] {
            if (auto self = weak.lock())
                self->setViewControllers(next, animated);
        });
        return;
    }
    auto before = m_stack;
    auto oldTop = topViewController();
    Stack added, removed;
    for (auto& c : next)
        if (!contains(before, c))
            added.push_back(c);
    for (auto& c : before)
        if (!contains(next, c))
            removed.push_back(c);
    for (auto& c : added)
        addChildViewController(c);
    for (auto& c : removed)
        c->willMoveToParentViewController(nullptr);
    m_stack = next;
    auto newTop = topViewController();
    // The direction depends on whether the new top was already in the old stack. Going from A, B,
    // C to A, B is a pop; going to A, D is a push that adds D and removes B and C. For an empty
    // new stack the value does not matter, as transition() returns before using it.
    auto op = contains(before, newTop) ? UINavigationControllerOperation::Pop : UINavigationControllerOperation::Push;
    transition(op, oldTop, newTop, animated, false, before, added, removed);
}

// The transition engine.

void UINavigationController::transition(UINavigationControllerOperation op, const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to, bool animated, bool interactive, Stack before, Stack added, Stack removed)
{
    auto self = sharedFromThis<UINavigationController>();
    // The stack has already been changed by the caller, so the bar shows the new items before any
    // view moves.
    syncBar();
    // Settles the parent links. When done, removed screens lose their parent and added ones are
    // told they have arrived; when cancelled, added screens are detached again and the ones that
    // were leaving are told they still belong here.
    auto finishBookkeeping = [self, added, removed](bool done) {
        if (done) {
            for (auto& r : removed) {
                if (auto v = r->viewIfLoaded(); v && v->superviewPointer() == self->m_container.get())
                    v->removeFromSuperview();
                r->removeFromParentViewController();
            }
            for (auto& a : added)
                a->didMoveToParentViewController(self.get());
        } else {
            for (auto& a : added) {
                a->willMoveToParentViewController(nullptr);
                a->removeFromParentViewController();
            }
            for (auto& r : removed)
                r->didMoveToParentViewController(self.get());
        }
    };

    // Only a controller that is shown or appearing animates its changes; otherwise the stack
    // changes at once and the animated flag has no effect.
    bool onScreen = isViewLoaded() && (appearanceState() == UIViewControllerAppearance::Appeared
                                          || appearanceState() == UIViewControllerAppearance::Appearing);
    if (!onScreen || !from || !to || from == to) {
        // Nothing to animate: the views are swapped when they next show.
        if (isViewLoaded() && from && from != to)
            if (auto v = from->viewIfLoaded(); v && v->superviewPointer() == m_container.get())
                v->removeFromSuperview();
        // The first screen put into an empty stack that is already showing has no partner to
        // animate with, so it gets its appearance calls directly.
        if (onScreen && to && !from) {
            installTopView();
            to->beginAppearanceTransition(true, false);
            to->endAppearanceTransition();
        } else {
            installTopView();
        }
        finishBookkeeping(true);
        afterTransition();
        return;
    }

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    if (auto d = delegate())
        animator = d->navigationController_animationControllerForOperation_fromViewController_toViewController(*this, op, from, to);
    // An animator from the delegate takes over from the swipe: the pop then runs as a timed
    // animation, and the gesture's later events are ignored because the context is not
    // interactive.
    if (animator)
        interactive = false;
    else
        animator = std::make_shared<SlideAnimator>(op);

    auto fromView = from->view();
    auto toView = to->view();
    UITransitionContext::Setup setup;
    setup.container = m_container;
    setup.from = from;
    setup.to = to;
    setup.fromView = fromView;
    setup.toView = toView;
    setup.fromInitial = fromView->frame();
    setup.fromFinal = contentFrame(from.get());
    setup.toFinal = contentFrame(to.get());
    // The start frame equals the final one; the animator or the swipe code places the view at its
    // real starting point.
    setup.toInitial = setup.toFinal;
    setup.animated = animated || interactive;
    setup.interactive = interactive;
    auto ctx = std::make_shared<UITransitionContext>(setup);
    // Set before the appearance and delegate calls below, so a push or pop made from inside them
    // is queued instead of starting a second transition.
    m_transition = ctx;
    setTransition(this, ctx);
    setTransition(from.get(), ctx);
    setTransition(to.get(), ctx);
    // Set before the appearance calls so that screens can read them there, and cleared in the end
    // handler after the last of those calls.
    for (auto& a : added)
        setMovingFlags(a.get(), true, false);
    for (auto& r : removed)
        setMovingFlags(r.get(), false, true);

    // The first handler puts views and stack right, the second sends the callbacks and releases
    // the transition. Both hold the controller strongly, so it stays alive while the context holds
    // them.
    ctx->setHandlers(
        [self, before, fromView, toView, from](bool done) {
            // An animator may have moved or removed the old view already, hence the parent check.
            // Its frame is reset because the slide leaves it off to one side, and it would be
            // there when next shown.
            if (done) {
                if (fromView->superviewPointer() == self->m_container.get())
                    fromView->removeFromSuperview();
                fromView->setFrame(self->contentFrame(from.get()));
            } else {
                // On a cancel the stack goes back to the copy taken before the change, and the bar
                // must follow it.
                toView->removeFromSuperview();
                fromView->setFrame(self->contentFrame(from.get()));
                self->m_stack = before;
                self->syncBar();
            }
        },
        [self, from, to, animated, finishBookkeeping, added, removed](bool done) {
            if (done) {
                from->endAppearanceTransition();
                to->endAppearanceTransition();
            } else {
                // A cancelled swipe: the screen that was leaving stays.
                to->beginAppearanceTransition(false, false);
                to->endAppearanceTransition();
                from->beginAppearanceTransition(true, false);
                from->endAppearanceTransition();
            }
            finishBookkeeping(done);
            for (auto& c : added)
                setMovingFlags(c.get(), false, false);
            for (auto& c : removed)
                setMovingFlags(c.get(), false, false);
            setTransition(self.get(), nullptr);
            setTransition(from.get(), nullptr);
            setTransition(to.get(), nullptr);
            // Released before the steps below: installTopView() does nothing and runPending()
            // stops while a transition counts as running.
            self->m_transition.reset();
            self->afterTransition();
            if (done)
                if (auto d = self->delegate())
                    d->navigationController_didShowViewController_animated(*self, to, animated);
            // Comes last, so the delegate hears about this screen before a queued change begins.
            // If the delegate itself starts a transition, the queue waits for that one.
            self->runPending();
        });

    from->beginAppearanceTransition(false, setup.animated);
    to->beginAppearanceTransition(true, setup.animated);
    if (auto d = delegate())
        d->navigationController_willShowViewController_animated(*this, to, setup.animated);
    // One of the callbacks above may have ended the transition already; starting it then would
    // animate screens that are settled.
    if (ctx->hasEnded())
        return;

    if (interactive) {
        double w = m_container->bounds().width();
        CGRect fromStart = setup.fromInitial, toFinal = setup.toFinal;
        m_container->insertSubview_belowSubview(toView, fromView.get());
        toView->setFrame(toFinal.offsetBy(-w * kParallax, 0));
        // The context is given these closures, so a strong reference in them would make it own
        // itself.
        std::weak_ptr<UITransitionContext> weakCtx = ctx;
        ctx->setInteractiveDriver(
            [fromView, toView, fromStart, toFinal, w](double p) {
                fromView->setFrame(fromStart.offsetBy(w * p, 0));
                toView->setFrame(toFinal.offsetBy(-w * kParallax * (1 - p), 0));
            },
            [fromView, toView, fromStart, toFinal, w, weakCtx](bool finish) {
                auto c = weakCtx.lock();
                if (!c)
                    return;
                double p = c->percentComplete();
                double remaining = finish ? 1 - p : p;
                // The time matches the distance left, with a floor of 0.05 seconds. Letting go at
                // 0.6 to finish takes 0.3 * 0.4 = 0.12 seconds; cancelling from 0.2 takes 0.06.
                UIView::animateWithDuration_delay_options_animations_completion(std::max(0.05, 0.3 * remaining), 0,
                    UIViewAnimationOptionCurveEaseOut,
                    [&] {
                        fromView->setFrame(finish ? fromStart.offsetBy(w, 0) : fromStart);
                        toView->setFrame(finish ? toFinal : toFinal.offsetBy(-w * kParallax, 0));
                    },
                    [weakCtx, finish](bool) {
                        if (auto c = weakCtx.lock())
                            c->completeTransition(finish);
                    });
            });
        // No animator is passed: from here the gesture's progress moves the views through the
        // driver above.
        ctx->start(nullptr);
        return;
    }
    ctx->start(animator);
}

void UINavigationController::afterTransition()
{
    setNeedsStatusBarAppearanceUpdate();
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
    // The loaded check keeps this from forcing the tab controller's view into existence.
    if (auto tabs = tabBarController(); tabs && tabs->isViewLoaded())
        tabs->viewIfLoaded()->setNeedsLayout();
}

// Replays queued changes in the order they were made. One that finishes at once lets the loop go
// on; one that starts an animation stops it, and the end of that animation calls this again.
void UINavigationController::runPending()
{
    while (!m_pending.empty() && !isTransitioning()) {
        // Taken out of the queue before it runs, because the call can itself change the queue.
        auto next = m_pending.front();
        m_pending.erase(m_pending.begin());
        next();
    }
}

// Rebuilds the bar's items from the whole stack, bottom to top, so after any stack change the bar
// cannot keep an item whose screen is gone.
void UINavigationController::syncBar()
{
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (auto& c : m_stack)
        items.push_back(c->navigationItem());
    m_bar->setItems(std::move(items));
}

// Does nothing during a transition, when both screens' views have to stay in the container and
// their frames belong to the animation.
void UINavigationController::installTopView()
{
    if (!isViewLoaded() || isTransitioning())
        return;
    auto top = topViewController();
    // Walks a copy, as removing a subview changes the original list. Only views of screens in the
    // stack are removed; other views in the container are left alone.
    for (auto& sub : std::vector(m_container->subviews())) {
        bool ours = std::any_of(m_stack.begin(), m_stack.end(), [&](auto& c) { return c->viewIfLoaded() == sub; });
        if (ours && (!top || top->viewIfLoaded() != sub))
            sub->removeFromSuperview();
    }
    if (!top)
        return;
    auto v = top->view();
    if (v->superviewPointer() != m_container.get())
        m_container->addSubview(v);
    v->setFrame(contentFrame(top.get()));
}

// Appearance and layout.

void UINavigationController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Done before the delegate is told, so the top screen's view is already loaded and in place.
    installTopView();
    if (auto d = delegate(); d && topViewController())
        d->navigationController_willShowViewController_animated(*this, topViewController(), animated);
}

void UINavigationController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // Back in the window: its safe area may have changed meanwhile.
    if (auto v = viewIfLoaded())
        v->setNeedsLayout();
    if (auto d = delegate(); d && topViewController())
        d->navigationController_didShowViewController_animated(*this, topViewController(), animated);
}

// The second argument is ignored: the bar changes at once, and the layout pass gives the content
// its new frame.
void UINavigationController::setNavigationBarHidden(bool hidden, bool)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    m_bar->setHidden(hidden);
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

void UINavigationController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    auto v = viewIfLoaded();
    // Off the window the safe area reads empty: the bar keeps its place.
    if (!v || !v->window())
        return;
    double top = v->safeAreaInsets().top;
    CGRect f = m_bar->frame();
    // The bar sits just below the top safe area and keeps its own height if it has one. With an
    // inset of 47 and no height yet, it covers 47 to 91.
    m_bar->setFrame(CGRect::make(f.minX(), top, v->bounds().width(), f.height() > 0 ? f.height() : UINavigationBar::kHeight));
}

// Content runs under the bar only if the screen extends to the top edge and the bar is translucent
// or the screen accepts opaque bars. In a view of 400 by 800 with the bar ending at 91, such a
// screen gets the full height; another starts at 91 and is 709 high. Before the view is loaded the
// result is zero.
CGRect UINavigationController::contentFrame(const UIViewController* c) const
{
    auto v = viewIfLoaded();
    if (!v)
        return CGRect::zero();
    CGRect b = v->bounds();
    double top = 0;
    if (c && !m_barHidden && !m_bar->isHidden()) {
        bool underBar = (c->edgesForExtendedLayout() & UIRectEdgeTop) && (m_bar->isTranslucent() || c->extendedLayoutIncludesOpaqueBars());
        if (!underBar)
            top = m_bar->frame().maxY();
    }
    return CGRect::make(0, top, b.width(), std::max(0.0, b.height() - top));
}

void UINavigationController::layoutChildContent()
{
    if (!m_container)
        return;
    m_container->setFrame(viewIfLoaded()->bounds());
    auto top = topViewController();
    if (!top)
        return;
    if (!isTransitioning()) {
        installTopView();
    }
    // Screens under the bar see it in their safe area. Off the window (its
    // tab not chosen) the stack's own safe area reads empty, and the bar
    // would be counted with the status bar's height again on top of what
    // the window gives; what was worked out in the window stands.
    if (!viewIfLoaded()->window())
        return;
    // The part of the view's own top inset that still reaches the content. With an inset of 47 it
    // is 47 for content starting at 0, and 0 for content starting at 91.
    double inherited = std::max(0.0, viewIfLoaded()->safeAreaInsets().top - contentFrame(top.get()).minY());
    double extra = 0;
    if (!m_barHidden && !m_bar->isHidden())
        extra = std::max(0.0, m_bar->frame().maxY() - contentFrame(top.get()).minY() - inherited);
    // Every screen in the stack gets the value worked out for the top one.
    for (auto& c : m_stack)
        setContainerSafeAreaInsets(c.get(), { extra, 0, 0, 0 });
}

bool UINavigationController::prefersHomeIndicatorAutoHidden() const
{
    auto top = topViewController();
    return top && top->prefersHomeIndicatorAutoHidden();
}

bool UINavigationController::shouldAutorotate() const
{
    auto top = topViewController();
    return top ? top->shouldAutorotate() : UIViewController::shouldAutorotate();
}

// The delegate's answer comes first, then the top screen's; the base class decides only for an
// empty stack.
unsigned UINavigationController::supportedInterfaceOrientations() const
{
    if (auto d = delegate())
        if (auto answer = d->navigationControllerSupportedInterfaceOrientations(const_cast<UINavigationController&>(*this)))
            return *answer;
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : UIViewController::supportedInterfaceOrientations();
}

// Returning false keeps the bar from popping its item by itself. The pop goes through the stack,
// which then updates the bar, and only if the item belongs to the top screen and is not the
// root's.
std::optional<bool> UINavigationController::navigationBar_shouldPopItem(UINavigationBar&, UINavigationItem& item)
{
    auto top = topViewController();
    if (top && top->navigationItem().get() == &item && m_stack.size() > 1)
        popViewControllerAnimated(true);
    // The stack decides what the bar shows.
    return false;
}

std::optional<bool> UINavigationController::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    if (&recognizer != m_edgePan.get())
        return std::nullopt;
    // The swipe needs a screen to go back to and must not start during a transition or under a
    // presented screen. For other recognizers the empty result above gives no opinion.
    return m_stack.size() > 1 && !isTransitioning() && !presentedViewController();
}

void UINavigationController::handleNavigationTransition(UIGestureRecognizer& g)
{
    auto* panPtr = dynamic_cast<UIPanGestureRecognizer*>(&g);
    if (!panPtr)
        return;
    auto& pan = *panPtr;
    auto v = viewIfLoaded();
    if (!v)
        return;
    // The floor of 1 avoids dividing by zero when the view has no width.
    double width = std::max(1.0, v->bounds().width());
    switch (g.state()) {
    case UIGestureRecognizerState::Began:
        if (m_stack.size() > 1 && !isTransitioning()) {
            if (auto h = hooks())
                h->pop(*this, m_stack[m_stack.size() - 2], true, [&] {
                    // Checked again because the hook runs its own code first and may have changed
                    // the stack. If it never calls this closure, no interactive transition starts
                    // and the later gesture events do nothing.
                    if (m_stack.size() > 1 && !isTransitioning())
                        popInternal(true, true);
                });
            else
                popInternal(true, true);
        }
        break;
    case UIGestureRecognizerState::Changed:
        if (m_transition && m_transition->isInteractive())
            m_transition->updateInteractiveTransition(pan.translationInView(v.get()).x / width);
        break;
    case UIGestureRecognizerState::Ended: {
        if (!m_transition || !m_transition->isInteractive())
            break;
        double p = pan.translationInView(v.get()).x / width;
        double velocity = pan.velocityInView(v.get()).x;
        // Past half the width or a fast flick to the right completes the pop. At a width of 400, a
        // drag of 220 finishes it (0.55), and so does a drag of 60 at speed 600; a drag of 60 at
        // speed 100 slides back.
        if (p > 0.5 || velocity > 500)
            m_transition->finishInteractiveTransition();
        else
            m_transition->cancelInteractiveTransition();
        break;
    }
    // A gesture that is interrupted goes back whatever its progress, so the pop is never left half
    // done.
    case UIGestureRecognizerState::Cancelled:
    case UIGestureRecognizerState::Failed:
        if (m_transition && m_transition->isInteractive())
            m_transition->cancelInteractiveTransition();
        break;
    default:
        break;
    }
}
