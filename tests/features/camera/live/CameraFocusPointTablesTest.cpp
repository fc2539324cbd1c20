// Memory points as the camera and the cloud speak them: the command texts
// of data point 178, the refusals in the camera's answers, the cloud's
// records and their order.

#include <gtest/gtest.h>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "features/camera/live/ptz/JVCameraFocusPointNameDialog.h"
#include "features/camera/live/ptz/JVCameraFocusPointModel.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/AppResources.h"

namespace {
// Fills in only the two ids that a delete command carries; the other fields keep their defaults.
JVCameraFocusPointModel point(std::string pointId, std::string mpId)
{
    JVCameraFocusPointModel p;
    p.pointId = std::move(pointId);
    p.mpId = std::move(mpId);
    return p;
}
} // namespace

TEST(CameraFocusPointTables, CommandTextsAreCompactJSONOfTheirType)
{
    // In a delete text the pointId travels under the key devId, and num repeats the number of
    // sets, so two points give num 2. The sets keep the order in which the points were passed.
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        { JVCameraFocusPointCommand::addText("Door"), R"({"type":1,"data":{"name":"Door"}})" },
        { JVCameraFocusPointCommand::addText("Flur \"Süd\""), R"({"type":1,"data":{"name":"Flur \"Süd\""}})" },
        { JVCameraFocusPointCommand::goToText("10"), R"({"type":3,"data":{"mpId":"10"}})" },
        { JVCameraFocusPointCommand::deleteText({ point("12", "3"), point("40", "1") }),
            R"({"type":2,"data":{"num":2,"sets":[{"devId":"12","mpId":"3"},{"devId":"40","mpId":"1"}]}})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compact: no space after a colon or a comma.
        EXPECT_EQ(c.text.find("\": "), std::string::npos);
        // Neither name used above holds a comma followed by a space, so a hit here can only come
        // from a separator.
        EXPECT_EQ(c.text.find(", "), std::string::npos);
        // Both sides are compared as parsed values, not byte for byte, which is why the spacing
        // needs the two checks above.
        EXPECT_EQ(Value::fromJSON(c.text).value_or(Value()), Value::fromJSON(c.expected).value_or(Value()));
    }
    // "type" and "num" travel as numbers, ids as texts.
    Value del = Value::fromJSON(JVCameraFocusPointCommand::deleteText({ point("7", "2") })).value_or(Value());
    EXPECT_TRUE(del["type"].isInteger());
    EXPECT_TRUE(del["data"]["num"].isInteger());
    EXPECT_TRUE(del["data"]["sets"][0]["mpId"].isString());
}

TEST(CameraFocusPointTables, AnswersCarryARefusalFrom10001On)
{
    testsupport::ScopedAppTexts texts;
    // code is empty where the answer carries no refusal, and message is then null and never read.
    // The limit lies between 10000, which is no refusal, and 10001, which is one. A code sent as
    // text ("10003") counts like a number, and 10004 is still a refusal but gets only the general
    // wording. Answers without data, without an error, or of another JSON kind yield no refusal.
    struct Case {
        Value answer;
        std::optional<long> code;
        const char* message;
    } cases[] = {
        { Value(R"({"type":1,"data":{"error":10000}})"), std::nullopt, nullptr },
        { Value(R"({"type":1,"data":{"error":0,"mpId":"4"}})"), std::nullopt, nullptr },
        { Value(R"({"type":1,"data":{"error":10001}})"), 10001, "The camera holds as many memory points as it can" },
        { Value(R"({"type":1,"data":{"error":10002}})"), 10002, "Memory points cannot change while the camera cruises" },
        { Value(R"({"type":2,"data":{"error":"10003"}})"), 10003, "Too many memory points to delete at once" },
        { Value(R"({"type":2,"data":{"error":10004}})"), 10004, "Failed" },
        { Value("not json at all"), std::nullopt, nullptr },
        { Value(R"({"type":1})"), std::nullopt, nullptr },
        { Value(R"({"data":{}})"), std::nullopt, nullptr },
        { Value(R"([1,2])"), std::nullopt, nullptr },
        { Value(true), std::nullopt, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toJSON());
        auto error = JVCameraFocusPointCommand::onFocusPointResponse(c.answer);
        // This has to stop the test on a mismatch: once both sides agree, a present error means
        // that c.code is present too and may be dereferenced below.
        ASSERT_EQ(error.has_value(), c.code.has_value());
        if (!error)
            continue;
        EXPECT_EQ(error->code(), *c.code);
        EXPECT_EQ(error->message(), c.message);
    }
}

