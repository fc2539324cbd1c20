#include "features/camera/station/JVCameraMultiPlaybackViewController.h"

#include <algorithm>

#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"

JV_REGISTER_CLASS(JVCameraMultiPlaybackViewController);
JV_INSTANCE_VARIABLES(JVCameraMultiPlaybackViewController, m_players, m_dateButton, m_timeLine, m_calendar, m_controlBar)

namespace Rules = JVMultiPlaybackRules;

JVCameraMultiPlaybackViewController::JVCameraMultiPlaybackViewController() = default;

JVCameraMultiPlaybackViewController::~JVCameraMultiPlaybackViewController()
{
    if (m_timeLineTimer)
        m_timeLineTimer->invalidate();
}

void JVCameraMultiPlaybackViewController::setDeviceList(const Devices& devices)
{
    m_deviceList = devices;
    reloadCamera();
}

void JVCameraMultiPlaybackViewController::reloadCamera()
{
    auto self = sharedFromThis<JVCameraMultiPlaybackViewController>();
    for (const auto& camera : m_cameraList)
        camera->removeObserver(self);
    std::vector<std::shared_ptr<JarvoSmartCamera>> cameras;
    std::vector<std::shared_ptr<JVCameraPlayView>> views;
    std::vector<std::shared_ptr<UILabel>> names;
    for (const auto& record : m_deviceList) {
        auto camera = JarvoSmartCamera::initWithDeviceId(record->devId());
        auto view = std::make_shared<JVCameraPlayView>();
        view->setVideoView(camera->videoView());
        view->statusView()->setDelegate(self);
        view->statusView()->setHidden(true);
        auto name = std::make_shared<UILabel>();
        name->setText(record->name());
        name->setFont(UIFont::systemFontOfSize(11));
        name->setTextColor(UIColor::whiteColor());
        name->setTextAlignment(NSTextAlignment::Right);
        view->addSubview(name);
        camera->addObserver(self);
        cameras.push_back(camera);
        views.push_back(view);
        names.push_back(name);
    }
    m_cameraList = std::move(cameras);
    m_playViewList = std::move(views);
    m_nameLabels = std::move(names);
    if (m_players) {
        m_players->setPlayViewArray(m_playViewList);
        placeNames();
    }
}

std::shared_ptr<JarvoSmartCamera> JVCameraMultiPlaybackViewController::cameraAtIndex(long index) const
{
    return index < 0 || std::size_t(index) >= m_cameraList.size() ? nullptr : m_cameraList[std::size_t(index)];
}

std::shared_ptr<JVCameraPlayView> JVCameraMultiPlaybackViewController::playViewAtIndex(long index) const
{
    return index < 0 || std::size_t(index) >= m_playViewList.size() ? nullptr : m_playViewList[std::size_t(index)];
}

std::shared_ptr<UILabel> JVCameraMultiPlaybackViewController::nameLabelAtIndex(long index) const
{
    return index < 0 || std::size_t(index) >= m_nameLabels.size() ? nullptr : m_nameLabels[std::size_t(index)];
}

std::vector<std::shared_ptr<JarvoSmartCamera>> JVCameraMultiPlaybackViewController::camerasAtPage(std::size_t page) const
{
    Range range = Rules::visibleRange(page, m_pageSize, m_cameraList.size());
    return { m_cameraList.begin() + std::ptrdiff_t(range.location),
        m_cameraList.begin() + std::ptrdiff_t(range.location + range.length) };
}

JVMultiPlaybackRules::Range JVCameraMultiPlaybackViewController::visibleRange() const
{
    return Rules::visibleRange(m_currentPage, m_pageSize, m_cameraList.size());
}

Value JVCameraMultiPlaybackViewController::timeslicesOf(const std::string& devId) const
{
    auto it = m_timeslices.find(devId);
    return it == m_timeslices.end() ? Value() : it->second;
}

std::optional<std::size_t> JVCameraMultiPlaybackViewController::indexOfCamera(const JarvoSmartCamera& camera) const
{
    for (std::size_t i = 0; i < m_cameraList.size(); ++i)
        if (m_cameraList[i].get() == &camera)
            return i;
    return std::nullopt;
}

void JVCameraMultiPlaybackViewController::setStatus(std::size_t index, std::uint64_t status, const std::optional<std::string>& text)
{
    auto view = playViewAtIndex(long(index));
    if (!view)
        return;
    view->statusView()->setStatus_text(status, text);
    view->statusView()->setHidden(status == JVCameraStatusViewStatusHidden);
}

