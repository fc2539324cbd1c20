/*
 * Shows a card with a begin and an end wheel over the key window and hands the chosen period to a
 * delegate. Showing builds the card, sets the times and fades it in; a wheel change goes through
 * datePickerValueChanged() to setBeginTime_endTime(), which updates the stored times, both wheels,
 * the labels and the next-day flag together. Confirming closes the card and reports those stored
 * values, while cancelling or tapping outside just closes it. The shared instance keeps the times
 * and the delegate between these steps, so a new showing replaces both.
 */
#include "features/scene/condition/JVTimePeriodPicker.h"

#include <cmath>

#include "features/scene/condition/JVSceneTimeText.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVTimePeriodPicker);

namespace {

constexpr double kFade = 0.3;

// The wheels read and write times of day as seconds past midnight, UTC.
NSCalendar wheelCalendar()
{
    NSCalendar cal = NSCalendar::currentCalendar();
    cal.setTimeZone(NSTimeZone::UTC());
    return cal;
}

std::shared_ptr<UILabel> label(const UIFontPtr& font, std::uint32_t colour, const std::string& text = "")
{
    auto l = std::make_shared<UILabel>();
    l->setFont(font);
    l->setTextColor(JV_HexColor(colour));
    l->setTextAlignment(NSTextAlignment::Center);
    l->setText(text);
    return l;
}

std::shared_ptr<UIView> line(std::uint32_t colour, const CGRect& frame)
{
    auto v = std::make_shared<UIView>();
    v->setBackgroundColor(JV_HexColor(colour));
    v->setFrame(frame);
    return v;
}

} // namespace

std::shared_ptr<JVTimePeriodPicker> JVTimePeriodPicker::sharedInstance()
{
    // Made on the first call and never destroyed, so no teardown order at exit can affect it. It
    // must be owned by a shared pointer because build() and makeWheel() take weak references from
    // it.
    static auto& shared = *new std::shared_ptr<JVTimePeriodPicker>(std::make_shared<JVTimePeriodPicker>());
    return shared;
}

bool JVTimePeriodPicker::isNextDayWithBeginTime_endTime(const std::string& begin, const std::string& end)
{
    return JVSceneTimeText::isNextDay(begin, end);
}

std::string JVTimePeriodPicker::getDescriptionWithBeginTime_endTime(const std::string& begin, const std::string& end)
{
    return JVSceneTimeText::periodDescription(begin, end, JV_Is24HourClock());
}

// During the closing fade the card is still on the window, but its alpha has been set to 0, so it
// already counts as not showing.
bool JVTimePeriodPicker::isShowing() const { return m_dim && m_dim->superview() && m_dim->alpha() > 0; }

// Both wheels report to the same handler, which tells them apart by address. The callback is weak
// because the picker owns the wheel that holds it.
std::shared_ptr<UIDatePicker> JVTimePeriodPicker::makeWheel(bool begin)
{
    auto wheel = std::make_shared<UIDatePicker>();
    wheel->setDatePickerMode(UIDatePickerMode::Time);
    wheel->setCalendar(wheelCalendar());
    wheel->setAccessibilityIdentifier(begin ? "time_period_begin" : "time_period_end");
    std::weak_ptr<JVTimePeriodPicker> weak = weakFromThis<JVTimePeriodPicker>();
    wheel->addTarget(
        [weak](UIControl& sender) {
            if (auto self = weak.lock())
                self->datePickerValueChanged(static_cast<UIDatePicker&>(sender));
        },
        UIControlEventValueChanged);
    return wheel;
}

