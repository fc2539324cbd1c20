#pragma once
// JVCameraTimeLineScrollView: one day of recordings as blocks on a dark bar
// with hour or minute marks, the play time under a fixed marker in the
// middle. The user drags the day under the marker (one to one, no inertia)
// and pinches between three scales (60, 600 and 3600 seconds per major
// mark); one second after a drag ends (platform clock) the bar tells its
// delegate which recording lies under the marker.
//
// Times are seconds since 00:00 of the day shown; the owner converts to and
// from wall-clock time. Offset = time / secsPerUnit × spacePerUnit, and a
// time t shows at x = t / secsPerUnit × spacePerUnit + width/2 − offset.
//
// Drawing runs on the bar's display layer's queue, from a snapshot of the
// bar taken on the main thread as each drawing starts.

#include <memory>
#include <mutex>

#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/camera/display/JVAsyncDisplayLayer.h"
#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"
#include "uikit/camera/timeline/JVTimeLineSearch.h"

class NSTimer;
class UIGestureRecognizer;
class JVTimeLineLabelAtlas;
class JVCameraTimeLineScrollView;

class JVCameraTimeLineScrollViewDelegate {
public:
    virtual ~JVCameraTimeLineScrollViewDelegate() = default;
    virtual void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView& bar) { (void)bar; }
    virtual void timeLineViewDidDraging_offset(JVCameraTimeLineScrollView& bar, double offset) { (void)bar, (void)offset; }
    virtual void timeLineViewDidEndDraging(JVCameraTimeLineScrollView& bar) { (void)bar; }
    // The scroll-end selection: the time and the recording there (or null).
    virtual void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView& bar, double seconds,
        const std::shared_ptr<JVCameraTimeLineViewSource>& source)
    {
        (void)bar, (void)seconds, (void)source;
    }
    virtual void timeLineViewNeedPreviousDaySources(JVCameraTimeLineScrollView& bar) { (void)bar; }
    virtual void timeLineViewNeedNextDaySources(JVCameraTimeLineScrollView& bar) { (void)bar; }
    virtual void timeLineView_pinchedWithSecsPreUnit(JVCameraTimeLineScrollView& bar, long secsPerUnit) { (void)bar, (void)secsPerUnit; }
};

struct JVTimeLineRange {
    std::size_t location { 0 };
    std::size_t length { 0 };
    bool operator==(const JVTimeLineRange&) const = default;
};

class JVCameraTimeLineScrollView : public UIView, public JVAsyncDisplayLayerDelegate {
    JV_CLASS(JVCameraTimeLineScrollView, UIView)
public:
    explicit JVCameraTimeLineScrollView(const CGRect& frame = {});
    ~JVCameraTimeLineScrollView() override;

