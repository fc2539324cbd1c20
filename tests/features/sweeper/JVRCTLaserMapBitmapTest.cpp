/*
 * Checks how a list of 64-bit ARGB integers becomes a drawable image plus a table of the raw
 * integers, from the static conversion up to the layer that shows it. The first tests call the
 * pixel conversion, the median filter and the dictionary decoding directly, with no layer
 * involved. The fixture tests then give a decoded model to a layer with a scale, start a rendering
 * and run the main queue until its callback arrives. Image and table are checked side by side
 * because they must come from the same pixel list, and both are replaced when another map is
 * rendered or converted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "features/sweeper/laser/JVRCTLaserMapBitmap.h"
#include "features/sweeper/laser/JVRCTLaserMapLayer.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// Premultiplied ARGB32 as cairo keeps it: B, G, R, A bytes in memory.
std::uint32_t word(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// Each colour byte is scaled by alpha/255 and its fraction dropped. In 0x4DC8FF01 the alpha is 77,
// so blue 1 gives 1 · 77/255 = 0.30 and ends as 0.
TEST(LaserMapBitmap, PixelsArePremultipliedWithTruncation)
{
    struct Case {
        std::int64_t value;
        std::uint32_t expected;
    } cases[] = {
        { 0xFF0000FF, word(255, 0, 0, 255) },
        { 0, 0 },
        // Alpha 0 hides set colour bytes.
        { 0x00FF00FF, 0 },
        { 0x80FF0000, word(128, 128, 0, 0) },
        // 200 · 77/255 = 60.39 truncates to 60; 255 · 77/255 is 77 (single precision).
        { 0x4DC8FF01, word(77, 60, 77, 0) },
        // Only the low 32 bits carry colour.
        { 0x1FF0000FFLL, word(255, 0, 0, 255) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTLaserMapBitmap::premultiplied(c.value), c.expected) << std::hex << c.value;
}

TEST(LaserMapBitmap, ImageHoldsTheListAndTheTableGivesItBack)
{
    // Four pixels for a 3 × 2 map, filled row by row: index 3 is (0, 1), and (1, 1) and (2, 1)
    // have no pixel. A list shorter than the map is accepted.
    auto bitmap = JVRCTLaserMapBitmap::build({ 0xFF0000FF, 0, 0x00FF00FF, 0x80FF0000 }, 3, 2, false);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->image->pixelWidth(), 3);
    // pixelAt gives straight colour back.
    EXPECT_EQ(bitmap->image->pixelAt(0, 0), 0xFF0000FFu);
    // Only the alpha byte is compared here.
    EXPECT_EQ(bitmap->image->pixelAt(1, 0) >> 24, 0u);
    EXPECT_EQ(bitmap->image->pixelAt(2, 0) >> 24, 0u);
    EXPECT_EQ(bitmap->image->pixelAt(0, 1) >> 24, 128u);
    EXPECT_EQ(bitmap->image->pixelAt(2, 1), 0u) << "past a short list the map is transparent";
    // The table keeps the integer as it was given, so the colour under alpha 0 that the image
    // can't show is still readable here.
    EXPECT_EQ(bitmap->table.at(2, 0), 0x00FF00FF);
    EXPECT_EQ(bitmap->table.at(0, 1), 0x80FF0000);
    EXPECT_FALSE(bitmap->table.at(1, 1)) << "past the list";
    EXPECT_FALSE(bitmap->table.at(3, 0)) << "past the row";
}

TEST(LaserMapBitmap, MapsThatCannotBeDrawnGiveNoImage)
{
    // Five pixels exceed 2 × 2 = 4, and 4097 is the first side length refused. An empty list gives
    // no image, although a list that is merely short does.
    struct Case {
        const char* what;
        std::vector<std::int64_t> pixels;
        unsigned width, height;
    } cases[] = {
        { "longer than the map", { 1, 2, 3, 4, 5 }, 2, 2 },
        { "no pixels", {}, 2, 2 },
        { "no width", { 1 }, 0, 2 },
        { "wider than 4096", { 1 }, 4097, 1 },
        { "taller than 4096", { 1 }, 1, 4097 },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(JVRCTLaserMapBitmap::build(c.pixels, c.width, c.height, false)) << c.what;
}

TEST(LaserMapBitmap, MedianTakesWholeIntegersOfInnerWindows)
{
    // 3 × 3: only the centre can change, to the median of all nine.
    std::vector<std::int64_t> square { 9, 1, 8, 2, 100, 3, 7, 4, 6 };
    // Sorted, the nine values are 1, 2, 3, 4, 6, 7, 8, 9, 100, and the fifth is 6. The centre of a
    // 3 × 3 list is index 1 · 3 + 1 = 4; the other eight lie on the border and keep their values.
    auto filtered = JVRCTLaserMapBitmap::median(square, 3, 3);
    std::vector<std::int64_t> expected = square;
    expected[4] = 6;
    EXPECT_EQ(filtered, expected);
    // Below three on a side nothing changes.
    EXPECT_EQ(JVRCTLaserMapBitmap::median({ 5, 1, 9, 2, 8, 3 }, 3, 2), (std::vector<std::int64_t> { 5, 1, 9, 2, 8, 3 }));
    // Ordered as signed integers: the negative value sorts first.
    std::vector<std::int64_t> signs { -1, -1, -1, -1, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000 };
    EXPECT_EQ(JVRCTLaserMapBitmap::median(signs, 3, 3)[4], 0xFF000000);
    // Windows read the unfiltered list, not earlier results.
    std::vector<std::int64_t> wide { 0, 0, 9, 9, 0, 9, 9, 9, 0, 0, 0, 0 };
    auto w = JVRCTLaserMapBitmap::median(wide, 4, 3);
    // The window of index 5 covers columns 0 to 2 and holds three nines and six zeros, so the
    // median is 0.
    EXPECT_EQ(w[5], 0);
    // The window of index 6 covers columns 1 to 3 with five nines and four zeros. Swapping in the
    // new 0 of index 5 would leave four nines and turn the result to 0.
    EXPECT_EQ(w[6], 9) << "reading the filtered 0 to its left would give 0";
    // A short list: the missing pixels of the last window read 0.
    std::vector<std::int64_t> shortList { 5, 5, 5, 5, 5, 5, 5, 5 };
    EXPECT_EQ(JVRCTLaserMapBitmap::median(shortList, 3, 3)[4], 5);
    // Five given, four missing: the zeros decide (the median of the five alone is 2).
    std::vector<std::int64_t> shorter { 2, 2, -3, -3, 7 };
    // With four zeros added the order is -3, -3, 0, 0, 0, 0, 2, 2, 7, whose fifth value is 0.
    EXPECT_EQ(JVRCTLaserMapBitmap::median(shorter, 3, 3)[4], 0);
}

// The pixel list travels as JSON text inside a string, not as an array value. A null origin stands
// for a map that has none.
Value mapDictionary(int width, int height, const std::string& data, Value origin)
{
    Value d = Value::dict({ { "width", width }, { "height", height }, { "data", data } });
    d.set("origin", origin);
    return d;
}

TEST(LaserMapModel, DecodesTheMapDictionary)
{
    // The x coordinate is given as text and y as a number; both must decode to numbers.
    auto m = JVRCTLaserMapModel::fromDictionary(
        mapDictionary(400, 300, "[1,2,3]", Value::dict({ { "x", "12.5" }, { "y", 4 } })));
    EXPECT_EQ(m->mapSize, (CGSize { 400, 300 }));
    EXPECT_EQ(m->originPoint, (CGPoint { 12.5, 4 }));
    ASSERT_TRUE(m->mapDataList);
    EXPECT_EQ(*m->mapDataList, (std::vector<std::int64_t> { 1, 2, 3 }));
    EXPECT_FALSE(m->toDictionary().contains("mapSize"));
    // Text cut short, an object instead of an array, and an array holding a string: each leaves
    // the whole list unset, not partly filled.
    for (const char* bad : { "[1,", "{\"a\":1}", "[\"x\"]" })
        EXPECT_FALSE(JVRCTLaserMapModel::fromDictionary(mapDictionary(2, 2, bad, Value()))->mapDataList) << bad;
    Value numberData = Value::dict({ { "width", 2 }, { "height", 2 }, { "data", 5 } });
    EXPECT_FALSE(JVRCTLaserMapModel::fromDictionary(numberData)->mapDataList);
    EXPECT_FALSE(JVRCTLaserMapModel::fromDictionary(Value::dict({ { "width", 2 }, { "height", 2 } }))->mapDataList)
        << "no data";
    // Sizes are 32-bit floats: past a float's range, or not finite, they read 0.
    Value odd = mapDictionary(1, 1, "[1]", Value::dict({ { "x", std::nan("") }, { "y", 3 } }));
    // The largest 32-bit float is about 3.4e38, so 1e39 doesn't fit and the width reads 0.
    odd.set("width", 1e39);
    odd.set("height", 2.1);
    odd.set("optimize", true);
    odd.set("scrollLimit", true);
    auto o = JVRCTLaserMapModel::fromDictionary(odd);
    EXPECT_EQ(o->width, 0);
    // 2.1 has no exact float form, so the expected value takes the same detour through float;
    // comparing with the double 2.1 would fail.
    EXPECT_EQ(o->height, double(2.1f));
    EXPECT_EQ(o->mapSize, (CGSize { 0, double(2.1f) }));
    // Coordinates are judged one by one: the NaN x becomes 0 while y keeps its 3.
    EXPECT_EQ(o->originPoint, (CGPoint { 0, 3 }));
    EXPECT_TRUE(o->optimize && o->scrollLimit);
    Value back = o->toDictionary();
    // Encoding leaves out the values derived while decoding and gives back the dictionary's own
    // fields, with data still as its original text.
    for (const char* decoded : { "mapSize", "originPoint", "mapDataList" })
        EXPECT_FALSE(back.contains(decoded)) << decoded;
    EXPECT_EQ(back["data"], Value("[1]"));
    EXPECT_EQ(back["origin"]["y"].doubleValue(), 3);
    EXPECT_TRUE(back["optimize"].boolValue() && back["scrollLimit"].boolValue());
    // No origin: the point stays (0, 0).
    EXPECT_EQ(JVRCTLaserMapModel::fromDictionary(mapDictionary(2, 2, "[1]", Value()))->originPoint, (CGPoint {}));
}

// Each step tells the map kit's log what it did and how long it took.
TEST(LaserMapBitmap, TheFilterAndTheConversionLogTheirWork)
{
    // The capture has to exist before the builds run, so that it sees their log lines.
    testsupport::LogLinesCapture capture;
    ASSERT_TRUE(JVRCTLaserMapBitmap::build({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 3, 3, true));
    ASSERT_TRUE(JVRCTLaserMapBitmap::build({ 1, 2 }, 2, 1, false));
    std::vector<std::string> lines;
    for (const auto& entry : capture.entries())
        if (entry["module"].stringValue() == "JVRCTLaserMapManager")
            lines.push_back(entry["message"].stringValue());
    // The filtered build logs two lines, median first and bitmap second, and the unfiltered one
    // logs only its bitmap line. The count is asserted because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    // The measured time differs from run to run, so only the text before it and the unit after it
    // are compared.
    auto startsWith = [](const std::string& line, const char* start) { return line.rfind(start, 0) == 0 && line.ends_with(" ms"); };
    EXPECT_TRUE(startsWith(lines[0], "[LOG] Median: 9 - ")) << lines[0];
    EXPECT_TRUE(startsWith(lines[1], "[LOG] Bitmap: 9 (widht: 3 height: 3) - ")) << lines[1];
    EXPECT_TRUE(startsWith(lines[2], "[LOG] Bitmap: 2 (widht: 2 height: 1) - ")) << lines[2];
}

struct LaserMapLayerFixture : ::testing::Test {
    // Members are initialised in declaration order, so the manual clock is installed before the
    // layer is created.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<JVRCTLaserMapLayer> layer = JVRCTLaserMapLayer::mapLayer();

    // Runs the main queue until the layer's rendering called back.
    bool renderAndWait()
    {
        bool done = false;
        // The callback doesn't arrive by itself: the run loop below has to turn until the flag is
        // set. The result tells the caller whether that happened, hence the assertions around this
        // helper.
        layer->rendering([&] { done = true; });
        return NSRunLoop::runUntil([&] { return done; });
    }
};

TEST_F(LaserMapLayerFixture, ScaleSizesTheLayerAndItsOrigin)
{
    layer->setMapModel(JVRCTLaserMapModel::fromDictionary(
                           mapDictionary(400, 300, "[1]", Value::dict({ { "x", 40 }, { "y", 30 } }))),
        0.5);
    // The scale multiplies size and origin alike: 400 × 300 at 0.5 is 200 × 150, and (40, 30)
    // becomes (20, 15).
    EXPECT_EQ(layer->mapSize(), (CGSize { 200, 150 }));
    EXPECT_EQ(layer->origin(), (CGPoint { 20, 15 }));
    EXPECT_EQ(layer->bounds(), (CGRect { 0, 0, 200, 150 }));
    // Setting a model only prepares the layer; nothing counts as rendered until a rendering has
    // completed.
    EXPECT_FALSE(layer->rendered());
}

// A missing origin decodes to (0, 0), so an explicit (0, 0) is treated the same and refused. One
// coordinate other than 0 is enough, as (0, 5) shows.
TEST_F(LaserMapLayerFixture, OnlyMapsWithAnOriginSizeAndPixelsRender)
{
    struct Case {
        const char* what;
        Value map;
        bool can;
    } cases[] = {
        { "origin (0, 0)", mapDictionary(3, 1, "[1]", Value::dict({ { "x", 0 }, { "y", 0 } })), false },
        { "no origin", mapDictionary(3, 1, "[1]", Value()), false },
        { "origin (0, 5)", mapDictionary(3, 1, "[1]", Value::dict({ { "x", 0 }, { "y", 5 } })), true },
        { "no pixels", mapDictionary(3, 1, "[]", Value::dict({ { "x", 1 }, { "y", 1 } })), false },
        { "no size", mapDictionary(0, 0, "[1]", Value::dict({ { "x", 1 }, { "y", 1 } })), false },
    };
    for (const auto& c : cases) {
        layer->setMapModel(JVRCTLaserMapModel::fromDictionary(c.map), 1);
        EXPECT_EQ(layer->canRender(), c.can) << c.what;
    }
}

TEST_F(LaserMapLayerFixture, RenderingShowsSquarePixelsAndPublishesTheTable)
{
    // JSON has no hexadecimal numbers, so the colours are written out in decimal.
    std::string data = "[" + std::to_string(0xFF0000FFLL) + ",0," + std::to_string(0x00FF00FFLL) + "]";
    layer->setMapModel(JVRCTLaserMapModel::fromDictionary(mapDictionary(3, 1, data, Value::dict({ { "x", 1 }, { "y", 1 } }))), 1);
    ASSERT_TRUE(renderAndWait());
    EXPECT_TRUE(layer->rendered());
    ASSERT_TRUE(layer->contents());
    EXPECT_EQ(layer->contents()->pixelAt(0, 0), 0xFF0000FFu);
    // Nearest-neighbour scaling keeps map pixels as hard-edged squares when the layer is enlarged.
    EXPECT_EQ(layer->magnificationFilter(), CALayer::Filter::Nearest);
    EXPECT_EQ(layer->pointMapping().at(2, 0), 0x00FF00FF);

    // Too many pixels: the rendering completes with no picture and no table.
    layer->setMapModel(JVRCTLaserMapModel::fromDictionary(mapDictionary(1, 1, "[1,2]", Value::dict({ { "x", 1 }, { "y", 1 } }))), 1);
    // The first map's picture and table are still in place at this point, so the checks below also
    // show that a rendering without a result clears them.
    ASSERT_TRUE(renderAndWait());
    EXPECT_TRUE(layer->rendered());
    EXPECT_FALSE(layer->contents());
    EXPECT_EQ(layer->pointMapping().count(), 0u);
}

TEST_F(LaserMapLayerFixture, TheConvertersGiveTheModelsImageFilteredOrTheListAsItIs)
{
    EXPECT_FALSE(layer->jvrct_convertBitmapRGBA8ToUIImage()) << "no model";
    // A 3 × 3 map whose middle pixel stands out: the filter takes the median.
    std::int64_t grey = 0xFF808080LL, red = 0xFFFF0000LL;
    // Eight greys and one red: the fifth of the sorted nine is grey, so the filter replaces the
    // middle pixel.
    std::vector<std::int64_t> pixels(9, grey);
    pixels[4] = red;
    std::string data = "[";
    for (std::size_t i = 0; i < pixels.size(); ++i)
        data += (i ? "," : "") + std::to_string(pixels[i]);
    data += "]";
    struct Case {
        bool optimize;
        std::uint32_t middle;
    } cases[] = { { false, 0xFFFF0000u }, { true, 0xFF808080u } };
    for (const auto& c : cases) {
        Value map = mapDictionary(3, 3, data, Value::dict({ { "x", 1 }, { "y", 1 } }));
        map.set("optimize", c.optimize);
        layer->setMapModel(JVRCTLaserMapModel::fromDictionary(map), 1);
        auto image = layer->jvrct_convertBitmapRGBA8ToUIImage();
        ASSERT_TRUE(image) << c.optimize;
        EXPECT_EQ(image->pixelAt(1, 1), c.middle) << c.optimize;
        // The table follows the filtered list, so a lookup agrees with the colour shown.
        EXPECT_EQ(layer->pointMapping().at(1, 1), std::int64_t(c.middle)) << c.optimize;
    }
    // The list converter never filters, and replaces the table.
    auto plain = layer->jvrct_convertBitmapRGBA8ToUIImage_width_height_optimize(pixels, 3, 3, true);
    // The optimize argument is true here, yet the middle pixel stays red in both image and table.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(layer->pointMapping().at(1, 1), red);
    EXPECT_FALSE(layer->jvrct_convertBitmapRGBA8ToUIImage_width_height_optimize(pixels, 2, 2, false)) << "more pixels than fit";
    // A failed conversion empties the table instead of leaving the entries of the previous one.
    EXPECT_EQ(layer->pointMapping().count(), 0u);
}

TEST_F(LaserMapLayerFixture, TheRenderingStartedLastWins)
{
    auto origin = Value::dict({ { "x", 1 }, { "y", 1 } });
    // A large map first, then a small one: the large one may finish later.
    std::string big = "[";
    for (int i = 0; i < 200 * 200; ++i)
        big += (i ? ",4278190335" : "4278190335");
    big += "]";
    layer->setMapModel(JVRCTLaserMapModel::fromDictionary(mapDictionary(200, 200, big, origin)), 1);
    int firstCalls = 0;
    // This rendering is started but not waited for, so it is still pending when the model is
    // replaced below.
    layer->rendering([&] { ++firstCalls; });
    layer->setMapModel(JVRCTLaserMapModel::fromDictionary(mapDictionary(2, 1, "[4294901760,4294901760]", origin)), 1);
    ASSERT_TRUE(renderAndWait());
    // The older one reaches the main queue too, whenever it finishes.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->renderingsInFlight() == 0; }));
    ASSERT_TRUE(layer->contents());
    // The width tells the two pictures apart, 2 against 200, and the table count does the same
    // with 2 against 40000. Checking only after no rendering is in flight gives the older result
    // its chance to overwrite the newer one.
    EXPECT_EQ(layer->contents()->pixelWidth(), 2);
    EXPECT_EQ(layer->pointMapping().count(), 2u);
    EXPECT_EQ(firstCalls, 1) << "a superseded rendering still ends in its one call";
}

} // namespace