// --- Channels ----------------------------------------------------------------

void JVCameraMultiPlaybackViewController::connectCameraAtIndex(std::size_t index, std::function<void(bool)> complete)
{
    auto camera = cameraAtIndex(long(index));
    Rules::ChannelFacts facts;
    facts.exists = camera != nullptr && index < m_deviceList.size();
    if (facts.exists) {
        const auto& record = m_deviceList[index];
        Value skills = record->skills();
        facts.hasP2pType = skills.isDictionary() && !skills["p2pType"].isNil();
        facts.p2pType = jv_int(skills["p2pType"]);
        facts.online = record->isOnline();
        auto points = JarvoSmartCameraDPManager::initWithDeviceId(record->devId());
        facts.asleep = points->isSupportDP(JarvoSmartCameraBasicPrivateDPName)
            && jv_bool(points->valueForDP(JarvoSmartCameraBasicPrivateDPName));
        facts.connecting = camera->isConnecting();
        facts.connected = camera->isConnected();
    }
    Rules::Join join = Rules::join(facts);
    switch (join) {
    case Rules::Join::Missing:
    case Rules::Join::Waiting:
        complete(false);
        return;
    case Rules::Join::NotCompatible:
    case Rules::Join::Offline:
    case Rules::Join::Asleep:
        setStatus(index, JVCameraStatusViewStatusError, jv_localized(Rules::joinText(join)));
        complete(false);
        return;
    case Rules::Join::Connected:
        complete(true);
        return;
    case Rules::Join::Connect:
        break;
    }
    setStatus(index, JVCameraStatusViewStatusLoading, jv_localized("ipc_errmsg_stream_connect"));
    camera->connect(weakly([complete](JVCameraMultiPlaybackViewController&) { complete(true); }),
        weakly([index, complete](JVCameraMultiPlaybackViewController& self, const NSError&) {
            complete(false);
            self.setStatus(index, JVCameraStatusViewStatusFailed, jv_localized("ipc_errmsg_stream_connectfail"));
        }));
}

void JVCameraMultiPlaybackViewController::requestTimesliceWithDate(const NSDate& date, std::size_t index,
    std::function<void(bool)> complete)
{
    askTimeslices(date, index, std::move(complete), false);
}

void JVCameraMultiPlaybackViewController::askTimeslices(const NSDate& date, std::size_t index, std::function<void(bool)> complete,
    bool again)
{
    auto camera = cameraAtIndex(long(index));
    if (!camera) {
        complete(false);
        return;
    }
    std::string devId = camera->devId();
    if (m_timeslices.contains(devId)) {
        complete(true);
        return;
    }
    setStatus(index, JVCameraStatusViewStatusLoading, jv_localized("ipc_status_stream"));
    std::uint64_t generation = m_dayGeneration;
    std::int64_t dayStart = beginTimeForDate(date);
    auto late = [generation](JVCameraMultiPlaybackViewController& self) { return generation != self.m_dayGeneration; };
    camera->recordTimeSliceWithPlaybackDate_succees_failure(JarvoSmartPlaybackDate::playbackDateWithDate(date),
        weakly([=](JVCameraMultiPlaybackViewController& self, const Value& slices) {
            // An answer for a day no longer shown says nothing about this one.
            if (late(self)) {
                complete(false);
                return;
            }
            auto kept = Rules::slicesOfDay(slices, dayStart);
            if (!kept) {
                // Another day's answer took this request's place: ask once more.
                if (again)
                    complete(false);
                else
                    self.askTimeslices(date, index, complete, true);
                return;
            }
            self.setStatus(index, JVCameraStatusViewStatusHidden, std::nullopt);
            self.m_timeslices[devId] = *kept;
            complete(true);
        }),
        weakly([=](JVCameraMultiPlaybackViewController& self, const NSError& error) {
            complete(false);
            // A newer listing of the same channel answers for this one.
            if (!late(self) && error.code() != JarvoSmartCameraPending::kSuperseded)
                self.setStatus(index, JVCameraStatusViewStatusFailed, error.localizedDescription());
        }));
}

