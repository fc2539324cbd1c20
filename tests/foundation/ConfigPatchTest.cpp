#include <gtest/gtest.h>

#include "foundation/config/JVConfigDiffPatcher.h"
#include "foundation/config/JVConfigObject.h"
#include "foundation/config/JVConfigRemoteFetcher.h"
#include "foundation/config/JVConfigUsage.h"
#include "foundation/helpers/JVBundleInfo.h"

// Declarations this test program adds to the usage table.
JV_CONFIG_USAGE("testgroup", "declared");
JV_CONFIG_USAGE("testgroup", "declared");

namespace {

Value json(const char* text) { return Value::fromJSON(text).value(); }

JVConfigPatch patch(const char* module, bool full, const char* data, std::int64_t version = 2)
{
    JVConfigPatch p;
    p.setModule(module);
    p.isFull = full;
    p.version = version;
    if (data)
        p.setData(data);
    return p;
}

} // namespace

TEST(ConfigPatchTest, ApplyingPatches)
{
    const Value current = json(R"({"a":"1","b":"2","c":"3"})");
    struct Case {
        const char* what;
        JVConfigPatch patch;
        Value current;
        bool recordExpected;
        Value expected;
    };
    const Case cases[] = {
        { "full replaces everything", patch("s:g:n", true, R"({"x":"9"})"), current, true, json(R"({"x":"9"})") },
        { "insert, change, delete", patch("s:g:n", false, R"({"i":{"d":"4"},"c":{"a":"10"},"d":{"b":""}})"), current,
            true, json(R"({"a":"10","c":"3","d":"4"})") },
        { "only c", patch("s:g:n", false, R"({"c":{"c":"30"}})"), current, true, json(R"({"a":"1","b":"2","c":"30"})") },
        { "c wins over i", patch("s:g:n", false, R"({"i":{"k":"i"},"c":{"k":"c"}})"), Value(), true,
            json(R"({"k":"c"})") },
        { "deleting an absent key", patch("s:g:n", false, R"({"d":{"zz":1}})"), current, true, current },
        { "incremental on no data", patch("s:g:n", false, R"({"i":{"a":"1"},"c":{"b":"2"},"d":{"a":0}})"), Value(),
            true, json(R"({"b":"2"})") },
        { "members that are not objects count as empty", patch("s:g:n", false, R"({"i":[1],"c":"x"})"), current, true,
            current },
        { "full patch that does not parse gives no data", patch("s:g:n", true, "{broken"), current, true, Value() },
        { "incremental patch that does not parse keeps the data", patch("s:g:n", false, "{broken"), current, true,
            current },
        { "a module of two parts gives no address", patch("mosaiq:config", true, R"({"x":"1"})"), current, false,
            json(R"({"x":"1"})") },
    };
    for (const auto& c : cases) {
        Value next;
        auto record = JVConfigDiffPatcher::applyPatch(c.patch, c.current, next);
        EXPECT_EQ(record.has_value(), c.recordExpected) << c.what;
        EXPECT_EQ(next, c.expected) << c.what << ": " << next.toJSON();
        if (record) {
            EXPECT_EQ(record->group, "g") << c.what;
            EXPECT_EQ(record->version, 2) << c.what;
        }
    }
}

TEST(ConfigPatchTest, PatchFieldsFromTheReply)
{
    auto p = JVConfigPatch::fromJSON(json(R"({"module":"jarvoclient:mosaiq:config","id":"d-7","version":7,
        "appVersion":"3.1.0","isFull":true,"scope":"other","appId":"9","data":"{\"wait\":\"600\"}"})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->group, "mosaiq");
    EXPECT_EQ(p->name, "config");
    EXPECT_EQ(p->dataId, "d-7");
    EXPECT_TRUE(p->isFull);
    EXPECT_EQ(p->patchData(), json(R"({"wait":"600"})"));
    Value next;
    auto r = JVConfigDiffPatcher::applyPatch(*p, Value(), next);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->scope, "jarvoclient") << "the patch's scope is not carried";
    EXPECT_EQ(r->appVersion, "3.1.0");

    JVConfigPatch q;
    q.setData("[1,2]");
    EXPECT_TRUE(q.patchData().isNil()) << "only an object becomes patch data";
    q.setData("\"text\"");
    EXPECT_TRUE(q.patchData().isNil());
    q.setModule("a:b:c:d");
    EXPECT_FALSE(q.group);
}

