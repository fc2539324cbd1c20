#pragma once
// JVCameraPlaybackCalendar: the SD-card pages' day picker. It holds the
// dark calendar over a page and answers it from the page's presenter:
// each month shown asks the card for its recorded days (a loading message
// on the page meanwhile), only those days can be picked, and a picked
// day, once the page's recording guard agrees, becomes the presenter's
// day, which loads and plays it.
//
//   m_calendar = JVCameraPlaybackCalendar::make(presenter(), view(), guard, [..] { updateDate(); });
//   view()->addSubview(m_calendar->calendarView());
//   m_calendar->show();   // opens on the presenter's day
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "uikit/camera/calendar/JVCameraBlackCalendarView.h"

class JVCameraPresenter;

class JVCameraPlaybackCalendar : public JVCameraCalendarViewDataSource,
                                 public JVCameraCalendarViewDelegate,
                                 public std::enable_shared_from_this<JVCameraPlaybackCalendar> {
public:
    // The page's guard before a running recording is cut; it answers once.
    using Guard = std::function<void(std::function<void(bool proceed)>)>;

    // The calendar covers the page below `top` (a page under its own
    // navigation bar keeps the bar).
    static std::shared_ptr<JVCameraPlaybackCalendar> make(std::weak_ptr<JVCameraPresenter> presenter,
        std::weak_ptr<UIView> page, Guard guard, std::function<void()> dayChanged, double top = 0);

    const std::shared_ptr<JVCameraBlackCalendarView>& calendarView() const { return m_view; }
    void show();
    CGRect frameOnPage() const;

    std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t year,
        std::int64_t month, std::int64_t day) override;
    void calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month) override;
    void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month,
        std::int64_t day, const NSDate& date) override;

private:
    JVCameraPlaybackCalendar() = default;

    std::weak_ptr<JVCameraPresenter> m_presenter;
    std::weak_ptr<UIView> m_page;
    Guard m_guard;
    double m_top { 0 };
    std::function<void()> m_dayChanged;
    std::shared_ptr<JVCameraBlackCalendarView> m_view;
};
