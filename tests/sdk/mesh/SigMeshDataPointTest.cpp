// Data points of SIG nodes against the bytes they become: the vendor
// frame's records and their limits, the query frame, the standard model
// messages of the light and switch points with their scalings, the colour
// conversion both ways, scene and music packing, and the models of an
// element. Expected bytes are worked out by hand from the frame layout.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/JVSIGMeshLightMath.h"
#include "sdk/mesh/sig/JVSIGMeshPublishService.h"
#include "sdk/mesh/sig/JVSIGMeshSceneCompressUtil.h"
#include "sdk/mesh/sig/JVSIGMeshVendorFrame.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;

namespace {

// Builds a schema from just the fields these tables vary. min and max serve value points, maxlen
// serves bitmaps, and range serves enums, where the position of a text in the list is the number
// that travels. type defaults to "obj", so a raw point has to pass "raw" twice, once as kind and
// once as type.
JarvoSmartSchemaModel point(std::string id, std::string code, std::string kind, double min = 0, double max = 0,
    std::int64_t maxlen = 0, std::vector<std::string> range = {}, std::string type = "obj")
{
    JarvoSmartSchemaModel s;
    s.dpId = std::move(id);
    s.code = std::move(code);
    s.type = std::move(type);
    s.property.type = std::move(kind);
    s.property.min = min;
    s.property.max = max;
    // A width in bits for the bitmap cases: 16 takes 300 and refuses 65536, while 32 takes 65536
    // and writes it in four bytes.
    s.property.maxlen = maxlen;
    s.property.range = std::move(range);
    return s;
}

// The order of this list matters as well as its content, because a plan on the standard road sends
// its frames in schema order. Tests append their extra points to the returned copy, so the ids
// used here must not be reused there.
std::vector<JarvoSmartSchemaModel> lightSchema()
{
    return { point("20", "switch_led", "bool"), point("21", "work_mode", "enum", 0, 0, 0, { "white", "colour", "scene", "music" }),
        point("22", "bright_value", "value", 10, 1000), point("23", "temp_value", "value", 0, 1000),
        point("24", "colour_data", "string"), point("25", "scene_data", "string"), point("27", "music_data", "string"),
        point("26", "countdown", "value", 0, 86400), point("28", "flags", "bitmap", 0, 0, 16) };
}

// Flattens a planned send to address:opcode:payload in hex, with "+tid" when the message asks for
// a transaction id. Switching on at 0100 reads "0100:8202:01+tid", so one string comparison covers
// destination, opcode, byte order and the TID flag.
std::string describe(const JVSIGMeshPublishService::Send& s)
{
    // Eight hex digits and the terminator are the most a 32-bit unsigned needs here, so the text
    // is not cut.
    char op[16];
    std::snprintf(op, sizeof op, "%x", unsigned(s.message.opCode()));
    return hexEncode(s.address) + ":" + op + ":" + hexEncode(s.message.payload()) + (s.message.useTID() ? "+tid" : "");
}

// Keeps the order of the sends, so comparing two lists also checks which message goes first and
// that there is none too many.
std::vector<std::string> describeAll(const std::vector<JVSIGMeshPublishService::Send>& sends)
{
    std::vector<std::string> out;
    for (const auto& s : sends)
        out.push_back(describe(s));
    return out;
}

} // namespace

