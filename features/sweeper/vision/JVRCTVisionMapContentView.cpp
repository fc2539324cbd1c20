/*
 * Stacks four drawing layers, three icons and the editable zones and walls in one view, and
 * converts between map cells and view points. Finished layer builds are reported to the delegate,
 * which may call back to place icons or redraw shapes. The layers sit one frame size in from the
 * corner, so setFrameSize and setRn_radius must both have run before a converted position is
 * meaningful. Shapes live in the model: zone requests and wall strokes add to it, and userInfo
 * reads the edited points back.
 */
#include "features/sweeper/vision/JVRCTVisionMapContentView.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVRCTVisionMapContentView);

namespace {

// Side of a new zone as seen on screen; setContentViewRectType divides it by the current scale.
constexpr double kNewZoneSide = 40;

// Cell (0, 0) counts as no position: callers skip the move or fall back to another point.
bool isOrigin(CGPoint p) { return p.x == 0 && p.y == 0; }

} // namespace

JVRCTVisionMapContentView::JVRCTVisionMapContentView()
    : m_initial(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile))
    , m_marker(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot))
    , m_pile(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile))
{
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::clearColor());
    // The icons are the panel's pictures alone.
    for (const auto& icon : { m_initial, m_marker, m_pile })
        icon->setShowsBadge(false);
    // Sublayers stack in the order added, history lowest and path highest; the icons are added
    // later and lie above them.
    for (const auto& l : { m_history, m_global, m_local, m_path })
        layer()->addSublayer(l);
    addSubview(m_initial);
    // The robot lies above its charger, so a docked robot still shows.
    addSubview(m_pile);
    addSubview(m_marker);
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    // The target reaches the view through the recognizer instead of owning it, so no reference
    // cycle arises.
    doubleTap->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTVisionMapContentView*>(g.view()))
            self->handleDoubleTap(g.locationInView(self));
    });
    addGestureRecognizer(doubleTap);
    m_doubleTap = doubleTap;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Without this, the first tap of a double tap would also count as a single tap.
    tap->requireGestureRecognizerToFail(doubleTap);
    tap->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTVisionMapContentView*>(g.view()))
            self->handleSingleTap(g.locationInView(self));
    });
    addGestureRecognizer(tap);
    m_singleTap = tap;
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->setMaximumNumberOfTouches(1);
    // Off until setWallDrawing turns it on; a live pan would compete with the scroll view for
    // one-finger drags.
    pan->setEnabled(false);
    pan->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTVisionMapContentView*>(g.view()))
            self->handleWallStroke(g);
    });
    addGestureRecognizer(pan);
    m_wallPan = pan;
}

std::shared_ptr<UIScrollView> JVRCTVisionMapContentView::delegateScrollView() const
{
    // Null when the delegate is gone or offers no scroll view, so callers have to test the result.
    auto delegate = m_delegate.lock();
    return delegate && delegate->respondsTo_scrollView() ? delegate->scrollView() : nullptr;
}

void JVRCTVisionMapContentView::setDelegate(const std::shared_ptr<JVRCTVisionMapContentViewDelegate>& delegate)
{
    m_delegate = delegate;
    auto weak = weakFromThis<JVRCTVisionMapContentView>();
    // Makes a layer callback from a pair of member pointers, the test and the hook it guards. It
    // holds the view weakly and looks the delegate up when it runs, so a layer keeps neither
    // alive.
    auto tell = [weak](bool (JVRCTVisionMapContentViewDelegate::*answers)() const,
                    void (JVRCTVisionMapContentViewDelegate::*hook)(JVRCTVisionMapContentView&), bool firstDrawing) {
        return [weak, answers, hook, firstDrawing](JVRCTVisionBaseLayer&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The flag is dropped before the delegate is told, since its hook can lead straight to
            // a redraw of the shapes by the same model.
            if (firstDrawing)
                self->m_model.setIsInitDraw(false);
            if (auto d = self->m_delegate.lock(); d && ((*d).*answers)())
                ((*d).*hook)(*self);
        };
    };
    using D = JVRCTVisionMapContentViewDelegate;
    auto global = tell(&D::respondsTo_visionMapGlobalDidRendering, &D::visionMapGlobalDidRendering, true);
    m_history->JVRCTVisionLayerDidRender = global;
    m_global->JVRCTVisionLayerDidRender = global;
    m_local->JVRCTVisionLayerDidRender = tell(&D::respondsTo_visionMapLocalDidRendering, &D::visionMapLocalDidRendering, false);
    m_path->JVRCTVisionLayerDidRender = tell(&D::respondsTo_visionMapPathDidRendering, &D::visionMapPathDidRendering, false);
}

