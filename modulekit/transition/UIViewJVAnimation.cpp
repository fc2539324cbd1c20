/*
 * Turns a view operation into a start value, where it has one, and a change handed to a platform
 * animation. Fades, slides and photo zooms go through one local helper, which holds the view
 * weakly and wraps the optional completion; the short forms fill in a default duration or an empty
 * completion and pass on to the longer ones. The card press uses two springs of its own and blocks
 * the key window meanwhile. The shake works on the layer, so the view's frame is not set.
 */
#include "modulekit/transition/UIViewJVAnimation.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr double kShortDuration = 0.3;

// The blocks hold the view weakly, so a pending change or completion does not itself keep a
// removed view alive, and a change for a view that has gone does nothing.
std::weak_ptr<UIView> weakOf(UIView& view) { return view.weakFromThis<UIView>(); }

UIView::Completion passFinished(JVFinishedBlock completion)
{
    // Calling an empty std::function throws, so the wrapper tests it first and callers may pass
    // nullptr.
    return [completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
    };
}

void animate(UIView& view, double duration, std::function<void(UIView&)> change, JVFinishedBlock completion,
    double delay = 0, unsigned options = 0)
{
    UIView::animateWithDuration_delay_options_animations_completion(duration, delay, options,
        [weak = weakOf(view), change = std::move(change)] {
            if (auto v = weak.lock())
                change(*v);
        },
        passFinished(std::move(completion)));
}

void setY(UIView& view, double y)
{
    CGRect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

void setX(UIView& view, double x)
{
    CGRect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

} // namespace

void jv_cardClickedAnimatedWithStart(UIView& view, JVViewBlock start, JVViewBlock completion)
{
    // Captured once, so the window that was blocked is the one unblocked later, even if another
    // has become key by then.
    std::weak_ptr<UIWindow> window = UIWindow::keyWindow();
    if (auto w = window.lock())
        w->setUserInteractionEnabled(false);
    if (start)
        start(view);
    auto weak = weakOf(view);
    // The press runs from 0 to 0.23 s. The release below starts at 0.15 s, 0.08 s before the press
    // would end, and finishes at 0.15 + 0.23 = 0.38 s; the 0.3 s grace period then brings the
    // block on touches to 0.68 s.
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(0.23, 0, 0.8,
        0, 0,
        [weak] {
            if (auto v = weak.lock())
                v->setTransform(CGAffineTransform::makeScale(0.96, 0.96));
        },
        nullptr);
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(0.23, 0.15,
        0.6, 0.5, UIViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto v = weak.lock())
                v->setTransform(CGAffineTransform::identity());
        },
        [weak, window, completion = std::move(completion)](bool) {
            // The completion is dropped when the view has gone, but the unblocking below is
            // scheduled either way, or the window would stay without touches.
            if (auto v = weak.lock(); v && completion)
                completion(*v);
            // A short grace period keeps a second tap from opening the card twice.
            DispatchQueue::main()->after(kShortDuration, [window] {
                if (auto w = window.lock())
                    w->setUserInteractionEnabled(true);
            });
        });
}

void jv_fadeInWithAlpha(UIView& view)
{
    // The alpha of the background colour changes, not that of the view, so subviews keep their own
    // opacity while the dimming comes in.
    view.setBackgroundColor(UIColor::colorWithWhite(0, 0));
    animate(view, kShortDuration, [](UIView& v) { v.setBackgroundColor(UIColor::colorWithWhite(0, 0.6)); }, nullptr);
}

void jv_fadeInWithDuration(UIView& view, float duration, JVFinishedBlock completion)
{
    view.setAlpha(0);
    animate(view, duration, [](UIView& v) { v.setAlpha(1); }, std::move(completion));
}

void jv_fadeInWithCompletion(UIView& view, JVFinishedBlock completion)
{
    jv_fadeInWithDuration(view, float(kShortDuration), std::move(completion));
}

void jv_fadeIn(UIView& view) { jv_fadeInWithCompletion(view, nullptr); }

void jv_fadeOutWithDuration(UIView& view, float duration, JVFinishedBlock completion)
{
    view.setAlpha(1);
    animate(view, duration, [](UIView& v) { v.setAlpha(0); }, std::move(completion));
}

void jv_fadeOutWithCompletion(UIView& view, JVFinishedBlock completion)
{
    jv_fadeOutWithDuration(view, float(kShortDuration), std::move(completion));
}

void jv_fadeOut(UIView& view) { jv_fadeOutWithCompletion(view, nullptr); }

void jv_pushWithCompletion(UIView& view, JVFinishedBlock completion)
{
    setX(view, JV_ScreenWidth());
    animate(view, kShortDuration, [](UIView& v) { setX(v, 0); }, std::move(completion));
}

void jv_push(UIView& view) { jv_pushWithCompletion(view, nullptr); }

