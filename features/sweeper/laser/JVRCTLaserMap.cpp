/*
 * Shows the laser map in a scroll view whose one content view holds the map, the cleaned path, the
 * planned path, the markers and the areas. Each property setter passes its value on to that
 * content view, which is made on first use, and redraws the part concerned. When the map's own
 * rendering ends, the content calls back and the paths and markers are placed again on top. Layout
 * keeps the content three times the view's size, and each scroll or zoom is corrected so that the
 * map cannot be lost from sight.
 */
#include "features/sweeper/laser/JVRCTLaserMap.h"

#include <algorithm>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/util/JVRCTSweeperMapScroll.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVRCTLaserMap);

JVRCTLaserMap::JVRCTLaserMap() : m_delegate(std::make_shared<JVRCTSweeperMapScroll>())
{
    // These handlers hold a bare this, so the destructor has to detach the delegate. They ask for
    // the content when they run, because it cannot be made yet: contentView needs a shared pointer
    // to this view.
    m_delegate->zoomingView = [this] { return contentView(); };
    m_delegate->didZoom = [this](double zoom) {
        // The content is refreshed for the new zoom before the offset is checked against the map's
        // place.
        contentView()->refresh(zoom);
        keepMapInView();
    };
    m_delegate->didScroll = [this] { keepMapInView(); };
    JVRCTSweeperMapScroll::setUp(*this, 1.0, m_delegate);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

JVRCTLaserMap::~JVRCTLaserMap()
{
    // Comes first, so that the scroll handlers, which use this view, are cut off before its
    // members go.
    m_delegate->detach();
    // If the content was never made, nothing was registered, and the registry's entries are left
    // alone.
    if (m_content) {
        JVRCTSweeperMapStateManager::removeCurrentContentView();
        JVRCTSweeperMapStateManager::removeContentViewWithMapId(m_content->mapId());
    }
}

// Makes the content on the first call, so a setter may come before the first layout. The view must
// already be owned by a shared pointer. The content's handlers hold the view weakly, since the
// view owns the content.
const std::shared_ptr<JVRCTLaserMapContentView>& JVRCTLaserMap::contentView()
{
    if (!m_content) {
        m_content = std::make_shared<JVRCTLaserMapContentView>(CGRect {});
        addSubview(m_content);
        m_content->setDelegate(sharedFromThis<JVRCTLaserMap>());
        m_content->initDataSource();
        auto weak = weakFromThis<JVRCTLaserMap>();
        m_content->didRendering = [weak] {
            if (auto self = weak.lock())
                self->laserMapContentViewDidRendering();
        };
        // Serves new areas and new walls alike; "type" is the map state at the moment of the
        // report.
        auto report = [weak](const Value& list) {
            auto self = weak.lock();
            if (!self)
                return;
            Value body = Value::dict({ { "type", self->m_content->mapState() }, { "data", list } });
            if (self->onLaserMapPoints)
                self->onLaserMapPoints(body);
        };
        // An empty id is sent as null. "type" is added only when the id belongs to a zone or a
        // virtual wall, so a panel must expect it to be missing.
        auto areaBody = [weak](const std::string& areaId) {
            Value body = Value::dict({ { "id", areaId.empty() ? Value::null() : Value(areaId) } });
            // Its kind too, so a panel can turn to editing it.
            auto self = weak.lock();
            auto view = self ? self->m_content->areaViewWithId(areaId) : nullptr;
            if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(view.get()))
                body.set("type", zone->type());
            else if (dynamic_cast<JVRCTSweeperVWallView*>(view.get()))
                body.set("type", std::uint64_t(JVRCTSweeperAreaInfo::VirtualWall));
            return body;
        };
        m_content->didLongPressInAreaView = [weak, areaBody](const std::string& areaId) {
            auto self = weak.lock();
            if (self && self->onLongPressInAreaView)
                self->onLongPressInAreaView(areaBody(areaId));
        };
        m_content->didTapInAreaView = [weak, areaBody](const std::string& areaId) {
            auto self = weak.lock();
            if (self && self->onTapInAreaView)
                self->onTapInAreaView(areaBody(areaId));
        };
        m_content->didAddVAreaView = report;
        m_content->didAddVWallView = report;
        JVRCTSweeperMapStateManager::setSweeperContentView(m_content);
        // The id is set before the view is saved, and the destructor uses the same id to take it
        // out again.
        m_content->setMapId("laser_" + std::to_string(JVRCTSweeperMapStateManager::mapCreationTicks(1000)));
        JVRCTSweeperMapStateManager::saveContentViewWithView(m_content);
    }
    return m_content;
}

