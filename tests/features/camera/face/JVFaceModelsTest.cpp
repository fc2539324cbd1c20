// map that filters and flatMap that flattens; the five face models read
// from the loose JSON the cloud may send (ids as numbers or texts, the key
// under "encryption.key", missing keys).
#include <gtest/gtest.h>

#include <set>

#include "features/camera/face/JVAIFaceRecognitionModel.h"
#include "features/camera/face/JVAIIdentificationRecordModel.h"
#include "features/camera/face/JVAIServiceDetailModel.h"
#include "features/camera/face/JVFaceAquaintanceModel.h"
#include "features/camera/face/JVFaceStrangerModel.h"
#include "features/camera/face/JVFunctional.h"

namespace {

std::function<std::optional<std::int64_t>(const Value&)> evensDoubled()
{
    return [](const Value& v) -> std::optional<std::int64_t> {
        if (v.intValue() % 2)
            return std::nullopt;
        return v.intValue() * 2;
    };
}

std::vector<std::int64_t> numbers(const std::vector<Value>& values)
{
    std::vector<std::int64_t> out;
    for (const auto& v : values)
        out.push_back(v.intValue());
    return out;
}

} // namespace

TEST(JVFunctional, MapKeepsWhatTheBlockMakesAndFlatMapFlattensToTheLeaves)
{
    Value flat = Value::array({ 1, 2, 3, 4 });
    EXPECT_EQ(jvMap<std::int64_t>(flat, evensDoubled()), (std::vector<std::int64_t> { 4, 8 }));
    EXPECT_EQ(jvMap<Value>(flat, {}), flat.arrayValue());
    EXPECT_TRUE(jvMap<Value>(Value::array(), {}).empty());
    EXPECT_TRUE(jvMap<Value>(Value("not a list"), {}).empty());

    // map hands a nested array to the block whole.
    Value nested = Value::array({ 1, Value::array({ 2 }), Value::array({ Value::array({ 3 }), 4 }) });
    std::vector<std::size_t> seen;
    jvMap<int>(nested, [&](const Value& v) -> std::optional<int> {
        seen.push_back(v.count());
        return std::nullopt;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t> { 0, 1, 2 }));

    EXPECT_EQ(numbers(jvFlatMap<Value>(nested, {})), (std::vector<std::int64_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(jvFlatMap<std::int64_t>(nested, evensDoubled()), (std::vector<std::int64_t> { 4, 8 }));
    int calls = 0;
    EXPECT_TRUE(jvFlatMap<int>(Value::array({ Value::array(), Value::array({ Value::array() }) }),
        [&](const Value&) -> std::optional<int> { return ++calls; })
                    .empty());
    EXPECT_EQ(calls, 0);

    // Any container: a set in its own order.
    std::set<int> set { 3, 1, 2 };
    EXPECT_EQ((jvMap<int, std::set<int>>(set, {})), (std::vector<int> { 1, 2, 3 }));
    std::function<std::optional<int>(const int&)> bigTimesTen = [](const int& v) -> std::optional<int> {
        return v > 1 ? std::optional(v * 10) : std::nullopt;
    };
    EXPECT_EQ((jvMap<int, std::set<int>>(set, bigTimesTen)),
        (std::vector<int> { 20, 30 }));
}

TEST(JVFaceModels, IdsAsNumbersOrTextsAndTheKeyPath)
{
    struct Case {
        Value id;
        std::int64_t number;
        std::string text;
    } cases[] = {
        { 7, 7, "7" },
        { "7", 7, "7" },
        { 7.0, 7, "7" },
        { "x7", 0, "x7" },
        { Value(), 0, "" },
    };
    for (const auto& c : cases) {
        Value json = Value::dict({ { "id", c.id }, { "encryption", Value::dict({ { "key", "k1" } }) } });
        EXPECT_EQ(JVFaceStrangerModel::fromJSON(json)->faceId, c.number) << c.id.toJSON();
        EXPECT_EQ(JVFaceAquaintanceModel::fromJSON(json)->faceId, c.number) << c.id.toJSON();
        EXPECT_EQ(JVAIFaceRecognitionModel::fromJSON(json)->identity, c.text) << c.id.toJSON();
        EXPECT_EQ(JVAIIdentificationRecordModel::fromJSON(json)->identity, c.text) << c.id.toJSON();
        EXPECT_EQ(JVFaceStrangerModel::fromJSON(json)->encryption, "k1");
    }

    auto person = JVFaceAquaintanceModel::fromJSON(Value::dict({ { "path", "https://p/face" }, { "facePath", "https://p/other" },
        { "name", "Ada" }, { "type", "PERSON" } }));
    EXPECT_EQ(person->facePath, "https://p/face") << "a person's picture is its \"path\"";
    EXPECT_EQ(person->name, "Ada");
    EXPECT_EQ(person->encryption, "") << "no key: a plain picture";

    auto record = JVAIFaceRecognitionModel::fromJSON(Value::dict({ { "createTime", 1767000000 }, { "devName", "Porch" },
        { "path", "https://p/scene" }, { "facePath", "https://p/face" } }));
    EXPECT_EQ(record->timeStr, "1767000000");
    EXPECT_EQ(record->positionStr, "Porch");
    EXPECT_EQ(record->rightIconType, 0);

    auto home = JVAIIdentificationRecordModel::fromJSON(Value::dict({ { "createTime", "1767000000" }, { "confirmType", 1 },
        { "name", "" }, { "encryption", "flat" } }));
    EXPECT_EQ(home->createTime, 1767000000);
    EXPECT_EQ(home->confirmType, 1);
    EXPECT_EQ(home->encryption, "") << "a key not under \"encryption.key\" is none";

    auto service = JVAIServiceDetailModel::fromJSON(Value::dict({ { "servedStatus", "running" }, { "gmtServedEnd", 1767000000000 },
        { "commodityName", "Face recognition" } }));
    EXPECT_EQ(service->servedStatus, "running");
    EXPECT_EQ(service->gmtServedEnd, "1767000000000");
    EXPECT_EQ(service->commodityName, "Face recognition");
    EXPECT_EQ(JVAIServiceDetailModel::fromJSON(Value())->servedStatus, "");
}
