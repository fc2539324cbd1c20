#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "features/sweeper/laser/JVRCTSweeperContentViewModel.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/foundation/Dispatch.h"

namespace {

// A content view that doubles map points into view points, or turns every
// point to nothing when told to.
struct DoublingContent : UIView, JVRCTSweeperContentViewModelDataSource {
    bool broken { false };
    bool canRendering() const override { return true; }
    double mapZoomScale() const override { return 1; }
    bool respondsTo_mapPointScaleWithPoint() const override { return true; }
    CGPoint mapPointScaleWithPoint(CGPoint p) const override { return { p.x * 2, p.y * 2 }; }
    bool respondsTo_mapPointReScaleWithPoint() const override { return true; }
    CGPoint mapPointReScaleWithPoint(CGPoint v) const override
    {
        double nan = std::numeric_limits<double>::quiet_NaN();
        return broken ? CGPoint { nan, nan } : CGPoint { v.x / 2, v.y / 2 };
    }
};

// Points as "x,y" rounded to thousandths, for comparing read-backs.
std::string pointsText(const Value& points)
{
    std::string out;
    for (const Value& p : points.arrayValue()) {
        char one[64];
        std::snprintf(one, sizeof one, "%s%.3f,%.3f", out.empty() ? "" : " ", p["x"].doubleValue(), p["y"].doubleValue());
        out += one;
    }
    return out;
}

struct ContentViewModelFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<DoublingContent> content = std::make_shared<DoublingContent>();
    JVRCTSweeperContentViewModel model { *content, content.get() };

    void TearDown() override { JVRCTSweeperMapStateManager::setTypeMapEnabled(false); }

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
    auto wall = std::make_shared<JVRCTSweeperVWallView>(CGPoint { 10, 10 });
    wall->setEndPoint({ 10, 70 });
    content->addSubview(wall);

    Value zones = model.getMapPointsFromState_pointReScaleUsingFunction(3);
    ASSERT_EQ(zones.count(), 2u);
    EXPECT_EQ(pointsText(zones[0]), "50.000,50.000 80.000,50.000 80.000,70.000 50.000,70.000");
    Value walls = model.getMapPointsFromState_pointReScaleUsingFunction(4);
    ASSERT_EQ(walls.count(), 1u);
    EXPECT_EQ(pointsText(walls[0]), "5.000,5.000 5.000,35.000");
    EXPECT_EQ(model.getMapPointsFromState_pointReScaleUsingFunction(0), Value::array({}));

    // Typed maps name each shape, a label without text as null.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    zones = model.getMapPointsFromState_pointReScaleUsingFunction(3);
    EXPECT_EQ(zones[0]["id"].stringValue(), "rug");
    EXPECT_EQ(zones[0]["content"]["text"].stringValue(), "Rug");
    EXPECT_TRUE(zones[1]["content"]["text"].isNull()) << zones[1].toJSON();

    // Corners that turn into nothing leave the zone out.
    content->broken = true;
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
    for (const auto& c : cases) {
        model.setSweeperEnabledWithMapState(c.state);
        EXPECT_EQ(clean->isUserInteractionEnabled(), c.clean) << c.state;
        EXPECT_EQ(rug->isUserInteractionEnabled(), c.rug) << c.state;
        EXPECT_EQ(bed->isUserInteractionEnabled(), c.rug) << c.state;
        EXPECT_EQ(wall->isUserInteractionEnabled(), c.wall) << c.state;
        EXPECT_FALSE(rug->handlesShown()) << c.state;
    }
    model.setSweeperEnabledWithMapState(3);
    model.setEditingCropView_type(bed.get(), 3);
    EXPECT_TRUE(bed->handlesShown());
    model.setEditingCropView_type(rug.get(), 3);
    EXPECT_TRUE(rug->handlesShown());
    EXPECT_FALSE(bed->handlesShown()) << "one zone of a kind is edited at a time";

    // Ids find their views while they are on the map.
    EXPECT_EQ(model.areaViewWithId("rug"), rug);
    rug->removeFromSuperview();
    EXPECT_FALSE(model.areaViewWithId("rug"));
    model.areaInfoMapping()["bed"] = bed->areaInfo();
    model.removeAreaViewWithId("");
    model.removeAreaViewWithId("bed");
    EXPECT_FALSE(model.areaViewWithId("bed"));
    EXPECT_EQ(model.areaInfoMapping().count("bed"), 0u);
    EXPECT_EQ(model.getSubAreaViewsWithType(3).size(), 1u) << "the view stays until its owner takes it away";
}

TEST_F(ContentViewModelFixture, ThePointFunctionsAreTheDataSourcesOrTheIdentity)
{
    EXPECT_EQ(model.scaleFunction()({ 3, 4 }), (CGPoint { 6, 8 }));
    EXPECT_EQ(model.reScaleFunction()({ 6, 8 }), (CGPoint { 3, 4 }));
    UIView plain;
    JVRCTSweeperContentViewModel alone(plain, nullptr);
    EXPECT_EQ(alone.scaleFunction()({ 3, 4 }), (CGPoint { 3, 4 }));
    EXPECT_TRUE(alone.isInitDraw());
    EXPECT_TRUE(alone.changeModel(4) == &alone.virtualWallModel());
    EXPECT_FALSE(alone.changeModel(5));
}

} // namespace
