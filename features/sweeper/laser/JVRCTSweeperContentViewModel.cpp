/*
 * Draws the pin, zones and walls on a content view from area records or point lists, and reads
 * them back in map units. A state change runs a plan whose steps either rebuild a kind outright or
 * reload it under conditions. A rebuild copies the records still shown, takes the views away and
 * draws again through the add functions; the copy has to come first, since removal also erases the
 * records. Two maps keyed by area id tie a record to its view, the views held weakly, while the
 * subview tree decides what counts as present. Nothing is added before the data source can render,
 * nor a zone or wall before its kind has a colour setting.
 */
#include "features/sweeper/laser/JVRCTSweeperContentViewModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/util/JVRCTSweeperStatePlan.h"
#include "foundation/log/JVLogger.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"

// Whether the data source offers the two conversions is asked once, here, and kept; a later change
// in its answers goes unnoticed. A null data source counts as offering neither.
JVRCTSweeperContentViewModel::JVRCTSweeperContentViewModel(UIView& view, JVRCTSweeperContentViewModelDataSource* dataSource)
    : m_view(view)
    , m_dataSource(dataSource)
    , m_scales(dataSource && dataSource->respondsTo_mapPointScaleWithPoint())
    , m_reScales(dataSource && dataSource->respondsTo_mapPointReScaleWithPoint())
{
}

const JVRCTSweeperChangeModel* JVRCTSweeperContentViewModel::changeModel(std::uint64_t type) const
{
    switch (type) {
    case JVRCTSweeperAreaInfo::Appoint:
        return &m_appointModel;
    case JVRCTSweeperAreaInfo::SweepRegion:
        return &m_sweepRegionModel;
    case JVRCTSweeperAreaInfo::VirtualArea:
        return &m_virtualAreaModel;
    case JVRCTSweeperAreaInfo::VirtualWall:
        return &m_virtualWallModel;
    default:
        return nullptr;
    }
}

JVRCTSweeperChangeModel* JVRCTSweeperContentViewModel::changeModel(std::uint64_t type)
{
    // Casting const away is sound here because this overload only runs on a non-const model, so
    // the member pointed to is itself non-const.
    return const_cast<JVRCTSweeperChangeModel*>(std::as_const(*this).changeModel(type));
}

void JVRCTSweeperContentViewModel::registerAreaView(const std::string& areaId, const std::shared_ptr<UIView>& view)
{
    // Shapes without an id would all share one entry, so they are not registered and can only be
    // found through the subviews. Registering an id again points it at the new view.
    if (!areaId.empty())
        m_areaViewMapping[areaId] = view;
}

std::shared_ptr<UIView> JVRCTSweeperContentViewModel::areaViewWithId(const std::string& areaId) const
{
    auto found = m_areaViewMapping.find(areaId);
    if (found == m_areaViewMapping.end())
        return nullptr;
    auto view = found->second.lock();
    // A view can be taken off the map while something else still holds it, so a live pointer is
    // not enough. Answering null for such a view makes the add functions build a fresh one instead
    // of updating one nobody sees.
    return view && view->superviewPointer() == &m_view ? view : nullptr;
}

// Ids come in the map's text order, not in list order: "list:3:10" stands before "list:3:2". An id
// whose view has since gone is still listed, so look it up with areaViewWithId before using it.
std::vector<std::string> JVRCTSweeperContentViewModel::areaIdsWithPrefix(const std::string& prefix) const
{
    std::vector<std::string> ids;
    for (const auto& [id, view] : m_areaViewMapping)
        if (id.starts_with(prefix))
            ids.push_back(id);
    return ids;
}

// Only the bookkeeping goes; the view stays on the map until the caller also calls
// removeFromSuperview.
void JVRCTSweeperContentViewModel::removeAreaViewWithId(const std::string& areaId)
{
    if (areaId.empty())
        return;
    m_areaInfoMapping.erase(areaId);
    m_areaViewMapping.erase(areaId);
}

std::vector<std::shared_ptr<JVRCTSweeperAppointView>> JVRCTSweeperContentViewModel::getSubAppointViews() const
{
    return JVRCTSweeperUtil::getSubviewsFromView_withClass<JVRCTSweeperAppointView>(m_view);
}

std::vector<std::shared_ptr<JVRCTSweeperCropView>> JVRCTSweeperContentViewModel::getSubAreaViewsWithType(std::uint64_t type) const
{
    auto zones = JVRCTSweeperUtil::getSubviewsFromView_withClass<JVRCTSweeperCropView>(m_view);
    // Cleaning and no-go zones share one view class, so only the type each was made with tells
    // them apart.
    std::erase_if(zones, [&](const auto& zone) { return zone->type() != type; });
    return zones;
}

