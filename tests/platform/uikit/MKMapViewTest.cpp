// The map stand-in: Mercator there and back, zoom kept in its limits, the
// span in metres matching the zoom asked for by a width (GeographicLib),
// places and the circle rendered where their coordinates say (the geofence
// screen's test drags and pinches it in a window), and the place table's
// search and names.

#include <gtest/gtest.h>

#include <cmath>

#include <GeographicLib/Geodesic.hpp>

#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/map/MKPlaceTable.h"

TEST(MKMapView, MercatorThereAndBack)
{
    // Only the first element names its type. The list's element type is deduced from it, and the
    // bare pairs convert to it. The points cover both signs of latitude and longitude, the origin,
    // and a corner close to the cut latitude and the date line.
    for (auto c : { CLLocationCoordinate2D { 0, 0 }, { 31.2304, 121.4737 }, { -33.8688, 151.2093 }, { 69.6492, 18.9553 },
             { 40.7128, -74.006 }, { 84.9, 179.9 } }) {
        auto back = MKMapView::coordinateOfWorldPoint(MKMapView::worldPoint(c));
        // 1e-9 of a degree is about a tenth of a millimetre on the ground, so this allows for
        // rounding and nothing more.
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
    // The poles are cut where the square world ends.
    EXPECT_NEAR(MKMapView::coordinateOfWorldPoint(MKMapView::worldPoint({ 89.9, 0 })).latitude, MKMapView::kMaxLatitude, 1e-6);
}

TEST(MKMapView, ZoomLimitsAndTheSpanOfAWidth)
{
    auto map = std::make_shared<MKMapView>(CGRect::make(0, 0, 375, 300));
    map->setCenterCoordinate({ 31.2304, 121.4737 });
    map->setZoomLimits(5, 18);
    map->setZoomLevel(30);
    EXPECT_EQ(map->zoomLevel(), 18);
    map->setZoomLevel(1);
    EXPECT_EQ(map->zoomLevel(), 5);
    // NaN compares false with both limits, so a plain pair of comparisons could let it through and
    // spoil later conversions. The level has to be 5 afterwards, which is both the level held
    // before and the lower limit.
    map->setZoomLevel(NAN);
    EXPECT_EQ(map->zoomLevel(), 5);
    // A radius shown five times across, at three latitudes.
    for (double lat : { 0.0, 31.2304, 60.0 }) {
        // The centre goes first, because Mercator stretches with latitude: at 60 degrees a point
        // covers half the metres it covers at the equator, so the same width needs another zoom
        // there.
        map->setCenterCoordinate({ lat, 10 });
        for (double radius : { 100.0, 200.0, 1000.0 }) {
            // A radius of 200 asks for 1,000 m over 375 points, about 2.67 m a point. The widths
            // tried, 500 to 5,000 m, have to be reachable between zoom 5 and 18, or the limits
            // would change the span.
            map->setVisibleWidthMetres(radius * 5);
            EXPECT_NEAR(map->spanMetres(), radius * 5, radius * 5 * 0.01) << lat << " " << radius;
            // A point's metres, measured on the ellipsoid over 100 points.
            auto a = map->convertPoint({ 137.5, 150 }), b = map->convertPoint({ 237.5, 150 });
            double metres = 0;
            // The two points lie 50 either side of the middle, 187.5, at half the height, so both
            // are on the centre's latitude, where metresPerPoint is asked.
            GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, metres);
            EXPECT_NEAR(map->metresPerPoint(lat) * 100, metres, metres * 0.01);
        }
    }
    // Beyond the limits a width zooms only as far as they allow.
    map->setVisibleWidthMetres(1);
    EXPECT_EQ(map->zoomLevel(), 18);
}

TEST(MKMapView, PlacesSitWhereTheirCoordinatesSay)
{
    auto map = std::make_shared<MKMapView>(CGRect::make(0, 0, 300, 300));
    map->setCenterCoordinate({ 31.2304, 121.4737 });
    map->setZoomLevel(15);
    CGPoint centre = map->convertCoordinate({ 31.2304, 121.4737 });
    EXPECT_NEAR(centre.x, 150, 1e-6);
    EXPECT_NEAR(centre.y, 150, 1e-6);
    // A hundredth of a degree east on the same latitude: x grows and y stays at the middle.
    CGPoint east = map->convertCoordinate({ 31.2304, 121.4837 });
    EXPECT_GT(east.x, 150);
    EXPECT_NEAR(east.y, 150, 1e-6);
    auto back = map->convertPoint(east);
    EXPECT_NEAR(back.longitude, 121.4837, 1e-9);
    // Across the date line the nearer copy of the world is used.
    map->setCenterCoordinate({ 0, 179.999 });
    // The longitudes differ by almost 360 as numbers but lie 0.002 degrees apart. Without the
    // wrap, x would be nearly a whole world away at zoom 15.
    EXPECT_LT(std::abs(map->convertCoordinate({ 0, -179.999 }).x - 150), 300);
    int changes = 0;
    // Set after the centre moves above, so the count holds just the zoom change.
    map->setRegionDidChange([&](MKMapView&) { ++changes; });
    map->setZoomLevel(10);
    EXPECT_EQ(changes, 1);
}