// A record is the point id, a type byte and the value. Bool (01), value (02) and enum (04) have a
// fixed size, while raw (00), string (03) and bitmap (05) put a length byte before their data. So
// 300 on value point 3 is 03 02 0000012c, and "ab" on string point 6 is 06 03 02 6162.
TEST(SigMeshVendorFrameTest, EachTypeEncodesAndItsLimitsAreErrors)
{
    // One byte more than a one-byte length can state, since 255 is its largest value.
    std::string big(256, 'x');
    struct Case {
        const char* name;
        JarvoSmartSchemaModel schema;
        Value value;
        // Text that is not Base64 is no error for a raw point: it gives 070000, a record of length
        // zero. Ids run from 1 to 255, as 0 and 256 are refused.
        const char* record; // hex, or nullptr for an error
    } cases[] = {
        { "bool true", point("1", "a", "bool"), true, "010101" },
        { "bool false", point("1", "a", "bool"), false, "010100" },
        { "value", point("3", "a", "value"), 300, "03020000012c" },
        { "negative value", point("3", "a", "value"), -5, "0302fffffffb" },
        { "largest value", point("3", "a", "value"), 2147483647, "03027fffffff" },
        { "value past 32 bits", point("3", "a", "value"), 2147483648LL, nullptr },
        { "value below 32 bits", point("3", "a", "value"), -2147483649LL, nullptr },
        { "fractional value", point("3", "a", "value"), 1.5, nullptr },
        { "text for a value", point("3", "a", "value"), "12", nullptr },
        { "enum", point("4", "a", "enum", 0, 0, 0, { "low", "mid", "high" }), "high", "040402" },
        { "enum outside range", point("4", "a", "enum", 0, 0, 0, { "low" }), "max", nullptr },
        { "bitmap one byte", point("5", "a", "bitmap", 0, 0, 16), 255, "050501ff" },
        { "bitmap two bytes", point("5", "a", "bitmap", 0, 0, 16), 300, "050502012c" },
        { "bitmap four bytes", point("5", "a", "bitmap", 0, 0, 32), 65536, "05050400010000" },
        { "bitmap over width", point("5", "a", "bitmap", 0, 0, 16), 65536, nullptr },
        { "bitmap below zero", point("5", "a", "bitmap", 0, 0, 16), -1, nullptr },
        { "string", point("6", "a", "string"), "ab", "0603026162" },
        { "string of 256 bytes", point("6", "a", "string"), big, nullptr },
        { "raw", point("7", "a", "raw", 0, 0, 0, {}, "raw"), base64Encode(hx("0102")), "0700020102" },
        { "raw not Base64", point("7", "a", "raw", 0, 0, 0, {}, "raw"), "!!", "070000" },
        { "id 0", point("0", "a", "bool"), true, nullptr },
        { "id 256", point("256", "a", "bool"), true, nullptr },
        { "largest id", point("255", "a", "bool"), true, "ff0101" },
        { "unknown property type", point("8", "a", "float"), 1, nullptr },
        { "unknown schema type", point("8", "a", "bool", 0, 0, 0, {}, "blob"), true, nullptr },
    };
    // A case without a record must fail with InvalidArgument; the others must match byte for byte.
    for (const auto& c : cases) {
        auto record = JVSIGMeshVendorFrame::encodeRecord(c.schema, c.value);
        if (!c.record) {
            // The record is dereferenced in the message alone, which is evaluated when the
            // assertion fails and the record therefore exists.
            ASSERT_FALSE(record.has_value()) << c.name << " gave " << hexEncode(*record);
            EXPECT_EQ(record.error().code(), MeshErrors::InvalidArgument) << c.name;
            continue;
        }
        ASSERT_TRUE(record.has_value()) << c.name << ": " << record.error().description();
        EXPECT_EQ(*record, hx(c.record)) << c.name;
    }
}

