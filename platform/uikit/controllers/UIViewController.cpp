/*
 * Implements the base controller: lazy view loading, containment, appearance state, modal
 * presentation and dismissal, status bar choice and safe area insets. Root installation and
 * presentations both move a controller through beginAppearanceTransition() and
 * endAppearanceTransition(), which forward to children. Presentation links are kept on the
 * outermost parent; presenting and dismissing build a UITransitionContext whose commit step
 * changes views and links and whose finish step ends the appearance calls. Ownership runs
 * downward, to children and the presented controller, while links to parent, presenter and
 * transition are weak.
 */
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controllers/UIViewControllerAppearance.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/controllers/UITransitionContext.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UIViewController);

namespace {

void notifyViewControllerAppeared(UIViewController& controller);
void notifyViewControllerDisappeared(UIViewController& controller);

// OverFullScreen is left out: its presenter stays in the window and gets no disappearance calls.
// Only the styles named here take the presenter's view out once the transition is done.
bool coversPresenter(UIModalPresentationStyle style)
{
    return style == UIModalPresentationStyle::FullScreen || style == UIModalPresentationStyle::CurrentContext;
}

// Resolves Automatic before the style is used for a decision, so a controller that chooses nothing
// counts as a page sheet and does not cover its presenter.
UIModalPresentationStyle effectiveStyle(const UIViewController& c)
{
    auto style = c.modalPresentationStyle();
    return style == UIModalPresentationStyle::Automatic ? UIModalPresentationStyle::PageSheet : style;
}

CGRect presentedFrame(UIModalPresentationStyle style, const UIWindow& window)
{
    CGRect b = window.bounds();
    if (style == UIModalPresentationStyle::PageSheet || style == UIModalPresentationStyle::FormSheet) {
        // A sheet leaves a strip of the presenter showing above it.
        double top = std::max(20.0, window.safeAreaInsets().top) + 10;
        // With a top inset of 44 the sheet starts at max(20, 44) + 10 = 54, so a window 800 high
        // gives it 746; with no inset it starts at 30.
        return CGRect::make(b.minX(), b.minY() + top, b.width(), b.height() - top);
    }
    return b;
}

// The standard modal animation: the sheet slides up from the bottom edge
// (or cross-fades), and back down when dismissed.
class ModalAnimator : public UIViewControllerAnimatedTransitioning {
public:
    ModalAnimator(bool presenting, UIModalTransitionStyle style) : m_presenting(presenting), m_style(style) {}

    double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.35; }

    void animateTransition(UIViewControllerContextTransitioning& ctx) override
    {
        auto container = ctx.containerView();
        auto moving = ctx.viewForKey(m_presenting ? UITransitionContextToViewKey : UITransitionContextFromViewKey);
        auto controller = ctx.viewControllerForKey(m_presenting ? UITransitionContextToViewControllerKey
                                                                : UITransitionContextFromViewControllerKey);
        CGRect frame = m_presenting ? ctx.finalFrameForViewController(controller.get())
                                    : ctx.initialFrameForViewController(controller.get());
        // Moves the frame so that its top lands on the container's bottom edge: a sheet at y 54 in
        // a container 800 high shifts by 746 to y 800.
        CGRect below = frame.offsetBy(0, container->bounds().height() - frame.minY());
        bool fade = m_style == UIModalTransitionStyle::CrossDissolve;
        if (m_presenting) {
            container->addSubview(moving);
            moving->setFrame(fade ? frame : below);
            if (fade)
                moving->setAlpha(0);
        }
        // The completion outlives this call and holds the context by plain pointer; that works
        // because a started context keeps itself alive until completeTransition().
        auto* c = &ctx;
        // Without animation the end is reached within this call, so the commit and finish steps
        // run before start() has returned.
        if (!ctx.isAnimated()) {
            moving->setFrame(frame);
            moving->setAlpha(1);
            c->completeTransition(true);
            return;
        }
        UIView::animateWithDuration_delay_options_animations_completion(
            transitionDuration(c), 0, UIViewAnimationOptionCurveEaseOut,
            [&] {
                if (fade)
                    moving->setAlpha(m_presenting ? 1 : 0);
                else
                    moving->setFrame(m_presenting ? frame : below);
            },
            [c](bool) { c->completeTransition(!c->transitionWasCancelled()); });
    }

private:
    bool m_presenting;
    UIModalTransitionStyle m_style;
};