TEST(MKPlaceTable, SearchesNamesFirstAndNamesAPosition)
{
    auto table = MKPlaceTable::fromJSON(Value::fromJSON(R"([
        {"name": "The Bund", "address": "Zhongshan Road, Shanghai", "latitude": 31.24, "longitude": 121.49},
        {"name": "Bundle Park", "address": "Elsewhere", "latitude": 10, "longitude": 10},
        {"name": "Lujiazui", "address": "Pudong, Shanghai", "latitude": 31.2397, "longitude": 121.4998},
        {"name": "", "latitude": 1, "longitude": 1},
        {"name": "Nowhere", "latitude": 95, "longitude": 1}
    ])").value());
    // Two of the five entries are dropped: the one with an empty name and the one whose latitude,
    // 95, is beyond the pole.
    ASSERT_EQ(table->places().size(), 3u);
    auto hits = table->search("bund");
    ASSERT_EQ(hits.size(), 2u);
    // Bundle Park comes second in the table, so this order is the search's ranking and not the
    // table's.
    EXPECT_EQ(hits[0].name, "Bundle Park") << "a name that starts with the text first";
    EXPECT_EQ(hits[1].name, "The Bund");
    EXPECT_EQ(table->search("shanghai").size(), 2u) << "addresses match too";
    // Blank text finds nothing instead of matching every place.
    EXPECT_TRUE(table->search("  ").empty());
    // About 15 m from The Bund, while Lujiazui is most of a kilometre away.
    auto near = table->nameNear({ 31.2401, 121.4901 });
    ASSERT_TRUE(near);
    EXPECT_EQ(near->name, "The Bund");
    // Bundle Park is the nearest place here, yet more than 1,000 km off, so a name is given only
    // within some distance.
    EXPECT_FALSE(table->nameNear({ 0, 0 }));
}

#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"

TEST(MKMapView, ARenderedMapShowsItsCircleAndPlacesWhereTheyLie)
{
    auto host = std::make_shared<UIView>(CGRect::make(0, 0, 200, 260));
    auto map = std::make_shared<MKMapView>(CGRect::make(0, 60, 200, 200));
    host->addSubview(map);
    map->setCenterCoordinate({ 31.2304, 121.4737 });
    map->setVisibleWidthMetres(1000);
    // The bare map is the reference for the later comparisons. Centre and width are already set,
    // so what differs afterwards comes from the place and the circle.
    auto first = ViewRenderer::snapshot(*host, 1);
    map->addAnnotation({ { 31.2304, 121.4737 }, "Here" });
    map->layoutIfNeeded();
    map->setCircle(MKCircle { { 31.2304, 121.4737 }, 200 });
    auto image = ViewRenderer::snapshot(*host, 1);
    ASSERT_TRUE(image);
    // At scale 1 a pixel is a point. The map starts 60 down its host, so its centre is at (100,
    // 160) in the picture.
    auto red = [&](int x, int y) { return (image->pixelAt(x, y) >> 16) & 0xFF; };
    auto blue = [&](int x, int y) { return image->pixelAt(x, y) & 0xFF; };
    // 200 m of 1,000 across 200 points: the circle's edge 40 points from the centre.
    EXPECT_GT(red(140, 160), blue(140, 160)) << "the circle's yellow edge";
    EXPECT_EQ(first->pixelAt(140, 160), first->pixelAt(5, 65)) << "no circle before it was set";
    EXPECT_GT(blue(100, 160), red(100, 160)) << "the place's blue dot at the centre";
    EXPECT_NE(image->pixelAt(120, 160), first->pixelAt(120, 160)) << "inside the circle";
    // 70 right and 70 down of the centre is about 99 points away, well past the circle's 40.
    EXPECT_EQ(image->pixelAt(170, 230), first->pixelAt(170, 230)) << "outside it";
}

TEST(MKMapView, ItSettlesWhenTheLastFingerLeavesOrWhenItIsSet)
{
    auto map = std::make_shared<MKMapView>(CGRect::make(0, 0, 300, 300));
    int changes = 0, settles = 0;
    map->setRegionDidChange([&](MKMapView&) { ++changes; });
    map->setRegionDidSettle([&](MKMapView&) { ++settles; });
    map->setCenterCoordinate({ 31.2304, 121.4737 });
    EXPECT_EQ(settles, 1) << "a set map is at rest at once";
    // The drag is sent as touches, so the map needs a key window to receive them.
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 300, 300));
    window->addSubview(map);
    window->makeKeyAndVisible();
    // Clears what setting the centre counted, so the numbers below belong to the drag alone.
    changes = settles = 0;
    ASSERT_TRUE(UITestDriver::drag({ 150, 150 }, { 220, 180 }, 6, 0.1));
    EXPECT_GT(changes, 3) << "every step moves it";
    EXPECT_EQ(settles, 1) << "at rest once, when the finger leaves";
    EXPECT_FALSE(map->isMoving());
    // The ground follows the finger, so a drag to the right brings smaller longitudes to the
    // centre.
    EXPECT_LT(map->centerCoordinate().longitude, 121.4737) << "dragged right, the map shows the west";
}
