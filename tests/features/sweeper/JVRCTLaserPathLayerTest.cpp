/*
 * Checks how laser paths sent as JSON text become drawn lines. The fixture's tests hand a path to
 * setPathData, which decodes the points and the last position, then call renderWithOrigin, which
 * puts a point at origin + scale · point and spreads the stretches over sublayers by key; the
 * lines are read back as short text. canRender needs a readable path, a width and a colour
 * together. The other tests smooth bare bezier paths, or draw the planned path, whose line appears
 * only once the run loop has turned.
 */
#include <gtest/gtest.h>

#include <string>

#include "features/sweeper/laser/JVRCTLaserAppointLayer.h"
#include "features/sweeper/laser/JVRCTLaserPathLayer.h"
#include "features/sweeper/laser/JVRCTPathSmoothing.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/foundation/Dispatch.h"

namespace {

using Kind = UIBezierPath::Element::Kind;

// A path's pieces as text: "M x,y L x,y ...".
std::string pieces(const UIBezierPath* path)
{
    if (!path)
        return "none";
    std::string out;
    for (const auto& e : path->elements()) {
        // Curves and closing pieces leave no trace in the text, so this comparison suits paths
        // made of straight lines.
        if (e.kind != Kind::Move && e.kind != Kind::Line)
            continue;
        char buf[64];
        // %g drops trailing zeros, so whole coordinates compare as "5,5" and not
        // "5.000000,5.000000".
        std::snprintf(buf, sizeof buf, "%s%s%g,%g", out.empty() ? "" : " ", e.kind == Kind::Move ? "M " : "L ", e.p1.x,
            e.p1.y);
        out += buf;
    }
    return out;
}

struct PathLayerFixture : ::testing::Test {
    std::shared_ptr<JVRCTLaserPathLayer> layer = std::make_shared<JVRCTLaserPathLayer>(CGRect { 0, 0, 100, 100 });

