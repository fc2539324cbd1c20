// The area records of the laser map content view: zones and walls a panel
// adds, changes and removes by id.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "features/sweeper/laser/JVRCTLaserMapContentView.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"

namespace {

// Applies the panel's JSON to the area records and to the shapes drawn from them. A single added
// or changed record goes through refreshAreaViewWithModel, which picks the zone, wall or pin path
// by type, and it enters the mapping only after drawing succeeded. setAreaList works on a whole
// kind instead, replacing its shapes through the kind's change model. The callback
// sweeperMapViewDidAddMapRectView_mapType enters shapes in m_zones and m_walls and reports them.
// Those lists run beside the view tree, so code that takes shapes away calls forgetRemovedShapes
// afterwards.
bool isZone(std::uint64_t type)
{
    return type == JVRCTSweeperAreaInfo::SweepRegion || type == JVRCTSweeperAreaInfo::VirtualArea;
}

} // namespace

bool JVRCTLaserMapContentView::addAreaWithJSON(const Value& area)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(area);
    // Updates and removals find a record by its id, so one without an id is refused before
    // anything is drawn.
    if (!info || info->areaId.empty())
        return false;
    info->customize = true;
    if (!refreshAreaViewWithModel(*info))
        return false;
    // An id that is already stored gets its record replaced. A failed drawing returns above, which
    // leaves the mapping as it was.
    m_model.areaInfoMapping()[info->areaId] = *info;
    return true;
}

// The stored record's JSON is the base and the changes are merged over it, so the panel can send
// just the keys that differ. Both a record and a view must exist for the id, and a pin is refused
// by the type check.
bool JVRCTLaserMapContentView::updateAreaInfoWithJSON(const Value& changes)
{
    if (!changes.isDictionary() || !(changes["id"].isString() || changes["id"].isNumber()))
        return false;
    std::string id = changes["id"].stringValue();
    auto old = m_model.areaInfoMapping().find(id);
    if (old == m_model.areaInfoMapping().end() || !areaViewWithId(id))
        return false;
    // This refers into the mapping, so everything needed from it has to be read before the entry
    // is overwritten below.
    const JVRCTSweeperAreaInfo& before = old->second;
    if (!isZone(before.type) && before.type != JVRCTSweeperAreaInfo::VirtualWall)
        return false;
    Value merged = before.toJSON();
    mergingWithDictionary(merged, changes);
    // Set after the merge, so the changes can neither move the record to another id nor turn a
    // wall into a zone.
    merged.set("id", id);
    merged.set("type", std::int64_t(before.type));
    auto next = JVRCTSweeperAreaInfo::fromJSON(merged);
    if (!next)
        return false;
    // The drawn geometry stays whatever points came along.
    next->size = before.size;
    next->center = before.center;
    next->angle = before.angle;
    next->origin = before.origin;
    next->width = before.width;
    next->customize = false;
    if (!refreshAreaViewWithModel(*next))
        return false;
    m_model.areaInfoMapping()[id] = *next;
    // A new name is a new label size.
    keepZoneLabelsClear();
    return true;
}

// Returns true only when a zone or a wall was removed; a list that just hides the pin gives false.
// Entries that are neither text nor number are skipped.
bool JVRCTLaserMapContentView::removeAreaListWithJSON(const Value& ids)
{
    if (!ids.isArray())
        return false;
    bool zonesGone = false, wallsGone = false;
    for (const Value& v : ids.arrayValue()) {
        if (!v.isString() && !v.isNumber())
            continue;
        std::string id = v.stringValue();
        // Fetched before the record goes, and held as a shared pointer so the type checks below
        // still have a view to look at.
        auto view = areaViewWithId(id);
        m_model.removeAreaViewWithId(id);
        if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get())) {
            m_model.removeCropView_type(zone, zone->type());
            zonesGone = true;
        } else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(view.get())) {
            m_model.removeVirtualWallView(wall);
            wallsGone = true;
        } else if (view) {
            // The one pin stays for the next record, hidden: it reads as none.
            view->setHidden(true);
        }
    }
    // Has to precede the label pass, which walks m_zones and should no longer find the removed
    // zones there.
    forgetRemovedShapes();
    if (zonesGone)
        keepZoneLabelsClear();
    // One empty array per kind, however many ids went, the same report removeZone and removeWall
    // give.
    if (zonesGone && didAddVAreaView)
        didAddVAreaView(Value::array({}));
    if (wallsGone && didAddVWallView)
        didAddVWallView(Value::array({}));
    return zonesGone || wallsGone;
}

void JVRCTLaserMapContentView::setAreaList(std::uint64_t type, const Value& list)
{
    // Lists sent while maps are typed are dropped, not kept for later.
    if (JVRCTSweeperMapStateManager::sharedManager().hasTypeMap() || type < 1 || type > 4)
        return;
    // The panel's list is the kind's shapes now: what the user drew of it
    // before goes with the rest, or a saved shape would show twice.
    changeModel(type)->setList(list);
    if (type == JVRCTSweeperAreaInfo::Appoint) {
        m_model.reloadAppointView();
    } else if (type == JVRCTSweeperAreaInfo::VirtualWall) {
        // Removal comes before the reload, or the new shapes would go with the old. Null asks for
        // the whole kind, where removeWall names one view.
        m_model.removeVirtualWallView(nullptr);
        m_model.reloadVirtualWallView();
    } else {
        m_model.removeCropView_type(nullptr, type);
        m_model.reloadCropViewWithType(type);
    }
    forgetRemovedShapes();
    // The kind being edited still takes touches.
    setSweeperViewEnabled();
    sortSubViewsOrder();
}

