/*
 * Both setUp overloads call build first, which creates the labels and the switch once per cell,
 * then fill them from a timer and request a layout pass. The height of the text block is measured
 * during setUp and kept, so layoutSubviews only places frames. A flip by the user goes through
 * switchChanged, which redims the texts and reports the timer id stored in the switch. The static
 * text and height functions need no cell, so a row's height can be worked out before one exists.
 */
#include "features/timer/list/TimerTableViewCell.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "modulekit/theme/JVTheme.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(PayloadSwitch);
JV_REGISTER_CLASS(TimerTableViewCell);

namespace {

std::shared_ptr<UILabel> label(double size, const UIColorPtr& colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(colour);
    return l;
}

} // namespace

TimerTableViewCell::TimerTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
}

// Runs on first use rather than in the constructor, because the weak reference taken below needs a
// shared_ptr that already owns the cell. Later calls return at once, so a reused cell keeps its
// views and its clock setting.
void TimerTableViewCell::build()
{
    if (m_built)
        return;
    m_built = true;
    m_is24h = jv_is24HourClock();
    setBackgroundColor(UIColor::whiteColor());
    setAccessibilityIdentifier("schedule_change");
    auto primary = JVTheme::themedColor(&JVTheme::list_primary_color, 0x22242C);
    auto sub = JVTheme::themedColor(&JVTheme::list_sub_color, 0x81828B);
    m_hour12Type = label(16, primary);
    // Shares its top left corner with the time label and stays hidden; timeText puts the AM/PM
    // mark into the time string itself.
    m_hour12Type->setHidden(true);
    m_onTimeLabel = label(18, primary);
    m_repeatModeLabel = label(11, sub);
    m_repeatModeLabel->setAdjustsFontSizeToFitWidth(true);
    m_operateLabel = label(11, sub);
    m_operateLabel->setAdjustsFontSizeToFitWidth(true);
    m_appendixLabel = label(11, sub);
    m_appendixLabel->setNumberOfLines(0);
    m_appendixLabel->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
    m_timerSwitch = std::make_shared<PayloadSwitch>();
    m_timerSwitch->setAccessibilityIdentifier("schedule_open");
    for (const auto& v : { std::static_pointer_cast<UIView>(m_hour12Type), std::static_pointer_cast<UIView>(m_onTimeLabel),
             std::static_pointer_cast<UIView>(m_repeatModeLabel), std::static_pointer_cast<UIView>(m_operateLabel),
             std::static_pointer_cast<UIView>(m_appendixLabel), std::static_pointer_cast<UIView>(m_timerSwitch) })
        contentView()->addSubview(v);
    // The cell owns the switch and the switch owns this handler, so a strong capture would form a
    // cycle and the cell would never be freed.
    std::weak_ptr<TimerTableViewCell> weak = weakFromThis<TimerTableViewCell>();
    m_timerSwitch->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->switchChanged();
    }, UIControlEventValueChanged);
}

// Note "Lamp", repeat text "Once" and operations "Power:On " give three lines. With note and
// repeat text both empty the result starts with a line break, and the measured height includes
// that blank line.
std::string TimerTableViewCell::appendixText(const JVTimer& timer, const std::string& opsString)
{
    std::string text = timer.aliasName;
    if (std::string repeat = timer.repeatString(); !repeat.empty())
        text = text.empty() ? repeat : text + "\n" + repeat;
    if (!opsString.empty())
        text += "\n" + opsString;
    return text;
}

// Font, wrapping and width must match those of m_appendixLabel in build and layoutSubviews, or the
// text is cut off or leaves a gap. On a screen 375 wide the text wraps at 285; the height is
// measured within a limit of 2000.
double TimerTableViewCell::heightWithString(const std::string& text)
{
    if (text.empty())
        return 0;
    return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, UIFont::systemFontOfSize(11),
        CGSize { JV_ScreenWidth() - 90, 2000 }, NSLineBreakMode::ByCharWrapping)
        .height;
}

std::string TimerTableViewCell::timeText(const JVTimer& timer, bool is24h, bool chinese)
{
    std::string joined = timer.h + ":" + timer.m;
    if (is24h)
        return joined;
    NSDateFormatter reader;
    reader.setDateFormat("HH:mm");
    // A fixed locale keeps "HH:mm" readable whatever the phone's region or 12-hour setting; the
    // writer has none set, so its AM/PM mark follows the phone.
    reader.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    auto zone = timer.timezoneId ? NSTimeZone::timeZoneWithName(*timer.timezoneId) : std::nullopt;
    // Reader and writer use the same zone, so the hour is reformatted and not shifted: "18:05"
    // becomes "06:05 PM" in English. With no zone, or an unknown name, both keep their default.
    if (zone)
        reader.setTimeZone(*zone);
    auto date = reader.dateFromString(joined);
    if (!date)
        return {};
    NSDateFormatter writer;
    writer.setDateFormat(chinese ? "a hh:mm" : "hh:mm a");
    if (zone)
        writer.setTimeZone(*zone);
    return writer.stringFromDate(*date);
}