std::vector<std::shared_ptr<JVRCTSweeperVWallView>> JVRCTSweeperContentViewModel::getSubVWallViews() const
{
    return JVRCTSweeperUtil::getSubviewsFromView_withClass<JVRCTSweeperVWallView>(m_view);
}

void JVRCTSweeperContentViewModel::setEditingCropView_type(JVRCTSweeperCropView* editing, std::uint64_t type)
{
    // Zones of the other type are left as they are. A null `editing` hides the handles of the
    // whole type.
    for (const auto& zone : getSubAreaViewsWithType(type))
        if (zone.get() != editing)
            zone->hideEditingHandles();
    if (editing)
        editing->showEditingHandles();
}

void JVRCTSweeperContentViewModel::setEditingVirtualWallView(JVRCTSweeperVWallView* editing)
{
    // Walls that take no touches have no handles to hide.
    for (const auto& wall : getSubVWallViews())
        if (wall.get() != editing && wall->isUserInteractionEnabled())
            wall->hideEditingHandles();
    if (editing)
        editing->showEditingHandles();
}

void JVRCTSweeperContentViewModel::updateSweeperMapState_isEdit_complete(std::uint64_t state, bool isEdit,
    const std::function<void()>& complete)
{
    JVLOG(0, "JVPanelSweeperUtil", "[LOG] UpdateMapState:%llu isEdit:%d", static_cast<unsigned long long>(state), isEdit ? 1 : 0);
    // Kinds without records or a list keep what they show; the one being
    // edited is rebuilt even then.
    bool typed = JVRCTSweeperMapStateManager::sharedManager().hasTypeMap();
    // When the map cannot be drawn the whole plan is skipped, but `complete` below still runs, so
    // a caller waiting on it is not left hanging.
    if (m_dataSource && m_dataSource->canRendering())
        for (const auto& step : JVRCTSweeperUpdatePlan(state, typed, isEdit)) {
            switch (step.type) {
            case JVRCTSweeperAreaInfo::Appoint:
                // The init functions redraw whatever the list's state; the reload ones redraw only
                // on typed maps or when the kind's list has changed.
                step.rebuilt ? initAppointViewSettings() : reloadAppointView();
                break;
            case JVRCTSweeperAreaInfo::VirtualWall:
                step.rebuilt ? initVirtualWallViewSettings() : reloadVirtualWallView();
                break;
            default:
                step.rebuilt ? initCropViewSettingsWithType(step.type) : reloadCropViewWithType(step.type);
            }
        }
    // Called before this function returns, after the last step of the plan.
    if (complete)
        complete();
}

void JVRCTSweeperContentViewModel::setSweeperEnabledWithMapState(std::uint64_t state)
{
    JVLOG(0, "JVPanelSweeperUtil", "[LOG] setMapState: %llu", static_cast<unsigned long long>(state));
    for (const auto& view : m_view.subviews()) {
        // Subviews are plain UIViews and the shape protocol is a separate base class, so this
        // casts across the hierarchy. Any other subview gives null and is left alone.
        auto* shape = dynamic_cast<JVRCTSweeperEditViewProtocol*>(view.get());
        if (!shape)
            continue;
        shape->setViewUserEnabled(false);
        auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get());
        // In state 3, for example, zones of type 3 turn touchable while zones of type 2, walls and
        // the pin stay off. No condition here matches the pin, so it takes no touches in any
        // state.
        bool on = (state == JVRCTSweeperAreaInfo::VirtualWall && dynamic_cast<JVRCTSweeperVWallView*>(view.get()))
            || ((state == JVRCTSweeperAreaInfo::SweepRegion || state == JVRCTSweeperAreaInfo::VirtualArea) && zone
                && zone->type() == state);
        if (on)
            shape->setViewUserEnabled(true);
        // A touchable shape waits, handles hidden, for a tap or drag on its
        // body to make it the one edited.
        shape->hideEditingHandles();
    }
}

JVRCTPointFunction JVRCTSweeperContentViewModel::scaleFunction() const
{
    if (!m_scales)
        return [](CGPoint p) { return p; };
    // The local copy makes the lambda capture the data source and not `this`. The function may
    // therefore outlive the model, but not the data source.
    auto* source = m_dataSource;
    return [source](CGPoint p) { return source->mapPointScaleWithPoint(p); };
}

JVRCTPointFunction JVRCTSweeperContentViewModel::reScaleFunction() const
{
    if (!m_reScales)
        return [](CGPoint p) { return p; };
    auto* source = m_dataSource;
    return [source](CGPoint p) { return source->mapPointReScaleWithPoint(p); };
}

