// The editing half of the laser map content view: no-go zones and virtual
// walls, what they report and what userInfo gives.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "features/sweeper/laser/JVRCTLaserMapContentView.h"
#include "foundation/log/JVLogger.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/util/JVRCTSweeperStatePlan.h"
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Turns touches on the map into zones, walls and split lines, and tells the panel in map
// coordinates what changed. m_mapState decides which kind a gesture edits, and new shapes and
// strokes also need m_editMap and m_mainMap. A finished edit of a shape with an id is written back
// to its record and, for a panel's list, to the list entry, so that a rebuild draws it in its new
// place. sortSubViewsOrder settles the stacking and ends in the label layout, which depends on it:
// names first, then the size read-outs.
constexpr std::uint64_t kAppoint = 1;
constexpr std::uint64_t kSweepRegion = 2;
constexpr std::uint64_t kVirtualArea = 3;
constexpr std::uint64_t kVirtualWall = 4;
constexpr std::uint64_t kSplitLine = 5;
constexpr double kNewZoneSide = 120;
// Screen points between two zones' size read-outs side by side.
constexpr double kReadOutGap = 6;
constexpr double kStagger = 8;
constexpr const char* kSweepRegionFill = "#3DFFFFFF";

constexpr double kWallReach = 12;

bool finite(CGPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Projects p onto the line and clamps the position t to the segment, so beyond an end the distance
// is to that end. For a segment from (0, 0) to (10, 0) and p at (13, 4), t is 1.3, clamped to 1,
// and the result is hypot(3, 4) = 5. A segment of no length uses t = 0, the distance to a.
double distanceToSegment(CGPoint p, CGPoint a, CGPoint b)
{
    double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

Value JVRCTLaserMapContentView::zonePoints(const JVRCTSweeperCropView& zone) const
{
    return m_model.getPointsWithCropView_pointReScaleUsingFunction(zone);
}

// Nil when either end has no finite place on the map; the callers test for that and then report
// nothing.
Value JVRCTLaserMapContentView::wallPoints(const JVRCTSweeperVWallView& wall) const
{
    CGPoint a = mapPointReScaleWithPoint(wall.startPoint()), b = mapPointReScaleWithPoint(wall.endPoint());
    if (!finite(a) || !finite(b))
        return {};
    return Value::array({ JVRCTPointDictionary(a), JVRCTPointDictionary(b) });
}

Value JVRCTLaserMapContentView::userInfo() const
{
    Value data = m_model.getMapPointsFromState_pointReScaleUsingFunction(m_mapState);
    // Split lines are held by this view, so their ends are appended to what the model gives for
    // the state.
    if (m_mapState == kSplitLine)
        for (const auto& line : m_splitLines) {
            CGPoint a = mapPointReScaleWithPoint(line->startPoint()), b = mapPointReScaleWithPoint(line->endPoint());
            if (finite(a) && finite(b))
                data.append(Value::array({ JVRCTPointDictionary(a), JVRCTPointDictionary(b) }));
        }
    return Value::dict({ { "type", m_mapState }, { "data", data } });
}

void JVRCTLaserMapContentView::updateMapStateAndEditInfo()
{
    if (!canRendering())
        return;
    m_vAreaFlag = 0;
    // The follow-up waits for the completion because it works on the shapes the model has updated.
    // Stale entries leave the lists first, then touches and stacking are set for those that
    // remain.
    m_model.updateSweeperMapState_isEdit_complete(m_mapState, m_editMap, [this] {
        forgetRemovedShapes();
        refreshSplitting();
        setSweeperViewEnabled();
        sortSubViewsOrder();
    });
}

// Settles the split lines and the pan gesture at once. The touch state of zones and walls follows
// when setSweeperViewEnabled runs, for example through updateMapStateAndEditInfo.
void JVRCTLaserMapContentView::setMapState(std::uint64_t state)
{
    m_mapState = state;
    refreshSplitting();
}

void JVRCTLaserMapContentView::refreshSplitting()
{
    // Split lines belong to the splitting they were drawn for.
    if (m_mapState != kSplitLine) {
        for (const auto& line : m_splitLines)
            line->removeFromSuperview();
        m_splitLines.clear();
    }
    // In any other state the gesture is switched off, a wall stroke that setContentViewRectType
    // had armed included.
    setPanGestureEnable(m_mapState == kSplitLine && m_editMap && m_mainMap);
}

void JVRCTLaserMapContentView::setSweeperViewEnabled()
{
    // Only the main map, while the panel allows editing, takes touches.
    m_model.setSweeperEnabledWithMapState(m_editMap && m_mainMap ? m_mapState : 0);
    // A shape held earlier may belong to the kind that has just become editable, so the pending
    // pick is tried again.
    selectPicked();
}

void JVRCTLaserMapContentView::handleHold(CGPoint at)
{
    if (!m_mainMap || !m_editMap)
        return;
    // A finger's width around a wall's line, at any zoom.
    double zoom = mapZoomScale() > 0 ? mapZoomScale() : 1;
    // At a zoom of 2 this is 6 content points, which is still 12 on the screen.
    double reach = kWallReach / zoom;
    // A copy, so the loop and the view picked from it survive whatever the panel's callback does
    // to the subviews.
    auto views = subviews();
    // Subviews run from back to front; going backwards finds the topmost shape first.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const auto& view = *it;
        if (view->isHidden())
            continue;
        std::string areaId;
        if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get())) {
            if (!zone->pointInside(zone->convertPoint_fromView(at, this), nullptr))
                continue;
            // A zone of the kind being edited hears the hold itself.
            if (zone->isUserInteractionEnabled())
                return;
            areaId = zone->areaId();
        } else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(view.get())) {
            if (distanceToSegment(at, wall->startPoint(), wall->endPoint()) > reach)
                continue;
            areaId = wall->areaId();
        } else {
            continue;
        }
        // Remembered before the callback: if the panel answers by changing the state, selectPicked
        // already knows which shape was meant.
        m_pickedId = areaId;
        m_picked = view;
        if (didLongPressInAreaView)
            didLongPressInAreaView(areaId);
        selectPicked();
        return;
    }
}

