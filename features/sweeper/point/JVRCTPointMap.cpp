/*
 * Keeps a zoomable cell map, its robot and charger marks and its scroll limits in step. Setters
 * store the figures used for coordinate conversion and pass drawing values to the content view,
 * which renders in the background. When a render is installed, the content view calls back here,
 * and that callback places both marks and runs a waiting zoom request. Conversion, marks and
 * scroll limits all use the same stored width, height, radius and space. The layout pass must give
 * the content a size before a first render can start.
 */
#include "features/sweeper/point/JVRCTPointMap.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperMapScroll.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTPointMap);

JVRCTPointMap::JVRCTPointMap()
    : m_content(std::make_shared<JVRCTPointMapContentView>()), m_delegate(std::make_shared<JVRCTSweeperMapScroll>())
{
    // The member is used directly here because content() calls sharedFromThis, which needs an
    // owning shared_ptr that does not exist during construction.
    m_delegate->zoomingView = [this] { return m_content; };
    // The marks are the content's subviews and zoom with the map: on a
    // map of cells they cover cells, so they grow as the cells do.
    m_delegate->didScroll = [this] { keepMapInView(); };
    m_delegate->glides = true;
    JVRCTSweeperMapScroll::setUp(*this, 1.01, m_delegate);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(m_content);
    m_content->doubleTapped = [this] { handleDoubleTap(); };
}

const std::shared_ptr<JVRCTPointMapContentView>& JVRCTPointMap::content() const
{
    // Its delegate once the map is owned (not while it is being made).
    if (!m_content->delegate())
        m_content->setDelegate(const_cast<JVRCTPointMap*>(this)->sharedFromThis<JVRCTPointMap>());
    // Cell data reaches the content view through this accessor, so the delegate is in place before
    // the first render that canRender lets through.
    return m_content;
}

JVRCTPointMap::~JVRCTPointMap()
{
    // The scroll delegate and the content view are shared objects whose callbacks capture this, so
    // both are cut off before the map goes.
    m_delegate->detach();
    m_content->doubleTapped = nullptr;
}

CGPoint JVRCTPointMap::convertPosition(const Value& pos) const
{
    // A position lacking either key gives (0, 0). Otherwise width 300, radius 4, space 2 and x = 5
    // give 10·5 + 300 + 4 = 354.
    if (!pos.contains("x") || !pos.contains("y"))
        return {};
    CGPoint p = JVRCTConvertPointFromDic(pos);
    return { convertMapPoint(p.x, m_width), convertMapPoint(p.y, m_height) };
}

void JVRCTPointMap::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    CGSize size = bounds().size;
    // Layout can run again without a size change. Going on then would throw away the user's zoom
    // and scroll position.
    if (size == m_laidOut)
        return;
    m_laidOut = size;
    // Laid out unzoomed, then brought to the smallest zoom (just above 1).
    double least = minimumZoomScale();
    // The minimum is lowered first, since a scroll view clamps its zoom to its limits and 1.0 lies
    // below the usual 1.01.
    setMinimumZoomScale(1.0);
    setZoomScale(1.0);
    content()->setTransform({});
    // The frame is set before the width and height below, because their setters ask for a render
    // and a content view of zero size refuses it.
    content()->setFrame({ content()->frame().origin.x, content()->frame().origin.y, 3 * size.width, 3 * size.height });
    setContentSize({ 3 * size.width, 3 * size.height });
    setMinimumZoomScale(least);
    setContentOffset({ size.width, size.height });
    content()->setRn_width(m_width);
    content()->setRn_height(m_height);
}

void JVRCTPointMap::setRadius(double v)
{
    // Stored before the content is told: its setter schedules a render at once, and that render
    // reads radius and space back through convertMapPoint. In the other order it would draw with
    // the old radius.
    m_radius = v;
    content()->setRn_radius(v);
}

void JVRCTPointMap::setSpace(double v)
{
    m_space = v;
    content()->setRn_space(v);
}

void JVRCTPointMap::setMaxZoomScaleProperty(double v)
{
    // A removed maximum keeps the default limit rather than locking the zoom.
    setMaximumZoomScale(v > 0 ? v : 4.0);
}

void JVRCTPointMap::setClearData(bool clear)
{
    if (!clear)
        return;
    // Without dropping the positions, the next finished render would show the marks again that
    // initDataSource hides.
    m_currentPos = m_pilePosition = Value();
    content()->initDataSource();
}

void JVRCTPointMap::setPointType(const Value& type)
{
    content()->setRn_pointType(type.isString() && type.stringValue() == "circle" ? 1 : 2);
}

void JVRCTPointMap::setScaleProperty(const Value& scale)
{
    if (!scale.isDictionary() || scale.count() == 0)
        return;
    // An empty request is ignored and the last one stays. Flag 1 means a zoom is waiting for the
    // next installed render; updateMapScale raises it to 2 so later renders leave the user's zoom
    // alone.
    m_scale = scale;
    m_firstFlag = 1;
    content()->renderingMap();
}

void JVRCTPointMap::setData(const Value& list)
{
    // An empty list does not erase the map; clearData does that.
    if (!list.isArray() || list.count() == 0)
        return;
    content()->setRn_data(list);
}

void JVRCTPointMap::setCurrentPos(const Value& pos)
{
    if (!pos.isDictionary() || pos.count() == 0)
        return;
    m_currentPos = pos;
    updateCurrentPos();
}

