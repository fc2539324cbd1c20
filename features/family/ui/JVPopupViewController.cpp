/*
 * Shows a popup over the current screen and animates it in and out, with a dark veil behind it.
 * showAboveViewController makes the popup its own transitioning delegate and presents it; UIKit
 * then asks the popup for the show or dismiss animation, and animateTransition moves the popup's
 * view while fading the veil it gets from backgroundView. The veil is one view shared by both
 * directions: showing adds it to the container, hiding takes it out. Subclasses that want a bottom
 * sheet call useSheetAnimations before presenting, buildSheet once the view exists, and
 * layoutSheet whenever the bounds change.
 */
#include "features/family/ui/JVPopupViewController.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVPopupTopView);
JV_REGISTER_CLASS(JVPopupViewController);

namespace {

// A hundredth of full size, so 300 points shrink to 3. Zero would make the scale matrix impossible
// to invert.
constexpr double kHidden = 0.01;

} // namespace

// The veil lies in the container under the moving sheet: it fades, the
// sheet moves.
void JVPopupAnimation::animateTransition(UIViewControllerContextTransitioning& ctx)
{
    // One method serves both directions. Showing acts on the "to" side of the transition, hiding
    // on the "from" side.
    bool showing = m_motion == Motion::ZoomIn || m_motion == Motion::SlideUp;
    auto controller = ctx.viewControllerForKey(showing ? UITransitionContextToViewControllerKey : UITransitionContextFromViewControllerKey);
    auto view = ctx.viewForKey(showing ? UITransitionContextToViewKey : UITransitionContextFromViewKey);
    // The context may give no view for the key, so the controller's own view stands in.
    if (!view && controller)
        view = controller->view();
    // Another kind of controller can use these animations too; it simply gets no veil.
    auto popup = std::dynamic_pointer_cast<JVPopupViewController>(controller);
    auto veil = popup ? popup->backgroundView() : nullptr;
    auto container = ctx.containerView();
    double height = UIScreen::mainScreen()->bounds().size.height;
    // The completion blocks hold this bare pointer, so the context must live until
    // completeTransition has been called.
    auto* context = &ctx;
    if (showing) {
        // The frame is set while the transform is still identity, since a frame means nothing
        // reliable on a transformed view.
        view->setFrame(ctx.finalFrameForViewController(controller.get()));
        // The veil goes into the container before the popup's view, which keeps it underneath.
        if (veil && container) {
            veil->setFrame(container->bounds());
            veil->setAlpha(0);
            container->addSubview(veil);
        }
        container->addSubview(view);
        // The start pose. A slide begins one full screen height down, so on an 800 point screen
        // the view starts 800 points lower, out of sight whatever its own height.
        view->setTransform(m_motion == Motion::ZoomIn ? CGAffineTransform::makeScale(kHidden, kHidden)
                                                      : CGAffineTransform::makeTranslation(0, height));
        // The spring's damping decides the feel: 0.8 for the zoom lets it overshoot a little, 1.0
        // for the slide settles without oscillating.
        UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
            m_duration, m_delay, m_damping, m_velocity, 0,
            [view, veil] {
                view->setTransform(CGAffineTransform::identity());
                if (veil)
                    veil->setAlpha(1);
            },
            [context](bool finished) { context->completeTransition(finished); });
        return;
    }
    // Hiding uses a plain ease-out, so the damping and velocity given to the dismiss animations
    // (both 0) are not read.
    UIView::animateWithDuration_delay_options_animations_completion(
        m_duration, m_delay, UIViewAnimationOptionCurveEaseOut,
        [view, veil, motion = m_motion, height] {
            view->setTransform(motion == Motion::ZoomOut ? CGAffineTransform::makeScale(kHidden, kHidden)
                                                           : CGAffineTransform::makeTranslation(0, height));
            view->setAlpha(0);
            if (veil)
                veil->setAlpha(0);
        },
        [context, view, veil](bool finished) {
            // Transform and alpha go back to normal once the view is off duty, so that showing the
            // same popup again starts from a full-size, opaque view.
            view->setTransform(CGAffineTransform::identity());
            view->setAlpha(1);
            if (veil)
                veil->removeFromSuperview();
            // UIKit keeps the transition open until this call, so it comes last, after the views
            // are restored.
            context->completeTransition(finished);
        });
}

JVPopupTopView::JVPopupTopView() { setBackgroundColor(UIColor::whiteColor()); }

// Left empty without calling the base, which would pass the touch up the responder chain to the
// controller, whose touchesBegan closes the popup.
void JVPopupTopView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*) { }

JVPopupViewController::JVPopupViewController()
    : m_showAnimation(std::make_shared<JVPopupShowAnimation>())
    , m_dismissAnimation(std::make_shared<JVPopupDismissAnimation>())
{
    // The custom style makes UIKit use the transitioning delegate and leaves the presenting
    // screen's view in place under the veil.
    setModalPresentationStyle(UIModalPresentationStyle::Custom);
}