// Makes the held shape the edited one once the map state matches its kind. Until then the pick
// stays pending, which lets a hold come first and the switch of state later. An id is looked up
// afresh, so a view rebuilt in between is still found; a shape without an id is followed by its
// weak pointer and is lost with its view.
void JVRCTLaserMapContentView::selectPicked()
{
    auto view = m_pickedId.empty() ? m_picked.lock() : areaViewWithId(m_pickedId);
    if (!view || view->superviewPointer() != this || !m_editMap || !m_mainMap)
        return;
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get()); zone && zone->type() == m_mapState) {
        setEditingZone(zone, m_mapState);
    } else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(view.get()); wall && m_mapState == kVirtualWall) {
        setEditingWall(wall);
    } else {
        return;
    }
    m_pickedId.clear();
    m_picked.reset();
}

// Adds a zone straight away, but for a wall only arms the pan gesture; handleWallStroke then draws
// the wall from the next stroke.
void JVRCTLaserMapContentView::setContentViewRectType(std::uint64_t type)
{
    if (!canRendering() || !m_editMap || !m_mainMap)
        return;
    if (type == kVirtualWall) {
        // The next stroke draws instead of moving the map or touching a wall.
        for (const auto& wall : m_walls)
            wall->setViewUserEnabled(false);
        setPanGestureEnable(true);
        return;
    }
    if (type != kVirtualArea && type != kSweepRegion)
        return;
    // A no-go zone starts at the screen's middle in this view; a cleaning
    // zone round the robot, or the bitmap's middle while no robot is shown.
    // Each further zone lands a little lower right.
    CGRect screen = UIScreen::mainScreen()->bounds();
    // A null source view means window coordinates, so the conversion needs this view to be in a
    // window. Outside one, the middle of the bounds serves instead.
    CGPoint base = window() ? convertPoint_fromView({ screen.size.width / 2, screen.size.height / 2 }, nullptr)
                            : CGPoint { bounds().size.width / 2, bounds().size.height / 2 };
    if (type == kSweepRegion)
        base = m_marker->isHidden() ? m_mapLayer->position() : m_marker->center();
    // The first zone gets 0, the second 8 and the third 16, until an edit, a redraw or a removal
    // lowers the count.
    double shift = kStagger * double(m_vAreaFlag++);
    CGSize k = jvrct_CGAffineTransformGetScale(transform());
    // Divided by the view's scale so that the zone looks the same size at any zoom: at a scale of
    // 2 it is 60 wide here and 120 on the screen.
    CGSize size { kNewZoneSide / (k.width > 0 ? k.width : 1), kNewZoneSide / (k.height > 0 ? k.height : 1) };
    CGRect frame { base.x + shift - size.width / 2, base.y + shift - size.height / 2, size.width, size.height };
    // The screen's middle may lie off the map in a panel: the zone starts
    // on the map, whole, no larger than the part of it on screen.
    CGRect area = editableArea();
    if (!area.isEmpty()) {
        // The size is cut down before the origin is clamped, otherwise the upper bound of the
        // clamp could fall below the lower one. In an area from 0 to 100, a zone 60 wide may start
        // between 0 and 40.
        frame.size.width = std::min(frame.size.width, area.width());
        frame.size.height = std::min(frame.size.height, area.height());
        frame.origin.x = std::clamp(frame.origin.x, area.minX(), area.maxX() - frame.size.width);
        frame.origin.y = std::clamp(frame.origin.y, area.minY(), area.maxY() - frame.size.height);
    }
    auto zone = std::make_shared<JVRCTSweeperCropView>(frame, type);
    zone->setZoomScale(k.width > 0 ? k.width : 1);
    JVRCTSweeperAreaInfo info;
    info.type = type;
    m_model.applyZoneSettings(info);
    zone->setAreaInfo(info);
    // The panel's colour for the kind; cleaning zones have a default of their own.
    if (std::string setting = m_model.rnAttribute().colorTextOf(type); !setting.empty())
        zone->setColor(JVRCTColorWithHex(Value(setting)));
    else if (type == kSweepRegion)
        zone->setColor(JVRCTColorWithHex(Value(kSweepRegionFill)));
    watchZone(*zone);
    // forgetRemovedShapes drops listed zones that do not have this view as superview, so it must
    // not run between listing the zone and adding it.
    m_zones.push_back(zone);
    addSubview(zone);
    sortSubViewsOrder();
    setEditingZone(zone.get(), type);
    reportZone(*zone);
}

