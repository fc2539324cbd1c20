/*
 * Feeds panel properties into a content view and orders the work that depends on finished builds.
 * contentView creates and registers that view on first use, so a setter can run before any layout.
 * Positions and icon URLs are kept here because either may arrive first, and the stored pair is
 * passed on again by setters and build callbacks. A finished global or history build refreshes the
 * path, whose own completion places the start point and the robot.
 */
#include "features/sweeper/vision/JVRCTVisionMap.h"

#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperMapScroll.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVRCTVisionMap);

JVRCTVisionMap::JVRCTVisionMap() : m_delegate(std::make_shared<JVRCTSweeperMapScroll>())
{
    // These callbacks hold a bare this, so the destructor must detach the delegate before the map
    // is gone.
    m_delegate->zoomingView = [this] { return contentView(); };
    m_delegate->didZoom = [this](double zoom) { contentView()->refresh(zoom); };
    JVRCTSweeperMapScroll::setUp(*this, 1.0, m_delegate);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

JVRCTVisionMap::~JVRCTVisionMap()
{
    m_delegate->detach();
    if (m_content) {
        JVRCTSweeperMapStateManager::removeCurrentContentView();
        JVRCTSweeperMapStateManager::removeContentViewWithMapId(m_content->mapId());
    }
}

const std::shared_ptr<JVRCTVisionMapContentView>& JVRCTVisionMap::contentView()
{
    if (m_content)
        return m_content;
    m_content = std::make_shared<JVRCTVisionMapContentView>();
    // sharedFromThis needs an owning shared pointer, which does not exist yet in the constructor,
    // so the view cannot be made there.
    m_content->setDelegate(sharedFromThis<JVRCTVisionMap>());
    // The creation time in seconds, to the microsecond.
    std::int64_t micros = JVRCTSweeperMapStateManager::mapCreationTicks(1000000);
    char id[64];
    // The fraction is padded to six digits: 42 microseconds past second 1700000000 gives
    // "vision_1700000000.000042", not a name ending in ".42".
    std::snprintf(id, sizeof id, "vision_%lld.%06lld", static_cast<long long>(micros / 1000000),
        static_cast<long long>(micros % 1000000));
    JVRCTSweeperMapStateManager::setSweeperContentView(m_content);
    m_content->setMapId(id);
    JVRCTSweeperMapStateManager::saveContentViewWithView(m_content);
    m_content->initDataSource();
    addSubview(m_content);
    return m_content;
}

void JVRCTVisionMap::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    CGSize size = bounds().size;
    // A scroll view is laid out again while it scrolls; without this test each pass would reset
    // the user's zoom and offset.
    if (size == m_laidOut)
        return;
    m_laidOut = size;
    auto& content = contentView();
    // Zoom and transform return to rest before the frame is set, because a frame under a scaling
    // transform is not the view's own size. A map of 300 by 500 gets content of 900 by 1500,
    // opened at offset (300, 500).
    setZoomScale(minimumZoomScale());
    content->setTransform({});
    content->setFrame({ content->frame().origin.x, content->frame().origin.y, 3 * size.width, 3 * size.height });
    setContentSize({ 3 * size.width, 3 * size.height });
    setContentOffset({ size.width, size.height });
    content->setFrameSize(size);
    content->setRn_width(m_width);
    content->setRn_height(m_height);
}

void JVRCTVisionMap::setMaxZoomScaleProperty(double v)
{
    // A removed maximum keeps the default limit rather than locking the zoom.
    setMaximumZoomScale(v > 0 ? v : 4.0);
}

void JVRCTVisionMap::setScaleProperty(const Value& scale)
{
    if (!scale.isDictionary() || scale.count() == 0)
        return;
    m_scale = scale;
    // 1 means a preset is waiting for the next global or history build. globalDidRendering applies
    // it and moves on to 2, after which new area lists are drawn at once.
    m_firstFlag = 1;
    contentView()->setRn_scale(scale);
}

void JVRCTVisionMap::setPathData(const Value& list)
{
    contentView()->pathLayer()->setRn_pointData(list);
    // An empty list leaves a null position, which hides the robot once the frame size is known.
    m_currentPos = list.count() ? list[list.count() - 1] : Value();
    contentView()->updateCurrentPos(m_currentPos, m_markerIcon);
}

void JVRCTVisionMap::setInitialPos(const Value& pos)
{
    m_initialPos = pos;
    contentView()->updateInitialPos(pos, m_initialIcon);
}

void JVRCTVisionMap::setPilePosition(const Value& pos)
{
    m_pilePosition = pos;
    contentView()->updatePilePosition(pos, m_pileIcon);
}

void JVRCTVisionMap::setAreaList(std::uint64_t type, const Value& list)
{
    contentView()->setAreaList(type, list);
    if (m_firstFlag > 1)
        contentView()->updateMapStateAndEditInfo();
}

void JVRCTVisionMap::setMarkerIcon(const Value& url)
{
    m_markerIcon = url;
    jvrct_prefetchSweeperImage(url);
    contentView()->updateCurrentPos(m_currentPos, url);
}

void JVRCTVisionMap::setInitialIcon(const Value& url)
{
    m_initialIcon = url;
    jvrct_prefetchSweeperImage(url);
    contentView()->updateInitialPos(m_initialPos, url);
}

void JVRCTVisionMap::setPileIcon(const Value& url)
{
    m_pileIcon = url;
    jvrct_prefetchSweeperImage(url);
    contentView()->updatePilePosition(m_pilePosition, url);
}

void JVRCTVisionMap::globalDidRendering()
{
    auto& content = contentView();
    if (m_firstFlag == 1) {
        content->updateVisionMapScale(m_scale);
        m_firstFlag = 2;
    }
    // This ends in pathDidRendering, which starts no global build, so the two callbacks cannot
    // chase each other.
    content->pathLayer()->refresh();
    content->updatePilePosition(m_pilePosition, m_pileIcon);
    if (m_firstFlag > 1)
        content->updateMapStateAndEditInfo();
}

void JVRCTVisionMap::pathDidRendering()
{
    contentView()->updateInitialPos(m_initialPos, m_initialIcon);
    contentView()->updateCurrentPos(m_currentPos, m_markerIcon);
}
