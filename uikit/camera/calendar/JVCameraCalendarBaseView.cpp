/*
 * Runs the calendar around one piece of state, the shown month. Showing a date or pressing an
 * arrow changes that month and goes through reloadData, which retitles the view, announces the
 * month to the delegate and rebuilds the grid. The grid asks the data source about each day as its
 * cell is made, and again when a day is chosen. Wiring to the controls waits for attach, since it
 * needs a shared owner that does not exist during construction.
 */
#include "uikit/camera/calendar/JVCameraCalendarBaseView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Both show and dateOfDay go through this calendar, so splitting a date into parts and building
// one from parts use the same time zone. The current calendar stands in if the Gregorian one can't
// be had.
NSCalendar gregorian()
{
    auto calendar = NSCalendar::calendarWithIdentifier(NSCalendar::kGregorian).value_or(NSCalendar::currentCalendar());
    calendar.setTimeZone(NSTimeZone::defaultTimeZone());
    return calendar;
}

} // namespace

JVCameraCalendarBaseView::JVCameraCalendarBaseView(const CGRect& frame) : UIView(frame)
{
    // The calendar starts hidden and appears when show gets a date.
    setHidden(true);
    m_maskView = std::make_shared<UIView>();
    m_maskView->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    addSubview(m_maskView);
    m_containerView = std::make_shared<UIView>();
    m_containerView->layer()->setCornerRadius(12);
    addSubview(m_containerView);
    m_prevButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_prevButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/pps_left_arrow"), UIControlStateNormal);
    m_prevButton->setAccessibilityIdentifier("jarvo_ipc_calendar_previous");
    m_nextButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_nextButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/pps_right_arrow"), UIControlStateNormal);
    m_nextButton->setAccessibilityIdentifier("jarvo_ipc_calendar_next");
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_headerView = std::make_shared<UIView>();
    // Sunday comes first to match blankCells, which counts the empty cells from Sunday.
    for (const char* key : { "pps_day_sun", "pps_day_mon", "pps_day_tue", "pps_day_wed", "pps_day_thu", "pps_day_fri", "pps_day_sat" }) {
        auto label = std::make_shared<UILabel>();
        label->setText(jv_localized(key));
        label->setTextColor(JV_HexColor(0x909090));
        label->setFont(UIFont::systemFontOfSize(10));
        label->setTextAlignment(NSTextAlignment::Center);
        m_headerView->addSubview(label);
        m_weekdayLabels.push_back(label);
    }
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setMinimumInteritemSpacing(0);
    m_layout->setMinimumLineSpacing(4);
    m_collectionView = std::make_shared<UICollectionView>(CGRect {}, m_layout);
    m_collectionView->setBackgroundColor(UIColor::clearColor());
    m_collectionView->registerClass<JVCameraCalendarCollectionViewCell>(JVCameraCalendarCollectionViewCell::kReuseIdentifier);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_prevButton, m_titleLabel, m_nextButton, m_headerView, m_collectionView })
        m_containerView->addSubview(part);
}

