/*
 * Reads both screens of a transition through its context and dynamic casts, so that the animators
 * get views and measured frames instead of querying the controllers themselves. The shorter
 * prepare() maps source and destination to list and editor by direction and forwards to the longer
 * one, which gives up as soon as a required part is missing. Two coordinate systems meet here: the
 * tab bar image is measured in the container, the card in the list's view, and fromList() bridges
 * them. The free functions cover the context's lifetime, unanimated completion, bar refreshes and
 * snapshots.
 */
#include "modulekit/transition/JVSceneTransitionScene.h"

#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/transition/JVSceneCardAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationProtocol.h"
#include "modulekit/transition/JVSceneEditAnimationViewProtocol.h"
#include "modulekit/transition/JVSceneIndexAnimationProtocol.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controllers/UITransitionContext.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"

namespace {

constexpr double kHeaderExtraHeight = 9;

} // namespace

std::shared_ptr<UIViewControllerContextTransitioning> jv_retainTransitionContext(UIViewControllerContextTransitioning& context)
{
    // shared_from_this() needs a context that a shared_ptr already owns; a completion block
    // capturing the result then keeps it alive.
    if (auto* running = dynamic_cast<UITransitionContext*>(&context))
        return running->shared_from_this();
    // The empty deleter makes this a plain borrow: holding it does not extend the context's life.
    return std::shared_ptr<UIViewControllerContextTransitioning>(&context, [](UIViewControllerContextTransitioning*) {});
}

void jv_completeWithoutAnimation(UIViewControllerContextTransitioning& context, bool isPush)
{
    // The source can only serve as an insertion reference while it is a direct child of the
    // container; otherwise the destination goes on top, even on pop. With no destination view the
    // transition is still completed.
    auto container = context.containerView();
    auto from = context.viewForKey(UITransitionContextFromViewKey);
    if (auto to = context.viewForKey(UITransitionContextToViewKey); to && container) {
        if (isPush || !from || from->superviewPointer() != container.get())
            container->addSubview(to);
        else
            container->insertSubview_belowSubview(to, from.get());
    }
    context.completeTransition(!context.transitionWasCancelled());
}

void jv_refreshNavigationItems(const std::shared_ptr<UIViewController>& controller)
{
    if (auto navigation = controller ? controller->navigationController() : nullptr) {
        jv_refreshRightItem(*navigation);
        jv_refreshBackAndLeftItems(*navigation);
    }
}

std::shared_ptr<UIImageView> jv_snapshotAtFrame(const std::shared_ptr<UIView>& view)
{
    // Null gives an empty image view, not null, so callers can add and fade the result without
    // checking.
    auto shot = std::make_shared<UIImageView>();
    if (!view)
        return shot;
    // The frame is copied unconverted from the view's own superview, so the image takes the same
    // numbers in whatever parent it is added to.
    shot->setFrame(view->frame());
    shot->setImage(ViewRenderer::snapshot(*view));
    return shot;
}

namespace {

// Climbs to the topmost ancestor; two views share a tree exactly when their roots are the same
// pointer.
const UIView* rootOf(const UIView* view)
{
    while (view && view->superviewPointer())
        view = view->superviewPointer();
    return view;
}

} // namespace

std::optional<JVSceneTransitionScene> JVSceneTransitionScene::prepare(UIViewControllerContextTransitioning& context, bool isPush)
{
    auto from = context.viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto to = context.viewControllerForKey(UITransitionContextToViewControllerKey);
    return prepare(context, isPush ? from : to, isPush ? to : from, isPush);
}

CGRect JVSceneTransitionScene::fromList(const CGRect& rect, const UIView* view) const
{
    if (!view || !listView || rootOf(listView.get()) != rootOf(view))
        return rect;
    // With the list's view at y 88 inside `view` and no scrolling or scaling, a rectangle at y 200
    // comes out at y 288.
    return listView->convertRect_toView(rect, view);
}

std::optional<JVSceneTransitionScene> JVSceneTransitionScene::prepare(UIViewControllerContextTransitioning& context,
    const std::shared_ptr<UIViewController>& list, const std::shared_ptr<UIViewController>& editor, bool isPush)
{
    JVSceneTransitionScene scene;
    scene.container = context.containerView();
    scene.list = list;
    scene.editor = editor;
    if (!scene.container || !scene.list || !scene.editor)
        return std::nullopt;
    auto* index = dynamic_cast<JVSceneIndexAnimationProtocol*>(scene.list.get());
    // The raw parts pointers in the scene point into objects its shared pointers hold, so use them
    // only while those objects live.
    scene.editorParts = dynamic_cast<JVSceneEditAnimationProtocol*>(scene.editor.get());
    if (!index || !scene.editorParts)
        return std::nullopt;
    scene.listView = scene.list->view();
    scene.editorView = scene.editor->view();
    scene.movingView = context.viewForKey(isPush ? UITransitionContextToViewKey : UITransitionContextFromViewKey);
    if (!scene.movingView)
        scene.movingView = scene.editorView;
    if (!isPush)
        scene.listSideView = context.viewForKey(UITransitionContextToViewKey);
    // Presented: the context moves a controller other than the editor.
    auto moved = context.viewControllerForKey(isPush ? UITransitionContextToViewControllerKey : UITransitionContextFromViewControllerKey);
    // For a plain push or pop the moved controller is the editor itself, which leaves this false.
    scene.presented = moved && moved != scene.editor;
    if (auto navigation = scene.editor->navigationController(); scene.presented && navigation)
        scene.editorBar = navigation->navigationBar();

    scene.card = index->animationView();
    scene.cardParts = dynamic_cast<JVSceneCardAnimationViewProtocol*>(scene.card.get());
    scene.header = scene.editorParts->animationView();
    // A missing card is caught here too, since casting null gives null. The background and name
    // label are dereferenced below, so both must exist.
    if (!scene.cardParts || !scene.header || !scene.cardParts->backgroundImageView() || !scene.cardParts->nameLabel())
        return std::nullopt;
    scene.controls = scene.editorParts->animateMainView();
    // Controls that do not adopt the protocol are dropped, so controls and controlParts are either
    // both set or both null.
    scene.controlParts = dynamic_cast<JVSceneEditAnimationViewProtocol*>(scene.controls.get());
    if (!scene.controlParts)
        scene.controls = nullptr;

    if (auto tabs = JVModule::tabService())
        scene.tabBar = tabs->tabBar();
    // Created even without a tab bar, so callers can add and move it unconditionally.
    scene.tabBarImage = std::make_shared<UIImageView>();
    if (scene.tabBar) {
        scene.tabBarImage->setImage(ViewRenderer::snapshot(*scene.tabBar));
        scene.tabBarImage->setFrame(scene.tabBar->convertRect_toView(scene.tabBar->bounds(), scene.container.get()));
    }

    auto background = scene.cardParts->backgroundImageView();
    scene.cardRect = background->convertRect_toView(background->bounds(), scene.listView.get());
    // Only the height grows: a card 100 high gives 109, with the extra at the bottom edge.
    scene.cardRectPlus = scene.cardRect;
    scene.cardRectPlus.size.height += kHeaderExtraHeight;
    scene.cardCornerRadius = background->layer()->cornerRadius();

    auto name = scene.cardParts->nameLabel();
    // A separate label can fly inside another view while the card keeps its own.
    scene.label = std::make_shared<UILabel>();
    scene.label->setText(name->text());
    scene.label->setTextColor(name->textColor());
    scene.label->setFont(name->font());
    scene.label->setFrame(name->frame());
    return scene;
}