// Swaps the window's root content. The old root gets disappearance calls only if its view is
// loaded and directly in this window; the new one goes in at index 0 and appears now or once the
// window is shown. Setting the same controller again changes nothing.
void installRoot(UIWindow& window, UIResponder* old, UIResponder* now)
{
    if (auto* before = dynamic_cast<UIViewController*>(old); before && before != now) {
        if (auto view = before->viewIfLoaded(); view && view->superviewPointer() == &window) {
            before->beginAppearanceTransition(false, false);
            view->removeFromSuperview();
            before->endAppearanceTransition();
        }
    }
    auto* controller = dynamic_cast<UIViewController*>(now);
    if (!controller || controller == old)
        return;
    auto view = controller->view();
    view->setFrame(window.bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Below whatever is presented over the window.
    window.insertSubviewAtIndex(view, 0);
    auto appear = [](UIViewController& c, UIWindow& w) {
        c.beginAppearanceTransition(true, false);
        w.layoutIfNeeded();
        c.endAppearanceTransition();
    };
    if (!window.isHidden()) {
        appear(*controller, window);
        return;
    }
    // A root set before the window is shown appears when it is shown.
    DispatchQueue::main()->async([weakWindow = window.weakFromThis<UIWindow>(), weak = controller->weakFromThis<UIViewController>(), appear] {
        auto w = weakWindow.lock();
        auto c = weak.lock();
        // By the time this runs the root may have been replaced, released or already shown, so the
        // conditions are checked again. The weak references keep the block from prolonging either
        // lifetime.
        if (w && c && !w->isHidden() && w->rootViewController() == c && c->appearanceState() == UIViewControllerAppearance::Disappeared)
            appear(*c, *w);
    });
}

// Initialising this constant registers installRoot with UIWindow during static initialisation; the
// comma expression only supplies the value to store.
[[maybe_unused]] const bool kRootSupport = (UIViewController::installWindowRootSupport(), true);

} // namespace

void UIViewController::installWindowRootSupport() { UIWindow::setRootViewControllerInstaller(installRoot); }

UIViewController::UIViewController() = default;

// The view can outlive its controller when others hold it, so its link back is cleared here.
UIViewController::~UIViewController()
{
    if (m_view)
        m_view->setViewControllerResponder({});
}

std::shared_ptr<UIView> UIViewController::view()
{
    if (!m_view && !m_loadingView) {
        // While loadView() runs, a nested view() call returns whatever m_view holds, possibly
        // null, instead of loading again. The flag drops before viewDidLoad(), where view()
        // already finds the view set.
        m_loadingView = true;
        loadView();
        m_loadingView = false;
        if (!m_view)
            setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds()));
        viewDidLoad();
    }
    return m_view;
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    if (m_view == view)
        return;
    if (m_view)
        m_view->setViewControllerResponder({});
    m_view = std::move(view);
    if (m_view)
        m_view->setViewControllerResponder(weakFromThis<UIResponder>());
}

void UIViewController::loadView()
{
    auto v = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(v);
}

namespace {

std::shared_ptr<UIViewControllerHooks>& viewControllerHookSlot()
{
    // Allocated once and never destroyed, so hooks() stays usable while other static objects are
    // torn down at exit.
    static std::shared_ptr<UIViewControllerHooks>& hooks = *new std::shared_ptr<UIViewControllerHooks>();
    return hooks;
}

} // namespace

void UIViewController::setHooks(std::shared_ptr<UIViewControllerHooks> hooks) { viewControllerHookSlot() = std::move(hooks); }

std::shared_ptr<UIViewControllerHooks> UIViewController::hooks() { return viewControllerHookSlot(); }

void UIViewController::setTitle(std::string title)
{
    // The change is wrapped so that a hook can decide whether and with which string it happens.
    // The wrapper captures this without holding the controller, so it is valid only during the
    // controller's lifetime.
    auto apply = [this](std::string t) {
        m_title = std::move(t);
        // The navigation item is created if needed, but a tab bar item is updated only if it
        // exists; tabBarItem() copies the title when it makes one later.
        navigationItem()->setTitle(m_title);
        if (m_tabBarItem)
            m_tabBarItem->setTitle(m_title);
    };
    if (auto h = hooks())
        h->setTitle(*this, std::move(title), apply);
    else
        apply(std::move(title));
}