void JVRCTLaserMapContentView::reportZone(JVRCTSweeperCropView& zone)
{
    // Only no-go zones are told as they change; a panel reads cleaning
    // zones when it needs them.
    if (m_mapState != kVirtualArea || !didAddVAreaView)
        return;
    if (Value points = zonePoints(zone); !points.isNil())
        didAddVAreaView(Value::array({ points }));
}

void JVRCTLaserMapContentView::setEditingZone(JVRCTSweeperCropView* editing, std::uint64_t type)
{
    m_model.setEditingCropView_type(editing, type);
}

void JVRCTLaserMapContentView::watchZone(JVRCTSweeperCropView& zone)
{
    zone.setDelegate(sharedFromThis<JVRCTLaserMapContentView>());
}

void JVRCTLaserMapContentView::watchWall(JVRCTSweeperVWallView& wall)
{
    wall.setDelegate(sharedFromThis<JVRCTLaserMapContentView>());
}

void JVRCTLaserMapContentView::sweeperEditViewDidBeginEditing(UIView& view)
{
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view)) {
        // Zones added after this one start at the screen's middle again.
        m_vAreaFlag = 0;
        setEditingZone(zone, zone->type());
    } else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(&view)) {
        setEditingWall(wall);
    }
}

void JVRCTLaserMapContentView::sweeperEditViewDidEndEditing(UIView& view)
{
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view)) {
        // Kept whatever the state, so a redraw keeps what the user made.
        recordZoneEdit(*zone);
        reportZone(*zone);
    } else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(&view)) {
        recordWallEdit(*wall);
        // Walls are reported while no-go zones are edited as well as in their own state. The
        // record above is written in every state.
        if (m_mapState != kVirtualArea && m_mapState != kVirtualWall)
            return;
        if (Value points = wallPoints(*wall); !points.isNil() && didAddVWallView)
            didAddVWallView(Value::array({ points }));
    }
}

void JVRCTLaserMapContentView::sweeperEditViewDidClose(UIView& view)
{
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view))
        removeZone(*zone);
    else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(&view))
        removeWall(*wall);
}

// Answers holds on zones that take touches, which handleHold leaves to them. Walls are picked in
// handleHold instead.
void JVRCTLaserMapContentView::sweeperEditViewDidLongPress(UIView& view)
{
    auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view);
    if (!zone)
        return;
    // Held, it is the zone edited now.
    setEditingZone(zone, zone->type());
    if (didLongPressInAreaView)
        didLongPressInAreaView(zone->areaId());
}

// Measures from where the map's origin lies in this view and divides by the map's scale. With the
// origin at (100, 50) and a scale of 2, the view point (120, 90) gives (10, 20). A scale of zero
// or less counts as 1.
CGPoint JVRCTLaserMapContentView::mapPointFromOrigin(CGPoint v) const
{
    CGPoint o = mapPointScaleWithPoint({ 0, 0 });
    double s = m_mapLayer->mapScale() > 0 ? m_mapLayer->mapScale() : 1;
    return { (v.x - o.x) / s, (v.y - o.y) / s };
}

void JVRCTLaserMapContentView::recordEditedPoints(const std::string& areaId, const std::vector<CGPoint>& ends)
{
    Value points = Value::array({});
    for (CGPoint v : ends) {
        // One end that is not finite ends the call before anything is written, so neither the
        // record nor the list gets half a shape.
        CGPoint p = mapPointFromOrigin(v);
        if (!finite(p))
            return;
        points.append(JVRCTPointDictionary(p));
    }
    if (auto record = m_model.areaInfoMapping().find(areaId); record != m_model.areaInfoMapping().end()) {
        record->second.points = points;
        record->second.customize = true;
    }
    // A shape of a panel's list is that list's entry ("list:<type>:<index>").
    unsigned type = 0;
    std::size_t index = 0;
    // "list:3:2" reads as type 3 and index 2. An id of another form yields fewer than two numbers
    // and has no list entry to update.
    if (std::sscanf(areaId.c_str(), "list:%u:%zu", &type, &index) != 2)
        return;
    // The type comes from text here and may be any number, hence the test for a model.
    if (auto* model = changeModel(type))
        model->keepEditedEntry(index, points);
}

