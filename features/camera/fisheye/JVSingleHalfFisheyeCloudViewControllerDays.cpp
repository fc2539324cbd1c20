// The fisheye cloud page's three ways to choose what plays: the day strip,
// the day's time bar and the day's events.

#include "features/camera/cloud/presenter/JVCloudTimePieceSource.h"
#include "features/camera/cloud/views/JVCloudDayViews.h"
#include "features/camera/fisheye/JVSingleHalfFisheyeCloudViewController.h"
#include "features/camera/live/playback/JVCameraPlaybackDay.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/overlay/JVCameraToastView.h"

namespace {
constexpr double kCloudDayChipStep = 46 + 6;
} // namespace

// --- Day strip -----------------------------------------------------------------------

long JVSingleHalfFisheyeCloudViewController::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    // The strip counts and draws from dateStrs, while changeDay looks the same row up in
    // cloudStorageDays. The two lists must therefore stay parallel: a tap on row 2 plays days[2].
    return long(presenter()->dateStrs().size());
}

std::shared_ptr<UICollectionViewCell> JVSingleHalfFisheyeCloudViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& view, const NSIndexPath& ip)
{
    return jv_cloud_dayCell(view, kDateCell, ip, presenter()->dateStrs());
}

void JVSingleHalfFisheyeCloudViewController::collectionView_didSelectItemAtIndexPath(
    UICollectionView&, const NSIndexPath& ip)
{
    // The row is copied out because the answer may come after the index path is gone. When the
    // user refuses, updateDateView puts the strip back on the day that is still selected.
    long row = ip.row();
    showRecordingAlert(weakly([row](JVSingleHalfFisheyeCloudViewController& self, bool proceed) {
        if (proceed)
            self.changeDay(row);
        else
            self.updateDateView();
    }));
}