void JVRCTVisionMapContentView::setWallDrawing(bool on)
{
    // While a wall is drawn no tap may end the editing it belongs to.
    m_wallPan->setEnabled(on);
    m_doubleTap->setEnabled(!on);
    m_singleTap->setEnabled(!on);
    // Scrolling is switched opposite to the wall pan, so a one-finger drag serves just one of
    // them.
    if (auto scroll = delegateScrollView())
        scroll->setScrollEnabled(!on);
}

void JVRCTVisionMapContentView::handleWallStroke(UIGestureRecognizer& g)
{
    auto& pan = static_cast<UIPanGestureRecognizer&>(g);
    if (!m_mainMap || !m_editMap || m_mapState == 0)
        return;
    CGPoint at = pan.locationInView(this);
    switch (pan.state()) {
    case UIGestureRecognizerState::Began: {
        // From where the finger came down, not where the pan was recognised.
        CGPoint moved = pan.translationInView(this);
        // A finger that came down at (100, 100) and is recognised at (110, 100) has a translation
        // of (10, 0), which leads back to (100, 100).
        m_wallFrom = { at.x - moved.x, at.y - moved.y };
        JVRCTSweeperAreaInfo info;
        info.type = JVRCTSweeperAreaInfo::VirtualWall;
        info.origin = m_wallFrom;
        auto wall = m_model.addVirtualWallViewWithWallInfo(info);
        // m_drawing does not keep the wall alive, so the later states lock it before use. If the
        // model gives no wall, the stroke draws nothing.
        m_drawing = wall;
        if (!wall)
            break;
        wall->setUserInteractionEnabled(false);
        // Falling into the move step gives the wall its length and angle at once instead of at the
        // next touch.
        [[fallthrough]];
    }
    case UIGestureRecognizerState::Changed:
        if (auto wall = m_drawing.lock()) {
            JVRCTSweeperAreaInfo info = wall->areaInfo();
            // A wall is kept as start, length and angle: from (100, 100) to (130, 140) the width
            // is 50 and the angle atan2(40, 30), about 0.93 radians.
            info.width = jvrct_CGPointGetDistance(m_wallFrom, at);
            info.angle = std::atan2(at.y - m_wallFrom.y, at.x - m_wallFrom.x);
            wall->setAreaInfo(info);
            // mapZoomScale gives 0 when there is no scroll view; 1 is used then.
            wall->setZoomScale(mapZoomScale() > 0 ? mapZoomScale() : 1);
        }
        break;
    case UIGestureRecognizerState::Ended:
        if (auto wall = m_drawing.lock()) {
            JVRCTSweeperAreaInfo info = wall->areaInfo();
            info.width = jvrct_CGPointGetDistance(m_wallFrom, at);
            info.angle = std::atan2(at.y - m_wallFrom.y, at.x - m_wallFrom.x);
            wall->setAreaInfo(info);
        }
        m_drawing.reset();
        // One stroke draws one wall. Taps and scrolling come back here, and the loop returns the
        // touches that setContentViewRectType took from the walls.
        setWallDrawing(false);
        for (const auto& wall : walls()) {
            wall->setViewUserEnabled(true);
            wall->hideEditingHandles();
        }
        break;
    default: break;
    }
}

double JVRCTVisionMapContentView::mapZoomScale() const
{
    auto scroll = delegateScrollView();
    return scroll ? scroll->zoomScale() : 0;
}

CGPoint JVRCTVisionMapContentView::mapPointScaleWithPoint(CGPoint cell) const
{
    double r = m_radius;
    // With radius 3 and frame width 300, column 10 lies at 10 * 6 + 300 + 3 = 363. A layer with
    // space 0 draws it at 63 within a frame that starts at 300, which is the same point.
    return { cell.x * 2 * r + m_frameSize.width + r, cell.y * 2 * r + m_frameSize.height + r };
}

CGPoint JVRCTVisionMapContentView::mapPointReScaleWithPoint(CGPoint v) const
{
    double r = m_radius;
    // The inverse divides by the cell size, which does not exist without a positive radius; NAN
    // marks the point as unusable.
    if (r <= 0)
        return { NAN, NAN };
    return { (v.x - m_frameSize.width - r) / (2 * r), (v.y - m_frameSize.height - r) / (2 * r) };
}

