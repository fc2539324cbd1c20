#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"

#include <algorithm>
#include <cmath>

#include "foundation/date/NSDateJVHelpers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/timeline/JVTimeLineLabelAtlas.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// One zoom step per pinch gesture, for every bar of the process.
bool g_pinchStepTaken = false;

constexpr double kBarDay = 86400;

} // namespace

JVCameraTimeLineScrollView::JVCameraTimeLineScrollView(const CGRect& frame)
    : UIView(frame)
    , m_viewWidth(frame.size.width)
    , m_contentHeight(frame.size.height)
    , m_timeStringTop(frame.size.height - 12)
    , m_markLineColor(UIColor::colorWithWhite(1, 0.1))
    , m_gradientColors { JV_HexAlphaColor(0x4F67EE, 0.3), JV_HexAlphaColor(0x4D68FF, 0.04) }
    , m_sources(std::make_shared<const JVCameraTimeLineSources>())
{
    m_timeStringAttributes.font = UIFont::systemFontOfSize(9);
    m_timeStringAttributes.foregroundColor = JV_HexColor(0x99A0B4);
    m_displayLayer = std::make_shared<JVAsyncDisplayLayer>();
    m_displayLayer->setFrame(bounds());
    layer()->addSublayer(m_displayLayer);
    m_measureLine = std::make_shared<UIView>();
    m_measureLine->setBackgroundColor(JV_HexColor(0x516AEE));
    m_measureLine->setUserInteractionEnabled(false);
    addSubview(m_measureLine);
    placeMeasureLine();
    // The recognizers live in this view; their actions end with it.
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([this](UIGestureRecognizer& g) { handlePinch(g); });
    addGestureRecognizer(pinch);
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([this](UIGestureRecognizer& g) { handlePan(g); });
    addGestureRecognizer(pan);
}

JVCameraTimeLineScrollView::~JVCameraTimeLineScrollView()
{
    if (m_selectionTimer)
        m_selectionTimer->invalidate();
}

const std::array<long, 3>& JVCameraTimeLineScrollView::timeUnits()
{
    static const std::array<long, 3> units { 60, 600, 3600 };
    return units;
}

void JVCameraTimeLineScrollView::recomputeContentWidth()
{
    m_contentWidth = m_secsPerUnit == 0 ? 0 : m_spacePerUnit * double(86400 / m_secsPerUnit);
}

void JVCameraTimeLineScrollView::redraw()
{
    if (!m_displayLayer->displayDelegate())
        m_displayLayer->setDisplayDelegate(weakFromThis<JVCameraTimeLineScrollView>());
    m_displayLayer->setNeedsDisplay();
}

void JVCameraTimeLineScrollView::setSecsPerUnit(long secs)
{
    m_secsPerUnit = secs;
    recomputeContentWidth();
    redraw();
}

void JVCameraTimeLineScrollView::setSpacePerUnit(double space)
{
    m_spacePerUnit = space;
    recomputeContentWidth();
    redraw();
}

void JVCameraTimeLineScrollView::setOffset(double offset)
{
    m_offset = offset;
    m_currentTime = m_spacePerUnit == 0 ? 0 : offset / m_spacePerUnit * double(m_secsPerUnit);
    redraw();
}

void JVCameraTimeLineScrollView::setCurrentTime(double seconds)
{
    m_currentTime = std::min(seconds, kBarDay);
    m_offset = m_secsPerUnit == 0 ? 0 : m_currentTime / double(m_secsPerUnit) * m_spacePerUnit;
    redraw();
}

void JVCameraTimeLineScrollView::setIsNeedTimeBar(bool v)
{
    m_needTimeBar = v;
    redraw();
}

void JVCameraTimeLineScrollView::setGradientColors(std::array<UIColorPtr, 2> colors)
{
    m_gradientColors = std::move(colors);
    redraw();
}

void JVCameraTimeLineScrollView::setTimeStringAttributes(NSTextAttributes attributes)
{
    m_timeStringAttributes = std::move(attributes);
    m_atlas.reset();
}

void JVCameraTimeLineScrollView::setSourceModels(JVCameraTimeLineSources sources)
{
    m_sources = std::make_shared<const JVCameraTimeLineSources>(std::move(sources));
    redraw();
}

void JVCameraTimeLineScrollView::scrollingToOffset_selectWhenEnded(double offset, bool select)
{
    setOffset(offset);
    if (select)
        selectAtScrollEnd();
}

void JVCameraTimeLineScrollView::triggerScrollEndedSelection() { selectAtScrollEnd(); }

void JVCameraTimeLineScrollView::pinchTimeLineWithSecsPreUnit(long secs)
{
    m_secsPerUnit = secs;
    recomputeContentWidth();
    setCurrentTime(m_currentTime);
}

JVTimeLineSearchResult JVCameraTimeLineScrollView::indexForTime(double t, std::int64_t low, std::int64_t high) const
{
    return jv_timeLineSearch(*m_sources, t, low, high);
}

