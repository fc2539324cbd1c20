/*
 * Builds the banner's subviews once in the constructor and places them again from the current
 * bounds on each layout pass. The count text comes separately, through showWithCount_inView, and
 * the tip label stays empty until then. The close handler and the slide-out hold the banner weakly
 * through sharedFromThis, so a shared_ptr must own it before it is laid out or closed.
 */
#include "features/camera/face/views/JVFaceStrangerTipView.h"

#include <algorithm>

#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVFaceStrangerTipView);

JVFaceStrangerTipView::JVFaceStrangerTipView(const CGRect& frame)
    : UIView(frame)
{
    setupUI();
}

void JVFaceStrangerTipView::setupUI()
{
    m_background = std::make_shared<UIImageView>(UIImage::imageNamed("jv_aiface_backImage"));
    addSubview(m_background);
    m_icon = std::make_shared<UIImageView>(UIImage::imageNamed("jv_aiface_notify"));
    addSubview(m_icon);
    m_close = std::make_shared<UIButton>();
    m_close->setImage(UIImage::imageNamed("jv_aiface_detail"), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("jarvo_ai_face_tip_close");
    addSubview(m_close);
    m_title = jvFaceLabel(14, jvFacePrimaryColor(), jv_localized("ipc_ai_fr_message_title"));
    // jvFaceLabel sets the regular system font, so the medium weight has to be set after it.
    m_title->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Medium));
    addSubview(m_title);
    m_tip = jvFaceLabel(11, 0x8A8E91);
    m_tip->setNumberOfLines(0);
    addSubview(m_tip);
}

void JVFaceStrangerTipView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The close button's target needs the banner owned, so it is wired at the first layout.
    if (!m_closeWired) {
        // Layout runs many times; without this flag each pass would add one more close handler to
        // the button.
        m_closeWired = true;
        std::weak_ptr<JVFaceStrangerTipView> weak = sharedFromThis<JVFaceStrangerTipView>();
        m_close->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->closeBtnClicked();
        }, UIControlEventTouchUpInside);
    }
    CGRect b = bounds();
    m_background->setFrame(b);
    CGSize icon = m_icon->image() ? m_icon->image()->size() : CGSize { 32, 32 };
    m_icon->setFrame({ 15, (b.size.height - icon.height) / 2, icon.width, icon.height });
    m_close->setFrame({ b.size.width - 44, 0, 44, 44 });
    double left = 15 + icon.width + 15;
    double titleHeight = m_title->sizeThatFits({ b.size.width, b.size.height }).height;
    // The title ends 54 from the right edge, 10 clear of the 44-wide close button. The clamp to 0
    // keeps the width from going negative while the banner still has its empty default frame.
    m_title->setFrame({ left, 23, std::max(0.0, b.size.width - 54 - left), titleHeight });
    double tipTop = 23 + titleHeight + 2;
    // The tip takes the height left above a bottom margin of 23: with a banner 90 high and a title
    // 17 high, it starts at 42 and is 25 high.
    m_tip->setFrame({ left, tipTop, std::max(0.0, b.size.width - 32 - left), std::max(0.0, b.size.height - 23 - tipTop) });
}

void JVFaceStrangerTipView::showWithCount_inView(std::int64_t count, const std::shared_ptr<UIView>&)
{
    // One face is no "faces".
    const char* key = count == 1 ? "ipc_ai_fr_message_content_one" : "ipc_ai_fr_message_content";
    m_tip->setText(jvFaceFill(jv_localized(key), { std::to_string(count) }));
}

void JVFaceStrangerTipView::addTapOberver(std::function<void()> action)
{
    // One recognizer serves all observers: the first call creates it, and later calls add another
    // target to it.
    if (!m_tap) {
        m_tap = std::make_shared<UITapGestureRecognizer>();
        addGestureRecognizer(m_tap);
    }
    m_tap->addTarget([action = std::move(action)](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerStateRecognized && action)
            action();
    });
}

void JVFaceStrangerTipView::closeBtnClicked()
{
    std::weak_ptr<JVFaceStrangerTipView> weak = sharedFromThis<JVFaceStrangerTipView>();
    UIView::animateWithDuration_animations_completion(kCloseDuration, [weak] {
        auto self = weak.lock();
        if (!self || !self->superview())
            return;
        CGRect f = self->frame();
        // The banner's top moves to the superview's bottom edge, and the completion then removes
        // it. Both steps check the superview again, as the banner may have been taken out in the
        // meantime.
        f.origin.y = self->superview()->bounds().size.height;
        self->setFrame(f);
    }, [weak](bool) {
        if (auto self = weak.lock(); self && self->superview())
            self->removeFromSuperview();
    });
}