void JVRCTLaserMapContentView::recordZoneEdit(const JVRCTSweeperCropView& zone)
{
    if (zone.areaId().empty())
        return;
    // The record keeps what the user made of the zone, so a later change
    // of its looks or a rebuild draws it where it is now.
    if (auto record = m_model.areaInfoMapping().find(zone.areaId()); record != m_model.areaInfoMapping().end()) {
        record->second.size = zone.areaInfo().size;
        record->second.center = zone.areaInfo().center;
        record->second.angle = zone.areaInfo().angle;
    }
    recordEditedPoints(zone.areaId(), zone.corners());
    keepZoneLabelsClear();
}

void JVRCTLaserMapContentView::recordWallEdit(const JVRCTSweeperVWallView& wall)
{
    if (wall.areaId().empty())
        return;
    // Origin, length and angle describe the same line as the two end points stored below. Both
    // forms are written together so that they agree whichever one is drawn from.
    if (auto record = m_model.areaInfoMapping().find(wall.areaId()); record != m_model.areaInfoMapping().end()) {
        record->second.origin = wall.startPoint();
        record->second.width = wall.length();
        record->second.angle = wall.angle();
    }
    recordEditedPoints(wall.areaId(), { wall.startPoint(), wall.endPoint() });
}

void JVRCTLaserMapContentView::setEditingWall(JVRCTSweeperVWallView* editing)
{
    m_model.setEditingVirtualWallView(editing);
}

// The zone may be destroyed once the model and m_zones let go of it, so it is not used after those
// two calls.
void JVRCTLaserMapContentView::removeZone(JVRCTSweeperCropView& zone)
{
    m_model.removeCropView_type(&zone, zone.type());
    forgetRemovedShapes();
    // Frees one stagger step. After three zones the count is 3; removing one makes it 2, and the
    // next zone is shifted by 16.
    if (m_vAreaFlag > 0)
        --m_vAreaFlag;
    if (didAddVAreaView)
        didAddVAreaView(Value::array({}));
}

void JVRCTLaserMapContentView::removeWall(JVRCTSweeperVWallView& wall)
{
    m_model.removeVirtualWallView(&wall);
    forgetRemovedShapes();
    if (didAddVWallView)
        didAddVWallView(Value::array({}));
}

void JVRCTLaserMapContentView::handleSplitStroke(UIPanGestureRecognizer& pan)
{
    CGPoint at = pan.locationInView(this);
    if (pan.state() == UIGestureRecognizerState::Began) {
        // From where the finger came down, not where the pan was recognised.
        CGPoint moved = pan.translationInView(this);
        // With the finger now at (50, 40) after moving by (10, 5), the line starts at (40, 35).
        m_splitFrom = { at.x - moved.x, at.y - moved.y };
        auto line = std::make_shared<JVRCTLaserSplitLineView>(m_splitFrom);
        line->setLineWidth(2);
        line->setupConfig();
        m_splitLines.push_back(line);
        addSubview(line);
        sortSubViewsOrder();
    }
    // Without a Began there may be no line yet, and back() on an empty list is undefined.
    if (m_splitLines.empty())
        return;
    // The stroke works on the newest line. Earlier ones stay until refreshSplitting finds another
    // map state.
    auto& line = m_splitLines.back();
    if (pan.state() == UIGestureRecognizerState::Began || pan.state() == UIGestureRecognizerState::Changed
        || pan.state() == UIGestureRecognizerState::Ended) {
        // The line keeps its start and is described by length and angle: from (0, 0) to (3, 4) the
        // length is 5 and the angle about 0.93 radians.
        line->setWidth(jvrct_CGPointGetDistance(m_splitFrom, at));
        line->setAngle(std::atan2(at.y - m_splitFrom.y, at.x - m_splitFrom.x));
        line->setZoomScale(mapZoomScale());
    }
    if (pan.state() == UIGestureRecognizerState::Ended)
        calculateSpliteNodeWithPoint_otherPoint(line->startPoint(), line->endPoint());
}

// Sets the stacking from back to front: cleaning zones under the path in state 0 and above the
// robot otherwise, then no-go zones and walls, and the pin on top. Shapes of one group keep their
// order among themselves.
void JVRCTLaserMapContentView::sortSubViewsOrder()
{
    // Each one put above the robot goes under those put there before it:
    // the last first, so they keep their order.
    for (auto it = m_zones.rbegin(); it != m_zones.rend(); ++it)
        if (const auto& zone = *it; zone->type() == kSweepRegion && zone->superviewPointer() == this && m_mapState != 0)
            insertSubview_aboveSubview(zone, m_marker.get());
    // Forward this time: each zone goes directly under the path and so above the one placed before
    // it. A and then B end up as A, B, path.
    for (const auto& zone : m_zones)
        if (zone->type() == kSweepRegion && zone->superviewPointer() == this && m_mapState == 0)
            insertSubview_belowSubview(zone, m_pathLayer.get());
    // In their current order: a copy, since bringing one to the front reorders the list.
    auto views = subviews();
    for (const auto& view : views) {
        auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get());
        if ((zone && zone->type() == kVirtualArea) || dynamic_cast<JVRCTSweeperVWallView*>(view.get()))
            bringSubviewToFront(view.get());
    }
    if (auto pin = appointPin())
        bringSubviewToFront(pin.get());
    // Which zone covers which name depends on the order just set.
    keepZoneLabelsClear();
}