void JVRCTVisionMapContentView::setRn_width(double v)
{
    m_width = v;
    for (const auto& l : { m_history, m_global, m_local, m_path })
        l->setRn_width(v);
}

void JVRCTVisionMapContentView::setRn_height(double v)
{
    m_height = v;
    for (const auto& l : { m_history, m_global, m_local, m_path })
        l->setRn_height(v);
}

void JVRCTVisionMapContentView::setRn_radius(double v)
{
    m_radius = v;
    for (const auto& l : { m_history, m_global, m_local, m_path })
        l->setRn_radius(v);
}

void JVRCTVisionMapContentView::setFrameSize(CGSize size)
{
    m_frameSize = size;
    // This offset is the one the cell conversions add, so both must change together or icons and
    // shapes drift off the drawing.
    for (const auto& l : { m_history, m_global, m_local, m_path })
        l->setFrame({ size.width, size.height, size.width, size.height });
}

void JVRCTVisionMapContentView::setRn_scale(const Value& scale)
{
    m_scale = scale;
    updateVisionMapScale(scale);
}

void JVRCTVisionMapContentView::updateVisionMapScale(const Value& scale)
{
    auto scroll = delegateScrollView();
    // Gives up while the map is not ready or the user is pinching. setRn_scale has stored the
    // preset by then, and a later call can apply it.
    if (!scroll || !scale.isDictionary() || scale.count() == 0 || scroll->isZooming() || !canRendering())
        return;
    // The preset is held within the scroll view's limits: with 1 and 4, a scale of 6 becomes 4.
    double t = std::max(scroll->minimumZoomScale(), std::min(scroll->maximumZoomScale(), double(float(scale["scale"].doubleValue()))));
    CGPoint cell = JVRCTConvertPointFromDic(scale);
    if (isOrigin(cell))
        return;
    CGPoint c = mapPointScaleWithPoint(cell);
    CGSize size = scroll->frame().size;
    scroll->zoomToRect(JVRCTZoomRectWithSize(size.width, size.height, t, c.x, c.y), true);
}

void JVRCTVisionMapContentView::place(JVRCTSweeperMarkView& icon, const Value& pos, const Value& url, const char* placeholder)
{
    // Positions depend on the frame size, so an icon is left alone until that is known.
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0)
        return;
    // A URL that is not a string keeps the present picture. Loading comes before the position
    // test, so an icon hidden for now already has its picture requested.
    if (url.isString())
        icon.setImageWithURLString(url.stringValue(), jvrct_imageNamed(placeholder));
    if (!pos.contains("x") || !pos.contains("y")) {
        icon.setHidden(true);
        return;
    }
    icon.setHidden(false);
    CGPoint cell = JVRCTConvertPointFromDic(pos);
    // The icon is shown but not moved, and keeps its earlier centre.
    if (isOrigin(cell))
        return;
    icon.setCenter(mapPointScaleWithPoint(cell));
}

void JVRCTVisionMapContentView::updateCurrentPos(const Value& pos, const Value& markerIcon)
{
    // Kept for setContentViewRectType, which puts a new zone where the robot stands.
    m_currentPos = pos;
    place(*m_marker, pos, markerIcon, "jv_panel_sweeper_marker_icon");
}

void JVRCTVisionMapContentView::updateInitialPos(const Value& pos, const Value& initialIcon)
{
    place(*m_initial, pos, initialIcon, "jv_panel_sweeper_origin_icon");
}

void JVRCTVisionMapContentView::updatePilePosition(const Value& pos, const Value& pileIcon)
{
    place(*m_pile, pos, pileIcon, "jv_panel_sweeper_pile_icon");
}

void JVRCTVisionMapContentView::initDataSource()
{
    for (const auto& icon : { m_marker, m_initial, m_pile }) {
        icon->clearImage();
        icon->setHidden(true);
    }
    // Clearing also disowns builds still running, so an old drawing cannot reappear after the
    // reset.
    for (const auto& l : { m_history, m_global, m_local, m_path })
        l->clear();
}

void JVRCTVisionMapContentView::refresh(double zoomScale)
{
    if (zoomScale <= 0)
        return;
    // At zoom 4 the icons are scaled by 0.25 and keep their size on screen; the test above
    // prevents a division by zero.
    auto inverse = CGAffineTransform::makeScale(1 / zoomScale, 1 / zoomScale);
    for (const auto& icon : { m_marker, m_initial, m_pile })
        icon->setZoomTransform(inverse, true);
    if (auto spot = spotMarker())
        spot->setTransform(inverse);
    // A zoom closes the handles of every zone and wall.
    for (const auto& wall : walls()) {
        wall->hideEditingHandles();
        wall->setZoomScale(zoomScale);
    }
    for (const auto& zone : zones()) {
        zone->setZoomScale(zoomScale);
        zone->hideEditingHandles();
    }
}

