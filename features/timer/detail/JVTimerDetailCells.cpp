/*
 * Lays out the rows of the timer detail screen and passes their input on through blocks. The title
 * and value row computes its own height from the two texts, and its layout follows that same
 * calculation. The time wheel and the switch attach their control events on the first bind, since
 * a weak pointer to the cell is not to be had in its constructor; after that, each event calls
 * whichever block was set last. The hint row centres its text on every layout pass.
 */
#include "features/timer/detail/JVTimerDetailCells.h"

#include <algorithm>

#include "foundation/date/NSTimeZoneJVHelpers.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTimerCommonTableViewCell);
JV_REGISTER_CLASS(JVTimerDatePickerTableViewCell);
JV_REGISTER_CLASS(JVTimerSwitchTableViewCell);
JV_REGISTER_CLASS(JVTimerTipTableViewCell);

namespace {

UIFontPtr leftFont() { return UIFont::systemFontOfSize(17); }
UIFontPtr rightFont() { return UIFont::systemFontOfSize(15); }

CGSize measure(const std::string& text, const UIFontPtr& font, CGSize within)
{
    return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, font, within, NSLineBreakMode::ByWordWrapping);
}

// The POSIX locale keeps "HH" at 24 hours and the digits plain whatever the phone's region or
// 12-hour setting. Without a zone the formatter keeps its own.
void configure(NSDateFormatter& formatter, const std::string& pattern, const std::optional<NSTimeZone>& zone)
{
    formatter.setDateFormat(pattern);
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    if (zone)
        formatter.setTimeZone(*zone);
}

} // namespace

JVTimerCommonTableViewCell::JVTimerCommonTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_leftLabel = std::make_shared<UILabel>();
    m_leftLabel->setFont(leftFont());
    m_leftLabel->setTextColor(UIColor::colorWithHex(0x22242C));
    m_leftLabel->setNumberOfLines(0);
    m_rightLabel = std::make_shared<UILabel>();
    m_rightLabel->setFont(rightFont());
    m_rightLabel->setTextColor(UIColor::colorWithHex(0xA2A3AA));
    m_rightLabel->setNumberOfLines(0);
    m_rightArrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jx_list_arrow_goto.png"));
    contentView()->addSubview(m_leftLabel);
    contentView()->addSubview(m_rightLabel);
    contentView()->addSubview(m_rightArrow);
}

// Measures both texts on one line first. On a screen 375 wide, a title 100 wide leaves 375 - 100 -
// 80 = 195: a value of 180 stays beside it and the row is 44, one of 200 goes below.
double JVTimerCommonTableViewCell::cellHeightWithLeft(const std::string& left, const std::string& right)
{
    double width = JV_ScreenWidth();
    CGSize l = measure(left, leftFont(), CGSize { 2000, 22 });
    double rw = measure(right, rightFont(), CGSize { 2000, 22 }).width;
    if (rw <= width - l.width - 80)
        return 44;
    double hL = measure(left, rightFont(), CGSize { width - 80, 20000 }).height;
    double hR = measure(right, rightFont(), CGSize { width - 80, 20000 }).height;
    // The title's one-line margin, (44 - l.height) / 2, is used three times: above the title,
    // between the texts and below the value. With l.height 20, hL 18 and hR 36 that is 24 * 1.5 +
    // 54 = 90.
    return (44 - l.height) * 1.5 + hL + hR;
}