void JVCameraMultiPlaybackViewController::loadDataAtRange(Range range)
{
    // A count of the channels still out stands in for a dispatch group.
    auto outstanding = std::make_shared<std::size_t>(range.length + 1);
    auto leave = [weak = std::weak_ptr(sharedFromThis<JVCameraMultiPlaybackViewController>()), outstanding] {
        if (--*outstanding > 0)
            return;
        if (auto self = weak.lock(); self && self->m_timeLine)
            self->m_timeLine->reload();
    };
    for (std::size_t i = range.location; i < range.location + range.length; ++i)
        connectCameraAtIndex(i, weakly([i, leave](JVCameraMultiPlaybackViewController& self, bool connected) {
            if (!connected) {
                leave();
                return;
            }
            self.requestTimesliceWithDate(self.m_currentDate, i, [leave](bool) { leave(); });
        }));
    DispatchQueue::main()->async(leave);
}

void JVCameraMultiPlaybackViewController::startPlayWithTime_forRange(std::int64_t time, Range range, bool seek)
{
    for (std::size_t i = range.location; i < range.location + range.length; ++i)
        startPlayWithTime_atIndex(time, i, seek);
}

void JVCameraMultiPlaybackViewController::startPlayWithTime_atIndex(std::int64_t time, std::size_t index, bool seek)
{
    auto camera = cameraAtIndex(long(index));
    if (!camera || !Rules::shouldStart(camera->isConnected(), camera->isStartPlaybacking(), seek,
                           camera->isTimeslicePlayFinished()))
        return;
    Value slice = Rules::timesliceForTime(time, timeslicesOf(camera->devId()));
    if (slice.isNil() || !isVisibleForIndex(index)) {
        camera->stopPlayback();
        return;
    }
    bool selected = index == m_selectedIndex;
    if (selected && m_controlBar)
        m_controlBar->enableAllButton(false);
    setStatus(index, JVCameraStatusViewStatusLoading, jv_localized("ipc_status_stream"));
    camera->startPlaybackWithPlayTime(time, jv_int(slice["startTime"]), jv_int(slice["endTime"]),
        weakly([index, selected](JVCameraMultiPlaybackViewController& self) {
            self.setStatus(index, JVCameraStatusViewStatusHidden, std::nullopt);
            if (self.m_onScreen)
                self.resumeClock();
            if (selected && self.m_controlBar)
                self.m_controlBar->enableAllButton(true);
            self.updateRecordState();
        }),
        weakly([index](JVCameraMultiPlaybackViewController& self, const NSError& error) {
            // A start cut short by a newer one or a stop is no failure.
            if (error.code() == JarvoSmartCameraPending::kStopped || error.code() == JarvoSmartCameraPending::kSuperseded)
                return;
            self.setStatus(index, JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
        }));
}

void JVCameraMultiPlaybackViewController::stopForPage(std::size_t page)
{
    for (const auto& camera : camerasAtPage(page))
        camera->stopPlayback();
}

void JVCameraMultiPlaybackViewController::stopAll()
{
    for (const auto& camera : m_cameraList)
        camera->stopPlayback();
}

// --- Clock and day -----------------------------------------------------------

void JVCameraMultiPlaybackViewController::suspendClock()
{
    m_clockRunning = false;
    if (m_timeLineTimer)
        m_timeLineTimer->invalidate();
    m_timeLineTimer = nullptr;
}

void JVCameraMultiPlaybackViewController::resumeClock()
{
    // A second channel's start does not jump a clock that already runs.
    if (m_clockRunning && m_timeLineTimer && m_timeLineTimer->isValid())
        return;
    suspendClock();
    m_clockRunning = true;
    m_timeLineTimer = NSTimer::scheduledTimer(kTick, true, weakly([](JVCameraMultiPlaybackViewController& self) { self.timeLineTimerAction(); }));
    // The first tick comes at once.
    std::weak_ptr<NSTimer> timer = m_timeLineTimer;
    DispatchQueue::main()->async(weakly([timer](JVCameraMultiPlaybackViewController& self) {
        if (auto t = timer.lock(); t && t == self.m_timeLineTimer && t->isValid())
            self.timeLineTimerAction();
    }));
}

void JVCameraMultiPlaybackViewController::timeLineTimerAction()
{
    m_timeInterval += 1;
    if (m_timeLine)
        m_timeLine->setCurrentTime((unsigned long)std::min<std::int64_t>(m_timeInterval, Rules::kDaySeconds));
    startPlayWithTime_forRange(m_dayStart + m_timeInterval, visibleRange(), false);
}

std::int64_t JVCameraMultiPlaybackViewController::beginTimeForDate(const NSDate& date)
{
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd");
    formatter.setTimeZone(NSTimeZone::localTimeZone());
    auto day = formatter.dateFromString(formatter.stringFromDate(date));
    return day ? std::int64_t(day->timeIntervalSince1970()) : 0;
}

void JVCameraMultiPlaybackViewController::updateDate(const NSDate& date)
{
    m_dayStart = beginTimeForDate(date);
    m_timeInterval = 0;
    m_timeslices.clear();
    ++m_dayGeneration;
    m_currentDate = date;
    if (m_dateButton) {
        static NSDateFormatter* formatter = [] {
            auto* f = new NSDateFormatter();
            f->setDateFormat("yyyy-MM-dd");
            return f;
        }();
        m_dateButton->setTitle(formatter->stringFromDate(date), UIControlStateNormal);
        m_dateButton->setAccessibilityValue(formatter->stringFromDate(date));
    }
}

// --- Page life ---------------------------------------------------------------

void JVCameraMultiPlaybackViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    m_onScreen = true;
    if (!m_appeared) {
        m_appeared = true;
        return;
    }
    // Back from a page above: the clock is made anew and goes on as it was left.
    if (m_clockRunning) {
        suspendClock();
        resumeClock();
    }
}

void JVCameraMultiPlaybackViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    m_onScreen = false;
    bool running = m_clockRunning;
    suspendClock();
    m_clockRunning = running;
    m_paused = false;
    stopAll();
    updatePausedState();
}

// --- Reports -----------------------------------------------------------------

void JVCameraMultiPlaybackViewController::cameraDidDisconnected(JarvoSmartCamera& camera)
{
    if (auto index = indexOfCamera(camera))
        setStatus(*index, JVCameraStatusViewStatusFailed, jv_localized("ipc_errmsg_stream_connectfail"));
}

void JVCameraMultiPlaybackViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView& view, std::uint64_t status)
{
    if (status != JVCameraStatusViewStatusFailed)
        return;
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < m_playViewList.size(); ++i)
        if (m_playViewList[i]->statusView().get() == &view)
            index = i;
    if (!index)
        return;
    std::size_t i = *index;
    connectCameraAtIndex(i, weakly([i](JVCameraMultiPlaybackViewController& self, bool connected) {
        if (!connected)
            return;
        self.requestTimesliceWithDate(self.m_currentDate, i, self.weakly([i](JVCameraMultiPlaybackViewController& page, bool) {
            page.startPlayWithTime_atIndex(page.m_dayStart + page.m_timeInterval, i, false);
        }));
    }));
}

// --- Time bars -----------------------------------------------------------------

std::optional<long> JVCameraMultiPlaybackViewController::numOfTimeLineForCameraMultiTimeLineView(JVCameraMultiTimeLineView&)
{
    return kTimeBars;
}

std::optional<JVCameraTimeLineSources> JVCameraMultiPlaybackViewController::cameraMultiTimeLineView_dataForTimeLineAtIndex(
    JVCameraMultiTimeLineView&, long index)
{
    auto cameras = camerasAtPage(m_currentPage);
    if (index < 0 || std::size_t(index) >= cameras.size())
        return std::nullopt;
    Value slices = timeslicesOf(cameras[std::size_t(index)]->devId());
    if (slices.isNil())
        return std::nullopt;
    JVCameraTimeLineSources sources;
    for (std::size_t i = 0; i < slices.count(); ++i)
        sources.push_back(std::make_shared<JVTimeLineSlice>(double(jv_int(slices[i]["startTime"]) - m_dayStart),
            double(jv_int(slices[i]["endTime"]) - m_dayStart)));
    return sources;
}

void JVCameraMultiPlaybackViewController::cameraMultiTimeLineViewWillBeginDraging(JVCameraMultiTimeLineView&)
{
    suspendClock();
}

void JVCameraMultiPlaybackViewController::cameraMultiTimeLineView_didEndScrollingAtTime_inSources(JVCameraMultiTimeLineView&,
    double seconds, const std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>>& sources)
{
    m_timeInterval = std::int64_t(seconds);
    if (sources.empty())
        resumeClock();
    startPlayWithTime_forRange(m_dayStart + m_timeInterval, visibleRange(), true);
}
