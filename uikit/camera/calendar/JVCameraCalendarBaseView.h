#pragma once
// What the two recording-day calendars share: the month they stand on, the
// seven-column grid of blank cells and days (Sunday first), the month
// arrows, the dimmed background, and the questions to the data source.
// Only days the data source says have material can be chosen; choosing one
// hides the calendar and delivers the start of that day in the device's
// time zone. Subclasses give the look and the placement.
//
// Contract with the page: answer didSelectYear_month by fetching that
// month's days and, when they arrive, reload collectionView() (reloadData
// would announce the month again).

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/camera/calendar/JVCameraCalendarMonth.h"

class JVCameraCalendarBaseView;
class JVCameraCalendarCollectionViewCell;

class JVCameraCalendarViewDataSource {
public:
    virtual ~JVCameraCalendarViewDataSource() = default;
    // nullopt: not answered (then no day has material).
    virtual std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView& calendar, std::int64_t year,
        std::int64_t month, std::int64_t day)
    {
        (void)calendar, (void)year, (void)month, (void)day;
        return std::nullopt;
    }
};
using JVCameraBlackCalendarViewDataSource = JVCameraCalendarViewDataSource;

class JVCameraCalendarViewDelegate {
public:
    virtual ~JVCameraCalendarViewDelegate() = default;
    virtual void calendarView_didSelectYear_month(JVCameraCalendarBaseView& calendar, std::int64_t year, std::int64_t month)
    {
        (void)calendar, (void)year, (void)month;
    }
    virtual void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView& calendar, std::int64_t year, std::int64_t month,
        std::int64_t day, const NSDate& date)
    {
        (void)calendar, (void)year, (void)month, (void)day, (void)date;
    }
    // The dark calendar only.
    virtual void calendarViewDismissByTapBlackArea(JVCameraCalendarBaseView& calendar) { (void)calendar; }
};
using JVCameraBlackCalendarViewDelegate = JVCameraCalendarViewDelegate;

class JVCameraCalendarBaseView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVCameraCalendarBaseView, UIView)
public:
    explicit JVCameraCalendarBaseView(const CGRect& frame);

    std::shared_ptr<JVCameraCalendarViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraCalendarViewDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<JVCameraCalendarViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<JVCameraCalendarViewDataSource> d) { m_dataSource = std::move(d); }

    // Nothing without a date; otherwise shows the month of the date.
    void show(const std::optional<NSDate>& date);
    void hide();
    void reloadData();
    void prevAction();
    void nextAction();
    virtual void maskViewClicked();

    const JVCameraCalendarMonth& month() const { return m_month; }
    std::shared_ptr<UICollectionView> collectionView() const { return m_collectionView; }
    std::shared_ptr<UIView> maskView() const { return m_maskView; }
    std::shared_ptr<UIView> containerView() const { return m_containerView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIButton> prevButton() const { return m_prevButton; }
    std::shared_ptr<UIButton> nextButton() const { return m_nextButton; }
    std::shared_ptr<UIView> headerView() const { return m_headerView; }
    const std::vector<std::shared_ptr<UILabel>>& weekdayLabels() const { return m_weekdayLabels; }
    // The start of a day of the shown month in the device's time zone.
    NSDate dateOfDay(std::int64_t day) const;

    void layoutSubviews() override;

    // UICollectionViewDataSource / delegate
    long collectionView_numberOfItemsInSection(UICollectionView& view, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view, const NSIndexPath& path) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& path) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& path) override;

protected:
    // The look of one day cell, with or without material.
    virtual void styleDayCell(JVCameraCalendarCollectionViewCell& cell, bool hasMaterial) = 0;
    virtual CGSize cellSize() const = 0;
    virtual void placeParts() = 0;
    void attach();

    std::shared_ptr<UIView> m_maskView;
    std::shared_ptr<UIView> m_containerView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_prevButton;
    std::shared_ptr<UIButton> m_nextButton;
    std::shared_ptr<UIView> m_headerView;
    std::vector<std::shared_ptr<UILabel>> m_weekdayLabels;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_collectionView;

private:
    bool hasMaterial(std::int64_t day);

    JVCameraCalendarMonth m_month;
    std::weak_ptr<JVCameraCalendarViewDelegate> m_delegate;
    std::weak_ptr<JVCameraCalendarViewDataSource> m_dataSource;
    bool m_attached { false };
};