// A report is the frame byte 01 followed by records. Records are read by the type byte they carry,
// so point 1 decodes although the schema lacks it. The schema is needed for enum texts and for
// unpacking scenes and music: 01 19 00 06 and six packed bytes is point 25 and comes back as the
// scene's long text.
TEST(SigMeshVendorFrameTest, ReportsDecodeByTypeAndStopAtABrokenRecord)
{
    auto schema = lightSchema();
    // Gives the enum cases a range to look up. Index 1 reads as "b"; index 5 lies outside the
    // three texts, so the point is left out while the frame still counts as complete.
    schema.push_back(point("4", "mode", "enum", 0, 0, 0, { "a", "b", "c" }));
    struct Case {
        const char* payload;
        // An empty object differs from nullptr: the frame was accepted but held no usable point,
        // as with the string bytes c328, which are not valid UTF-8. When an id occurs twice the
        // later record wins, so point 1 sent as 01 and then 00 reads false.
        const char* dps; // JSON, or nullptr when the payload is dropped
        // True when decoding stopped at a record it could not finish, with the points before it
        // kept. In 05 05 02 01 the length promises two bytes and one is there; type 07 is unknown,
        // so its size cannot be told and nothing after it can be located.
        bool cutShort;
    } cases[] = {
        { "01010101", R"({"1":true})", false },
        { "010202 0000012c", R"({"2":300})", false },
        { "010302ffffffff", R"({"3":-1})", false },
        { "010302fffffffb", R"({"3":-5})", false },
        { "01040405", R"({})", false },
        { "01040401", R"({"4":"b"})", false },
        { "01090002aabb", R"({"9":"aabb"})", false },
        { "010803026162", R"({"8":"ab"})", false },
        { "01080302c328", R"({})", false },
        { "010505020102", R"({"5":258})", false },
        { "010505020101 010101", R"({"5":257,"1":true})", false },
        { "01010101 0505020 1", R"({"1":true})", true },
        { "01010101 090700", R"({"1":true})", true },
        { "01010101 0302000001", R"({"1":true})", true },
        { "01010101 010100", R"({"1":false})", false },
        { "0119000614329f68e8e8", R"({"25":"0132320101680 3e803e800000000"})", false },
        { "011b0004cf68e8e8", R"({"27":"1016803e803e800000000"})", false },
        { "0101", nullptr, false },
        { "02010101", nullptr, false },
        { "", nullptr, false },
    };
    for (const auto& c : cases) {
        std::string text = c.payload;
        std::erase(text, ' ');
        auto decoded = JVSIGMeshVendorFrame::decode(hx(text), schema);
        if (!c.dps) {
            EXPECT_FALSE(decoded) << c.payload;
            continue;
        }
        ASSERT_TRUE(decoded) << c.payload;
        std::string expected = c.dps;
        // The spaces in the expected texts are there for reading. This strips them inside JSON
        // strings too, so no case can expect a value that contains a space.
        std::erase(expected, ' ');
        EXPECT_EQ(decoded->dps, *Value::fromJSON(expected)) << c.payload << " gave " << decoded->dps.toJSON();
        EXPECT_EQ(decoded->cutShort, c.cutShort) << c.payload;
    }
}

// Sends signed values through the encoder and back. They travel as four bytes in two's complement,
// -300 being fffffed4, so a decoder that forgot the sign would give 4294966996.
TEST(SigMeshVendorFrameTest, NegativeValuesRoundTrip)
{
    auto schema = point("3", "a", "value");
    // The two limits of a 32-bit integer are included because they are the last values the encoder
    // accepts; one step past either is an error in the table above.
    for (std::int64_t v : { std::int64_t(-1), std::int64_t(-300), std::int64_t(std::numeric_limits<std::int32_t>::min()),
             std::int64_t(0), std::int64_t(std::numeric_limits<std::int32_t>::max()) }) {
        auto record = JVSIGMeshVendorFrame::encodeRecord(schema, Value(v));
        ASSERT_TRUE(record);
        // encodeRecord gives a bare record, and decode expects the frame byte in front of it.
        Bytes frame { 0x01 };
        frame.insert(frame.end(), record->begin(), record->end());
        auto decoded = JVSIGMeshVendorFrame::decode(frame, { schema });
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->dps["3"].intValue(), v);
    }
}