JVTimeLineRange JVCameraTimeLineScrollView::rangeOfDisplayedSources() const
{
    const auto& list = *m_sources;
    if (list.empty() || m_spacePerUnit == 0)
        return {};
    const std::int64_t last = std::int64_t(list.size()) - 1;
    auto clamp = [last](std::int64_t i) { return std::clamp<std::int64_t>(i, 0, last); };
    double left = (m_offset - m_viewWidth / 2) / m_spacePerUnit * double(m_secsPerUnit);
    double right = (m_offset + m_viewWidth / 2) / m_spacePerUnit * double(m_secsPerUnit);
    std::int64_t first = clamp(indexForTime(left, 0, last).index);
    std::int64_t end = clamp(indexForTime(right, first, last).index);
    return { std::size_t(first), std::size_t(end - first + 1) };
}

std::string JVCameraTimeLineScrollView::jv_timeString(double seconds) { return jv_timeLineMarkText(seconds, JV_Is24HourClock()); }

// Runs at once; a selection still pending from a drag stays pending.
void JVCameraTimeLineScrollView::selectAtScrollEnd()
{
    auto d = delegate();
    if (!d)
        return;
    const auto sources = m_sources;
    const double t = m_currentTime;
    auto result = jv_timeLineSearch(*sources, t, 0, std::int64_t(sources->size()) - 1);
    if (result.found) {
        d->timeLineView_didEndScrollingAtTime_inSource(*this, t, (*sources)[std::size_t(result.index)]);
        return;
    }
    if (m_autoAttach && result.index < std::int64_t(sources->size())) {
        const auto& next = (*sources)[std::size_t(result.index)];
        d->timeLineView_didEndScrollingAtTime_inSource(*this, next->startTimeIntervalSinceCurrentDay(), next);
        return;
    }
    d->timeLineView_didEndScrollingAtTime_inSource(*this, t, nullptr);
}

void JVCameraTimeLineScrollView::handlePinch(UIGestureRecognizer& recognizer)
{
    auto state = recognizer.state();
    if (state != UIGestureRecognizerState::Began && state != UIGestureRecognizerState::Changed) {
        g_pinchStepTaken = false;
        return;
    }
    if (g_pinchStepTaken)
        return;
    if (state == UIGestureRecognizerState::Began)
        g_pinchStepTaken = true;
    double s = static_cast<UIPinchGestureRecognizer&>(recognizer).scale();
    if (s < 1) {
        if (m_secsPerUnit == 3600)
            return;
        if (m_secsPerUnit == 60)
            m_secsPerUnit = 600;
        else if (m_secsPerUnit == 600)
            m_secsPerUnit = 3600;
    } else if (s > 1) {
        if (m_secsPerUnit == 60)
            return;
        if (m_secsPerUnit == 3600)
            m_secsPerUnit = 600;
        else if (m_secsPerUnit == 600)
            m_secsPerUnit = 60;
    }
    recomputeContentWidth();
    setCurrentTime(m_currentTime);
    if (auto d = delegate())
        d->timeLineView_pinchedWithSecsPreUnit(*this, m_secsPerUnit);
}

void JVCameraTimeLineScrollView::handlePan(UIGestureRecognizer& recognizer)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
    auto state = pan.state();
    if (state == UIGestureRecognizerState::Began && m_selectionTimer) {
        m_selectionTimer->invalidate();
        m_selectionTimer.reset();
    }
    double translation = pan.translationInView(this).x;
    pan.setTranslation({}, this);
    double next = m_offset - translation;
    if (next < 0) {
        if (m_prevDayLimit) {
            next = 0;
        } else {
            setOffset(m_contentWidth);
            if (auto d = delegate())
                d->timeLineViewNeedPreviousDaySources(*this);
            return;
        }
    }
    if (next > m_contentWidth) {
        if (m_nextDayLimit) {
            next = m_contentWidth;
        } else {
            setOffset(0);
            if (auto d = delegate())
                d->timeLineViewNeedNextDaySources(*this);
            return;
        }
    }
    setOffset(next);
    auto d = delegate();
    switch (state) {
    case UIGestureRecognizerState::Began:
        if (d)
            d->timeLineViewWillBeginDraging(*this);
        break;
    case UIGestureRecognizerState::Changed:
        if (d)
            d->timeLineViewDidDraging_offset(*this, m_offset);
        break;
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
        if (d) {
            d->timeLineViewDidEndDraging(*this);
            d->timeLineViewDidDraging_offset(*this, m_offset);
        }
        if (state == UIGestureRecognizerState::Ended) {
            if (m_selectionTimer)
                m_selectionTimer->invalidate();
            m_selectionTimer = NSTimer::scheduledTimer(1.0, false, [weak = weakFromThis<JVCameraTimeLineScrollView>()] {
                if (auto self = weak.lock()) {
                    self->m_selectionTimer.reset();
                    self->selectAtScrollEnd();
                }
            });
        }
        break;
    default:
        break;
    }
}

void JVCameraTimeLineScrollView::placeMeasureLine()
{
    m_measureLine->setFrame(CGRect::make(bounds().size.width / 2 - 0.5, m_timeBarHeight, 1, m_contentHeight));
}

