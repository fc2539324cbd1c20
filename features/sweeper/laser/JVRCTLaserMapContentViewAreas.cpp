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

bool isZone(std::uint64_t type)
{
    return type == JVRCTSweeperAreaInfo::SweepRegion || type == JVRCTSweeperAreaInfo::VirtualArea;
}

} // namespace

bool JVRCTLaserMapContentView::addAreaWithJSON(const Value& area)
{
    auto info = JVRCTSweeperAreaInfo::fromJSON(area);
    if (!info || info->areaId.empty())
        return false;
    info->customize = true;
    if (!refreshAreaView(*info))
        return false;
    m_model.areaInfoMapping()[info->areaId] = *info;
    return true;
}

bool JVRCTLaserMapContentView::updateAreaInfoWithJSON(const Value& changes)
{
    if (!changes.isDictionary() || !(changes["id"].isString() || changes["id"].isNumber()))
        return false;
    std::string id = changes["id"].stringValue();
    auto old = m_model.areaInfoMapping().find(id);
    if (old == m_model.areaInfoMapping().end() || !areaViewWithId(id))
        return false;
    const JVRCTSweeperAreaInfo& before = old->second;
    if (!isZone(before.type) && before.type != JVRCTSweeperAreaInfo::VirtualWall)
        return false;
    Value merged = before.toJSON();
    mergingWithDictionary(merged, changes);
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
    if (!refreshAreaView(*next))
        return false;
    m_model.areaInfoMapping()[id] = *next;
    return true;
}

bool JVRCTLaserMapContentView::removeAreaListWithJSON(const Value& ids)
{
    if (!ids.isArray())
        return false;
    bool zonesGone = false, wallsGone = false;
    for (const Value& v : ids.arrayValue()) {
        if (!v.isString() && !v.isNumber())
            continue;
        std::string id = v.stringValue();
        auto view = areaViewWithId(id);
        m_model.removeAreaViewWithId(id);
        if (!view)
            continue;
        if (view == m_appoint) {
            m_appoint->setHidden(true);
            m_appointId.clear();
            continue;
        }
        view->removeFromSuperview();
        zonesGone |= std::erase_if(m_zones, [&](const auto& z) { return z.get() == view.get(); }) > 0;
        wallsGone |= std::erase_if(m_walls, [&](const auto& w) { return w.get() == view.get(); }) > 0;
    }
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
    changeModel(type)->setList(list);
    // The panel's list is the kind's shapes now: what the user drew of it
    // before (shapes without a record) goes, or a saved shape would show twice.
    auto drawn = [&](const auto& view) {
        if (!view->areaId().empty())
            return false;
        view->removeFromSuperview();
        return true;
    };
    if (type == JVRCTSweeperAreaInfo::VirtualWall)
        std::erase_if(m_walls, drawn);
    else if (type == JVRCTSweeperAreaInfo::SweepRegion || type == JVRCTSweeperAreaInfo::VirtualArea)
        std::erase_if(m_zones, [&](const auto& zone) { return zone->type() == type && drawn(zone); });
    rebuildAreaViews();
}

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
        if (!info->areaId.empty())
            m_model.areaInfoMapping().try_emplace(info->areaId, *info);
        m_model.areaInfoCaches().push_back(*info);
    }
    updateMapStateAndEditInfo();
    return true;
}

void JVRCTLaserMapContentView::removeAreaViews(const std::string& prefix)
{
    Value ids = Value::array({});
    for (const auto& id : m_model.areaIdsWithPrefix(prefix))
        ids.append(id);
    // A rebuild is not the user removing shapes: nothing is reported.
    auto area = std::exchange(didAddVAreaView, nullptr);
    auto wall = std::exchange(didAddVWallView, nullptr);
    removeAreaListWithJSON(ids);
    didAddVAreaView = std::move(area);
    didAddVWallView = std::move(wall);
}