// Brightness maps 0 to max onto 1 to 65535 and rounds up: 10 of 1000 is 655.35 and becomes 656.
// Temperature maps min to max onto 800 to 20000 K, so 500 of 0-1000 is 800 + 0.5 * 19200 = 10400.
// Input outside the range is clamped to its nearest end.
TEST(SigMeshLightMathTest, ScalingsBothWays)
{
    JarvoSmartSchemaPropertyModel bright;
    bright.max = 1000;
    JarvoSmartSchemaPropertyModel temp;
    temp.min = 0;
    temp.max = 1000;
    // A minimum other than zero shows whether the way back adds it: 800 K must read 25 here, not
    // 0.
    JarvoSmartSchemaPropertyModel narrow;
    narrow.min = 25;
    narrow.max = 255;
    struct ToState {
        const char* name;
        Result<std::uint16_t> got;
        std::uint16_t want;
    } sets[] = {
        { "brightness 0 is the lowest lightness", JVSIGMeshLightMath::lightnessFromBright(0, bright), 1 },
        { "brightness at maximum", JVSIGMeshLightMath::lightnessFromBright(1000, bright), 65535 },
        { "brightness 10 of 1000", JVSIGMeshLightMath::lightnessFromBright(10, bright), 656 },
        { "brightness above maximum", JVSIGMeshLightMath::lightnessFromBright(5000, bright), 65535 },
        { "temperature at minimum", JVSIGMeshLightMath::kelvinFromTemp(0, temp), 800 },
        { "temperature at maximum", JVSIGMeshLightMath::kelvinFromTemp(1000, temp), 20000 },
        { "temperature 500 of 0-1000", JVSIGMeshLightMath::kelvinFromTemp(500, temp), 10400 },
        { "temperature below range", JVSIGMeshLightMath::kelvinFromTemp(-50, temp), 800 },
    };
    for (const auto& c : sets) {
        ASSERT_TRUE(c.got) << c.name;
        EXPECT_EQ(*c.got, c.want) << c.name;
    }
    JarvoSmartSchemaPropertyModel flat;
    // With min equal to max there is no span to scale over, so the conversion has to report an
    // error instead of a temperature.
    flat.min = flat.max = 100;
    EXPECT_FALSE(JVSIGMeshLightMath::kelvinFromTemp(100, flat)) << "a range without width";
    EXPECT_FALSE(JVSIGMeshLightMath::lightnessFromBright(1, JarvoSmartSchemaPropertyModel {})) << "no maximum";

    // The way back is not an exact mirror at the bottom. Brightness 0 is sent as lightness 1, yet
    // lightness 0 reads as brightness 0.
    struct ToPoint {
        const char* name;
        std::int64_t got;
        std::int64_t want;
    } reports[] = {
        { "lightness 65535", JVSIGMeshLightMath::brightFromLightness(65535, bright), 1000 },
        { "lightness 0", JVSIGMeshLightMath::brightFromLightness(0, bright), 0 },
        { "800 K on 25-255", JVSIGMeshLightMath::tempFromKelvin(800, narrow), 25 },
        { "20000 K on 25-255", JVSIGMeshLightMath::tempFromKelvin(20000, narrow), 255 },
        { "10400 K on 0-1000", JVSIGMeshLightMath::tempFromKelvin(10400, temp), 500 },
    };
    for (const auto& c : reports)
        EXPECT_EQ(c.got, c.want) << c.name;
}