const std::shared_ptr<UIView>& JVPopupViewController::backgroundView()
{
    // Made on first use and then kept, so the dismissal fades and removes the same view that the
    // presentation added.
    if (!m_backgroundView) {
        m_backgroundView = std::make_shared<UIView>();
        m_backgroundView->setBackgroundColor(UIColor::colorWithWhite(0.1, 0.5));
        m_backgroundView->setAccessibilityIdentifier("popup_veil");
        m_backgroundView->setUserInteractionEnabled(false);
    }
    return m_backgroundView;
}

void JVPopupViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
}

void JVPopupViewController::showAboveViewController(const std::shared_ptr<UIViewController>& controller,
    std::function<void()> completion)
{
    auto from = controller;
    if (!from)
        if (auto window = UIWindow::keyWindow())
            from = std::dynamic_pointer_cast<UIViewController>(window->rootViewController());
    // With no presenter the call ends here and the completion is never run.
    if (!from)
        return;
    // Must be set before presenting, because UIKit asks the delegate for the animation as the
    // presentation starts.
    setTransitioningDelegate(sharedFromThis<JVPopupViewController>());
    from->presentViewController(sharedFromThis<JVPopupViewController>(), true, std::move(completion));
}

void JVPopupViewController::dismissPopupViewControllerAnimated(bool animated, std::function<void()> completion)
{
    dismissViewControllerAnimated(animated, std::move(completion));
}

void JVPopupViewController::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    UIViewController::touchesBegan(touches, event);
    std::weak_ptr<JVPopupViewController> weak = weakFromThis<JVPopupViewController>();
    // The callback belongs to this path alone: it runs after a dismissal started by a touch, not
    // after a direct call to dismissPopupViewControllerAnimated. The weak pointer is needed
    // because the popup may already be released when the completion runs.
    dismissPopupViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock(); self && self->m_touchBackDismissCallback)
            self->m_touchBackDismissCallback();
    });
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> JVPopupViewController::animationControllerForPresentedController(
    const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&)
{
    return m_showAnimation;
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> JVPopupViewController::animationControllerForDismissedController(
    const std::shared_ptr<UIViewController>& dismissed)
{
    return dismissed ? m_dismissAnimation : nullptr;
}

// Replaces the zoom pair set by the constructor. A later call has no effect on a transition
// already running.
void JVPopupViewController::useSheetAnimations()
{
    setShowAnimation(std::make_shared<JVActionSheetShowAnimation>());
    setDismissAnimation(std::make_shared<JVActionSheetDismissAnimation>());
}

// Call it once per popup, from viewDidLoad or later: it adds the header and the table to the root
// view, and a second call would add another pair.
void JVPopupViewController::buildSheet(const std::string& title, const std::shared_ptr<UIView>& table)
{
    m_sheetHeader = std::make_shared<JVPopupTopView>();
    // Only the top corners round: the bar sits on the table.
    m_sheetHeader->layer()->setCornerRadius(16);
    m_sheetHeader->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
    m_sheetHeader->layer()->setShadowOpacity(0.08);
    m_sheetHeader->layer()->setShadowOffset({ 0, 2 });
    // A hard line under the title, not a soft shade.
    m_sheetHeader->layer()->setShadowRadius(0);
    m_sheetTitle = std::make_shared<UILabel>();
    m_sheetTitle->setFont(UIFont::systemFontOfSize(14));
    m_sheetTitle->setTextColor(JV_HexColor(0x81828B));
    m_sheetTitle->setTextAlignment(NSTextAlignment::Center);
    m_sheetTitle->setText(title);
    m_sheetHeader->addSubview(m_sheetTitle);
    table->setBackgroundColor(JV_HexColor(0xFFFFFF));
    // Half a screen of choices: it scrolls when they do not fit, never bounces.
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(table)) {
        scroll->setBounces(false);
        scroll->setAlwaysBounceVertical(false);
    }
    // Held weakly, since the view tree keeps the table alive; layoutSheet does nothing once it is
    // gone.
    m_sheetTable = table;
    // The bar above the table, so that its shadow draws the line under the title.
    view()->addSubview(table);
    view()->addSubview(m_sheetHeader);
}

// Stacks the header right on top of the table. With bounds 800 high the table takes y 400 to 800
// and the 56 point header y 344 to 400. Before buildSheet there is no table, and the call returns
// at once.
void JVPopupViewController::layoutSheet()
{
    auto table = m_sheetTable.lock();
    if (!table || !m_sheetHeader)
        return;
    CGRect bounds = view()->bounds();
    double tableHeight = bounds.size.height / 2;
    table->setFrame({ 0, bounds.size.height - tableHeight, bounds.size.width, tableHeight });
    m_sheetHeader->setFrame({ 0, bounds.size.height - tableHeight - 56, bounds.size.width, 56 });
    // In the header's own coordinates, hence the zero origin.
    m_sheetTitle->setFrame({ 0, 0, bounds.size.width, 56 });
}