Value JVRCTSweeperContentViewModel::getPointsWithCropView_pointReScaleUsingFunction(const JVRCTSweeperCropView& zone,
    const JVRCTPointFunction& rescale) const
{
    // An empty function means the caller gave none, so the data source's conversion stands in.
    JVRCTPointFunction r = rescale ? rescale : reScaleFunction();
    Value points = Value::array({});
    // The corners run round the zone from its top left. Keep this order: when a zone is drawn from
    // points, the first one is taken as the top left corner and decides the angle.
    for (CGPoint corner : { jvrct_topLeftVertex(zone), jvrct_topRightVertex(zone), jvrct_bottomRightVertex(zone),
             jvrct_bottomLeftVertex(zone) }) {
        CGPoint p = r(corner);
        // JVRCTValidPoint is true for a point that cannot be used, the reverse of what its name
        // suggests. One such corner drops the whole zone, so a list never carries fewer than four
        // points.
        if (JVRCTValidPoint(p.x, p.y))
            return {};
        points.append(JVRCTPointDictionary(p));
    }
    return points;
}

Value JVRCTSweeperContentViewModel::getMapPointsFromState_pointReScaleUsingFunction(std::uint64_t state,
    const JVRCTPointFunction& rescale) const
{
    JVRCTPointFunction r = rescale ? rescale : reScaleFunction();
    bool typed = JVRCTSweeperMapStateManager::sharedManager().hasTypeMap();
    Value data = Value::array({});
    // Without typed maps a shape is its bare points. With them the "content" and "text" keys are
    // there even when there is no text, which then reads as null.
    auto element = [&](const JVRCTSweeperAreaInfo& info, const Value& points) {
        if (!typed)
            return points;
        Value text = info.content && info.content->text ? Value(*info.content->text) : Value::null();
        return Value::dict({ { "id", info.areaId }, { "content", Value::dict({ { "text", text } }) }, { "points", points } });
    };
    switch (state) {
    case JVRCTSweeperAreaInfo::Appoint: {
        // A pin taken away is hidden, not removed: it reads as none.
        auto pins = getSubAppointViews();
        if (pins.empty() || pins[0]->isHidden())
            break;
        Value p = JVRCTPointDictionary(r(pins[0]->center()));
        data.append(typed ? Value::dict({ { "id", pins[0]->areaInfo().areaId }, { "points", p } }) : p);
        break;
    }
    case JVRCTSweeperAreaInfo::SweepRegion:
    case JVRCTSweeperAreaInfo::VirtualArea:
        // A zone with an unusable corner came back nil and is left out; the other zones are still
        // reported.
        for (const auto& zone : getSubAreaViewsWithType(state))
            if (Value points = getPointsWithCropView_pointReScaleUsingFunction(*zone, r); !points.isNil())
                data.append(element(zone->areaInfo(), points));
        break;
    case JVRCTSweeperAreaInfo::VirtualWall:
        for (const auto& wall : getSubVWallViews()) {
            CGPoint a = r(wall->startPoint()), b = r(wall->endPoint());
            if (JVRCTValidPoint(a.x, a.y) || JVRCTValidPoint(b.x, b.y))
                continue;
            // A copy, so clearing the content leaves the wall's own record alone. On typed maps a
            // wall's text therefore always reads back as null.
            JVRCTSweeperAreaInfo info = wall->areaInfo();
            info.content.reset();
            data.append(element(info, Value::array({ JVRCTPointDictionary(a), JVRCTPointDictionary(b) })));
        }
        break;
    default: break;
    }
    return data;
}

namespace {

// Fills a zone or wall gets when neither its record nor the panel gives one.
constexpr const char* kSweepRegionColor = "#3DFFFFFF";
// Shared by no-go zones and walls. An empty colour setting brings it in even over a record's own
// colour, while an absent setting means nothing is drawn at all.
constexpr const char* kVirtualColor = "#80F5A623";

// The panel's {"factor", "color", "font"} as a record's size read-out.
JVRCTSweeperAreaFactor factorFrom(const Value& f)
{
    return { float(f["factor"].doubleValue()), f["color"].isString() ? std::optional(f["color"].stringValue()) : std::nullopt,
        f["font"].doubleValue() };
}

} // namespace

std::shared_ptr<JVRCTSweeperEditViewDelegate> JVRCTSweeperContentViewModel::viewAsDelegate() const
{
    // A content view that does not implement the delegate protocol gives null, and the add
    // functions then leave the shape's delegate untouched.
    return std::dynamic_pointer_cast<JVRCTSweeperEditViewDelegate>(m_view.sharedFromThis<UIView>());
}