// Places the size read-outs of upright zones in two passes. The first spreads those in a row from
// left to right and centres each pushed group; the second moves single read-outs off handles and
// off each other. Nothing but the label shifts is changed, and they are written at the end.
void JVRCTLaserMapContentView::keepZoneReadOutsApart()
{
    struct ReadOut {
        JVRCTSweeperCropView* zone;
        CGRect box; // in the content, where the zone puts it
        double shift { 0 };
    };
    std::vector<ReadOut> readOuts;
    for (const auto& zone : m_zones) {
        // Back to its own place first, so the box measured below does not contain the shift of an
        // earlier pass.
        zone->setFactorLabelShift({});
        const auto& size = zone->factorLabel();
        // A turned zone turns its read-out with it: its box is not upright.
        if (!size || size->text().empty() || size->isHidden() || zone->superviewPointer() != this
            || std::abs(zone->angle()) > 1e-6)
            continue;
        readOuts.push_back({ zone.get(), zone->convertRect_toView(size->frame(), this) });
    }
    double zoom = mapZoomScale() > 0 ? mapZoomScale() : 1;
    // At a zoom of 2 the gap is 3 content points, which looks like 6 on the screen.
    const double gap = kReadOutGap / zoom;
    // Sorted by their middles, so the earlier entries are the ones a read-out can be pushed away
    // from.
    std::sort(readOuts.begin(), readOuts.end(), [](const ReadOut& a, const ReadOut& b) { return a.box.midX() < b.box.midX(); });
    // Left to right, each one starts past those it would touch; a run of
    // read-outs pushed along then moves back as one, so the run stays
    // centred on where its read-outs stood.
    std::vector<std::size_t> run;
    auto sameRow = [&](const ReadOut& a, const ReadOut& b) {
        return a.box.minY() < b.box.maxY() + gap && b.box.minY() < a.box.maxY() + gap;
    };
    // Takes the mean push off each member of the run. Boxes at 0 to 40 and 30 to 70 with a gap of
    // 6 get pushes of 0 and 16; less the mean of 8 they stand at -8 to 32 and 38 to 78, still 6
    // apart.
    auto centreRun = [&] {
        if (run.size() < 2)
            return;
        double drift = 0;
        for (auto i : run)
            drift += readOuts[i].shift;
        drift /= double(run.size());
        // Not back onto a run before it.
        const auto& first = readOuts[run.front()];
        for (std::size_t j = 0; j < run.front(); ++j)
            if (const auto& before = readOuts[j]; sameRow(first, before))
                drift = std::min(drift, std::max(0.0, first.box.minX() - (before.box.maxX() + before.shift + gap)));
        for (auto i : run)
            readOuts[i].shift -= drift;
    };
    for (std::size_t i = 0; i < readOuts.size(); ++i) {
        auto& item = readOuts[i];
        bool pushed = false;
        for (std::size_t j = 0; j < i; ++j) {
            const auto& before = readOuts[j];
            // Uses the earlier read-out's shift too, so a push is passed on along the row.
            double start = before.box.maxX() + before.shift + gap;
            if (sameRow(item, before) && item.box.minX() + item.shift < start
                && before.box.minX() + before.shift < item.box.maxX() + item.shift + gap) {
                item.shift = start - item.box.minX();
                pushed = true;
            }
        }
        // A read-out that nothing pushed starts a new run, which means the one before it is
        // complete and can be centred.
        if (!pushed) {
            centreRun();
            run.clear();
        }
        run.push_back(i);
    }
    // The last run has no successor to close it.
    centreRun();
    // Then off the handles that show, a neighbour's included: a read-out
    // over one hides it from the finger. The nearest place clear of them
    // and of the other read-outs, along the row first, then across it.
    std::vector<CGRect> handles = shownZoneHandles();
    std::vector<CGPoint> shifts;
    for (const auto& item : readOuts)
        shifts.push_back({ item.shift, 0 });
    auto at = [&](std::size_t i, CGPoint shift) { return readOuts[i].box.offsetBy(shift.x, shift.y); };
    // Tells whether read-out i would be free at the given shift. Each of two read-outs is grown by
    // half the gap, so they count as touching when less than a whole gap lies between them;
    // handles are compared without that margin.
    auto clear = [&](std::size_t i, CGPoint shift) {
        CGRect box = at(i, shift);
        for (const auto& handle : handles)
            if (box.intersects(handle))
                return false;
        for (std::size_t j = 0; j < readOuts.size(); ++j)
            if (j != i && box.insetBy(-gap / 2, -gap / 2).intersects(at(j, shifts[j]).insetBy(-gap / 2, -gap / 2)))
                return false;
        return true;
    };
    // Taken one after another, each against the shifts found so far, so a read-out moved earlier
    // blocks the later ones from its new place.
    for (std::size_t i = 0; i < readOuts.size(); ++i) {
        if (clear(i, shifts[i]))
            continue;
        CGRect box = at(i, shifts[i]);
        CGRect zone = readOuts[i].zone->frame();
        std::optional<CGPoint> best;
        double bestCost = 0;
        // The move is relative to the present shift, and a place that is not clear is dropped
        // whatever its cost.
        auto consider = [&](CGPoint by) {
            CGPoint shift { shifts[i].x + by.x, shifts[i].y + by.y };
            if (!clear(i, shift))
                return;
            CGRect moved = at(i, shift);
            // Still in or under its own zone reads as its own.
            bool own = moved.minX() < zone.maxX() && zone.minX() < moved.maxX();
            // The surcharge makes a place off the zone lose to one level with it: 30 away in line
            // with its own zone costs 30, while 5 away outside costs 1000005. It can still win
            // when nothing else is clear.
            double cost = std::hypot(by.x, by.y) + (own ? 0 : 1e6);
            // Strictly less, so of two equally near places the one tried first stays, which for a
            // single blocker is the move along the row.
            if (!best || cost < bestCost) {
                best = shift;
                bestCost = cost;
            }
        };
        std::vector<CGRect> blockers = handles;
        for (std::size_t j = 0; j < readOuts.size(); ++j)
            if (j != i)
                blockers.push_back(at(j, shifts[j]).insetBy(-gap / 2, -gap / 2));
        for (const auto& b : blockers) {
            // The four moves just past a blocker. For a read-out from 0 to 40, a handle from 30 to
            // 50 and a gap of 6, they are 56 to the right or 16 to the left, and likewise down and
            // up.
            consider({ b.maxX() + gap - box.minX(), 0 });
            consider({ b.minX() - gap - box.maxX(), 0 });
            consider({ 0, b.maxY() + gap - box.minY() });
            consider({ 0, b.minY() - gap - box.maxY() });
        }
        // With no clear place the read-out stays where the row pass put it.
        if (best)
            shifts[i] = *best;
    }
    for (std::size_t i = 0; i < readOuts.size(); ++i)
        readOuts[i].zone->setFactorLabelShift(shifts[i]);
}