void JVTimerCommonTableViewCell::setDataWithLeft(const std::string& left, const std::string& right)
{
    m_leftLabel->setText(left);
    m_rightLabel->setText(right);
    double width = JV_ScreenWidth();
    // Uses the function that also gives the table its row height, so frames and row agree as long
    // as both get the same texts.
    double h = cellHeightWithLeft(left, right);
    CGSize arrow = m_rightArrow->image() ? m_rightArrow->image()->size() : CGSize {};
    m_rightArrow->setFrame(CGRect::make(width - 15 - arrow.width, (h - arrow.height) / 2, arrow.width, arrow.height));
    CGSize l = measure(left, leftFont(), CGSize { 2000, 22 });
    // An exact comparison works because the one-line case returns the literal 44.
    if (h == 44) {
        m_leftLabel->setFrame(CGRect::make(15, (44 - l.height) / 2, l.width, l.height));
        double rh = measure(right, rightFont(), CGSize { 2000, 22 }).height;
        double x = 15 + l.width;
        m_rightLabel->setTextAlignment(NSTextAlignment::Right);
        // The value takes what lies between title and arrow. With a width of 375, a title of 100
        // and an arrow of 8, x is 115 and the width 375 - 115 - 8 - 25 = 227. The max keeps a very
        // long title from giving a negative width.
        m_rightLabel->setFrame(CGRect::make(x, (44 - rh) / 2, std::max(0.0, width - x - arrow.width - 25), rh));
        return;
    }
    double hL = measure(left, rightFont(), CGSize { width - 80, 20000 }).height;
    m_leftLabel->setFrame(CGRect::make(15, (44 - l.height) / 2, width - 80, hL));
    CGSize r = measure(right, rightFont(), CGSize { width - 80, 20000 });
    m_rightLabel->setTextAlignment(NSTextAlignment::Left);
    // With l.height 20 and hL 18 the title runs from 12 to 30 and the value starts at 44 - 20 + 18
    // = 42, again 12 further down.
    m_rightLabel->setFrame(CGRect::make(15, 44 - l.height + hL, r.width, r.height));
}

JVTimerDatePickerTableViewCell::JVTimerDatePickerTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_datePicker = std::make_shared<UIDatePicker>(CGRect::make(15, 0, JV_ScreenWidth() - 30, 200));
    m_datePicker->setDatePickerMode(UIDatePickerMode::Time);
    m_datePicker->setAccessibilityIdentifier("timer_time_picker");
    contentView()->addSubview(m_datePicker);
}

// Set the time block before calling this: with an empty time the block is called from in here, and
// a block set later would miss that first value.
void JVTimerDatePickerTableViewCell::bindTimezonId(const std::string& zoneId, const std::string& time)
{
    // Wired here, not when made: the cell is owned only once it is made.
    if (!m_wired) {
        // Tables reuse cells and bind them again; a second target would report each turn of the
        // wheel twice.
        m_wired = true;
        std::weak_ptr<JVTimerDatePickerTableViewCell> weak = weakFromThis<JVTimerDatePickerTableViewCell>();
        m_datePicker->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->datePickerValueChanged();
        }, UIControlEventValueChanged);
    }
    // An empty or unknown zone name ends up as the default zone below.
    auto zone = zoneId.empty() ? std::nullopt : NSTimeZone::timeZoneWithName(zoneId);
    NSCalendar calendar = NSCalendar::currentCalendar();
    calendar.setTimeZone(zone.value_or(NSTimeZone::defaultTimeZone()));
    // The calendar also carries the zone to datePickerValueChanged, which reads it back from the
    // picker.
    m_datePicker->setCalendar(calendar);
    NSDateFormatter formatter;
    // Formatter and wheel must share one zone. "07:30" parsed in one and shown in another would
    // appear shifted by the difference between them.
    configure(formatter, "HH:mm", calendar.timeZone());
    std::string shown = time;
    if (shown.empty()) {
        shown = formatter.stringFromDate(NSDate::now());
        if (m_timeChangeBlock)
            m_timeChangeBlock(shown);
    }
    // A text that does not parse as "HH:mm" leaves the wheel where it was.
    if (auto date = formatter.dateFromString(shown))
        m_datePicker->setDate(*date);
}

