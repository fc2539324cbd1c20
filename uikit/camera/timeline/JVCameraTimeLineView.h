#pragma once
// JVCameraTimeLineView: the classic panel's playback strip. A sound and a
// play/pause button at the top left over a ruler time line that fills the
// strip. The panel hands it one day's period dictionaries and the playing
// position as a date; the strip turns both into seconds of the day and
// passes the ruler's events back with the selected period's dates.
//
// The ruler's zoom phases come from "JVTimeLineViewConfig.plist" at the top
// of the main bundle (none when it is missing), starting at phase 2.

#include <memory>
#include <vector>

#include "platform/uikit/view/UIView.h"
#include "uikit/camera/timeline/JVTimeLinePeriodMode.h"
#include "uikit/camera/timeline/JVTimeLineView.h"

class UIButton;
class JVCameraTimeLineView;

class JVCameraTimeLineViewDelegate {
public:
    virtual ~JVCameraTimeLineViewDelegate() = default;
    virtual void timeLineViewDidPlayAction(JVCameraTimeLineView& strip) { (void)strip; }
    virtual void timeLineViewDidMuteAction(JVCameraTimeLineView& strip) { (void)strip; }
    virtual void timeLineView_didScrollToSeconds(JVCameraTimeLineView& strip, double seconds) { (void)strip, (void)seconds; }
    virtual void timeLineViewWillBeginDragging(JVCameraTimeLineView& strip) { (void)strip; }
    virtual void timeLineViewDidEndDragging_willDecelerate(JVCameraTimeLineView& strip, bool decelerate) { (void)strip, (void)decelerate; }
    // Dates in seconds since 1970; nullopt without a recording.
    virtual void timeLineView_didSelectTimeInterval_startDate_stopDate(JVCameraTimeLineView& strip, double seconds,
        std::optional<double> startDate, std::optional<double> stopDate)
    {
        (void)strip, (void)seconds, (void)startDate, (void)stopDate;
    }
    virtual void timeLineView_didSelectTimeInterval_periodModel(JVCameraTimeLineView& strip, double seconds,
        const std::shared_ptr<JVTimeLinePeriodMode>& period)
    {
        (void)strip, (void)seconds, (void)period;
    }
};

class JVCameraTimeLineView : public UIView, public JVTimeLineViewDelegate {
    JV_CLASS(JVCameraTimeLineView, UIView)
public:
    explicit JVCameraTimeLineView(const CGRect& frame = {});

    // An array of period dictionaries; the ruler then jumps to the first.
    void setTimePeriods(const Value& periods);
    // Seconds since 1970; 0 is ignored.
    void setTime(double secondsSince1970);
    static double playbackDate_yyyyMMdd(double secondsSince1970) { return JVTimeLinePeriodMode::playbackDate_yyyyMMdd(secondsSince1970); }
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    bool muted() const { return m_muted; }
    void setMuted(bool muted);
    void hidePlayButton(bool hide);
    void hideSoundButton(bool hide);
    void playAction();
    void muteAction();

    const std::vector<std::shared_ptr<JVTimeLinePeriodMode>>& periods() const { return m_periods; }
    std::shared_ptr<JVTimeLineView> timeLineView() const { return m_timeLine; }
    std::shared_ptr<UIView> buttonContainer() const { return m_buttonContainer; }
    std::shared_ptr<UIButton> soundButton() const { return m_soundButton; }
    std::shared_ptr<UIButton> playButton() const { return m_playButton; }
    std::shared_ptr<JVCameraTimeLineViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraTimeLineViewDelegate> d) { m_delegate = std::move(d); }

    void layoutSubviews() override;
    void didMoveToWindow() override;

    // JVTimeLineViewDelegate
    void timeLineViewWillBeginDragging(JVTimeLineView& view) override;
    void timeLineViewDidEndDragging_willDecelerate(JVTimeLineView& view, bool decelerate) override;
    void timeLineView_didScrollToTimeInterval(JVTimeLineView& view, double seconds) override;
    void timeLineView_didSelectTimeInterval_inSource(JVTimeLineView& view, double seconds,
        const std::shared_ptr<JVTimeLineViewSourceModeType>& source) override;

private:
    void attach();

    std::shared_ptr<JVTimeLineView> m_timeLine;
    std::shared_ptr<UIView> m_buttonContainer;
    std::shared_ptr<UIButton> m_soundButton;
    std::shared_ptr<UIButton> m_playButton;
    bool m_paused { false };
    bool m_muted { false };
    std::vector<std::shared_ptr<JVTimeLinePeriodMode>> m_periods;
    std::weak_ptr<JVCameraTimeLineViewDelegate> m_delegate;
};
