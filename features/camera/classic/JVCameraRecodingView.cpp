#include "features/camera/classic/JVCameraRecodingView.h"

#include <cmath>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraRecodingView);

JVCameraRecodingView::JVCameraRecodingView(const CGRect& frame)
{
    setFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    setHidden(true);
    m_red = std::make_shared<UIView>();
    m_red->setBackgroundColor(JV_HexColor(0xE72F20));
    m_red->layer()->setCornerRadius(4);
    addSubview(m_red);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setTextAlignment(NSTextAlignment::Right);
    m_title->setText(jv_localized("pps_recording"));
    addSubview(m_title);
    m_timeLabel = std::make_shared<UILabel>();
    m_timeLabel->setFont(UIFont::systemFontOfSize(14));
    m_timeLabel->setTextColor(UIColor::whiteColor());
    addSubview(m_timeLabel);
    place();
}

JVCameraRecodingView::~JVCameraRecodingView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVCameraRecodingView::place()
{
    CGSize s = bounds().size;
    m_red->setFrame({ s.width / 2 - 8, s.height / 2 - 4, 8, 8 });
    m_title->setFrame({ 0, 0, std::max(0.0, s.width / 2 - 8 - 10), s.height });
    m_timeLabel->setFrame({ s.width / 2 + 8, 0, 100, s.height });
}

void JVCameraRecodingView::layoutSubviews()
{
    UIView::layoutSubviews();
    place();
}

std::string JVCameraRecodingView::elapsedText(long long s)
{
    if (s < 0)
        s = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void JVCameraRecodingView::show()
{
    setHidden(false);
    m_date = NSDate::now();
    if (m_timer)
        m_timer->invalidate();
    std::weak_ptr<JVCameraRecodingView> weak = sharedFromThis<JVCameraRecodingView>();
    m_timer = NSTimer::scheduledTimer(1, true, [weak] {
        if (auto self = weak.lock())
            self->timerCallBack();
    });
    m_timeLabel->setText("00:00:00");
}

void JVCameraRecodingView::hide()
{
    setHidden(true);
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JVCameraRecodingView::timerCallBack()
{
    double elapsed = NSDate::now().timeIntervalSince1970() - m_date.timeIntervalSince1970();
    m_timeLabel->setText(elapsedText((long long)std::trunc(elapsed)));
}
