/*
 * Keeps a ruler of one day whose offset under a fixed middle pointer stands for the current time.
 * The zoom phase and the pinch set seconds per tick and spacing, recomputeRuler derives the length
 * from them, and offset and time are converted through these values, so it must run after either
 * changes. Drags, glides and animated scrolls move the offset; when movement ends,
 * contentViewDidEndScrolling settles on a recording and tells the delegate. redraw() marks the
 * layer, which takes a snapshot under a lock and then draws from a copy of it.
 */
#include "uikit/camera/timeline/JVTimeLineView.h"

#include <algorithm>
#include <cmath>

#include "foundation/date/NSDateJVHelpers.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/timeline/JVTimeLineLabelAtlas.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr double kRulerDay = 86400;
// The animated scroll's step: one value for every ruler of the process.
double g_scrollStep = 0;
// The pinch's spacing change per event (single precision, as designed).
const double kPinchStep = double(0.15f);

} // namespace

JVTimeLineView::JVTimeLineView(const CGRect& frame)
    : UIView(frame)
    , m_terminalSpacing(frame.size.width / 2)
    , m_contentWidth(frame.size.width)
    , m_contentHeight(frame.size.height)
    , m_sources(std::make_shared<const JVTimeLineSourceModes>())
    , m_tint(UIColor::whiteColor())
    , m_sourceColor(UIColor::colorWithWhite(1, 0.1))
    , m_font(UIFont::systemFontOfSize(10))
{
    setBackgroundColor(JV_HexColor(0x11131C));
    m_rulerLayer = std::make_shared<JVAsyncDisplayLayer>();
    m_rulerLayer->setFrame(bounds());
    layer()->addSublayer(m_rulerLayer);
    m_pointer = std::make_shared<UIView>(CGRect::make(frame.size.width / 2 - 1, 0, 2, frame.size.height));
    m_pointer->setBackgroundColor(m_tint);
    // Lets touches in the middle reach the ruler instead of the pointer lying over it.
    m_pointer->setUserInteractionEnabled(false);
    addSubview(m_pointer);
    // The link and recognizers live in this view and end with it.
    m_displayLink = CADisplayLink::displayLink([this](CADisplayLink&) { frameAction(); });
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([this](UIGestureRecognizer& g) { handlePinch(g); });
    addGestureRecognizer(pinch);
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([this](UIGestureRecognizer& g) { handlePan(g); });
    addGestureRecognizer(pan);
}

// The link's callback holds a bare pointer to this view, so it must be stopped before the view is
// gone.
JVTimeLineView::~JVTimeLineView() { m_displayLink->invalidate(); }

const JVTimeLineLabelAtlas& JVTimeLineView::atlas()
{
    // Built on first use and dropped when the font or the tint changes, since both are part of the
    // pictures. Snapshots share the atlas, so a drawing under way keeps the old one alive.
    if (!m_atlas) {
        NSTextAttributes attributes;
        attributes.font = m_font;
        attributes.foregroundColor = m_tint->colorWithAlphaComponent(0.2);
        m_atlas = std::make_shared<const JVTimeLineLabelAtlas>(attributes, m_rulerLayer->contentsScale());
    }
    return *m_atlas;
}

void JVTimeLineView::redraw()
{
    // Set here and not in the constructor, where weak_from_this() is still empty. Until a
    // shared_ptr owns the view, redraw() does nothing.
    if (!m_rulerLayer->displayDelegate()) {
        auto weak = weak_from_this();
        if (weak.expired())
            return;
        m_rulerLayer->setDisplayDelegate(std::static_pointer_cast<JVTimeLineView>(weak.lock()));
    }
    m_rulerLayer->setNeedsDisplay();
}

void JVTimeLineView::refresh()
{
    if (superview())
        redraw();
}

void JVTimeLineView::recomputeRuler()
{
    // Whole ticks in a day: 600 seconds per tick gives 144 marks, and a spacing of 10 makes the
    // ruler 1440 long. The lower bound of 1 prevents a division by zero.
    m_maxMarks = double(86400 / std::max<std::int64_t>(m_secondsPerTick, 1));
    m_rulerLength = m_spacing * m_maxMarks;
    double labelWidth = atlas().sizeOfText(jv_timeLineLabelText(0, JV_Is24HourClock())).width;
    double unit = m_spacing * double(m_ticksPerUnit);
    // Units from one label to the next, so that labels keep a gap of at least 12. A label 28 wide
    // with units of 30 gives 40 / 30, rounded up to 2: every second unit has a label.
    m_labelFactor = unit > 0 ? std::int64_t(std::ceil((labelWidth + 12) / unit)) : 1;
    if (m_labelFactor < 1)
        m_labelFactor = 1;
}

