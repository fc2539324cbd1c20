/*
 * Stands between a calendar view and the presenter, answering the view's questions and passing its
 * selections on. A selected month starts a fetch of its recorded days, and the reply reloads the
 * grid so that its cells can ask again which days have video. A selected day goes through the
 * guard before it reaches the presenter and the day-changed callback. The presenter and page are
 * held weakly, so each entry point checks that they still exist.
 */
#include "features/camera/live/playback/JVCameraPlaybackCalendar.h"

#include <algorithm>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "uikit/core/JXProgressUtils.h"

std::shared_ptr<JVCameraPlaybackCalendar> JVCameraPlaybackCalendar::make(std::weak_ptr<JVCameraPresenter> presenter,
    std::weak_ptr<UIView> page, Guard guard, std::function<void()> dayChanged, double top)
{
    // The constructor is private, out of reach of std::make_shared. The shared owner must exist
    // before the view gets its data source and delegate, since the callbacks use
    // shared_from_this().
    std::shared_ptr<JVCameraPlaybackCalendar> calendar(new JVCameraPlaybackCalendar());
    calendar->m_presenter = std::move(presenter);
    calendar->m_page = std::move(page);
    calendar->m_guard = std::move(guard);
    calendar->m_dayChanged = std::move(dayChanged);
    calendar->m_top = top;
    // frameOnPage() reads m_page and m_top, so both are set before this.
    calendar->m_view = std::make_shared<JVCameraBlackCalendarView>(calendar->frameOnPage(), false);
    calendar->m_view->setDataSource(calendar);
    calendar->m_view->setDelegate(calendar);
    calendar->m_view->setHidden(true);
    return calendar;
}

CGRect JVCameraPlaybackCalendar::frameOnPage() const
{
    auto page = m_page.lock();
    if (!page)
        return {};
    CGRect bounds = page->bounds();
    // A page 375 by 667 with m_top 64 gives a calendar 603 high; a page shorter than m_top gives
    // height 0, not a negative one.
    return { 0, m_top, bounds.size.width, std::max(0.0, bounds.size.height - m_top) };
}

void JVCameraPlaybackCalendar::show()
{
    auto presenter = m_presenter.lock();
    if (!presenter)
        return;
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd");
    // The page may have changed size since the last showing. With the page gone the old frame
    // stays, as frameOnPage() would return an empty one.
    if (m_page.lock())
        m_view->setFrame(frameOnPage());
    m_view->show(formatter.dateFromString(presenter->playbackDate()));
}

std::optional<bool> JVCameraPlaybackCalendar::calendarView_hasVideoOnYear_month_day(
    JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month, std::int64_t day)
{
    auto presenter = m_presenter.lock();
    // Without a presenter the answer is a definite false, not an empty optional.
    return presenter && presenter->containsDate(year, month, day);
}

void JVCameraPlaybackCalendar::calendarView_didSelectYear_month(
    JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month)
{
    auto presenter = m_presenter.lock();
    auto page = m_page.lock();
    if (!presenter || !page)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), page);
    // Held weakly, so a pending reply does not keep the calendar alive.
    std::weak_ptr<JVCameraPlaybackCalendar> weak = shared_from_this();
    presenter->getPlaybackDaysWithYear(year, month, [weak](const std::optional<NSError>&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto shown = self->m_page.lock())
            JXProgressUtils::hideHUDForView(shown, false);
        if (auto grid = self->m_view->collectionView())
            grid->reloadData();
    });
}

void JVCameraPlaybackCalendar::calendarView_didSelectYear_month_day_date(
    JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month, std::int64_t day, const NSDate&)
{
    // Hidden before the guard is asked, so a refusal leaves the calendar closed and the day
    // unchanged.
    m_view->hide();
    std::weak_ptr<JVCameraPlaybackCalendar> weak = shared_from_this();
    m_guard([weak, year, month, day](bool proceed) {
        auto self = weak.lock();
        if (!self || !proceed)
            return;
        // The day changes first, so that m_dayChanged finds the presenter already on it.
        if (auto presenter = self->m_presenter.lock())
            presenter->changeDate(year, month, day);
        if (self->m_dayChanged)
            self->m_dayChanged();
    });
}
