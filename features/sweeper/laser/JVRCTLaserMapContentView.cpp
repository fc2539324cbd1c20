/*
 * Stacks the map bitmap, both paths and the two marks in one view, places them in a shared
 * coordinate system and routes taps, holds and strokes to the editing code. renderingLaserMap lays
 * out the frames and starts the bitmap; once that is done the area shapes are rebuilt where
 * allowed and didRendering fires. The path and mark updates return at once until a bitmap has been
 * rendered, so they have to be called again from then on. On each zoom step refresh scales the
 * marks, pin, zones and walls to suit.
 */
#include "features/sweeper/laser/JVRCTLaserMapContentView.h"

#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVRCTLaserMapContentView);

JVRCTLaserMapContentView::JVRCTLaserMapContentView(const CGRect& frame)
    : UIView(frame)
    , m_pathLayer(std::make_shared<JVRCTLaserPathLayer>(CGRect {}))
    , m_appointLayer(std::make_shared<JVRCTLaserAppointLayer>(CGRect {}))
    , m_marker(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot))
    , m_pile(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile))
{
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::clearColor());
    m_originLayer->setBackgroundColor(UIColor::clearColor());
    layer()->addSublayer(m_mapLayer);
    m_mapLayer->addSublayer(m_originLayer);
    // Neither path view takes touches, so a finger on a path still reaches this view's
    // recognizers.
    for (UIView* v : { static_cast<UIView*>(m_pathLayer.get()), static_cast<UIView*>(m_appointLayer.get()) }) {
        v->setHidden(true);
        v->setUserInteractionEnabled(false);
    }
    addSubview(m_pathLayer);
    addSubview(m_appointLayer);
    // The robot mark is added after the charger mark, so it is drawn over it when the robot is
    // docked.
    addSubview(m_pile);
    addSubview(m_marker);
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    // The action finds its view through the recognizer instead of capturing this, so it holds no
    // pointer that could outlive the view.
    doubleTap->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTLaserMapContentView*>(g.view()))
            self->handleDoubleTap();
    });
    addGestureRecognizer(doubleTap);
    m_doubleTap = doubleTap;
    auto hold = std::make_shared<UILongPressGestureRecognizer>();
    hold->setMinimumPressDuration(1.0);
    hold->addTarget([](UIGestureRecognizer& g) {
        auto* self = dynamic_cast<JVRCTLaserMapContentView*>(g.view());
        // A long press goes on to report moves and the lift; acting on Began alone handles each
        // hold once.
        if (self && g.state() == UIGestureRecognizerState::Began)
            self->handleHold(g.locationInView(self));
    });
    addGestureRecognizer(hold);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The single tap waits until the double tap has failed, so zooming out by double tap does not
    // also move the pin or close handles.
    tap->requireGestureRecognizerToFail(doubleTap);
    // A hold is no tap: the shape it picked keeps its handles.
    tap->requireGestureRecognizerToFail(hold);
    tap->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTLaserMapContentView*>(g.view()))
            self->handleSingleTap(g.locationInView(self));
    });
    addGestureRecognizer(tap);
    m_singleTap = tap;
    m_wallPan = std::make_shared<UIPanGestureRecognizer>();
    m_wallPan->setMaximumNumberOfTouches(1);
    // Stays off until setPanGestureEnable(true); until then one finger scrolls the map.
    m_wallPan->setEnabled(false);
    m_wallPan->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTLaserMapContentView*>(g.view()))
            self->handleWallStroke(static_cast<UIPanGestureRecognizer&>(g));
    });
    addGestureRecognizer(m_wallPan);
}

std::shared_ptr<UIScrollView> JVRCTLaserMapContentView::delegateScrollView() const
{
    auto delegate = m_delegate.lock();
    return delegate ? delegate->scrollView() : nullptr;
}

void JVRCTLaserMapContentView::setPanGestureEnable(bool on)
{
    m_wallPan->setEnabled(on);
    // With the taps off, a short touch while a stroke is awaited cannot close handles or move the
    // pin. The hold recognizer is not switched here.
    m_singleTap->setEnabled(!on);
    m_doubleTap->setEnabled(!on);
    // The stroke draws instead of moving the map.
    if (auto scroll = delegateScrollView())
        scroll->setScrollEnabled(!on);
}

double JVRCTLaserMapContentView::mapZoomScale() const
{
    auto scroll = delegateScrollView();
    // 0 means there is no scroll view, so a caller must not divide by the result unchecked.
    return scroll ? scroll->zoomScale() : 0;
}

CGPoint JVRCTLaserMapContentView::mapLayerOrigin() const
{
    CGSize b = bounds().size;
    // On the main map L + O is the middle of the bounds, so the map's origin stays put when a new
    // bitmap has another size or origin. With W = 900 and O.x = 120, L.x is 450 − 120 = 330.
    if (m_mainMap) {
        CGPoint o = m_mapLayer->origin();
        return { b.width / 2 - o.x, b.height / 2 - o.y };
    }
    CGSize m = m_mapLayer->mapSize();
    return { b.width / 2 - m.width / 2, b.height / 2 - m.height / 2 };
}

