/*
 * Keeps a start and an end as "HH:mm" strings and derives the labels and both wheels from them. A
 * row arrives through cellWillAppear and setStartTime_endTime; a turned wheel comes back through
 * wheelTurned, which rewrites one string, redraws the labels and tells the delegate. textsFor and
 * isNextDay work on their arguments alone, so the wording can be checked without a cell. initView
 * has to run first, as the other steps use its labels and pickers unchecked.
 */
#include "features/messages/dnd/JVMessageDNDTimerCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVMessageDNDTimerCell);

namespace {

// Gives no value when the formatter cannot read the text. The time zone has to match the one in
// written(), or a time would shift on its way through a wheel.
std::optional<NSDate> parsed(const std::string& time, const char* locale)
{
    NSDateFormatter formatter;
    formatter.setDateFormat("HH:mm");
    formatter.setLocale(NSLocale(locale));
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    return formatter.dateFromString(time);
}

// The way back from a wheel's date to the stored form. The fixed locale keeps the user's region
// out of the digits, which parsed() must be able to read again.
std::string written(const NSDate& date)
{
    NSDateFormatter formatter;
    formatter.setDateFormat("HH:mm");
    formatter.setLocale(NSLocale("en_GB"));
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    return formatter.stringFromDate(date);
}

// "11:00 PM" as {"11:00", "PM"}: the time, then the part of the day.
std::pair<std::string, std::string> twelveHour(const std::string& time)
{
    auto date = parsed(time, "en_US_POSIX");
    // Text that is not a time goes to the big label unchanged, with no part of the day.
    if (!date)
        return { time, "" };
    NSDateFormatter formatter;
    formatter.setDateFormat("h:mm aa");
    // The user's own locale, unlike in parsed(), so the part of the day comes out in their
    // language.
    formatter.setLocale(NSLocale::currentLocale());
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    std::string text = formatter.stringFromDate(*date);
    auto space = text.find(' ');
    // A locale may write the time with no plain space; the whole text then stays in the big label.
    if (space == std::string::npos)
        return { text, "" };
    // Takes the second word alone. For "11:00 PM" the space is at 5 and no other follows, so the
    // count comes out huge and substr stops at the end of the text: "PM".
    return { text.substr(0, space), text.substr(space + 1, text.find(' ', space + 1) - space - 1) };
}

std::shared_ptr<UILabel> label(UIFontPtr font, int colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(std::move(font));
    l->setTextColor(JV_HexColor(colour));
    l->setTextAlignment(NSTextAlignment::Center);
    return l;
}

UIFontPtr bigTimeFont()
{
    // A missing face gives null, and the bold system font of the same size steps in.
    if (auto din = UIFont::fontWithName("DINAlternate-Bold", 28))
        return din;
    return UIFont::boldSystemFontOfSize(28);
}

std::shared_ptr<UIView> line(int colour)
{
    auto v = std::make_shared<UIView>();
    v->setBackgroundColor(JV_HexColor(colour));
    return v;
}

} // namespace

JVMessageDNDTimerCell::~JVMessageDNDTimerCell()
{
    // A cell that never ran initView has nothing registered to remove.
    if (m_observing)
        NSNotificationCenter::defaultCenter().removeObserver(this);
}

bool JVMessageDNDTimerCell::isNextDay(const std::string& startTime, const std::string& endTime)
{
    auto start = parsed(startTime, "en_US_POSIX");
    auto end = parsed(endTime, "en_US_POSIX");
    // A time that cannot be read counts as the same day.
    if (!start || !end)
        return false;
    // Minutes since midnight, so the date the parser fills in plays no part: 22:00 to 07:00
    // compares 420 with 1320 and is the next day. Equal times are the same day.
    auto hm = [](const NSDate& d) { return jv_hour(d) * 60 + jv_minute(d); };
    return hm(*end) < hm(*start);
}

