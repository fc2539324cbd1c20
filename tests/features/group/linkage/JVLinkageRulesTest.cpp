// The rules the multi-control and sync pages decide by, as tables: which
// codes are keys, which keys are free, the carousel's keys and snap steps,
// the pair page's sort and pair text, and the strip's corners.
#include <gtest/gtest.h>

#include "features/group/linkage/model/JVDeviceBindKeys.h"
#include "features/group/linkage/model/JVDeviceSyncDetailRows.h"
#include "features/group/linkage/model/JVLinkageGeometry.h"

namespace {

// The name falls back to the code when none is passed, so a test that expects "switch_1" as a
// label is reading the code through this fallback.
JarvoSmartSchemaModel point(const std::string& id, const std::string& code, const std::string& name = "")
{
    JarvoSmartSchemaModel s;
    s.dpId = id;
    s.code = code;
    s.name = name.empty() ? code : name;
    s.mode = "rw";
    return s;
}

// The ids keep the order of the input, so comparing the result with a list checks the sorting as
// well as the membership.
std::vector<std::string> idsOf(const std::vector<JarvoSmartSchemaModel>& schemas)
{
    std::vector<std::string> ids;
    for (const auto& s : schemas)
        ids.push_back(s.dpId);
    return ids;
}

} // namespace