CGPoint JVRCTLaserMapContentView::mapPointScaleWithPoint(CGPoint p) const
{
    double s = m_mapLayer->mapScale();
    CGPoint o = m_mapLayer->origin(), l = mapLayerOrigin();
    // Continuing with W = 900, O.x = 120 and s = 2: p.x = 50 gives 100 + 120 + 330 = 550, which is
    // 100 right of the middle.
    return { p.x * s + o.x + l.x, p.y * s + o.y + l.y };
}

CGPoint JVRCTLaserMapContentView::mapPointReScaleWithPoint(CGPoint v) const
{
    double s = m_mapLayer->mapScale();
    CGPoint l = mapLayerOrigin();
    // View x 550 gives (550 − 330)/2 = 110, that is 50 plus O.x/s = 60. A scale of 0 makes the
    // result infinite or NaN, which handleSingleTap filters out before reporting.
    return { (v.x - l.x) / s, (v.y - l.y) / s };
}

// Empties the bitmap, marks and paths; zones, walls and split lines are not touched here.
void JVRCTLaserMapContentView::initDataSource()
{
    // The next new zone starts at the screen's middle again.
    m_vAreaFlag = 0;
    m_mapLayer->clearContents();
    for (auto& mark : { m_marker, m_pile }) {
        mark->clearImage();
        mark->setHidden(true);
    }
    m_pathLayer->clearLayer();
    m_appointLayer->clearLayer();
}

void JVRCTLaserMapContentView::renderingLaserMap()
{
    if (!canRendering())
        return;
    CGPoint l = mapLayerOrigin();
    CGSize m = m_mapLayer->mapSize();
    CGPoint o = m_mapLayer->origin();
    // A layer's position is its centre by default, hence half the size added to the corner. It
    // must be set before the path views copy the map layer's frame below, or the paths would sit
    // where the old map was.
    m_mapLayer->setPosition({ l.x + m.width / 2, l.y + m.height / 2 });
    m_originLayer->setFrame({ o.x, o.y, 2, 2 });
    m_pathLayer->setFrame(m_mapLayer->frame());
    m_appointLayer->setFrame(m_mapLayer->frame());
    auto weak = weakFromThis<JVRCTLaserMapContentView>();
    // The view may be gone by the time the bitmap is finished, so the callback holds it weakly.
    m_mapLayer->rendering([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // A map redrawn while the user edits keeps the shapes drawn so far.
        if (self->m_mapState == 0 || self->m_model.isInitDraw() || !self->m_editMap)
            self->updateMapStateAndEditInfo();
        // Cleared only after the test above has read it, and before didRendering, so the owner's
        // callback sees the shapes already settled.
        self->m_model.setIsInitDraw(false);
        if (self->didRendering)
            self->didRendering();
    });
}

void JVRCTLaserMapContentView::renderingPointPath()
{
    if (canRendering() && m_mapLayer->rendered())
        m_pathLayer->renderWithOrigin(m_mapLayer->origin(), m_mapLayer->mapScale());
}

void JVRCTLaserMapContentView::renderingPlanPath()
{
    if (canRendering() && m_mapLayer->rendered())
        m_appointLayer->renderWithOrigin(m_mapLayer->origin(), m_mapLayer->mapScale());
}

CGAffineTransform JVRCTLaserMapContentView::inverseZoom() const
{
    // At a zoom of 2.5 this yields a scale of 0.4, and the two cancel out on screen. A scale of
    // zero or less cannot be inverted and gets the default transform.
    CGSize k = jvrct_CGAffineTransformGetScale(transform());
    if (k.width <= 0 || k.height <= 0)
        return {};
    return CGAffineTransform::makeScale(1 / k.width, 1 / k.height);
}

void JVRCTLaserMapContentView::updateCurrentPos(const Value& pos, const Value& markerIcon)
{
    if (!canRendering() || !m_mapLayer->rendered())
        return;
    m_marker->setBgColor(pos["bgColor"]);
    m_marker->setDegrees(float(pos["degrees"].doubleValue()));
    // Here "hidden" governs the breathing ring, not the mark itself; without the key the ring is
    // left as it was.
    if (pos.contains("hidden")) {
        bool hidden = pos["hidden"].boolValue();
        m_marker->setShowBreathing(!hidden);
        m_marker->setRate(float(pos["rate"].doubleValue()));
        m_marker->setDuration(float(pos["duration"].doubleValue()));
        // With a picture on its way the breath starts once it has loaded,
        // at the picture's size; without one, now.
        if (hidden)
            m_marker->stopAnimation();
        else if (!markerIcon.isString())
            m_marker->startAnimation();
    }
    if (markerIcon.isString())
        m_marker->setImageWithURLString(markerIcon.stringValue(), jvrct_imageNamed("jv_panel_sweeper_marker_icon"));
    if (pos.contains("x") && pos.contains("y")) {
        m_marker->setHidden(false);
        CGPoint p = JVRCTConvertPointFromDic(pos);
        // A position of exactly (0, 0) counts as no position: the mark is shown but keeps its last
        // centre.
        if (!(p.x == 0 && p.y == 0)) {
            m_marker->setCenter(mapPointScaleWithPoint(p));
            m_marker->setZoomTransform(inverseZoom(), true);
        }
    }
    // Comes last so that an empty map hides the mark even when a position has just shown it.
    if (m_mapLayer->mapModel()->mapDataList->empty())
        m_marker->setHidden(true);
}