// The text is twelve hex digits: hue in degrees, then saturation and value in thousandths, four
// digits apiece. HSL spreads its three parts over 0 to 65535. For 007801f401f4 the hue is 120 of
// 360, giving 21845. Saturation and value are both 0.5, so lightness is 0.5 * (1 - 0.25) = 0.375,
// or 24576, and the HSL saturation is 0.125 / 0.375, or 21845.
TEST(SigMeshLightMathTest, ColourBetweenHSVTextAndHSL)
{
    struct Case {
        const char* text;
        JVSIGMeshLightMath::HSL hsl;
    } toHSL[] = {
        { "00f003e803e8", { 43690, 65535, 32768 } },
        { "007801f401f4", { 21845, 21845, 24576 } },
        { "007803e80000", { 21845, 0, 1 } },
        { "000000000000", { 0, 0, 1 } },
    };
    // Black keeps its hue but loses its saturation, and its lightness is 1 rather than 0, the same
    // floor brightness has.
    for (const auto& c : toHSL) {
        auto hsl = JVSIGMeshLightMath::hslFromColourText(c.text);
        ASSERT_TRUE(hsl) << c.text;
        EXPECT_EQ(hsl->hue, c.hsl.hue) << c.text;
        EXPECT_EQ(hsl->saturation, c.hsl.saturation) << c.text;
        EXPECT_EQ(hsl->lightness, c.hsl.lightness) << c.text;
    }
    // One digit short, one digit long, and the right length with letters that are not hex.
    for (const char* bad : { "00f003e803e", "00f003e803e80", "zzf003e803e8" })
        EXPECT_FALSE(JVSIGMeshLightMath::hslFromColourText(bad)) << bad;

    // Hue is cut, not rounded, on the way back: 12345 * 360 / 65535 is 67.8 and is written 0043,
    // which is 67. At lightness 0 the saturation is written as zero whatever came in.
    struct Back {
        JVSIGMeshLightMath::HSL hsl;
        const char* text;
    } toText[] = {
        { { 0, 0, 65535 }, "0000000003e8" },
        { { 12345, 40000, 0 }, "004300000000" },
    };
    for (const auto& c : toText)
        EXPECT_EQ(JVSIGMeshLightMath::colourTextFromHSL(c.hsl), c.text);
}

TEST(SigMeshLightMathTest, ModesSwitchElementsAndModels)
{
    // The first entry spells out std::pair because the braced entries after it cannot fix the
    // list's type themselves. An unknown mode falls back to 0, which is white.
    for (auto [text, number] : { std::pair { "white", 0 }, { "colour", 1 }, { "scene", 2 }, { "music", 3 }, { "disco", 0 } })
        EXPECT_EQ(JVSIGMeshLightMath::modeNumber(text), number) << text;
    for (auto [number, text] : { std::pair { 0, "white" }, { 1, "colour" }, { 3, "music" }, { 4, "white" } })
        EXPECT_EQ(JVSIGMeshLightMath::modeText(std::uint8_t(number)), text);

    // The offset is added to the node's address to reach the element of that switch, so switch_1
    // and switch_led share the first one. A single digit from 1 to 8 is accepted; the loop below
    // holds the near misses.
    for (auto [code, offset] : { std::pair { "switch_led", 0 }, { "switch_1", 0 }, { "switch_2", 1 }, { "switch_8", 7 } })
        EXPECT_EQ(JVSIGMeshLightMath::switchOffset(code), offset) << code;
    for (const char* code : { "switch_9", "switch_0", "switch", "switch_10", "bright_value" })
        EXPECT_FALSE(JVSIGMeshLightMath::switchOffset(code)) << code;

    // This answer picks the road a plan takes: 1120 goes by vendor frames and 1100 by standard
    // messages. A code that is too short counts as standard.
    for (auto [pcc, vendor] : { std::pair { "1120", true }, { "1100", false }, { "112", false }, { "", false } })
        EXPECT_EQ(JVSIGMeshLightMath::needUseVendor(pcc), vendor) << pcc;
    // The two counts differ on purpose of the cases: 2301 has one element for groups but three for
    // switches, and 1100 has one for groups but none for switches.
    for (auto [pcc, count] : { std::pair { "2300", 3 }, { "2000", 0 }, { "2301", 1 }, { "1100", 1 }, { "230", 1 } })
        EXPECT_EQ(JVSIGMeshLightMath::groupElementCount(pcc), count) << pcc;
    for (auto [pcc, count] : { std::pair { "2300", 3 }, { "2301", 3 }, { "2000", 0 }, { "2x00", 0 }, { "1100", 0 }, { "", 0 } })
        EXPECT_EQ(JVSIGMeshLightMath::switchElementCount(pcc), count) << pcc;

    // Joins the model ids with a space after each, the last included, which is why the expected
    // texts end in one.
    auto models = [](const std::string& pcc, std::uint16_t address) {
        std::string out;
        for (const Bytes& m : JVSIGMeshLightMath::appModels(pcc, address))
            out += hexEncode(m) + " ";
        return out;
    };
    // The address matters as well as the product code: 0100 carries the vendor model 07d00004 and
    // its neighbour 0101 does not.
    EXPECT_EQ(models("1100", 0x0100), "1000 07d00004 1300 1303 1306 1307 ");
    EXPECT_EQ(models("1100", 0x0101), "1000 1300 1303 1306 1307 ");
    EXPECT_EQ(models("2300", 0x0108), "1000 07d00004 ");
    EXPECT_EQ(models("230", 0x0108), "1000 ");
}

