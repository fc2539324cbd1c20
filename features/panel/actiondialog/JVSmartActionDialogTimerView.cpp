/*
 * Counts a label down with a repeating one-second timer. Setting a model leads to flushTime, which
 * turns dialogTimer into a whole count and schedules tick; tick shows the count, lowers it and at
 * 0 stops the timer and reports the end. The live timer is itself the running state, and a
 * generation number ties each queued tick to the start that scheduled it. The scheduled blocks
 * hold the view weakly, so a pending tick does not keep it alive.
 */
#include "features/panel/actiondialog/JVSmartActionDialogTimerView.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogTimerView);

std::shared_ptr<JVSmartActionDialogTimerView> JVSmartActionDialogTimerView::timerViewWithModel(
    const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    auto v = std::make_shared<JVSmartActionDialogTimerView>();
    v->m_ready = true;
    // The qualified call bypasses the override, so no count starts before the label is in the
    // view. The setModel at the end starts it.
    v->JVSmartActionDialogTimerBaseView::setModel(model);
    v->initBaseView();
    v->addSubview(v->timerLabel());
    v->setModel(model);
    return v;
}

JVSmartActionDialogTimerView::~JVSmartActionDialogTimerView()
{
    if (m_flushTimer)
        m_flushTimer->invalidate();
}

std::shared_ptr<UILabel> JVSmartActionDialogTimerView::timerLabel()
{
    if (!m_timerLabel) {
        m_timerLabel = std::make_shared<UILabel>();
        m_timerLabel->setTextColor(JV_HexColor(0x22242C));
        m_timerLabel->setFont(JVSmartActionDialogDigitFont(64));
        m_timerLabel->setTextAlignment(NSTextAlignment::Center);
    }
    return m_timerLabel;
}

void JVSmartActionDialogTimerView::layoutSubviews()
{
    JVSmartActionDialogTimerBaseView::layoutSubviews();
    const CGRect b = bounds();
    m_timerLabel->setFrame(CGRect::make(0, 0, b.size.width, JV_ScreenAdaptionLength(70)));
}

void JVSmartActionDialogTimerView::setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    JVSmartActionDialogTimerBaseView::setModel(model);
    if (m_ready)
        flushTime();
}

void JVSmartActionDialogTimerView::stop()
{
    if (m_flushTimer)
        m_flushTimer->invalidate();
    m_flushTimer.reset();
}

void JVSmartActionDialogTimerView::flushTime()
{
    const double t = m_model ? m_model->dialogTimer() : 0;
    // Cut toward zero into 32 bits; out-of-range or NaN counts are held at the ends.
    std::int32_t n = 0;
    if (std::isfinite(t))
        n = t >= double(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
            : t <= double(std::numeric_limits<std::int32_t>::min()) ? std::numeric_limits<std::int32_t>::min()
                                                                  : std::int32_t(std::trunc(t));
    // 0.9 is cut to 0, and NaN or an infinity leaves n at 0, so they return here with nothing
    // scheduled.
    if (n == 0)
        return;
    stop();
    m_counter = n;
    // stop() ends the timer but cannot take back a first tick already queued on the main queue;
    // the new number makes that tick a no-op.
    const std::uint64_t generation = ++m_generation;
    auto weak = weakFromThis<JVSmartActionDialogTimerView>();
    m_flushTimer = NSTimer::scheduledTimer(1.0, true, [weak, generation] {
        if (auto self = weak.lock())
            self->tick(generation);
    });
    // The first tick comes at once, on the next turn of the main queue.
    DispatchQueue::main()->async([weak, generation] {
        if (auto self = weak.lock())
            self->tick(generation);
    });
}

void JVSmartActionDialogTimerView::tick(std::uint64_t generation)
{
    // cancelCountdown leaves the generation as it is, so the timer test is what drops a tick
    // queued before it.
    if (generation != m_generation || !isCounting())
        return;
    // A count of 3 shows 3, 2 and 1; the fourth tick, three seconds after the first, finds 0 and
    // ends.
    if (m_counter <= 0) {
        // Stopping first lets the end handler set a new model: the count it starts is not stopped
        // afterwards.
        stop();
        if (m_bottomEventBlock)
            m_bottomEventBlock(Value::dict({ { "timer", Value(std::int64_t(0)) }, { "isTimerOver", true } }));
        return;
    }
    setTimerLabelColon(timeText(m_counter));
    --m_counter;
}

std::string JVSmartActionDialogTimerView::timeText(std::int32_t c)
{
    // 3725 gives h = 1, m = 125 / 60 = 2 and s = 5, shown as 01:02:05. Hours grow past two digits:
    // 360000 reads 100:00:00.
    const std::int32_t h = c / 3600, m = (c - 3600 * h) / 60, s = c % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

void JVSmartActionDialogTimerView::setTimerLabelColon(const std::string& text)
{
    // Digits in the label's face; each colon between them in the system face, raised to sit mid-digit.
    NSAttributedString shown(text);
    if (text.size() > 1) {
        NSTextAttributes colon;
        colon.font = UIFont::systemFontOfSize(64);
        colon.baselineOffset = 5;
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == ':')
                shown.addAttributes(colon, NSRange { i, 1 });
    }
    timerLabel()->setAttributedText(shown);
}
