#pragma once
// MKMapView: the map stand-in. A Web-Mercator plane drawn without tiles (a
// land colour and a graticule whose step follows the zoom), named places
// as dots with labels, and one circle of a radius in metres (views laid
// out over the plane). Dragging pans
// it, pinching zooms it within its limits; the delegate hears each change
// of the shown region.
//
//   auto map = std::make_shared<MKMapView>(CGRect::make(0, 64, 375, 400));
//   map->setCenterCoordinate({ 31.23, 121.47 });
//   map->setVisibleWidthMetres(1500);             // zoom to show 1.5 km across
//   map->setCircle(MKCircle { { 31.23, 121.47 }, 200 });
//   map->addAnnotation({ { 31.24, 121.49 }, "The Bund" });
//
// Zoom z shows the world 256 × 2^z points wide; the span in metres is the
// geodesic across the view at the centre's latitude (GeographicLib).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/CLLocation.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/view/UIView.h"

class UILabel;

struct MKPointAnnotation {
    CLLocationCoordinate2D coordinate;
    std::string title;
};

struct MKCircle {
    CLLocationCoordinate2D center;
    // Metres.
    double radius { 0 };
};

class MKMapView : public UIView {
    JV_CLASS(MKMapView, UIView)
public:
    static constexpr double kMaxLatitude = 85.05112878;

    MKMapView();
    explicit MKMapView(const CGRect& frame);

    CLLocationCoordinate2D centerCoordinate() const { return m_center; }
    void setCenterCoordinate(CLLocationCoordinate2D center);
    double zoomLevel() const { return m_zoom; }
    // Kept within the limits.
    void setZoomLevel(double zoom);
    double minZoomLevel() const { return m_minZoom; }
    double maxZoomLevel() const { return m_maxZoom; }
    void setZoomLimits(double minZoom, double maxZoom);

    // Metres across the view at the centre's latitude.
    double spanMetres() const;
    // Zooms so about `metres` show across the view (within the limits).
    void setVisibleWidthMetres(double metres);
    // Metres one point covers at the latitude.
    double metresPerPoint(double latitude) const;

    CGPoint convertCoordinate(CLLocationCoordinate2D coordinate) const;
    CLLocationCoordinate2D convertPoint(CGPoint point) const;

    void addAnnotation(MKPointAnnotation annotation);
    void removeAllAnnotations();
    const std::vector<MKPointAnnotation>& annotations() const { return m_annotations; }
    void setCircle(std::optional<MKCircle> circle);
    const std::optional<MKCircle>& circle() const { return m_circle; }

    // After every pan, zoom or centring.
    void setRegionDidChange(std::function<void(MKMapView&)> block) { m_regionDidChange = std::move(block); }
    // When the map comes to rest: a pan or pinch ended, or the map was set.
    void setRegionDidSettle(std::function<void(MKMapView&)> block) { m_regionDidSettle = std::move(block); }
    bool isMoving() const { return m_gestures > 0; }

    void drawRect(const CGRect& rect) override;
    void layoutSubviews() override;

    // Web-Mercator world coordinates (0..1) of a place, and back.
    static CGPoint worldPoint(CLLocationCoordinate2D coordinate);
    static CLLocationCoordinate2D coordinateOfWorldPoint(CGPoint world);

private:
    void setup();
    void changed();
    void gesture(UIGestureRecognizerState state);
    double worldSize() const;

    CLLocationCoordinate2D m_center { 0, 0 };
    double m_zoom { 14 };
    double m_minZoom { 3 }, m_maxZoom { 19 };
    std::vector<MKPointAnnotation> m_annotations;
    std::vector<std::shared_ptr<UILabel>> m_labels;
    std::vector<std::shared_ptr<UIView>> m_dots;
    std::shared_ptr<UIView> m_circleView;
    std::optional<MKCircle> m_circle;
    std::function<void(MKMapView&)> m_regionDidChange, m_regionDidSettle;
    int m_gestures { 0 };
    CLLocationCoordinate2D m_panStart;
    double m_pinchStart { 14 };
};