void JVRCTLaserMapContentView::updatePilePosition(const Value& pos, const Value& pileIcon)
{
    if (!canRendering() || !m_mapLayer->rendered())
        return;
    if (pileIcon.isString())
        m_pile->setImageWithURLString(pileIcon.stringValue(), jvrct_imageNamed("jv_panel_sweeper_pile_icon"));
    m_pile->setBgColor(pos["bgColor"]);
    if (pos.contains("hidden")) {
        m_pile->setShowBorder(!pos["hidden"].boolValue());
        // In the content's points: the map's zoom grows it, its scale does not.
        m_pile->setRadius(float(pos["radius"].doubleValue()));
        m_pile->setBorderColor(pos["borderColor"]);
        m_pile->showBroderLayer();
    }
    // Unlike the robot mark, which keeps its state, the charger mark is hidden when either
    // coordinate is missing.
    if (!(pos.contains("x") && pos.contains("y"))) {
        m_pile->setHidden(true);
        return;
    }
    m_pile->setHidden(false);
    CGPoint p = JVRCTConvertPointFromDic(pos);
    if (!(p.x == 0 && p.y == 0))
        m_pile->setCenter(mapPointScaleWithPoint(p));
}

void JVRCTLaserMapContentView::refresh(double zoomScale)
{
    // Read from this view's own transform, not from zoomScale, so the scroll view must have
    // applied the zoom before this runs.
    CGAffineTransform t = inverseZoom();
    m_marker->setZoomTransform(t, true);
    m_pile->setZoomTransform(t, zoomScale, false);
    if (auto pin = appointPin())
        pin->setTransform(t);
    m_pathLayer->setZoomScale(zoomScale);
    // A zoom closes the handles of every zone and wall.
    for (const auto& zone : m_zones) {
        zone->setZoomScale(zoomScale);
        zone->hideEditingHandles();
    }
    for (const auto& wall : m_walls) {
        wall->hideEditingHandles();
        wall->setZoomScale(zoomScale);
    }
    keepZoneLabelsClear();
}

void JVRCTLaserMapContentView::handleSingleTap(CGPoint at)
{
    if (!m_mainMap || !m_editMap)
        return;
    if (didTapInAreaView) {
        // The topmost record's zone under the finger that does not take
        // touches itself: a zone being edited hears its own taps.
        auto views = subviews();
        // Subviews are ordered back to front, so the walk runs in reverse. Zones without an id are
        // passed over, and the first match ends the search even if it is being edited, so a room
        // beneath it is not reported.
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            auto* zone = dynamic_cast<JVRCTSweeperCropView*>(it->get());
            if (!zone || zone->isHidden() || zone->areaId().empty()
                || !zone->pointInside(zone->convertPoint_fromView(at, this), nullptr))
                continue;
            if (!zone->isUserInteractionEnabled())
                didTapInAreaView(zone->areaId());
            break;
        }
    }
    if (m_mapState == 1) {
        putAppointPin(at);
        if (didAddAppointView)
            if (CGPoint p = mapPointReScaleWithPoint(at); std::isfinite(p.x) && std::isfinite(p.y))
                didAddAppointView(Value::array({ JVRCTPointDictionary(p) }));
    }
    if (m_mapState == 2 || m_mapState == 3)
        setEditingZone(nullptr, m_mapState);
    // No wall is edited any more.
    if (m_mapState == 4)
        for (const auto& wall : m_walls)
            wall->hideEditingHandles();
}

void JVRCTLaserMapContentView::handleDoubleTap()
{
    auto scroll = delegateScrollView();
    if (!m_mainMap || !scroll)
        return;
    CGSize size = scroll->frame().size;
    // Bounds do not change with the zoom transform, so this is the content's middle at any zoom.
    // Unlike a single tap, this works whether or not editing is allowed.
    CGPoint c { bounds().size.width * 0.5, bounds().size.height * 0.5 };
    scroll->zoomToRect(JVRCTZoomRectWithSize(size.width, size.height, scroll->minimumZoomScale(), c.x, c.y), true);
}
