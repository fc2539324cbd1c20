/*
 * Shows a map region given by a centre and a zoom level, drawing a grid of latitude and longitude
 * lines with annotations and one optional circle on top. Coordinates are projected by Mercator
 * onto a world of side 1, which worldSize scales to points; conversions in both directions go
 * through that unit world. Gestures and setters alter the centre or zoom and then call changed,
 * which requests layout and drawing and runs the region callbacks. Layout places the dots, labels
 * and circle again from their coordinates, so no view position is kept as state. A count of
 * running gestures holds back the settled callback until the last one ends.
 */
#include "platform/uikit/map/MKMapView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <GeographicLib/Geodesic.hpp>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(MKMapView);

namespace {

// Side of the whole world in points at zoom 0; each zoom level doubles it, so zoom 2 gives 1024.
constexpr double kTile = 256;

// Takes red, green and blue from the high to the low byte: 0xFFC400 becomes 1, 196/255 and 0.
UIColorPtr rgb(unsigned hex, double alpha = 1)
{
    return UIColor::colorWithRed(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

} // namespace

MKMapView::MKMapView() { setup(); }

MKMapView::MKMapView(const CGRect& frame)
    : UIView(frame)
{
    setup();
}

void MKMapView::setup()
{
    setBackgroundColor(rgb(0xEEF0E6));
    setClipsToBounds(true);
    // The circle is a view of its own: it follows the map at every layout.
    m_circleView = std::make_shared<UIView>();
    m_circleView->setBackgroundColor(rgb(0xFFC400, 0.2));
    m_circleView->layer()->setBorderColor(rgb(0xFFC400));
    m_circleView->layer()->setBorderWidth(2);
    // Touches on the circle go through to the map, so a pan can start on it.
    m_circleView->setUserInteractionEnabled(false);
    m_circleView->setHidden(true);
    // Added before any annotation, so dots and labels lie above the circle.
    addSubview(m_circleView);
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addTarget([this](UIGestureRecognizer& g) {
        auto& p = static_cast<UIPanGestureRecognizer&>(g);
        if (p.state() == UIGestureRecognizerState::Began)
            m_panStart = m_center;
        gesture(p.state());
        CGPoint t = p.translationInView(this);
        // Each event starts again from the centre at Began and applies the whole translation, so
        // rounding does not add up. At zoom 2 the world is 1024 points wide: a drag of 256 to the
        // right moves the centre a quarter of the world, 90 degrees west.
        CGPoint start = worldPoint(m_panStart);
        double size = worldSize();
        m_center = coordinateOfWorldPoint({ start.x - t.x / size, start.y - t.y / size });
        changed();
        // Counted out only after changed has run for the final position, so the settled callback
        // comes once, at the end of the gesture.
        if (p.state() == UIGestureRecognizerState::Ended || p.state() == UIGestureRecognizerState::Cancelled)
            gesture(UIGestureRecognizerState::Possible);
    });
    addGestureRecognizer(pan);
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget([this](UIGestureRecognizer& g) {
        auto& p = static_cast<UIPinchGestureRecognizer&>(g);
        if (p.state() == UIGestureRecognizerState::Began)
            m_pinchStart = m_zoom;
        gesture(p.state());
        // Zoom is logarithmic: from zoom 10 a scale of 4 leads to 12, and a scale of 0.5 to 9. The
        // logarithm needs a positive scale. The centre of the map stays fixed, not the point
        // between the fingers.
        if (p.scale() > 0)
            setZoomLevel(m_pinchStart + std::log2(p.scale()));
        if (p.state() == UIGestureRecognizerState::Ended || p.state() == UIGestureRecognizerState::Cancelled)
            gesture(UIGestureRecognizerState::Possible);
    });
    addGestureRecognizer(pinch);
}

double MKMapView::worldSize() const { return kTile * std::pow(2.0, m_zoom); }

// Latitude 0, longitude 0 falls on (0.5, 0.5), and y grows to the south. Latitude is limited first
// because the projection runs to infinity at the poles. Longitude is not wrapped here, so 190
// gives an x above 1.
CGPoint MKMapView::worldPoint(CLLocationCoordinate2D c)
{
    double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    double x = (c.longitude + 180) / 360;
    double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi);
    return { x, y };
}

CLLocationCoordinate2D MKMapView::coordinateOfWorldPoint(CGPoint w)
{
    // Keeps only the fraction of x, so going past the date line comes in on the other side: 1.25
    // becomes 0.25, longitude -90. There is no such wrap for y, which stops at the edges.
    double x = w.x - std::floor(w.x);
    double y = std::clamp(w.y, 0.0, 1.0);
    double lat = (2 * std::atan(std::exp((0.5 - y) * 2 * std::numbers::pi)) - std::numbers::pi / 2) * 180 / std::numbers::pi;
    return { std::clamp(lat, -kMaxLatitude, kMaxLatitude), x * 360 - 180 };
}

void MKMapView::setCenterCoordinate(CLLocationCoordinate2D center)
{
    if (!std::isfinite(center.latitude) || !std::isfinite(center.longitude))
        return;
    // The round trip through the unit world brings the centre into range: longitude 190 is stored
    // as -170, and latitude is held within kMaxLatitude.
    m_center = coordinateOfWorldPoint(worldPoint(center));
    changed();
}

void MKMapView::setZoomLevel(double zoom)
{
    // NaN would pass through the clamp unchanged and spoil every later conversion.
    if (!std::isfinite(zoom))
        return;
    m_zoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    changed();
}

void MKMapView::setZoomLimits(double minZoom, double maxZoom)
{
    // The limits may come in either order. The current zoom is then applied again so that it falls
    // within them, which also runs the region callbacks.
    m_minZoom = std::min(minZoom, maxZoom);
    m_maxZoom = std::max(minZoom, maxZoom);
    setZoomLevel(m_zoom);
}

double MKMapView::spanMetres() const
{
    double half = bounds().size.width / 2;
    auto left = convertPoint({ bounds().center().x - half, bounds().center().y });
    auto right = convertPoint({ bounds().center().x + half, bounds().center().y });
    // The view may show more than half the world: measure each half.
    double a = 0, b = 0;
    // Inverse yields the shortest path on the ellipsoid. Measured from edge to edge, a very wide
    // view would get the distance round the other side of the globe.
    GeographicLib::Geodesic::WGS84().Inverse(m_center.latitude, m_center.longitude, left.latitude, left.longitude, a);
    GeographicLib::Geodesic::WGS84().Inverse(m_center.latitude, m_center.longitude, right.latitude, right.longitude, b);
    return a + b;
}

double MKMapView::metresPerPoint(double latitude) const
{
    // The equator's circumference on WGS-84, shrunk by the Mercator scale.
    constexpr double kEquator = 40075016.686;
    // At zoom 0 this is about 156543 metres per point on the equator and half of that at latitude
    // 60.
    return kEquator * std::cos(std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180) / worldSize();
}

void MKMapView::setVisibleWidthMetres(double metres)
{
    double width = bounds().size.width;
    // Written as negated comparisons so that NaN is turned away too. Before the view has a width
    // the call has no effect.
    if (!(metres > 0) || !(width > 0))
        return;
    constexpr double kEquator = 40075016.686;
    double perPoint = metres / width;
    // Solves metresPerPoint for the world size. On the equator, 1000 metres across 400 points is
    // 2.5 metres per point, a world of about 16 million points and a zoom of about 15.93. The zoom
    // limits may still alter the result.
    double size = kEquator * std::cos(m_center.latitude * std::numbers::pi / 180) / perPoint;
    setZoomLevel(std::log2(size / kTile));
}

CGPoint MKMapView::convertCoordinate(CLLocationCoordinate2D c) const
{
    CGPoint w = worldPoint(c), centre = worldPoint(m_center);
    // With the centre at longitude 179, a place at -179 is first about -0.994 worlds away; adding
    // 1 puts it 0.0056 to the right, where it is seen.
    double dx = w.x - centre.x;
    // The nearer copy of the world across the date line.
    if (dx > 0.5)
        dx -= 1;
    if (dx < -0.5)
        dx += 1;
    double size = worldSize();
    return { bounds().center().x + dx * size, bounds().center().y + (w.y - centre.y) * size };
}

// The inverse of convertCoordinate. Longitudes come back wrapped, so a point to the right of the
// date line has a smaller longitude than one to its left.
CLLocationCoordinate2D MKMapView::convertPoint(CGPoint p) const
{
    CGPoint centre = worldPoint(m_center);
    double size = worldSize();
    return coordinateOfWorldPoint({ centre.x + (p.x - bounds().center().x) / size, centre.y + (p.y - bounds().center().y) / size });
}

void MKMapView::addAnnotation(MKPointAnnotation annotation)
{
    m_annotations.push_back(std::move(annotation));
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(rgb(0x3C4043));
    label->setText(m_annotations.back().title);
    label->setAccessibilityIdentifier("map_place_" + m_annotations.back().title);
    auto dot = std::make_shared<UIView>();
    dot->setBackgroundColor(rgb(0x2374CC));
    dot->layer()->setCornerRadius(4);
    addSubview(dot);
    addSubview(label);
    // The label and dot share the index of their annotation. Layout pairs the three lists by that
    // index, so they must grow and be cleared together.
    m_labels.push_back(label);
    m_dots.push_back(dot);
    changed();
}

void MKMapView::removeAllAnnotations()
{
    for (const auto& l : m_labels)
        l->removeFromSuperview();
    for (const auto& d : m_dots)
        d->removeFromSuperview();
    m_labels.clear();
    m_dots.clear();
    m_annotations.clear();
    changed();
}

void MKMapView::setCircle(std::optional<MKCircle> circle)
{
    m_circle = circle;
    // The circle does not alter the region, so layout is enough and the callbacks are not run.
    setNeedsLayout();
}

// The change callback runs on every step of a gesture, the settled one only when no gesture is
// counted. A callback that sets the centre or zoom enters this method again.
void MKMapView::changed()
{
    setNeedsLayout();
    setNeedsDisplay();
    if (m_regionDidChange)
        m_regionDidChange(*this);
    if (m_gestures == 0 && m_regionDidSettle)
        m_regionDidSettle(*this);
}

// Began counts a finger in, Possible (after an end) counts it out, and
// the map settles when the last one leaves.
void MKMapView::gesture(UIGestureRecognizerState state)
{
    if (state == UIGestureRecognizerState::Began) {
        ++m_gestures;
    } else if (state == UIGestureRecognizerState::Possible && m_gestures > 0) {
        // A pan and a pinch together count two: the first to end leaves one, and only the second
        // reports that the map has settled.
        if (--m_gestures == 0 && m_regionDidSettle)
            m_regionDidSettle(*this);
    }
}

void MKMapView::layoutSubviews()
{
    UIView::layoutSubviews();
    for (std::size_t i = 0; i < m_annotations.size() && i < m_labels.size() && i < m_dots.size(); ++i) {
        CGPoint p = convertCoordinate(m_annotations[i].coordinate);
        m_labels[i]->setFrame(CGRect::make(p.x + 7, p.y - 8, 160, 16));
        m_dots[i]->setFrame(CGRect::make(p.x - 4, p.y - 4, 8, 8));
    }
    m_circleView->setHidden(!m_circle);
    if (m_circle) {
        CGPoint c = convertCoordinate(m_circle->center);
        // The radius uses the scale at the circle's own latitude, because Mercator enlarges places
        // further from the equator. 500 metres at 2.5 metres per point gives 200, a frame 400 on
        // each side, and the equal corner radius makes it round.
        double r = m_circle->radius / metresPerPoint(m_circle->center.latitude);
        m_circleView->setFrame(CGRect::make(c.x - r, c.y - r, 2 * r, 2 * r));
        m_circleView->layer()->setCornerRadius(r);
    }
}

void MKMapView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    // Graticule: about four lines across, on round degrees.
    auto topLeft = convertPoint({ 0, 0 }), bottomRight = convertPoint({ b.size.width, b.size.height });
    // The lower bound keeps the logarithm finite when the span is zero.
    double spanDegrees = std::max(1e-6, std::abs(bottomRight.longitude - topLeft.longitude));
    // A quarter of the span, rounded down to a power of ten: 60 degrees gives 15 and so a step of
    // 10.
    double step = std::pow(10.0, std::floor(std::log10(spanDegrees / 4)));
    ctx->setStrokeColor(rgb(0xD6D9CC));
    ctx->setLineWidth(1);
    // Starts on the multiple of the step at or before the left edge, so lines stay on the same
    // degrees while the map moves: from 13 with a step of 10, the first is 10.
    for (double lon = std::floor(topLeft.longitude / step) * step; lon <= bottomRight.longitude; lon += step) {
        double x = convertCoordinate({ m_center.latitude, lon }).x;
        ctx->beginPath();
        ctx->moveToPoint({ x, 0 });
        ctx->addLineToPoint({ x, b.size.height });
        ctx->strokePath();
    }
    // Runs from the bottom edge up, as the lower edge has the smaller latitude. Each line is
    // projected on its own because equal steps of latitude are not equally far apart in Mercator.
    for (double lat = std::floor(bottomRight.latitude / step) * step; lat <= topLeft.latitude; lat += step) {
        double y = convertCoordinate({ lat, m_center.longitude }).y;
        ctx->beginPath();
        ctx->moveToPoint({ 0, y });
        ctx->addLineToPoint({ b.size.width, y });
        ctx->strokePath();
    }
}