void JVRCTLaserMapContentView::rebuildAreaViews(std::uint64_t onlyType)
{
    auto wanted = [&](std::uint64_t type) { return onlyType == 0 || type == onlyType; };
    if (!canRendering())
        return;
    bool typed = JVRCTSweeperMapStateManager::sharedManager().hasTypeMap();
    m_rebuilding = true;
    auto area = std::exchange(didAddVAreaView, nullptr);
    auto wall = std::exchange(didAddVWallView, nullptr);
    if (typed) {
        // Typed maps draw the panel's records only: the shapes of the panel's
        // lists go, or a saved zone would show twice, once as a record.
        for (std::uint64_t type : { JVRCTSweeperAreaInfo::SweepRegion, JVRCTSweeperAreaInfo::VirtualArea,
                 JVRCTSweeperAreaInfo::VirtualWall })
            if (wanted(type))
                removeAreaViews("list:" + std::to_string(type) + ":");
        // Typed maps draw the panel's records, each under its id (or its place).
        for (std::size_t i = 0; i < m_model.areaInfoCaches().size(); ++i) {
            JVRCTSweeperAreaInfo info = m_model.areaInfoCaches()[i];
            if (!wanted(info.type))
                continue;
            if (info.areaId.empty())
                info.areaId = "cache:" + std::to_string(i);
            else if (auto kept = m_model.areaInfoMapping().find(info.areaId); kept != m_model.areaInfoMapping().end())
                info = kept->second;
            if (auto old = areaViewWithId(info.areaId); old && old != m_appoint) {
                old->removeFromSuperview();
                std::erase_if(m_zones, [&](const auto& z) { return z.get() == old.get(); });
                std::erase_if(m_walls, [&](const auto& w) { return w.get() == old.get(); });
                m_model.registerAreaView(info.areaId, nullptr);
            }
            info.customize = true;
            if (refreshAreaView(info) && !info.areaId.starts_with("cache:"))
                m_model.areaInfoMapping()[info.areaId] = info;
        }
    } else {
        for (std::uint64_t type : { JVRCTSweeperAreaInfo::Appoint, JVRCTSweeperAreaInfo::SweepRegion,
                 JVRCTSweeperAreaInfo::VirtualArea, JVRCTSweeperAreaInfo::VirtualWall }) {
            const JVRCTSweeperChangeModel& model = *changeModel(type);
            if (!wanted(type) || !model.hasChanged())
                continue;
            const Value& list = model.list();
            std::string prefix = "list:" + std::to_string(type) + ":";
            removeAreaViews(prefix);
            if (!list.isArray())
                continue;
            for (std::size_t i = 0; i < list.count(); ++i) {
                JVRCTSweeperAreaInfo info;
                info.areaId = prefix + std::to_string(i);
                info.type = type;
                info.points = type == JVRCTSweeperAreaInfo::Appoint ? Value::array({ list[i] }) : list[i];
                info.customize = true;
                if (refreshAreaView(info))
                    m_model.areaInfoMapping()[info.areaId] = info;
                if (type == JVRCTSweeperAreaInfo::Appoint)
                    break;
            }
        }
    }
    didAddVAreaView = std::move(area);
    didAddVWallView = std::move(wall);
    m_rebuilding = false;
}

void JVRCTLaserMapContentView::setAreaColor(std::uint64_t type, const Value& color)
{
    if (auto* setting = m_model.rnAttribute().colorOf(type))
        *setting = color.isString() ? std::optional(color.stringValue()) : std::nullopt;
}

bool JVRCTLaserMapContentView::refreshAreaView(JVRCTSweeperAreaInfo& info)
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
    if (!m_appointId.empty() && m_appointId != info.areaId)
        m_model.removeAreaViewWithId(m_appointId);
    auto pin = m_model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(info, {}, {}, true);
    if (!pin)
        return false;
    if (pin != m_appoint) {
        m_appoint = pin;
        sortSubViewsOrder();
    }
    m_appointId = info.areaId;
    return true;
}

void JVRCTLaserMapContentView::putAppointPin(CGPoint at)
{
    JVRCTSweeperAreaInfo info;
    info.type = JVRCTSweeperAreaInfo::Appoint;
    info.areaId = m_appointId;
    if (auto pin = m_model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(info, {}, at, true);
        pin && pin != m_appoint) {
        m_appoint = pin;
        sortSubViewsOrder();
    }
}

bool JVRCTLaserMapContentView::refreshZone(JVRCTSweeperAreaInfo& info)
{
    // A record the panel adds is edited at once; a redrawn list is not.
    return m_model.addCropViewWithAreaInfo_enabled(info, !m_rebuilding) != nullptr;
}

bool JVRCTLaserMapContentView::refreshWall(JVRCTSweeperAreaInfo& info)
{
    return m_model.addVirtualWallViewWithWallInfo(info) != nullptr;
}

void JVRCTLaserMapContentView::sweeperMapViewDidAddMapRectView_mapType(UIView* view, std::uint64_t type)
{
    bool touchable = m_editMap && m_mapState == type;
    if (auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(view ? view->sharedFromThis<UIView>() : nullptr)) {
        if (std::find(m_zones.begin(), m_zones.end(), zone) == m_zones.end()) {
            m_zones.push_back(zone);
            sortSubViewsOrder();
        }
        zone->setUserInteractionEnabled(touchable);
        if (didAddVAreaView)
            if (Value points = zonePoints(*zone); !points.isNil())
                didAddVAreaView(Value::array({ points }));
    } else if (auto wall = std::dynamic_pointer_cast<JVRCTSweeperVWallView>(view ? view->sharedFromThis<UIView>() : nullptr)) {
        if (std::find(m_walls.begin(), m_walls.end(), wall) == m_walls.end()) {
            m_walls.push_back(wall);
            sortSubViewsOrder();
        }
        wall->setViewUserEnabled(touchable);
        if (didAddVWallView)
            if (Value points = wallPoints(*wall); !points.isNil())
                didAddVWallView(Value::array({ points }));
    }
}