UIStatusBarStyle UIViewController::preferredStatusBarStyle() const
{
    auto h = hooks();
    return h ? h->preferredStatusBarStyle(*this) : UIStatusBarStyle::Default;
}

bool UIViewController::prefersStatusBarHidden() const
{
    auto h = hooks();
    return h && h->prefersStatusBarHidden(*this);
}

UIStatusBarAnimation UIViewController::preferredStatusBarUpdateAnimation() const
{
    auto h = hooks();
    return h ? h->preferredStatusBarUpdateAnimation(*this) : UIStatusBarAnimation::Fade;
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = std::make_shared<UINavigationItem>(m_title);
    return m_navigationItem;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem()
{
    if (!m_tabBarItem) {
        m_tabBarItem = std::make_shared<UITabBarItem>();
        if (!m_title.empty())
            m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item)
{
    m_tabBarItem = std::move(item);
    // Only the direct parent is asked, so a controller nested deeper inside a tab does not trigger
    // a refresh.
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(parentViewController()))
        tabs->tabBarItemsChanged();
}

// Containment.

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child)
{
    if (!child || child.get() == this)
        return;
    // Adding a child that is already here returns before any callback, so it is neither duplicated
    // in m_children nor told of a move.
    if (child->parentViewController().get() == this)
        return;
    // Leaving the old parent comes first, so the child is in one m_children list at a time and
    // hears that it left before willMoveToParentViewController() names the new parent.
    if (child->parentViewController())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    m_children.push_back(child);
    child->m_parent = weakFromThis<UIViewController>();
}

void UIViewController::removeFromParentViewController()
{
    auto parent = parentViewController();
    if (!parent)
        return;
    // The parent's list may hold the last reference; without keep, the erase could destroy this
    // object before the lines below it run.
    auto keep = sharedFromThis<UIViewController>();
    std::erase(parent->m_children, keep);
    m_parent.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const
{
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p))
            return nav;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const
{
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(p))
            return tabs;
    return nullptr;
}

// Follows parent links only, so the walk stops at a presented controller and does not cross to its
// presenter. The result is a plain pointer and holds nothing alive.
UIViewController* UIViewController::outermost()
{
    UIViewController* c = this;
    while (auto p = c->m_parent.lock())
        c = p.get();
    return c;
}

const UIViewController* UIViewController::outermost() const { return const_cast<UIViewController*>(this)->outermost(); }

// Appearance.

void UIViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    using A = UIViewControllerAppearance;
    // Repeating the current direction is ignored, but the opposite one is accepted midway:
    // Appearing can turn to Disappearing, which is how a cancelled presentation is wound back.
    if (appearing ? (m_appearance == A::Appeared || m_appearance == A::Appearing)
                  : (m_appearance == A::Disappeared || m_appearance == A::Disappearing))
        return;
    auto keep = sharedFromThis<UIViewController>();
    m_appearanceAnimated = animated;
    m_appearance = appearing ? A::Appearing : A::Disappearing;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    if (!shouldAutomaticallyForwardAppearanceMethods() || !m_view)
        return;
    // Children are walked in a copy because their callbacks may add or remove controllers. A child
    // whose view is not loaded, or not inside this view, is skipped.
    for (auto& child : std::vector(m_children)) {
        auto v = child->viewIfLoaded();
        if (v && v->isDescendantOfView(m_view.get()))
            child->beginAppearanceTransition(appearing, animated);
    }
}

void UIViewController::endAppearanceTransition()
{
    using A = UIViewControllerAppearance;
    if (m_appearance != A::Appearing && m_appearance != A::Disappearing)
        return;
    auto keep = sharedFromThis<UIViewController>();
    bool appearing = m_appearance == A::Appearing;
    // Children end first, and only those moving the same way as this controller, so one that was
    // turned around on its own is left alone.
    if (shouldAutomaticallyForwardAppearanceMethods())
        for (auto& child : std::vector(m_children))
            if (child->m_appearance == (appearing ? A::Appearing : A::Disappearing))
                child->endAppearanceTransition();
    // The state changes before the callback, so viewDidAppear() reads the final value and can
    // itself begin the next transition.
    m_appearance = appearing ? A::Appeared : A::Disappeared;
    if (appearing) {
        viewDidAppear(m_appearanceAnimated);
        notifyViewControllerAppeared(*this);
    } else {
        viewDidDisappear(m_appearanceAnimated);
        notifyViewControllerDisappeared(*this);
    }
}

