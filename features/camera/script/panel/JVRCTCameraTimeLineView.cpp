#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/camera/kit/util/JarvoSmartTimeSlice.h"
#include "uikit/camera/timeline/JVTimeLineZoomPhaseMode.h"

namespace {

double offsetAt(double secondsSince1970)
{
    return NSTimeZone::defaultTimeZone().secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(secondsSince1970));
}

double numberOf(const Value& v)
{
    return v.isNumber() || v.isString() ? v.doubleValue() : 0;
}

std::string wholeSeconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", seconds);
    return text;
}

// The camera kit's own file, not the classic strip's at the bundle's top:
// the two lines are tuned apart.
std::vector<JVTimeLineZoomPhaseMode> bundlePhases()
{
    auto kit = NSBundle::mainBundle()->pathForResource("JVCameraUIKit", "bundle");
    auto bundle = kit ? NSBundle::bundleWithPath(*kit) : nullptr;
    auto path = bundle ? bundle->pathForResource("JVTimeLineViewConfig", "plist") : std::nullopt;
    return path ? JVTimeLineZoomPhaseMode::zoomPhaseModesWithConfigFile(*path) : std::vector<JVTimeLineZoomPhaseMode> {};
}

} // namespace

double JVRCTCameraTimeLineView::originalDateByDate(double secondsSince1970)
{
    return secondsSince1970 + offsetAt(secondsSince1970);
}

double JVRCTCameraTimeLineView::dayStart(double shiftedDate)
{
    return std::floor(shiftedDate / 86400) * 86400;
}

JVRCTCameraTimeLinePeriod::JVRCTCameraTimeLinePeriod(const Value& period)
{
    startTimeIntervalOrigin = numberOf(period[kJarvoSmartTimeSliceStartTime]);
    endTimeIntervalOrigin = numberOf(period[kJarvoSmartTimeSliceStopTime]);
    if (period[kJarvoSmartTimeSliceStartDate].isDate() && period[kJarvoSmartTimeSliceStopDate].isDate()) {
        startDate = period[kJarvoSmartTimeSliceStartDate].dateValue();
        endDate = period[kJarvoSmartTimeSliceStopDate].dateValue();
    } else {
        startDate = JVRCTCameraTimeLineView::originalDateByDate(startTimeIntervalOrigin);
        endDate = JVRCTCameraTimeLineView::originalDateByDate(endTimeIntervalOrigin);
    }
    double day = JVRCTCameraTimeLineView::dayStart(startDate);
    startTimeInterval = startDate - day;
    endTimeInterval = std::min(endDate - day, 86400.0);
}

JVRCTCameraTimeLineView::JVRCTCameraTimeLineView()
{
    setBackgroundColor(UIColor::blackColor());
    m_timeLineView = std::make_shared<JVTimeLineView>(bounds());
    m_timeLineView->setZoomPhaseModes_initialIndex(bundlePhases(), 1);
    m_timeLineView->setTopInset(21);
    addSubview(m_timeLineView);
}

void JVRCTCameraTimeLineView::attach()
{
    if (!m_timeLineView->delegate())
        m_timeLineView->setDelegate(weakFromThis<JVRCTCameraTimeLineView>());
}

void JVRCTCameraTimeLineView::layoutSubviews()
{
    UIView::layoutSubviews();
    attach();
    m_timeLineView->setFrame(bounds());
}

void JVRCTCameraTimeLineView::setPeriods(const Value& periods)
{
    attach();
    m_periods = periods;
    JVTimeLineSourceModes modes;
    for (const auto& period : periods.arrayValue())
        if (period.isDictionary())
            modes.push_back(std::make_shared<JVRCTCameraTimeLinePeriod>(period));
    m_timeLineView->setSourceModes(std::move(modes));
}

void JVRCTCameraTimeLineView::setCurrentTime(const std::string& seconds)
{
    if (seconds.empty() || m_draging)
        return;
    m_currentTime = seconds;
    double t = std::floor(Value(seconds).doubleValue());
    if (t == 0)
        return;
    double localDay = dayStart(originalDateByDate(t));
    m_currentDate = localDay - offsetAt(localDay - offsetAt(t));
    double sinceMidnight = originalDateByDate(t) - localDay;
    std::weak_ptr<JVTimeLineView> line = m_timeLineView;
    DispatchQueue::main()->async([line, sinceMidnight] {
        if (auto view = line.lock())
            view->setCurrentTime_animated(sinceMidnight, false);
    });
}

void JVRCTCameraTimeLineView::timeLineViewWillBeginDragging(JVTimeLineView&)
{
    m_draging = true;
}

void JVRCTCameraTimeLineView::timeLineView_didScrollToTimeInterval(JVTimeLineView&, double seconds)
{
    if (!m_draging)
        return;
    if (auto context = JVRCTPanelContext::currentPanelContext())
        context->eventDispatcher("timeLineChange",
            Value::dict({ { "key", "dragMove" }, { "time", std::int64_t(m_currentDate + seconds) } }));
}

void JVRCTCameraTimeLineView::timeLineView_didSelectTimeInterval_inSource(JVTimeLineView&, double seconds,
    const std::shared_ptr<JVTimeLineViewSourceModeType>& source)
{
    auto period = std::dynamic_pointer_cast<JVRCTCameraTimeLinePeriod>(source);
    if (period && m_onChange) {
        double selected = dayStart(period->startDate) + seconds;
        double real = selected - offsetAt(selected);
        m_onChange(Value::dict({ { "selectTime", wholeSeconds(real) },
            { "startTime", wholeSeconds(period->startTimeIntervalOrigin) },
            { "stopTime", wholeSeconds(period->endTimeIntervalOrigin) }, { "isSeek", m_draging ? 1 : 0 } }));
    }
    m_draging = false;
}