void TimerTableViewCell::setUp(const JVTimer& timer, const std::string& opsString, bool, bool, bool)
{
    build();
    std::string text = appendixText(timer, opsString);
    m_appendixHeight = heightWithString(text);
    m_appendixLabel->setText(text);
    m_repeatModeLabel->setHidden(true);
    m_operateLabel->setHidden(true);
    m_onTimeLabel->setText(timeText(timer, m_is24h, jv_isChineseLanguate()));
    // This is the cloud's timer id, which switchChanged hands to the delegate; the cell's own
    // m_timerIndex holds a row.
    m_timerSwitch->timerIndex = timer.timerId;
    m_timerSwitch->setOn(timer.status);
    // Setting a switch in code sends no value-changed event, so the dimming has to be refreshed
    // here.
    updateTextStatus();
    setNeedsLayout();
}

void TimerTableViewCell::setUp(const JVTimer& timer, bool, bool, bool)
{
    build();
    // The time with the repeat text on its own line; no note or operations.
    m_appendixHeight = 0;
    // The block label is not hidden in this layout, so a reused cell must have its old text
    // cleared.
    m_appendixLabel->setText("");
    m_repeatModeLabel->setHidden(false);
    m_repeatModeLabel->setText(timer.repeatString());
    m_operateLabel->setHidden(true);
    m_onTimeLabel->setText(timeText(timer, m_is24h, jv_isChineseLanguate()));
    m_timerSwitch->timerIndex = timer.timerId;
    m_timerSwitch->setOn(timer.status);
    updateTextStatus();
    setNeedsLayout();
}

// The repeat label and the block both start at y 40; they don't collide because each setUp hides
// or empties one of them. At width 375 the texts end at 303 and the switch starts at 310.
void TimerTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double width = JV_ScreenWidth();
    m_hour12Type->setFrame(CGRect::make(15, 14, 50, 20));
    m_onTimeLabel->setFrame(CGRect::make(15, 14, width - 90, 20));
    m_repeatModeLabel->setFrame(CGRect::make(18, 40, width - 90, 11));
    m_operateLabel->setFrame(CGRect::make(18, 56, width - 90, 11));
    m_appendixLabel->setFrame(CGRect::make(18, 40, width - 90, m_appendixHeight));
    CGSize natural = m_timerSwitch->sizeThatFits(CGSize {});
    m_timerSwitch->setFrame(CGRect::make(width - 65, 30, natural.width, natural.height));
    if (m_rightArrow)
        m_rightArrow->setFrame(CGRect::make(bounds().size.width - 60, 14, 7, 12));
}

void TimerTableViewCell::setEditMode(bool editing)
{
    build();
    // The arrow is made on the first call and starts transparent, so it can fade in; it has no
    // place until the requested layout pass runs.
    if (!m_rightArrow) {
        m_rightArrow = std::make_shared<UIImageView>(
            UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jx_list_arrow_goto.png"));
        m_rightArrow->setAlpha(0);
        contentView()->addSubview(m_rightArrow);
        setNeedsLayout();
    }
    if (editing) {
        jv_fadeOut(*m_timerSwitch);
        jv_fadeIn(*m_rightArrow);
    } else {
        jv_fadeIn(*m_timerSwitch);
        jv_fadeOut(*m_rightArrow);
    }
}

void TimerTableViewCell::updateTextStatus()
{
    // Callable before build: a missing switch counts as off and missing labels are skipped.
    double alpha = m_timerSwitch && m_timerSwitch->isOn() ? 1.0 : 0.7;
    for (const auto& l : { m_hour12Type, m_onTimeLabel, m_repeatModeLabel, m_operateLabel, m_appendixLabel })
        if (l)
            l->setAlpha(alpha);
}

void TimerTableViewCell::switchChanged()
{
    updateTextStatus();
    // Comes after the dimming, so a delegate that sets the switch back and refreshes the texts has
    // the last word. Once the delegate is gone, the flip changes only the row's look.
    if (auto delegate = m_delegate.lock())
        delegate->timerOnOffAt(*this, m_timerSwitch->timerIndex, m_timerSwitch->isOn());
}