void JVTimeLineView::updateZoomPhaseMode()
{
    // An index outside the list leaves the previous scale values in place. The spacing is not
    // touched here; handlePinch sets it after a change of phase.
    if (m_currentPhase < 0 || m_currentPhase >= long(m_phases.size()))
        return;
    const auto phase = m_phases[std::size_t(m_currentPhase)].sanitized();
    m_smallHeight = phase.smallScaleMarkHeight;
    m_largeHeight = phase.largeScaleMarkHeight;
    m_secondsPerTick = phase.timeIntervalPerScale;
    m_ticksPerUnit = phase.numberOfScalesPerUnit;
    m_minSpacing = phase.minScaleMarkSpacing;
    m_maxSpacing = phase.maxScaleMarkSpacing;
    recomputeRuler();
}

void JVTimeLineView::setZoomPhaseModes_initialIndex(std::vector<JVTimeLineZoomPhaseMode> modes, long index)
{
    m_phases = std::move(modes);
    m_currentPhase = index;
    updateZoomPhaseMode();
    redraw();
}

void JVTimeLineView::setSourceModes(JVTimeLineSourceModes sources)
{
    // Goes to 0 while the old list is still set, then swaps the list and selects its first
    // recording. The delegate hears time 0, then the first start, then the selection; with an
    // empty list the ruler stays at 0 and no selection is told.
    setCurrentTime_animated(0, false);
    // A new list object replaces the old one, because a running drawing may still read the old
    // one.
    m_sources = std::make_shared<const JVTimeLineSourceModes>(std::move(sources));
    scrollToSourceAtIndex(0);
}

void JVTimeLineView::scrollToSourceAtIndex(long index)
{
    // Holds the list, and so the reference taken from it, while the delegate is told of the scroll
    // and may set new recordings.
    const auto sources = m_sources;
    if (index < 0 || index >= long(sources->size()))
        return;
    const auto& source = (*sources)[std::size_t(index)];
    setCurrentTime_animated(source->startTimeIntervalSinceTheDay(), false);
    if (auto d = delegate())
        d->timeLineView_didSelectTimeInterval_inSource(*this, m_currentTime, source);
}

void JVTimeLineView::setTintColor(UIColorPtr color)
{
    m_tint = color ? std::move(color) : UIColor::whiteColor();
    m_pointer->setBackgroundColor(m_tint);
    // The colour is drawn into the label pictures, so they are made anew before the next display.
    m_atlas.reset();
    redraw();
}

void JVTimeLineView::setSourceColor(UIColorPtr color)
{
    m_sourceColor = std::move(color);
    redraw();
}

void JVTimeLineView::setTimeStringFont(UIFontPtr font)
{
    m_font = font ? std::move(font) : UIFont::systemFontOfSize(10);
    m_atlas.reset();
    redraw();
}

NSAttributedString JVTimeLineView::stringForTimeInterval(std::int64_t seconds) const
{
    NSTextAttributes attributes;
    attributes.font = m_font;
    attributes.foregroundColor = m_tint->colorWithAlphaComponent(0.2);
    return NSAttributedString(jv_timeLineLabelText(seconds, JV_Is24HourClock()), attributes);
}

void JVTimeLineView::setOffsetX(double x)
{
    // The lower bound of 0 on the length keeps clamp's limits in order.
    m_offsetX = std::clamp(x, 0.0, std::max(0.0, m_rulerLength));
    // Offset to time: 300 at a spacing of 10 and 600 seconds per tick is 30 ticks, 18000 seconds
    // or 05:00. Nothing is redrawn here; the callers do that after the move.
    m_currentTime = m_offsetX / m_spacing * double(m_secondsPerTick);
    if (auto d = delegate())
        d->timeLineView_didScrollToTimeInterval(*this, m_currentTime);
}

bool JVTimeLineView::shouldDeceleration() const
{
    // A glide goes on above 10 points per second and strictly between the two ends, so reaching an
    // end stops it.
    return std::abs(m_velocity) > 10 && m_offsetX > 0 && m_offsetX < m_rulerLength;
}

bool JVTimeLineView::isMoving() const { return !m_displayLink->isPaused(); }

void JVTimeLineView::startDeceleration() { m_displayLink->setPaused(false); }