void JVCameraTimeLineScrollView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_viewWidth = bounds().size.width;
    m_contentHeight = bounds().size.height - m_timeBarHeight;
    recomputeContentWidth();
    m_displayLayer->setBounds(bounds());
    m_displayLayer->setPosition({ bounds().midX(), bounds().midY() });
    redraw();
    placeMeasureLine();
}

void JVCameraTimeLineScrollView::didMoveToWindow()
{
    UIView::didMoveToWindow();
    if (window())
        redraw();
}

JVCameraTimeLineScrollView::Snapshot JVCameraTimeLineScrollView::snapshot() const
{
    Snapshot s;
    s.secsPerUnit = m_secsPerUnit;
    s.spacePerUnit = m_spacePerUnit;
    s.offset = m_offset;
    s.viewWidth = m_viewWidth;
    s.contentHeight = m_contentHeight;
    s.timeBarHeight = m_timeBarHeight;
    s.timeStringTop = m_timeStringTop;
    s.needTimeBar = m_needTimeBar;
    s.showShortLine = m_showShortLine;
    s.is24Hour = JV_Is24HourClock();
    s.markLineColor = m_markLineColor;
    s.gradientColors = m_gradientColors;
    s.sources = m_sources;
    s.range = rangeOfDisplayedSources();
    s.atlas = m_atlas;
    return s;
}

void JVCameraTimeLineScrollView::asyncDisplayLayerWillDisplay(JVAsyncDisplayLayer& layer)
{
    if (!m_atlas)
        m_atlas = std::make_shared<const JVTimeLineLabelAtlas>(m_timeStringAttributes, layer.contentsScale());
    auto s = snapshot();
    std::lock_guard lock(m_snapshotLock);
    m_drawing = std::move(s);
}

void JVCameraTimeLineScrollView::asyncDisplayLayer_drawRect_inContext_isCancelled(JVAsyncDisplayLayer&, const CGRect& rect,
    CGContext& context, const std::function<bool()>& isCancelled)
{
    Snapshot s;
    {
        std::lock_guard lock(m_snapshotLock);
        s = m_drawing;
    }
    drawSnapshot(s, rect, context, isCancelled);
}

void JVCameraTimeLineScrollView::drawSnapshot(const Snapshot& s, const CGRect& rect, CGContext& context,
    const std::function<bool()>& isCancelled)
{
    const double H = rect.size.height;
    context.drawLinearGradient({ JV_HexColor(0x1D1D1D), UIColor::blackColor() }, { 0, 1 }, { 0, rect.minY() }, { 0, rect.maxY() });
    if (s.spacePerUnit <= 0 || s.secsPerUnit == 0)
        return;
    const double unitsPerSecond = s.spacePerUnit / double(s.secsPerUnit);
    const double half = s.viewWidth / 2;
    if (isCancelled())
        return;
    if (s.sources && s.range.length > 0) {
        // Every block shares one gradient from the bar's top to its bottom:
        // the blocks clip it once, however many there are.
        const double top = H - s.contentHeight;
        context.saveGState();
        context.beginPath();
        for (std::size_t i = s.range.location; i < s.range.location + s.range.length && i < s.sources->size(); ++i) {
            if (isCancelled()) {
                context.restoreGState();
                return;
            }
            const auto& source = *(*s.sources)[i];
            double start = source.startTimeIntervalSinceCurrentDay();
            double x = start * unitsPerSecond + half - s.offset;
            double w = (source.stopTimeIntervalSinceCurrentDay() - start) * unitsPerSecond;
            context.addRect(CGRect::make(x, top, w, s.contentHeight));
        }
        if (!context.isPathEmpty()) {
            context.clip();
            context.drawLinearGradient({ s.gradientColors[0], s.gradientColors[1] }, { 0, 1 }, { 0, top }, { 0, H });
        }
        context.restoreGState();
    }
    if (isCancelled())
        return;
    const double top = H - s.contentHeight;
    context.beginPath();
    for (double n = std::ceil((s.offset - half) / s.spacePerUnit);; n += 1) {
        double x = half + n * s.spacePerUnit - s.offset;
        if (x >= s.viewWidth)
            break;
        context.moveToPoint({ x, top });
        context.addLineToPoint({ x, H });
        if (s.needTimeBar && s.atlas)
            s.atlas->drawText(context, jv_timeLineMarkText(n * double(s.secsPerUnit), s.is24Hour), { x - 12, s.timeStringTop });
    }
    context.setLineWidth(0.5);
    context.setStrokeColor(s.markLineColor);
    context.strokePath();
    if (isCancelled())
        return;
    if (!s.showShortLine)
        return;
    const double step = s.spacePerUnit / 5;
    context.beginPath();
    for (double k = std::ceil((s.offset - half) / step);; k += 1) {
        double p = k * step;
        if (p >= s.offset + s.viewWidth)
            break;
        if (std::llround(p / step) % 5 == 0)
            continue;
        double x = half + p - s.offset;
        context.moveToPoint({ x, s.contentHeight / 4 + s.timeBarHeight });
        context.addLineToPoint({ x, H - s.contentHeight / 4 });
    }
    context.setLineWidth(0.5);
    context.setStrokeColor(s.markLineColor);
    context.strokePath();
}
