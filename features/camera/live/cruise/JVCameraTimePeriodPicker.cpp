/*
 * Two "HH:mm" strings are the state here, and the wheels are their view. A caller's pair is stored
 * as given and then shown on the wheels; a turned wheel writes its time back into the string on
 * its side. Both directions go through one shared formatter, so text and date convert by the same
 * pattern. Construction builds the subviews first, because the frames and the times both need the
 * wheels to exist.
 */
#include "features/camera/live/cruise/JVCameraTimePeriodPicker.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraTimePeriodPicker);

namespace {
const NSDateFormatter& timeFormatter()
{
    // Built on the first call and never freed, so a turning wheel reuses it.
    static const auto* formatter = [] {
        auto* f = new NSDateFormatter();
        f->setDateFormat("HH:mm");
        f->setLocale(NSLocale("en_GB"));
        return f;
    }();
    return *formatter;
}
} // namespace

std::string JVCameraTimePeriodPicker::textOfDate(const NSDate& date) { return timeFormatter().stringFromDate(date); }

std::optional<NSDate> JVCameraTimePeriodPicker::dateOfText(const std::string& text)
{
    return timeFormatter().dateFromString(text);
}

JVCameraTimePeriodPicker::JVCameraTimePeriodPicker(const CGRect& frame)
    : UIView(frame)
{
    initView();
    initConstraints();
    setBeginTime_endTime(m_begin, m_end);
}

void JVCameraTimePeriodPicker::initView()
{
    m_content = std::make_shared<UIView>();
    addSubview(m_content);
    auto line = [&] {
        auto v = std::make_shared<UIView>();
        v->setBackgroundColor(UIColor::colorWithWhite(1, 0.2));
        m_content->addSubview(v);
        return v;
    };
    auto title = [&](const char* key) {
        auto label = std::make_shared<UILabel>();
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(JV_HexColor(0x999999));
        label->setTextAlignment(NSTextAlignment::Center);
        label->setText(jv_localized(key));
        m_content->addSubview(label);
        return label;
    };
    // The pickers are the view's own, so their actions never outlive it.
    auto wheel = [&](bool left) {
        auto picker = std::make_shared<UIDatePicker>();
        picker->setDatePickerMode(UIDatePickerMode::Time);
        picker->setTextColor(UIColor::whiteColor());
        picker->setAccessibilityIdentifier(left ? "jarvo_ipc_cruise_begin" : "jarvo_ipc_cruise_end");
        picker->addTarget([this](UIControl& sender) { datePickerValueChanged(static_cast<UIDatePicker&>(sender)); },
            UIControlEventValueChanged);
        m_content->addSubview(picker);
        return picker;
    };
    m_topLine = line();
    m_leftTitle = title("scene_start_time");
    m_rightTitle = title("scene_end_time");
    m_left = wheel(true);
    m_right = wheel(false);
    // Added after the wheels, so both lines draw over them.
    m_pickerTopLine = line();
    m_pickerBottomLine = line();
}

void JVCameraTimePeriodPicker::setBeginTime_endTime(const std::string& begin, const std::string& end)
{
    m_begin = begin;
    m_end = end;
    auto midnight = dateOfText("00:00").value_or(NSDate());
    // The fallback reaches the wheel alone: given "ab:cd", m_begin keeps that text until the left
    // wheel is turned.
    m_left->setDate(dateOfText(begin).value_or(midnight));
    m_right->setDate(dateOfText(end).value_or(midnight));
}

void JVCameraTimePeriodPicker::datePickerValueChanged(UIDatePicker& picker)
{
    (&picker == m_left.get() ? m_begin : m_end) = textOfDate(picker.date());
}

void JVCameraTimePeriodPicker::layoutSubviews()
{
    UIView::layoutSubviews();
    initConstraints();
}

// Frames from the screen's width, again on every layout.
void JVCameraTimePeriodPicker::initConstraints()
{
    double w = JV_ScreenWidth();
    m_content->setFrame({ 0, 0, w, kContentHeight });
    m_topLine->setFrame({ 0, 0, w, 0.5 });
    // On a 390-point screen the 24-hour wheels are 130 wide, the left one spanning 32.5 to 162.5.
    // With a 12-hour clock they are 195 wide and meet in the middle. The clock is asked on every
    // layout, so a changed setting shows at the next one.
    double wheel = JV_Is24HourClock() ? w / 3 : w / 2;
    for (bool left : { true, false }) {
        double centre = w * 0.5 + (left ? -w / 4 : w / 4);
        (left ? m_leftTitle : m_rightTitle)->setFrame({ centre - wheel * 0.5, 28, wheel, 20 });
        (left ? m_left : m_right)->setFrame({ centre - wheel * 0.5, 28 + 20 + 8, wheel, 124 });
    }
    // The wheels run from 56 to 180, so their centre is 118, and the lines fall at 100.5 and 135,
    // around the selected row.
    double middle = 28 + 20 + 8 + 62;
    m_pickerTopLine->setFrame({ 24, middle - 17.5, w - 48, 0.5 });
    m_pickerBottomLine->setFrame({ 24, middle + 17, w - 48, 0.5 });
}