TEST(CameraFocusPointTables, CloudRecordsMapIdAndNestedKeyAndSortAsText)
{
    // The first record has numbers for id and mpId, which must come out as the texts "12" and "3".
    // "junk" is no record and is skipped, so four entries give three points.
    Value list = Value::fromJSON(R"([
        {"id": 12, "devId": "cam", "mpId": 3, "name": "Door", "pic": "https://x/p.jpg", "pos": "1,2",
         "encryption": {"key": "abc123"}},
        {"id": "13", "devId": "cam", "mpId": "10", "name": "Gate", "pic": "", "pos": ""},
        "junk",
        {"id": "14", "devId": "cam", "mpId": "2", "name": "Shed"}
    ])").value_or(Value());
    auto points = JVCameraFocusPointModel::modelsWithDictArray(list);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].pointId, "12");
    EXPECT_EQ(points[0].mpId, "3");
    EXPECT_EQ(points[0].encryption, "abc123");
    EXPECT_EQ(points[0].pic, "https://x/p.jpg");
    // The second record has no encryption object; its key is left empty and the record is kept.
    EXPECT_EQ(points[1].encryption, "");
    // The order is that of text, not of numbers: "10" comes before "2" because the character 1
    // sorts before 2. A numeric sort would give 2, 3, 10.
    JVCameraFocusPointModel::sortByMpId(points);
    std::vector<std::string> order;
    for (const auto& p : points)
        order.push_back(p.mpId);
    EXPECT_EQ(order, (std::vector<std::string> { "10", "2", "3" }));
}

TEST(CameraFocusPointTables, DirectionCodesBecomeThePointsValues)
{
    // Only the single codes 1, 2, 4 and 8 have a direction. An unknown code (16), none (0) or two
    // combined (3 = 1 + 2) falls back to "0", the same text that code 4 gives.
    struct Case {
        unsigned code;
        const char* value;
    } cases[] = { { 1, "2" }, { 2, "6" }, { 4, "0" }, { 8, "4" }, { 16, "0" }, { 0, "0" }, { 3, "0" } };
    for (const auto& c : cases)
        EXPECT_STREQ(JVCameraPresenter::ptzValueOfDirection(c.code), c.value) << c.code;
}

TEST(CameraFocusPointTables, NamesOfOneToTenCharactersPassAndReportsOfGoToChangeNoList)
{
    // An empty refusal means that the name passes. Length is counted in UTF-16 units and not in
    // bytes: the ten Chinese characters take 30 bytes and pass, while "Gate " with three emoji
    // makes 11 units and is refused. Malformed UTF-8, such as a lead byte with nothing after it,
    // gets the same refusal as an empty name.
    struct Name {
        std::string name;
        std::optional<std::string> refusal;
    } names[] = {
        { "", "ipc_memory_point_name_is_null" },
        { "Gate", std::nullopt },
        { "0123456789", std::nullopt },
        { "01234567890", "ipc_memory_point_name_length_limit" },
        { "Tür am Hof", std::nullopt },               // ü is one unit
        { "门口的收藏点位置一二", std::nullopt },     // ten characters
        { "Gate \xF0\x9F\x9A\xAA\xF0\x9F\x9A\xAA\xF0\x9F\x9A\xAA", "ipc_memory_point_name_length_limit" }, // 5 + 3 × 2 units
        // Bytes that are no text would count as a short name and reach the camera.
        { "S{" + std::string(40, '\x96') + "}", "ipc_memory_point_name_is_null" },
        { "Gate\xC3", "ipc_memory_point_name_is_null" },
    };
    for (const auto& n : names)
        EXPECT_EQ(JVCameraFocusPointNameDialog::refusalOfName(n.name), n.refusal) << n.name;

    // The report is keyed by data point number and holds the camera's answer as JSON text. Types 1
    // and 2, add and delete, change the list, also when the type comes as the text "2". Type 3
    // only moves the camera. A missing type, unreadable text, an array or another data point
    // counts as no change.
    struct Report {
        Value userInfo;
        bool changes;
    } reports[] = {
        { Value::dict({ { "178", R"({"type":1,"data":{"error":0}})" } }), true },
        { Value::dict({ { "178", R"({"type":2,"data":{}})" } }), true },
        { Value::dict({ { "178", R"({"type":"2"})" } }), true },
        { Value::dict({ { "178", R"({"type":3,"data":{"mpId":"1"}})" } }), false },
        { Value::dict({ { "178", R"({"data":{}})" } }), false },
        { Value::dict({ { "178", "not json" } }), false },
        { Value::dict({ { "178", R"([1,2])" } }), false },
        { Value::dict({ { "105", true } }), false },
    };
    for (const auto& r : reports)
        EXPECT_EQ(JVCameraFocusPointCommand::reportChangesList(r.userInfo), r.changes) << r.userInfo.toJSON();
}
