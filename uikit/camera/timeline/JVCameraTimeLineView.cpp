/*
 * Joins a ruler time line with two buttons and passes data between them and the strip's owner.
 * Period dictionaries and dates come in, become seconds of the day and go down to the ruler; the
 * ruler's callbacks and the button taps go back up through the weak delegate. The wiring needs a
 * shared_ptr that owns the view, which does not exist during construction, so attach() is tried
 * again from setTimePeriods, layoutSubviews and didMoveToWindow. A tap leaves the paused and muted
 * state alone: that changes through setPaused and setMuted.
 */
#include "uikit/camera/timeline/JVCameraTimeLineView.h"

#include <algorithm>

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace {

std::vector<JVTimeLineZoomPhaseMode> bundlePhases()
{
    auto path = NSBundle::mainBundle()->pathForResource("JVTimeLineViewConfig", "plist");
    return path ? JVTimeLineZoomPhaseMode::zoomPhaseModesWithConfigFile(*path) : std::vector<JVTimeLineZoomPhaseMode> {};
}

} // namespace

JVCameraTimeLineView::JVCameraTimeLineView(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(UIColor::blackColor());
    m_timeLine = std::make_shared<JVTimeLineView>(bounds());
    // The index is passed as it is; with fewer than three phases the ruler keeps the scale values
    // it already has.
    m_timeLine->setZoomPhaseModes_initialIndex(bundlePhases(), 2);
    m_timeLine->setTopInset(21);
    m_timeLine->setAccessibilityIdentifier("jarvo_ipc_playback_timeline");
    addSubview(m_timeLine);
    m_buttonContainer = std::make_shared<UIView>(CGRect::make(0, 0, 110, frame.size.height));
    m_buttonContainer->setBackgroundColor(backgroundColor());
    addSubview(m_buttonContainer);
    m_soundButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_soundButton->setFrame(CGRect::make(0, 0, 55, 55));
    m_soundButton->setTag(0);
    m_soundButton->setImage(jv_ipc_panel_imageNamed("jv_camera_playback_SoundOff"), UIControlStateNormal);
    m_soundButton->setAccessibilityLabel("sound");
    m_buttonContainer->addSubview(m_soundButton);
    m_playButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_playButton->setFrame(CGRect::make(55, 0, 55, 55));
    m_playButton->setTag(1);
    m_playButton->setImage(jv_ipc_panel_imageNamed("jv_camera_playback_play"), UIControlStateNormal);
    m_playButton->setAccessibilityIdentifier("jarvo_ipc_playback_play");
    m_buttonContainer->addSubview(m_playButton);
}

void JVCameraTimeLineView::attach()
{
    // The ruler's delegate doubles as the mark that the wiring is done, so repeated calls do not
    // add the button targets twice.
    if (m_timeLine->delegate())
        return;
    auto weak = weak_from_this();
    // weak_from_this() is empty until a shared_ptr owns the view; a later call then does the work.
    if (weak.expired())
        return;
    auto self = std::static_pointer_cast<JVCameraTimeLineView>(weak.lock());
    m_timeLine->setDelegate(std::weak_ptr<JVTimeLineViewDelegate>(self));
    m_soundButton->addTarget(self, [](JVCameraTimeLineView& s, UIControl&) { s.muteAction(); }, UIControlEventTouchUpInside);
    m_playButton->addTarget(self, [](JVCameraTimeLineView& s, UIControl&) { s.playAction(); }, UIControlEventTouchUpInside);
}

void JVCameraTimeLineView::setTimePeriods(const Value& periods)
{
    // Wired first, because setSourceModes below reports the time and the first recording through
    // the delegate at once.
    attach();
    m_periods.clear();
    JVTimeLineSourceModes modes;
    for (const auto& period : periods.arrayValue()) {
        // The same object goes into both lists, so the source the ruler hands back on a selection
        // is the period kept in m_periods.
        auto mode = std::make_shared<JVTimeLinePeriodMode>(period);
        m_periods.push_back(mode);
        modes.push_back(mode);
    }
    m_timeLine->setSourceModes(std::move(modes));
}