// Boxes are in this view's coordinates, the same as the read-outs they are compared with. Zones
// outside this view and handles that are hidden do not count.
std::vector<CGRect> JVRCTLaserMapContentView::shownZoneHandles() const
{
    std::vector<CGRect> boxes;
    for (const auto& zone : m_zones) {
        if (zone->superviewPointer() != this || !zone->handlesShown())
            continue;
        for (const auto& handle : { zone->closeHandle(), zone->resizeHandle(), zone->rotateHandle() })
            if (!handle->isHidden())
                boxes.push_back(handle->convertRect_toView(handle->bounds(), this));
    }
    return boxes;
}

// Handles matter to the read-outs alone; the names are placed without regard to them and need no
// new pass.
void JVRCTLaserMapContentView::sweeperEditViewDidShowEditingHandles(UIView& view)
{
    if (dynamic_cast<JVRCTSweeperCropView*>(&view))
        keepZoneReadOutsApart();
}

void JVRCTLaserMapContentView::sweeperEditViewDidHideEditingHandles(UIView& view)
{
    if (dynamic_cast<JVRCTSweeperCropView*>(&view))
        keepZoneReadOutsApart();
}

// Moves a zone's name out from under the zones stacked above it, staying within its own area.
// Works from the current subview order, so it has to run again after zones are added, removed,
// moved or restacked.
void JVRCTLaserMapContentView::keepZoneLabelsClear()
{
    auto order = subviews();
    // The index in the subview order: a higher number lies further to the front.
    auto depth = [&](const UIView* view) {
        auto it = std::find_if(order.begin(), order.end(), [&](const auto& v) { return v.get() == view; });
        return it - order.begin();
    };
    auto inContent = [&](const JVRCTSweeperCropView& zone, const std::shared_ptr<UILabel>& label) {
        return zone.convertRect_toView(label->frame(), this);
    };
    for (const auto& zone : m_zones) {
        const auto& label = zone->contentLabel();
        if (!label || label->text().empty() || zone->superviewPointer() != this)
            continue;
        // A turned zone keeps its middle: its frame is not the area it covers.
        if (std::abs(zone->angle()) > 1e-6) {
            zone->setContentLabelCenter(std::nullopt);
            continue;
        }
        CGRect area = zone->frame();
        // What lies over the zone: the shapes above it and their texts,
        // a read-out under its shape included.
        std::vector<CGRect> covers;
        auto own = depth(zone.get());
        for (const auto& other : m_zones) {
            if (other == zone || other->superviewPointer() != this || depth(other.get()) <= own)
                continue;
            covers.push_back(other->frame());
            for (const auto& text : { other->contentLabel(), other->factorLabel() })
                if (text && !text->text().empty())
                    covers.push_back(inContent(*other, text));
        }
        // The name stays within the area, so covers that do not reach it cannot matter.
        std::erase_if(covers, [&](const CGRect& cover) { return !cover.intersects(area); });
        // The name and the read-out under it move as one.
        zone->setContentLabelCenter(std::nullopt);
        CGRect block = inContent(*zone, label);
        // A read-out outside the area is left out of the block, as it could make the block larger
        // than the space it has to fit.
        if (const auto& size = zone->factorLabel(); size && area.contains(inContent(*zone, size)))
            block = block.unionWith(inContent(*zone, size));
        if (std::none_of(covers.begin(), covers.end(), [&](const CGRect& cover) { return cover.intersects(block); }))
            continue;
        CGPoint labelMiddle = inContent(*zone, label).center();
        CGPoint at = jvrct_clearLabelCenter(area, block.size, covers);
        // The shift is found for the whole block and then applied to the name. With the block's
        // middle at (50, 50), a clear place at (50, 20) and the name's middle at (50, 45), the
        // name goes to (50, 15); for a zone starting at (10, 0) that is (40, 15) in the zone.
        CGPoint shift { at.x - block.midX(), at.y - block.midY() };
        if (std::abs(shift.x) > 1e-9 || std::abs(shift.y) > 1e-9)
            zone->setContentLabelCenter(CGPoint { labelMiddle.x + shift.x - area.minX(), labelMiddle.y + shift.y - area.minY() });
    }
    // Last, because moving a name takes the read-out under it along.
    keepZoneReadOutsApart();
}

