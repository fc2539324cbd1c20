/*
 * Animates a scene card growing into the scene editor's header, and the header shrinking back into
 * the card. The object serves as a navigation controller's delegate, put in place by attachTo(),
 * and also answers for presented and dismissed screens. Each of these entry points goes through
 * engage(), which checks the two screens and remembers them with the direction;
 * animateTransition() later relies on that record. JVSceneTransitionScene::prepare() then collects
 * the views, and animatePush() or animatePop() moves them. Real views are hidden or altered while
 * pictures stand in for them, and the completion blocks undo this before they report the end to
 * the context.
 */
#include "modulekit/transition/JVSceneTransitionAnimation.h"

#include "modulekit/transition/JVSceneCardAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneIndexAnimationProtocol.h"
#include "modulekit/transition/JVSceneTransitionScene.h"
#include "modulekit/transition/JVTransitionAnimationHelpers.h"
#include "modulekit/transition/JVTransitionProtocol.h"
#include "modulekit/navigation/render/JVNaviDelegateProxy.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVSceneTransitionAnimation);

namespace {

using namespace jv_transition;

// Black at 20 percent, shared by the shade over the shrinking picture, its shadow and the
// backgrounds the pictures end with.
UIColorPtr dimColor() { return UIColor::colorWithWhite(0, 0.2); }

void refreshItems(const std::shared_ptr<UIViewController>& controller) { jv_refreshNavigationItems(controller); }

// The tabs show their bar again whenever they lay out (the list under a
// dismissed editor does, each frame), so for the movement the bar is also
// made clear; the end gives it its alpha back, hidden or shown.
void hideTabBar(const std::shared_ptr<UITabBar>& bar)
{
    if (!bar)
        return;
    bar->setHidden(true);
    bar->setAlpha(0);
}

void endTabBar(const std::shared_ptr<UITabBar>& bar, bool hidden)
{
    if (!bar)
        return;
    bar->setAlpha(1);
    bar->setHidden(hidden);
}

bool adoptsTransition(const std::shared_ptr<UIViewController>& controller, bool& disabled)
{
    auto* transition = dynamic_cast<JVTransitionProtocol*>(controller.get());
    // The flag is only ever raised here, so engage() can pass the same one for both screens and a
    // refusal by either counts. An unset disableAnimation() means the animation is wanted.
    if (transition && transition->disableAnimation().value_or(false))
        disabled = true;
    return transition != nullptr;
}

// What the app set as the delegate: a JVNavigationController is its own
// platform delegate and passes everything on to the app's, and the kit's
// navigation hooks answer a proxy of what was set.
std::shared_ptr<UINavigationControllerDelegate> appDelegateOf(const UINavigationController& navigation)
{
    if (auto* kit = dynamic_cast<const JVNavigationController*>(&navigation))
        return kit->externalDelegte();
    auto delegate = navigation.delegate();
    // A proxy that has a navigationTarget is answered as no delegate, so attachTo() then notes
    // null as the one to put back.
    if (auto proxy = std::dynamic_pointer_cast<JVNaviDelegateProxy>(delegate))
        return proxy->navigationTarget() ? nullptr : proxy->targetDelegate();
    return delegate;
}

// The editor a presentation shows: the presented screen itself or the top
// of the navigation controller holding it.
std::shared_ptr<UIViewController> editorHeldBy(const std::shared_ptr<UIViewController>& controller)
{
    if (dynamic_cast<JVSceneEditAnimationProtocol*>(controller.get()))
        return controller;
    // The top screen is returned unchecked; engage() tests whether it really is an editor.
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller))
        return navigation->topViewController();
    return nullptr;
}

// The list a presentation starts from: the presenting screen, or what the
// containers it is (tabs, navigation) show.
std::shared_ptr<UIViewController> listShownBy(std::shared_ptr<UIViewController> controller)
{
    // Each round steps one container down. Tabs holding a navigation controller holding the list
    // take three rounds: tabs, navigation, list. The limit of 8 ends the walk even if containers
    // were to lead back to each other, and an empty container ends it with null.
    for (int depth = 0; controller && depth < 8; ++depth) {
        if (dynamic_cast<JVSceneIndexAnimationProtocol*>(controller.get()))
            return controller;
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller))
            controller = navigation->topViewController();
        else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller))
            controller = tabs->selectedViewController();
        else
            return nullptr;
    }
    return nullptr;
}