TEST(ConfigFetchTest, RequestParameters)
{
    auto held = *JVConfigMetaData::createMetaDataWithGroup("mosaiq", "config", 4, "d-4", "3.2.0");
    held.appId = "1001";
    auto fresh = *JVConfigMetaData::createMetaDataWithGroup("activator", "guide", 0, std::nullopt, "3.2.0");
    fresh.appId = "1001";
    auto noAppId = *JVConfigMetaData::createMetaDataWithGroup("hybrid", "config", 0, std::nullopt, "3.2.0");
    noAppId.appId.reset();

    Value params = JVConfigRemoteFetcher::requestParameters({ held, noAppId, fresh });
    EXPECT_EQ(params, json(R"({"input":[
        {"type":"ios","appVersion":"3.2.0","appId":"1001","module":"jarvoclient:mosaiq:config","lastId":"d-4",
         "lastGmtModified":0,"lastVersion":4},
        {"type":"ios","appVersion":"3.2.0","appId":"1001","module":"jarvoclient:activator:guide","lastId":"",
         "lastGmtModified":0,"lastVersion":0}]})"));
    EXPECT_EQ(JVConfigRemoteFetcher::requestParameters({ noAppId }), json(R"({"input":[]})"))
        << "the request still goes out with an empty input";
}

TEST(ConfigFetchTest, RepliesToPatches)
{
    struct Case {
        const char* what;
        Value reply;
        std::size_t patches;
    };
    const Case cases[] = {
        { "an array", json("[1,2]"), 0 },
        { "no output", json(R"({"other":1})"), 0 },
        { "output not an array", json(R"({"output":{"a":1}})"), 0 },
        { "entries that are not objects are skipped",
            json(R"({"output":[1,{"module":"s:g:n","data":"{}"},"x",{"module":"s:g:m"}]})"), 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVConfigRemoteFetcher::patchesFromResult(c.reply).size(), c.patches) << c.what;
}

TEST(ConfigValueTest, ConversionTable)
{
    const Value def = Value("default");
    auto model = JVConfigValueClass::model([](const Value& j) { return j["name"].isString() ? j["name"] : Value(); });
    struct Case {
        const char* what;
        Value raw;
        JVConfigValueClass cls;
        Value expected;
    };
    const Case cases[] = {
        { "TRUE", Value("TRUE"), JVConfigValueClass::number(), Value(true) },
        { "false", Value("false"), JVConfigValueClass::number(), Value(false) },
        { "1.5", Value("1.5"), JVConfigValueClass::number(), Value(1.5) },
        { "12abc", Value("12abc"), JVConfigValueClass::number(), Value(12) },
        { "abc", Value("abc"), JVConfigValueClass::number(), Value(0) },
        { "a JSON number is not text", Value(5), JVConfigValueClass::number(), def },
        { "nothing", Value(), JVConfigValueClass::string(), def },
        { "text", Value("x y"), JVConfigValueClass::string(), Value("x y") },
        { "dictionary", Value(R"({"a":1})"), JVConfigValueClass::dictionary(), json(R"({"a":1})") },
        { "invalid JSON", Value("{a"), JVConfigValueClass::dictionary(), def },
        { "array for a dictionary", Value("[1]"), JVConfigValueClass::dictionary(), def },
        { "array", Value("[1]"), JVConfigValueClass::array(), json("[1]") },
        { "model", Value(R"({"name":"m"})"), model, Value("m") },
        { "model mapper gives nothing", Value(R"({"other":1})"), model, def },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVConfigObject::convertConfigValue(c.raw, c.cls, def), c.expected) << c.what;
}

TEST(ConfigUsageTest, EntriesToRecords)
{
    auto records = JVConfigUsage::recordsFromEntries({ "activator:guide", "nocolon", "a:b:c", "mosaiq:config",
        "activator:guide" });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].group, "activator");
    EXPECT_EQ(records[0].name, "guide");
    EXPECT_EQ(records[0].version, 0);
    EXPECT_FALSE(records[0].dataId);
    EXPECT_EQ(records[0].appVersion, JV_AppVersion());
    EXPECT_EQ(records[1].name, "config");
}

TEST(ConfigUsageTest, TheSectionGathersEveryLinkedDeclaration)
{
    auto entries = JVConfigUsage::sectionEntries();
    auto has = [&](const char* text) { return std::count(entries.begin(), entries.end(), text); };
    EXPECT_EQ(has("testgroup:declared"), 2) << "both declarations are in the table";
    EXPECT_EQ(has("mosaiq:tracker"), 1) << "the hub's own";
    EXPECT_EQ(has("mosaiq:config"), 1);
    const auto& records = JVConfigUsage::userConfigUsage();
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.group == "testgroup"; }), 1)
        << "identical texts count once";
    EXPECT_EQ(&records, &JVConfigUsage::userConfigUsage()) << "read once";
}
