#pragma once
// JVSceneTransitionScene: what the card-to-editor transitions take from the
// two screens of one push, pop, presentation or dismissal, gathered once at
// its start: the list and editor controllers, the card (C), the editor's
// header (H) and its controls (M, may be missing), the card background's
// frame in the list's view (R, and R+ 9 points taller), the app's tab bar
// drawn as an image (T), and a copy of the card's name label (L).
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "platform/uikit/geometry/CGRect.h"

class JVSceneCardAnimationViewProtocol;
class JVSceneEditAnimationProtocol;
class JVSceneEditAnimationViewProtocol;
class UIImageView;
class UILabel;
class UITabBar;
class UIView;
class UIViewController;
class UIViewControllerContextTransitioning;

struct JVSceneTransitionScene {
    // Null unless the list side and the editor side have what the
    // transition needs. The list and the editor are the context's two
    // screens:
    static std::optional<JVSceneTransitionScene> prepare(UIViewControllerContextTransitioning& context, bool isPush);
    // The same for the two screens the decision chose.
    static std::optional<JVSceneTransitionScene> prepare(UIViewControllerContextTransitioning& context,
        const std::shared_ptr<UIViewController>& list, const std::shared_ptr<UIViewController>& editor, bool isPush);

    // A rectangle of the list's view in the coordinates of `view`, once
    // both are in one view tree (as it is until then).
    CGRect fromList(const CGRect& rect, const UIView* view) const;

    std::shared_ptr<UIView> container;
    std::shared_ptr<UIViewController> list;
    std::shared_ptr<UIViewController> editor;
    std::shared_ptr<UIView> listView;
    std::shared_ptr<UIView> editorView;
    // What the transition moves in and out of its container: the editor's
    // view when pushed, the navigation controller's holding it when
    // presented; and on the way back the list side's (null when the list
    // stayed on screen under a sheet).
    std::shared_ptr<UIView> movingView;
    std::shared_ptr<UIView> listSideView;
    // The bar of a presented editor's own navigation controller, faded in
    // and out with it; null when pushed.
    std::shared_ptr<UIView> editorBar;
    bool presented { false };

    std::shared_ptr<UIView> card;
    JVSceneCardAnimationViewProtocol* cardParts { nullptr };
    std::shared_ptr<UIView> header;
    JVSceneEditAnimationProtocol* editorParts { nullptr };
    std::shared_ptr<UIView> controls;
    JVSceneEditAnimationViewProtocol* controlParts { nullptr };

    std::shared_ptr<UITabBar> tabBar;
    std::shared_ptr<UIImageView> tabBarImage;
    CGRect cardRect;
    CGRect cardRectPlus;
    double cardCornerRadius { 0 };
    std::shared_ptr<UILabel> label;
};

// The running transition's context, kept alive by the caller until it
// completes it (a context of another kind is borrowed).
std::shared_ptr<UIViewControllerContextTransitioning> jv_retainTransitionContext(UIViewControllerContextTransitioning& context);

// A push or pop asked for without animation: the destination's view takes
// its place at once (over the source on push, under it on pop).
void jv_completeWithoutAnimation(UIViewControllerContextTransitioning& context, bool isPush);

// The screen's navigation controller rebuilds its right and back/left items.
void jv_refreshNavigationItems(const std::shared_ptr<UIViewController>& controller);

// A snapshot of the view as drawn now, placed at the view's frame.
std::shared_ptr<UIImageView> jv_snapshotAtFrame(const std::shared_ptr<UIView>& view);