double JVRCTSweeperContentViewModel::zoom() const
{
    double z = m_dataSource ? m_dataSource->mapZoomScale() : 1;
    // Zero, negative and NaN zooms all fail this test and become 1.
    return z > 0 ? z : 1;
}

void JVRCTSweeperContentViewModel::applyZoneSettings(JVRCTSweeperAreaInfo& info) const
{
    // The panel's settings win over what a record brought along.
    if (m_rnAttribute.factorInfo.isDictionary())
        info.factor = factorFrom(m_rnAttribute.factorInfo);
    info.setMinSize(m_rnAttribute.minAreaWidth);
    // Only no-go zones follow the panel's rotate setting; a cleaning zone keeps whatever its
    // record says.
    if (info.type == JVRCTSweeperAreaInfo::VirtualArea)
        info.cropSettings.enableRotateHandle = m_rnAttribute.rotate;
    // Content the record already has is kept as it is; the default only fills a gap.
    if (!info.content)
        info.content = JVRCTSweeperAreaContent { std::nullopt, std::string("#FFFFFF"), 13 };
}

// `info` is changed in place: size, centre, angle, colours and settings are written into it, so
// that callers can store the finished record. A null return may leave it partly filled.
std::shared_ptr<JVRCTSweeperCropView> JVRCTSweeperContentViewModel::addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(
    JVRCTSweeperAreaInfo& info, const JVRCTPointFunction& scale, bool enabled)
{
    if (!m_dataSource || !m_dataSource->canRendering())
        return nullptr;
    if (info.type != JVRCTSweeperAreaInfo::SweepRegion && info.type != JVRCTSweeperAreaInfo::VirtualArea)
        return nullptr;
    JVRCTPointFunction toView = scale ? scale : scaleFunction();
    // Without `customize` the record's own size, centre and angle are used as view values, and its
    // points are not looked at.
    if (info.customize) {
        if (info.points.count() < 4)
            return nullptr;
        info.size = JVRCTSweeperUtil::convertSizeFromPoints_pointScaleUsingFunction(info.points, toView);
        CGRect frame = JVRCTSweeperUtil::convertFrameFromPoints_pointScaleUsingFunction(info.points, toView);
        info.center = { frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2 };
        CGPoint p0 = toView(JVRCTConvertPointFromDic(info.points[0]));
        // This is the direction from the centre to the first corner, less what that direction
        // would be in an unturned zone. With size 40 by 30 and centre (20, 15), a first corner at
        // (0, 0) gives -2.498 + 3.142 - 0.644 = 0. At (35, -5) it gives -0.927 + 3.142 - 0.644 =
        // 1.571, a quarter turn. The result is not brought back into the range of -pi to pi.
        info.angle = std::atan2(p0.y - info.center.y, p0.x - info.center.x) + std::numbers::pi
            - std::atan(info.size.height / info.size.width);
    }
    // Both sides must be zero to count as no size, and a centre of exactly (0, 0) counts as not
    // given. Points that are not numbers show up as an angle that is not finite.
    bool noSize = info.size.width == 0 && info.size.height == 0;
    bool noCenter = info.center.x == 0 && info.center.y == 0;
    if (noSize || noCenter || !std::isfinite(info.angle))
        return nullptr;
    if (!info.box)
        info.box = JVRCTSweeperAreaBox { std::nullopt, std::string("#FFFFFF") };
    // No zone before the panel has set its kind's colour; an empty setting
    // asks for the kind's own, over what the record brought along.
    const auto* setting = m_rnAttribute.colorOf(info.type);
    if (!setting || !*setting)
        return nullptr;
    // An empty setting replaces even a colour the record has. A setting with a value only fills a
    // gap: with "#FF0000" set, a record that brings "#00FF00" keeps it.
    if ((*setting)->empty())
        info.box->bgColor = info.type == JVRCTSweeperAreaInfo::SweepRegion ? kSweepRegionColor : kVirtualColor;
    else if (!info.box->bgColor || info.box->bgColor->empty())
        info.box->bgColor = **setting;
    // An id whose view is gone, or belongs to another class of shape, gives null here; a new zone
    // is then made and takes over the id.
    auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(areaViewWithId(info.areaId));
    if (!zone) {
        if (m_dataSource->respondsTo_sweeperMapViewWillAddMapRectView_mapType())
            m_dataSource->sweeperMapViewWillAddMapRectView_mapType(nullptr, info.type);
        zone = std::make_shared<JVRCTSweeperCropView>(CGRect { 0, 0, info.size.width, info.size.height }, info.type);
        zone->setAreaId(info.areaId);
        m_view.addSubview(zone);
        registerAreaView(info.areaId, zone);
        noteRedrawn(zone);
    }
    if (auto delegate = viewAsDelegate())
        zone->setDelegate(delegate);
    // This has to come before setAreaInfo, because the zone is handed a copy and later changes to
    // `info` would not reach it.
    applyZoneSettings(info);
    zone->setAreaInfo(info.copyWithZone());
    // Size, centre and turn are set separately because the frame of a turned view is its bounding
    // box, not its size.
    zone->setBounds({ 0, 0, info.size.width, info.size.height });
    zone->setCenter(info.center);
    zone->setAngle(info.angle);
    zone->setZoomScale(zoom());
    if (enabled)
        setEditingCropView_type(zone.get(), info.type);
    else
        zone->hideEditingHandles();
    if (m_dataSource->respondsTo_sweeperMapViewDidAddMapRectView_mapType())
        m_dataSource->sweeperMapViewDidAddMapRectView_mapType(zone.get(), info.type);
    return zone;
}