void JVRCTVisionMapContentView::handleDoubleTap(CGPoint at)
{
    auto scroll = delegateScrollView();
    if (!m_mainMap || !scroll)
        return;
    double z = scroll->zoomScale(), lo = scroll->minimumZoomScale(), hi = scroll->maximumZoomScale();
    double target;
    CGPoint centre;
    // With a preset, a double tap returns to it wherever the finger lands. A preset without a
    // position uses the view's centre.
    if (m_scale.contains("scale")) {
        // std::clamp requires a lower bound no greater than the upper one, hence the inner max.
        target = std::clamp(m_scale["scale"].doubleValue(), lo, std::max(lo, hi));
        CGPoint cell = JVRCTConvertPointFromDic(m_scale);
        centre = isOrigin(cell) ? CGPoint { bounds().size.width / 2, bounds().size.height / 2 } : mapPointScaleWithPoint(cell);
    } else {
        // The comparison is exact: with limits 1 and 4, a zoom of 1 goes to 4, while 1.2 goes back
        // to 1.
        target = z == lo ? hi : lo;
        centre = at;
    }
    CGSize size = scroll->frame().size;
    scroll->zoomToRect(JVRCTZoomRectWithSize(size.width, size.height, target, centre.x, centre.y), true);
}

Value JVRCTVisionMapContentView::zonePoints(const JVRCTSweeperCropView& zone) const
{
    return m_model.getPointsWithCropView_pointReScaleUsingFunction(zone);
}

Value JVRCTVisionMapContentView::userInfo() const
{
    return Value::dict({ { "type", m_mapState }, { "data", m_model.getMapPointsFromState_pointReScaleUsingFunction(m_mapState) } });
}

void JVRCTVisionMapContentView::updateMapStateAndEditInfo()
{
    // This comes before the main-map test, so a state update ends wall drawing on other maps too.
    setWallDrawing(false);
    // The kind being edited is rebuilt, and drawn last, above the others.
    if (!m_mainMap)
        return;
    m_model.updateSweeperMapState_isEdit_complete(m_mapState, m_editMap);
    // Must follow the rebuild, so that the shapes it made get their touch setting as well.
    setSweeperViewEnabled();
}

void JVRCTVisionMapContentView::setSweeperViewEnabled()
{
    // Shapes take touches only while the panel allows editing.
    m_model.setSweeperEnabledWithMapState(m_editMap ? m_mapState : 0);
}

void JVRCTVisionMapContentView::setContentViewRectType(std::uint64_t type)
{
    // A wall request only arms the pan; the stroke itself adds the wall. Present walls stop taking
    // touches, so a stroke can begin on top of one.
    if (type == JVRCTSweeperAreaInfo::VirtualWall && m_mainMap && m_editMap) {
        setWallDrawing(true);
        for (const auto& wall : walls())
            wall->setViewUserEnabled(false);
        return;
    }
    if ((type != JVRCTSweeperAreaInfo::SweepRegion && type != JVRCTSweeperAreaInfo::VirtualArea) || !m_mainMap || !m_editMap
        || !canRendering())
        return;
    CGPoint robot = JVRCTConvertPointFromDic(m_currentPos), preset = JVRCTConvertPointFromDic(m_scale);
    CGSize k = jvrct_CGAffineTransformGetScale(transform());
    JVRCTSweeperAreaInfo info;
    info.type = type;
    // At scale 2 the zone is 20 content points wide, which shows as 40 on screen. A scale of zero
    // or less counts as 1.
    info.size = { kNewZoneSide / (k.width > 0 ? k.width : 1), kNewZoneSide / (k.height > 0 ? k.height : 1) };
    // The robot's cell is preferred, then the preset's, then the middle of the view.
    info.center = !isOrigin(robot) ? mapPointScaleWithPoint(robot)
        : !isOrigin(preset)        ? mapPointScaleWithPoint(preset)
                                   : CGPoint { bounds().size.width / 2, bounds().size.height / 2 };
    // The new zone takes touches only if its kind is the one being edited.
    if (auto zone = m_model.addCropViewWithAreaInfo_enabled(info, true))
        zone->setUserInteractionEnabled(m_mapState == type);
}
