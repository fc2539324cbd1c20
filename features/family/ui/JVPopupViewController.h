#pragma once
// JVPopupViewController: the base of the family screens' bottom sheets. It
// is presented over the current screen, which stays drawn under a dark
// veil that fades in and out with the sheet; its root view is clear, the
// subclass puts its content at the bottom, and a touch that reaches the
// root view (outside the content) closes it. The default animations zoom;
// sheets take JVActionSheetShowAnimation and JVActionSheetDismissAnimation,
// which slide up from below the screen and back down. JVPopupTopView is a
// sheet's header: a touch on it never closes the sheet.
//
//   auto sheet = std::make_shared<MySheet>();      // sets the slide animations
//   sheet->showAboveViewController(opener, nullptr);
//   sheet->dismissPopupViewControllerAnimated(true, nullptr);
//
// Thread-safety: main thread only; animations run on the platform clock.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controllers/UIViewControllerTransitioning.h"
#include "platform/uikit/view/UIView.h"

// The four motions, each with its timing.
class JVPopupAnimation : public UIViewControllerAnimatedTransitioning {
public:
    enum class Motion { ZoomIn, ZoomOut, SlideUp, SlideDown };
    JVPopupAnimation(Motion motion, double duration, double damping, double velocity)
        : m_motion(motion), m_duration(duration), m_damping(damping), m_velocity(velocity)
    {
    }
    double duration() const { return m_duration; }
    double delay() const { return m_delay; }
    double transitionDuration(UIViewControllerContextTransitioning*) override { return m_duration; }
    void animateTransition(UIViewControllerContextTransitioning& context) override;

private:
    Motion m_motion;
    double m_duration, m_delay { 0 }, m_damping, m_velocity;
};

struct JVPopupShowAnimation : JVPopupAnimation {
    JVPopupShowAnimation() : JVPopupAnimation(Motion::ZoomIn, 0.8, 0.8, 2.0) { }
};
struct JVPopupDismissAnimation : JVPopupAnimation {
    JVPopupDismissAnimation() : JVPopupAnimation(Motion::ZoomOut, 0.2, 0, 0) { }
};
struct JVActionSheetShowAnimation : JVPopupAnimation {
    JVActionSheetShowAnimation() : JVPopupAnimation(Motion::SlideUp, 0.3, 1.0, 2.0) { }
};
struct JVActionSheetDismissAnimation : JVPopupAnimation {
    JVActionSheetDismissAnimation() : JVPopupAnimation(Motion::SlideDown, 0.2, 0, 0) { }
};

class JVPopupTopView : public UIView {
    JV_CLASS(JVPopupTopView, UIView)
public:
    JVPopupTopView();
    // Swallowed: a touch on the header leaves the sheet open.
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
};

class JVPopupViewController : public UIViewController, public UIViewControllerTransitioningDelegate {
    JV_CLASS(JVPopupViewController, UIViewController)
public:
    JVPopupViewController();

    void setTouchBackDismissCallback(std::function<void()> block) { m_touchBackDismissCallback = std::move(block); }
    void setShowAnimation(std::shared_ptr<UIViewControllerAnimatedTransitioning> a) { m_showAnimation = std::move(a); }
    void setDismissAnimation(std::shared_ptr<UIViewControllerAnimatedTransitioning> a) { m_dismissAnimation = std::move(a); }
    // The veil, while shown.
    const std::shared_ptr<UIView>& backgroundView();

    void viewDidLoad() override;
    // From the key window's root when `controller` is null; nothing then
    // without a root.
    void showAboveViewController(const std::shared_ptr<UIViewController>& controller, std::function<void()> completion);
    void dismissPopupViewControllerAnimated(bool animated, std::function<void()> completion);
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;

protected:
    // A bottom sheet slides (subclasses call this when made), and shows a
    // header titled `title` over `table`, which fills the lower half of
    // the screen.
    void useSheetAnimations();
    void buildSheet(const std::string& title, const std::shared_ptr<UIView>& table);
    void layoutSheet();

private:
    std::function<void()> m_touchBackDismissCallback;
    std::shared_ptr<JVPopupTopView> m_sheetHeader;
    std::shared_ptr<UILabel> m_sheetTitle;
    std::weak_ptr<UIView> m_sheetTable;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> m_showAnimation, m_dismissAnimation;
    std::shared_ptr<UIView> m_backgroundView;
};