namespace {

std::mutex& appearanceLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::function<void(UIViewController&)>>& appearanceObservers()
{
    static auto* observers = new std::vector<std::function<void(UIViewController&)>>;
    return *observers;
}

std::vector<std::function<void(UIViewController&)>>& disappearanceObservers()
{
    static auto* observers = new std::vector<std::function<void(UIViewController&)>>;
    return *observers;
}

void notifyObservers(std::vector<std::function<void(UIViewController&)>>& list, UIViewController& controller)
{
    // Observers are called from a copy after the lock is released: the mutex is not recursive, so
    // one that registers another from inside its call must not find it held. The newcomer is first
    // called on the next notification.
    std::vector<std::function<void(UIViewController&)>> observers;
    {
        std::lock_guard lock(appearanceLock());
        observers = list;
    }
    for (const auto& observer : observers)
        observer(controller);
}

void notifyViewControllerAppeared(UIViewController& controller) { notifyObservers(appearanceObservers(), controller); }

void notifyViewControllerDisappeared(UIViewController& controller)
{
    notifyObservers(disappearanceObservers(), controller);
}

} // namespace

void addViewControllerAppearanceObserver(std::function<void(UIViewController& controller)> observer)
{
    std::lock_guard lock(appearanceLock());
    appearanceObservers().push_back(std::move(observer));
}

void addViewControllerDisappearanceObserver(std::function<void(UIViewController& controller)> observer)
{
    std::lock_guard lock(appearanceLock());
    disappearanceObservers().push_back(std::move(observer));
}

// Presentation.