    long secsPerUnit() const { return m_secsPerUnit; }
    void setSecsPerUnit(long secs);
    double spacePerUnit() const { return m_spacePerUnit; }
    void setSpacePerUnit(double space);
    double contentWidth() const { return m_contentWidth; }
    double offset() const { return m_offset; }
    void setOffset(double offset);
    double currentTime() const { return m_currentTime; }
    void setCurrentTime(double seconds);
    void scrollToTime_animated(double seconds, bool animated) { (void)animated, setCurrentTime(seconds); }
    double viewWidth() const { return m_viewWidth; }
    double contentHeight() const { return m_contentHeight; }
    double timeBarHeight() const { return m_timeBarHeight; }
    void setTimeBarHeight(double h) { m_timeBarHeight = h; }
    double timeStringTop() const { return m_timeStringTop; }
    void setTimeStringTop(double top) { m_timeStringTop = top; }
    bool isNeedTimeBar() const { return m_needTimeBar; }
    void setIsNeedTimeBar(bool v);
    bool showShortLine() const { return m_showShortLine; }
    void setShowShortLine(bool v) { m_showShortLine = v; }
    bool isAutoAttach() const { return m_autoAttach; }
    void setIsAutoAttach(bool v) { m_autoAttach = v; }
    bool prevDayLimit() const { return m_prevDayLimit; }
    void setPrevDayLimit(bool v) { m_prevDayLimit = v; }
    bool nextDayLimit() const { return m_nextDayLimit; }
    void setNextDayLimit(bool v) { m_nextDayLimit = v; }
    UIColorPtr markLineColor() const { return m_markLineColor; }
    void setMarkLineColor(UIColorPtr c) { m_markLineColor = std::move(c); }
    const std::array<UIColorPtr, 2>& gradientColors() const { return m_gradientColors; }
    void setGradientColors(std::array<UIColorPtr, 2> colors);
    const NSTextAttributes& timeStringAttributes() const { return m_timeStringAttributes; }
    void setTimeStringAttributes(NSTextAttributes attributes);
    const JVCameraTimeLineSources& sourceModels() const { return *m_sources; }
    void setSourceModels(JVCameraTimeLineSources sources);
    std::shared_ptr<JVCameraTimeLineScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraTimeLineScrollViewDelegate> d) { m_delegate = std::move(d); }
    static const std::array<long, 3>& timeUnits();

    void scrollingToOffset_selectWhenEnded(double offset, bool select);
    void triggerScrollEndedSelection();
    void pinchTimeLineWithSecsPreUnit(long secs);
    JVTimeLineRange rangeOfDisplayedSources() const;
    JVTimeLineSearchResult indexForTime(double t, std::int64_t low, std::int64_t high) const;
    static std::string jv_timeString(double seconds);

    // Whether a scroll-end selection waits for its second.
    bool hasPendingSelection() const { return m_selectionTimer != nullptr; }
    std::shared_ptr<JVAsyncDisplayLayer> displayLayer() const { return m_displayLayer; }
    std::shared_ptr<UIView> measureLine() const { return m_measureLine; }

    // Gesture steps (the recognizers call these).
    void handlePinch(UIGestureRecognizer& recognizer);
    void handlePan(UIGestureRecognizer& recognizer);

    void layoutSubviews() override;
    void didMoveToWindow() override;

    // JVAsyncDisplayLayerDelegate
    void asyncDisplayLayerWillDisplay(JVAsyncDisplayLayer& layer) override;
    bool respondsToDrawRect() const override { return true; }
    void asyncDisplayLayer_drawRect_inContext_isCancelled(JVAsyncDisplayLayer& layer, const CGRect& rect, CGContext& context,
        const std::function<bool()>& isCancelled) override;

    // What one drawing draws: the bar's fields as they were when it began.
    struct Snapshot {
        long secsPerUnit { 600 };
        double spacePerUnit { 0 };
        double offset { 0 };
        double viewWidth { 0 };
        double contentHeight { 0 };
        double timeBarHeight { 0 };
        double timeStringTop { 0 };
        bool needTimeBar { true };
        bool showShortLine { false };
        bool is24Hour { true };
        UIColorPtr markLineColor;
        std::array<UIColorPtr, 2> gradientColors;
        std::shared_ptr<const JVCameraTimeLineSources> sources;
        JVTimeLineRange range;
        std::shared_ptr<const JVTimeLineLabelAtlas> atlas;
    };
    Snapshot snapshot() const;
    // Draws a snapshot; stops early when isCancelled answers true.
    static void drawSnapshot(const Snapshot& s, const CGRect& rect, CGContext& context, const std::function<bool()>& isCancelled);

private:
    void recomputeContentWidth();
    void redraw();
    void selectAtScrollEnd();
    void placeMeasureLine();

    long m_secsPerUnit { 600 };
    double m_spacePerUnit { 0 };
    double m_contentWidth { 0 };
    double m_offset { 0 };
    double m_currentTime { 0 };
    double m_viewWidth { 0 };
    double m_contentHeight { 0 };
    double m_timeBarHeight { 0 };
    double m_timeStringTop { 0 };
    bool m_needTimeBar { true };
    bool m_showShortLine { false };
    bool m_autoAttach { true };
    bool m_prevDayLimit { false };
    bool m_nextDayLimit { false };
    UIColorPtr m_markLineColor;
    std::array<UIColorPtr, 2> m_gradientColors;
    NSTextAttributes m_timeStringAttributes;
    std::shared_ptr<const JVCameraTimeLineSources> m_sources;
    std::shared_ptr<const JVTimeLineLabelAtlas> m_atlas;
    std::weak_ptr<JVCameraTimeLineScrollViewDelegate> m_delegate;
    std::shared_ptr<JVAsyncDisplayLayer> m_displayLayer;
    std::shared_ptr<UIView> m_measureLine;
    std::shared_ptr<NSTimer> m_selectionTimer;
    mutable std::mutex m_snapshotLock;
    Snapshot m_drawing;
};