// For type 0 a code has to start with "switch_" and carry something after it: "switch" alone and
// "backlight_switch" both fail. For type 6 the same rule moves to the prefix "sub_switch_", so a
// plain "switch_1" stops being a key there.
TEST(JVDeviceBindKeysTest, TheSwitchKeyRule)
{
    struct Case {
        const char* code;
        std::uint64_t type;
        // Selects how "switch_all" is left out. With true the code must equal it to be dropped, so
        // "switch_all_2" stays a key; with false holding it anywhere is enough, so "switch_all_2"
        // goes too.
        bool exactAll;
        bool key;
    } cases[] = {
        { "switch_1", 0, true, true },
        { "switch_led", 0, true, true },
        { "switch_all", 0, true, false },
        { "switch_all", 0, false, false },
        // The carousel drops only the exact code, the key list any holding it.
        { "switch_all_2", 0, true, true },
        { "switch_all_2", 0, false, false },
        { "switch", 0, true, false },
        { "backlight_switch", 0, true, false },
        { "sub_switch_1", 6, true, true },
        { "switch_1", 6, true, false },
        { "sub_switch_1", 12, true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVDeviceBindKeys::isSwitchKey(c.code, c.type, c.exactAll), c.key) << c.code << " type " << c.type << " exact " << c.exactAll;
}

TEST(JVDeviceBindKeysTest, CarouselKeysSortByNumericIdAndCountTheKeysInTheirIcons)
{
    // The ids are out of order on purpose. Sorted as text, "10" would come before "9"; the
    // expected order 1, 9, 10 holds only for a numeric comparison. "switch_all" and "countdown_1"
    // are no keys, which leaves three of the five points.
    std::vector<JarvoSmartSchemaModel> schema = { point("10", "switch_3"), point("9", "switch_2"), point("1", "switch_1"),
        point("13", "switch_all"), point("20", "countdown_1") };
    // The dictionary holds names by data point id. Id 9 has one and becomes "Stairs", while 1 and
    // 10 keep the name from their schema.
    auto keys = JVDeviceBindKeys::switchKeys(schema, Value::dict({ { "9", "Stairs" } }), 0);
    ASSERT_EQ(keys.size(), 3u);
    // The icon name ends in the number of keys and then the suffix of the code, not the id or the
    // position: with three keys, "switch_2" under id 9 gives "3_2".
    EXPECT_EQ(keys[0], (JVDeviceBindSwitchModel { "jv_device_bind_icon_dp_3_1", "switch_1", "1" }));
    EXPECT_EQ(keys[1], (JVDeviceBindSwitchModel { "jv_device_bind_icon_dp_3_2", "Stairs", "9" }));
    EXPECT_EQ(keys[2], (JVDeviceBindSwitchModel { "jv_device_bind_icon_dp_3_3", "switch_3", "10" }));
    // A mesh node's suffix follows "sub_switch_"; its plain "switch_1" is no key.
    auto mesh = JVDeviceBindKeys::switchKeys({ point("1", "switch_1"), point("2", "sub_switch_2") }, Value::dict(), 6);
    // The points that are no keys are dropped before counting, so the icon below starts with 1
    // although two points went in.
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_EQ(mesh[0].iconName, "jv_device_bind_icon_dp_1_2");
}

TEST(JVDeviceBindKeysTest, FreeKeysAreComparedByDeviceAndDataPointTogether)
{
    // Id 2 is a number here while the others are text, so the comparison has to work across both
    // forms. Id 7 is free of any group, yet it is missing from each expected list because the key
    // list drops "switch_all".
    Value points = Value::array({ Value::dict({ { "dpId", "1" }, { "code", "switch_1" }, { "name", "One" } }),
        Value::dict({ { "dpId", 2 }, { "code", "switch_2" }, { "name", "Two" } }),
        Value::dict({ { "dpId", "3" }, { "code", "switch_3" }, { "name", "Three" } }),
        Value::dict({ { "dpId", "7" }, { "code", "switch_all" }, { "name", "All" } }) });
    auto group = [](Value members) { return Value::dict({ { "groupName", "G" }, { "groupDetail", members } }); };
    auto member = [](const char* devId, Value dp) { return Value::dict({ { "devId", devId }, { "dpId", dp } }); };
    // Take the second row: the member "me" with key 1 uses up id 1, but "other" with key 2 says
    // nothing about this device's key 2, so 2 and 3 remain. Comparing by data point id alone would
    // wrongly leave just 3.
    struct Case {
        const char* what;
        Value groups;
        // Automations are the second way a key gets used. Their dpList entries carry no device
        // here, and the number 3 still takes out the point whose id is the text "3".
        Value rules;
        std::vector<std::string> free;
    } cases[] = {
        { "nothing used", Value::array(), Value::array(), { "1", "2", "3" } },
        { "own key 1 in a group, beside another device's key 2", Value::array({ group(Value::array({ member("me", "1"), member("other", "2") })) }),
            Value::array(), { "2", "3" } },
        { "own key 2 as a number", Value::array({ group(Value::array({ member("me", 2), member("other", 1) })) }), Value::array(), { "1", "3" } },
        { "an automation's key", Value::array(), Value::array({ Value::dict({ { "name", "A" }, { "dpList", Value::array({ Value::dict({ { "dpId", 3 } }) }) } }) }),
            { "1", "2" } },
        { "a member without its device is the device's own", Value::array({ group(Value::array({ Value::dict({ { "dpId", "1" } }) })) }), Value::array(),
            { "2", "3" } },
    };
    for (const auto& c : cases) {
        Value answer = Value::dict({ { "datapoints", points }, { "mcGroups", c.groups }, { "parentRules", c.rules } });
        std::vector<std::string> free;
        // stringValue() turns the numeric id 2 into "2", which lets the expected lists be plain
        // text.
        for (const Value& p : JVDeviceBindKeys::freeKeys(answer, "me", 0))
            free.push_back(p["dpId"].stringValue());
        EXPECT_EQ(free, c.free) << c.what;
    }
}

TEST(JVDeviceBindKeysTest, KeyListSectionsAndShortenedNames)
{
    // Key 1 is free and key 2 belongs to the group "Hall", so one point lands in each of the two
    // sections. The empty rule list must add no third section.
    Value answer = Value::dict({ { "datapoints", Value::array({ Value::dict({ { "dpId", "1" }, { "code", "switch_1" }, { "name", "One" } }),
                                     Value::dict({ { "dpId", "2" }, { "code", "switch_2" }, { "name", "Two" } }) }) },
        { "mcGroups", Value::array({ Value::dict({ { "groupName", "Hall" }, { "groupDetail", Value::array({ Value::dict({ { "devId", "me" }, { "dpId", "2" } }) }) } }) }) },
        { "parentRules", Value::array() } });
    auto sections = JVDeviceBindKeys::keyListSections(answer, "me", 0, {}, Value::dict({ { "1", "Porch" } }));
    ASSERT_EQ(sections.size(), 2u) << "free keys and groups; no automations";
    ASSERT_EQ(sections[0].itemList.size(), 1u);
    EXPECT_EQ(sections[0].itemList[0].name, "Porch") << "the device's own name wins";
    EXPECT_TRUE(sections[0].itemList[0].enable);
    // An item from the group section has type 1 and is disabled, whereas the free key above is
    // enabled.
    EXPECT_EQ(sections[1].itemList[0].type, 1u);
    EXPECT_FALSE(sections[1].itemList[0].enable);
    // A null answer gives no sections at all, not a list of empty ones.
    EXPECT_TRUE(JVDeviceBindKeys::keyListSections(Value(), "me", 0, {}, Value::dict()).empty());

    // The limit counts characters, not bytes, and the dots come on top of it. "Stairs" has exactly
    // six and stays whole; "Stairs1" has seven and becomes six plus "...". The last case is seven
    // two-byte UTF-8 characters, 14 bytes, cut after the sixth so that no character is split.
    struct Case {
        const char* in;
        std::size_t limit;
        const char* out;
    } cases[] = { { "Stairs", 6, "Stairs" }, { "Stairs1", 6, "Stairs..." }, { "", 6, "" },
        { "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 6, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9..." } };
    for (const auto& c : cases)
        EXPECT_EQ(JVDeviceBindKeys::shortened(c.in, c.limit), c.out) << c.in;
}

TEST(JVDeviceSyncDetailRowsTest, SortingByCode)
{
    // The key is the number after the first "switch_", so "switch_2_switch_5" gives 2. Without
    // that prefix a number at the very front counts, sign included, as in "-3x". Where neither is
    // found, as in "switch_all" or an empty code, the key is 0.
    struct Case {
        const char* code;
        std::int64_t key;
    } keys[] = { { "switch_1", 1 }, { "switch_10", 10 }, { "sub_switch_9", 9 }, { "switch_all", 0 }, { "12abc", 12 },
        { "-3x", -3 }, { "backlight_switch", 0 }, { "switch_2_switch_5", 2 }, { "", 0 } };
    for (const auto& c : keys)
        EXPECT_EQ(JVDeviceSyncDetailRows::sortKey(c.code), c.key) << c.code;
    // The keys are 10, 9 and 1, so the order is c, b, a. A plain text sort would place "switch_10"
    // before "switch_9" and give c, a, b.
    auto sorted = JVDeviceSyncDetailRows::sortSchemaFromCode({ point("a", "switch_10"), point("b", "switch_9"), point("c", "switch_1") });
    EXPECT_EQ(idsOf(sorted), (std::vector<std::string> { "c", "b", "a" }));
}

TEST(JVDeviceSyncDetailRowsTest, TheExactPairText)
{
    // The text is compared byte for byte: no spaces, quotes inside an id escaped, and the pair for
    // "1" written ahead of "16" even when it is listed second.
    struct Case {
        JVDeviceSyncDetailRows::Pairs pairs;
        const char* json;
    } cases[] = {
        { {}, "{}" },
        { { { "1", "2" } }, "{\"1\":\"2\"}" },
        { { { "16", "16" }, { "1", "2" } }, "{\"1\":\"2\",\"16\":\"16\"}" },
        { { { "a\"b", "1" } }, "{\"a\\\"b\":\"1\"}" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVDeviceSyncDetailRows::dpJSON(c.pairs), c.json);
    // Stored texts read back: only an object's text or number members.
    EXPECT_EQ(JVDeviceSyncDetailRows::pairsFromText(Value("{\"1\":\"2\",\"3\":4,\"5\":true}")),
        (JVDeviceSyncDetailRows::Pairs { { "1", "2" }, { "3", "4" } }));
    // An array, text that is no JSON, a null and a bare number all read as no pairs, so a caller
    // cannot tell a broken text from an empty one.
    for (const Value& bad : { Value("[1]"), Value("nope"), Value(), Value(7) })
        EXPECT_TRUE(JVDeviceSyncDetailRows::pairsFromText(bad).empty()) << bad.toJSON();
}

// The first id list belongs to the main device and the second to the sub device. Each linked sub
// point makes a row with that point on the left, and a pair maps the sub id to the main id: { "1",
// "11" } puts main point 11 beside sub point 1.
TEST(JVDeviceSyncDetailRowsTest, RowsPairTheLinkedPointsAndOfferTheUnpairedMainPoints)
{
    // Both devices have an id "1", and these are different points. The sub's is paired, while the
    // main's stays unpaired and is still offered.
    JVDeviceSyncDeviceFacts main { { point("1", "switch_1"), point("11", "switch_11"), point("2", "switch_2") }, Value::dict() };
    JVDeviceSyncDeviceFacts sub { { point("1", "switch_1"), point("16", "light_3", "Light") }, Value::dict({ { "16", "Glow" } }) };
    auto built = JVDeviceSyncDetailRows::build({ "1", "11", "2", "99" }, { "16", "1" }, main, sub, { { "1", "11" } });
    ASSERT_EQ(built.rows.size(), 2u);
    // "light_3" has no number after "switch_" nor in front: key 0, first.
    EXPECT_EQ(built.rows[0].leftSwitchModel.dp, "16");
    EXPECT_EQ(built.rows[0].leftSwitchModel.schemaModel->name, "Glow") << "the device's own name";
    EXPECT_EQ(sub.schema[1].name, "Light") << "the copy was named, not the source";
    EXPECT_FALSE(built.rows[0].rightSwitchModel.dp);
    // An empty side reports -1, so the index has to be checked before it is used to pick a point.
    EXPECT_EQ(built.rows[0].rightSwitchModel.currentIndex(), -1);
    EXPECT_EQ(built.rows[1].leftSwitchModel.dp, "1");
    // The sub's points sort as light_3 (key 0), then switch_1 (key 1), which puts switch_1 at
    // index 1.
    EXPECT_EQ(built.rows[1].leftSwitchModel.currentIndex(), 1);
    EXPECT_EQ(built.rows[1].rightSwitchModel.dp, "11");
    EXPECT_TRUE(built.rows[1].rightSwitchModel.hasSync);
    EXPECT_EQ(built.rows[1].rightSwitchModel.currentIndex(), 2) << "switch_1, switch_2, switch_11";
    EXPECT_EQ(idsOf(built.unDpIds), (std::vector<std::string> { "1", "2" })) << "99 is not a point of the device";
}

TEST(JVLinkageGeometryTest, CarouselSnapSteps)
{
    // The drag distance counts in whole steps of 58 points, and the rest is dropped. In the row
    // from 0 to 1000 that makes 17 steps, so 3 + 17 = 20 is clamped to the last index, 3. With no
    // keys the result is 0 as well, so an index of 0 does not prove that a key exists.
    struct Case {
        long selected;
        double start, end;
        std::size_t count;
        long index;
    } cases[] = {
        { 1, 100, 157, 4, 1 },  // 57 points: stays
        { 1, 100, 158, 4, 2 },  // 58: one key on
        { 1, 100, 215, 4, 2 },  // 115: still one
        { 1, 100, 216, 4, 3 },  // 116: two
        { 1, 216, 100, 4, 0 },  // back two, clamped at the first
        { 3, 0, 1000, 4, 3 },   // never past the last
        { 0, 0, 58, 1, 0 },     // a single key stays
        { 0, 0, 58, 0, 0 },     // no keys
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVLinkageGeometry::snappedIndex(c.selected, c.start, c.end, c.count), c.index)
            << c.selected << " " << c.start << "->" << c.end << " of " << c.count;
}

TEST(JVLinkageGeometryTest, StripRadiusFitting)
{
    using R = JVLinkageGeometry::Radii;
    // The first two radii share the width on one side and the last two on the other; the first and
    // third, and the second and fourth, share the height. Where two radii exceed their side, both
    // shrink by side / sum: 10 + 10 on a width of 12 gives the factor 0.6, so 6 each.
    struct Case {
        double w, h;
        R in, out;
    } cases[] = {
        { 12, 40, { 10, 10, 0, 0 }, { 6, 6, 0, 0 } },
        { 40, 12, { 10, 0, 10, 0 }, { 6, 0, 6, 0 } },
        { 76, 76, { 4, 4, 4, 4 }, { 4, 4, 4, 4 } },
        { 10, 10, { 10, 10, 10, 10 }, { 5, 5, 5, 5 } },
        // A corner takes the smaller of its two sides' fits.
        { 12, 100, { 10, 10, 30, 0 }, { 6, 6, 12, 0 } },
        { 100, 12, { 30, 0, 10, 0 }, { 9, 0, 3, 0 } },
    };
    // The factor is taken per corner. At 12x100 the first pair shrinks by 12 / 20 to 6 and 6, and
    // the third by 12 / 30 to 12; one shared factor of 0.4 would have turned the first two into 4.
    for (const auto& c : cases)
        EXPECT_EQ(JVLinkageGeometry::fittedRadii(c.w, c.h, c.in), c.out) << c.w << "x" << c.h;

    // Only the ends of the strip are rounded. The first of four takes the first and third corner,
    // the last takes the second and fourth, and a single segment takes all four. A middle segment,
    // an index of -1 and an empty strip get none.
    struct Lit {
        long index, count;
        R radii;
    } lit[] = { { 0, 1, { 4, 4, 4, 4 } }, { 0, 4, { 4, 0, 4, 0 } }, { 3, 4, { 0, 4, 0, 4 } }, { 1, 4, {} }, { -1, 4, {} }, { 0, 0, {} } };
    for (const auto& c : lit)
        EXPECT_EQ(JVLinkageGeometry::litSegmentRadii(c.index, c.count, 4), c.radii) << c.index << " of " << c.count;
}