// Connects the grid, arrows and background tap once. It is called from show, reloadData and
// layoutSubviews, so whichever comes first does the work. The flag matters: a second pass would
// add the arrow targets again, and one tap could then page two months.
void JVCameraCalendarBaseView::attach()
{
    if (m_attached)
        return;
    // With no shared owner yet, this returns before the flag is set, so a later call can try
    // again.
    auto weak = weak_from_this();
    if (weak.expired())
        return;
    m_attached = true;
    auto self = std::static_pointer_cast<JVCameraCalendarBaseView>(weak.lock());
    // The grid gets weak pointers because this view owns it; strong ones would form a cycle.
    m_collectionView->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    m_collectionView->setDelegate(std::weak_ptr<UICollectionViewDelegate>(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    m_prevButton->addTarget(self, [](JVCameraCalendarBaseView& s, UIControl&) { s.prevAction(); }, UIControlEventTouchUpInside);
    m_nextButton->addTarget(self, [](JVCameraCalendarBaseView& s, UIControl&) { s.nextAction(); }, UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [](JVCameraCalendarBaseView& s, UIGestureRecognizer&) { s.maskViewClicked(); });
    m_maskView->addGestureRecognizer(tap);
}

void JVCameraCalendarBaseView::show(const std::optional<NSDate>& date)
{
    if (!date)
        return;
    attach();
    setHidden(false);
    auto c = gregorian().components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, *date);
    // The day is kept along with the month, as the blank cells are counted from its weekday.
    m_month = { c.year.value_or(1970), c.month.value_or(1), c.day.value_or(1) };
    reloadData();
}

void JVCameraCalendarBaseView::hide() { setHidden(true); }

// Each call announces the month, so calling this from the delegate's month callback would recurse
// without end.
void JVCameraCalendarBaseView::reloadData()
{
    attach();
    m_titleLabel->setText(m_month.title());
    // A new title may have another width, and the arrows are placed from the title, so the parts
    // must be laid out again.
    setNeedsLayout();
    // The delegate is told before the grid reloads, so days it can supply at once are already
    // there when the cells ask for them.
    if (auto d = delegate())
        d->calendarView_didSelectYear_month(*this, m_month.year, m_month.month);
    m_collectionView->reloadData();
}

void JVCameraCalendarBaseView::prevAction()
{
    m_month = m_month.previous();
    reloadData();
}

void JVCameraCalendarBaseView::nextAction()
{
    m_month = m_month.next();
    reloadData();
}

void JVCameraCalendarBaseView::maskViewClicked() { hide(); }

// Gives midnight of the day in the shown month, or a default NSDate if the calendar can't form
// one.
NSDate JVCameraCalendarBaseView::dateOfDay(std::int64_t day) const
{
    NSDateComponents c;
    c.year = m_month.year;
    c.month = m_month.month;
    c.day = day;
    c.hour = 0;
    c.minute = 0;
    c.second = 0;
    return gregorian().dateFromComponents(c).value_or(NSDate());
}

// A data source that is gone and one that gives no answer both count as no material. The question
// is asked synchronously for each day cell, so the answer should come from data already fetched.
bool JVCameraCalendarBaseView::hasMaterial(std::int64_t day)
{
    auto source = dataSource();
    if (!source)
        return false;
    return source->calendarView_hasVideoOnYear_month_day(*this, m_month.year, m_month.month, day).value_or(false);
}

void JVCameraCalendarBaseView::layoutSubviews()
{
    UIView::layoutSubviews();
    // This wires a calendar that is laid out before show is first called.
    attach();
    placeParts();
}

long JVCameraCalendarBaseView::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_month.numberOfItems());
}

std::shared_ptr<UICollectionViewCell> JVCameraCalendarBaseView::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVCameraCalendarCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVCameraCalendarCollectionViewCell::kReuseIdentifier, path));
    if (!cell)
        return std::make_shared<JVCameraCalendarCollectionViewCell>();
    std::int64_t day = m_month.dayAtItem(path.item());
    // Cells are reused, so a blank one must clear the text, background and interaction left from
    // the day it showed before.
    if (day == 0) {
        cell->titleLabel()->setText("");
        cell->setBackgroundColor(UIColor::clearColor());
        cell->setUserInteractionEnabled(false);
        return cell;
    }
    cell->titleLabel()->setText(std::to_string(day));
    bool material = hasMaterial(day);
    cell->setUserInteractionEnabled(material);
    styleDayCell(*cell, material);
    return cell;
}

void JVCameraCalendarBaseView::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path)
{
    std::int64_t day = m_month.dayAtItem(path.item());
    // Asked again because the answer may have changed since the cell was drawn.
    if (day == 0 || !hasMaterial(day))
        return;
    // Hiding comes before the callback, so a delegate that calls show from it leaves the calendar
    // visible.
    hide();
    auto date = dateOfDay(day);
    if (auto d = delegate())
        d->calendarView_didSelectYear_month_day_date(*this, m_month.year, m_month.month, day, date);
}

std::optional<CGSize> JVCameraCalendarBaseView::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
    const NSIndexPath&)
{
    return cellSize();
}