// Shrinks a wide map to the view but does not enlarge a narrow one: 800 in a view of 400 gives
// 0.5, 300 gives 1.
double JVRCTLaserMap::mapScaleFor(double mapWidth, double viewWidth)
{
    return mapWidth > viewWidth ? viewWidth / mapWidth : 1.0;
}

void JVRCTLaserMap::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    CGSize size = bounds().size;
    // A scroll view lays out again while it scrolls; without this return each pass would reset the
    // user's offset and zoom.
    if (size == m_laidOut)
        return;
    // A new size (a turn, a resized window) keeps the user's zoom and the
    // point of the map they looked at, measured from the content's middle.
    CGSize before = m_laidOut;
    double zoom = zoomScale();
    // False on the first layout, when there is no earlier size, and when the map was not zoomed
    // in.
    bool keepZoom = before.width > 0 && before.height > 0 && zoom > minimumZoomScale();
    CGPoint looked = contentOffset();
    // The view's middle in unzoomed content points, less the content's middle. With width 400,
    // zoom 2 and offset 1000, (1000 + 200) / 2 - 600 is 0: the user looked at the very middle.
    CGPoint fromMiddle { (looked.x + before.width / 2) / zoom - 1.5 * before.width,
        (looked.y + before.height / 2) / zoom - 1.5 * before.height };
    m_laidOut = size;
    auto& content = contentView();
    // Zoom and transform are reset before the frame is set, because a view's frame is not reliable
    // while it has a transform.
    setZoomScale(minimumZoomScale());
    content->setTransform({});
    content->setFrame({ content->frame().origin.x, content->frame().origin.y, 3 * size.width, 3 * size.height });
    setContentSize({ 3 * size.width, 3 * size.height });
    // One view size in, so the middle third shows: a width of 400 gives a content of 1200 and an
    // offset of 400.
    setContentOffset({ size.width, size.height });
    if (keepZoom) {
        // The remembered point is brought to the view's middle at minimum zoom first, and then the
        // zoom is restored. At width 600, minimum zoom 1 and 0 from the middle, the offset is 900
        // - 300 = 600.
        setContentOffset({ (1.5 * size.width + fromMiddle.x) * minimumZoomScale() - size.width / 2,
            (1.5 * size.height + fromMiddle.y) * minimumZoomScale() - size.height / 2 });
        setZoomScale(zoom);
    }
    content->renderingLaserMap();
    if (onMapId)
        onMapId(content->mapId());
}

void JVRCTLaserMap::keepMapInView()
{
    if (!m_content || !m_content->canRendering())
        return;
    // The bitmap where the content's present size puts it (its layer is
    // placed only by the next rendering), in this view's content with the zoom.
    CGRect map = m_content->convertRect_toView({ m_content->mapLayerOrigin(), m_content->mapLayer()->mapSize() }, this);
    double wq = 0.2 * map.size.width, hq = 0.2 * map.size.height;
    // Written with ! so that a size that is not a number also ends here, as well as an empty map.
    if (!(wq > 0) || !(hq > 0))
        return;
    CGSize view = frame().size;
    // The view's right edge no further left than a fifth into the map, its
    // left edge no further right than a fifth before the map's end; the
    // same up and down. Where the two cross, the first wins.
    auto limit = [](double at, double lo, double hi) { return at < lo ? lo : std::min(at, hi); };
    CGPoint offset = contentOffset();
    // For a map from x 100, 500 wide, in a view of 400, the offset stays between 100 + 100 - 400 =
    // -200 and 100 + 500 - 100 = 500, so 600 is pulled back to 500.
    CGPoint kept { limit(offset.x, map.origin.x + wq - view.width, map.origin.x + map.size.width - wq),
        limit(offset.y, map.origin.y + hq - view.height, map.origin.y + map.size.height - hq) };
    // Setting the offset leads back here through didScroll; the comparison ends that round once
    // the offset is within its limits.
    if (kept.x != offset.x || kept.y != offset.y)
        setContentOffset(kept);
}

void JVRCTLaserMap::setHasTypeMap(bool on)
{
    // This switch lives in the shared map state and not in this view, so it is set before the
    // content updates.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(on);
    contentView()->updateMapStateAndEditInfo();
}

void JVRCTLaserMap::setFactorInfo(const Value& info)
{
    contentView()->rnAttribute().factorInfo = info;
    contentView()->updateMapStateAndEditInfo();
}

