// The classic panel's SD playback page: the card check and its format
// offer, the day's periods on the time line, seeking, the time label that
// follows a drag, the month calendar and the day bar.

#include "features/camera/classic/JVCameraPanelViewController.h"

#include <algorithm>
#include <cstdio>

#include "features/camera/classic/JVClassicCardSteps.h"
#include "features/camera/classic/JVClassicSDCard.h"
#include "features/camera/classic/JVClassicSliceTime.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

// Plays recordings from the camera's card by day. The day held in m_calendar decides which periods
// are loaded; the time line then selects one of them, and that selection leads to seekto, which
// starts the camera. The time line works with shifted dates, which seekto turns back before the
// camera gets them. Answers can arrive after a return to live view, so the loading and playing
// callbacks check m_isPreview again. buildPlaybackViews has to run first, because the other
// methods use the views it makes.
void JVCameraPanelViewController::buildPlaybackViews()
{
    double w = JV_ScreenWidth();
    auto self = sharedFromThis<JVCameraPanelViewController>();
    // Built on its place under the video: the pad takes its slide reference
    // and centres its circle from the frame it is made with.
    double band = videoFrame().maxY();
    // The maximum keeps the height from going negative when the video reaches below the screen: a
    // screen height of 320 with the band at 400 gives 0, not -80.
    m_ptzView = std::make_shared<JVCameraPTZControlView>(CGRect { 0, band, w, std::max(0.0, JV_ScreenHeight() - band) });
    m_ptzView->setDelegate(self);
    view()->addSubview(m_ptzView);

    m_timeLine = std::make_shared<JVCameraTimeLineView>(CGRect { 0, 0, w, kTimeLineHeight });
    m_timeLine->setDelegate(self);
    m_timeLine->hideSoundButton(true);
    // seekto shows it once playback has started.
    m_timeLine->setHidden(true);
    m_timeLine->setAccessibilityIdentifier("jarvo_ipc_timeline");
    view()->addSubview(m_timeLine);

    m_calendarView = std::make_shared<JVCameraCalendarView>();
    m_calendarView->setDataSource(self);
    m_calendarView->setDelegate(self);
    view()->addSubview(m_calendarView);

    m_timeLabel = std::make_shared<UILabel>();
    m_timeLabel->setText("");
    m_timeLabel->setFont(UIFont::systemFontOfSize(14));
    m_timeLabel->setTextColor(UIColor::whiteColor());
    m_timeLabel->setTextAlignment(NSTextAlignment::Center);
    // Half of the 28 points of height the label gets while scrolling, so its ends are fully round.
    m_timeLabel->layer()->setCornerRadius(14);
    m_timeLabel->setClipsToBounds(true);
    m_timeLabel->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    m_timeLabel->setHidden(true);
    view()->addSubview(m_timeLabel);

    m_daySelect = std::make_shared<JVCameraCalendarSelectView>(CGRect { 0, 0, w - 110, 44 });
    m_daySelect->setDelegate(self);
    m_daySelect->setItem(m_calendar.getDayString());
    m_playbackDate = JVCameraTimeLineView::playbackDate_yyyyMMdd(NSDate::now().timeIntervalSince1970());
}

// Puts the line right under the video in portrait and over its bottom edge in landscape. The
// portrait branch also sets m_timeLineShown, so after a turn the landscape line starts visible
// even if it was slid away before.
void JVCameraPanelViewController::layoutTimeLine()
{
    CGRect video = m_mask->frame();
    if (isPortrait()) {
        m_timeLine->setFrame({ 0, video.origin.y + video.size.height, video.size.width, kTimeLineHeight });
        m_timeLine->hideSoundButton(true);
        m_timeLineShown = true;
    } else {
        // At the bottom of the landscape video; a tap slides it away and back.
        double h = view()->bounds().size.height;
        // Slid away means placed at y = h, just below the view, not hidden. maskViewDidTap reads
        // the same position to decide which way to slide, so both places must keep to it.
        m_timeLine->setFrame({ 0, m_timeLineShown ? h - kTimeLineHeight : h, video.size.width, kTimeLineHeight });
        m_timeLine->hideSoundButton(false);
    }
}

// Created at the first call that finds a data point manager. Until then the result is null, and
// the next call tries again.
std::shared_ptr<JarvoSmartCameraStorage> JVCameraPanelViewController::sdCardManager()
{
    if (!m_sdCard && dpManager())
        m_sdCard = JarvoSmartCameraStorage::make(dpManager(), JarvoSmartCameraStorage::kSDCard);
    return m_sdCard;
}

unsigned JVCameraPanelViewController::checkSDCardAvailable()
{
    unsigned status = JVClassicShowCardState(sharedFromThis<JVCameraPanelViewController>());
    return status;
}