// The day word travels in endTop. On a 12-hour clock in English, "22:00" and "07:00" give "10:00",
// "PM", "7:00" and the next-day word followed by "AM".
JVMessageDNDTimerCell::Texts JVMessageDNDTimerCell::textsFor(const std::string& startTime, const std::string& endTime,
    bool twentyFourHours)
{
    std::string day = jv_localized(isNextDay(startTime, endTime) ? "scene_next_day" : "scene_today");
    // The words may carry a space of their own, or be empty.
    while (!day.empty() && day.back() == ' ')
        day.pop_back();
    if (twentyFourHours)
        return { startTime, "", endTime, day };
    auto [start, startPart] = twelveHour(startTime);
    auto [end, endPart] = twelveHour(endTime);
    // The joining space goes in only when both words are there, so the label never gets a stray
    // one.
    return { start, startPart, end, day.empty() || endPart.empty() ? day + endPart : day + " " + endPart };
}

NSAttributedString JVMessageDNDTimerCell::styledTime(const std::string& time)
{
    NSAttributedString text(time);
    auto colon = time.find(':');
    // Only a text with exactly one colon is styled; in "08:00" the range is one character at index
    // 2.
    if (colon == std::string::npos || time.find(':', colon + 1) != std::string::npos)
        return text;
    // Times are ASCII digits, so a byte offset is a UTF-16 index here.
    text.addAttributes({ .font = UIFont::boldSystemFontOfSize(28), .baselineOffset = 3.0 }, { colon, 1 });
    return text;
}

void JVMessageDNDTimerCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_leftTimeLabel = label(bigTimeFont(), 0x333333);
    m_leftTimeTopLabel = label(UIFont::boldSystemFontOfSize(11), 0x22242C);
    m_leftSubTitle = label(UIFont::systemFontOfSize(14), 0x999999);
    m_leftSubTitle->setText(jv_localized("scene_start_time"));
    m_centerLine = line(0x999999);
    m_rightTimeLabel = label(bigTimeFont(), 0x333333);
    m_rightTimeTopLabel = label(UIFont::boldSystemFontOfSize(11), 0x22242C);
    m_rightTimeTopLabel->setAccessibilityIdentifier("dnd_end_day");
    m_rightSubTitle = label(UIFont::systemFontOfSize(14), 0x999999);
    m_rightSubTitle->setText(jv_localized("scene_end_time"));
    m_leftTimeLabel->setAccessibilityIdentifier("dnd_start_time");
    m_rightTimeLabel->setAccessibilityIdentifier("dnd_end_time");
    // The cell owns the pickers and they hold these closures, so a strong pointer would keep the
    // cell alive for good.
    std::weak_ptr<JVMessageDNDTimerCell> weak = weakFromThis<JVMessageDNDTimerCell>();
    for (bool end : { false, true }) {
        auto picker = std::make_shared<UIDatePicker>();
        picker->setDatePickerMode(UIDatePickerMode::Time);
        picker->setAccessibilityIdentifier(end ? "info_choose_time_end" : "info_choose_time_start");
        picker->addTarget([weak, end](UIControl&) {
            if (auto self = weak.lock())
                self->wheelTurned(end);
        }, UIControlEventValueChanged);
        (end ? m_rightPicker : m_leftPicker) = picker;
    }
    m_pickerTopLine = line(0xD8D8D8);
    m_pickerBottomLine = line(0xD8D8D8);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_leftTimeLabel, m_leftTimeTopLabel, m_leftSubTitle,
             m_centerLine, m_rightTimeLabel, m_rightTimeTopLabel, m_rightSubTitle, m_leftPicker, m_rightPicker,
             m_pickerTopLine, m_pickerBottomLine })
        content->addSubview(v);
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), UIApplicationWillEnterForegroundNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->updateLabels();
        });
    m_observing = true;
}

void JVMessageDNDTimerCell::cellWillAppear()
{
    // Without an item the cell keeps its former times and delegate.
    if (!item())
        return;
    Row row = item()->rawModelAs<Row>();
    // The row's delegate replaces one given earlier through setDelegate, even when the row carries
    // none.
    m_delegate = row.delegate;
    setStartTime_endTime(row.startTime, row.endTime);
}

