/*
 * Declares a scrolling ruler view, the delegate it reports to and the Snapshot value its drawing
 * works from. The view holds the scroll position, the tick geometry of the current zoom phase and
 * a shared, read-only list of recordings. To draw, snapshot() gathers that state into one value
 * and the static drawSnapshot() paints from it, with no access to the live view. Scroll offset and
 * time are two forms of one position, tied together by the tick spacing and the seconds per tick,
 * so these fields have to change together.
 */
#pragma once
// JVTimeLineView: one day as a ruler of ticks and time labels under a fixed
// pointer in the middle, with the day's recordings as translucent blocks.
// It scrolls with inertia (the speed × 0.9 each frame), animates to a time
// in about 20 frames, zooms continuously with a pinch through its zoom
// phases (finest first), and when scrolling stops tells its delegate which
// recording is under the pointer, moving on to the next recording when the
// pointer rests between two.
//
// Tick i lies at x = spacing × i + width/2 − offsetX and stands for
// i × timeIntervalPerScale seconds; the pointer's time is
// offsetX / spacing × timeIntervalPerScale. Frames come from a display link
// on the platform clock, running only while the ruler moves.

#include <memory>
#include <mutex>

#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/camera/display/JVAsyncDisplayLayer.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"
#include "uikit/camera/timeline/JVTimeLineSearch.h"
#include "uikit/camera/timeline/JVTimeLineZoomPhaseMode.h"

class CADisplayLink;
class UIFont;
class JVTimeLineLabelAtlas;
// Declared ahead because the delegate's methods take the view by reference before the class is
// defined. Code that calls into the label atlas or the display link needs their own headers, as
// only their names are known here.
class JVTimeLineView;

// Each callback has an empty body, so a delegate overrides just the ones it needs; the void casts
// only quiet unused-parameter warnings.
class JVTimeLineViewDelegate {
public:
    virtual ~JVTimeLineViewDelegate() = default;
    virtual void timeLineViewWillBeginDragging(JVTimeLineView& view) { (void)view; }
    virtual void timeLineViewDidEndDragging_willDecelerate(JVTimeLineView& view, bool decelerate) { (void)view, (void)decelerate; }
    virtual void timeLineView_didScrollToTimeInterval(JVTimeLineView& view, double seconds) { (void)view, (void)seconds; }
    virtual void timeLineView_didSelectTimeInterval_inSource(JVTimeLineView& view, double seconds,
        const std::shared_ptr<JVTimeLineViewSourceModeType>& source)
    {
        (void)view, (void)seconds, (void)source;
    }
};

class JVTimeLineView : public UIView, public JVAsyncDisplayLayerDelegate {
    JV_CLASS(JVTimeLineView, UIView)
public:
    explicit JVTimeLineView(const CGRect& frame = {});
    ~JVTimeLineView() override;