// Like the zone version this fills in `info`, but it neither shows nor hides handles; the version
// taking points does that.
std::shared_ptr<JVRCTSweeperVWallView> JVRCTSweeperContentViewModel::addVirtualWallViewWithWallInfo_pointScaleUsingFunction(
    JVRCTSweeperAreaInfo& info, const JVRCTPointFunction& scale)
{
    if (!m_dataSource || !m_dataSource->canRendering() || info.type != JVRCTSweeperAreaInfo::VirtualWall)
        return nullptr;
    JVRCTPointFunction toView = scale ? scale : scaleFunction();
    if (info.customize) {
        if (info.points.count() < 2)
            return nullptr;
        CGPoint p0 = toView(JVRCTConvertPointFromDic(info.points[0]));
        CGPoint end = toView(JVRCTConvertPointFromDic(info.points[1]));
        // The first point is the wall's start, and length and angle run from there to the second:
        // (10, 10) to (40, 50) gives a length of 50 and an angle of about 0.927. Further points
        // are ignored.
        info.origin = p0;
        info.width = jvrct_CGPointGetDistance(p0, end);
        info.angle = std::atan2(end.y - p0.y, end.x - p0.x);
    }
    // A start of exactly (0, 0) counts as no place given.
    if (info.origin.x == 0 && info.origin.y == 0)
        return nullptr;
    // As for zones: nothing before the panel's colour, "" for the default.
    const auto* setting = m_rnAttribute.colorOf(info.type);
    if (!setting || !*setting)
        return nullptr;
    if (!info.line)
        info.line = JVRCTSweeperAreaLine { **setting, 2 };
    // An empty setting forces the default colour over the record's; otherwise the setting only
    // fills in a colour that is missing or empty.
    if ((*setting)->empty() || !info.line->bgColor || info.line->bgColor->empty())
        info.line->bgColor = (*setting)->empty() ? std::string(kVirtualColor) : **setting;
    if (m_rnAttribute.factorInfo.isDictionary())
        info.factor = factorFrom(m_rnAttribute.factorInfo);
    // For a wall found here only the start is taken back from the view further down; the length
    // and angle worked out above still go into its record.
    auto wall = std::dynamic_pointer_cast<JVRCTSweeperVWallView>(areaViewWithId(info.areaId));
    if (!wall) {
        if (m_dataSource->respondsTo_sweeperMapViewWillAddMapRectView_mapType())
            m_dataSource->sweeperMapViewWillAddMapRectView_mapType(nullptr, info.type);
        wall = std::make_shared<JVRCTSweeperVWallView>(info.origin);
        m_view.addSubview(wall);
        registerAreaView(info.areaId, wall);
        noteRedrawn(wall);
    } else {
        // A wall already drawn keeps its place.
        info.origin = wall->startPoint();
    }
    if (auto delegate = viewAsDelegate())
        wall->setDelegate(delegate);
    wall->setAreaInfo(info.copyWithZone());
    wall->setZoomScale(zoom());
    if (m_dataSource->respondsTo_sweeperMapViewDidAddMapRectView_mapType())
        m_dataSource->sweeperMapViewDidAddMapRectView_mapType(wall.get(), info.type);
    return wall;
}