// Standard points become model messages with a TID and their numbers in little-endian order.
// Brightness 10 is 656, or 0290, and is sent as 9002. A colour goes as lightness, hue, saturation:
// 0080 aaaa ffff. The remaining points travel under c9d007, or cad007 when unacknowledged, without
// a TID.
TEST(SigMeshPublishPlanTest, StandardRoadSendsModelMessagesAndOtherPointsAsTheirOwnFrames)
{
    auto schema = lightSchema();
    // Switches besides the first check that the destination moves: switch_8 at 0100 goes to 0107,
    // and switch_3 at 000a to 000c, which is a hex sum.
    schema.push_back(point("1", "switch_1", "bool"));
    schema.push_back(point("8", "switch_8", "bool"));
    schema.push_back(point("3", "switch_3", "bool"));
    struct Case {
        const char* name;
        const char* destination;
        Value dps;
        bool unack;
        std::vector<std::string> sends;
    } cases[] = {
        { "switch on", "0100", Value::dict({ { "20", true } }), false, { "0100:8202:01+tid" } },
        { "switch off unacknowledged", "0100", Value::dict({ { "20", false } }), true, { "0100:8203:00+tid" } },
        { "switch_8 is the eighth element", "0100", Value::dict({ { "8", true } }), false, { "0107:8202:01+tid" } },
        { "switch_3 at 000a", "000a", Value::dict({ { "3", true } }), false, { "000c:8202:01+tid" } },
        { "brightness", "0100", Value::dict({ { "22", 10 } }), false, { "0100:824c:9002+tid" } },
        { "temperature", "0100", Value::dict({ { "23", 500 } }), false, { "0100:8264:a0280000+tid" } },
        { "colour", "0100", Value::dict({ { "24", "00f003e803e8" } }), false, { "0100:8276:0080aaaaffff+tid" } },
        { "mode", "0100", Value::dict({ { "21", "colour" } }), false, { "0100:c9d007:01" } },
        { "two other points, two frames in schema order", "0100",
            Value::dict({ { "28", 300 }, { "26", 60 } }), false,
            { "0100:c9d007:011a02" "0000003c", "0100:c9d007:011c0502012c" } },
        { "scene packed as raw", "0100", Value::dict({ { "25", "013232010168" "03e803e8" "00000000" } }), true,
            { "0100:cad007:0119000614329f68e8e8" } },
        { "music packed as raw", "0100", Value::dict({ { "27", "1016803e803e8" } }), false,
            { "0100:c9d007:011b0004cf68e8e8" } },
        { "nothing to do", "0100", Value::dict({}), false, {} },
    };
    for (const auto& c : cases) {
        // Product code 1100 selects the standard road. An empty change is a success with no sends,
        // not an error.
        auto sends = JVSIGMeshPublishService::plan(c.destination, "1100", schema, c.dps, c.unack);
        ASSERT_TRUE(sends) << c.name << ": " << sends.error().description();
        EXPECT_EQ(describeAll(*sends), c.sends) << c.name;
    }
}