void JVCameraPanelViewController::doFormatAction() { JVClassicFormatCard(sharedFromThis<JVCameraPanelViewController>()); }

// Fetches the periods of the day in m_calendar and hands them to the time line. It starts no
// playback itself: the time line's selection of a period does, by way of seekto.
void JVCameraPanelViewController::loadPlaybackDay()
{
    if (!m_camera || m_isPreview)
        return;
    auto [year, month, day] = m_calendar.getDay();
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_stream"));
    auto date = JarvoSmartPlaybackDate::playbackDateWithYear_month_day(year, month, day);
    m_camera->recordTimeSliceWithPlaybackDate_complete(date, weakly([](JVCameraPanelViewController& self, const Value& slices) {
        // The user may have gone live while the list was loading. Going on would stop playback and
        // hide the controls over the live picture.
        if (self.m_isPreview)
            return;
        // An answer that is not an array counts as a day without recordings.
        self.m_periods = slices.isArray() ? slices : Value::array();
        // Has to come before the check for an empty day, which switches two buttons off again.
        self.enableAllOperation();
        if (self.m_periods.count() == 0) {
            // A recording from the day shown before may still be playing and must not run on under
            // the message.
            if (self.m_camera)
                self.m_camera->stopPlayback();
            self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_playback_no_records_today"), JVCameraStatusViewStyleMessage);
            self.m_mask->setHidden(true);
            self.m_timeLine->setHidden(true);
            self.m_playbackGrid->enableButton("jv_camera_rec_icon", false);
            self.m_playbackGrid->enableButton("jv_camera_photo_icon", false);
            return;
        }
        // The strip moves to the first period and selects it, which plays it.
        self.m_timeLine->setTimePeriods(JVClassicSliceTime::withDates(self.m_periods));
    }));
}

// Ends a drag: the label goes, and clearing m_canShowTime keeps later scroll reports from bringing
// it back. A null period, where nothing was recorded, stops there and leaves playback as it is.
void JVCameraPanelViewController::timeLineView_didSelectTimeInterval_periodModel(JVCameraTimeLineView&, double seconds,
    const std::shared_ptr<JVTimeLinePeriodMode>& period)
{
    m_timeLabel->setHidden(true);
    m_canShowTime = false;
    if (!period)
        return;
    // seconds counts within the day, so it is added to the day's base, not to the period's start.
    // Example: a base of 1000000 and 3600 seconds seek to 1003600, whatever the period's start.
    double start = period->startDate(), stop = period->endDate();
    seekto(JVCameraTimeLineView::playbackDate_yyyyMMdd(start) + seconds, start, stop);
}

// Takes all three times as shifted dates, the way the time line holds them. The loading state is
// shown before the camera is asked, and the callbacks end it.
void JVCameraPanelViewController::seekto(double seek, double startDate, double stopDate)
{
    if (m_isPreview || !m_camera)
        return;
    m_mask->setPaused(false);
    m_statusView->startLoadingWithTitle(jv_localized("ipc_status_stream"));
    resetVideoView();
    // Back from the shifted dates with the zone's offset at each instant,
    // so a period on the far side of a summer-time change plays where it is.
    auto zone = NSTimeZone::defaultTimeZone();
    // The camera gets whole seconds: the conversion drops a fraction, so 120.8 is sent as 120.
    auto play = std::int64_t(JVClassicSliceTime::unshift(seek, zone));
    auto start = std::int64_t(JVClassicSliceTime::unshift(startDate, zone));
    auto stop = std::int64_t(JVClassicSliceTime::unshift(stopDate, zone));
    ++m_playGeneration;
    m_camera->startPlaybackWithPlayTime(play, start, stop, weakly([seek](JVCameraPanelViewController& self) {
        // Keeps the shifted time, not the one sent to the camera, so m_playbackDate stays
        // comparable with the time line's dates.
        self.m_playbackDate = seek;
        self.m_statusView->stopLoading();
        self.m_playbackGrid->setAllButtonEnable(true);
        // Live view was chosen while playback was starting, so playback is stopped again and the
        // controls are left alone.
        if (self.m_isPreview) {
            if (self.m_camera)
                self.m_camera->stopPlayback();
            return;
        }
        self.m_timeLine->setHidden(false);
        self.m_timeLine->setPaused(false);
        self.m_mask->hideMuteButton(false);
        self.m_mask->setHidden(false);
    }),
        weakly([](JVCameraPanelViewController& self, const NSError&) {
            // Without a picture the mask and the time line have nothing to control; the message in
            // the retry style takes their place.
            self.m_mask->setHidden(true);
            self.m_statusView->stopLoadingWithTitle(jv_localized("ipc_status_stream_failed"), JVCameraStatusViewStyleRetry);
            self.m_timeLine->setHidden(true);
        }));
}