bool hasCard(const std::shared_ptr<UIViewController>& list)
{
    auto* index = dynamic_cast<JVSceneIndexAnimationProtocol*>(list.get());
    return index && index->animationView();
}

} // namespace

void JVSceneTransitionAnimation::attachTo(UINavigationController& navigationController)
{
    auto self = std::static_pointer_cast<UINavigationControllerDelegate>(sharedFromThis<JVSceneTransitionAnimation>());
    auto current = appDelegateOf(navigationController);
    // Attaching again to the same controller must leave m_replaced alone, or the object would note
    // itself as its own predecessor and detach() would put it straight back.
    if (current != self) {
        auto* previous = dynamic_cast<JVSceneTransitionAnimation*>(current.get());
        // When another animation of this class already serves this controller, its predecessor is
        // taken over instead of itself. With app delegate A, then animation 1, then animation 2,
        // detaching 2 puts A back and not animation 1.
        if (previous && previous->m_navigation.lock().get() == &navigationController)
            m_replaced = previous->m_replaced;
        else
            m_replaced = current;
    }
    m_navigation = navigationController.sharedFromThis<UINavigationController>();
    navigationController.setDelegate(self);
}

bool JVSceneTransitionAnimation::isAttached() const
{
    auto navigation = m_navigation.lock();
    // Answers by the delegate in force now, not by what attachTo() did, so it turns false once
    // somebody else sets a delegate or the navigation controller is gone.
    return navigation && appDelegateOf(*navigation).get() == static_cast<const UINavigationControllerDelegate*>(this);
}

void JVSceneTransitionAnimation::detach()
{
    auto navigation = m_navigation.lock();
    // The old delegate goes back only while this object is still the current one; a delegate set
    // later by others stays. The references are dropped either way, so a second call does nothing.
    if (navigation && isAttached())
        navigation->setDelegate(m_replaced);
    m_navigation.reset();
    m_replaced.reset();
}

