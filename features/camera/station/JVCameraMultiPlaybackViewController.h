#pragma once
// JVCameraMultiPlaybackViewController: the SD-card recordings of a base
// station's channels side by side, one chosen day and one shared clock.
// Under the players (four or one to a page, a double tap swaps) lie the
// day's date (a dark calendar), one time bar per channel of the page
// under one cursor, and snapshot, pause and record for the selected
// channel.
//
//   auto page = std::make_shared<JVCameraMultiPlaybackViewController>();
//   page->setDeviceList(channels);
//   nav->pushViewController(page, true);
//
// Only the page's channels connect, list their day and play. The clock
// stands still until a drag of the time bars picks a time; each second it
// then moves on and restarts, at its time, every channel that is idle or
// has played its period out. A channel with nothing at that time stops.
// Leaving stops every channel and the clock; coming back makes the clock
// again as it was. A day's listing that answers after another day was
// chosen is dropped.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/grid/JVCameraMultiPlayerView.h"
#include "features/camera/grid/JVCameraPlayView.h"
#include "features/camera/station/JVMultiPlaybackRules.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSDate.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/camera/calendar/JVCameraBlackCalendarView.h"
#include "uikit/camera/timeline/JVCameraMultiTimeLineView.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartDeviceModel;
class NSTimer;

class JVCameraMultiPlaybackViewController : public JXBaseViewController,
                                            public JarvoSmartCameraObserver,
                                            public JVCameraNewStatusViewDelegate,
                                            public JVCameraMultiPlayerViewDelegate,
                                            public JVCameraMultiTimeLineDataSource,
                                            public JVCameraMultiTimeLineDelegate,
                                            public JVCameraCalendarViewDataSource,
                                            public JVCameraCalendarViewDelegate,
                                            public JVNavigationBarScreenProtocol {
    JV_CLASS(JVCameraMultiPlaybackViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    using Range = JVMultiPlaybackRules::Range;
    static constexpr double kTick = 1.0;
    static constexpr long kTimeBars = 4;
    static constexpr double kDateHeight = 53, kTimeLineHeight = 215;
    enum Slot : long { kSnapshot = 0, kPause = 1, kRecord = 2 };

    JVCameraMultiPlaybackViewController();
    ~JVCameraMultiPlaybackViewController() override;

    // Before the view loads: the channels, in display order.
    void setDeviceList(const Devices& devices);
    void reloadCamera();

    std::shared_ptr<JarvoSmartCamera> cameraAtIndex(long index) const;
    std::shared_ptr<JVCameraPlayView> playViewAtIndex(long index) const;
    std::shared_ptr<UILabel> nameLabelAtIndex(long index) const;
    std::vector<std::shared_ptr<JarvoSmartCamera>> camerasAtPage(std::size_t page) const;
    Range visibleRange() const;
    bool isVisibleForIndex(std::size_t index) const { return visibleRange().contains(index); }

    // Channel work.
    void loadDataAtRange(Range range);
    void connectCameraAtIndex(std::size_t index, std::function<void(bool)> complete);
    void requestTimesliceWithDate(const NSDate& date, std::size_t index, std::function<void(bool)> complete);
    void startPlayWithTime_forRange(std::int64_t time, Range range, bool seek);
    void startPlayWithTime_atIndex(std::int64_t time, std::size_t index, bool seek);
    void stopForPage(std::size_t page);
    void stopAll();
    static std::int64_t beginTimeForDate(const NSDate& date);
    void updateDate(const NSDate& date);

    // Controls.
    void snapAction();
    void pauseAction();
    void resumeAction();
    // Pauses or resumes every camera of the page; each answer sets the clock.
    void setPagePaused(bool paused);
    void recordAction();
    // Runs `allowed` once the photo library may be written (asking first).
    void checkPhotoPermision(std::function<void()> allowed);
    void dateButtonAction();
    void timeLineTimerAction();
    void pickCameraAtIndex(std::size_t index);
    void selectItemAtIndex(std::size_t index);
    void scrollToPage(std::size_t page);

    // State, for tests.
    const Devices& deviceList() const { return m_deviceList; }
    const std::vector<std::shared_ptr<JarvoSmartCamera>>& cameraList() const { return m_cameraList; }
    std::size_t pageSize() const { return m_pageSize; }
    std::size_t currentPage() const { return m_currentPage; }
    std::size_t selectedIndex() const { return m_selectedIndex; }
    std::int64_t currentDayStartTime() const { return m_dayStart; }
    std::int64_t timeInterval() const { return m_timeInterval; }
    bool isClockRunning() const { return m_clockRunning; }
    bool isPaused() const { return m_paused; }
    // The stored list of a channel's day; nil when none is stored.
    Value timeslicesOf(const std::string& devId) const;
    const std::shared_ptr<JVCameraMultiPlayerView>& playerView() const { return m_players; }
    std::shared_ptr<UICollectionView> gridView() const { return m_players ? m_players->collectionView() : nullptr; }
    const std::shared_ptr<UIButton>& dateButton() const { return m_dateButton; }
    const std::shared_ptr<JVCameraMultiTimeLineView>& timeLineView() const { return m_timeLine; }
    const std::shared_ptr<JVCameraBlackCalendarView>& calendarView() const { return m_calendar; }
    const std::shared_ptr<JVCameraControlBar>& controlBar() const { return m_controlBar; }

    // View controller.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Camera observer.
    void cameraDidDisconnected(JarvoSmartCamera& camera) override;
    // Status overlay: the retry of a failed channel.
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView& view, std::uint64_t status) override;
    // The players: a tap selects, a double tap swaps four and one to a
    // page, a swipe to another page plays that page.
    bool respondsTo(JVCameraMultiPlayerViewDelegate::Operation) const override { return true; }
    void multiPlayerView_didDoubleClickItemAtIndexPath(JVCameraMultiPlayerView& view, const NSIndexPath& indexPath) override;
    void multiPlayerView_didSelectItemAtIndexPath(JVCameraMultiPlayerView& view, const NSIndexPath& indexPath) override;
    void multiPlayerView_didScrollToPage_fromPage(JVCameraMultiPlayerView& view, std::size_t page, std::size_t from) override;
    // The time bars.
    std::optional<long> numOfTimeLineForCameraMultiTimeLineView(JVCameraMultiTimeLineView& view) override;
    std::optional<JVCameraTimeLineSources> cameraMultiTimeLineView_dataForTimeLineAtIndex(JVCameraMultiTimeLineView& view,
        long index) override;
    void cameraMultiTimeLineViewWillBeginDraging(JVCameraMultiTimeLineView& view) override;
    void cameraMultiTimeLineView_didEndScrollingAtTime_inSources(JVCameraMultiTimeLineView& view, double seconds,
        const std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>>& sources) override;
    // The calendar: every day may be picked.
    std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView& calendar, std::int64_t year,
        std::int64_t month, std::int64_t day) override;
    void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView& calendar, std::int64_t year, std::int64_t month,
        std::int64_t day, const NSDate& date) override;

