/*
 * Builds a white cover with a blur and a spinner on it, and later takes it off its parent, either
 * at once or at the end of a fade. The spinner is made on first request and kept, placed by the
 * frame the view has at that moment.
 */
#include "features/panel/screens/JVPanelLoadMaskView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIBlurEffect.h"

JV_REGISTER_CLASS(JVPanelLoadMaskView);

JVPanelLoadMaskView::JVPanelLoadMaskView()
    : JVPanelLoadMaskView(CGRectMake(0, 0, 0, 0))
{
}

JVPanelLoadMaskView::JVPanelLoadMaskView(const CGRect& frame)
{
    // Comes before indicatorView(), which centres by this frame: 320 by 480 puts the 32-point
    // spinner at 144, 224.
    setFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    m_effectView = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light));
    m_effectView->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    addSubview(m_effectView);
    // Added after the blur so that it lies above it.
    addSubview(indicatorView());
}

std::shared_ptr<UIActivityIndicatorView> JVPanelLoadMaskView::indicatorView()
{
    if (!m_indicatorView) {
        m_indicatorView = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
        const CGRect b = frame();
        m_indicatorView->setFrame(CGRectMake((b.size.width - 32) / 2, (b.size.height - 32) / 2, 32, 32));
        m_indicatorView->startAnimating();
    }
    return m_indicatorView;
}

void JVPanelLoadMaskView::dismissAnimated(bool animated, std::function<void()> complete)
{
    if (!animated) {
        removeFromSuperview();
        if (complete)
            DispatchQueue::main()->async(std::move(complete));
        return;
    }
    setAlpha(1);
    // Held weakly so the animation blocks don't keep the cover alive; complete can still run if it
    // is gone.
    std::weak_ptr<JVPanelLoadMaskView> weak = weakFromThis<JVPanelLoadMaskView>();
    UIView::animateWithDuration_animations_completion(0.5,
        [weak] {
            if (auto self = weak.lock())
                self->setAlpha(0);
        },
        [weak, complete](bool finished) {
            if (!finished)
                return;
            // Removal comes before the block, so complete finds the cover already off its parent.
            if (auto self = weak.lock())
                self->removeFromSuperview();
            if (complete)
                complete();
        });
}
