/*
 * Builds the two overlays as plain view trees: a frame-sized clear view that ignores touches,
 * holding one box that holds either three blinking dots or a label. The tip builder leaves all its
 * geometry to the reframe function, so a first layout and a later one give the same result.
 */
#include "features/camera/live/views/JVCameraTalkOverlays.h"

#include <algorithm>
#include <limits>

#include "platform/uikit/animation/CAKeyframeAnimation.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::shared_ptr<UIView> clearOverlay(const CGRect& frame)
{
    auto overlay = std::make_shared<UIView>(frame);
    overlay->setBackgroundColor(UIColor::clearColor());
    overlay->setUserInteractionEnabled(false);
    return overlay;
}

} // namespace

std::shared_ptr<UIView> jv_camera_talkLoadingOverlay(const CGRect& frame)
{
    auto overlay = clearOverlay(frame);
    overlay->setAccessibilityIdentifier("jarvo_ipc_talk_loading");
    auto box = std::make_shared<UIView>(CGRect { (frame.size.width - 60) / 2, (frame.size.height - 60) / 2, 60, 60 });
    box->setBackgroundColor(JV_HexAlphaColor(0x313133, 0.7));
    box->layer()->setCornerRadius(30);
    box->setClipsToBounds(true);
    const double offsets[] = { 0, 0.33, 0.66 };
    for (int i = 0; i < 3; ++i) {
        // The dots start at x 20, 28 and 36, each 4 wide, so the group spans 20 to 40 and sits
        // centred in the 60-point box.
        auto dot = std::make_shared<UIView>(CGRect { 20.0 + 8 * i, 28, 4, 4 });
        dot->setBackgroundColor(UIColor::whiteColor());
        dot->layer()->setCornerRadius(2);
        auto blink = CAKeyframeAnimation::animationWithKeyPath("opacity");
        blink->setValues({ 0.1, 1.0, 0.1 });
        blink->setKeyTimes({ 0, 0.5, 1 });
        blink->setDuration(1);
        // Starts a third of the one-second cycle apart keep the dots evenly out of step.
        blink->setBeginTime(offsets[i]);
        blink->setRepeatCount(std::numeric_limits<float>::max());
        dot->layer()->addAnimation(blink, "opacity");
        box->addSubview(dot);
    }
    overlay->addSubview(box);
    return overlay;
}

std::shared_ptr<UIView> jv_camera_talkTipOverlay(const CGRect& frame, const std::string& text, double top)
{
    auto overlay = clearOverlay(frame);
    overlay->setAccessibilityIdentifier("jarvo_ipc_talk_tip");
    auto box = std::make_shared<UIView>();
    box->setBackgroundColor(UIColor::blackColor());
    box->layer()->setCornerRadius(12);
    box->setClipsToBounds(true);
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(UIColor::whiteColor());
    label->setNumberOfLines(1);
    label->setText(text);
    box->addSubview(label);
    overlay->addSubview(box);
    jv_camera_reframeTalkTip(*overlay, frame, top);
    return overlay;
}

void jv_camera_reframeTalkTip(UIView& overlay, const CGRect& frame, double top)
{
    overlay.setFrame(frame);
    // The box must stay the overlay's first subview and the label the box's first; a view without
    // them only takes the new frame.
    if (overlay.subviews().empty() || overlay.subviews()[0]->subviews().empty())
        return;
    auto box = overlay.subviews()[0];
    auto label = box->subviews()[0];
    double textWidth = label->sizeThatFits({ frame.size.width, 26 }).width;
    // The box leaves 16 points on each side of the text: a text 100 wide in a 375 frame gives a
    // box 132 wide at x 121.5. A measured 400 is held to the frame, giving a 375 box and a 343
    // label.
    double width = std::min(frame.size.width, textWidth + 32);
    box->setFrame({ (frame.size.width - width) / 2, top, width, 26 });
    label->setFrame({ 16, 0, std::max(0.0, width - 32), 26 });
}