// Decides whether this pair of screens gets the card animation. Both must adopt
// JVTransitionProtocol with neither disabling it, the first must be a scene list and the second a
// scene editor. Only then are the two stored for the animation that follows; on false the callers
// answer null, which leaves the platform's own transition in place.
bool JVSceneTransitionAnimation::engage(const std::shared_ptr<UIViewController>& list,
    const std::shared_ptr<UIViewController>& editor, bool isPush)
{
    bool disabled = false;
    bool listAdopts = adoptsTransition(list, disabled);
    bool editorAdopts = adoptsTransition(editor, disabled);
    if (!listAdopts || !editorAdopts || disabled)
        return false;
    m_isPush = isPush;
    if (!dynamic_cast<JVSceneIndexAnimationProtocol*>(list.get()) || !dynamic_cast<JVSceneEditAnimationProtocol*>(editor.get()))
        return false;
    m_list = list;
    m_editor = editor;
    return true;
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
JVSceneTransitionAnimation::navigationController_animationControllerForOperation_fromViewController_toViewController(
    UINavigationController&, UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to)
{
    if (operation == UINavigationControllerOperation::None)
        return nullptr;
    bool push = operation == UINavigationControllerOperation::Push;
    // The list is the screen being left on a push and the one being returned to on a pop, so the
    // pair is swapped to keep engage()'s list-then-editor order.
    if (!engage(push ? from : to, push ? to : from, push))
        return nullptr;
    return sharedFromThis<JVSceneTransitionAnimation>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> JVSceneTransitionAnimation::animationControllerForPresentedController(
    const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>&,
    const std::shared_ptr<UIViewController>& source)
{
    auto list = listShownBy(source);
    auto editor = editorHeldBy(presented);
    // Without the card to grow from, the sheet slides up as usual.
    if (!engage(list, editor, true) || !hasCard(list))
        return nullptr;
    // Remembered for the dismissal, which is told only the screen that goes away and not the list
    // it came from.
    m_presentedList = list;
    m_presentedEditor = editor;
    return sharedFromThis<JVSceneTransitionAnimation>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> JVSceneTransitionAnimation::animationControllerForDismissedController(
    const std::shared_ptr<UIViewController>& dismissed)
{
    auto editor = editorHeldBy(dismissed);
    auto list = m_presentedList.lock();
    // The null test has to come first, since a missing editor would equal an expired
    // m_presentedEditor. If another screen was pushed over the editor inside the presented
    // navigation controller, the top no longer matches and the usual dismissal runs.
    if (!editor || editor != m_presentedEditor.lock() || !engage(list, editor, false) || !hasCard(list))
        return nullptr;
    return sharedFromThis<JVSceneTransitionAnimation>();
}

double JVSceneTransitionAnimation::transitionDuration(UIViewControllerContextTransitioning*) { return kDuration; }

std::shared_ptr<UIImageView> JVSceneTransitionAnimation::screenShotView(const std::shared_ptr<UIView>& view)
{
    return jv_snapshotAtFrame(view);
}

void JVSceneTransitionAnimation::animateTransition(UIViewControllerContextTransitioning& context)
{
    // The context decides this, not the delegate methods: an unanimated change still has to put
    // its views in place and be completed.
    if (!context.isAnimated()) {
        jv_completeWithoutAnimation(context, m_isPush);
        return;
    }
    if (m_isPush)
        animatePush(context);
    else
        animatePop(context);
}

// Grows the header from the card's place to its own. The editor goes in at its final frame and is
// laid out, its header is put back over the card, and three overlapping animations bring it home:
// a short press of the header, the main spring, and a later widening to the final frame.
void JVSceneTransitionAnimation::animatePush(UIViewControllerContextTransitioning& context)
{
    auto moved = context.viewControllerForKey(UITransitionContextToViewControllerKey);
    // The frame belongs to the controller the context moves, which in a presentation can be a
    // navigation controller around the editor.
    CGRect finalFrame = context.finalFrameForViewController(moved.get());
    auto prepared = JVSceneTransitionScene::prepare(context, m_list.lock(), m_editor.lock(), true);
    if (!prepared) {
        // Screens that changed their minds since the decision: just show the editor.
        if (auto to = context.viewForKey(UITransitionContextToViewKey)) {
            context.containerView()->addSubview(to);
            to->setFrame(finalFrame);
        }
        // The platform holds the transition open until this is called, so the early way out must
        // make the call too.
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    auto s = *prepared;
    auto* card = s.cardParts;
    // In the container first, so the card's place can be found in the editor.
    s.container->addSubview(s.movingView);
    s.movingView->setFrame(finalFrame);
    s.movingView->layoutIfNeeded();
    // Read after the layout and before the header is moved onto the card below; this is the frame
    // the last animation returns it to.
    CGRect headerFinal = s.header->frame();

    auto imageShot = jv_snapshotAtFrame(card->editImageView());
    auto actionShot = jv_snapshotAtFrame(card->actionView());
    std::shared_ptr<UIView> controls = s.controls;
    auto* parts = s.controlParts;
    if (controls) {
        // Inside the controls, the card's pictures and name travel with the growing header. The
        // editor's own controls start invisible and fade in over them.
        controls->addSubview(actionShot);
        controls->addSubview(s.label);
        controls->addSubview(imageShot);
        for (const auto& view : { parts->editNameButton(), parts->editImageButton(), std::shared_ptr<UIView>(parts->nameLabel()),
                 std::shared_ptr<UIView>(parts->subNameLabel()), parts->sceneInfoIndicator() })
            setAlpha(view, 0);
    }

    auto editorView = s.editorView;
    auto movingView = s.movingView;
    // Both colours are read before either is cleared. If editorView and movingView are one and the
    // same view, reading the second later would save the clear colour and the page would stay
    // see-through.
    auto editorBackground = editorView->backgroundColor();
    auto movingBackground = movingView->backgroundColor();
    editorView->setBackgroundColor(UIColor::clearColor());
    movingView->setBackgroundColor(UIColor::clearColor());
    // The kit's bar keeps its screen's alpha against setAlpha(): past its guard.
    auto bar = s.editorBar;
    double barAlpha = bar ? bar->alpha() : 1;
    if (bar)
        bar->UIView::setAlpha(0);
    auto bgImage = s.editorParts->bgImageView();
    movingView->setUserInteractionEnabled(false);
    hideTabBar(s.tabBar);
    // The card's rectangle is in the list's terms and has to be converted to those of the header's
    // superview before it can serve as a frame.
    s.header->setFrame(s.fromList(s.cardRectPlus, s.header->superviewPointer()));
    s.header->layer()->setCornerRadius(s.cardCornerRadius);
    auto cardBackground = card->backgroundImageView();
    // The header now stands where the card is, so the card's own background would show a second
    // time behind it. The completion block shows it again.
    cardBackground->setHidden(true);
    s.container->addSubview(s.tabBarImage);

    auto header = s.header;
    auto label = s.label;
    auto tabBar = s.tabBar;
    auto tabBarImage = s.tabBarImage;
    auto editor = s.editor;
    bool presented = s.presented;
    spring(0.3, 0, 0.8, 0, 0, [header] { header->setTransform(CGAffineTransform::makeScale(0.96, 0.96)); });
    plain(0.5, 0, [label] { label->setAlpha(0); });
    // The blocks below run on after this method has returned, when the reference parameter can no
    // longer be relied on.
    auto ctx = jv_retainTransitionContext(context);
    spring(0.85, 0.15, 0.68, 0.5, UIViewAnimationOptionCurveEaseOut,
        [=] {
            tabBarImage->setAlpha(0);
            editorView->setBackgroundColor(editorBackground);
            movingView->setBackgroundColor(movingBackground);
            if (bar)
                bar->UIView::setAlpha(barAlpha);
            setAlpha(bgImage, 1);
            // Only the top edge moves here; the size waits for the last animation. The centre is
            // worked out from the bounds because the 0.96 scale makes the frame smaller than the
            // view. With a final top of 0 and a height of 100, the centre goes to y 50.
            CGRect moved = header->frame();
            moved.origin.y = headerFinal.minY();
            header->setCenter({ header->center().x, moved.minY() + header->bounds().height() / 2 });
            header->setTransform(CGAffineTransform::identity());
            header->layer()->setCornerRadius(0);
            imageShot->setAlpha(0);
            actionShot->setAlpha(0);
            if (parts) {
                setAlpha(parts->editImageButton(), 1);
                setAlpha(parts->subNameLabel(), 1);
                setAlpha(parts->sceneInfoIndicator(), 1);
            }
            refreshItems(editor);
        },
        [=](bool) {
            // Nothing of the transition stays behind in the editor's header.
            label->removeFromSuperview();
            imageShot->removeFromSuperview();
            actionShot->removeFromSuperview();
            tabBarImage->removeFromSuperview();
            movingView->setUserInteractionEnabled(true);
            cardBackground->setHidden(false);
            // A presented editor covers the tabs without taking their bar
            // away: whatever way it goes, the bar is there under it.
            endTabBar(tabBar, !presented);
            ctx->completeTransition(true);
        });
    // Width and height follow late, so the header first rises and then spreads. Duration and delay
    // add up to 0.8 against the main spring's 1.0, so this has ended when the spring's completion
    // clears up. The spring also resets the scale first, and a frame is only well defined without
    // a transform.
    plain(0.4, 0.4, [=] {
        header->setFrame(headerFinal);
        if (parts) {
            setAlpha(parts->editNameButton(), 1);
            setAlpha(parts->nameLabel(), 1);
        }
    });
}

// Shrinks the header back into the card. The list is put under the editor, pictures of the
// editor's controls and of the card's parts are stacked in one moving view, and that view travels
// to the card's place while the first set fades out and the second fades in. An editor without
// header controls gets a simpler version, in which the card's background drops in from above.
void JVSceneTransitionAnimation::animatePop(UIViewControllerContextTransitioning& context)
{
    auto shown = context.viewControllerForKey(UITransitionContextToViewControllerKey);
    CGRect listFrame = context.finalFrameForViewController(shown.get());
    auto prepared = JVSceneTransitionScene::prepare(context, m_list.lock(), m_editor.lock(), false);
    if (!prepared) {
        if (auto to = context.viewForKey(UITransitionContextToViewKey)) {
            // At index 0 the list lies beneath the editor that is still in the container.
            context.containerView()->insertSubviewAtIndex(to, 0);
            to->setFrame(listFrame);
        }
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    auto s = *prepared;
    // The list under the editor before anything is measured in it.
    if (s.listSideView) {
        s.container->insertSubview_belowSubview(s.listSideView, s.movingView.get());
        s.listSideView->setFrame(listFrame);
        s.listSideView->layoutIfNeeded();
    }
    auto* card = s.cardParts;
    auto ctx = jv_retainTransitionContext(context);
    auto container = s.container;
    auto tabBar = s.tabBar;
    auto tabBarImage = s.tabBarImage;
    auto cardView = s.card;
    auto editorView = s.movingView;
    auto header = s.header;
    auto list = s.list;
    // The card's place in container terms, where both versions of the animation end.
    CGRect target = s.fromList(s.cardRectPlus, container.get());
    double radius = s.cardCornerRadius;
    // dropBar() puts the tab bar's picture one bar height lower before the movement, and
    // raiseBar() takes that back inside it, so the bar slides up into place. With a height of 50
    // at y 600 it starts at 650 and ends at 600. The two must run once each. This one may capture
    // by reference because it is called only within this method; raiseBar() runs in a block and
    // holds a copy.
    auto dropBar = [&] {
        CGRect frame = tabBarImage->frame();
        frame.origin.x = 0;
        frame.origin.y += frame.height();
        tabBarImage->setFrame(frame);
    };
    auto raiseBar = [tabBarImage] {
        CGRect frame = tabBarImage->frame();
        frame.origin.y -= frame.height();
        tabBarImage->setFrame(frame);
    };

    if (!s.controls) {
        auto background = screenShotView(card->backgroundImageView());
        CGRect start = background->frame();
        start.origin.x = s.fromList(s.cardRect, container.get()).minX();
        // Places the picture right above the container: at a height of 120 it starts at y -120,
        // with its lower edge at 0.
        start.origin.y = -start.height();
        background->setFrame(start);
        dropBar();
        hideTabBar(tabBar);
        cardView->setHidden(true);
        container->addSubview(background);
        container->addSubview(tabBarImage);
        spring(0.85, 0.25, 0.7, 0.3, UIViewAnimationOptionCurveEaseOut,
            [=] {
                background->setFrame(target);
                background->layer()->setCornerRadius(radius);
                background->setBackgroundColor(dimColor());
                editorView->setAlpha(0);
                header->setAlpha(0);
                raiseBar();
                refreshItems(list);
            },
            [=](bool) {
                endTabBar(tabBar, false);
                cardView->setHidden(false);
                tabBarImage->removeFromSuperview();
                background->removeFromSuperview();
                ctx->completeTransition(!ctx->transitionWasCancelled());
            });
        return;
    }

    auto controls = s.controls;
    auto* parts = s.controlParts;
    auto label = s.label;
    // Text and colour come from the editor, so a name changed there is the one that lands on the
    // card. Font, frame and line count come from the card, so the label matches the card's own
    // name when the real card reappears.
    label->setText(parts->nameLabel()->text());
    label->setTextColor(parts->nameLabel()->textColor());
    label->setFont(card->nameLabel()->font());
    label->setFrame(card->nameLabel()->frame());
    label->setNumberOfLines(card->nameLabel()->numberOfLines());
    label->setAlpha(0);

    auto background = card->backgroundImageView();
    auto image = std::make_shared<UIImageView>();
    image->setImage(background->image());
    image->setClipsToBounds(true);
    image->setContentMode(background->contentMode());
    image->layer()->setCornerRadius(radius);
    // Starts over the editor's controls, converted to container terms because the picture is not a
    // child of them.
    image->setFrame(controls->convertRect_toView(controls->bounds(), container.get()));

    auto dim = std::make_shared<UIView>(image->bounds());
    dim->setBackgroundColor(dimColor());
    dim->setUserInteractionEnabled(false);
    dim->layer()->setCornerRadius(8);
    dim->setClipsToBounds(true);

    // The image clips to its bounds, which would cut off a shadow of its own, so an unclipped view
    // around it carries the shadow and does the travelling.
    auto shadow = std::make_shared<UIView>(image->frame());
    shadow->setBackgroundColor(nullptr);
    shadow->layer()->setShadowColor(dimColor());
    shadow->layer()->setShadowOffset({ 0, 4 });
    shadow->layer()->setShadowOpacity(1);
    shadow->layer()->setShadowRadius(8);

    // The pictures are taken before the controls and the card are hidden below; from then on they
    // stand in for both.
    auto nameShot = jv_snapshotAtFrame(parts->nameLabel());
    auto editNameShot = jv_snapshotAtFrame(parts->editNameButton());
    auto editImageShot = jv_snapshotAtFrame(parts->editImageButton());
    auto subNameShot = jv_snapshotAtFrame(parts->subNameLabel());
    auto indicatorShot = jv_snapshotAtFrame(parts->sceneInfoIndicator());
    auto dimRender = screenShotView(card->dimView());
    auto editImageRender = screenShotView(card->editImageView());
    auto actionRender = screenShotView(card->actionView());
    for (const auto& render : { dimRender, editImageRender, actionRender })
        render->setAlpha(0);

    dropBar();
    hideTabBar(tabBar);
    controls->setHidden(true);
    cardView->setHidden(true);
    // The order is the stacking order. The editor's five pictures lie under the shade, the card's
    // pictures over it, and the name label on top.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { indicatorShot, nameShot, subNameShot, editImageShot,
             editNameShot, dim, dimRender, editImageRender, actionRender, label })
        image->addSubview(view);
    // The image becomes a child of the shadow view, so its container position is swapped for an
    // origin of 0, 0. Left as it was, the offset would count twice.
    image->setFrame(shadow->bounds());
    shadow->addSubview(image);
    container->addSubview(shadow);
    container->addSubview(tabBarImage);

    // The editor's texts go first, so they have faded before the view gets small; the picture of
    // the image button fades with the main spring.
    spring(0.3, 0, 0.8, 0.3, 0, [=] {
        nameShot->setAlpha(0);
        indicatorShot->setAlpha(0);
        subNameShot->setAlpha(0);
        editNameShot->setAlpha(0);
    });
    spring(0.85, 0.25, 0.7, 0.3, UIViewAnimationOptionCurveEaseOut,
        [=] {
            shadow->setFrame(target);
            // The image is resized along with its parent by hand, and stays at the parent's
            // origin.
            image->setFrame(CGRect::make(0, 0, target.width(), target.height()));
            image->layer()->setCornerRadius(radius);
            image->setBackgroundColor(dimColor());
            editorView->setAlpha(0);
            editImageShot->setAlpha(0);
            header->setAlpha(0);
            raiseBar();
            dim->setAlpha(0);
            dimRender->setAlpha(1);
            editImageRender->setAlpha(1);
            actionRender->setAlpha(1);
            refreshItems(list);
        },
        [=](bool) {
            endTabBar(tabBar, false);
            cardView->setHidden(false);
            // The controls are the editor's real views, so they must not stay hidden once the
            // pictures are gone.
            controls->setHidden(false);
            shadow->removeFromSuperview();
            tabBarImage->removeFromSuperview();
            image->removeFromSuperview();
            label->removeFromSuperview();
            ctx->completeTransition(!ctx->transitionWasCancelled());
        });
    // The name fades in once the editor's texts are gone: they take 0.3, and this waits 0.4. It
    // ends at 0.7, ahead of the main spring's 1.1, whose completion removes the label.
    plain(0.3, 0.4, [label] { label->setAlpha(1); });
}