void JVMessageDNDTimerCell::setStartTime_endTime(const std::string& startTime, const std::string& endTime)
{
    // Stored as given, even if unreadable: the labels then show the raw text and the wheel stays
    // where it was.
    m_startTime = startTime;
    m_endTime = endTime;
    if (auto d = parsed(startTime, "en_GB"))
        m_leftPicker->setDate(*d);
    if (auto d = parsed(endTime, "en_GB"))
        m_rightPicker->setDate(*d);
    updateLabels();
}

// Only the side that turned is rewritten; the other keeps its string, and the delegate gets both.
void JVMessageDNDTimerCell::wheelTurned(bool end)
{
    (end ? m_endTime : m_startTime) = written((end ? m_rightPicker : m_leftPicker)->date());
    updateLabels();
    if (auto delegate = m_delegate.lock())
        delegate->timerChanged(m_startTime, m_endTime);
}

void JVMessageDNDTimerCell::updateLabels()
{
    Texts texts = textsFor(m_startTime, m_endTime, JV_Is24HourClock());
    m_leftTimeLabel->setAttributedText(styledTime(texts.startTime));
    m_rightTimeLabel->setAttributedText(styledTime(texts.endTime));
    m_leftTimeTopLabel->setText(texts.startTop);
    m_rightTimeTopLabel->setText(texts.endTop);
    // The time labels are as wide as their text, so new text needs a new layout.
    setNeedsLayout();
}

void JVMessageDNDTimerCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // The order below matters: the time labels are placed first, and the small labels, the wheels
    // and the lines each read frames set before them.
    const double w = JV_ScreenWidth();
    auto centreAt = [](UIView& v, double cx, double y, CGSize size) { v.setFrame({ cx - size.width / 2, y, size.width, size.height }); };
    // Without the narrow DIN face a 24-hour "08:00" is wider than 84; it
    // grows to its text rather than losing its minutes.
    auto timeSize = [](const UILabel& l) { return CGSize { std::max(84.0, std::ceil(l.sizeThatFits({ 1e4, 32 }).width)), 32 }; };
    centreAt(*m_leftTimeLabel, w * 0.25, 47, timeSize(*m_leftTimeLabel));
    centreAt(*m_rightTimeLabel, w * 0.75, 47, timeSize(*m_rightTimeLabel));
    for (auto [top, time] : { std::pair { m_leftTimeTopLabel, m_leftTimeLabel }, std::pair { m_rightTimeTopLabel, m_rightTimeLabel } }) {
        CGSize size = top->sizeThatFits({ w, 20 });
        CGRect t = time->frame();
        centreAt(*top, t.midX(), t.origin.y - size.height, size);
    }
    for (auto [sub, time] : { std::pair { m_leftSubTitle, m_leftTimeLabel }, std::pair { m_rightSubTitle, m_rightTimeLabel } }) {
        CGSize size = sub->sizeThatFits({ w, 20 });
        CGRect t = time->frame();
        centreAt(*sub, t.midX(), t.maxY() + 6, size);
    }
    CGRect startLabel = m_leftTimeLabel->frame();
    m_centerLine->setFrame({ w * 0.5 - 12, startLabel.midY() - 1, 24, 2 });
    // On a screen 375 wide this is 165.8, so wheels centred at 93.75 and 281.25 leave about 22
    // between them.
    const double wheelWidth = (w * 0.575 + 116) / 2;
    centreAt(*m_leftPicker, startLabel.midX(), m_leftSubTitle->frame().maxY() + 28, { wheelWidth, 124 });
    centreAt(*m_rightPicker, m_rightTimeLabel->frame().midX(), m_rightSubTitle->frame().maxY() + 28, { wheelWidth, 124 });
    const double lineWidth = m_rightPicker->frame().maxX();
    const double wheelMid = m_leftPicker->frame().midY();
    // The two lines sit 35 apart around the wheels' middle; the extra 0.5 centres each 1-high line
    // on its position.
    centreAt(*m_pickerTopLine, w * 0.5, wheelMid - 17.5 - 0.5, { lineWidth, 1 });
    centreAt(*m_pickerBottomLine, w * 0.5, wheelMid + 17.5 - 0.5, { lineWidth, 1 });
}
