#pragma once
// JVRCTCameraTimeLineView: a script camera panel's recording time line (the
// zoomable ruler of the camera kit). The panel gives its recordings as
// periods [{"startTime", "endTime"} seconds since 1970, optional "start",
// "end" shifted dates]; a period past midnight ends at 24:00 of its start
// day. Playback frames move it (setCurrentTime, ignored during a drag or
// for 0); a drag sends the app event "timeLineChange" {"key": "dragMove",
// "time"}, and a selection inside a period sends onChange {"selectTime",
// "startTime", "stopTime" as whole-second texts, "isSeek": 1 after a drag}.
//
// Times on the ruler are shifted: local wall-clock time read as UTC, so a
// day starts at 00:00 UTC of the shifted date.
//
// Thread rule: main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/camera/timeline/JVTimeLineView.h"

// One period as the ruler draws it.
class JVRCTCameraTimeLinePeriod : public JVTimeLineViewSourceModeType {
public:
    explicit JVRCTCameraTimeLinePeriod(const Value& period);
    double startTimeIntervalSinceTheDay() const override { return startTimeInterval; }
    double endTimeIntervalSinceTheDay() const override { return endTimeInterval; }

    double startDate { 0 }, endDate { 0 };
    double startTimeIntervalOrigin { 0 }, endTimeIntervalOrigin { 0 };
    double startTimeInterval { 0 }, endTimeInterval { 0 };
};

class JVRCTCameraTimeLineView : public UIView, public JVTimeLineViewDelegate {
    JV_CLASS(JVRCTCameraTimeLineView, UIView)
public:
    using EventBlock = std::function<void(const Value& body)>;

    JVRCTCameraTimeLineView();

    void setPeriods(const Value& periods);
    const Value& periods() const { return m_periods; }
    void setCurrentTime(const std::string& seconds);
    const std::string& currentTime() const { return m_currentTime; }
    void setOnChange(EventBlock block) { m_onChange = std::move(block); }
    bool isDraging() const { return m_draging; }
    // Local midnight of the last accepted current time, seconds since 1970.
    double currentDate() const { return m_currentDate; }
    const std::shared_ptr<JVTimeLineView>& timeLineView() const { return m_timeLineView; }

    // Shifted date of a timestamp, and its day start.
    static double originalDateByDate(double secondsSince1970);
    static double dayStart(double shiftedDate);

    void layoutSubviews() override;

    // JVTimeLineViewDelegate
    void timeLineViewWillBeginDragging(JVTimeLineView&) override;
    void timeLineView_didScrollToTimeInterval(JVTimeLineView&, double seconds) override;
    void timeLineView_didSelectTimeInterval_inSource(JVTimeLineView&, double seconds,
        const std::shared_ptr<JVTimeLineViewSourceModeType>& source) override;

private:
    void attach();

    Value m_periods;
    std::string m_currentTime;
    EventBlock m_onChange;
    std::shared_ptr<JVTimeLineView> m_timeLineView;
    bool m_draging { false };
    double m_currentDate { 0 };
};