void JVRCTPointMap::setPilePosition(const Value& pos)
{
    if (!pos.isDictionary() || pos.count() == 0)
        return;
    m_pilePosition = pos;
    updatePilePosition();
}

void JVRCTPointMap::setMarkerIcon(const Value& url)
{
    m_markerIcon = url;
    jvrct_prefetchSweeperImage(url);
    // Icon and position may arrive in either order, so each setter tries the update, which does
    // nothing until a position and map size are known.
    updateCurrentPos();
}

void JVRCTPointMap::setPileIcon(const Value& url)
{
    m_pileIcon = url;
    jvrct_prefetchSweeperImage(url);
    updatePilePosition();
}

void JVRCTPointMap::updateCurrentPos()
{
    // Nothing is lost by returning early: the update runs again after each installed render, when
    // the size may be known.
    if (m_width <= 0 || m_height <= 0 || !m_currentPos.contains("x") || !m_currentPos.contains("y"))
        return;
    auto& marker = content()->markerImage();
    if (m_markerIcon.isString())
        marker->setImageWithURLString(m_markerIcon.stringValue(), jvrct_imageNamed("jv_panel_sweeper_marker_icon"));
    marker->setHidden(false);
    marker->setCenter(convertPosition(m_currentPos));
}

void JVRCTPointMap::updatePilePosition()
{
    if (m_width <= 0 || m_height <= 0 || !m_pilePosition.contains("x") || !m_pilePosition.contains("y"))
        return;
    auto& pile = content()->pileImage();
    if (m_pileIcon.isString())
        pile->setImageWithURLString(m_pileIcon.stringValue(), jvrct_imageNamed("jv_panel_sweeper_pile_icon"));
    pile->setHidden(false);
    pile->setCenter(convertPosition(m_pilePosition));
}

void JVRCTPointMap::keepMapInView()
{
    double p = 2 * m_radius + m_space;
    // The bounds are -1 after a reset, so scrolling is not limited until a render has brought real
    // ones.
    if (p <= 0 || content()->minX() < 0)
        return;
    double nX = std::trunc(m_width / p), nY = std::trunc(m_height / p);
    if (nX <= 0 || nY <= 0)
        return;
    // Margin that must stay visible. With width 300, pitch p = 10 and cells 5 to 15, nX is 30 and
    // mX is 0.2·10·10 = 20.
    double mX = 0.2 * p * (content()->maxX() - content()->minX());
    double mY = 0.2 * p * (content()->maxY() - content()->minY());
    double z = zoomScale(), w = m_width, h = m_height;
    // The same example at zoom 1 allows offsets from 0 + 20 + 50 = 70 to 300 + 150 - 20 = 430. At
    // zoom 2 the range is 440 to 860.
    double lowX = (z - 1) * w + z * (mX + w * content()->minX() / nX);
    double highX = z * (w + w * content()->maxX() / nX - mX);
    double lowY = (z - 1) * h + z * (mY + h * content()->minY() / nY);
    double highY = z * (h + h * content()->maxY() / nY - mY);
    CGPoint offset = contentOffset(), next = offset;
    next.x = offset.x < lowX ? lowX : std::min(offset.x, highX);
    next.y = offset.y < lowY ? lowY : std::min(offset.y, highY);
    // Setting the offset may report another scroll and re-enter this method; writing only a
    // changed offset ends that.
    if (next.x != offset.x || next.y != offset.y)
        setContentOffset(next);
}

CGPoint JVRCTPointMap::scaleCentre() const
{
    CGPoint p = JVRCTConvertPointFromDic(m_scale);
    return { convertMapPoint(p.x, m_width), convertMapPoint(p.y, m_height) };
}

void JVRCTPointMap::handleDoubleTap()
{
    // Only a map resting exactly at its minimum zooms in; from any other zoom a double tap goes
    // back to the minimum.
    double target = zoomScale() == minimumZoomScale() ? maximumZoomScale() : minimumZoomScale();
    CGPoint centre;
    // The last zoom request keeps deciding the centre. Without one the tap does, read from the
    // first recogniser, which the content view adds in its constructor.
    if (m_scale.isDictionary() && m_scale.count())
        centre = scaleCentre();
    else if (const auto& taps = content()->gestureRecognizers(); !taps.empty())
        centre = taps.front()->locationInView(m_content.get());
    CGSize size = frame().size;
    zoomToRect(JVRCTZoomRectWithSize(size.width, size.height, target, centre.x, centre.y), true);
}

void JVRCTPointMap::updateMapScale()
{
    CGSize size = frame().size;
    // Returning here leaves the flag at 1, so a request that meets a pinch or an unsized map is
    // tried again after the next render.
    if (!m_scale.isDictionary() || m_scale.count() == 0 || isZooming() || size.width <= 0 || size.height <= 0)
        return;
    // With limits 1.01 and 4, a requested scale of 10 becomes 4.
    double target = std::clamp(m_scale["scale"].doubleValue(), minimumZoomScale(), maximumZoomScale());
    CGPoint centre = scaleCentre();
    zoomToRect(JVRCTZoomRectWithSize(size.width, size.height, target, centre.x, centre.y), true);
    ++m_firstFlag;
}

void JVRCTPointMap::pointMapContentViewDidRendering()
{
    // Radius or spacing may have changed with this render, so both marks are placed anew before
    // any zoom starts.
    updatePilePosition();
    updateCurrentPos();
    if (m_firstFlag == 1)
        updateMapScale();
}