void jv_presentWithCompletion(UIView& view, JVFinishedBlock completion)
{
    double screenHeight = JV_ScreenHeight();
    setY(view, screenHeight);
    // On a screen 800 high, a view 300 high goes from y 800 to 800 - 300 = 500.
    animate(view, kShortDuration, [screenHeight](UIView& v) { setY(v, screenHeight - v.frame().height()); }, std::move(completion));
}

void jv_present(UIView& view) { jv_presentWithCompletion(view, nullptr); }

void jv_presentFromSuperView(UIView& view)
{
    auto* superview = view.superviewPointer();
    double height = superview ? superview->frame().height() : 0;
    setY(view, height);
    animate(view, kShortDuration, [height](UIView& v) { setY(v, height - v.frame().height()); }, nullptr);
}

void jv_dismissModalWithCompletion(UIView& view, JVFinishedBlock completion)
{
    double screenHeight = JV_ScreenHeight();
    // The view is put at its resting place first, so the slide starts there wherever the view was.
    setY(view, screenHeight - view.frame().height());
    animate(view, kShortDuration, [screenHeight](UIView& v) { setY(v, screenHeight); }, std::move(completion));
}

void jv_dismissModal(UIView& view) { jv_dismissModalWithCompletion(view, nullptr); }

void jv_verticalMoveWithDuration_distance_options_delay_completion(UIView& view, float duration, float distance,
    unsigned options, float delay, JVFinishedBlock completion)
{
    // The target is fixed from the frame at the time of the call, before any delay: at y 200 a
    // distance of 30 gives 170, and -30 gives 230.
    double target = view.frame().minY() - double(distance);
    animate(view, duration, [target](UIView& v) { setY(v, target); }, std::move(completion), delay, options);
}

void jv_verticalMoveWithDuration_distance_delay_completion(UIView& view, float duration, float distance, float delay,
    JVFinishedBlock completion)
{
    jv_verticalMoveWithDuration_distance_options_delay_completion(view, duration, distance,
        UIViewAnimationOptionLayoutSubviews, delay, std::move(completion));
}

void jv_verticalMoveWithDuration_distance_delay(UIView& view, float duration, float distance, float delay)
{
    jv_verticalMoveWithDuration_distance_delay_completion(view, duration, distance, delay, nullptr);
}

void jv_shakeWithDistance(UIView& view, float distance, long repeatCount, float duration)
{
    float centerY = float(view.center().y);
    // With the centre at y 100 and a distance of 6, the layer is shown moving from 100 to 94 and,
    // through autoreverse, back. The animation does not change the layer's stored position, so
    // nothing has to be restored afterwards.
    auto shake = CABasicAnimation::animationWithKeyPath("position.y");
    shake->setFromValue(double(centerY));
    shake->setToValue(double(centerY - distance));
    shake->setDuration(duration);
    shake->setRepeatCount(float(repeatCount));
    shake->setAutoreverses(true);
    view.layer()->addAnimation(shake, "positonAnimation");
}

void jv_photoViewAppearAnimateWithStartFrame(UIView& view, CGRect start, CGRect end, JVVoidBlock complete)
{
    view.setFrame(start);
    // The intermediate frame is 10 smaller in width and height, with an origin shifted by at most
    // 10. From start (100, 400, 80, 80) to end (0, 100, 300, 400) the size is 290 by 390; 100 - 80
    // is not below 0 - 300, so x is 0 - 10 = -10; 400 - 80 exceeds 100 - 400, so y is 100 - 10 =
    // 90.
    CGRect middle = end;
    middle.size.width = end.width() - 10;
    middle.size.height = end.height() - 10;
    middle.origin.x = start.minX() - start.width() < end.minX() - end.width() ? end.minX() - 5 : end.minX() - 10;
    if (start.minY() - start.height() > end.minY() - end.height())
        middle.origin.y = end.minY() - 10;
    else if (start.minY() > end.minY() - 10)
        middle.origin.y = end.minY() - 5;
    else
        middle.origin.y = end.minY();
    auto weak = weakOf(view);
    animate(view, kShortDuration, [middle](UIView& v) { v.setFrame(middle); },
        [weak, end, complete = std::move(complete)](bool) {
            auto v = weak.lock();
            // With the view gone the second step is skipped, but the caller's block still runs
            // once.
            if (!v) {
                if (complete)
                    complete();
                return;
            }
            animate(*v, 0.1, [end](UIView& target) { target.setFrame(end); }, [complete](bool) {
                if (complete)
                    complete();
            });
        });
}

void jv_photoDisappearAnimateWithStartFrame(UIView& view, CGRect start, CGRect end, float animateTime, JVVoidBlock completion)
{
    view.setFrame(start);
    animate(view, animateTime, [end](UIView& v) { v.setFrame(end); }, [completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}