// The vendor road puts the whole change into one frame: 01, then 01 01 01 for the switch, 03 02
// 0000012c for the countdown and 05 05 02 012c for the bitmap.
TEST(SigMeshPublishPlanTest, VendorRoadPacksOneFrameAndAsksForNulls)
{
    std::vector<JarvoSmartSchemaModel> schema { point("1", "switch_led", "bool"), point("3", "countdown", "value", 0, 1000),
        point("5", "flags", "bitmap", 0, 0, 16), point("20", "mode", "enum", 0, 0, 0, { "a" }) };
    auto sends = JVSIGMeshPublishService::plan("0100", "1120", schema,
        Value::dict({ { "1", true }, { "3", 300 }, { "5", 300 } }), false);
    ASSERT_TRUE(sends);
    EXPECT_EQ(describeAll(*sends), std::vector<std::string> { "0100:c9d007:01010101030200" "00012c05050201" "2c" });

    // A null asks for the point's state instead of setting it. The query frame is 01, the number
    // of ids and the ids, so points 1 and 20 give 01 02 01 14.
    sends = JVSIGMeshPublishService::plan("0100", "1120", schema,
        Value::dict({ { "1", Value::null() }, { "20", Value::null() } }), false);
    ASSERT_TRUE(sends);
    EXPECT_EQ(describeAll(*sends), std::vector<std::string> { "0100:ccd007:01020114" }) << "a query alone";

    // NaN is treated like null. The query keeps its opcode ccd007 although the change is
    // unacknowledged; that flag moves just the setting frame to cad007.
    sends = JVSIGMeshPublishService::plan("c010", "1120", schema,
        Value::dict({ { "3", std::nan("") }, { "1", false } }), true);
    ASSERT_TRUE(sends);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(describeAll(*sends), (std::vector<std::string> { "c010:ccd007:010103", "c010:cad007:01010100" }))
        << "the query goes first";

    // Id 0 is allowed in a query, though a record with that id cannot be encoded.
    auto query = JVSIGMeshPublishService::planQuery({ "0" }, "0100", "1120");
    ASSERT_TRUE(query);
    EXPECT_EQ(describeAll(*query), std::vector<std::string> { "0100:ccd007:010100" });
    query = JVSIGMeshPublishService::planQuery({ "1" }, "0100", "1100");
    ASSERT_TRUE(query);
    EXPECT_TRUE(query->empty()) << "no query on the standard road";
}

// Several cases pair a valid switch with a point that fails. The result must be an error without
// sends, so a home is not left with half a change applied.
TEST(SigMeshPublishPlanTest, APointThatDoesNotFitFailsTheWholeChange)
{
    auto schema = lightSchema();
    struct Case {
        const char* name;
        const char* pcc;
        const char* destination;
        Value dps;
        // A point missing from the schema has its own code; bad values and bad addresses share
        // InvalidArgument. Null belongs to the latter on the standard road, which has no query to
        // turn it into.
        long code;
    } cases[] = {
        { "not in the schema", "1100", "0100", Value::dict({ { "20", true }, { "99", 1 } }), MeshErrors::UnsupportedDataPoint },
        { "colour of 11 digits", "1100", "0100", Value::dict({ { "20", true }, { "24", "00f003e803e" } }), MeshErrors::InvalidArgument },
        { "colour of 13 digits", "1100", "0100", Value::dict({ { "24", "00f003e803e80" } }), MeshErrors::InvalidArgument },
        { "brightness as text", "1100", "0100", Value::dict({ { "22", "high" } }), MeshErrors::InvalidArgument },
        { "null on the standard road", "1100", "0100", Value::dict({ { "22", Value::null() } }), MeshErrors::InvalidArgument },
        { "bitmap over its width", "1120", "0100", Value::dict({ { "20", true }, { "28", 70000 } }), MeshErrors::InvalidArgument },
        { "a short scene", "1100", "0100", Value::dict({ { "25", "0132" } }), MeshErrors::InvalidArgument },
        { "no address", "1100", "", Value::dict({ { "20", true } }), MeshErrors::InvalidArgument },
        { "address 0000", "1100", "0000", Value::dict({ { "20", true } }), MeshErrors::InvalidArgument },
    };
    for (const auto& c : cases) {
        auto sends = JVSIGMeshPublishService::plan(c.destination, c.pcc, schema, c.dps, false);
        ASSERT_FALSE(sends) << c.name;
        EXPECT_EQ(sends.error().code(), c.code) << c.name;
    }
}

