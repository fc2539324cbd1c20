#pragma once
// JVSceneTransitionAnimation: the navigation-controller delegate that turns
// the push from a scene card to the scene editor, and the pop back, into
// one movement: on push the card's background grows into the editor's
// header while the card's label and buttons fade and the editor's controls
// fade in; on pop the editor shrinks back into the card as a shadowed
// image (or, for an editor without header controls, the card's image drops
// from above the screen into its place).
//
//   m_animator = std::make_shared<JVSceneTransitionAnimation>();
//   m_animator->attachTo(*navigationController());   // held weakly there
//   ...
//   m_animator->detach();   // the navigation controller's own delegate again
//
// It engages only between two screens that adopt JVTransitionProtocol
// (neither disabling it), the list side adopting
// JVSceneIndexAnimationProtocol and the editor JVSceneEditAnimationProtocol;
// for any other push or pop it declines and the standard slide runs. The
// app's tab bar, drawn as an image, slides away with the list and stays
// hidden after a push.
//
// An editor presented in a navigation controller of its own plays the same
// movement when the animator is that controller's transitioning delegate:
// the card grows into the presented editor, whose bar fades in, and the
// dismissal goes back into the card the presentation started from. The tab
// bar shows again under the presented editor.
//
//   auto page = JVNavigationController::initWithRootViewController(editor);
//   page->setTransitioningDelegate(m_animator);   // held weakly there
//   list->presentViewController(page, true);
//
// Thread-safety: main thread only; animations run on the platform clock.

#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIViewControllerTransitioning.h"

class UIImageView;

class JVSceneTransitionAnimation : public NSObject,
                                   public UINavigationControllerDelegate,
                                   public UIViewControllerAnimatedTransitioning,
                                   public UIViewControllerTransitioningDelegate {
    JV_CLASS(JVSceneTransitionAnimation, NSObject)
public:
    static constexpr double kDuration = 1.1;

    std::shared_ptr<UIViewControllerAnimatedTransitioning> navigationController_animationControllerForOperation_fromViewController_toViewController(
        UINavigationController& navigationController, UINavigationControllerOperation operation,
        const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to) override;

    // The presented controller is the editor or a navigation controller
    // holding it; the source is the list or a container showing it.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) override;
    // Only for the editor this animator presented, back into its list.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;

    double transitionDuration(UIViewControllerContextTransitioning* context) override;
    void animateTransition(UIViewControllerContextTransitioning& context) override;

    // An image view at the view's frame showing the view as drawn now (an
    // empty image view for null).
    static std::shared_ptr<UIImageView> screenShotView(const std::shared_ptr<UIView>& view);

    bool isPush() const { return m_isPush; }

    // Becomes the navigation controller's delegate, keeping the one it
    // replaces for detach(). Taking over from another scene animator keeps
    // what that one would have given back, so a chain of them ends where
    // it began.
    void attachTo(UINavigationController& navigationController);
    // Gives the replaced delegate back while this is still the delegate.
    void detach();
    bool isAttached() const;

private:
    // The decision of one transition; remembers its two screens.
    bool engage(const std::shared_ptr<UIViewController>& list, const std::shared_ptr<UIViewController>& editor, bool isPush);
    void animatePush(UIViewControllerContextTransitioning& context);
    void animatePop(UIViewControllerContextTransitioning& context);

    bool m_isPush { false };
    std::weak_ptr<UIViewController> m_list;
    std::weak_ptr<UIViewController> m_editor;
    // The screens of the last presentation, for its dismissal.
    std::weak_ptr<UIViewController> m_presentedList;
    std::weak_ptr<UIViewController> m_presentedEditor;
    std::weak_ptr<UINavigationController> m_navigation;
    std::weak_ptr<UINavigationControllerDelegate> m_replaced;
};