void JVTimeLineView::stopDeceleration(bool quiet)
{
    // Both kinds of movement are cleared and the link paused before the selection is told, so an
    // animated scroll that the delegate starts in reply is not cancelled here. A quiet stop tells
    // no selection.
    m_velocity = 0;
    m_destinationX = 0;
    m_displayLink->setPaused(true);
    if (!quiet)
        contentViewDidEndScrolling();
}

void JVTimeLineView::frameAction()
{
    if (shouldDeceleration()) {
        // One frame covers a sixtieth of the speed, which then drops by a tenth. From 600 the
        // steps are 10, 9, 8.1 and so on: after 39 frames the speed is below 10, about 98 points
        // further on.
        setOffsetX(m_offsetX + m_velocity / 60);
        m_velocity *= 0.9;
        redraw();
        return;
    }
    // A destination of 0 means that no animated scroll is under way.
    if (m_destinationX > 0 && m_destinationX != m_offsetX) {
        // The last step lands exactly on the destination, however the steps were rounded. The
        // frame after it finds nothing left to do and ends the movement through stopDeceleration,
        // which tells the selection.
        if (m_destinationX - m_offsetX <= std::max(g_scrollStep, 1.0)) {
            setOffsetX(m_destinationX);
            m_destinationX = 0;
        } else {
            setOffsetX(m_offsetX + g_scrollStep);
        }
        redraw();
        return;
    }
    stopDeceleration(false);
}

void JVTimeLineView::setCurrentTime_animated(double seconds, bool animated)
{
    double t = std::min(seconds, kRulerDay);
    if (!animated) {
        m_currentTime = t;
        // Time to offset over the whole day: 21600 on a ruler of 1440 gives 360. The current time
        // stays as asked for instead of being worked back from the offset.
        m_offsetX = std::clamp(t / kRulerDay * m_rulerLength, 0.0, std::max(0.0, m_rulerLength));
        redraw();
        if (auto d = delegate())
            d->timeLineView_didScrollToTimeInterval(*this, t);
        return;
    }
    double destination = std::clamp(std::ceil(t / kRulerDay * m_rulerLength), 0.0, std::max(0.0, m_rulerLength));
    // A destination behind the current offset also gives a difference below 5, so backward moves
    // jump at once; the animation runs forward only. The jump ends like a scroll, with a
    // selection.
    if (destination - m_offsetX < 5) {
        m_offsetX = destination;
        m_currentTime = m_offsetX / m_spacing * double(m_secondsPerTick);
        redraw();
        stopDeceleration(false);
        return;
    }
    m_destinationX = destination;
    // Twenty equal steps: 100 points to go makes 5 per frame.
    g_scrollStep = (destination - m_offsetX) / 20;
    startDeceleration();
}

JVTimeLineSearchResult JVTimeLineView::indexForSelectedSourceModeFromIndex_to(std::int64_t low, std::int64_t high) const
{
    return jv_timeLineSearch(*m_sources, m_currentTime, low, high);
}

void JVTimeLineView::contentViewDidEndScrolling()
{
    // Held here: a delegate may set new recordings while it is told.
    const auto sources = m_sources;
    // With recordings 100–200 and 500–600, time 150 reports the first, time 300 moves on to 500
    // and reports the second, and time 700 reports a null source. An empty list gives a high bound
    // of -1, which the search answers with index 0, not found, and so also a null source.
    auto result = indexForSelectedSourceModeFromIndex_to(0, std::int64_t(sources->size()) - 1);
    if (result.found) {
        if (auto d = delegate())
            d->timeLineView_didSelectTimeInterval_inSource(*this, m_currentTime, (*sources)[std::size_t(result.index)]);
        return;
    }
    if (result.index < std::int64_t(sources->size())) {
        scrollToSourceAtIndex(long(result.index));
        return;
    }
    if (auto d = delegate())
        d->timeLineView_didSelectTimeInterval_inSource(*this, m_currentTime, nullptr);
}

JVTimeLineRange JVTimeLineView::rangeOfDisplayedSources() const
{
    const auto& list = *m_sources;
    // The window reaches half the width to either side of the pointer. Offset 300, half width 160,
    // spacing 10 and 600 seconds per tick give 8400 to 27600.
    double lo = (m_offsetX - m_terminalSpacing) / m_spacing * double(m_secondsPerTick);
    double hi = (m_offsetX + m_terminalSpacing) / m_spacing * double(m_secondsPerTick);
    // The first recording in the window is found by its end (sorted lists
    // end in order too), the last by its start.
    auto first = std::partition_point(list.begin(), list.end(), [lo](const auto& s) { return s->endTimeIntervalSinceTheDay() <= lo; });
    if (first == list.end() || (*first)->startTimeIntervalSinceTheDay() >= hi)
        return {};
    auto last = std::partition_point(first, list.end(), [hi](const auto& s) { return s->startTimeIntervalSinceTheDay() <= hi; });
    return { std::size_t(first - list.begin()), std::size_t(last - first) };
}