void JVCameraTimeLineView::setTime(double secondsSince1970)
{
    if (secondsSince1970 == 0)
        return;
    // The date's UTC midnight is taken off: 1700000000 lies 80000 seconds after 1699920000, so the
    // ruler goes to 80000 (22:13:20). The ruler reports this move too, so the strip's delegate
    // hears timeLineView_didScrollToSeconds.
    m_timeLine->setCurrentTime_animated(secondsSince1970 - playbackDate_yyyyMMdd(secondsSince1970), false);
}

void JVCameraTimeLineView::setPaused(bool paused)
{
    m_paused = paused;
    m_playButton->setImage(jv_ipc_panel_imageNamed(paused ? "jv_camera_playback_play" : "jv_camera_playback_pause"), UIControlStateNormal);
}

void JVCameraTimeLineView::setMuted(bool muted)
{
    m_muted = muted;
    m_soundButton->setImage(jv_ipc_panel_imageNamed(muted ? "jv_camera_playback_SoundOff" : "jv_camera_playback_SoundOn"), UIControlStateNormal);
}

void JVCameraTimeLineView::hidePlayButton(bool hide)
{
    // Taken out rather than hidden, because layoutSubviews gives room to whatever the container
    // holds.
    if (hide)
        m_playButton->removeFromSuperview();
    else if (!m_playButton->superview())
        m_buttonContainer->addSubview(m_playButton);
    setNeedsLayout();
}

void JVCameraTimeLineView::hideSoundButton(bool hide)
{
    if (hide)
        m_soundButton->removeFromSuperview();
    else if (!m_soundButton->superview())
        m_buttonContainer->addSubview(m_soundButton);
    setNeedsLayout();
}

void JVCameraTimeLineView::playAction()
{
    if (auto d = delegate())
        d->timeLineViewDidPlayAction(*this);
}

void JVCameraTimeLineView::muteAction()
{
    if (auto d = delegate())
        d->timeLineViewDidMuteAction(*this);
}

void JVCameraTimeLineView::layoutSubviews()
{
    UIView::layoutSubviews();
    attach();
    m_timeLine->setFrame(bounds());
    auto buttons = m_buttonContainer->subviews();
    // A button taken out and added again comes last among the subviews; the tags put sound (0)
    // before play (1) again. With both present x runs 0, 55, 110; without sound, play moves to 0
    // and the container becomes 55 wide.
    std::ranges::sort(buttons, {}, [](const auto& b) { return b->tag(); });
    double x = 0;
    for (auto& button : buttons) {
        CGRect f = button->frame();
        button->setFrame(CGRect::make(x, 0, f.size.width, f.size.height));
        x += f.size.width;
    }
    CGRect container = m_buttonContainer->frame();
    m_buttonContainer->setFrame(CGRect::make(0, 0, x, container.size.height));
    bringSubviewToFront(m_buttonContainer.get());
}

void JVCameraTimeLineView::didMoveToWindow()
{
    UIView::didMoveToWindow();
    attach();
}

void JVCameraTimeLineView::timeLineViewWillBeginDragging(JVTimeLineView&)
{
    if (auto d = delegate())
        d->timeLineViewWillBeginDragging(*this);
}

void JVCameraTimeLineView::timeLineViewDidEndDragging_willDecelerate(JVTimeLineView&, bool decelerate)
{
    if (auto d = delegate())
        d->timeLineViewDidEndDragging_willDecelerate(*this, decelerate);
}

void JVCameraTimeLineView::timeLineView_didScrollToTimeInterval(JVTimeLineView&, double seconds)
{
    if (auto d = delegate())
        d->timeLineView_didScrollToSeconds(*this, seconds);
}

void JVCameraTimeLineView::timeLineView_didSelectTimeInterval_inSource(JVTimeLineView&, double seconds,
    const std::shared_ptr<JVTimeLineViewSourceModeType>& source)
{
    // A null source casts to null, and the delegate then gets two nullopt dates and a null period.
    auto period = std::dynamic_pointer_cast<JVTimeLinePeriodMode>(source);
    auto d = delegate();
    if (!d)
        return;
    d->timeLineView_didSelectTimeInterval_startDate_stopDate(*this, seconds, period ? std::optional(period->startDate()) : std::nullopt,
        period ? std::optional(period->endDate()) : std::nullopt);
    d->timeLineView_didSelectTimeInterval_periodModel(*this, seconds, period);
}
