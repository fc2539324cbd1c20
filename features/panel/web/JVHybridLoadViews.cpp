/*
 * Draws the two covers of the web container, one for loading and one for failure. The indicator
 * slides a three-frame strip behind a clipping window one frame high, and the loading view centres
 * that indicator and passes start and stop on to it. The failed view stacks its picture, tip and
 * button in a group whose height follows the tip. Positions are computed in layoutSubviews, so
 * both covers adapt when their bounds change.
 */
#include "features/panel/web/JVHybridLoadViews.h"

#include <algorithm>
#include <limits>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CAKeyframeAnimation.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVHybridLoadingIndicatorView);
JV_REGISTER_CLASS(JVHybridLoadingView);
JV_REGISTER_CLASS(JVHybridLoadFailedView);

JVHybridLoadingIndicatorView::JVHybridLoadingIndicatorView(const CGRect& frame)
    : UIView(frame)
    , m_animated(std::make_shared<UIImageView>(UIImage::imageNamed("JVHybridContainer.bundle/jv_hybrid_loading")))
{
    // The strip is three frames high, so without clipping the neighbouring frames would show
    // outside the window.
    setClipsToBounds(true);
    // Gives the strip its full size, which startAnimation later reads back from the frame.
    m_animated->sizeToFit();
    addSubview(m_animated);
}

CGSize JVHybridLoadingIndicatorView::intrinsicContentSize() const
{
    // Without a picture the size is zero, and the loading view then lays out an empty indicator.
    CGSize strip = m_animated->image() ? m_animated->image()->size() : CGSize {};
    return { strip.width, strip.height / 3 };
}

CGSize JVHybridLoadingIndicatorView::sizeThatFits(CGSize) const { return intrinsicContentSize(); }

void JVHybridLoadingIndicatorView::startAnimation()
{
    // Drops a running cycle first, so calling this twice restarts the strip instead of stacking
    // animations.
    m_animated->layer()->removeAllAnimations();
    CGRect frame = m_animated->frame();
    const double h = frame.size.height;
    // Out of sight above the window until the first move.
    frame.origin = { 0, -h };
    m_animated->setFrame(frame);
    // Three moves a cycle, each 3/13 of it, starting at 0, 5/13 and 10/13,
    // each bringing the next frame (bottom, middle, top) into the window.
    auto centreAt = [&](double top) { return AnimatableValue(top + h / 2); };
    // position.y is the layer's centre, hence the half height added to each top. With a strip 90
    // high the tops run -90, -60, -30, 0; at -60 the window shows rows 60 to 90, the bottom frame.
    auto move = CAKeyframeAnimation::animationWithKeyPath("position.y");
    // Equal neighbouring values are the pauses between moves. Values and key times pair up one to
    // one, so adding a step means changing both lists.
    move->setValues({ centreAt(-h), centreAt(-2 * h / 3), centreAt(-2 * h / 3), centreAt(-h / 3), centreAt(-h / 3), centreAt(0) });
    // Over the 1.3 s cycle, before easing, the moves run from 0 to 0.3, 0.5 to 0.8 and 1.0 to 1.3
    // s.
    move->setKeyTimes({ 0, 3.0 / 13, 5.0 / 13, 8.0 / 13, 10.0 / 13, 1 });
    move->setDuration(kCycle);
    // The curve eases the whole cycle out, not each move.
    move->setTimingFunction(CAMediaTimingFunction::functionWithName("easeOut"));
    move->setRepeatCount(std::numeric_limits<float>::infinity());
    m_animated->layer()->addAnimation(move, "jv_hybrid_loading");
}

// The strip falls back to the frame set in startAnimation, above the window, so nothing shows once
// it has stopped.
void JVHybridLoadingIndicatorView::stopAnimation() { m_animated->layer()->removeAllAnimations(); }

JVHybridLoadingView::JVHybridLoadingView(const CGRect& frame)
    : UIView(frame)
    , m_container(std::make_shared<UIView>())
    , m_indicator(std::make_shared<JVHybridLoadingIndicatorView>())
{
    setBackgroundColor(UIColor::clearColor());
    m_container->setBackgroundColor(UIColor::clearColor());
    m_container->addSubview(m_indicator);
    addSubview(m_container);
}