std::shared_ptr<JVRCTSweeperAppointView> JVRCTSweeperContentViewModel::addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(
    const JVRCTSweeperAreaInfo& info, const JVRCTPointFunction& scale, CGPoint location, bool animated)
{
    if (!m_dataSource || !m_dataSource->canRendering())
        return nullptr;
    auto pins = getSubAppointViews();
    // The first pin found is reused, so later calls move it and do not add a second.
    std::shared_ptr<JVRCTSweeperAppointView> pin = pins.empty() ? nullptr : pins[0];
    if (!pin) {
        pin = std::make_shared<JVRCTSweeperAppointView>();
        m_view.addSubview(pin);
        noteRedrawn(pin);
    } else if (const std::string& before = pin->areaInfo().areaId; before != info.areaId) {
        // One pin: a record of another id takes it over.
        removeAreaViewWithId(before);
    }
    // Hidden while its record and picture change; placeAt shows it again at the new spot.
    pin->setHidden(true);
    registerAreaView(info.areaId, pin);
    pin->setAreaInfo(info.copyWithZone());
    // The kit's pin unless the panel names its own picture.
    pin->setIcon(m_rnAttribute.appointIcon ? *m_rnAttribute.appointIcon : std::string());
    JVRCTPointFunction toView = scale ? scale : scaleFunction();
    CGPoint at = location;
    // `location` counts only when the record has no points. A first point that is not a dictionary
    // puts the pin at the view's origin, not at `location`.
    if (info.points.isArray() && info.points.count() > 0)
        at = info.points[0].isDictionary() ? toView(JVRCTConvertPointFromDic(info.points[0])) : CGPoint {};
    // On a map scaled by 2 the pin is scaled by 0.5, so it keeps its size on screen. A scale of
    // zero gets the default transform, which avoids dividing by zero.
    CGSize k = jvrct_CGAffineTransformGetScale(m_view.transform());
    pin->placeAt(at, animated,
        k.width > 0 && k.height > 0 ? CGAffineTransform::makeScale(1 / k.width, 1 / k.height) : CGAffineTransform {});
    return pin;
}

std::shared_ptr<JVRCTSweeperAppointView> JVRCTSweeperContentViewModel::addAppointViewWithPoint_location_animated(
    const Value& point, CGPoint location, bool animated)
{
    JVRCTSweeperAreaInfo info;
    // The fixed id lets a rebuild recognise this pin and not restore it as a record of its own.
    // Its record lives only in the view and is not stored in m_areaInfoMapping here.
    info.areaId = "appoint_0";
    info.type = JVRCTSweeperAreaInfo::Appoint;
    // A nil point becomes an empty list, which is what makes the pin fall back on `location`.
    info.points = point.isNil() ? Value::array({}) : Value::array({ point });
    return addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(info, {}, location, animated);
}

std::shared_ptr<JVRCTSweeperCropView> JVRCTSweeperContentViewModel::addCropViewWithPoints_pointScaleUsingFunction_type_enabled(
    const Value& points, const JVRCTPointFunction& scale, std::uint64_t type, bool enabled, const std::string& areaId)
{
    if (!m_dataSource || !m_dataSource->canRendering() || !points.isArray() || points.count() < 4)
        return nullptr;
    JVRCTSweeperAreaInfo info;
    info.areaId = areaId;
    info.type = type;
    info.points = points;
    info.customize = true;
    auto zone = addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(info, scale, enabled);
    // Stored only after the add has succeeded, so the saved record includes the derived size,
    // centre, angle and colour. Without an id the record lives in the view alone.
    if (zone && !areaId.empty())
        m_areaInfoMapping[areaId] = info;
    return zone;
}

std::shared_ptr<JVRCTSweeperVWallView> JVRCTSweeperContentViewModel::addVirtualWallViewWithPoints_pointScaleUsingFunction_enabled(
    const Value& points, const JVRCTPointFunction& scale, bool enabled, const std::string& areaId)
{
    if (!m_dataSource || !m_dataSource->canRendering() || !points.isArray() || points.count() < 2)
        return nullptr;
    JVRCTSweeperAreaInfo info;
    info.areaId = areaId;
    info.type = JVRCTSweeperAreaInfo::VirtualWall;
    info.points = points;
    info.customize = true;
    auto wall = addVirtualWallViewWithWallInfo_pointScaleUsingFunction(info, scale);
    if (!wall)
        return nullptr;
    if (!areaId.empty())
        m_areaInfoMapping[areaId] = info;
    // An enabled wall becomes the one edited and the other touchable walls hide their handles; a
    // disabled one hides only its own.
    if (enabled)
        setEditingVirtualWallView(wall.get());
    else
        wall->hideEditingHandles();
    return wall;
}

void JVRCTSweeperContentViewModel::removeCropView_type(JVRCTSweeperCropView* zone, std::uint64_t type)
{
    // Holding the views strongly keeps them alive through removal and keeps the loop independent
    // of the subview list it changes. When a zone is given, `type` is not looked at.
    std::vector<std::shared_ptr<JVRCTSweeperCropView>> gone;
    if (zone)
        gone.push_back(std::static_pointer_cast<JVRCTSweeperCropView>(zone->sharedFromThis<UIView>()));
    else
        gone = getSubAreaViewsWithType(type);
    for (const auto& view : gone) {
        removeAreaViewWithId(view->areaId());
        view->removeFromSuperview();
    }
}