void JVTimerDatePickerTableViewCell::datePickerValueChanged()
{
    NSDateFormatter formatter;
    // The pattern gives, for example, "19:05 PM"; the cut at the first blank leaves "19:05", the
    // form the time block expects.
    configure(formatter, "HH:mm a", m_datePicker->calendar().timeZone());
    auto text = formatter.stringFromDate(m_datePicker->date());
    if (auto blank = text.find(' '); blank != std::string::npos)
        text = text.substr(0, blank);
    if (m_timeChangeBlock)
        m_timeChangeBlock(text);
}

JVTimerSwitchTableViewCell::JVTimerSwitchTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_leftLabel = std::make_shared<UILabel>();
    m_leftLabel->setFrame(CGRect::make(15, 0, 300, 44));
    m_leftLabel->setFont(UIFont::systemFontOfSize(17));
    m_leftLabel->setTextColor(UIColor::colorWithHex(0x22242C));
    m_leftLabel->setText(jv_localized("jv_timer_success_notification"));
    contentView()->addSubview(m_leftLabel);
    m_switchButton = std::make_shared<UISwitch>();
    // The switch chooses its own size; the frame then puts it 15 from the right edge and centres
    // it in the 44 high row.
    CGSize natural = m_switchButton->sizeThatFits(CGSize {});
    m_switchButton->setFrame(
        CGRect::make(JV_ScreenWidth() - 15 - natural.width, (44 - natural.height) / 2, natural.width, natural.height));
    m_switchButton->setAccessibilityIdentifier("timer_push_switch");
    contentView()->addSubview(m_switchButton);
}

// Attaches the event once, on the first call, for the same ownership reason as the time wheel.
// Until then, turning the switch reaches no block.
void JVTimerSwitchTableViewCell::setOn(bool on)
{
    if (!m_wired) {
        m_wired = true;
        std::weak_ptr<JVTimerSwitchTableViewCell> weak = weakFromThis<JVTimerSwitchTableViewCell>();
        m_switchButton->addTarget([weak](UIControl&) {
            // The block is looked up when the event fires, so a reused cell calls the one set for
            // its present row.
            if (auto self = weak.lock(); self && self->m_switchBlock)
                self->m_switchBlock(self->m_switchButton->isOn());
        }, UIControlEventValueChanged);
    }
    m_switchButton->setOn(on, false);
}

JVTimerTipTableViewCell::JVTimerTipTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));
    m_tipLabel = std::make_shared<UILabel>();
    m_tipLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipLabel->setFont(UIFont::systemFontOfSize(16));
    m_tipLabel->setTextColor(UIColor::colorWithHex(0x262626));
    // A long hint wraps inside the row rather than running off the screen.
    m_tipLabel->setNumberOfLines(2);
    // The text is a fixed pattern with one slot, never a format.
    std::string text = jv_localized("jv_jx_timer_zone_remian");
    // Puts the default zone's GMT offset in place of the first "%@", two characters long. A
    // translation without the slot is shown as it is.
    if (auto slot = text.find("%@"); slot != std::string::npos)
        text.replace(slot, 2, jv_timeDifferenceWithGMT(NSTimeZone::defaultTimeZone()));
    m_tipLabel->setText(text);
    contentView()->addSubview(m_tipLabel);
}

// Replaces the whole text from the constructor. The new text has another size, so a layout pass
// must centre it again.
void JVTimerTipTableViewCell::bindTipText(const std::string& text)
{
    m_tipLabel->setText(text);
    setNeedsLayout();
}

void JVTimerTipTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    // Leaves at least 15 free on each side. In a 375 by 44 row the label gets at most 345; a text
    // of 200 by 20 lands at x 87.5 and y 12. The limits below hold even if the label asks for more
    // than it was offered.
    CGSize size = m_tipLabel->sizeThatFits(CGSize { std::max(0.0, bounds.size.width - 30), bounds.size.height });
    size.width = std::min(size.width, std::max(0.0, bounds.size.width - 30));
    size.height = std::min(size.height, bounds.size.height);
    m_tipLabel->setFrame(CGRect::make((bounds.size.width - size.width) / 2, (bounds.size.height - size.height) / 2,
        size.width, size.height));
}