// The indicator is handed out as a shared pointer and may outlive this view, and its animation
// repeats without end, so it is stopped here.
JVHybridLoadingView::~JVHybridLoadingView() { m_indicator->stopAnimation(); }

void JVHybridLoadingView::startAnimation()
{
    m_animating = true;
    m_indicator->startAnimation();
}

void JVHybridLoadingView::stopAnimation()
{
    m_animating = false;
    m_indicator->stopAnimation();
}

void JVHybridLoadingView::layoutSubviews()
{
    UIView::layoutSubviews();
    // With bounds of 320 x 480 and a 60 x 30 frame, the group goes to (60, 225) and the indicator
    // 70 points into it.
    CGSize frame = m_indicator->intrinsicContentSize();
    // A 200-point wide group centred in the view, the indicator at its top.
    m_container->setFrame(CGRectMake((bounds().size.width - 200) / 2, (bounds().size.height - frame.height) / 2, 200, frame.height));
    m_indicator->setFrame(CGRectMake((200 - frame.width) / 2, 0, frame.width, frame.height));
}

JVHybridLoadFailedView::JVHybridLoadFailedView(const CGRect& frame)
    : UIView(frame)
    , m_container(std::make_shared<UIView>())
    , m_image(std::make_shared<UIImageView>(UIImage::imageNamed("JVHybridContainer.bundle/load_failed.png")))
    , m_tips(std::make_shared<UILabel>())
    , m_retry(UIButton::buttonWithType(UIButtonType::Custom))
{
    setBackgroundColor(UIColor::whiteColor());
    m_container->setBackgroundColor(UIColor::clearColor());
    auto grey = UIColor::colorWithHex(0x81828B);
    m_tips->setFont(UIFont::systemFontOfSize(15));
    m_tips->setTextColor(grey);
    m_tips->setTextAlignment(NSTextAlignment::Center);
    m_tips->setText(jv_localized("load_failed_check_network"));
    // Caps the tip's height, which the layout below adds to the group.
    m_tips->setNumberOfLines(2);
    m_retry->setTitle(jv_localized("webview_reload"), UIControlStateNormal);
    m_retry->setTitleColor(grey, UIControlStateNormal);
    m_retry->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    m_retry->setBackgroundImage(jv_imageWithColor(UIColor::colorWithHex(0xDEDEDE)), UIControlStateHighlighted);
    // Half the button's height of 42, giving fully round ends; change the two together.
    m_retry->layer()->setCornerRadius(21);
    // Clips the highlighted background, a plain coloured image, to the rounded corners.
    m_retry->layer()->setMasksToBounds(true);
    m_retry->layer()->setBorderWidth(1);
    m_retry->layer()->setBorderColor(UIColor::colorWithHex(0xDDDDDD));
    m_container->addSubview(m_image);
    m_container->addSubview(m_tips);
    m_container->addSubview(m_retry);
    addSubview(m_container);
}

void JVHybridLoadFailedView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat width = bounds().size.width;
    m_image->sizeToFit();
    CGSize picture = m_image->frame().size;
    // Leaves at least 24 points on either side of the tip; the lower bound keeps the width from
    // going negative in a view narrower than 48.
    CGSize tip = m_tips->sizeThatFits({ std::max<CGFloat>(0, width - 48), 1000 });
    // Picture, tip 16 below, button 50 below the tip; the group centred.
    const CGFloat tipTop = picture.height + 16;
    const CGFloat buttonTop = tipTop + tip.height + 50;
    // A picture 100 high and a tip 36 high put the tip at 116, the button at 202 and the group's
    // end at 244; in a view 600 high the group starts at 178.
    const CGFloat height = buttonTop + 42;
    m_container->setFrame(CGRectMake(0, (bounds().size.height - height) / 2, width, height));
    m_image->setFrame(CGRectMake((width - picture.width) / 2, 0, picture.width, picture.height));
    m_tips->setFrame(CGRectMake((width - tip.width) / 2, tipTop, tip.width, tip.height));
    // The button keeps its width whatever the tip's length.
    m_retry->setFrame(CGRectMake((width - 120) / 2, buttonTop, 120, 42));
}
