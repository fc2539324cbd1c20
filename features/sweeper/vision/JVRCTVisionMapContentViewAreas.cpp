// The vision map's shapes from the panel: the spot of map state 1 and the
// cleaning zone, no-go zone and wall lists, drawn in cells at each update.

#include <cmath>
#include <numbers>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/vision/JVRCTVisionMapContentView.h"

void JVRCTVisionMapContentView::handleSingleTap(CGPoint at)
{
    if (!m_mainMap || !m_editMap || m_mapState == 0)
        return;
    if (m_mapState == 1)
        putSpot(at, true);
}

void JVRCTVisionMapContentView::putSpot(CGPoint at, bool animated)
{
    if (!canRendering())
        return;
    if (!m_spot) {
        m_spot = std::make_shared<JVRCTSweeperAppointView>();
        m_spot->setHidden(true);
        addSubview(m_spot);
    }
    m_spot->setIcon(m_appointIcon.isString() ? m_appointIcon.stringValue() : std::string());
    CGSize k = jvrct_CGAffineTransformGetScale(transform());
    m_spot->placeAt(at, animated,
        k.width > 0 && k.height > 0 ? CGAffineTransform::makeScale(1 / k.width, 1 / k.height) : CGAffineTransform {});
}

void JVRCTVisionMapContentView::setAppointData(const Value& list)
{
    if (!list.isArray() || list.count() == 0) {
        if (m_spot)
            m_spot->setHidden(true);
        return;
    }
    putSpot(mapPointScaleWithPoint(JVRCTConvertPointFromDic(list[0])), false);
}

std::shared_ptr<JVRCTSweeperCropView> JVRCTVisionMapContentView::addZone(std::uint64_t type, CGPoint centre, CGSize size, double angle)
{
    CGSize k = jvrct_CGAffineTransformGetScale(transform());
    auto zone = std::make_shared<JVRCTSweeperCropView>(CGRect { 0, 0, size.width, size.height }, type);
    zone->setCenter(centre);
    zone->setAngle(angle);
    auto colour = m_areaColors.find(type);
    std::string fill = colour != m_areaColors.end() && !colour->second.empty() ? colour->second
        : type == 2                                                            ? "#3DFFFFFF"
                                                                               : "#80F5A623";
    zone->setColor(JVRCTColorWithHex(Value(fill)));
    zone->setZoomScale(k.width > 0 ? k.width : 1);
    zone->setDelegate(sharedFromThis<JVRCTVisionMapContentView>());
    m_zones.push_back(zone);
    addSubview(zone);
    return zone;
}

void JVRCTVisionMapContentView::setAppointIcon(const Value& url)
{
    m_appointIcon = url;
    jvrct_prefetchSweeperImage(url);
}

void JVRCTVisionMapContentView::setAreaList(std::uint64_t type, const Value& list)
{
    if (type >= 2 && type <= 4)
        m_model.changeModel(type)->setList(list);
}

void JVRCTVisionMapContentView::setAreaColor(std::uint64_t type, const Value& color)
{
    if (color.isString())
        m_areaColors[type] = color.stringValue();
    else
        m_areaColors.erase(type);
}

void JVRCTVisionMapContentView::rebuildListShapes(std::uint64_t onlyType)
{
    auto typeOf = [](const std::shared_ptr<UIView>& shape) -> std::uint64_t {
        if (std::dynamic_pointer_cast<JVRCTSweeperVWallView>(shape))
            return 4;
        auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(shape);
        return zone ? zone->type() : 0;
    };
    std::erase_if(m_listShapes, [&](const std::weak_ptr<UIView>& weak) {
        auto shape = weak.lock();
        if (!shape)
            return true;
        if (typeOf(shape) != onlyType)
            return false;
        shape->removeFromSuperview();
        std::erase_if(m_zones, [&](const auto& z) { return z.get() == shape.get(); });
        std::erase_if(m_walls, [&](const auto& w) { return w.get() == shape.get(); });
        return true;
    });
    if (!canRendering())
        return;
    JVRCTPointFunction toView = [this](CGPoint cell) { return mapPointScaleWithPoint(cell); };
    if (const auto* model = m_model.changeModel(onlyType); model && model->hasChanged() && model->list().isArray()) {
        const std::uint64_t type = onlyType;
        const Value& list = model->list();
        for (const Value& points : list.arrayValue()) {
            if (type == 4) {
                if (!points.isArray() || points.count() < 2)
                    continue;
                auto wall = std::make_shared<JVRCTSweeperVWallView>(toView(JVRCTConvertPointFromDic(points[0])));
                wall->setEndPoint(toView(JVRCTConvertPointFromDic(points[1])));
                auto colour = m_areaColors.find(4);
                wall->setColor(JVRCTColorWithHex(Value(colour != m_areaColors.end() && !colour->second.empty() ? colour->second
                                                                                                              : "#80F5A623")));
                wall->setZoomScale(mapZoomScale() > 0 ? mapZoomScale() : 1);
                wall->setDelegate(sharedFromThis<JVRCTVisionMapContentView>());
                m_walls.push_back(wall);
                addSubview(wall);
                m_listShapes.push_back(wall);
                continue;
            }
            if (!points.isArray() || points.count() < 4)
                continue;
            CGSize size = JVRCTSweeperUtil::convertSizeFromPoints_pointScaleUsingFunction(points, toView);
            CGRect frame = JVRCTSweeperUtil::convertFrameFromPoints_pointScaleUsingFunction(points, toView);
            CGPoint centre { frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2 };
            if (size.width <= 0 || size.height <= 0)
                continue;
            CGPoint p0 = toView(JVRCTConvertPointFromDic(points[0]));
            double angle = std::atan2(p0.y - centre.y, p0.x - centre.x) + std::numbers::pi - std::atan(size.height / size.width);
            auto zone = addZone(type, centre, size, angle);
            zone->hideEditingHandles();
            m_listShapes.push_back(zone);
        }
    }
}

void JVRCTVisionMapContentView::sweeperEditViewDidEndEditing(UIView& view)
{
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view); zone && didEditZone)
        if (Value p = zonePoints(*zone); !p.isNil())
            didEditZone(Value::array({ p }));
}

void JVRCTVisionMapContentView::sweeperEditViewDidClose(UIView& view)
{
    if (std::erase_if(m_walls, [&](const auto& w) { return w.get() == &view; }) > 0)
        return;
    if (std::erase_if(m_zones, [&](const auto& z) { return z.get() == &view; }) > 0 && didEditZone)
        didEditZone(Value::array({}));
}
