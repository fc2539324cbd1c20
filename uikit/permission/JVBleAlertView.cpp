/*
 * Slides a card up from the bottom over a dimming cover and back down again. Subclasses supply the
 * content in setupUI and the height in fittingHeight; m_isShow guards both directions. A tap on
 * the cover goes through close, which also runs the owner's block.
 */
#include "uikit/permission/JVBleAlertView.h"

#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVFrame.h"

// Never made itself (no registration): only its cards are.

void JVBleAlertView::initWithWidth(double width)
{
    setJv_width(*this, width);
    setupUI();
    m_isShow = false;
}

std::shared_ptr<UIControl> JVBleAlertView::bgCover()
{
    if (m_cover)
        return m_cover;
    m_cover = std::make_shared<UIControl>(UIScreen::mainScreen()->bounds());
    m_cover->setBackgroundColor(jv_colorWithHexString(Value("#333333")));
    m_cover->setAlpha(0.7);
    std::weak_ptr<JVBleAlertView> weak = sharedFromThis<JVBleAlertView>();
    m_cover->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->close();
    }, UIControlEventTouchUpInside);
    return m_cover;
}

void JVBleAlertView::showBleTypeView_topMargin(const std::shared_ptr<UIView>& container, double margin)
{
    if (m_isShow || !container)
        return;
    auto cover = bgCover();
    container->addSubview(cover);
    // Added after the cover so that the card lies above it and gets its own touches.
    container->addSubview(sharedFromThis<UIView>());
    double screenH = JV_ScreenHeight();
    double w = jv_width(*this);
    double h = fittingHeight();
    double x = (container->bounds().width() - w) / 2;
    setFrame(CGRect::make(x, screenH - margin, w, h));
    cover->setFrame(container->bounds());
    cover->setAlpha(0);
    // The margin moves only the starting point, not this resting place. With a screen of 812, a
    // height of 400 and a scaled 8 of 8, the top is 420 and the lowest 8 points lie off screen.
    double top = screenH - h + JV_ScreenAdaptionLength(8);
    auto self = sharedFromThis<JVBleAlertView>();
    UIView::animateWithDuration_animations(kSlideDuration, [self, cover, x, top, w, h] {
        self->setFrame(CGRect::make(x, top, w, h));
        cover->setAlpha(0.7);
    });
    // Set as the slide starts, so a second show is ignored and a dismiss during the slide still
    // works.
    m_isShow = true;
}

void JVBleAlertView::dismissFromSuperview()
{
    if (!m_isShow)
        return;
    auto parent = superview();
    // The card was taken out of its container elsewhere: nothing to animate, but the flag must be
    // reset or it could not be shown again.
    if (!parent) {
        m_isShow = false;
        return;
    }
    auto cover = bgCover();
    cover->setAlpha(0.7);
    auto self = sharedFromThis<JVBleAlertView>();
    CGRect f = frame();
    double bottom = parent->bounds().height();
    UIView::animateWithDuration_animations_completion(kSlideDuration,
        [self, cover, f, bottom] {
            self->setFrame(CGRect::make(f.minX(), bottom, f.width(), f.height()));
            cover->setAlpha(0);
        },
        [self, cover](bool) {
            // Cleared only when the slide ends, so a show call during the slide out does nothing.
            self->m_isShow = false;
            cover->removeFromSuperview();
            self->removeFromSuperview();
        });
}

void JVBleAlertView::close()
{
    dismissFromSuperview();
    // Runs while the card is still sliding out, not after it has gone.
    if (block)
        block();
}