// Logs the stroke's ends, the map size and the cell values along the run; it returns nothing and
// changes no state. With both ends on the map the run goes from one to the other, otherwise it
// spans the map along the line through them.
void JVRCTLaserMapContentView::calculateSpliteNodeWithPoint_otherPoint(CGPoint a, CGPoint b) const
{
    auto text = [](CGPoint p) {
        char out[64];
        std::snprintf(out, sizeof out, "{%g, %g}", p.x, p.y);
        return std::string(out);
    };
    CGPoint start = mapPointReScaleWithPoint(a), end = mapPointReScaleWithPoint(b);
    CGSize size = m_mapLayer->mapSize();
    JVLOG(0, "JVRCTLaserMapManager", "[LOG] start: %s, end: %s", text(start).c_str(), text(end).c_str());
    JVLOG(0, "JVRCTLaserMapManager", "[LOG] size:{%g, %g}", size.width, size.height);
    if (!finite(start) || !finite(end) || size.width <= 0 || size.height <= 0)
        return;
    auto inside = [&](CGPoint p) { return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height; };
    CGPoint from = start, to = end;
    double dx = end.x - start.x, dy = end.y - start.y;
    if (!inside(start) || !inside(end)) {
        // Where the line through both ends crosses the map's sides; the run
        // lies between the first two found.
        std::vector<CGPoint> nodes;
        // Keeps a crossing only when it lies on the map, and no more than two. On a map of 100 by
        // 50, a stroke from (-10, 20) to (60, 20) gives (0, 20) and (100, 20), so the run reaches
        // the right side although the stroke stopped before it.
        auto note = [&](const char* side, CGPoint p) {
            if (nodes.size() < 2 && inside(p)) {
                JVLOG(0, "JVRCTLaserMapManager", "[LOG] %s: %s", side, text(p).c_str());
                nodes.push_back(p);
            }
        };
        // An upright line has no slope to divide by and is handled apart; a level one has k = 0
        // and cannot be solved for the top or bottom.
        if (dx != 0) {
            double k = dy / dx, c = start.y - k * start.x;
            note("nodeLeft", { 0, c });
            if (k != 0)
                note("nodeTop", { -c / k, 0 });
            note("nodeRight", { size.width, c + k * size.width });
            if (k != 0)
                note("nodeBottom", { (size.height - c) / k, size.height });
        } else {
            note("nodeTop", { start.x, 0 });
            note("nodeBottom", { start.x, size.height });
        }
        // The line passes the map by, so there are no cells to log.
        if (nodes.size() < 2)
            return;
        from = nodes[0];
        to = nodes[1];
    }
    const auto& cells = m_mapLayer->pointMapping();
    auto logCell = [&](double x, double y) {
        // Checked before the conversion to unsigned, where a negative number would wrap to a huge
        // index. Places without a cell value are skipped.
        if (x < 0 || y < 0)
            return;
        if (auto value = cells.at(unsigned(std::lround(x)), unsigned(std::lround(y))))
            JVLOG(0, "JVRCTLaserMapManager", "[LOG] %lld", static_cast<long long>(*value));
    };
    // Along the longer axis, one whole step at a time.
    bool alongY = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    if (alongY) {
        int lo = int(std::lround(std::min(from.y, to.y))), hi = int(std::lround(std::max(from.y, to.y)));
        for (int i = lo; i <= hi; ++i)
            logCell(dx == 0 ? from.x : from.x + (i - from.y) * (to.x - from.x) / (to.y - from.y), i);
    } else {
        int lo = int(std::lround(std::min(from.x, to.x))), hi = int(std::lround(std::max(from.x, to.x)));
        for (int i = lo; i <= hi; ++i)
            logCell(i, to.x == from.x ? from.y : from.y + (i - from.x) * (to.y - from.y) / (to.x - from.x));
    }
}