// Formats seconds of a day as hours, minutes and seconds. Example: 3725 gives 1 hour, 62 - 60 = 2
// minutes and 5 seconds, so 01:02:05. Hours do not wrap: 86400 gives 24:00:00.
std::string JVCameraPanelViewController::timeFormatted(int s)
{
    char text[24];
    int hours = s / 3600;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, s / 60 - 60 * hours, s % 60);
    return text;
}

// Moves the label along with the line, but only while m_canShowTime is set.
void JVCameraPanelViewController::timeLineView_didScrollToSeconds(JVCameraTimeLineView&, double seconds)
{
    if (!m_canShowTime)
        return;
    CGRect line = m_timeLine->frame();
    m_timeLabel->setHidden(false);
    // 37.5 is half the label's width of 75, which centres it: a line at x 0 and 375 wide puts it
    // at 150. Taking its height of 28 from y sets it right on the line's top edge.
    m_timeLabel->setFrame({ line.origin.x + line.size.width / 2 - 37.5, line.origin.y - 28, 75, 28 });
    view()->bringSubviewToFront(m_timeLabel.get());
    m_timeLabel->setText(timeFormatted(int(seconds)));
}

// When the line rolls on after the finger lifts, the label stays to show the passing time; the
// selection that follows hides it.
void JVCameraPanelViewController::timeLineViewDidEndDragging_willDecelerate(JVCameraTimeLineView&, bool decelerate)
{
    if (!decelerate)
        m_timeLabel->setHidden(true);
}

// --- Calendar and day bar -----------------------------------------------------------

void JVCameraPanelViewController::calendarAction()
{
    // Raised first, because the time label lies above it from the start and other views may have
    // been raised since.
    view()->bringSubviewToFront(m_calendarView.get());
    m_calendarView->show(NSDate::dateWithTimeIntervalSince1970(m_calendar.currentDate().timeIntervalSince1970()));
}

// Year and month are not compared, as the list holds the days of the month asked for last. While
// that list is still loading each day reads as without video, and the reload after the answer asks
// again.
std::optional<bool> JVCameraPanelViewController::calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t,
    std::int64_t, std::int64_t day)
{
    return m_playBackDays && std::find(m_playBackDays->begin(), m_playBackDays->end(), int(day)) != m_playBackDays->end();
}

void JVCameraPanelViewController::calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month)
{
    if (!camera())
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    // Dropped before the request, so the old month's marks do not show on the new month.
    m_playBackDays.reset();
    // Serves both outcomes: a failure passes an empty list, so the loading hint still goes away
    // and the month is drawn without marks.
    auto done = weakly([](JVCameraPanelViewController& self, const std::vector<int>& days) {
        JXProgressUtils::hideHUDForView(nullptr, false);
        self.m_playBackDays = days;
        if (auto grid = self.m_calendarView->collectionView())
            grid->reloadData();
    });
    m_camera->playbackDaysInYear_month(unsigned(year), unsigned(month), done, [done](const NSError&) { done(std::vector<int> {}); });
}

void JVCameraPanelViewController::calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t,
    std::int64_t, std::int64_t, const NSDate& date)
{
    m_calendarView->hide();
    // Set before loading, because loadPlaybackDay reads the day from m_calendar.
    m_calendar.setCurrentDate(date);
    loadPlaybackDay();
    refreshGatewayName();
}

// Opens the calendar at once, or, while recording, only after the user agrees to go on.
void JVCameraPanelViewController::didPressTitle()
{
    if (!(m_camera && m_camera->isRecording()))
        return calendarAction();
    showRecordingAlert(weakly([](JVCameraPanelViewController& self, bool goOn) {
        if (goOn)
            self.calendarAction();
    }));
}

void JVCameraPanelViewController::didPressPreviousButton() { stepDay(-1); }

void JVCameraPanelViewController::didPressNextButton()
{
    // No day after today: said before anything else, recording or not.
    if (m_calendar.isToday()) {
        JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("ipc_errmsg_overdate"), "", nullptr, JVAlertViewStyle(0), {}, jv_localized("Confirm"), nullptr);
        return;
    }
    stepDay(1);
}

// Only the sign of days counts: a negative value calls previous() once, anything else next() once.
// The check for today is made by didPressNextButton, not here.
void JVCameraPanelViewController::stepDay(int days)
{
    auto step = [days](JVCameraPanelViewController& self) {
        if (days < 0)
            self.m_calendar.previous();
        else
            self.m_calendar.next();
        self.refreshGatewayName();
        self.loadPlaybackDay();
    };
    // A running recording is asked about first; cancelling keeps the day.
    if (!(m_camera && m_camera->isRecording()))
        return step(*this);
    // The step is captured by value, since the answer comes after this method has returned.
    showRecordingAlert(weakly([step](JVCameraPanelViewController& self, bool goOn) {
        if (goOn)
            step(self);
    }));
}