// Refills the caches and then redraws. Unreadable records are skipped without failing the call,
// and an empty array leaves the caches empty.
bool JVRCTLaserMapContentView::addAreaListWithJSON(const Value& list)
{
    if (!list.isArray())
        return false;
    m_model.areaInfoCaches().clear();
    for (const Value& record : list.arrayValue()) {
        auto info = JVRCTSweeperAreaInfo::fromJSON(record);
        if (!info)
            continue;
        info->customize = true;
        // A record already stored under the id is kept, while the cache takes the incoming one
        // either way.
        if (!info->areaId.empty())
            m_model.areaInfoMapping().try_emplace(info->areaId, *info);
        m_model.areaInfoCaches().push_back(*info);
    }
    // Returns early when rendering is not possible, so the true below says that the list was
    // taken, not that it was drawn.
    updateMapStateAndEditInfo();
    return true;
}

// A shape counts as removed once its superview is another view or none. A new shape must therefore
// be a subview before this runs, or it drops out of its list.
void JVRCTLaserMapContentView::forgetRemovedShapes()
{
    std::erase_if(m_zones, [&](const auto& zone) { return zone->superviewPointer() != this; });
    std::erase_if(m_walls, [&](const auto& wall) { return wall->superviewPointer() != this; });
}

// Anything but a string clears the setting. Shapes already drawn are not touched here.
void JVRCTLaserMapContentView::setAreaColor(std::uint64_t type, const Value& color)
{
    if (auto* setting = m_model.rnAttribute().colorOf(type))
        *setting = color.isString() ? std::optional(color.stringValue()) : std::nullopt;
}

bool JVRCTLaserMapContentView::refreshAreaViewWithModel(JVRCTSweeperAreaInfo& info)
{
    if (!canRendering())
        return false;
    if (isZone(info.type))
        return refreshZone(info);
    if (info.type == JVRCTSweeperAreaInfo::VirtualWall)
        return refreshWall(info);
    if (info.type == JVRCTSweeperAreaInfo::Appoint)
        return refreshAppoint(info);
    return false;
}

bool JVRCTLaserMapContentView::refreshAppoint(JVRCTSweeperAreaInfo& info)
{
    // One pin: a new record takes it over.
    if (!m_model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(info, {}, {}, true))
        return false;
    sortSubViewsOrder();
    return true;
}

// The id is carried over from the present pin; without a pin it stays empty.
void JVRCTLaserMapContentView::putAppointPin(CGPoint at)
{
    // The pin moves; it stays the record it was.
    JVRCTSweeperAreaInfo info;
    info.type = JVRCTSweeperAreaInfo::Appoint;
    if (auto pin = appointPin())
        info.areaId = pin->areaInfo().areaId;
    if (m_model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(info, {}, at, true))
        sortSubViewsOrder();
}

std::shared_ptr<JVRCTSweeperAppointView> JVRCTLaserMapContentView::appointPin() const
{
    auto pins = m_model.getSubAppointViews();
    return pins.empty() ? nullptr : pins[0];
}

bool JVRCTLaserMapContentView::refreshZone(JVRCTSweeperAreaInfo& info)
{
    // A record the panel adds is edited at once.
    return m_model.addCropViewWithAreaInfo_enabled(info, true) != nullptr;
}

bool JVRCTLaserMapContentView::refreshWall(JVRCTSweeperAreaInfo& info)
{
    return m_model.addVirtualWallViewWithWallInfo(info) != nullptr;
}

void JVRCTLaserMapContentView::sweeperMapViewDidAddMapRectView_mapType(UIView* view, std::uint64_t type)
{
    forgetRemovedShapes();
    // A kind drawn anew is not the user's edit: nothing is reported.
    auto report = m_model.isRebuilding() ? nullptr : didAddVAreaView;
    auto reportWall = m_model.isRebuilding() ? nullptr : didAddVWallView;
    bool touchable = m_editMap && m_mapState == type;
    // A null view gives an empty pointer, so both casts fail and nothing is listed or reported.
    if (auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(view ? view->sharedFromThis<UIView>() : nullptr)) {
        // A shape can be announced again while it is listed. It is then not entered twice, but its
        // touch state and report are still brought up to date.
        if (std::find(m_zones.begin(), m_zones.end(), zone) == m_zones.end()) {
            m_zones.push_back(zone);
            sortSubViewsOrder();
        }
        zone->setUserInteractionEnabled(touchable);
        if (report)
            if (Value points = zonePoints(*zone); !points.isNil())
                report(Value::array({ points }));
    } else if (auto wall = std::dynamic_pointer_cast<JVRCTSweeperVWallView>(view ? view->sharedFromThis<UIView>() : nullptr)) {
        if (std::find(m_walls.begin(), m_walls.end(), wall) == m_walls.end()) {
            m_walls.push_back(wall);
            sortSubViewsOrder();
        }
        wall->setViewUserEnabled(touchable);
        if (reportWall)
            if (Value points = wallPoints(*wall); !points.isNil())
                reportWall(Value::array({ points }));
    }
}
