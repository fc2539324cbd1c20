/*
 * Holds two readers of path text to the same answers: parseRegular, a narrow one for plain lists
 * of flat numeric points, and the general JSON parser. Text of the regular shape must read
 * identically through both; for anything else parseRegular must give nothing, so that parse falls
 * back to the general parser. The comparison covers list or not, style key, first and last point,
 * and each point's place and key.
 */
#include <gtest/gtest.h>

#include <string>

#include "features/sweeper/laser/JVRCTPathPoints.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"

namespace {

// The general parser's reading of the same text.
JVRCTPathPoints general(const std::string& text) { return JVRCTPathPoints::fromList(JVRCTObjectFromJSONString(Value(text))); }

void expectSame(const JVRCTPathPoints& a, const JVRCTPathPoints& b, const std::string& text)
{
    EXPECT_EQ(a.isList, b.isList) << text;
    EXPECT_EQ(a.styleKey, b.styleKey) << text;
    EXPECT_EQ(a.first, b.first) << text;
    EXPECT_EQ(a.last, b.last) << text;
    // The loop indexes both lists by one counter, so unequal sizes must stop here. The assertion
    // leaves this helper only; the calling test goes on to its next text.
    ASSERT_EQ(a.points.size(), b.points.size()) << text;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].at, b.points[i].at) << text << " point " << i;
        EXPECT_EQ(a.points[i].key, b.points[i].key) << text << " point " << i;
    }
}

TEST(PathPoints, RegularListsReadAsTheGeneralParserReadsThem)
{
    // The rows reach the edges of the regular shape: free white space, swapped or missing fields,
    // unknown numeric fields, exponents, values past the range of a 32-bit float (1e39), and an
    // 18-digit whole number. The same number with 19 digits is in the refused table below.
    const char* table[] = {
        "[]",
        " [ ] ",
        R"([{"x":1,"y":2}])",
        R"([{"x":1,"y":2},{"x":-3,"y":40}])",
        " [ { \"x\" : 1 , \"y\" : 2 } ,\n\t{\"y\":5,\"x\":6} ]\r\n",
        R"([{"x":0.5,"y":-0.25},{"x":1e2,"y":2.5E-1},{"x":-0,"y":0}])",
        R"([{"x":123456789012345678,"y":3.4028235e38},{"x":1e39,"y":-1e39}])",
        R"([{"x":0,"y":0,"skip":0},{"x":1,"y":0,"skip":1},{"x":2,"y":0}])",
        R"([{"x":0,"y":0,"type":3,"isSmoothed":1},{"x":1,"y":1,"type":4},{"x":2,"y":2,"type":3.5}])",
        R"([{"x":1},{"y":2},{}])",
        R"([{"x":1,"y":2,"other":7,"z":-1.5}])",
        R"([{"x":1,"y":2},{"x":3,"y":4,"skip":9}])",
    };
    for (std::string text : table) {
        auto fast = JVRCTPathPoints::parseRegular(text);
        ASSERT_TRUE(fast) << text << " has the regular shape";
        expectSame(*fast, general(text), text);
    }
}

TEST(PathPoints, AnythingElseGoesToTheGeneralParser)
{
    // Some of these are valid JSON and some are not. Strings, booleans, null, nested values,
    // escaped names and repeated names are refused along with real syntax errors.
    const char* table[] = {
        "",
        "{}",
        R"({"x":1,"y":2})",
        "[1,2]",
        R"([{"x":"1","y":2}])",
        R"([{"x":true,"y":2},{"x":1,"y":2,"skip":false}])",
        R"([{"x":null,"y":2}])",
        R"([{"x":1,"y":2,"dataColors":{"1":"#FFF"}}])",
        R"([{"x":1,"y":2,"p":[1]}])",
        R"([{"\u0078":1,"y":2}])",
        R"([{"x":1,"x":2,"y":3}])",
        R"([{"x":1,"y":2},{"x":3,"y":4,"y":5}])",
        R"([{"x":01,"y":2}])",
        R"([{"x":1.,"y":2}])",
        R"([{"x":.5,"y":2}])",
        R"([{"x":1e,"y":2}])",
        R"([{"x":+1,"y":2}])",
        R"([{"x":1234567890123456789,"y":2}])",
        R"([{"x":1,"y":2},])",
        R"([{"x":1,"y":2}] x)",
        R"([{"x":1,"y":2})",
        R"([{"x":1 "y":2}])",
        R"([{"x":1,"y":2},{"x":3,"y":4,"type":"a"}])",
    };
    for (std::string text : table) {
        EXPECT_FALSE(JVRCTPathPoints::parseRegular(text)) << text;
        expectSame(JVRCTPathPoints::parse(Value(text)), general(text), text);
    }
    // A zero byte inside ends nothing early.
    std::string zero = std::string(R"([{"x":1,"y":2})") + '\0' + "]";
    // Without the zero byte this would be a regular list, so a reader that stopped at the byte or
    // stepped over it would give itself away.
    EXPECT_FALSE(JVRCTPathPoints::parseRegular(zero));
    EXPECT_FALSE(JVRCTPathPoints::parse(Value(zero)).isList);
}

// The nested dataColors makes parseRegular refuse the text, so this goes by way of the general
// parser. Keys stay numbers as sent, and the last point keeps its whole dictionary, colours
// included.
TEST(PathPoints, TypedKeysAndTheLastPointKeepWhatWasSent)
{
    std::string text = R"([{"x":0,"y":0,"type":2},{"x":1,"y":1,"type":5},{"x":2,"y":2,"type":2,"dataColors":{"2":"#FFF"}}])";
    auto path = JVRCTPathPoints::parse(Value(text));
    ASSERT_EQ(path.points.size(), 3u);
    EXPECT_EQ(path.styleKey, "type");
    EXPECT_EQ(path.points[1].key, Value(5));
    EXPECT_EQ(path.last["dataColors"]["2"], Value("#FFF"));
    EXPECT_EQ(path.points[2].at, (CGPoint { 2, 2 }));
    EXPECT_FALSE(JVRCTPathPoints::parse(Value(42)).isList) << "only text is read";
}

} // namespace
