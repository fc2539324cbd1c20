/*
 * Shows one timer as a table row: its time, a wrapped text with name, repeat days and mode, and a
 * switch. setItem creates the subviews on first use, fills them from the model and stores the
 * measured text height, which layoutSubviews then uses for the frame. The static text and height
 * helpers need no cell. A flip of the switch goes to the delegate together with the model.
 */
#include "features/timer/category/JXDeviceTimerListCell.h"

#include "features/timer/model/JVTimer.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JXDeviceTimerListCell);

JXDeviceTimerListCell::JXDeviceTimerListCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
}

void JXDeviceTimerListCell::build()
{
    // setItem calls this for each item, so the flag keeps a reused cell from adding its subviews
    // twice.
    if (m_built)
        return;
    m_built = true;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::colorWithHex(0xFFFFFF));
    setAccessibilityIdentifier("schedule_change");
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(UIColor::colorWithHex(0x303030));
    m_appendixLabel = std::make_shared<UILabel>();
    m_appendixLabel->setFont(UIFont::systemFontOfSize(11));
    m_appendixLabel->setTextColor(JVTheme::themedColor(&JVTheme::list_sub_color, 0x81828B));
    // Zero lines means no limit. Font and break mode must match those in heightWithString, or the
    // measured height will not fit the text.
    m_appendixLabel->setNumberOfLines(0);
    m_appendixLabel->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
    m_timerSwitch = std::make_shared<UISwitch>();
    m_timerSwitch->setAccessibilityIdentifier("schedule_open");
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_appendixLabel);
    contentView()->addSubview(m_timerSwitch);
    // The cell owns the switch and the switch owns this closure, so a strong capture would keep
    // the cell alive for good.
    std::weak_ptr<JXDeviceTimerListCell> weak = weakFromThis<JXDeviceTimerListCell>();
    m_timerSwitch->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->switchChanged();
    }, UIControlEventValueChanged);
}

std::string JXDeviceTimerListCell::rowText(const JVTimerModel& timer, const std::string& modeText)
{
    // Builds up to three lines. A timer named "Lamp" gives the name, the repeat text and the mode;
    // without a name or mode that line is left out, so no blank line appears.
    std::string repeat = timer.loops == JVTimer::kOnce ? jv_localized("clock_timer_once")
                                                       : JVTimer::repeatStringOf(timer.loops);
    std::string text = timer.aliasName.empty() ? repeat : timer.aliasName + "\n" + repeat;
    if (!modeText.empty())
        text += "\n" + modeText;
    return text;
}

std::string JXDeviceTimerListCell::timeText(const JVTimerModel& timer, bool is24h, bool chinese)
{
    if (is24h)
        return timer.time;
    auto zone = NSTimeZone::timeZoneWithName(timer.timezoneId);
    NSDateFormatter reader;
    reader.setDateFormat("HH:mm");
    // The fixed locale keeps the user's own clock settings from changing how "HH:mm" is parsed.
    reader.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    if (zone)
        reader.setTimeZone(*zone);
    auto date = reader.dateFromString(timer.time);
    if (!date)
        return timer.time;
    NSDateFormatter writer;
    // Chinese puts the day-half marker first: "18:30" becomes the marker and then "06:30", other
    // languages get "06:30" and then the marker.
    writer.setDateFormat(chinese ? "a hh:mm" : "hh:mm a");
    // Both formatters must use the same zone, or the hour would shift between reading and writing.
    if (zone)
        writer.setTimeZone(*zone);
    std::string text = writer.stringFromDate(*date);
    return text.empty() ? timer.time : text;
}

double JXDeviceTimerListCell::heightWithString(const std::string& text)
{
    if (text.empty())
        return 0;
    // The width must equal the text label's width in layoutSubviews: on a 375-point screen both
    // are 285. Heights are capped at 2000.
    return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, UIFont::systemFontOfSize(11),
        CGSize { JV_ScreenWidth() - 90, 2000 }, NSLineBreakMode::ByCharWrapping)
        .height;
}

void JXDeviceTimerListCell::setItem(std::shared_ptr<JVTimerModel> timer, const std::string& modeText)
{
    build();
    // Stored before the null check, so after a null item the switch reports nothing, though the
    // labels keep their former text.
    m_model = std::move(timer);
    if (!m_model)
        return;
    m_titleLabel->setText(timeText(*m_model, jv_is24HourClock(), jv_isChineseLanguate()));
    std::string text = rowText(*m_model, modeText);
    m_appendixHeight = heightWithString(text);
    m_appendixLabel->setText(text);
    m_timerSwitch->setOn(m_model->status);
    dim();
    setNeedsLayout();
}

void JXDeviceTimerListCell::dim()
{
    // Reads the switch, not the model, so setItem must set the switch first.
    double alpha = m_timerSwitch->isOn() ? 1.0 : 0.7;
    m_titleLabel->setAlpha(alpha);
    m_appendixLabel->setAlpha(alpha);
}

void JXDeviceTimerListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!m_built)
        return;
    // Frames follow the screen width, not the cell's. At 375 points the text ends at 303 and the
    // switch starts at 309.
    double width = JV_ScreenWidth();
    m_titleLabel->setFrame(CGRect::make(15, 14, width - 90, 22));
    m_appendixLabel->setFrame(CGRect::make(18, 40, width - 90, m_appendixHeight));
    m_timerSwitch->setFrame(CGRect::make(width - 66, 15, 51, 31));
}

void JXDeviceTimerListCell::switchChanged()
{
    // The delegate is held weakly; if it is gone, or no model is set, the flip is dropped. The
    // model's status is not changed here.
    auto delegate = m_delegate.lock();
    if (delegate && m_model)
        delegate->updateTimerStatus(*m_model, *m_timerSwitch);
}
