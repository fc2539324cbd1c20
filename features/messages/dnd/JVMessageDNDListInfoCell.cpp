/*
 * Turns one period into three lines of text beside an arrow and places them by hand. When the row
 * is about to show, cellWillAppear takes the period from the row's item and passes it to setModel,
 * which builds the texts through the static helpers and asks for a new layout. initView has to run
 * first, because it creates the labels and the arrow that the other methods use unchecked.
 */
#include "features/messages/dnd/JVMessageDNDListInfoCell.h"

#include <algorithm>

#include "features/messages/center/JVMessageRepeatText.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageDNDListInfoCell);

namespace {

// The time is parsed to a date and printed again in the phone's style, so "23:00" reads "11:00 PM"
// under a US locale. The fixed POSIX locale keeps the parsing apart from the phone's own 12 or 24
// hour setting. Parser and formatter must share one time zone, or the printed hour would shift.
std::string shortTime(const std::string& time)
{
    NSDateFormatter parser;
    parser.setDateFormat("HH:mm");
    parser.setLocale(NSLocale("en_US_POSIX"));
    parser.setTimeZone(NSTimeZone::defaultTimeZone());
    auto date = parser.dateFromString(time);
    if (!date)
        return time;
    NSDateFormatter formatter;
    formatter.setDateStyle(NSDateFormatter::Style::None);
    formatter.setTimeStyle(NSDateFormatter::Style::Short);
    formatter.setLocale(NSLocale::currentLocale());
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    return formatter.stringFromDate(*date);
}

std::shared_ptr<UILabel> label(double size, int colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(JV_HexColor(colour));
    return l;
}

} // namespace

// The day word belongs to the end time only and is there in both cases: a period ending the same
// day gets the "today" word.
std::string JVMessageDNDListInfoCell::timeText(const JVDNDTimerModel& period)
{
    return shortTime(period.startTime) + "-" + jv_localized(period.endAtNextDay() ? "scene_next_day" : "scene_today")
        + shortTime(period.endTime);
}

std::string JVMessageDNDListInfoCell::deviceText(std::size_t count)
{
    return jv_localizedCount("jv_message_dnd_device_count_tip", static_cast<std::int64_t>(count));
}

void JVMessageDNDListInfoCell::initView()
{
    m_timeLabel = label(16, 0x22242C);
    m_repeatLabel = label(13, 0x81828B);
    m_deviceLabel = label(13, 0x81828B);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_grey_arrow"));
    // layoutSubviews reads the arrow's size from its bounds, so the image must have set them by
    // then.
    m_arrow->sizeToFit();
    for (const auto& v : { std::static_pointer_cast<UIView>(m_timeLabel), std::static_pointer_cast<UIView>(m_repeatLabel),
             std::static_pointer_cast<UIView>(m_deviceLabel), std::static_pointer_cast<UIView>(m_arrow) })
        contentView()->addSubview(v);
}

// A row without an item gets a default period, which clears what a reused cell showed before.
void JVMessageDNDListInfoCell::cellWillAppear()
{
    setModel(item() ? item()->rawModelAs<JVDNDTimerModel>() : JVDNDTimerModel {});
}

void JVMessageDNDListInfoCell::setModel(const JVDNDTimerModel& model)
{
    m_model = model;
    m_timeLabel->setText(timeText(model));
    m_repeatLabel->setText(message_getRepeatTipFromLoop(model.loops));
    m_deviceLabel->setText(deviceText(model.devIds.size()));
    setNeedsLayout();
}

void JVMessageDNDListInfoCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const double screen = JV_ScreenWidth();
    const double margin = screen >= 414 ? 20 : 16;
    const double width = contentView()->bounds().size.width;
    const CGSize arrow = m_arrow->bounds().size;
    // 40 is half of kHeight, which centres the arrow; a new row height needs a new value here.
    m_arrow->setFrame({ width - margin - arrow.width, 40 - arrow.height / 2, arrow.width, arrow.height });
    // With a width of 375, a margin of 16 and an arrow 8 wide, the arrow starts at 351 and the
    // text gets 351 - 20 - 16 = 315. The floor of 0 keeps a cell not yet sized from giving a
    // negative width.
    const double textWidth = std::max(0.0, m_arrow->frame().origin.x - 20 - margin);
    m_timeLabel->setFrame({ margin, 10, textWidth, 22 });
    m_repeatLabel->setFrame({ margin, 10 + 22 + 1, textWidth, 18 });
    // The lines start at 10, 33 and 52, and the last ends at 70, which leaves 10 below as above.
    m_deviceLabel->setFrame({ margin, 10 + 22 + 1 + 18 + 1, textWidth, 18 });
}