void JVRCTLaserMap::setAppointIcon(const Value& url)
{
    jvrct_prefetchSweeperImage(url);
    // Anything but a text removes the icon.
    contentView()->rnAttribute().appointIcon = url.isString() ? std::optional(url.stringValue()) : std::nullopt;
}

void JVRCTLaserMap::setAreaInfoList(const Value& json)
{
    Value list = JVRCTObjectFromJSONString(json);
    // Text that cannot be parsed leaves the present areas alone, while an empty list is still
    // passed on.
    if (!list.isNil())
        contentView()->addAreaListWithJSON(list);
}

void JVRCTLaserMap::setMapData(const Value& dictionary)
{
    auto model = JVRCTLaserMapModel::fromDictionary(dictionary);
    // The layer needs the new model and its scale before the rendering starts. Paths and markers
    // follow when the rendering reports its end.
    contentView()->mapLayer()->setMapModel(model, mapScaleFor(model->width, m_width));
    contentView()->renderingLaserMap();
}

void JVRCTLaserMap::setPathWidth(double width)
{
    contentView()->pathLayer()->setPathWidth(float(width));
    contentView()->renderingPointPath();
}

void JVRCTLaserMap::setPathColor(const Value& color)
{
    contentView()->pathLayer()->setPathColor(color);
    contentView()->renderingPointPath();
}

void JVRCTLaserMap::setPathData(const Value& json)
{
    contentView()->pathLayer()->setPathData(json);
    contentView()->renderingPointPath();
    // The robot's marker stands at the path's last point, so new path data moves it too. With no
    // last point it is left as it is.
    Value pos = currentPos();
    if (!pos.isNil())
        contentView()->updateCurrentPos(pos, m_markerIcon);
}

void JVRCTLaserMap::setPlanPathWidth(double width)
{
    contentView()->appointLayer()->setPathWidth(float(width));
    contentView()->renderingPlanPath();
}

void JVRCTLaserMap::setPlanPathColor(const Value& color)
{
    contentView()->appointLayer()->setPathColor(color);
    contentView()->renderingPlanPath();
}

void JVRCTLaserMap::setPlanPathData(const Value& json)
{
    contentView()->appointLayer()->setPathData(json);
    contentView()->renderingPlanPath();
}

void JVRCTLaserMap::setMarkerIcon(const Value& icon)
{
    // The icon is kept because each later path or rendering places the marker again with it.
    m_markerIcon = icon;
    jvrct_prefetchSweeperImage(icon);
    contentView()->updateCurrentPos(currentPos(), icon);
}

void JVRCTLaserMap::setPilePosition(const Value& position)
{
    // Position and icon are both kept, so they may arrive in either order; each setter uses the
    // last value of the other.
    m_pilePosition = position;
    contentView()->updatePilePosition(position, m_pileIcon);
}

void JVRCTLaserMap::setPileIcon(const Value& icon)
{
    m_pileIcon = icon;
    jvrct_prefetchSweeperImage(icon);
    contentView()->updatePilePosition(m_pilePosition, icon);
}

void JVRCTLaserMap::setScaleProperty(const Value& scale)
{
    if (!scale.isDictionary() || scale.count() == 0)
        return;
    // Only stored here: the zoom is applied when the next rendering ends. An empty or wrong value
    // leaves a waiting one in place.
    m_scale = scale;
    m_scaleFlag = true;
}

Value JVRCTLaserMap::currentPos() const
{
    // Reads m_content directly, so that asking for the position does not create the content.
    return m_content ? m_content->pathLayer()->lastPoint() : Value();
}

void JVRCTLaserMap::laserMapContentViewDidRendering()
{
    auto& content = contentView();
    content->renderingPointPath();
    content->renderingPlanPath();
    content->updateCurrentPos(currentPos(), m_markerIcon);
    content->updatePilePosition(m_pilePosition, m_pileIcon);
    // Applied once for each setting, so later renderings do not undo the zoom the user has chosen
    // since. The zoom is centred on the middle of the content.
    if (m_scaleFlag) {
        if (m_scale.contains("scale")) {
            CGSize size = frame().size;
            CGSize b = content->bounds().size;
            zoomToRect(JVRCTZoomRectWithSize(size.width, size.height, float(m_scale["scale"].doubleValue()),
                           b.width * 0.5, b.height * 0.5),
                false);
        }
        // Cleared even if the dictionary had no "scale", so it is not looked at again.
        m_scaleFlag = false;
    }
}