void JVSingleHalfFisheyeCloudViewController::changeDay(long index)
{
    const auto& days = presenter()->cloudStorageDays();
    // With three days the valid rows are 0 to 2; -1 or 3 leaves the current day playing. This also
    // covers a list that shrank while the question was open.
    if (index < 0 || index >= long(days.size()))
        return;
    // The day is set before the two requests below, since neither of them takes a day as an
    // argument.
    presenter()->setSelectedDay(days[std::size_t(index)]);
    status(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    presenter()->requestTimelineData(
        weakly([](JVSingleHalfFisheyeCloudViewController& self, const std::optional<NSError>& error) {
            if (error) {
                // What played before goes on under the loading overlay.
                self.toastError(error);
                return;
            }
            // A day without recordings is an answer, not a failure: it gets its own text in the
            // status view and playback is not started.
            if (self.presenter()->isEmpty()) {
                self.status(JVCameraStatusViewStatusError, jv_localized("ipc_cloudstorage_no_data"));
                return;
            }
            self.m_timeLine->setSourceModels(JVCloudTimePieceSource::sourcesOf(self.presenter()->timeSliceModels()));
            self.startPlay();
            self.fireTimer();
            self.m_count = 0;
        }));
    // Sent without waiting for the time bar's data, so the two answers may come in either order;
    // the event callback touches just the list, and the list is filled even when the time slices
    // fail.
    requestEventList();
}

void JVSingleHalfFisheyeCloudViewController::updateDateView()
{
    const auto& texts = presenter()->dateStrs();
    const auto& day = presenter()->selectedDay();
    if (texts.empty() || !day)
        return;
    // A day the strip cannot name still reloads the strip.
    jv_cloud_showDay(*m_dateView, texts, JVCameraCloudPresenter::dateStringWithCloudDay(&*day), kCloudDayChipStep, true);
}

// --- Events --------------------------------------------------------------------------

void JVSingleHalfFisheyeCloudViewController::requestEventList()
{
    // On an error the list keeps the rows it had and only a toast appears.
    presenter()->requestEventList(
        weakly([](JVSingleHalfFisheyeCloudViewController& self, const std::optional<NSError>& error) {
            if (error)
                self.toastError(error);
            else
                self.updateEventRecordView();
        }));
}

void JVSingleHalfFisheyeCloudViewController::updateEventRecordView()
{
    // Reload comes first so that the index selected next refers to the new rows. The argument is
    // true when there are no events, and a negative current index means that no event is playing,
    // so none gets chosen.
    m_events->reloadData(presenter()->eventCount() == 0);
    if (presenter()->currentEventIndex() >= 0)
        m_events->selectEventAtIndex(presenter()->currentEventIndex());
}

std::int64_t JVSingleHalfFisheyeCloudViewController::numberOfEventRecordInRecordView(JVCameraEventRecordView&)
{
    return presenter()->eventCount();
}

void JVSingleHalfFisheyeCloudViewController::eventRecordView_presentCell_atIndexPath(
    JVCameraEventRecordView&, JVCameraMoveDetectCell& cell, const NSIndexPath& ip)
{
    presenter()->presentDetectEventCell(cell, ip.row());
}

void JVSingleHalfFisheyeCloudViewController::eventRecordView_didSelectedEventRecordAtIndexPath(
    JVCameraEventRecordView&, const NSIndexPath& ip)
{
    long row = ip.row();
    showRecordingAlert(weakly([row](JVSingleHalfFisheyeCloudViewController& self, bool proceed) {
        if (!proceed)
            return;
        self.presenter()->setTimeLineWait(true);
        // The event is chosen in the presenter before startPlay, which takes no position of its
        // own. The row was copied because the answer may come after the index path is gone.
        self.presenter()->selectedEventAtIndex(row);
        self.status(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
        self.startPlay();
    }));
}

// --- Time bar ------------------------------------------------------------------------

void JVSingleHalfFisheyeCloudViewController::fireTimer()
{
    // Without a timer the bar is still moved once, directly.
    if (m_timer)
        m_timer->fire();
    else
        updateTimeLine();
}

void JVSingleHalfFisheyeCloudViewController::updateTimeLine()
{
    // A positive m_count swallows ticks: from 2, two calls count it down to 0 and the third moves
    // the bar. kHold is not counted down, so it holds until some code sets another value.
    if (m_count > 0) {
        if (m_count != kHold)
            --m_count;
        return;
    }
    m_timeLine->setCurrentTime(double(presenter()->timeLineTimeInterval()));
}

void JVSingleHalfFisheyeCloudViewController::timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&)
{
    m_count = kHold;
    enableAllControl(false);
}

// Replaces the drag's hold with a short wait, so the bar follows playback again even if no seek
// comes after the drag.
void JVSingleHalfFisheyeCloudViewController::timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) { m_count = 2; }

void JVSingleHalfFisheyeCloudViewController::timeLineView_didEndScrollingAtTime_inSource(
    JVCameraTimeLineScrollView&, double seconds, const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    // The day's rule of the SD pages: the day's last second seeks nothing.
    if (seconds >= kJVCameraDayLastSeekSecond || !source) {
        // Undoes the drag's enableAllControl(false). The order matters: during a recording
        // updatePauseState turns snapshot and sound on, and updateRecordState then turns them off
        // again.
        updatePauseState();
        updateRecordState();
        fireTimer();
        return;
    }
    // Holds the bar where the user left it while the question is open; otherwise a tick would pull
    // it back to the old position.
    m_count = kHold;
    showRecordingAlert(weakly([seconds](JVSingleHalfFisheyeCloudViewController& self, bool proceed) {
        if (proceed) {
            self.presenter()->setTimeLineWait(true);
            // The fraction is cut off, so 3661.8 seeks to second 3661. Such a position was picked
            // by hand, which is why the chosen event is deselected below.
            self.presenter()->timelineSelectedAtTime(std::int64_t(seconds));
            self.status(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
            self.startPlay();
            self.m_events->deselectEvent();
        } else {
            self.updatePauseState();
            self.updateRecordState();
        }
        // Released before the fire: under kHold, updateTimeLine would return without moving the
        // bar.
        self.m_count = 0;
        self.fireTimer();
    }));
}