// A scene is a two-digit number followed by units of 26 digits: three header bytes, six bytes of
// colour and four of white. It packs into two header bytes and four per unit, so one unit takes 6
// bytes and two take 10.
TEST(SigMeshSceneCompressTest, ScenesAndMusicPackAndUnpack)
{
    struct Case {
        const char* text;
        const char* packed;
        // Packing loses detail. The scene with headers 050702 and 080903 comes back with 070702 in
        // both units: one header is stored, and its second byte stands for the first two.
        const char* unpacked;
    } scenes[] = {
        { "0132320101680 3e803e800000000", "14329f68e8e8", "0132320101680 3e803e800000000" },
        { "0100000000000000000003e801f4", "1000 0de8f400", "0100000000000000000003e801f4" },
        { "01 050702 000000000000 03e801f4 080903 016803e803e8 00000000", "1807 0de8f400 9f68e8e8",
            "01 070702 000000000000 03e801f4 070702 016803e803e8 00000000" },
        { "0a32320101680 3e803e80000000", "a432", "10" },
    };
    // In the last scene the unit is one digit short of 26, so just the header a432 is packed, and
    // unpacking gives the number without a unit.
    for (const auto& c : scenes) {
        std::string text = c.text, packed = c.packed, unpacked = c.unpacked;
        std::erase(text, ' ');
        std::erase(packed, ' ');
        std::erase(unpacked, ' ');
        auto got = JVSIGMeshSceneCompressUtil::compressScene(text);
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(hexEncode(*got), packed) << text;
        EXPECT_EQ(JVSIGMeshSceneCompressUtil::decompressScene(*got), unpacked) << text;
    }
    // Seven digits do not fill the header of number and three bytes, and one packed byte does not
    // fill the packed header of two.
    EXPECT_FALSE(JVSIGMeshSceneCompressUtil::compressScene("0132320"));
    EXPECT_FALSE(JVSIGMeshSceneCompressUtil::compressScene("zz323201"));
    EXPECT_FALSE(JVSIGMeshSceneCompressUtil::decompressScene(hx("14")));

    // Music is one digit and three groups of four, 13 digits in total, and packs into four bytes.
    // Unpacking appends eight zeros for the white part, giving 21 digits, so the text does not
    // return in the length it had.
    auto music = JVSIGMeshSceneCompressUtil::compressMusic("1016803e803e8");
    ASSERT_TRUE(music);
    EXPECT_EQ(hexEncode(*music), "cf68e8e8");
    EXPECT_EQ(JVSIGMeshSceneCompressUtil::decompressMusic(*music), "1016803e803e800000000");
    EXPECT_EQ(hexEncode(*JVSIGMeshSceneCompressUtil::compressMusic("0000a0000000f03e80064")), "000a000f") << "the tail is ignored";
    EXPECT_FALSE(JVSIGMeshSceneCompressUtil::compressMusic("1016803e803e"));
    EXPECT_FALSE(JVSIGMeshSceneCompressUtil::decompressMusic(hx("cf68e8")));
}
