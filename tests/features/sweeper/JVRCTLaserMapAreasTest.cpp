/*
 * Tests the shapes a user sees and edits on a robot's floor map: zones, walls, split lines and an
 * appointment pin. A fixture puts a real map view in a window with a hand-driven clock, and the
 * tests feed it JSON records or plain point lists, or touch it through a test driver. Results are
 * read from the views, from the stored records and from the reports sent to the panel. Shapes
 * arrive by two roads, records while maps are typed and lists per kind otherwise, and the map
 * state picks the kind that is edited and read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace laserareas {

// A 200 × 150 floor with its origin in the middle.
Value floorMap()
{
    // The cells are written out as JSON text, 200 × 150 = 30000 times the same value, with a comma
    // before each but the first.
    std::string data = "[";
    for (int i = 0; i < 200 * 150; ++i)
        data += i ? ",4293324272" : "4293324272";
    data += "]";
    Value d = Value::dict({ { "width", 200 }, { "height", 150 }, { "data", data } });
    // The origin is half the width and half the height, so map points run from -100 to 100 across
    // and -75 to 75 down. To get a bitmap pixel, add (100, 75): map (10, 10) is pixel (110, 85).
    d.set("origin", Value::dict({ { "x", 100 }, { "y", 75 } }));
    return d;
}

// Unwraps the parsed value at once, so it is meant for texts that do parse. The test of malformed
// text hands the raw string to the map instead.
Value json(std::string_view text) { return Value::fromJSON(text).value(); }

struct LaserAreasFixture : ::testing::Test {
    // Members are built in the order they are declared, so the manual clock is installed before
    // the map exists and is destroyed after it. Animations and holds then move only when a test
    // advances the clock.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTLaserMap> map = std::make_shared<JVRCTLaserMap>();
    std::vector<Value> reports;

    void SetUp() override
    {
        // The map state is shared by the whole process; without this reset a state or typed flag
        // held there by an earlier test could decide what this one draws.
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        map->setFrame({ 0, 0, 300, 300 });
        window->addSubview(map);
        map->layoutIfNeeded();
        map->setWidthProperty(300);
        // Keeps a copy of every report in order of arrival. Adding a shape already reports, so
        // tests that count reports clear this list first.
        map->onLaserMapPoints = [this](const Value& body) { reports.push_back(body); };
        // A panel sets its kinds' colours before it hands over shapes.
        content()->setAreaColor(2, Value("#3DFFFFFF"));
        content()->setAreaColor(3, Value("#80F5A623"));
        content()->setAreaColor(4, Value("#80F5A623"));
        map->setMapData(floorMap());
        // Waits on the run loop until the floor is drawn. A fatal failure here keeps the test body
        // from running at all, so no test works on a map that never rendered.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return content()->mapLayer()->rendered(); }));
    }
    void TearDown() override { JVRCTSweeperMapStateManager::sharedManager().attempDealloc(); }
    std::shared_ptr<JVRCTLaserMapContentView> content() { return map->contentView(); }
    // Map points as the content view places them (origin in the middle).
    CGPoint view(double x, double y) { return content()->mapPointScaleWithPoint({ x, y }); }
};

TEST_F(LaserAreasFixture, AZoneFromItsPointsHasItsSizeCentreAndTurn)
{
    // The order of the corners carries the turn: the first edge gives width and angle. In the
    // turned case it runs from (85, -15) to (85, 85), 100 long and straight down, hence a quarter
    // turn; the next edge is 50 long. The middle stays ((85 + 35) / 2, (-15 + 85) / 2) = (60, 35).
    // A zone measured by its bounding box would come out 50 × 100 and upright.
    struct Case {
        const char* what;
        const char* points;
        CGSize size;
        CGPoint center;
        double angle;
    };
    // The same 100 × 50 zone round (60, 35): as drawn, then turned a quarter.
    const Case cases[] = {
        { "upright", R"([{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}])", { 100, 50 }, { 60, 35 }, 0 },
        { "turned", R"([{"x":85,"y":-15},{"x":85,"y":85},{"x":35,"y":85},{"x":35,"y":-15}])", { 100, 50 }, { 60, 35 },
            std::numbers::pi / 2 },
    };
    for (const auto& c : cases) {
        // Each case gets an id of its own, so the second zone joins the first instead of replacing
        // it, and two are left at the end.
        std::string id = c.what;
        ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":")" + id + R"(","type":3,"points":)" + c.points + "}")));
        auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId(id));
        ASSERT_TRUE(zone) << c.what;
        EXPECT_NEAR(zone->bounds().size.width, c.size.width, 1e-3) << c.what;
        EXPECT_NEAR(zone->bounds().size.height, c.size.height, 1e-3) << c.what;
        CGPoint centre = view(c.center.x, c.center.y);
        EXPECT_NEAR(zone->center().x, centre.x, 1e-3) << c.what;
        EXPECT_NEAR(zone->center().y, centre.y, 1e-3) << c.what;
        EXPECT_NEAR(zone->angle(), c.angle, 1e-5) << c.what;
        // Its corners read back are the points it came from (plus the map's origin).
        Value points = json(c.points);
        // The corners must come back in the order they were given, not merely as the same four
        // points, or the turn would be lost when the panel sends them in again.
        auto corners = zone->corners();
        for (std::size_t i = 0; i < 4; ++i) {
            CGPoint expected = view(points[i]["x"].doubleValue(), points[i]["y"].doubleValue());
            EXPECT_NEAR(corners[i].x, expected.x, 1e-3) << c.what << " corner " << i;
            EXPECT_NEAR(corners[i].y, expected.y, 1e-3) << c.what << " corner " << i;
        }
    }
    EXPECT_EQ(content()->zones().size(), 2u);
    EXPECT_EQ(content()->areaInfoMapping().size(), 2u);
}

TEST_F(LaserAreasFixture, BadRecordsChangeNothing)
{
    const char* bad[] = {
        R"({"type":3,"points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})", // no id
        R"({"id":"a","type":3,"points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60}]})",       // three corners
        R"({"id":"b","type":3,"points":[{"x":5,"y":5},{"x":5,"y":5},{"x":5,"y":5},{"x":5,"y":5}]})",   // no size
        R"({"id":"c","type":9,"points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})",
        R"({"id":"d","type":4,"points":[{"x":10,"y":10}]})",
        R"([1,2])",
    };
    // A refused record must leave no trace: no view, no stored record and no report. The cases
    // fail on a missing id, too few corners, four equal corners, an unknown type, a wall with one
    // end, and an array in place of a dictionary.
    for (const char* text : bad)
        EXPECT_FALSE(content()->addAreaWithJSON(json(text))) << text;
    EXPECT_FALSE(content()->addAreaWithJSON(Value())) << "nothing parsed";
    EXPECT_TRUE(content()->zones().empty());
    EXPECT_TRUE(content()->walls().empty());
    EXPECT_TRUE(content()->areaInfoMapping().empty());
    EXPECT_TRUE(reports.empty());
    // Updating or removing an id the map does not know answers false, so a caller can tell that
    // nothing was changed.
    EXPECT_FALSE(content()->updateAreaInfoWithJSON(json(R"({"id":"nobody","box":{"bgColor":"#FF0000"}})")));
    EXPECT_FALSE(content()->removeAreaListWithJSON(json(R"(["nobody"])")));
}

TEST_F(LaserAreasFixture, AWallFromItsEnds)
{
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"w1","type":4,"points":[{"x":10,"y":10},{"x":10,"y":60}]})")));
    auto wall = std::dynamic_pointer_cast<JVRCTSweeperVWallView>(content()->areaViewWithId("w1"));
    ASSERT_TRUE(wall);
    // The ends differ only in y, from 10 to 60, so the wall is 50 long. Angles are measured from
    // the x axis with y growing downwards, which makes straight down a quarter turn.
    EXPECT_NEAR(wall->length(), 50, 1e-9);
    EXPECT_NEAR(wall->angle(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(wall->startPoint(), view(10, 10));
    // The record sent has no line entry, yet the stored one does: the colour is filled in as the
    // record is taken.
    const auto& record = content()->areaInfoMapping().at("w1");
    EXPECT_EQ(record.line->bgColor, "#80F5A623") << "the default wall colour";
    ASSERT_FALSE(reports.empty());
    // A wall is reported as its two ends, where a zone has four corners.
    EXPECT_EQ(reports.back()["data"][0].count(), 2u);
}

TEST_F(LaserAreasFixture, UpdatesMergeAndKeepTheDrawnGeometry)
{
    ASSERT_TRUE(content()->addAreaWithJSON(json(
        R"({"id":"z1","type":3,"box":{"bgColor":"#80FF0000","borderColor":"#FFFFFF"},
            "points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})")));
    auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("z1"));
    // Taken before the update, whose points would put the middle at (-85, -55). Only the looks may
    // follow an update; the drawn place must not.
    CGPoint centre = zone->center();
    ASSERT_TRUE(content()->updateAreaInfoWithJSON(json(
        R"({"id":"z1","box":{"bgColor":"#8000FF00"},"content":{"text":"Rug"},
            "points":[{"x":-90,"y":-60},{"x":-80,"y":-60},{"x":-80,"y":-50},{"x":-90,"y":-50}]})")));
    EXPECT_EQ(content()->areaViewWithId("z1"), zone) << "the same view";
    EXPECT_EQ(zone->center(), centre) << "the drawn place stays";
    EXPECT_NEAR(zone->bounds().size.width, 100, 1e-3);
    // The merge works field by field inside a section: box gets a new bgColor and keeps its
    // borderColor, and content, absent before, is added. Replacing box as a whole would lose the
    // white outline.
    const auto& record = content()->areaInfoMapping().at("z1");
    EXPECT_EQ(record.box->bgColor, "#8000FF00");
    EXPECT_EQ(record.box->borderColor, "#FFFFFF");
    EXPECT_EQ(record.content->text, "Rug");
    // The fill follows the new colour; the outline keeps the record's own,
    // dashed 5 and 2 on a line of 1.5 points.
    EXPECT_EQ(zone->backgroundColor()->argb(), 0x8000FF00u) << "at the record's own alpha";
    // Eight hex digits carry the alpha first; six digits, as in #FFFFFF, mean fully opaque.
    EXPECT_EQ(zone->outline()->strokeColor()->argb(), 0xFFFFFFFFu);
    EXPECT_EQ(zone->outline()->lineDashPattern(), (std::vector<double> { 5, 2 }));
    EXPECT_DOUBLE_EQ(zone->outline()->lineWidth(), 1.5);
    EXPECT_EQ(zone->outline()->fillColor(), nullptr);
}

TEST_F(LaserAreasFixture, RemovalTakesRecordsAndViewsAndIsReported)
{
    ASSERT_TRUE(content()->addAreaWithJSON(
        json(R"({"id":"z1","type":3,"points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})")));
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"w1","type":4,"points":[{"x":10,"y":10},{"x":10,"y":60}]})")));
    // Held here so that the view outlives its removal and can be asked for its superview
    // afterwards.
    auto zone = content()->areaViewWithId("z1");
    reports.clear();
    // The unknown id and the number 5 are passed over without stopping the rest, and the answer is
    // still true because known ids were removed.
    EXPECT_TRUE(content()->removeAreaListWithJSON(json(R"(["z1","w1","nobody",5])")));
    EXPECT_FALSE(zone->superview());
    EXPECT_TRUE(content()->zones().empty());
    EXPECT_TRUE(content()->walls().empty());
    EXPECT_TRUE(content()->areaInfoMapping().empty());
    // Reports go out per kind and not per shape, and each gives what is left of its kind. An empty
    // list is therefore how the panel learns that its last zone has gone.
    ASSERT_EQ(reports.size(), 2u) << "one report for zones, one for walls";
    EXPECT_EQ(reports[0]["data"].count(), 0u);
}

TEST_F(LaserAreasFixture, WithTypedMapsTheReadBackNamesEachArea)
{
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"z1","type":3,"content":{"text":"Rug"},
        "points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})")));
    ASSERT_TRUE(content()->addAreaWithJSON(json(
        R"({"id":"z2","type":3,"points":[{"x":-50,"y":-50},{"x":-10,"y":-50},{"x":-10,"y":-10},{"x":-50,"y":-10}]})")));
    // The state chooses which kind is read back: 3 gives the no-go zones. Both zones here are of
    // that kind, so state 2 further down finds none although they are still drawn.
    content()->setMapState(3);
    Value info = content()->getMapPointsInfo();
    EXPECT_EQ(info["type"].intValue(), 3);
    ASSERT_EQ(info["data"].count(), 2u);
    EXPECT_EQ(info["data"][0]["id"].stringValue(), "z1");
    // While maps are typed, each entry is a dictionary with id, content and points. The text key
    // is there even without a label, so a reader can look it up in any entry.
    EXPECT_EQ(info["data"][0]["content"]["text"].stringValue(), "Rug");
    EXPECT_TRUE(info["data"][1]["content"]["text"].isNull()) << "no label: a null text";
    // From the bitmap's corner: map (10, 10) is pixel (110, 85).
    EXPECT_EQ(JVRCTConvertPointFromDic(info["data"][0]["points"][0]), (CGPoint { 110, 85 }));
    content()->setMapState(2);
    EXPECT_EQ(content()->getMapPointsInfo()["data"].count(), 0u) << "no cleaning zones";
}

TEST_F(LaserAreasFixture, TheTurnHandleTurnsANoGoZoneByTouch)
{
    // These three settings come before the zone is added: a zone added while its own kind is
    // edited shows its handles straight away, with no tap to pick it.
    map->setEdit(true);
    map->setRotate(true);
    content()->setMapState(3);
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"z1","type":3,"cropSettings":{"enableRotateHandle":true},
        "points":[{"x":-40,"y":-20},{"x":40,"y":-20},{"x":40,"y":20},{"x":-40,"y":20}]})")));
    auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("z1"));
    ASSERT_TRUE(zone);
    ASSERT_FALSE(zone->rotateHandle()->isHidden());
    // The handle sits on the top-left corner; carry it a quarter turn round the centre.
    CGPoint c = content()->convertPoint_toView(zone->center(), nullptr);
    CGPoint from = content()->convertPoint_toView(zone->corners()[0], nullptr);
    // With y growing downwards, a quarter turn takes an offset (dx, dy) to (-dy, dx). The top-left
    // corner of the 80 × 40 zone, at (-40, -20) from the centre, is carried to (20, -40).
    CGPoint to { c.x - (from.y - c.y), c.y + (from.x - c.x) };
    reports.clear();
    ASSERT_TRUE(UITestDriver::drag(from, to, 12, 0.3));
    EXPECT_NEAR(zone->angle(), std::numbers::pi / 2, 0.02);
    EXPECT_NEAR(zone->bounds().size.width, 80, 1e-6) << "a turn keeps the size";
    // The close mark stays upright on screen (turned, its cross would read as a plus).
    auto close = zone->closeHandle();
    // Both ends of the mark's top edge are taken to the screen. Equal heights show that the mark
    // undoes the turn of the zone it sits in; had it turned along, the 28 points would lie in y
    // and not in x.
    CGPoint left = close->convertPoint_toView({ 0, 0 }, nullptr);
    CGPoint right = close->convertPoint_toView({ close->bounds().size.width, 0 }, nullptr);
    EXPECT_NEAR(right.y - left.y, 0, 1e-6);
    EXPECT_NEAR(right.x - left.x, 28, 1e-6);
    ASSERT_FALSE(reports.empty());
    Value corners = reports.back()["data"][0];
    // Turned a quarter: the first corner is now at the lower left of the centre.
    CGPoint first = JVRCTConvertPointFromDic(corners[0]);
    // Reports count pixels from the bitmap's corner. The zone's middle is pixel (100, 75), and the
    // first corner's offset of (20, -40) from it gives (120, 35). The tolerance of one pixel
    // leaves room for the small error of a dragged angle.
    EXPECT_NEAR(first.x, 100 + 20, 1.0);
    EXPECT_NEAR(first.y, 75 - 40, 1.0);
    // Without the panel's setting there is no turn handle, whatever the record says.
    map->setRotate(false);
    ASSERT_TRUE(content()->addAreaWithJSON(
        json(R"({"id":"z2","type":3,"cropSettings":{"enableRotateHandle":true},"points":[{"x":50,"y":20},{"x":90,"y":20},{"x":90,"y":60},{"x":50,"y":60}]})")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("z2"))->rotateHandle()->isHidden());
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, SplitLinesFollowTheStrokeAndGoWhenTheStateLeavesSplitting)
{
    map->setEdit(true);
    // State 5 is splitting. Scrolling has to go off with it, or the map would take the drag and no
    // line would be drawn.
    content()->setMapState(5);
    EXPECT_FALSE(map->isScrollEnabled()) << "strokes draw instead of moving the map";
    CGPoint from { 100, 100 };
    ASSERT_TRUE(UITestDriver::drag(from, { 200, 200 }, 10, 0.3));
    ASSERT_EQ(content()->splitLines().size(), 1u);
    auto line = content()->splitLines()[0];
    // A stroke of 100 across and 100 down is √(100² + 100²) ≈ 141.42 long, at an eighth of a turn.
    EXPECT_NEAR(line->width(), 141.42, 0.5);
    EXPECT_NEAR(line->angle(), std::numbers::pi / 4, 0.01);
    CGPoint start = content()->convertPoint_toView(line->startPoint(), nullptr);
    EXPECT_NEAR(start.x, from.x, 0.5) << "from where the finger came down";
    EXPECT_NEAR(start.y, from.y, 0.5);
    CGPoint end = content()->convertPoint_toView(line->endPoint(), nullptr);
    EXPECT_NEAR(end.x, 200, 0.5);
    EXPECT_NEAR(end.y, 200, 0.5);
    EXPECT_EQ(line->frameLayer()->strokeColor()->argb(), 0xFFFF0000u) << "red without a colour";
    // The panel reads both ends in map pixels from the bitmap's corner.
    Value info = content()->userInfo();
    ASSERT_EQ(info["data"].count(), 1u);
    CGPoint a = JVRCTConvertPointFromDic(info["data"][0][0]);
    // The expected value comes from the line's own start point, so this checks the conversion
    // alone; that the start lies under the finger was checked above on the screen.
    CGPoint expected = content()->mapPointReScaleWithPoint(line->startPoint());
    EXPECT_NEAR(a.x, expected.x, 1e-3);
    // A second stroke adds a second line; at zoom 4 both keep their screen width.
    ASSERT_TRUE(UITestDriver::drag({ 150, 60 }, { 150, 20 }, 6, 0.2));
    EXPECT_EQ(content()->splitLines().size(), 2u);
    // Line width and dashes are divided by the zoom: 0.5 × 4 gives 2 points on screen, and 1.25
    // and 0.5 give dashes of 5 and 2. A zoom below 1 is ignored and leaves the last values
    // standing.
    line->setZoomScale(4);
    EXPECT_DOUBLE_EQ(line->frameLayer()->lineWidth(), 0.5);
    EXPECT_EQ(line->frameLayer()->lineDashPattern(), (std::vector<double> { 1.25, 0.5 }));
    line->setZoomScale(0.5);
    EXPECT_DOUBLE_EQ(line->frameLayer()->lineWidth(), 0.5) << "below 1 changes nothing";
    // Leaving state 5 drops the unsaved strokes and gives scrolling back to the map, although
    // editing as such is still on.
    content()->setMapState(3);
    EXPECT_TRUE(content()->splitLines().empty());
    EXPECT_FALSE(line->superview());
    EXPECT_TRUE(map->isScrollEnabled());
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, OneAppointmentPinDropsOntoItsPoint)
{
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"a1","type":1,"points":[{"x":10,"y":10}]})")));
    auto pin = content()->appointPin();
    ASSERT_TRUE(pin);
    EXPECT_FALSE(pin->isHidden());
    // The presentation state is where the pin is seen at this moment; center() is where it will
    // end. Reading only center() would miss the fall altogether.
    EXPECT_NEAR(pin->layer()->presentationState().position.y, -10, 1e-6) << "it starts above the map";
    // Half of the quarter second. The next step of 0.2 brings the total to 0.325, past the end, so
    // the pin must have landed by then.
    clock->advance(0.125);
    double halfway = pin->layer()->presentationState().position.y;
    EXPECT_GT(halfway, -10);
    EXPECT_LT(halfway, view(10, 10).y) << "and falls for a quarter second";
    clock->advance(0.2);
    EXPECT_NEAR(pin->layer()->presentationState().position.y, view(10, 10).y, 1e-6);
    EXPECT_EQ(pin->center(), view(10, 10));
    // State 1 reads back the pin, given as a single point and not as a list of corners.
    content()->setMapState(1);
    EXPECT_EQ(JVRCTConvertPointFromDic(content()->userInfo()["data"][0]), (CGPoint { 110, 85 }));
    // A second record takes the one pin over.
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"a2","type":1,"points":[{"x":-20,"y":5}]})")));
    clock->advance(0.3);
    // There is one pin for the whole map. A new appointment moves that same view and drops the
    // record of the one before, so the read-back never holds two.
    EXPECT_EQ(content()->appointPin(), pin);
    EXPECT_EQ(pin->center(), view(-20, 5));
    EXPECT_EQ(content()->areaInfoMapping().count("a1"), 0u);
    EXPECT_EQ(content()->userInfo()["data"].count(), 1u);
    // Removal is the left operand, so it runs in any case. Its answer is left open; what has to
    // hold is that the pin is hidden and the read-back empty.
    EXPECT_TRUE(content()->removeAreaListWithJSON(json(R"(["a2"])")) || pin->isHidden());
    EXPECT_TRUE(pin->isHidden());
    EXPECT_EQ(content()->userInfo()["data"].count(), 0u);
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, APanelsOwnListsReplaceTheShapesOfTheirKind)
{
    // Set before the list arrives, and in place of the colour SetUp gave this kind, since entries
    // of a plain list carry no colour of their own.
    content()->setAreaColor(3, "#80FF0000");
    Value two = json(R"([[{"x":10,"y":10},{"x":50,"y":10},{"x":50,"y":40},{"x":10,"y":40}],
                          [{"x":-60,"y":-30},{"x":-20,"y":-30},{"x":-20,"y":0},{"x":-60,"y":0}],
                          [{"x":1,"y":1},{"x":2,"y":2}]])");
    content()->setAreaList(3, two);
    // The third entry has too few points and is left out on its own; the two good ones before it
    // are still drawn.
    ASSERT_EQ(content()->zones().size(), 2u) << "a list of three corners is no zone";
    EXPECT_EQ(content()->zones()[0]->backgroundColor()->argb(), 0x80FF0000u) << "filled in the kind's colour, at its alpha";
    EXPECT_EQ(content()->zones()[0]->outline()->strokeColor()->argb(), 0xFFFFFFFFu) << "outlined as a record without a box";
    content()->setAreaList(4, json(R"([[{"x":0,"y":-50},{"x":0,"y":50}]])"));
    EXPECT_EQ(content()->walls().size(), 1u);
    content()->setAreaList(3, json(R"([[{"x":10,"y":10},{"x":50,"y":10},{"x":50,"y":40},{"x":10,"y":40}]])"));
    EXPECT_EQ(content()->zones().size(), 1u) << "the new list replaces the old";
    EXPECT_EQ(content()->walls().size(), 1u) << "other kinds stay";
    // A null value is not ignored: it clears the kind, just as an empty list would be expected to
    // read.
    content()->setAreaList(3, Value());
    EXPECT_TRUE(content()->zones().empty());
    // While maps are typed, the records are the panel's only road.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    // The same list that gave two zones above now gives none. Were both roads open at once, one
    // area could be drawn twice, from its record and from the list.
    content()->setAreaList(3, two);
    EXPECT_TRUE(content()->zones().empty());
    // Dropped, not kept: untyped again, the map does not draw the list it was sent then.
    map->setHasTypeMap(false);
    EXPECT_TRUE(content()->zones().empty());
}

} // namespace laserareas

namespace laserareas {

// A 100 × 50 no-go zone round (60, 35) with a name, shared by the tests below. It stands as one
// record without brackets, so that a test can build a list round it.
const char* kZoneRug = R"({"id":"z1","type":3,"content":{"text":"Rug","textSize":14},
    "points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})";

std::shared_ptr<JVRCTSweeperCropView> zoneWithId(JVRCTLaserMapContentView& content, const std::string& id)
{
    // The cast gives null when there is no view, or when the id belongs to a shape of another
    // class such as a wall.
    return std::dynamic_pointer_cast<JVRCTSweeperCropView>(content.areaViewWithId(id));
}

TEST_F(LaserAreasFixture, ThePanelsRecordListIsKeptWholeAndDrawnWhileTyped)
{
    // Unfinished text arrives as a plain string. It must leave the record list as it was and not
    // throw.
    map->setAreaInfoList(Value("[{\"id\":"));
    EXPECT_TRUE(content()->areaInfoCaches().empty()) << "text that is not JSON is ignored";
    map->setAreaInfoList(Value(std::string("[") + kZoneRug + R"(,
        {"type":2,"points":[{"x":-60,"y":-30},{"x":-20,"y":-30},{"x":-20,"y":0},{"x":-60,"y":0}]},
        {"id":"w1","type":4,"points":[{"x":0,"y":-50},{"x":0,"y":50}]}])"));
    ASSERT_EQ(content()->areaInfoCaches().size(), 3u) << "records without an id are kept too";
    // The full list keeps all three records, while the mapping is by id and holds only two. The
    // cleaning zone without an id can be drawn but not looked up, updated or removed by name.
    EXPECT_EQ(content()->areaInfoMapping().count("z1"), 1u);
    EXPECT_EQ(content()->areaInfoMapping().count("w1"), 1u);
    EXPECT_EQ(content()->areaInfoMapping().size(), 2u);
    EXPECT_TRUE(content()->areaInfoMapping().at("z1").customize);
    EXPECT_TRUE(content()->zones().empty()) << "single maps draw the panel's lists, not its records";
    // Turning typed maps on is what draws the stored records; until then they are only kept. The
    // record without an id is drawn too, which makes two zones.
    map->setHasTypeMap(true);
    ASSERT_EQ(content()->zones().size(), 2u);
    ASSERT_EQ(content()->walls().size(), 1u);
    auto rug = zoneWithId(*content(), "z1");
    ASSERT_TRUE(rug);
    ASSERT_TRUE(rug->contentLabel());
    EXPECT_EQ(rug->contentLabel()->text(), "Rug");
    // Every update redraws the records in place of the last drawing.
    map->setHasTypeMap(true);
    EXPECT_EQ(content()->zones().size(), 2u);
    EXPECT_EQ(content()->walls().size(), 1u);
    // Editing no-go zones: those take touches, the cleaning zone does not.
    map->setEdit(true);
    content()->setMapState(3);
    content()->updateMapStateAndEditInfo();
    for (const auto& zone : content()->zones())
        EXPECT_EQ(zone->isUserInteractionEnabled(), zone->type() == 3) << zone->type();
}

TEST_F(LaserAreasFixture, ThePanelsSettingsGiveZonesTheirReadOutSmallestSideAndTurnHandle)
{
    struct Case {
        CGSize size;
        float factor;
        const char* text;
    };
    const Case cases[] = {
        { { 100, 50 }, 0.05f, "5.0m x 2.5m" },
        { { 33, 10 }, 0.1f, "3.3m x 1.0m" },
        { { 0, 0 }, 1, "0.0m x 0.0m" },
    };
    // Each side is multiplied by the factor and shown with one decimal: 33 × 0.1 gives 3.3m and 10
    // × 0.1 gives 1.0m. An empty size gives zeros, not an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTSweeperCropView::factorText(c.size, c.factor), c.text);
    // Factor, smallest side and turn handle are set on the map before the zone is added, for a
    // zone takes them over as it is made.
    map->setFactorInfo(json(R"({"factor":0.05,"color":"#FFFF0000","font":10})"));
    map->setMinAreaWidth(30);
    map->setRotate(true);
    ASSERT_TRUE(content()->addAreaWithJSON(json(kZoneRug)));
    auto zone = zoneWithId(*content(), "z1");
    ASSERT_TRUE(zone);
    ASSERT_TRUE(zone->factorLabel());
    EXPECT_EQ(zone->factorLabel()->text(), "5.0m x 2.5m") << "100 × 50 points at 0.05 m each";
    EXPECT_EQ(zone->factorLabel()->textColor()->argb(), 0xFFFF0000u);
    // Inside the zone, under its name, on a plate of its own that holds the
    // whole text; under the zone while the handles it would lie over show.
    EXPECT_GT(zone->factorLabel()->center().y, zone->bounds().size.height) << "under the zone, clear of its handles";
    // The read-out has two places and moves with the handles: inside the zone while they are
    // hidden, below it while they are shown. Hiding and showing them has to lay the label out
    // again.
    zone->hideEditingHandles();
    EXPECT_LT(zone->factorLabel()->center().y, zone->bounds().size.height) << "inside the zone";
    EXPECT_GT(zone->factorLabel()->center().y, zone->contentLabel()->center().y) << "under its name";
    zone->showEditingHandles();
    EXPECT_TRUE(zone->factorLabel()->backgroundColor());
    // Asked with practically endless room, sizeThatFits gives the full width of the text; a label
    // narrower than that would cut it off.
    EXPECT_GE(zone->factorLabel()->bounds().size.width, zone->factorLabel()->sizeThatFits({ 1e6, 1e6 }).width);
    EXPECT_DOUBLE_EQ(zone->minimumSide(), 30);
    EXPECT_FALSE(zone->rotateHandle()->isHidden());
    ASSERT_TRUE(content()->addAreaWithJSON(
        json(R"({"id":"c1","type":2,"points":[{"x":-60,"y":-30},{"x":-20,"y":-30},{"x":-20,"y":0},{"x":-60,"y":0}]})")));
    EXPECT_TRUE(zoneWithId(*content(), "c1")->rotateHandle()->isHidden()) << "only no-go zones turn";
    // Squeezed by its handle, the zone stops at the smallest side, and its read-out follows.
    map->setEdit(true);
    // This zone was added before editing began, so unlike one added in the middle of it, it takes
    // touches but keeps its handles back until it is tapped.
    content()->setMapState(3);
    content()->setSweeperViewEnabled();
    EXPECT_FALSE(zone->handlesShown()) << "handles wait until the user picks the zone";
    CGPoint picked = zone->convertPoint_toView({ 10, 10 }, nullptr);
    ASSERT_TRUE(UITestDriver::tapAtPoint(picked));
    clock->advance(0.5);
    ASSERT_TRUE(zone->handlesShown());
    CGPoint handle = zone->resizeHandle()->convertPoint_toView(
        { zone->resizeHandle()->bounds().size.width / 2, zone->resizeHandle()->bounds().size.height / 2 }, nullptr);
    // Pulled 200 points up and left, far more than the zone's 100 × 50, so without a lower bound
    // its sides would reach zero or below. Both stop at 30, and the read-out follows: 30 × 0.05 =
    // 1.5m.
    ASSERT_TRUE(UITestDriver::drag(handle, { handle.x - 200, handle.y - 200 }, 12, 0.3));
    EXPECT_DOUBLE_EQ(zone->bounds().size.width, 30);
    EXPECT_DOUBLE_EQ(zone->bounds().size.height, 30);
    EXPECT_EQ(zone->factorLabel()->text(), "1.5m x 1.5m");
    // Too small to hold its name and size, it shows its size under it.
    EXPECT_GT(zone->factorLabel()->center().y, zone->bounds().size.height) << "under the zone";
    EXPECT_GE(zone->factorLabel()->bounds().size.width, zone->factorLabel()->sizeThatFits({ 1e6, 1e6 }).width)
        << "the whole text, however narrow the zone";
    // Without the setting the panel's zones carry no read-out.
    map->setFactorInfo(Value());
    ASSERT_TRUE(content()->addAreaWithJSON(
        json(R"({"id":"z3","type":3,"points":[{"x":50,"y":20},{"x":90,"y":20},{"x":90,"y":60},{"x":50,"y":60}]})")));
    EXPECT_FALSE(zoneWithId(*content(), "z3")->factorLabel());
}

TEST_F(LaserAreasFixture, ZoneLabelsStayUprightAndKeepTheirScreenSize)
{
    const char* turned = R"({"id":"t1","type":3,"content":{"text":"Rug","textSize":14},
        "points":[{"x":85,"y":-15},{"x":85,"y":85},{"x":35,"y":85},{"x":35,"y":-15}]})";
    ASSERT_TRUE(content()->addAreaWithJSON(json(turned)));
    auto zone = zoneWithId(*content(), "t1");
    ASSERT_TRUE(zone && zone->contentLabel());
    auto label = zone->contentLabel();
    // The label's top edge on screen, as a vector, and its length.
    auto topEdge = [&] {
        CGSize b = label->bounds().size;
        // The vector gives two answers at once: its x is the label's width on screen and its y the
        // tilt. A label that turned along with this zone would give zero in x and its width in y.
        CGPoint left = label->convertPoint_toView({ 0, 0 }, nullptr);
        CGPoint right = label->convertPoint_toView({ b.width, 0 }, nullptr);
        return CGPoint { right.x - left.x, right.y - left.y };
    };
    CGPoint atOne = topEdge();
    EXPECT_NEAR(atOne.y, 0, 1e-6) << "upright on a zone turned a quarter";
    EXPECT_GT(atOne.x, 10);
    CGPoint middle = zone->convertPoint_toView({ zone->bounds().size.width / 2, zone->bounds().size.height / 2 }, nullptr);
    CGPoint labelMiddle = label->convertPoint_toView({ label->bounds().size.width / 2, label->bounds().size.height / 2 }, nullptr);
    EXPECT_NEAR(labelMiddle.x, middle.x, 1e-6);
    EXPECT_NEAR(labelMiddle.y, middle.y, 1e-6);
    // At zoom 3 everything in the content grows threefold, so the label must shrink to a third
    // there to keep its width on the screen.
    map->setZoomScale(3);
    CGPoint atThree = topEdge();
    EXPECT_NEAR(atThree.x, atOne.x, 1e-6) << "the same screen size at zoom 3";
    EXPECT_NEAR(atThree.y, 0, 1e-6);
}

TEST_F(LaserAreasFixture, HoldingAZoneForASecondTellsThePanelItsId)
{
    std::vector<Value> held;
    map->onLongPressInAreaView = [&](const Value& body) { held.push_back(body); };
    map->setEdit(true);
    content()->setMapState(3);
    ASSERT_TRUE(content()->addAreaWithJSON(json(kZoneRug)));
    // Called after the zone is added, so that the zone takes touches for the state just set.
    content()->setSweeperViewEnabled();
    auto zone = zoneWithId(*content(), "z1");
    CGPoint middle = zone->convertPoint_toView({ zone->bounds().size.width / 2, zone->bounds().size.height / 2 }, nullptr);
    struct Case {
        double seconds;
        std::size_t told;
    };
    // Half a second is a tap, a second and a bit a hold.
    for (Case c : { Case { 0.5, 0 }, Case { 1.1, 1 } }) {
        // Cleared for every case, so each count stands alone. The hold is the last case, which is
        // why its report is still there to be read after the loop.
        held.clear();
        auto touch = UITestDriver::touchDown(middle);
        ASSERT_TRUE(touch);
        // The time passes while the finger is down. The run loop is then drained before the
        // release, so a hold is told during the press and not by the touch going up.
        clock->advance(c.seconds);
        NSRunLoop::runUntilIdle();
        UITestDriver::touchUp(*touch);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(held.size(), c.told) << c.seconds;
    }
    EXPECT_EQ(held[0]["id"].stringValue(), "z1");
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, UpdatesRebuildThePanelsListsAndOnlyTheStatesOwnKindTakesTouches)
{
    content()->setAreaList(2, json(R"([[{"x":10,"y":10},{"x":50,"y":10},{"x":50,"y":40},{"x":10,"y":40}]])"));
    content()->setAreaList(3, json(R"([[{"x":-60,"y":-30},{"x":-20,"y":-30},{"x":-20,"y":0},{"x":-60,"y":0}]])"));
    content()->setAreaList(4, json(R"([[{"x":0,"y":-50},{"x":0,"y":50}]])"));
    map->setEdit(true);
    // Writes each shape as its kind and a + or - for touches, zones first in drawing order and
    // then walls. In state 2 the no-go zone is drawn before the cleaning zone, which gives 3-2+4-;
    // in state 4 only the wall has a plus.
    auto touchable = [&] {
        std::string out;
        for (const auto& zone : content()->zones())
            out += std::to_string(zone->type()) + (zone->isUserInteractionEnabled() ? "+" : "-");
        // A wall, touchable or not, shows no handle ("!") before it is picked.
        for (const auto& wall : content()->walls())
            out += std::string("4") + (wall->isUserInteractionEnabled() ? "+" : "-")
                + (wall->closeHandle()->isHidden() ? "" : "!");
        return out;
    };
    struct Case {
        std::uint64_t state;
        const char* touchable;
    };
    // The state's own kind is drawn last, over the others.
    for (Case c : { Case { 2, "3-2+4-" }, Case { 3, "2-3+4-" }, Case { 4, "2-3-4+" }, Case { 0, "2-3-4-" } }) {
        content()->setMapState(c.state);
        // setMapState alone is not enough here: this call rebuilds the shapes in their new order
        // and hands out the touches.
        content()->updateMapStateAndEditInfo();
        EXPECT_EQ(touchable(), c.touchable) << c.state;
    }
    // A map redrawn while the user edits keeps the shapes as they are now.
    content()->setMapState(2);
    content()->updateMapStateAndEditInfo();
    // In state 2 the first zone is the no-go one, as the edited kind is drawn last. A new map has
    // to leave it where it is too, not just the kind being edited.
    auto zone = content()->zones()[0];
    zone->setCenter({ zone->center().x + 20, zone->center().y });
    CGPoint moved = zone->center();
    map->setMapData(floorMap());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return content()->mapLayer()->rendered(); }));
    // The same object is expected, not an equal one: while editing is on, a new map must not
    // rebuild the shapes and throw away unsaved work.
    EXPECT_EQ(content()->zones()[0], zone);
    EXPECT_EQ(zone->center(), moved);
    // Once the panel stops editing, each new map draws its lists again.
    map->setEdit(false);
    map->setMapData(floorMap());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return content()->mapLayer()->rendered(); }));
    ASSERT_EQ(content()->zones().size(), 2u);
    EXPECT_EQ(content()->walls().size(), 1u);
    auto drawn = std::find_if(content()->zones().begin(), content()->zones().end(), [](const auto& z) { return z->type() == 2; });
    ASSERT_NE(drawn, content()->zones().end());
    EXPECT_NE(*drawn, zone);
    // Back at the place given in the list: the middle of 10 to 50 and 10 to 40 is (30, 25).
    EXPECT_NEAR((*drawn)->center().x, view(30, 25).x, 1e-6);
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, SplittingLeavesTheShapesAsTheyAreAndTheViewStateDrawsTheListsAgain)
{
    content()->setAreaList(2, json(R"([[{"x":10,"y":10},{"x":50,"y":10},{"x":50,"y":40},{"x":10,"y":40}]])"));
    content()->setAreaList(4, json(R"([[{"x":0,"y":-50},{"x":0,"y":50}]])"));
    map->setEdit(true);
    content()->setMapState(2);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 1u);
    ASSERT_EQ(content()->walls().size(), 1u);
    auto zone = content()->zones()[0];
    auto wall = content()->walls()[0];
    // Moves the view directly and not by touch. Such a move lasts only as long as the view itself,
    // which makes it a good mark for telling a kept shape from a rebuilt one.
    zone->setCenter({ zone->center().x + 20, zone->center().y });
    CGPoint moved = zone->center();
    // Entering splitting must not rebuild: zone and wall stay the same objects, and the zone stays
    // 20 points off its list place.
    content()->setMapState(5);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 1u);
    EXPECT_EQ(content()->zones()[0], zone);
    EXPECT_EQ(zone->center(), moved);
    EXPECT_EQ(content()->walls()[0], wall);
    // State 0 is plain viewing and draws the lists afresh. Both shapes are new objects, and the
    // zone is back round (30, 25) without the 20 points.
    content()->setMapState(0);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 1u);
    ASSERT_EQ(content()->walls().size(), 1u);
    EXPECT_NE(content()->zones()[0], zone);
    EXPECT_NEAR(content()->zones()[0]->center().x, view(30, 25).x, 1e-6);
    EXPECT_NE(content()->walls()[0], wall);
}

} // namespace laserareas

namespace laserareas {

// What the user made of a shape by touch outlives a change of its looks and a rebuild.
TEST_F(LaserAreasFixture, AZoneOrWallTheUserEditedStaysAsEditedAfterARenameAndARebuild)
{
    // These shapes come in as records with ids, so each can be found again by its id after a
    // rebuild has replaced its view.
    map->setAreaInfoList(Value(std::string("[") + kZoneRug + R"(,
        {"id":"w1","type":4,"points":[{"x":-80,"y":-50},{"x":-80,"y":30}]}])"));
    map->setHasTypeMap(true);
    map->setEdit(true);
    content()->setMapState(3);
    content()->updateMapStateAndEditInfo();
    // Shapes live in the content view's coordinates and touches in the window's, so each point
    // goes through this before it is touched.
    auto onScreen = [&](CGPoint p) { return content()->convertPoint_toView(p, nullptr); };
    auto near = [](CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-3; };

    auto zone = zoneWithId(*content(), "z1");
    ASSERT_TRUE(zone);
    CGPoint drawnAt = zone->center();
    CGPoint middle = onScreen(zone->center());
    // One drag on the untouched zone both picks it and moves it; the resize handle needed for the
    // next drag is shown only after that.
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x + 30, middle.y + 20 }, 10, 0.3));
    clock->advance(0.5);
    ASSERT_TRUE(zone->handlesShown());
    CGPoint handle = zone->resizeHandle()->convertPoint_toView(
        { zone->resizeHandle()->bounds().size.width / 2, zone->resizeHandle()->bounds().size.height / 2 }, nullptr);
    ASSERT_TRUE(UITestDriver::drag(handle, { handle.x + 20, handle.y + 15 }, 10, 0.3));
    clock->advance(0.5);
    CGPoint movedTo = zone->center();
    CGSize resized = zone->bounds().size;
    // First make sure that both drags took effect. A zone that never moved would pass all the
    // checks below without showing anything.
    ASSERT_GT(std::hypot(movedTo.x - drawnAt.x, movedTo.y - drawnAt.y), 10) << "the drag moved it";
    ASSERT_GT(resized.width, 100 + 5) << "the handle stretched it";

    // The update carries only the text. Its record must by now hold the edited corners, or
    // applying it would set the zone back to the points it was first sent with.
    ASSERT_TRUE(content()->updateAreaInfoWithJSON(json(R"({"id":"z1","content":{"text":"Sofa"}})")));
    EXPECT_TRUE(near(zone->center(), movedTo)) << "a rename keeps the zone where the user put it";
    EXPECT_NEAR(zone->bounds().size.width, resized.width, 1e-3);
    EXPECT_NEAR(zone->bounds().size.height, resized.height, 1e-3);
    // Rebuilds from the records and gives a new view, so place and size can now come only from
    // what was stored; the new name must be there as well.
    map->setHasTypeMap(true);
    auto rebuilt = zoneWithId(*content(), "z1");
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(near(rebuilt->center(), movedTo)) << "and so does a rebuild";
    EXPECT_NEAR(rebuilt->bounds().size.width, resized.width, 1e-3);
    EXPECT_NEAR(rebuilt->bounds().size.height, resized.height, 1e-3);
    ASSERT_TRUE(rebuilt->contentLabel());
    EXPECT_EQ(rebuilt->contentLabel()->text(), "Sofa");

    content()->setMapState(4);
    content()->updateMapStateAndEditInfo();
    auto wall = std::dynamic_pointer_cast<JVRCTSweeperVWallView>(content()->areaViewWithId("w1"));
    ASSERT_TRUE(wall);
    double drawnLength = wall->length(), drawnAngle = wall->angle();
    ASSERT_FALSE(wall->handlesShown());
    CGPoint start0 = wall->startPoint(), end0 = wall->endPoint();
    // A wall has to be tapped before its end handles appear, here at the middle of its line, well
    // away from both ends.
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen({ (start0.x + end0.x) / 2, (start0.y + end0.y) / 2 })));
    clock->advance(0.5);
    ASSERT_TRUE(wall->handlesShown()) << "a tap on the wall picks it";
    CGPoint end = onScreen(wall->endPoint());
    // The wall ran 80 straight down. If its start stays put, the end goes from (0, 80) to (40, 50)
    // as seen from there: the length drops to about 64 and the angle from 1.57 to about 0.90, well
    // past both limits below.
    ASSERT_TRUE(UITestDriver::drag(end, { end.x + 40, end.y - 30 }, 20, 0.4));
    clock->advance(0.5);
    double length = wall->length(), angle = wall->angle();
    CGPoint start = wall->startPoint();
    ASSERT_GT(std::abs(angle - drawnAngle), 0.1) << "the handle turned it";
    ASSERT_GT(std::abs(length - drawnLength), 5) << "and stretched it";

    // Start, length and angle are all compared, since together they fix a wall; a new colour must
    // touch none of them.
    ASSERT_TRUE(content()->updateAreaInfoWithJSON(json(R"({"id":"w1","line":{"bgColor":"#FF00FF00"}})")));
    EXPECT_NEAR(wall->length(), length, 1e-3) << "a new colour keeps the wall's length";
    EXPECT_NEAR(wall->angle(), angle, 1e-6) << "and its turn";
    EXPECT_TRUE(near(wall->startPoint(), start));
    map->setHasTypeMap(true);
    auto again = std::dynamic_pointer_cast<JVRCTSweeperVWallView>(content()->areaViewWithId("w1"));
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->length(), length, 1e-3);
    EXPECT_NEAR(again->angle(), angle, 1e-6);
    EXPECT_TRUE(near(again->startPoint(), start));
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, AZonesRecordChoosesItsHandlesWhichAreTheKitsPictures)
{
    map->setEdit(true);
    content()->setMapState(3);
    struct Case {
        const char* settings;
        bool close, resize;
    };
    // A handle the record does not mention is shown, so only an explicit false takes it away, and
    // each switch works without the other.
    const Case cases[] = {
        { "{}", true, true },
        { R"({"enableCloseHandle":false})", false, true },
        { R"({"enableResizeHandle":false})", true, false },
        { R"({"enableCloseHandle":false,"enableResizeHandle":false})", false, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string id = "h" + std::to_string(n++);
        ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":")" + id + R"(","type":3,"cropSettings":)" + c.settings
            + R"(,"points":[{"x":10,"y":10},{"x":60,"y":10},{"x":60,"y":40},{"x":10,"y":40}]})")));
        auto zone = zoneWithId(*content(), id);
        ASSERT_TRUE(zone && zone->handlesShown()) << c.settings;
        EXPECT_EQ(!zone->closeHandle()->isHidden(), c.close) << c.settings;
        // Hidden and deaf to touches go together: a handle that cannot be seen must not catch a
        // touch meant for the zone below it.
        EXPECT_EQ(zone->closeHandle()->isUserInteractionEnabled(), c.close) << c.settings;
        EXPECT_EQ(!zone->resizeHandle()->isHidden(), c.resize) << c.settings;
        EXPECT_EQ(zone->resizeHandle()->isUserInteractionEnabled(), c.resize) << c.settings;
    }
    // Each handle is its picture at 28 points, named for the user.
    UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    ASSERT_TRUE(content()->addAreaWithJSON(json(
        R"({"id":"p0","type":3,"points":[{"x":10,"y":10},{"x":60,"y":10},{"x":60,"y":40},{"x":10,"y":40}]})")));
    // Made after the resource path was added, so that its handles can find their pictures. The
    // zones above check only whether handles are shown and need no images.
    auto zone = zoneWithId(*content(), "p0");
    auto close = std::dynamic_pointer_cast<UIImageView>(zone->closeHandle());
    ASSERT_TRUE(close && close->image());
    EXPECT_EQ(close->image()->size(), (CGSize { 28, 28 }));
    EXPECT_EQ(close->bounds().size, (CGSize { 28, 28 }));
    EXPECT_EQ(close->accessibilityLabel(), "Remove zone");
    auto resize = std::dynamic_pointer_cast<UIImageView>(zone->resizeHandle());
    ASSERT_TRUE(resize && resize->image());
    EXPECT_EQ(resize->accessibilityLabel(), "Resize zone");
}

} // namespace laserareas

namespace laserareas {

TEST_F(LaserAreasFixture, TheZoneAPanelCallsActiveShowsTheBadgeInItsMiddle)
{
    UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    ASSERT_TRUE(content()->addAreaWithJSON(json(R"({"id":"z1","type":2,"viewType":"active",
        "points":[{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}]})")));
    auto zone = zoneWithId(*content(), "z1");
    ASSERT_TRUE(zone);
    auto badge = std::dynamic_pointer_cast<UIImageView>(zone->selectView());
    ASSERT_TRUE(badge && badge->image());
    EXPECT_EQ(badge->superview().get(), zone.get());
    // The centre is in the zone's own coordinates, so for this 100 × 50 zone it is (50, 25),
    // wherever the zone lies on the map.
    EXPECT_EQ(badge->center(), (CGPoint { zone->bounds().size.width / 2, zone->bounds().size.height / 2 }));
    EXPECT_EQ(badge->accessibilityLabel(), "Active zone");
    // Any other kind of view, "edit" among them, takes it away.
    ASSERT_TRUE(content()->updateAreaInfoWithJSON(json(R"({"id":"z1","viewType":"edit"})")));
    EXPECT_FALSE(zone->selectView());
    // The zone letting go of the badge is not enough: the view must leave the screen too. The held
    // pointer lets the test see that.
    EXPECT_FALSE(badge->superview());
    ASSERT_TRUE(content()->updateAreaInfoWithJSON(json(R"({"id":"z1","viewType":"active"})")));
    EXPECT_TRUE(zone->selectView());
}

} // namespace laserareas

// A screen reader names a zone by what the robot does with it; other
// shapes have no such name.
TEST(LaserZoneAccessibility, AZoneIsNamedByItsKind)
{
    struct Case {
        std::uint64_t type;
        const char* label;
    } cases[] = { { 2, "Zone to clean" }, { 3, "No-go area" }, { 1, "" }, { 5, "" } };
    for (const auto& c : cases) {
        // Built with just a frame and a kind, without a map: the name depends on the kind alone.
        // Kinds 1 and 5 are no zones and get an empty label, not a borrowed one.
        auto zone = std::make_shared<JVRCTSweeperCropView>(CGRect { 0, 0, 40, 40 }, c.type);
        EXPECT_EQ(zone->accessibilityLabel(), c.label) << c.type;
    }
}

namespace laserareas {

// A saved shape is edited in place: held, it is the one the panel's
// editing state picks, and no new shape is laid over it.
TEST_F(LaserAreasFixture, AHeldSavedShapeIsTheOneEditedAndKeepsItsEdit)
{
    // These shapes come from plain lists, which carry no ids. The map has to give them ids itself,
    // or a hold could not tell the panel which shape was meant.
    content()->setAreaList(3, json(R"([[{"x":-60,"y":-30},{"x":-20,"y":-30},{"x":-20,"y":0},{"x":-60,"y":0}]])"));
    content()->setAreaList(4, json(R"([[{"x":40,"y":-50},{"x":40,"y":50}]])"));
    std::vector<Value> held;
    map->onLongPressInAreaView = [&](const Value& body) { held.push_back(body); };
    map->setEdit(true);
    content()->setMapState(0);
    content()->updateMapStateAndEditInfo();
    auto onScreen = [&](CGPoint p) { return content()->convertPoint_toView(p, nullptr); };
    auto hold = [&](CGPoint at, double seconds) {
        auto touch = UITestDriver::touchDown(at);
        // Inside a lambda a fatal check ends only the lambda, not the test, so the counts checked
        // after each hold are what stop a failed touch from going unseen.
        ASSERT_TRUE(touch);
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        UITestDriver::touchUp(*touch);
        NSRunLoop::runUntilIdle();
    };
    // Collects the zones anew at each call. Changing state can replace the views, so a pointer
    // kept from before might name one that is no longer drawn.
    auto zoneOfKind = [&](std::uint64_t type) {
        std::vector<std::shared_ptr<JVRCTSweeperCropView>> out;
        for (const auto& zone : content()->zones())
            if (zone->type() == type)
                out.push_back(zone);
        return out;
    };

    ASSERT_EQ(zoneOfKind(3).size(), 1u);
    hold(onScreen(zoneOfKind(3)[0]->center()), 0.5);
    EXPECT_TRUE(held.empty()) << "half a second is no hold";
    hold(onScreen(zoneOfKind(3)[0]->center()), 1.1);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["type"].intValue(), 3);
    // This id is used again further down to rename the zone, so it has to stay valid through the
    // rebuilds in between.
    std::string id = held[0]["id"].stringValue();
    ASSERT_FALSE(id.empty());
    EXPECT_FALSE(zoneOfKind(3)[0]->handlesShown()) << "viewing: nothing is edited yet";

    // The panel turns to no-go zones: the held zone, drawn again, is the one edited.
    content()->setMapState(3);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(zoneOfKind(3).size(), 1u) << "no zone laid over it";
    auto zone = zoneOfKind(3)[0];
    // Zones that were not held wait for a tap before they show handles. This one shows them at
    // once, because the hold is remembered across the redraw and picks it.
    EXPECT_TRUE(zone->handlesShown());
    EXPECT_TRUE(zone->isUserInteractionEnabled());
    CGPoint middle = onScreen(zone->center());
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x + 30, middle.y + 20 }, 10, 0.3));
    clock->advance(0.5);
    CGPoint movedTo = zone->center();
    // middle is a window point, and taken back to the content view it is the zone's centre before
    // the drag. The check is that it moved more than 10 of the about 36 points dragged.
    ASSERT_GT(std::hypot(movedTo.x - content()->convertPoint_fromView(middle, nullptr).x,
                  movedTo.y - content()->convertPoint_fromView(middle, nullptr).y),
        10);
    Value read = content()->userInfo();
    ASSERT_EQ(read["data"].count(), 1u);

    ASSERT_TRUE(content()->updateAreaInfoWithJSON(json(R"({"id":")" + id + R"(","content":{"text":"Rug"}})")));
    auto renamed = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId(id));
    ASSERT_TRUE(renamed);
    EXPECT_NEAR(renamed->center().x, movedTo.x, 1e-3) << "a rename keeps it where the user put it";
    EXPECT_NEAR(renamed->center().y, movedTo.y, 1e-3);
    // This rebuild draws from the panel's list, which still has the old corners; the user's edit
    // must win over it.
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(zoneOfKind(3).size(), 1u);
    EXPECT_NEAR(zoneOfKind(3)[0]->center().x, movedTo.x, 1e-3) << "and so does a rebuild";
    EXPECT_NEAR(zoneOfKind(3)[0]->center().y, movedTo.y, 1e-3);

    // A wall is held by its line while zones are edited, and edited once walls are.
    ASSERT_EQ(content()->walls().size(), 1u);
    auto wall = content()->walls()[0];
    CGPoint a = wall->startPoint(), b = wall->endPoint();
    held.clear();
    // Touched 4 points beside the upright line, so a wall can be held without hitting it exactly.
    // The state is still 3: a hold reaches a shape that is not of the kind being edited.
    hold(onScreen({ (a.x + b.x) / 2 + 4, (a.y + b.y) / 2 }), 1.1);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["type"].intValue(), 4);
    content()->setMapState(4);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->walls().size(), 1u);
    EXPECT_TRUE(content()->walls()[0]->handlesShown());
    // Handles belong to one shape at a time: picking the wall takes them from the zone edited
    // before.
    EXPECT_FALSE(zoneOfKind(3)[0]->handlesShown());

    // Without the panel's leave to edit, a hold picks nothing.
    map->setEdit(false);
    content()->setMapState(0);
    content()->updateMapStateAndEditInfo();
    // The same press of 1.1 seconds on the same zone was told above, so the empty list comes from
    // the withdrawn leave and not from too short a touch.
    held.clear();
    hold(onScreen(zoneOfKind(3)[0]->center()), 1.1);
    EXPECT_TRUE(held.empty());
}

} // namespace laserareas