void JVTimeLineView::handlePinch(UIGestureRecognizer& recognizer)
{
    double s = static_cast<UIPinchGestureRecognizer&>(recognizer).scale();
    // The spacing moves by a fixed step whatever the size of the scale. At the narrowest spacing,
    // zooming out goes to the next phase and starts at its widest spacing; zooming in at the
    // widest goes to the previous phase and starts at its narrowest. At the last or first phase
    // the pinch has no further effect.
    if (s < 1 && m_spacing <= m_minSpacing) {
        if (m_currentPhase + 1 >= long(m_phases.size()))
            return;
        ++m_currentPhase;
        updateZoomPhaseMode();
        m_spacing = m_maxSpacing;
    } else if (s > 1 && m_spacing >= m_maxSpacing) {
        if (m_currentPhase <= 0 || m_phases.empty())
            return;
        --m_currentPhase;
        updateZoomPhaseMode();
        m_spacing = m_minSpacing;
    } else {
        m_spacing += s > 1 ? kPinchStep : -kPinchStep;
    }
    m_spacing = std::clamp(m_spacing, m_minSpacing, std::max(m_minSpacing, m_maxSpacing));
    // Needed again after updateZoomPhaseMode, which worked out the length and label distance with
    // the old spacing.
    recomputeRuler();
    // Puts the same time back under the pointer on the new length: when the spacing goes from 10
    // to 10.15 with 144 marks, 43200 moves from offset 720 to 730.8.
    setCurrentTime_animated(m_currentTime, false);
}

void JVTimeLineView::handlePan(UIGestureRecognizer& recognizer)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
    auto state = pan.state();
    if (state == UIGestureRecognizerState::Began)
        if (auto d = delegate())
            d->timeLineViewWillBeginDragging(*this);
    double v = pan.velocityInView(this).x;
    double translation = pan.translationInView(this).x;
    // Reset after reading, so the next event holds just the movement since this one.
    pan.setTranslation({}, this);
    // Minus, because the ruler follows the finger: a drag to the right brings earlier times under
    // the pointer. The velocity is negated for the same reason.
    setOffsetX(m_offsetX - translation);
    redraw();
    m_velocity = -v;
    if (state == UIGestureRecognizerState::Ended || state == UIGestureRecognizerState::Cancelled) {
        // Decided before the delegate is called, so what it is told and what happens next agree. A
        // cancelled drag does not glide; it settles at once.
        bool decelerate = shouldDeceleration();
        if (auto d = delegate())
            d->timeLineViewDidEndDragging_willDecelerate(*this, decelerate);
        if (state == UIGestureRecognizerState::Ended && decelerate)
            startDeceleration();
        else
            contentViewDidEndScrolling();
    }
}

void JVTimeLineView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    UIView::touchesBegan(touches, event);
    // A finger stops a glide or an animated scroll quietly; the selection waits until the touch or
    // drag ends.
    stopDeceleration(true);
}

void JVTimeLineView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    UIView::touchesEnded(touches, event);
    // Here the selection is told before the end of dragging, the reverse of the order in
    // handlePan.
    contentViewDidEndScrolling();
    if (auto d = delegate())
        d->timeLineViewDidEndDragging_willDecelerate(*this, false);
}

void JVTimeLineView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_contentWidth = bounds().size.width;
    m_contentHeight = bounds().size.height;
    // Half the width is both the empty room before 00:00 and the pointer's place. The offset does
    // not depend on it, so the same time stays under the pointer when the view is resized.
    m_terminalSpacing = m_contentWidth / 2;
    m_rulerLayer->setFrame(bounds());
    m_pointer->setFrame(CGRect::make(m_contentWidth / 2 - 1, 0, 2, m_contentHeight));
    redraw();
}

void JVTimeLineView::didMoveToSuperview()
{
    UIView::didMoveToSuperview();
    // With recordings set, this replaces an earlier position by the first one's start and tells
    // its selection.
    scrollToSourceAtIndex(0);
}