void JVRCTSweeperContentViewModel::removeVirtualWallView(JVRCTSweeperVWallView* wall)
{
    std::vector<std::shared_ptr<JVRCTSweeperVWallView>> gone;
    if (wall)
        gone.push_back(std::static_pointer_cast<JVRCTSweeperVWallView>(wall->sharedFromThis<UIView>()));
    else
        gone = getSubVWallViews();
    for (const auto& view : gone) {
        removeAreaViewWithId(view->areaId());
        view->removeFromSuperview();
    }
}

void JVRCTSweeperContentViewModel::removeAppointView()
{
    for (const auto& pin : getSubAppointViews()) {
        removeAreaViewWithId(pin->areaInfo().areaId);
        pin->removeFromSuperview();
    }
}

namespace {

bool typeMapOn() { return JVRCTSweeperMapStateManager::sharedManager().hasTypeMap(); }

// Shapes of a panel's list are addressed by their place in it.
std::string listAreaId(std::uint64_t type, std::size_t index)
{
    // The first no-go zone of a list is "list:3:0". The "list:" start is also how a rebuild tells
    // these shapes from records added one by one.
    return "list:" + std::to_string(type) + ":" + std::to_string(index);
}

} // namespace

// These are copies, so they survive the removal that follows. List shapes and typed records are
// among them too; drawRecordsOfType sorts those out.
std::vector<JVRCTSweeperAreaInfo> JVRCTSweeperContentViewModel::addedRecordsOfType(std::uint64_t type) const
{
    std::vector<JVRCTSweeperAreaInfo> shown;
    for (const auto& [id, info] : m_areaInfoMapping)
        if (info.type == type && areaViewWithId(id))
            shown.push_back(info);
    return shown;
}

// The record may be changed by the add. Zones come back not being edited, and a type that is no
// known kind is refused by the zone function.
bool JVRCTSweeperContentViewModel::addRecord(JVRCTSweeperAreaInfo& info)
{
    switch (info.type) {
    case JVRCTSweeperAreaInfo::Appoint:
        return addAppointViewWithAppoinInfo(info) != nullptr;
    case JVRCTSweeperAreaInfo::VirtualWall:
        return addVirtualWallViewWithWallInfo(info) != nullptr;
    default:
        return addCropViewWithAreaInfo_enabled(info, false) != nullptr;
    }
}

void JVRCTSweeperContentViewModel::drawRecordsOfType(std::uint64_t type, std::vector<JVRCTSweeperAreaInfo> shown)
{
    // While this is above zero, new views are noted as redrawn and isRebuilding answers true.
    // Being a counter, it stays up until the outermost of any nested rebuilds ends.
    ++m_rebuilding;
    auto keep = [&](JVRCTSweeperAreaInfo& info) {
        // This makes the add work out the geometry again from the record's points at the map's
        // present scale. Only a record that was really drawn, and has an id, is stored.
        info.customize = true;
        if (addRecord(info) && !info.areaId.empty())
            m_areaInfoMapping[info.areaId] = info;
    };
    std::vector<std::string> drawn;
    if (typeMapOn()) {
        for (const JVRCTSweeperAreaInfo& cached : m_areaInfoCaches) {
            if (cached.type != type)
                continue;
            // What the user made of a record, not what the panel first sent.
            JVRCTSweeperAreaInfo info = cached;
            // `shown` is searched first because removing the views has just erased those records
            // from m_areaInfoMapping. What is still in the mapping had no view on the map. Records
            // without an id cannot be matched and are drawn as cached.
            auto was = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.areaId == cached.areaId; });
            if (!cached.areaId.empty() && was != shown.end())
                info = *was;
            else if (auto kept = m_areaInfoMapping.find(cached.areaId); !cached.areaId.empty() && kept != m_areaInfoMapping.end())
                info = kept->second;
            keep(info);
            // Noted even when the add failed, so the last loop does not try the same record again.
            drawn.push_back(cached.areaId);
        }
    } else if (const JVRCTSweeperChangeModel* model = changeModel(type); model && model->list().isArray()) {
        const Value& list = model->list();
        // The id follows the position in the list, so an entry with too few points leaves its
        // number unused and does not shift the ones after it.
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (type == JVRCTSweeperAreaInfo::Appoint)
                addAppointViewWithPoint(list[i]);
            else if (type == JVRCTSweeperAreaInfo::VirtualWall)
                addVirtualWallViewWithPoints_pointScaleUsingFunction_enabled(list[i], {}, false, listAreaId(type, i));
            else
                addCropViewWithPoints_pointScaleUsingFunction_type_enabled(list[i], {}, type, false, listAreaId(type, i));
        }
    }
    // What remains was added one by one. With "list:3:0", "a" and "x" shown and "a" already drawn,
    // only "x" is drawn here.
    for (JVRCTSweeperAreaInfo& info : shown)
        if (!info.areaId.starts_with("list:") && std::find(drawn.begin(), drawn.end(), info.areaId) == drawn.end()
            && !(type == JVRCTSweeperAreaInfo::Appoint && info.areaId == "appoint_0"))
            keep(info);
    --m_rebuilding;
}