// Creates the views that setBeginTime_endTime() writes to, so it must run before any label or
// wheel is used. Calling it again with a card of the right size costs nothing.
void JVTimePeriodPicker::build()
{
    double W = JV_ScreenWidth(), H = JV_ScreenHeight();
    // The card is made for the screen it shows on: a screen of another
    // size (another window, a turned one) gets a card of its own.
    if (m_dim && m_dim->frame().size == CGSize { W, H })
        return;
    if (m_dim) {
        // A card still on a window is kept even when the size differs. Replacing it would point
        // the fields at a new card while the old one stayed visible, out of close()'s reach.
        if (m_dim->superview())
            return;
        m_dim.reset();
    }
    double cardW = W - 32, cardH = 190 + JV_ScreenAdaptionLength(120);
    double bottomGap = JV_IsNotchScreen() ? 34 : 12;
    std::weak_ptr<JVTimePeriodPicker> weak = weakFromThis<JVTimePeriodPicker>();

    m_dim = std::make_shared<UIView>();
    m_dim->setFrame(CGRect::make(0, 0, W, H));
    m_dim->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.5));
    m_dim->setAccessibilityIdentifier("time_period_dim");
    // Only a tap outside the card closes it.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The recognizer sits on the whole dimmed view, so it must not cancel touches meant for the
    // wheels and buttons inside it.
    tap->setCancelsTouchesInView(false);
    tap->addTarget([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != UIGestureRecognizerState::Ended)
            return;
        // The point is taken in the dimmed view's coordinates, the same ones the card's frame is
        // given in; otherwise the test would compare unrelated positions.
        CGPoint at = g.locationInView(self->m_dim.get());
        if (!self->m_content->frame().contains(at))
            self->close();
    });
    m_dim->addGestureRecognizer(tap);

    m_content = std::make_shared<UIView>();
    m_content->setFrame(CGRect::make(16, H - bottomGap - cardH, cardW, cardH));
    m_content->setBackgroundColor(UIColor::whiteColor());
    m_content->layer()->setCornerRadius(16);
    m_content->setClipsToBounds(true);
    m_content->setAccessibilityIdentifier("time_period_card");
    m_dim->addSubview(m_content);

    // Two columns either side of the card's centre.
    double offset = W * 0.25 - 16;
    // On a screen 375 wide the card is 343 wide and the offset 77.75, so the centres are 93.75 and
    // 249.25. Labels and wheels both use them, which keeps each wheel under its time.
    double centres[2] = { cardW / 2 - offset, cardW / 2 + offset };
    // A font looked up by name can be missing on the device, so a bold system font of the same
    // size stands in.
    auto timeFont = UIFont::fontWithName("DIN Alternate", 28);
    if (!timeFont)
        timeFont = UIFont::boldSystemFontOfSize(28);
    m_leftUpper = label(UIFont::boldSystemFontOfSize(12), 0x333333);
    m_rightUpper = label(UIFont::boldSystemFontOfSize(12), 0x333333);
    m_leftTime = label(timeFont, 0x333333);
    m_rightTime = label(timeFont, 0x333333);
    m_leftTime->setAccessibilityIdentifier("time_period_begin_time");
    m_rightTime->setAccessibilityIdentifier("time_period_end_time");
    m_leftSubTitle = label(UIFont::systemFontOfSize(14), 0x999999, jv_localized("scene_start_time"));
    m_rightSubTitle = label(UIFont::systemFontOfSize(14), 0x999999, jv_localized("scene_end_time"));
    double columnW = cardW / 2 - 8;
    for (int c = 0; c < 2; ++c) {
        double x = centres[c] - columnW / 2;
        (c ? m_rightUpper : m_leftUpper)->setFrame(CGRect::make(x, 26, columnW, 17));
        (c ? m_rightTime : m_leftTime)->setFrame(CGRect::make(x, 45, columnW, 32));
        (c ? m_rightSubTitle : m_leftSubTitle)->setFrame(CGRect::make(x, 83, columnW, 20));
    }
    for (const auto& v : { m_leftUpper, m_rightUpper, m_leftTime, m_rightTime, m_leftSubTitle, m_rightSubTitle })
        m_content->addSubview(v);
    // The times start at 45 and are 32 high, so their middle is 61; a dash 2 high has to start at
    // 60.
    m_centerLine = line(0x999999, CGRect::make(cardW / 2 - 12, 45 + 16 - 1, 24, 2));
    m_content->addSubview(m_centerLine);

    double buttonTop = cardH - 56;
    m_pickerContainerView = std::make_shared<UIView>();
    auto& container = m_pickerContainerView;
    // Fills the space between the subtitles and the buttons. If the adapted length is 120, the
    // card is 310 high, the buttons start at 254 and the container is 149 high, which puts the
    // wheels 12.5 from its top.
    container->setFrame(CGRect::make(0, 104, cardW, buttonTop - 1 - 104));
    m_content->addSubview(container);
    // A 375 wide screen gives wheels of about 155.8; one of 320 gives 140 plus the extra 10.
    double wheelW = (W * 0.575 - 20 + 116) * 0.5 + (W < 321 ? 10 : 0);
    double wheelY = (container->frame().size.height - 124) / 2;
    m_leftPicker = makeWheel(true);
    m_rightPicker = makeWheel(false);
    m_leftPicker->setFrame(CGRect::make(centres[0] - wheelW / 2, wheelY, wheelW, 124));
    m_rightPicker->setFrame(CGRect::make(centres[1] - wheelW / 2, wheelY, wheelW, 124));
    container->addSubview(m_leftPicker);
    container->addSubview(m_rightPicker);
    // Half the wheel's height of 124, so the two lines lie 17.5 either side of the selected row.
    double wheelCentre = wheelY + 62;
    m_pickerTopLine = line(0xD8D8D8, CGRect::make(18, wheelCentre - 17.5, cardW - 36, 1));
    m_pickerBottomLine = line(0xD8D8D8, CGRect::make(18, wheelCentre + 17.5, cardW - 36, 1));
    container->addSubview(m_pickerTopLine);
    container->addSubview(m_pickerBottomLine);

    m_buttonTopLine = line(0xD8D8D8, CGRect::make(0, buttonTop, cardW, 0.5));
    m_buttonVerticalLine = line(0xD8D8D8, CGRect::make(cardW / 2 - 0.25, buttonTop + 14, 0.5, 28));
    m_content->addSubview(m_buttonTopLine);
    m_content->addSubview(m_buttonVerticalLine);
    // The helper borrows build()'s locals and is used only within it. The touch callback outlives
    // build(), so it takes its own copies of the weak reference and the action.
    auto button = [&](const std::string& title, std::uint32_t colour, double x, const char* identifier, void (JVTimePeriodPicker::*action)()) {
        auto b = std::make_shared<UIButton>();
        b->setTitle(title, UIControlStateNormal);
        b->setTitleColor(JV_HexColor(colour), UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        b->setFrame(CGRect::make(x, buttonTop + 0.5, cardW / 2, 55.5));
        b->setAccessibilityIdentifier(identifier);
        b->addTarget(
            [weak, action](UIControl&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            },
            UIControlEventTouchUpInside);
        m_content->addSubview(b);
        return b;
    };
    m_cancelButton = button(jv_localized("jv_cancel"), 0x495054, 0, "time_period_cancel", &JVTimePeriodPicker::close);
    m_confimButton = button(jv_localized("jv_alert_confirm"), 0x22242C, cardW / 2, "time_period_customized_save",
        &JVTimePeriodPicker::confirmButtonClick);
}