JVTimeLineView::Snapshot JVTimeLineView::snapshot() const
{
    Snapshot s;
    s.spacing = m_spacing;
    s.smallHeight = m_smallHeight;
    s.largeHeight = m_largeHeight;
    s.secondsPerTick = m_secondsPerTick;
    s.ticksPerUnit = m_ticksPerUnit;
    s.maxMarks = m_maxMarks;
    s.labelFactor = m_labelFactor;
    s.rulerLength = m_rulerLength;
    s.offsetX = m_offsetX;
    s.terminalSpacing = m_terminalSpacing;
    s.contentWidth = m_contentWidth;
    s.contentHeight = m_contentHeight;
    s.topInset = m_topInset;
    s.is24Hour = JV_Is24HourClock();
    s.tintColor = m_tint;
    s.sourceColor = m_sourceColor;
    s.sources = m_sources;
    // The range holds indexes into the list taken just above, so the two belong together in one
    // snapshot.
    s.range = rangeOfDisplayedSources();
    s.atlas = m_atlas;
    return s;
}

void JVTimeLineView::asyncDisplayLayerWillDisplay(JVAsyncDisplayLayer&)
{
    // Text layout needs the main thread, so the label pictures must exist before the snapshot
    // shares them with the drawing.
    atlas();
    // Taken outside the lock, which then covers just the move.
    auto s = snapshot();
    std::lock_guard lock(m_snapshotLock);
    m_drawing = std::move(s);
}

void JVTimeLineView::asyncDisplayLayer_drawRect_inContext_isCancelled(JVAsyncDisplayLayer&, const CGRect&, CGContext& context,
    const std::function<bool()>& isCancelled)
{
    Snapshot s;
    {
        // Copied under the lock and drawn after it is released, so a long drawing does not hold up
        // the next snapshot.
        std::lock_guard lock(m_snapshotLock);
        s = m_drawing;
    }
    drawSnapshot(s, context, isCancelled);
}

void JVTimeLineView::drawSnapshot(const Snapshot& s, CGContext& context, const std::function<bool()>& isCancelled)
{
    if (isCancelled() || s.spacing <= 0)
        return;
    std::int64_t first = std::int64_t(std::ceil(s.offsetX - s.terminalSpacing) / s.spacing);
    // Worked out before first is raised to 0, so it still marks the right edge. At offset 0, width
    // 320 and spacing 10, first is -16 and last is 16, drawn at x = 320.
    std::int64_t last = std::int64_t(s.contentWidth / s.spacing + double(first));
    first = std::max<std::int64_t>(first, 0);
    auto faint = s.tintColor->colorWithAlphaComponent(0.2);
    const std::int64_t perUnit = std::max<std::int64_t>(s.ticksPerUnit, 1);
    // A label factor of 2 with 6 ticks per unit labels every twelfth tick: two hours apart at 600
    // seconds per tick.
    const std::int64_t perLabel = std::max<std::int64_t>(s.labelFactor * s.ticksPerUnit, 1);
    context.setLineWidth(1);
    for (std::int64_t i = first; i <= last && double(i) <= s.maxMarks; ++i) {
        bool major = s.ticksPerUnit > 0 && i % perUnit == 0;
        double h = major ? s.largeHeight : s.smallHeight;
        // Small marks are centred on the height of the large ones: heights 10 and 20 start a small
        // mark 5 lower.
        double y0 = (s.largeHeight - h) / 2 + s.topInset;
        double x = s.spacing * double(i) + s.terminalSpacing - s.offsetX;
        context.beginPath();
        context.moveToPoint({ x, y0 });
        context.addLineToPoint({ x, y0 + h });
        context.setStrokeColor(major ? s.tintColor : faint);
        context.strokePath();
        if (i % perLabel == 0 && s.atlas) {
            auto text = jv_timeLineLabelText(i * s.secondsPerTick, s.is24Hour);
            CGSize size = s.atlas->sizeOfText(text);
            // Centred under its mark.
            s.atlas->drawText(context, text, { x - size.width / 2, y0 + h });
        }
    }
    // Cancellation is asked for again between marks and blocks, not within either loop.
    if (isCancelled() || !s.sources)
        return;
    context.setFillColor(s.sourceColor);
    for (std::size_t i = s.range.location; i < s.range.location + s.range.length && i < s.sources->size(); ++i) {
        const auto& source = *(*s.sources)[i];
        double start = source.startTimeIntervalSinceTheDay();
        double x = start / kRulerDay * s.rulerLength + s.terminalSpacing - s.offsetX;
        // Width goes by ticks and position by the whole day; both scales agree when the ticks
        // divide the day evenly. With 1440 for the day, a recording from 3600 to 5400 starts 60
        // after 00:00 and is 30 wide.
        double w = s.spacing * (source.endTimeIntervalSinceTheDay() - start) / double(s.secondsPerTick);
        context.fillRect(CGRect::make(x, 0, w, s.contentHeight));
    }
}