void JVRCTSweeperContentViewModel::noteRedrawn(const std::shared_ptr<UIView>& view)
{
    if (!m_rebuilding)
        return;
    // Entries of destroyed views are dropped on each addition, which keeps the list from growing
    // with every rebuild.
    std::erase_if(m_redrawn, [](const auto& weak) { return weak.expired(); });
    m_redrawn.push_back(view);
}

bool JVRCTSweeperContentViewModel::isRedrawn(const UIView& view) const
{
    // Locking first means a destroyed view gives null and cannot match, even if a new view now
    // sits at its old address.
    return std::any_of(m_redrawn.begin(), m_redrawn.end(), [&](const auto& weak) { return weak.lock().get() == &view; });
}

// Shapes the user drew and the panel has not had yet have no record: a
// rebuild leaves them (a new list of the kind takes them away).
void JVRCTSweeperContentViewModel::initAppointViewSettings()
{
    // Checked before anything is removed: the add functions refuse to draw in this case, so the
    // pins would go and not come back.
    if (!m_dataSource || !m_dataSource->canRendering())
        return;
    auto shown = addedRecordsOfType(JVRCTSweeperAreaInfo::Appoint);
    for (const auto& pin : getSubAppointViews())
        if (!pin->areaInfo().areaId.empty() || isRedrawn(*pin)) {
            removeAreaViewWithId(pin->areaInfo().areaId);
            pin->removeFromSuperview();
        }
    drawRecordsOfType(JVRCTSweeperAreaInfo::Appoint, std::move(shown));
}

void JVRCTSweeperContentViewModel::initCropViewSettingsWithType(std::uint64_t type)
{
    if (!m_dataSource || !m_dataSource->canRendering())
        return;
    auto shown = addedRecordsOfType(type);
    // A zone with neither an id nor a mark from an earlier rebuild was drawn by the user, and
    // stays.
    for (const auto& zone : getSubAreaViewsWithType(type))
        if (!zone->areaId().empty() || isRedrawn(*zone))
            removeCropView_type(zone.get(), type);
    // For any other type the matching zones are removed and nothing is drawn in their place.
    if (type == JVRCTSweeperAreaInfo::SweepRegion || type == JVRCTSweeperAreaInfo::VirtualArea)
        drawRecordsOfType(type, std::move(shown));
}

void JVRCTSweeperContentViewModel::initVirtualWallViewSettings()
{
    if (!m_dataSource || !m_dataSource->canRendering())
        return;
    // Must stay ahead of the loop, since removing a wall erases the record this reads.
    auto shown = addedRecordsOfType(JVRCTSweeperAreaInfo::VirtualWall);
    for (const auto& wall : getSubVWallViews())
        if (!wall->areaId().empty() || isRedrawn(*wall))
            removeVirtualWallView(wall.get());
    drawRecordsOfType(JVRCTSweeperAreaInfo::VirtualWall, std::move(shown));
}

void JVRCTSweeperContentViewModel::reloadAppointView()
{
    // Typed maps redraw on every reload, whether or not the list changed. Unlike zones and walls,
    // the pin's touch setting is not altered here.
    if (typeMapOn() || m_appointModel.hasChanged())
        initAppointViewSettings();
}

void JVRCTSweeperContentViewModel::reloadCropViewWithType(std::uint64_t type)
{
    const JVRCTSweeperChangeModel* model = changeModel(type);
    if (typeMapOn() || (model && model->hasChanged()))
        initCropViewSettingsWithType(type);
    // Done even when nothing was redrawn, so zones reloaded beside the kind being edited stop
    // taking touches, the user's own among them.
    for (const auto& zone : getSubAreaViewsWithType(type))
        zone->setViewUserEnabled(false);
}

void JVRCTSweeperContentViewModel::reloadVirtualWallView()
{
    if (typeMapOn() || m_virtualWallModel.hasChanged())
        initVirtualWallViewSettings();
    // Also makes setEditingVirtualWallView pass these walls over, since it skips the ones that
    // take no touches.
    for (const auto& wall : getSubVWallViews())
        wall->setViewUserEnabled(false);
}
