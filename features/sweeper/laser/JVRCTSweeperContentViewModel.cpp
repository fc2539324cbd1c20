#include "features/sweeper/laser/JVRCTSweeperContentViewModel.h"

#include <utility>

#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"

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
    return const_cast<JVRCTSweeperChangeModel*>(std::as_const(*this).changeModel(type));
}

void JVRCTSweeperContentViewModel::registerAreaView(const std::string& areaId, const std::shared_ptr<UIView>& view)
{
    if (!areaId.empty())
        m_areaViewMapping[areaId] = view;
}

std::shared_ptr<UIView> JVRCTSweeperContentViewModel::areaViewWithId(const std::string& areaId) const
{
    auto found = m_areaViewMapping.find(areaId);
    if (found == m_areaViewMapping.end())
        return nullptr;
    auto view = found->second.lock();
    return view && view->superviewPointer() == &m_view ? view : nullptr;
}

std::vector<std::string> JVRCTSweeperContentViewModel::areaIdsWithPrefix(const std::string& prefix) const
{
    std::vector<std::string> ids;
    for (const auto& [id, view] : m_areaViewMapping)
        if (id.starts_with(prefix))
            ids.push_back(id);
    return ids;
}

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
    std::erase_if(zones, [&](const auto& zone) { return zone->type() != type; });
    return zones;
}

std::vector<std::shared_ptr<JVRCTSweeperVWallView>> JVRCTSweeperContentViewModel::getSubVWallViews() const
{
    return JVRCTSweeperUtil::getSubviewsFromView_withClass<JVRCTSweeperVWallView>(m_view);
}

void JVRCTSweeperContentViewModel::setEditingCropView_type(JVRCTSweeperCropView* editing, std::uint64_t type)
{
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

void JVRCTSweeperContentViewModel::setSweeperEnabledWithMapState(std::uint64_t state)
{
    for (const auto& view : m_view.subviews()) {
        auto* shape = dynamic_cast<JVRCTSweeperEditViewProtocol*>(view.get());
        if (!shape)
            continue;
        shape->setViewUserEnabled(false);
        auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get());
        bool on = (state == JVRCTSweeperAreaInfo::VirtualWall && dynamic_cast<JVRCTSweeperVWallView*>(view.get()))
            || ((state == JVRCTSweeperAreaInfo::SweepRegion || state == JVRCTSweeperAreaInfo::VirtualArea) && zone
                && zone->type() == state);
        if (on)
            shape->setViewUserEnabled(true);
        // A wall keeps its handles while it takes touches: its end is
        // dragged straight away, there is no body to pick it by first.
        if (!on || !dynamic_cast<JVRCTSweeperVWallView*>(view.get()))
            shape->hideEditingHandles();
    }
}

JVRCTPointFunction JVRCTSweeperContentViewModel::scaleFunction() const
{
    if (!m_scales)
        return [](CGPoint p) { return p; };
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
    JVRCTPointFunction r = rescale ? rescale : reScaleFunction();
    Value points = Value::array({});
    for (CGPoint corner : { jvrct_topLeftVertex(zone), jvrct_topRightVertex(zone), jvrct_bottomRightVertex(zone),
             jvrct_bottomLeftVertex(zone) }) {
        CGPoint p = r(corner);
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
        for (const auto& zone : getSubAreaViewsWithType(state))
            if (Value points = getPointsWithCropView_pointReScaleUsingFunction(*zone, r); !points.isNil())
                data.append(element(zone->areaInfo(), points));
        break;
    case JVRCTSweeperAreaInfo::VirtualWall:
        for (const auto& wall : getSubVWallViews()) {
            CGPoint a = r(wall->startPoint()), b = r(wall->endPoint());
            if (JVRCTValidPoint(a.x, a.y) || JVRCTValidPoint(b.x, b.y))
                continue;
            JVRCTSweeperAreaInfo info = wall->areaInfo();
            info.content.reset();
            data.append(element(info, Value::array({ JVRCTPointDictionary(a), JVRCTPointDictionary(b) })));
        }
        break;
    default: break;
    }
    return data;
}