private:
    void setUpNav();
    void setUpViews();
    void askTimeslices(const NSDate& date, std::size_t index, std::function<void(bool)> complete, bool again);
    void setStatus(std::size_t index, std::uint64_t status, const std::optional<std::string>& text);
    std::optional<std::size_t> indexOfCamera(const JarvoSmartCamera& camera) const;
    void suspendClock();
    void resumeClock();
    void didScrollToPage(std::size_t page, std::size_t from);
    // Each channel's name in its player's top right corner, at the players' size.
    void placeNames();
    // The controls follow the selected channel.
    void selectionChanged();
    void updatePausedState();
    void updateRecordState();
    // One tool: "jv_camera_<name>_normal" and its highlighted picture, running `action`.
    std::shared_ptr<JVCameraToolBarButtonItem> toolBarButtonItemWithName(const std::string& name,
        void (JVCameraMultiPlaybackViewController::*action)());
    // Snapshot, pause, record.
    std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> controlBarItems();
    void setSlot(long slot, const char* image, void (JVCameraMultiPlaybackViewController::*action)(), const char* identifier);
    // With the album allowed, `then` on the camera chosen by then (none: nothing).
    void withSelectedCameraForAlbum(
        std::function<void(JVCameraMultiPlaybackViewController&, const std::shared_ptr<JarvoSmartCamera>&)> then);
    template<class F> auto weakly(F f)
    {
        std::weak_ptr<JVCameraMultiPlaybackViewController> weak = sharedFromThis<JVCameraMultiPlaybackViewController>();
        return [weak, f](auto&&... args) {
            if (auto self = weak.lock())
                f(*self, std::forward<decltype(args)>(args)...);
        };
    }

    Devices m_deviceList;
    std::vector<std::shared_ptr<JarvoSmartCamera>> m_cameraList;
    std::vector<std::shared_ptr<JVCameraPlayView>> m_playViewList;
    // Each player's channel name, in its top right corner.
    std::vector<std::shared_ptr<UILabel>> m_nameLabels;
    std::size_t m_pageSize { 4 };
    std::size_t m_currentPage { 0 };
    std::size_t m_selectedIndex { 0 };

    std::shared_ptr<JVCameraMultiPlayerView> m_players;
    std::shared_ptr<UIButton> m_dateButton;
    std::shared_ptr<JVCameraMultiTimeLineView> m_timeLine;
    std::shared_ptr<JVCameraBlackCalendarView> m_calendar;
    std::shared_ptr<JVCameraControlBar> m_controlBar;

    NSDate m_currentDate;
    std::int64_t m_dayStart { 0 };
    std::int64_t m_timeInterval { 0 };
    // The day a listing asked for goes with it: a later day's choice makes
    // the answer late.
    std::uint64_t m_dayGeneration { 0 };
    std::map<std::string, Value> m_timeslices;
    std::shared_ptr<NSTimer> m_timeLineTimer;
    bool m_clockRunning { false };
    bool m_paused { false };
    bool m_appeared { false };
    // Between will-appear and will-disappear: a start answered after leaving
    // must not set the clock going behind the page above.
    bool m_onScreen { false };
};