    void setZoomPhaseModes_initialIndex(std::vector<JVTimeLineZoomPhaseMode> modes, long index);
    // The reference is to the view's own list, so copy it before any call that replaces the
    // phases.
    const std::vector<JVTimeLineZoomPhaseMode>& zoomPhaseModes() const { return m_phases; }
    long currentPhase() const { return m_currentPhase; }
    void setSourceModes(JVTimeLineSourceModes sources);
    // Dereferences m_sources with no null check, so the pointer has to be set before the first
    // call, even when there are no recordings. The reference lasts only as long as that list is
    // held; keep a copy if the sources may be replaced.
    const JVTimeLineSourceModes& sourceModes() const { return *m_sources; }
    void setCurrentTime_animated(double seconds, bool animated);
    double currentTime() const { return m_currentTime; }
    void scrollToSourceAtIndex(long index);
    void setTintColor(UIColorPtr color);
    void setSourceColor(UIColorPtr color);
    const UIFontPtr& timeStringFont() const { return m_font; }
    void setTimeStringFont(UIFontPtr font);
    // The marker of the current time, 2 points wide down the middle.
    const std::shared_ptr<UIView>& timePointerView() const { return m_pointer; }
    // Stores the value and nothing more: this setter does not itself ask for a redraw.
    void setTopInset(double inset) { m_topInset = inset; }
    double topInset() const { return m_topInset; }
    void refresh();
    NSAttributedString stringForTimeInterval(std::int64_t seconds) const;
    // Gives null once the delegate has been destroyed, because the view holds it weakly and does
    // not keep it alive. Callers should keep the returned pointer for the length of the call they
    // make.
    std::shared_ptr<JVTimeLineViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVTimeLineViewDelegate> d) { m_delegate = std::move(d); }

    double scaleMarksSpacing() const { return m_spacing; }
    double minScaleMarksSpacing() const { return m_minSpacing; }
    double maxScaleMarksSpacing() const { return m_maxSpacing; }
    double smallScaleMarkHeight() const { return m_smallHeight; }
    double largeScaleMarkHeight() const { return m_largeHeight; }
    std::int64_t timeIntervalPerScale() const { return m_secondsPerTick; }
    std::int64_t numberOfScalesPerUnit() const { return m_ticksPerUnit; }
    double maxMarksNum() const { return m_maxMarks; }
    std::int64_t timeLabelShowFactory() const { return m_labelFactor; }
    double rulerLength() const { return m_rulerLength; }
    double offsetX() const { return m_offsetX; }
    double velocity() const { return m_velocity; }
    double scrollDestinationX() const { return m_destinationX; }
    bool isMoving() const;
    std::shared_ptr<JVAsyncDisplayLayer> rulerLayer() const { return m_rulerLayer; }

    // The steps behind the gestures and frames.
    JVTimeLineRange rangeOfDisplayedSources() const;
    JVTimeLineSearchResult indexForSelectedSourceModeFromIndex_to(std::int64_t low, std::int64_t high) const;
    void setOffsetX(double x);
    bool shouldDeceleration() const;
    void startDeceleration();
    void stopDeceleration(bool quiet);
    void contentViewDidEndScrolling();
    void frameAction();
    void updateZoomPhaseMode();
    void handlePinch(UIGestureRecognizer& recognizer);
    void handlePan(UIGestureRecognizer& recognizer);

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

    // JVAsyncDisplayLayerDelegate
    void asyncDisplayLayerWillDisplay(JVAsyncDisplayLayer& layer) override;
    bool respondsToDrawRect() const override { return true; }
    void asyncDisplayLayer_drawRect_inContext_isCancelled(JVAsyncDisplayLayer& layer, const CGRect& rect, CGContext& context,
        const std::function<bool()>& isCancelled) override;

    // All that one drawing of the ruler needs, held by value. The numbers are copies, while the
    // recordings and the atlas are shared through pointers to const, so copying a snapshot does
    // not copy the list. The initial values match the view's own fields and should be kept in step
    // with them.
    struct Snapshot {
        double spacing { 10 };
        double smallHeight { 4 };
        double largeHeight { 7 };
        std::int64_t secondsPerTick { 10 };
        std::int64_t ticksPerUnit { 6 };
        double maxMarks { 8640 };
        std::int64_t labelFactor { 1 };
        double rulerLength { 86400 };
        double offsetX { 0 };
        double terminalSpacing { 0 };
        double contentWidth { 0 };
        double contentHeight { 0 };
        double topInset { 0 };
        // The view has no field for this, so it has to be worked out when the snapshot is filled.
        bool is24Hour { true };
        UIColorPtr tintColor;
        UIColorPtr sourceColor;
        std::shared_ptr<const JVTimeLineSourceModes> sources;
        // Also without a field in the view; rangeOfDisplayedSources() returns this type. It
        // belongs with the sources pointer above, since positions found in one list mean nothing
        // in another.
        JVTimeLineRange range;
        std::shared_ptr<const JVTimeLineLabelAtlas> atlas;
    };
    Snapshot snapshot() const;
    // Static, so it can read nothing but its arguments. A new property that affects the picture
    // must be added to Snapshot and filled in snapshot() before it can be used here.
    static void drawSnapshot(const Snapshot& s, CGContext& context, const std::function<bool()>& isCancelled);

private:
    void redraw();
    void recomputeRuler();
    const JVTimeLineLabelAtlas& atlas();

    double m_currentTime { 0 };
    double m_spacing { 10 };
    double m_minSpacing { 3 };
    double m_maxSpacing { 10 };
    double m_smallHeight { 4 };
    double m_largeHeight { 7 };
    // The starting values agree with each other: 10 s a tick gives 86400 / 10 = 8640 ticks a day,
    // and 8640 ticks at 10 points make a ruler of 86400 points. Six ticks a unit make one minute.
    std::int64_t m_secondsPerTick { 10 };
    std::int64_t m_ticksPerUnit { 6 };
    double m_maxMarks { 8640 };
    std::int64_t m_labelFactor { 1 };
    double m_rulerLength { 86400 };
    // Measured in points at the current spacing, so it has to be rescaled on a zoom to keep the
    // same time under the pointer. At 10 s a tick, 10:00 is 36000 s or tick 3600: offset 36000 at
    // spacing 10, but 18000 at spacing 5.
    double m_offsetX { 0 };
    double m_terminalSpacing { 0 };
    double m_contentWidth { 0 };
    double m_contentHeight { 0 };
    double m_destinationX { 0 };
    double m_velocity { 0 };
    std::shared_ptr<const JVTimeLineSourceModes> m_sources;
    UIColorPtr m_tint;
    UIColorPtr m_sourceColor;
    UIFontPtr m_font;
    double m_topInset { 0 };
    std::vector<JVTimeLineZoomPhaseMode> m_phases;
    long m_currentPhase { 0 };
    std::weak_ptr<JVTimeLineViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_pointer;
    std::shared_ptr<JVAsyncDisplayLayer> m_rulerLayer;
    std::shared_ptr<CADisplayLink> m_displayLink;
    std::shared_ptr<const JVTimeLineLabelAtlas> m_atlas;
    // Mutable so that const methods can lock it too.
    mutable std::mutex m_snapshotLock;
    // Its own shared pointers keep the recordings and atlas it refers to alive, even after the
    // view has switched to others.
    Snapshot m_drawing;
};
