/*
 * Shows a small recording badge whose half-second timer both blinks a dot and counts the seconds.
 * Showing it starts the timer, and hiding it stops the timer and resets the count, so each showing
 * starts from zero.
 */
#include "uikit/camera/overlay/JVCameraRecordingView.h"

#include <cstdio>

#include "foundation/runtime/JVWeakProxy.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

// The frame passed in is ignored; the size is fixed and the place comes from showInView_postion.
JVCameraRecordingView::JVCameraRecordingView(const CGRect&) : UIView(CGRect::make(0, 0, 72, 22))
{
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    layer()->setCornerRadius(4);
    m_redDot = std::make_shared<UIImageView>();
    m_redDot->setBackgroundColor(JV_HexColor(0xFF3B30));
    m_redDot->layer()->setCornerRadius(2.5);
    addSubview(m_redDot);
    m_timeLabel = std::make_shared<UILabel>();
    m_timeLabel->setTextColor(UIColor::whiteColor());
    m_timeLabel->setFont(UIFont::systemFontOfSize(13));
    addSubview(m_timeLabel);
}

JVCameraRecordingView::~JVCameraRecordingView()
{
    if (m_timer)
        m_timer->invalidate();
}

// Minutes aren't carried into hours: 75 gives 01:15 and 3675 gives 61:15.
std::string JVCameraRecordingView::timeText(std::int64_t seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return text;
}

void JVCameraRecordingView::showInView_postion(const std::shared_ptr<UIView>& view, CGPoint centre)
{
    // Set before the check, so a call while the badge is showing just moves it and the count goes
    // on.
    setCenter(centre);
    if (m_showing || !view)
        return;
    m_showing = true;
    m_timeLabel->setText(timeText(m_seconds));
    view->addSubview(sharedFromThis<UIView>());
    m_timer = JVWeakProxy<JVCameraRecordingView>::scheduledTimer(
        0.5, sharedFromThis<JVCameraRecordingView>(), &JVCameraRecordingView::tick, true);
}

void JVCameraRecordingView::tick()
{
    m_redDot->setHidden(!m_redDot->isHidden());
    // Only the tick that shows the dot again counts. The dot starts visible, is hidden at 0.5 s
    // and returns at 1 s, when the first second is added.
    if (!m_redDot->isHidden())
        ++m_seconds;
    m_timeLabel->setText(timeText(m_seconds));
}

void JVCameraRecordingView::hide()
{
    if (!m_showing)
        return;
    removeFromSuperview();
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    m_seconds = 0;
    // A visible dot is the state the counting in tick() expects at the next start.
    m_redDot->setHidden(false);
    m_showing = false;
}

void JVCameraRecordingView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    m_redDot->setFrame(CGRect::make(8, (size.height - 5) / 2, 5, 5));
    // The dot spans 8 to 13, so the text starts at 18 and gets the remaining 54 of 72 points.
    m_timeLabel->setFrame(CGRect::make(m_redDot->frame().maxX() + 5, 0, size.width - m_redDot->frame().maxX() - 5, size.height));
}