    void SetUp() override
    {
        // Width and colour are both needed by canRender, so a test that sets just a path can draw
        // at once.
        layer->setPathWidth(2);
        layer->setPathColor("#FF0000");
    }
    std::string drawn(const std::string& key) const
    {
        // "no layer" means the key has no sublayer at all, while "none" means its sublayer exists
        // without a path. The tests for stale keys and for missing colours depend on that
        // difference.
        auto sub = layer->subLayerForKey(key);
        return sub ? pieces(sub->path().get()) : "no layer";
    }
};

// The first point picks the style: a "skip" field gives Skip, a "type" field gives Typed, neither
// gives Plain. With origin (5, 5) and scale 2, x = 1 lands on 5 + 2·1 = 7 and x = 10 on 25. Where
// a key's line is interrupted it starts again with a new move, as "M 9,5" does after the hidden
// stretch from 7 to 9.
TEST_F(PathLayerFixture, PiecesFollowTheStyleOfTheFirstPoint)
{
    struct Case {
        const char* what;
        const char* json;
        std::vector<std::pair<std::string, std::string>> expected;
        JVRCTLaserPathLayer::Style style;
    } cases[] = {
        { "plain", R"([{"x":0,"y":0},{"x":10,"y":0}])", { { "0", "M 5,5 L 25,5" } }, JVRCTLaserPathLayer::Plain },
        { "skip: the stretch ending at the skip point is hidden",
            R"([{"x":0,"y":0,"skip":0},{"x":1,"y":0,"skip":0},{"x":2,"y":0,"skip":1},{"x":3,"y":0,"skip":0}])",
            { { "0", "M 5,5 L 7,5 M 9,5 L 11,5" }, { "1", "M 7,5 L 9,5" } }, JVRCTLaserPathLayer::Skip },
        { "typed: each stretch takes the type it ends at",
            R"([{"x":0,"y":0,"type":1},{"x":1,"y":0,"type":1},{"x":2,"y":1,"type":2,"dataColors":{"1":"#F00","2":"#00F"}}])",
            { { "1", "M 5,5 L 7,5" }, { "2", "M 7,5 L 9,7" } }, JVRCTLaserPathLayer::Typed },
        { "typed: a type without a colour draws nothing",
            R"([{"x":0,"y":0,"type":1},{"x":1,"y":0,"type":3},{"x":2,"y":0,"type":1,"dataColors":{"1":"#F00"}}])",
            { { "1", "M 7,5 L 9,5" }, { "3", "no layer" } }, JVRCTLaserPathLayer::Typed },
    };
    for (const auto& c : cases) {
        // One layer serves all rows, so each new path must also replace what the row before left
        // under the same key.
        layer->setPathData(c.json);
        ASSERT_TRUE(layer->canRender()) << c.what;
        layer->renderWithOrigin({ 5, 5 }, 2);
        EXPECT_EQ(layer->pathStyle(), c.style) << c.what;
        for (const auto& [key, text] : c.expected)
            EXPECT_EQ(drawn(key), text) << c.what << " key " << key;
    }
}

// The point with skip 1 comes second, so the stretch leading to it belongs to key "1" and the
// later one to key "0". Key "0" is still first in usedKeys and lowest among the sublayers: the
// order is not that of the stretches along the path.
TEST_F(PathLayerFixture, SublayersTakeTheirColourWidthAndOrder)
{
    layer->setPathData(R"([{"x":0,"y":0,"skip":0},{"x":1,"y":0,"skip":1},{"x":2,"y":0,"skip":0}])");
    layer->renderWithOrigin({ 0, 0 }, 1);
    EXPECT_EQ(layer->usedKeys(), (std::vector<std::string> { "0", "1" }));
    auto drawnLine = layer->subLayerForKey("0");
    ASSERT_TRUE(drawnLine && drawnLine->strokeColor());
    EXPECT_DOUBLE_EQ(drawnLine->strokeColor()->red(), 1);
    EXPECT_DOUBLE_EQ(drawnLine->lineWidth(), 2);
    EXPECT_EQ(drawnLine->lineCap(), CGLineCap::Round);
    EXPECT_EQ(drawnLine->lineJoin(), CGLineJoin::Round);
    EXPECT_FALSE(drawnLine->fillColor());
    // A hidden stretch still has a sublayer with a stroke colour; it is the zero alpha that keeps
    // it from showing.
    ASSERT_TRUE(layer->subLayerForKey("1")->strokeColor());
    EXPECT_DOUBLE_EQ(layer->subLayerForKey("1")->strokeColor()->alpha(), 0) << "hidden stretches are see-through";
    ASSERT_EQ(layer->layer()->sublayers().size(), 2u);
    EXPECT_EQ(layer->layer()->sublayers()[0].get(), drawnLine.get());
}

// Sublayers are reused between paths. A key missing from the new path keeps its sublayer but loses
// its line, otherwise the old stretch would stay on screen under the new one.
TEST_F(PathLayerFixture, ANewPathEmptiesStaleKeysAndRecolours)
{
    layer->setPathData(R"([{"x":0,"y":0,"skip":0},{"x":1,"y":0,"skip":1},{"x":2,"y":0,"skip":0}])");
    layer->renderWithOrigin({ 0, 0 }, 1);
    ASSERT_NE(drawn("1"), "none");
    // A plain path in a new colour: key "1" shows nothing, key "0" turns blue.
    layer->setPathColor("#0000FF");
    layer->setPathData(R"([{"x":0,"y":0},{"x":4,"y":0}])");
    layer->renderWithOrigin({ 0, 0 }, 1);
    EXPECT_EQ(drawn("0"), "M 0,0 L 4,0");
    EXPECT_EQ(drawn("1"), "none");
    EXPECT_DOUBLE_EQ(layer->subLayerForKey("0")->strokeColor()->blue(), 1);
    EXPECT_DOUBLE_EQ(layer->subLayerForKey("0")->strokeColor()->red(), 0);
}

// currentPos is filled by setPathData alone, with no rendering. A plain path gives the path colour
// under "0", a skip path adds a see-through colour under "1", and a typed path passes on the
// dataColors it was sent. A numeric type arrives as text, 2 as "2", and absent fields become 0,
// false or no value.
TEST_F(PathLayerFixture, TheLastPointIsDecodedWithTheColoursOfItsStyle)
{
    layer->setPathColor("#FF0000");
    struct Case {
        const char* path;
        double degrees;
        bool hidden;
        std::optional<std::string> type, bgColor;
        std::int32_t skip;
        const char* colours;
    } cases[] = {
        { R"([{"x":0,"y":0},{"x":3,"y":4,"degrees":90.5,"hidden":true,"bgColor":"#402F7BEA","rate":1.5,"duration":2}])", 90.5,
            true, std::nullopt, "#402F7BEA", 0, R"({"0":"#FF0000"})" },
        { R"([{"x":0,"y":0,"skip":0},{"x":3,"y":4,"skip":1}])", 0, false, std::nullopt, std::nullopt, 1,
            R"({"0":"#FF0000","1":"#00FFFFFF"})" },
        { R"([{"x":0,"y":0,"type":1},{"x":3,"y":4,"type":2,"hidden":0,"dataColors":{"1":"#FF00FF00"}}])", 0, false, "2",
            std::nullopt, 0, R"({"1":"#FF00FF00"})" },
    };
    for (const auto& c : cases) {
        layer->setPathData(c.path);
        const auto& model = layer->currentPos();
        ASSERT_TRUE(model) << c.path;
        EXPECT_EQ(model->x, 3) << c.path;
        EXPECT_EQ(model->y, 4) << c.path;
        EXPECT_EQ(model->degrees, c.degrees) << c.path;
        EXPECT_EQ(model->hidden, c.hidden) << c.path;
        EXPECT_EQ(model->type, c.type) << c.path;
        EXPECT_EQ(model->bgColor, c.bgColor) << c.path;
        EXPECT_EQ(model->skip, c.skip) << c.path;
        EXPECT_EQ(model->dataColors.toJSON(), c.colours) << c.path;
        EXPECT_EQ(layer->dataColors(), model->dataColors) << c.path;
    }
    // A point that is not a dictionary gives no model at all.
    EXPECT_FALSE(JVRCTLaserPathCurrentModel::fromPoint(Value("x")));
}

TEST_F(PathLayerFixture, ShortOrBrokenPathsClearAndCannotRender)
{
    layer->setPathData(R"([{"x":0,"y":0},{"x":4,"y":0}])");
    layer->renderWithOrigin({ 0, 0 }, 1);
    layer->setPathData(R"([{"x":7,"y":8}])");
    // Too short a path removes the sublayer itself, unlike a new path that merely lacks the key.
    EXPECT_EQ(layer->subLayerForKey("0"), nullptr) << "one point clears";
    ASSERT_TRUE(layer->currentPos()) << "but still names the robot's place";
    EXPECT_EQ((CGPoint { layer->currentPos()->x, layer->currentPos()->y }), (CGPoint { 7, 8 }));
    EXPECT_EQ(JVRCTConvertPointFromDic(layer->lastPoint()), (CGPoint { 7, 8 }));
    layer->setPathData("[{");
    EXPECT_FALSE(layer->canRender());
    EXPECT_FALSE(layer->currentPos());
    EXPECT_TRUE(layer->lastPoint().isNil());
    // A good path comes back first, and the width is restored before the colour is taken away, so
    // each refusal has a single cause.
    layer->setPathData(R"([{"x":0,"y":0},{"x":4,"y":0}])");
    layer->setPathWidth(0);
    EXPECT_FALSE(layer->canRender());
    layer->setPathWidth(1);
    layer->setPathColor(Value());
    EXPECT_FALSE(layer->canRender());
}

// With granularity 10 original point k sits at index 10·k of the result, which makes index 15 the
// middle of the second span. The third span already ends on (30, 10) at index 30, and one more
// entry for the last point follows, giving 1 + 30 + 1 = 32.
TEST(PathSmoothing, CatmullRomPassesThroughEveryPoint)
{
    auto zigzag = UIBezierPath::bezierPath();
    zigzag->moveToPoint({ 0, 0 });
    zigzag->addLineToPoint({ 10, 10 });
    zigzag->addLineToPoint({ 20, 0 });
    zigzag->addLineToPoint({ 30, 10 });
    auto smooth = smoothedPathWithGranularity(*zigzag, 10);
    auto points = JVRCTGetPointsFromBezier(*smooth);
    // Padded to 6 points: 3 spans of 9 inner points and their end, and the last.
    ASSERT_EQ(points.size(), 1u + 3 * 10 + 1);
    EXPECT_EQ(points[0], (CGPoint { 0, 0 }));
    EXPECT_EQ(points[10], (CGPoint { 10, 10 }));
    EXPECT_EQ(points[20], (CGPoint { 20, 0 }));
    EXPECT_EQ(points[30], (CGPoint { 30, 10 }));
    // Halfway between (10, 10) and (20, 0) with p0 (0, 0) and p3 (30, 10).
    EXPECT_NEAR(points[15].x, 15, 1e-6);
    // The Catmull-Rom terms at t = 0.5, where 0.25 is t² and 0.125 is t³: 0.5 · (20 + 0 − 15 + 5)
    // = 5.
    EXPECT_NEAR(points[15].y, 0.5 * (20 + 0 + (0 - 50 + 0 - 10) * 0.25 + (30 - 0 - 0 + 10) * 0.125), 1e-6);
    // The smoothed line draws as the original does, which stays as it was.
    zigzag->setLineWidth(3);
    zigzag->setLineCapStyle(CGLineCap::Round);
    zigzag->setLineJoinStyle(CGLineJoin::Round);
    auto styled = smoothedPathWithGranularity(*zigzag, 4);
    EXPECT_EQ(styled->lineWidth(), 3);
    EXPECT_EQ(styled->lineCapStyle(), CGLineCap::Round);
    EXPECT_EQ(styled->lineJoinStyle(), CGLineJoin::Round);
    EXPECT_EQ(JVRCTGetPointsFromBezier(*styled).size(), 1u + 3 * 4 + 1);
    EXPECT_EQ(zigzag->elements().size(), 4u);
    // Three points stay as they are.
    auto three = UIBezierPath::bezierPath();
    three->moveToPoint({ 0, 0 });
    three->addLineToPoint({ 1, 1 });
    three->addLineToPoint({ 2, 0 });
    EXPECT_EQ(pieces(smoothedPathWithGranularity(*three, 10).get()), "M 0,0 L 1,1 L 2,0");
    // Curves give their control points too.
    auto curve = UIBezierPath::bezierPath();
    curve->moveToPoint({ 0, 0 });
    curve->addCurveToPoint({ 9, 9 }, { 1, 2 }, { 3, 4 });
    curve->addQuadCurveToPoint({ 5, 5 }, { 6, 7 });
    curve->closePath();
    // The calls take the end point first, but the points come out in path order: control points,
    // then the end. Closing the path adds none.
    EXPECT_EQ(JVRCTGetPointsFromBezier(*curve),
        (std::vector<CGPoint> { { 0, 0 }, { 1, 2 }, { 3, 4 }, { 9, 9 }, { 6, 7 }, { 5, 5 } }));
}

// Here a skipped point is dropped altogether and the next one starts with a move, so both
// stretches touching it vanish: (2, 2) is left out and (3, 3) becomes "M 16,26". The first point
// is then a lone move that draws nothing. A skip of false counts as not skipped.
TEST(PlannedPath, SkippedPointsBreakTheDashedLine)
{
    auto clock = ManualClock::install();
    auto layer = std::make_shared<JVRCTLaserAppointLayer>(CGRect { 0, 0, 100, 100 });
    layer->setPathWidth(3);
    layer->setPathColor("#00FF00");
    layer->setPathData(R"([{"x":1,"y":1},{"x":2,"y":2,"skip":true},{"x":3,"y":3},{"x":4,"y":4,"skip":false}])");
    ASSERT_TRUE(layer->canRender());
    layer->renderWithOrigin({ 10, 20 }, 2);
    // The path is set later than renderWithOrigin returns. It is null until then, which is what
    // makes it usable as the sign to wait for.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->shapeLayer()->path() != nullptr; }));
    EXPECT_EQ(pieces(layer->shapeLayer()->path().get()), "M 12,22 M 16,26 L 18,28");
    EXPECT_EQ(layer->shapeLayer()->lineDashPattern(), (std::vector<double> { 5, 2 }));
    EXPECT_DOUBLE_EQ(layer->shapeLayer()->lineWidth(), 3);
    EXPECT_FALSE(layer->shapeLayer()->fillColor());
    // Broken JSON: cannot render, and the last line stays.
    layer->setPathData("[");
    EXPECT_FALSE(layer->canRender());
    EXPECT_TRUE(layer->shapeLayer()->path());
    layer->clearLayer();
    EXPECT_FALSE(layer->shapeLayer()->path());
}

} // namespace