void JVTimePeriodPicker::showWithDelegate(const std::weak_ptr<JVTimePeriodPickerDelegate>& delegate)
{
    m_delegate = delegate;
    // The card is made again for each showing: the screen's size and the
    // language may have changed since the last one.
    if (m_dim && !m_dim->superview()) {
        // Dropped here because build() would otherwise keep a card of matching size. A card still
        // on a window, for example one fading out, is used again.
        m_dim.reset();
        m_content.reset();
    }
    build();
    // Every showing starts from the whole day, so times from an earlier one don't carry over.
    setBeginTime_endTime("00:00", "23:59");
    auto window = UIWindow::keyWindow();
    if (!window)
        return;
    m_dim->setAlpha(0);
    window->addSubview(m_dim);
    // The animation holds the card itself, not the field, so it acts on this card even if m_dim is
    // replaced.
    auto dim = m_dim;
    UIView::animateWithDuration_animations(kFade, [dim] { dim->setAlpha(1); });
}

void JVTimePeriodPicker::showWithDelegate_BeginTime_endTime(const std::weak_ptr<JVTimePeriodPickerDelegate>& delegate,
    const std::string& begin, const std::string& end)
{
    // The showing resets the times to the whole day, so the caller's times must be set after it. A
    // begin that can't be parsed therefore leaves 00:00, an end 23:59.
    showWithDelegate(delegate);
    setBeginTime_endTime(begin, end);
}