UIWindow* UIViewController::presentationWindow()
{
    auto* root = outermost();
    return root->m_view ? root->m_view->window() : nullptr;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const { return outermost()->m_presented; }

void UIViewController::viewWillTransitionToSize(CGSize size, const std::shared_ptr<UIViewControllerTransitionCoordinator>& coordinator)
{
    for (const auto& child : std::vector(m_children))
        child->viewWillTransitionToSize(size, coordinator);
    // Only this controller's own: a child asked for the presented one
    // would answer its container's.
    if (auto presented = m_presented)
        presented->viewWillTransitionToSize(size, coordinator);
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const
{
    if (auto p = m_presenting.lock())
        return p;
    return outermost()->m_presenting.lock();
}

void UIViewController::setTransition(UIViewController* controller, const std::shared_ptr<UITransitionContext>& context)
{
    if (controller)
        controller->m_transition = context;
}

void UIViewController::setMovingFlags(UIViewController* controller, bool toParent, bool fromParent)
{
    if (!controller)
        return;
    controller->m_movingToParent = toParent;
    controller->m_movingFromParent = fromParent;
}

std::shared_ptr<UIViewControllerTransitionCoordinator> UIViewController::transitionCoordinator() const
{
    // Climbs the parents, so a child finds the transition its container takes part in. Ended and
    // unanimated ones are passed over, which gives null to callers with nothing to animate
    // alongside.
    for (const UIViewController* c = this; c; c = c->m_parent.lock().get()) {
        auto t = c->m_transition.lock();
        if (t && !t->hasEnded() && t->isAnimated())
            return t;
    }
    return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
    std::function<void()> completion)
{
    // These cases return without a message and without calling completion: a null controller, the
    // caller itself, one that is already presented, or one that sits inside a container.
    if (!controller || controller.get() == this || controller->m_presenting.lock() || controller->parentViewController())
        return;
    auto* presenterRaw = outermost();
    auto presenter = presenterRaw->sharedFromThis<UIViewController>();
    // An outermost parent presents one controller at a time, and none while it is itself being
    // dismissed. To stack a second, the call has to come from the presented controller's own tree.
    if (presenter->m_presented || presenter->m_beingDismissed) {
        std::fprintf(stderr, "UIViewController: %s already presents a controller; %s is not presented\n",
            presenter->className(), controller->className());
        return;
    }
    UIWindow* window = presentationWindow();
    if (!window) {
        std::fprintf(stderr, "UIViewController: %s is not in a window; %s is not presented\n", presenter->className(),
            controller->className());
        return;
    }
    auto windowPtr = window->sharedFromThis<UIWindow>();
    auto style = effectiveStyle(*controller);
    bool covers = coversPresenter(style);
    // Linked before view() is called below, so that code run while the view loads already finds
    // its presenter.
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    controller->m_beingPresented = true;

    auto toView = controller->view();
    CGRect frame = presentedFrame(style, *window);
    toView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    UITransitionContext::Setup setup;
    setup.container = windowPtr;
    setup.from = presenter;
    setup.to = controller;
    setup.fromView = covers ? presenter->view() : nullptr;
    setup.toView = toView;
    setup.fromInitial = setup.fromFinal = presenter->view()->frame();
    setup.toInitial = CGRect::zero();
    setup.toFinal = frame;
    setup.animated = animated;
    setup.style = style;
    auto ctx = std::make_shared<UITransitionContext>(setup);

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    if (auto d = controller->transitioningDelegate())
        animator = d->animationControllerForPresentedController(controller, presenter, sharedFromThis<UIViewController>());
    if (!animator)
        animator = std::make_shared<ModalAnimator>(true, controller->modalTransitionStyle());

    // Set before the appearance calls, so viewWillAppear() can already reach an animated
    // transition through transitionCoordinator(). The controllers hold it weakly; the local ctx,
    // and the context itself once started, keep it alive.
    setTransition(presenter.get(), ctx);
    setTransition(controller.get(), ctx);
    ctx->setHandlers(
        [presenter, controller, toView, covers, windowPtr, frame](bool done) {
            // A cancelled presentation undoes both links and takes the view out, so the presenter
            // is free to present again.
            if (!done) {
                toView->removeFromSuperview();
                presenter->m_presented.reset();
                controller->m_presenting.reset();
                return;
            }
            // Animators may leave the view out of the container.
            if (!toView->superviewPointer())
                windowPtr->addSubview(toView);
            // The covered view leaves the window only now, since it has to stay visible during the
            // animation.
            if (covers)
                if (auto v = presenter->viewIfLoaded(); v && v->superviewPointer() == windowPtr.get())
                    v->removeFromSuperview();
        },
        [presenter, controller, covers, completion](bool done) {
            controller->m_beingPresented = false;
            if (done) {
                controller->endAppearanceTransition();
                if (covers)
                    presenter->endAppearanceTransition();
            } else {
                // The controller is still Appearing, so this turns it around and it receives the
                // will and did disappear pair; a covered presenter goes the other way.
                controller->beginAppearanceTransition(false, false);
                controller->endAppearanceTransition();
                if (covers) {
                    presenter->beginAppearanceTransition(true, false);
                    presenter->endAppearanceTransition();
                }
            }
            setTransition(presenter.get(), nullptr);
            setTransition(controller.get(), nullptr);
            controller->setNeedsStatusBarAppearanceUpdate();
            // Runs last, with both transitions cleared, so the completion can start the next
            // presentation or dismissal. A cancelled presentation does not call it.
            if (done && completion)
                completion();
        });
    if (covers)
        presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    ctx->start(animator);
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // With A presenting B and B presenting C, a call on A removes B and C, one on B removes only
    // C, and one on C, which presents nothing, removes C itself.
    auto* root = outermost();
    std::shared_ptr<UIViewController> presenter;
    if (root->m_presented)
        presenter = root->sharedFromThis<UIViewController>();
    else
        presenter = root->m_presenting.lock();
    if (!presenter || !presenter->m_presented || presenter->m_presented->m_beingDismissed)
        return;
    // Everything presented above goes; only the top one animates.
    std::vector<std::shared_ptr<UIViewController>> chain;
    for (auto c = presenter->m_presented; c; c = c->m_presented)
        chain.push_back(c);
    // A presentation still sliding in ends first: its end takes a covered
    // presenter's view off the window, after this dismissal put it back,
    // and leaves an empty window where the presenter was.
    for (auto& c : chain)
        if (auto running = c->m_transition.lock(); running && c->m_beingPresented && !running->hasEnded()) {
            // Asked again of the presenter, not of the screen that asked: a
            // page that leaves its stack meanwhile would take the dismissal
            // with it and leave the presented screen over the stack.
            std::weak_ptr<UIViewController> weak = presenter;
            running->animateAlongsideTransition(nullptr, [weak, animated, completion](UIViewControllerTransitionCoordinatorContext&) {
                // After the presentation's own end has run, not inside it.
                DispatchQueue::main()->async([weak, animated, completion] {
                    if (auto owner = weak.lock())
                        owner->dismissViewControllerAnimated(animated, completion);
                });
            });
            return;
        }
    auto top = chain.back();
    UIWindow* window = top->viewIfLoaded() ? top->viewIfLoaded()->window() : nullptr;
    if (!window) {
        // Not on screen: unlink at once.
        finishDismissal(chain);
        presenter->m_presented.reset();
        if (completion)
            completion();
        return;
    }
    auto windowPtr = window->sharedFromThis<UIWindow>();
    // One covering controller anywhere in the chain is enough: with a full-screen A under a sheet
    // B, the presenter's view was removed for A and has to return although the top is a sheet.
    bool covered = std::any_of(chain.begin(), chain.end(), [](auto& c) { return coversPresenter(effectiveStyle(*c)); });
    for (auto& c : chain)
        c->m_beingDismissed = true;
    if (covered) {
        auto pv = presenter->view();
        if (pv->superviewPointer() != window) {
            // While out of the window the view missed any resize, so its frame is set anew before
            // it goes back in.
            pv->setFrame(window->bounds());
            window->insertSubview_belowSubview(pv, chain.front()->view().get());
        }
    }
    UITransitionContext::Setup setup;
    setup.container = windowPtr;
    setup.from = top;
    setup.to = presenter;
    setup.fromView = top->view();
    setup.toView = covered ? presenter->view() : nullptr;
    setup.fromInitial = top->view()->frame();
    setup.fromFinal = setup.fromInitial.offsetBy(0, window->bounds().height());
    setup.toInitial = setup.toFinal = window->bounds();
    setup.animated = animated;
    setup.style = effectiveStyle(*top);
    auto ctx = std::make_shared<UITransitionContext>(setup);
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    if (auto d = top->transitioningDelegate())
        animator = d->animationControllerForDismissedController(top);
    if (!animator)
        animator = std::make_shared<ModalAnimator>(false, top->modalTransitionStyle());
    setTransition(presenter.get(), ctx);
    setTransition(top.get(), ctx);
    ctx->setHandlers(
        [presenter, chain](bool done) {
            if (!done)
                return;
            // Each view in the chain goes, not only the animated one. The controllers outlive the
            // unlinking because both steps hold the chain.
            for (auto& c : chain)
                if (auto v = c->viewIfLoaded())
                    v->removeFromSuperview();
            presenter->m_presented.reset();
        },
        [presenter, chain, covered, completion, top](bool done) {
            setTransition(presenter.get(), nullptr);
            setTransition(top.get(), nullptr);
            if (!done) {
                for (auto& c : chain)
                    c->m_beingDismissed = false;
                top->beginAppearanceTransition(true, false);
                top->endAppearanceTransition();
                return;
            }
            // A covered presenter's viewDidAppear() comes before the viewDidDisappear() calls that
            // finishDismissal() sends.
            if (covered)
                presenter->endAppearanceTransition();
            presenter->finishDismissal(chain);
            presenter->setNeedsStatusBarAppearanceUpdate();
            if (completion)
                completion();
        });
    // Runs from the top down. Controllers that a covering one above has already made Disappeared
    // ignore the call, so they do not hear of it twice.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated && *it == top);
    if (covered)
        presenter->beginAppearanceTransition(true, animated);
    ctx->start(animator);
}

void UIViewController::finishDismissal(const std::vector<std::shared_ptr<UIViewController>>& chain)
{
    // The appearance call comes before the links are cleared, so viewDidDisappear() can still
    // reach the presenter and m_beingDismissed is still set. It does nothing for controllers that
    // are not in the middle of a transition.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto& c = *it;
        c->endAppearanceTransition();
        c->m_beingDismissed = false;
        c->m_presenting.reset();
        c->m_presented.reset();
    }
}

// Pushes when some ancestor is a navigation controller, however far up; otherwise falls back to a
// modal presentation. Both are animated.
void UIViewController::showViewController(const std::shared_ptr<UIViewController>& controller)
{
    if (auto nav = navigationController())
        nav->pushViewController(controller, true);
    else
        presentViewController(controller, true);
}

// Status bar.

void UIViewController::setNeedsStatusBarAppearanceUpdate() { UIApplication::sharedApplication()->refreshStatusBarAppearance(); }

// Picks who decides the status bar in two stages: up through presented controllers, then down
// through the children each one names. A sheet that does not capture the status bar is passed
// over, but the search goes on beyond it, so a full-screen controller presented from a sheet is
// chosen.
std::shared_ptr<UIViewController> UIViewController::statusBarController(const std::shared_ptr<UIViewController>& root, bool forStyle)
{
    auto c = root;
    if (!c)
        return nullptr;
    // A full-screen (or capturing) presented controller takes over.
    for (auto p = c->presentedViewController(); p; p = p->presentedViewController()) {
        if (coversPresenter(effectiveStyle(*p)) || p->modalPresentationCapturesStatusBarAppearance()
            || effectiveStyle(*p) == UIModalPresentationStyle::OverFullScreen)
            c = p;
        if (p == p->presentedViewController())
            break;
    }
    // The bound ends the walk even if children name each other in a circle; after 64 steps the
    // controller reached is returned.
    for (int guard = 0; guard < 64; ++guard) {
        auto child = forStyle ? c->childViewControllerForStatusBarStyle() : c->childViewControllerForStatusBarHidden();
        if (!child || child == c)
            break;
        c = child;
    }
    return c;
}

// Layout.

void UIViewController::setAdditionalSafeAreaInsets(UIEdgeInsets insets)
{
    m_additionalSafeArea = insets;
    // The view is not loaded just for this; the stored insets are read later through
    // managedViewAdditionalSafeAreaInsets().
    if (m_view) {
        m_view->safeAreaInsetsDidChange();
        m_view->setNeedsLayout();
    }
}

void UIViewController::setContainerSafeAreaInsets(UIViewController* c, UIEdgeInsets insets)
{
    // Returning on an equal value matters when a container calls this on every layout pass:
    // setNeedsLayout() would otherwise request another pass each time.
    if (!c || c->m_containerSafeArea == insets)
        return;
    c->m_containerSafeArea = insets;
    if (c->m_view) {
        c->m_view->safeAreaInsetsDidChange();
        c->m_view->setNeedsLayout();
    }
}

UIEdgeInsets UIViewController::managedViewAdditionalSafeAreaInsets() const
{
    // The controller's own insets and those from its container add up rather than replace each
    // other: a bottom of 10 and a container's 49 give 59.
    return { m_additionalSafeArea.top + m_containerSafeArea.top, m_additionalSafeArea.left + m_containerSafeArea.left,
        m_additionalSafeArea.bottom + m_containerSafeArea.bottom, m_additionalSafeArea.right + m_containerSafeArea.right };
}

void UIViewController::managedViewWillLayoutSubviews()
{
    // The callback may drop the last outside reference to the controller, so it is held until the
    // call returns.
    auto keep = sharedFromThis<UIViewController>();
    viewWillLayoutSubviews();
}

void UIViewController::managedViewDidLayoutSubviews()
{
    auto keep = sharedFromThis<UIViewController>();
    // Child content is laid out first, so an override of viewDidLayoutSubviews() runs last and can
    // adjust the result.
    layoutChildContent();
    viewDidLayoutSubviews();
}

UIResponder* UIViewController::nextResponder() const
{
    // The view's superview comes first, so the chain follows the view tree; the parent and then
    // the presenter serve only when the view is unloaded or has no superview.
    if (m_view && m_view->superviewPointer())
        return m_view->superviewPointer();
    if (auto p = m_parent.lock())
        return p.get();
    if (auto p = m_presenting.lock())
        return p.get();
    return nullptr;
}