// The part of the map seen in the scroll view, less half a wall handle on each side so that
// handles stay in sight. An empty result, given when there is no scroll view, means no limit to
// the callers.
CGRect JVRCTLaserMapContentView::editableArea() const
{
    auto scroll = delegateScrollView();
    if (!scroll)
        return {};
    CGRect seen = scroll->bounds();
    CGPoint a = convertPoint_fromView({ seen.minX(), seen.minY() }, scroll.get());
    CGPoint b = convertPoint_fromView({ seen.maxX(), seen.maxY() }, scroll.get());
    // Built from the smaller coordinates and absolute differences, so the size stays positive if
    // the conversion swaps the corners.
    CGRect visible { std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y) };
    double zoom = mapZoomScale() > 0 ? mapZoomScale() : 1;
    double inset = JVRCTSweeperVWallView::kScopeSize / 2 / zoom;
    // Too small to take the margin off both sides without turning inside out, so it is used whole.
    if (visible.width() <= 2 * inset || visible.height() <= 2 * inset)
        return visible;
    return visible.insetBy(inset, inset);
}

CGPoint JVRCTLaserMapContentView::keptInEditableArea(CGPoint p) const
{
    CGRect area = editableArea();
    if (area.isEmpty())
        return p;
    return { std::clamp(p.x, area.minX(), area.maxX()), std::clamp(p.y, area.minY(), area.maxY()) };
}

// Draws one wall per armed stroke: Began creates and lists it, Changed drags its end, and Ended
// fixes and reports it. While splitting is on, the same gesture is passed to handleSplitStroke
// instead.
void JVRCTLaserMapContentView::handleWallStroke(UIPanGestureRecognizer& pan)
{
    if (m_mainMap && m_editMap && m_mapState == kSplitLine)
        return handleSplitStroke(pan);
    if (!m_mainMap || !m_editMap || m_mapState != kVirtualWall)
        return;
    // Both ends with their handles on the map.
    CGPoint at = keptInEditableArea(pan.locationInView(this));
    switch (pan.state()) {
    case UIGestureRecognizerState::Began: {
        m_drawing = std::make_shared<JVRCTSweeperVWallView>(at);
        JVRCTSweeperAreaInfo info;
        info.type = kVirtualWall;
        info.origin = at;
        if (m_model.rnAttribute().factorInfo.isDictionary())
            info.factor = JVRCTSweeperAreaFactor { float(m_model.rnAttribute().factorInfo["factor"].doubleValue()),
                m_model.rnAttribute().factorInfo["color"].isString() ? std::optional(m_model.rnAttribute().factorInfo["color"].stringValue())
                                                             : std::nullopt,
                m_model.rnAttribute().factorInfo["font"].doubleValue() };
        if (std::string setting = m_model.rnAttribute().colorTextOf(kVirtualWall); !setting.empty())
            info.line = JVRCTSweeperAreaLine { setting, 2 };
        m_drawing->setAreaInfo(info);
        m_drawing->setZoomScale(mapZoomScale() > 0 ? mapZoomScale() : 1);
        watchWall(*m_drawing);
        m_walls.push_back(m_drawing);
        addSubview(m_drawing);
        break;
    }
    case UIGestureRecognizerState::Changed:
        // Null when the stroke began in a state that did not allow a wall.
        if (m_drawing)
            m_drawing->setEndPoint(at);
        break;
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
        // One stroke, one wall; then the map pans again.
        setPanGestureEnable(false);
        // Undoes what setContentViewRectType did when it armed the stroke; a cancelled stroke
        // needs it just as much.
        for (const auto& wall : m_walls)
            wall->setViewUserEnabled(true);
        if (m_drawing && pan.state() == UIGestureRecognizerState::Cancelled) {
            // A stroke the system took away draws no wall.
            std::erase(m_walls, m_drawing);
            // Taken out of the list as well as the view tree, since both hold the wall.
            m_drawing->removeFromSuperview();
        } else if (m_drawing) {
            // The end is set from the last touch before the points are read, so the report matches
            // the wall as drawn.
            m_drawing->setEndPoint(at);
            if (didAddVWallView)
                if (Value points = wallPoints(*m_drawing); !points.isNil())
                    didAddVWallView(Value::array({ points }));
        }
        // A finished wall lives on through m_walls and the view tree; this pointer serves the
        // stroke alone.
        m_drawing.reset();
        break;
    default: break;
    }
}