void JVTimePeriodPicker::close()
{
    if (!m_dim || !m_dim->superview())
        return;
    auto dim = m_dim;
    UIView::animateWithDuration_animations_completion(kFade, [dim] { dim->setAlpha(0); }, [dim](bool) {
        // If the card is shown again during the fade, its alpha is back at 1 when this runs and it
        // stays on the window. Without the check the reopened card would vanish.
        if (dim->alpha() == 0)
            dim->removeFromSuperview();
    });
}

void JVTimePeriodPicker::setBeginTime_endTime(const std::string& begin, const std::string& end)
{
    build();
    // Text that doesn't parse leaves the earlier time in place, each end on its own.
    if (JVSceneTimeText::parseTime(begin))
        m_begin = begin;
    if (JVSceneTimeText::parseTime(end))
        m_end = end;
    for (bool first : { true, false }) {
        // 08:30 becomes 8 * 3600 + 30 * 60 = 30600 seconds after the 1970 epoch, which the wheel's
        // UTC calendar shows as 08:30. In another time zone the wheel would be off by the zone's
        // offset.
        auto t = JVSceneTimeText::parseTime(first ? m_begin : m_end).value_or(std::pair { 0, 0 });
        (first ? m_leftPicker : m_rightPicker)->setDate(NSDate::dateWithTimeIntervalSince1970(double(t.first * 3600 + t.second * 60)));
    }
    // Worked out from the stored times, not the arguments, so it still fits when one of them was
    // rejected. confirmButtonClick() hands on this same flag.
    m_nextDay = isNextDayWithBeginTime_endTime(m_begin, m_end);
    std::string day = jv_localized(m_nextDay ? "scene_next_day" : "scene_today");
    // With a 24-hour clock the upper line is empty for the begin and holds the day word for the
    // end. Otherwise it carries the half of the day, after the day word for the end.
    if (JV_Is24HourClock()) {
        m_leftTime->setText(m_begin);
        m_rightTime->setText(m_end);
        m_leftUpper->setText("");
        m_rightUpper->setText(day);
    } else {
        auto [beginTime, beginHalf] = JVSceneTimeText::twelveHourParts(m_begin);
        auto [endTime, endHalf] = JVSceneTimeText::twelveHourParts(m_end);
        m_leftTime->setText(beginTime);
        m_rightTime->setText(endTime);
        m_leftUpper->setText(beginHalf);
        m_rightUpper->setText(day + " " + endHalf);
    }
}

void JVTimePeriodPicker::datePickerValueChanged(UIDatePicker& sender)
{
    bool begin = &sender == m_leftPicker.get();
    auto& wheel = begin ? m_leftPicker : m_rightPicker;
    // Read with the wheel's own calendar, this undoes the conversion in setBeginTime_endTime():
    // 30600 seconds give hour 8 and minute 30.
    auto c = wheel->calendar().components(NSCalendarUnitHour | NSCalendarUnitMinute, wheel->date());
    std::string text = JVSceneTimeText::timeText(int(c.hour.value_or(0)), int(c.minute.value_or(0)));
    // The untouched end is passed along unchanged, so the next-day flag and labels are worked out
    // again for the pair.
    setBeginTime_endTime(begin ? text : m_begin, begin ? m_end : text);
}

void JVTimePeriodPicker::confirmButtonClick()
{
    auto delegate = m_delegate.lock();
    // Copied before the delegate is called: it may show the card again, which resets the stored
    // times while it still holds references to these values.
    std::string begin = m_begin, end = m_end;
    bool nextDay = m_nextDay;
    // The fade starts before the delegate hears the result, so a delegate that shows the card
    // again is not undone by a close() that follows. If the delegate is gone, the card still
    // closes.
    close();
    if (delegate)
        delegate->JVTimePeriodPicker_didSelectBeginTime_endTime_nextDay(*this, begin, end, nextDay);
}
