/*
 * Drives the sweeper content view model over a content view that doubles coordinates, and checks
 * the way in and the way back. Lists, records or bare points become zone, wall and pin views, and
 * reading a state turns those views into map points again. View coordinates are twice the map ones
 * unless a test passes its own point function. The state number picks the kind: 1 the pin, 2 and 3
 * the two zone types, 4 the walls, 0 none. The typed-map switch is static, so the fixture turns it
 * off after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "features/sweeper/laser/JVRCTSweeperContentViewModel.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// A content view that doubles map points into view points, or turns every
// point to nothing when told to.
struct DoublingContent : UIView, JVRCTSweeperContentViewModelDataSource {
    // Affects the way back alone, so shapes can still be drawn while reading them fails.
    bool broken { false };
    bool canRendering() const override { return true; }
    double mapZoomScale() const override { return 1; }
    bool respondsTo_mapPointScaleWithPoint() const override { return true; }
    CGPoint mapPointScaleWithPoint(CGPoint p) const override { return { p.x * 2, p.y * 2 }; }
    bool respondsTo_mapPointReScaleWithPoint() const override { return true; }
    CGPoint mapPointReScaleWithPoint(CGPoint v) const override
    {
        // NaN is unequal even to itself, so a plain equality test would not notice such a corner.
        double nan = std::numeric_limits<double>::quiet_NaN();
        return broken ? CGPoint { nan, nan } : CGPoint { v.x / 2, v.y / 2 };
    }
};

// Points as "x,y" rounded to thousandths, for comparing read-backs.
std::string pointsText(const Value& points)
{
    std::string out;
    for (const Value& p : points.arrayValue()) {
        // `snprintf` cuts the text at the buffer's size instead of running past it; a point such
        // as " 80.000,70.000" takes 14 characters.
        char one[64];
        std::snprintf(one, sizeof one, "%s%.3f,%.3f", out.empty() ? "" : " ", p["x"].doubleValue(), p["y"].doubleValue());
        out += one;
    }
    return out;
}

// Member order matters. The clock is installed before the views and the model are built, and the
// content comes before the model that refers to it. Destruction runs in reverse, so the model goes
// first.
struct ContentViewModelFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<DoublingContent> content = std::make_shared<DoublingContent>();
    // The same object is passed twice: as the view that holds the shapes and as the data source
    // that converts points.
    JVRCTSweeperContentViewModel model { *content, content.get() };

    // A panel sets its kinds' colours before it hands over shapes; "" draws
    // each kind's own.
    void SetUp() override
    {
        // A kind whose colour setting is still unset gets no view at all, so without this loop the
        // add calls in the tests would return nothing.
        for (std::uint64_t kind : { 2, 3, 4 })
            *model.rnAttribute().colorOf(kind) = "";
    }
    // Left on, the switch would make later tests read back objects with ids in place of bare point
    // lists.
    void TearDown() override { JVRCTSweeperMapStateManager::setTypeMapEnabled(false); }

    // Builds a zone without the model's add methods, with its frame in view units. Both last steps
    // are needed: reading by state goes through the content's subviews, while lookup by id depends
    // on the registration.
    std::shared_ptr<JVRCTSweeperCropView> addZone(std::uint64_t type, const CGRect& frame, const char* id,
        std::optional<std::string> text = std::nullopt)
    {
        auto zone = std::make_shared<JVRCTSweeperCropView>(frame, type);
        JVRCTSweeperAreaInfo info;
        info.areaId = id;
        info.type = type;
        if (text)
            info.content = JVRCTSweeperAreaContent { text, std::nullopt, 13 };
        else
            info.content = JVRCTSweeperAreaContent {};
        zone->setAreaInfo(info);
        content->addSubview(zone);
        model.registerAreaView(id, zone);
        return zone;
    }
};

TEST_F(ContentViewModelFixture, EachStateReadsBackItsOwnShapesInMapUnits)
{
    EXPECT_EQ(model.getMapPointsFromState_pointReScaleUsingFunction(1), Value::array({})) << "no pin";
    addZone(2, { 20, 20, 40, 20 }, "clean");
    addZone(3, { 100, 100, 60, 40 }, "rug", "Rug");
    addZone(3, { 200, 10, 20, 20 }, "bare");
    // The wall is given no record and is not registered; being a subview is enough for the
    // read-back to find it.
    auto wall = std::make_shared<JVRCTSweeperVWallView>(CGPoint { 10, 10 });
    wall->setEndPoint({ 10, 70 });
    content->addSubview(wall);

    Value zones = model.getMapPointsFromState_pointReScaleUsingFunction(3);
    // The type 2 zone is left out, as the state names one type.
    ASSERT_EQ(zones.count(), 2u);
    // The frame's corners (100,100), (160,100), (160,140) and (100,140) are halved by the data
    // source and listed clockwise from the top left.
    EXPECT_EQ(pointsText(zones[0]), "50.000,50.000 80.000,50.000 80.000,70.000 50.000,70.000");
    Value walls = model.getMapPointsFromState_pointReScaleUsingFunction(4);
    ASSERT_EQ(walls.count(), 1u);
    EXPECT_EQ(pointsText(walls[0]), "5.000,5.000 5.000,35.000");
    EXPECT_EQ(model.getMapPointsFromState_pointReScaleUsingFunction(0), Value::array({}));

    // Typed maps name each shape, a label without text as null.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    // An entry is now an object with an id and content, where the untyped read-back gave a bare
    // list of points.
    zones = model.getMapPointsFromState_pointReScaleUsingFunction(3);
    EXPECT_EQ(zones[0]["id"].stringValue(), "rug");
    EXPECT_EQ(zones[0]["content"]["text"].stringValue(), "Rug");
    EXPECT_TRUE(zones[1]["content"]["text"].isNull()) << zones[1].toJSON();

    // Corners that turn into nothing leave the zone out.
    content->broken = true;
    // The flag is changed after the model was built and still takes effect, so points are
    // converted through the data source at the time of the call.
    EXPECT_TRUE(model.getPointsWithCropView_pointReScaleUsingFunction(*model.getSubAreaViewsWithType(2)[0]).isNil());
    EXPECT_EQ(model.getMapPointsFromState_pointReScaleUsingFunction(2), Value::array({}));
}

TEST_F(ContentViewModelFixture, AStateMakesOnlyItsOwnKindTouchableAndOneShapeIsEdited)
{
    auto clean = addZone(2, { 20, 20, 40, 20 }, "clean");
    auto rug = addZone(3, { 100, 100, 60, 40 }, "rug");
    auto bed = addZone(3, { 200, 100, 60, 40 }, "bed");
    auto wall = std::make_shared<JVRCTSweeperVWallView>(CGPoint { 10, 10 });
    wall->setEndPoint({ 10, 70 });
    content->addSubview(wall);
    struct Case {
        std::uint64_t state;
        bool clean, rug, wall;
    } cases[] = { { 2, true, false, false }, { 3, false, true, false }, { 4, false, false, true }, { 0, false, false, false } };
    // The same views go through the states in turn, so a state must also switch off what the one
    // before switched on: state 3 has to clear the clean zone that state 2 made touchable.
    for (const auto& c : cases) {
        model.setSweeperEnabledWithMapState(c.state);
        EXPECT_EQ(clean->isUserInteractionEnabled(), c.clean) << c.state;
        EXPECT_EQ(rug->isUserInteractionEnabled(), c.rug) << c.state;
        EXPECT_EQ(bed->isUserInteractionEnabled(), c.rug) << c.state;
        EXPECT_EQ(wall->isUserInteractionEnabled(), c.wall) << c.state;
        // Touch and handles are separate: a state grants touch to a whole kind, and handles wait
        // until one view is picked for editing.
        EXPECT_FALSE(rug->handlesShown()) << c.state;
        EXPECT_FALSE(wall->handlesShown()) << c.state;
    }
    // A touchable wall shows its handles once it is picked for editing.
    model.setSweeperEnabledWithMapState(4);
    ASSERT_TRUE(wall->isUserInteractionEnabled());
    model.setEditingVirtualWallView(wall.get());
    EXPECT_TRUE(wall->handlesShown());
    model.setSweeperEnabledWithMapState(3);
    model.setEditingCropView_type(bed.get(), 3);
    EXPECT_TRUE(bed->handlesShown());
    model.setEditingCropView_type(rug.get(), 3);
    EXPECT_TRUE(rug->handlesShown());
    EXPECT_FALSE(bed->handlesShown()) << "one zone of a kind is edited at a time";

    // Ids find their views while they are on the map.
    EXPECT_EQ(model.areaViewWithId("rug"), rug);
    // `rug` still holds the view here, so the failed lookup below comes from its being off the map
    // and not from its being destroyed.
    rug->removeFromSuperview();
    EXPECT_FALSE(model.areaViewWithId("rug"));
    // Written by hand so that removing the id has a record to clear as well as a registration.
    model.areaInfoMapping()["bed"] = bed->areaInfo();
    model.removeAreaViewWithId("");
    model.removeAreaViewWithId("bed");
    EXPECT_FALSE(model.areaViewWithId("bed"));
    EXPECT_EQ(model.areaInfoMapping().count("bed"), 0u);
    // The rug was taken off the content above, and the bed has lost its id but not its place,
    // which leaves one view.
    EXPECT_EQ(model.getSubAreaViewsWithType(3).size(), 1u) << "the view stays until its owner takes it away";
}

TEST_F(ContentViewModelFixture, ThePointFunctionsAreTheDataSourcesOrTheIdentity)
{
    EXPECT_EQ(model.scaleFunction()({ 3, 4 }), (CGPoint { 6, 8 }));
    EXPECT_EQ(model.reScaleFunction()({ 6, 8 }), (CGPoint { 3, 4 }));
    // With no data source, points pass through unchanged: (3, 4) stays (3, 4) where the fixture's
    // model gives (6, 8).
    UIView plain;
    JVRCTSweeperContentViewModel alone(plain, nullptr);
    EXPECT_EQ(alone.scaleFunction()({ 3, 4 }), (CGPoint { 3, 4 }));
    EXPECT_TRUE(alone.isInitDraw());
    // Addresses are compared, because callers must reach the model's own wall counter and not a
    // copy. A kind without a counter, such as 5, gives null.
    EXPECT_TRUE(alone.changeModel(4) == &alone.virtualWallModel());
    EXPECT_FALSE(alone.changeModel(5));
}

TEST_F(ContentViewModelFixture, ZonesWallsAndThePinAreMadeFromTheirRecords)
{
    // With the identity, sizes and centres can be read straight off the points in the records.
    JVRCTPointFunction same = [](CGPoint p) { return p; };
    // Sets `customize` on the records it makes, so that the check on the views' copies further
    // down has something to lose.
    auto record = [](std::uint64_t type, const char* id, const char* points) {
        JVRCTSweeperAreaInfo info;
        info.type = type;
        info.areaId = id;
        info.points = Value::fromJSON(points).value();
        info.customize = true;
        return info;
    };
    auto rug = record(3, "rug", R"([{"x":10,"y":10},{"x":110,"y":10},{"x":110,"y":60},{"x":10,"y":60}])");
    auto zone = model.addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(rug, same, false);
    ASSERT_TRUE(zone);
    // x runs from 10 to 110 and y from 10 to 60, hence 100 by 50 around (60, 35). The level top
    // edge gives angle 0.
    EXPECT_EQ(zone->bounds().size, (CGSize { 100, 50 }));
    EXPECT_EQ(zone->center(), (CGPoint { 60, 35 }));
    EXPECT_NEAR(zone->angle(), 0, 1e-9);
    EXPECT_EQ(model.areaViewWithId("rug"), zone);
    EXPECT_FALSE(zone->handlesShown()) << "not enabled";
    // The data source's function by default: map points doubled.
    auto doubled = record(2, "clean", R"([{"x":10,"y":10},{"x":20,"y":10},{"x":20,"y":20},{"x":10,"y":20}])");
    auto clean = model.addCropViewWithAreaInfo_enabled(doubled, true);
    ASSERT_TRUE(clean);
    // A side of 10 map units becomes 20 in the view, as no function was passed.
    EXPECT_EQ(clean->bounds().size, (CGSize { 20, 20 }));
    EXPECT_TRUE(clean->handlesShown()) << "enabled: the zone edited";

    // Fills: the record's own while the panel's setting names a colour,
    // else the setting; an empty setting gives the kind's own over the
    // record's; no setting yet, no zone at all.
    struct Fill {
        // A null `shown` means that no zone may be made. Both types appear, as each has its own
        // setting and its own default fill.
        std::uint64_t type;
        std::optional<std::string> setting;
        std::optional<std::string> own;
        const char* shown;
    } fills[] = { { 3, "#FF0000FF", "#FF00FF00", "#FF00FF00" }, { 3, "#FF0000FF", std::nullopt, "#FF0000FF" },
        { 3, "", std::nullopt, "#80F5A623" }, { 3, "", "#FF00FF00", "#80F5A623" }, { 3, std::nullopt, std::nullopt, nullptr },
        { 3, std::nullopt, "#FF00FF00", nullptr }, { 2, "", std::nullopt, "#3DFFFFFF" }, { 2, "", "#FF00FF00", "#3DFFFFFF" },
        { 2, "#FF0000FF", std::nullopt, "#FF0000FF" }, { 2, std::nullopt, std::nullopt, nullptr } };
    for (const auto& f : fills) {
        SCOPED_TRACE(std::to_string(f.type) + (f.setting ? " \"" + *f.setting + "\"" : " no setting"));
        // The rows share one id. Without this, a row that expects no zone would still find the
        // view of the row before.
        model.removeAreaViewWithId("tinted");
        // The other type's setting gets a colour found in no expectation, so reading the wrong
        // setting would show up.
        model.rnAttribute().sweepRegionColor = f.type == 2 ? f.setting : std::optional<std::string>("#FF123456");
        model.rnAttribute().virtualAreaColor = f.type == 3 ? f.setting : std::optional<std::string>("#FF123456");
        auto tinted = record(f.type, "tinted", R"([{"x":0,"y":0},{"x":10,"y":0},{"x":10,"y":10},{"x":0,"y":10}])");
        if (f.own)
            tinted.box = JVRCTSweeperAreaBox { f.own, std::nullopt };
        tinted.center = {};
        // Moves the square's first corner from (0, 0) to (5, 5), as shapes at the origin can count
        // as having no place, which is tested further down.
        auto made = model.addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(tinted, [](CGPoint p) {
            return CGPoint { p.x + 5, p.y + 5 };
        }, false);
        if (!f.shown) {
            EXPECT_FALSE(made);
            EXPECT_FALSE(model.areaViewWithId("tinted"));
            // `made` is null in these rows, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->backgroundColor()->argb(), JVRCTColorWithHex(Value(f.shown))->argb()) << f.shown;
    }
    // The last row left a setting unset. With no colour, the "nowhere" zone below would be refused
    // for that reason and not for its missing place.
    model.rnAttribute().sweepRegionColor = model.rnAttribute().virtualAreaColor = "";
    // Walls the same way, on their line's colour.
    struct Line {
        // The same order of choice as for fills: with the setting "#FF0000FF" the record's
        // "#FF00FF00" wins, while with "" the kind's own "#80F5A623" wins over it.
        std::optional<std::string> setting;
        std::optional<std::string> own;
        const char* drawn;
    } lines[] = { { "#FF0000FF", "#FF00FF00", "#FF00FF00" }, { "#FF0000FF", std::nullopt, "#FF0000FF" },
        { "", "#FF00FF00", "#80F5A623" }, { std::nullopt, std::nullopt, nullptr } };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.setting ? "\"" + *l.setting + "\"" : "no setting");
        model.removeAreaViewWithId("line");
        model.rnAttribute().virtualWallColor = l.setting;
        auto wall = record(4, "line", R"([{"x":10,"y":10},{"x":60,"y":10}])");
        if (l.own)
            wall.line = JVRCTSweeperAreaLine { l.own, 2 };
        auto made = model.addVirtualWallViewWithWallInfo_pointScaleUsingFunction(wall, same);
        if (!l.drawn) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->areaInfo().line);
        // The colour is read from the record that the view keeps, so the choice made while drawing
        // has to be written back there.
        EXPECT_EQ(made->areaInfo().line->bgColor, std::optional<std::string>(l.drawn));
    }
    // Needed again for the same reason as above: the last row left no wall colour, and the wall
    // "down" could not be made.
    model.rnAttribute().virtualWallColor = "";
    // Nothing without a place.
    auto nowhere = record(3, "nowhere", R"([{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0},{"x":0,"y":0}])");
    EXPECT_FALSE(model.addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(nowhere, same, false));

    auto corner = record(4, "corner", R"([{"x":0,"y":0},{"x":50,"y":50}])");
    EXPECT_FALSE(model.addVirtualWallViewWithWallInfo_pointScaleUsingFunction(corner, same)) << "a wall from (0, 0)";
    auto down = record(4, "down", R"([{"x":10,"y":10},{"x":10,"y":60}])");
    auto wall = model.addVirtualWallViewWithWallInfo_pointScaleUsingFunction(down, same);
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->length(), 50, 1e-9);
    // The wall runs from y 10 to y 60 at one x: 50 long, and a quarter turn because y grows
    // downwards.
    EXPECT_NEAR(wall->angle(), M_PI / 2, 1e-9);
    // Each view holds a copy of its record: the geometry made, `customize` gone.
    for (const JVRCTSweeperEditViewProtocol* view : std::initializer_list<const JVRCTSweeperEditViewProtocol*> { zone.get(), wall.get() }) {
        EXPECT_FALSE(view->areaInfo().customize);
        // The sum is non-zero when either number is set, so one check serves both the zone and the
        // wall.
        EXPECT_NE(view->areaInfo().size.width + view->areaInfo().width, 0) << "the derived geometry came along";
    }
    EXPECT_TRUE(rug.customize && down.customize) << "the records handed in keep theirs";

    // Two pins without a point: one, at the second place, each dropped in.
    JVRCTSweeperAreaInfo pinRecord;
    // The record has no points, so the pin's place comes from the location argument.
    pinRecord.type = 1;
    pinRecord.areaId = "appoint_0";
    for (CGPoint at : { CGPoint { 40, 40 }, CGPoint { 90, 30 } }) {
        auto pin = model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(pinRecord, same, at, true);
        ASSERT_TRUE(pin);
        // Just after the call the pin is shown at y -10, above the view, whether it is to land at
        // y 40 or y 30.
        EXPECT_NEAR(pin->layer()->presentationState().position.y, -10, 1e-6);
        // The manual clock carries the drop to its end without any real waiting.
        clock->advance(0.3);
        EXPECT_EQ(pin->center(), at);
    }
    EXPECT_EQ(model.getSubAppointViews().size(), 1u);
    // A pin's entry is a single point, so it is wrapped in a list for `pointsText`. The pin was
    // placed with the identity at (90, 30), but reading uses the data source and halves that.
    EXPECT_EQ(pointsText(Value::array({ model.getMapPointsFromState_pointReScaleUsingFunction(1)[0] })), "45.000,15.000");
    pinRecord.customize = true;
    auto pin = model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(pinRecord, same, { 40, 40 }, false);
    ASSERT_TRUE(pin);
    EXPECT_FALSE(pin->areaInfo().customize) << "the pin's record is a copy too";
}

// A square zone's corners (map units) with its top-left corner at (x, y).
Value square(double x, double y, double side = 10)
{
    // Corners run clockwise from the top left, the order in which zones are read back, so the
    // texts can be compared directly. `std::to_string` writes six decimals, ample for the whole
    // numbers used here.
    return Value::fromJSON("[{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "},{\"x\":"
        + std::to_string(x + side) + ",\"y\":" + std::to_string(y) + "},{\"x\":" + std::to_string(x + side)
        + ",\"y\":" + std::to_string(y + side) + "},{\"x\":" + std::to_string(x) + ",\"y\":"
        + std::to_string(y + side) + "}]")
        .value();
}

// A wall's two ends in map units, start first, in the form its list and the add methods take.
Value line(double x0, double y0, double x1, double y1)
{
    return Value::array({ JVRCTPointDictionary({ x0, y0 }), JVRCTPointDictionary({ x1, y1 }) });
}

TEST_F(ContentViewModelFixture, AnUpdateDrawsTheListsAgainAndOnlyTheStatesOwnKindTakesTouches)
{
    // Must exist before the first update, or the log lines counted at the end would be missed.
    testsupport::LogLinesCapture capture;
    model.sweepRegionModel().setList(Value::array({ square(10, 10) }));
    model.virtualAreaModel().setList(Value::array({ square(40, 40), square(70, 10) }));
    model.virtualWallModel().setList(Value::array({ line(5, 5, 5, 50) }));
    // A pin put down by hand: pins have no list, so it stays.
    JVRCTSweeperAreaInfo pinRecord;
    pinRecord.type = 1;
    auto pin = model.addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(pinRecord, {}, { 30, 30 }, false);
    // A no-go zone drawn by hand and not saved yet stays.
    JVRCTSweeperAreaInfo drawn;
    // It has no id, which is how the loop below tells it from the list's zones. Size and centre
    // are given directly, so it needs no points.
    drawn.type = 3;
    drawn.size = { 20, 20 };
    drawn.center = { 150, 150 };
    ASSERT_TRUE(model.addCropViewWithAreaInfo_enabled(drawn, true));

    // The counts are the same in all four cases: three no-go zones are the list's two plus the one
    // drawn by hand.
    struct Case {
        std::uint64_t state;
        bool edit;
        std::size_t sweep, virtualAreas, walls;
        bool sweepTouched, areasTouched, wallsTouched;
    } cases[] = {
        { 3, true, 1, 3, 1, false, true, false },  // the state's own rebuilt, touchable
        { 2, true, 1, 3, 1, true, false, false },
        { 0, false, 1, 3, 1, false, false, false }, // nothing is the state's own
        { 4, true, 1, 3, 1, false, false, true },
    };
    int completed = 0;
    for (const auto& c : cases) {
        // Updates run one after another on the same content, so steady counts show that the old
        // list views are removed before new ones are drawn.
        model.updateSweeperMapState_isEdit_complete(c.state, c.edit, [&] { ++completed; });
        auto sweep = model.getSubAreaViewsWithType(2), areas = model.getSubAreaViewsWithType(3);
        auto walls = model.getSubVWallViews();
        ASSERT_EQ(sweep.size(), c.sweep) << c.state;
        ASSERT_EQ(areas.size(), c.virtualAreas) << c.state;
        ASSERT_EQ(walls.size(), c.walls) << c.state;
        EXPECT_EQ(sweep[0]->isUserInteractionEnabled(), c.sweepTouched) << c.state;
        for (const auto& zone : areas)
            if (!zone->areaId().empty()) {
                EXPECT_EQ(zone->isUserInteractionEnabled(), c.areasTouched) << c.state;
                EXPECT_FALSE(zone->handlesShown()) << "a list's zone is not the one edited";
            }
        EXPECT_EQ(walls[0]->isUserInteractionEnabled(), c.wallsTouched) << c.state;
    }
    Value noGo = model.getMapPointsFromState_pointReScaleUsingFunction(3);
    ASSERT_EQ(noGo.count(), 3u);
    // The list's (70, 10) is drawn at (140, 20) and halved again on reading.
    EXPECT_EQ(pointsText(noGo[2]), "70.000,10.000 80.000,10.000 80.000,20.000 70.000,20.000")
        << "in the list's order, above the one drawn by hand";
    ASSERT_EQ(model.getSubAppointViews().size(), 1u);
    // The same view object is expected, not a new pin at the same place.
    EXPECT_EQ(model.getSubAppointViews()[0], pin);

    // States past 4 draw nothing again.
    auto before = model.getSubAreaViewsWithType(3);
    model.updateSweeperMapState_isEdit_complete(7, true, [&] { ++completed; });
    // The vectors hold pointers, so this fails if the zones are replaced by equal new ones. The
    // update still calls its completion, which brings the count from 4 to 5.
    EXPECT_EQ(model.getSubAreaViewsWithType(3), before);
    EXPECT_EQ(completed, 5) << "each update completes";
    // Logs the last of the expected lines: four updates in the loop, one for state 7 and this one
    // make six.
    model.setSweeperEnabledWithMapState(2);
    std::vector<std::string> lines;
    for (const auto& entry : capture.entries())
        if (entry["module"].stringValue() == "JVPanelSweeperUtil")
            lines.push_back(entry["message"].stringValue());
    // Has to stop the test on a mismatch, because the checks below index entries 0 and 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "[LOG] UpdateMapState:3 isEdit:1");
    EXPECT_EQ(lines[5], "[LOG] setMapState: 2");
}

TEST_F(ContentViewModelFixture, OnATypedMapTheRecordsAreDrawnAndKeepWhatTheUserMadeOfThem)
{
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    auto record = [](const char* id, const Value& points) {
        JVRCTSweeperAreaInfo info;
        info.type = 3;
        info.areaId = id;
        info.points = points;
        info.customize = true;
        return info;
    };
    // Two records, one without an id, so that a record that cannot be found by id is still seen to
    // be drawn.
    model.areaInfoCaches() = { record("rug", square(10, 10)), record("", square(40, 40)) };
    // One the panel added by itself, drawn before.
    auto alone = record("mat", square(70, 70));
    ASSERT_TRUE(model.addCropViewWithAreaInfo_enabled(alone, false));
    // The record goes in with `customize` still set; the copy held by its view has lost that flag.
    model.areaInfoMapping()["mat"] = alone;
    // A list is not drawn on a typed map.
    model.virtualAreaModel().setList(Value::array({ square(100, 100) }));

    struct Case {
        bool edit;
        bool touched;
    } cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases) {
        model.updateSweeperMapState_isEdit_complete(3, c.edit);
        auto zones = model.getSubAreaViewsWithType(3);
        // The two cached records and "mat". The list set above would make a fourth if it were
        // drawn.
        ASSERT_EQ(zones.size(), 3u) << c.edit;
        for (const auto& zone : zones)
            EXPECT_EQ(zone->isUserInteractionEnabled(), c.touched) << c.edit;
    }
    // The user moved the rug: its record says so, and a rebuild draws it there.
    JVRCTSweeperAreaInfo moved = model.areaInfoMapping().at("rug");
    moved.points = square(20, 10);
    model.areaInfoMapping()["rug"] = moved;
    // The cached record still has the rug at (10, 10), so the (20, 10) read back below shows that
    // the stored record wins over the cache.
    model.reloadCropViewWithType(3);
    Value back = model.getMapPointsFromState_pointReScaleUsingFunction(3);
    ASSERT_EQ(back.count(), 3u);
    EXPECT_EQ(back[0]["id"], Value("rug"));
    EXPECT_EQ(pointsText(back[0]["points"]), "20.000,10.000 30.000,10.000 30.000,20.000 20.000,20.000");
    // The cached records come first in their own order, then the zone known from the mapping
    // alone.
    EXPECT_EQ(back[2]["id"], Value("mat")) << "the panel's own record stays";
}

TEST_F(ContentViewModelFixture, ShapesAreMadeFromPointsAndRemovedOneOrAllOfAKind)
{
    EXPECT_FALSE(model.addCropViewWithPoints_type_enabled(Value::array({}), 3, false)) << "too few points";
    EXPECT_FALSE(model.addCropViewWithPoints_type_enabled(Value("x"), 3, false)) << "not a list";
    // A wall needs both of its ends; one point makes none.
    EXPECT_FALSE(model.addVirtualWallViewWithPoints_enabled(Value::array({ JVRCTPointDictionary({ 1, 1 }) }), false));
    auto rug = model.addCropViewWithPoints_type_enabled(square(10, 10), 3, false);
    auto mat = model.addCropViewWithPoints_pointScaleUsingFunction_type_enabled(square(30, 30), {}, 3, true, "mat");
    auto clean = model.addCropViewWithPoints_type_enabled(square(60, 60), 2, false);
    ASSERT_TRUE(rug && mat && clean);
    EXPECT_EQ(rug->bounds().size, (CGSize { 20, 20 })) << "through the data source's doubling";
    EXPECT_TRUE(mat->handlesShown()) << "enabled";
    EXPECT_EQ(model.areaViewWithId("mat"), mat);
    // Adding by points stores a record under the given id, which the removal further down has to
    // clear again.
    EXPECT_TRUE(model.areaInfoMapping().contains("mat"));

    auto edited = model.addVirtualWallViewWithPoints_enabled(line(5, 5, 5, 50), true);
    auto plain = model.addVirtualWallViewWithPoints_enabled(line(20, 5, 20, 50), false);
    ASSERT_TRUE(edited && plain);
    EXPECT_TRUE(edited->handlesShown());
    EXPECT_FALSE(plain->handlesShown());
    // From y 5 to y 50 is 45 map units, doubled to 90 in the view.
    EXPECT_NEAR(plain->length(), 90, 1e-9);

    auto pin = model.addAppointViewWithPoint(JVRCTPointDictionary({ 15, 20 }));
    ASSERT_TRUE(pin);
    // A pin made from a bare point gets this id by itself.
    EXPECT_EQ(pin->areaInfo().areaId, "appoint_0");
    EXPECT_EQ(pin->center(), (CGPoint { 30, 40 }));

    model.removeCropView_type(mat.get(), 3);
    EXPECT_FALSE(mat->superview());
    EXPECT_FALSE(model.areaInfoMapping().contains("mat")) << "its record goes with it";
    EXPECT_EQ(model.getSubAreaViewsWithType(3).size(), 1u);
    // A null view stands for every zone of the given type. The type still limits it, so the clean
    // zone survives.
    model.removeCropView_type(nullptr, 3);
    EXPECT_TRUE(model.getSubAreaViewsWithType(3).empty());
    EXPECT_EQ(model.getSubAreaViewsWithType(2).size(), 1u) << "the other type stays";
    // Null has the same meaning for walls, and takes the edited one along with the other.
    model.removeVirtualWallView(nullptr);
    EXPECT_TRUE(model.getSubVWallViews().empty());
    model.removeAppointView();
    EXPECT_TRUE(model.getSubAppointViews().empty());
    // Reading a kind with nothing left gives an empty list, just as before a first pin was placed.
    EXPECT_EQ(model.getMapPointsFromState_pointReScaleUsingFunction(1), Value::array({}));
}

} // namespace
