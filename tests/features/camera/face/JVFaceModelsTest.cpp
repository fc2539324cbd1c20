// map that filters and flatMap that flattens, over arrays and sets; the five face models read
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
    EXPECT_EQ(JVFunctionalType(flat).map<std::int64_t>(evensDoubled()), (std::vector<std::int64_t> { 4, 8 }));
    EXPECT_EQ(JVFunctionalType(flat).map<Value>({}), flat.arrayValue());
    EXPECT_TRUE(JVFunctionalType(Value::array()).map<Value>({}).empty());
    EXPECT_TRUE(JVFunctionalType(Value("not a list")).map<Value>({}).empty());
    EXPECT_EQ(flat, Value::array({ 1, 2, 3, 4 })) << "the receiver stays as it was";

    // map hands a nested array to the block whole.
    Value nested = Value::array({ 1, Value::array({ 2 }), Value::array({ Value::array({ 3 }), 4 }) });
    std::vector<std::size_t> seen;
    JVFunctionalType(nested).map<int>([&](const Value& v) -> std::optional<int> {
        seen.push_back(v.count());
        return std::nullopt;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t> { 0, 1, 2 }));

    EXPECT_EQ(numbers(JVFunctionalType(nested).flatMap<Value>({})), (std::vector<std::int64_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(JVFunctionalType(nested).flatMap<std::int64_t>(evensDoubled()), (std::vector<std::int64_t> { 4, 8 }));
    int calls = 0;
    EXPECT_TRUE(JVFunctionalType(Value::array({ Value::array(), Value::array({ Value::array() }) }))
                    .flatMap<int>([&](const Value&) -> std::optional<int> { return ++calls; })
                    .empty());
    EXPECT_EQ(calls, 0);
}

TEST(JVFunctional, SetsMapInTheirOwnOrderAndNestedSetsFlattenToTheirLeaves)
{
    std::set<int> set { 3, 1, 2 };
    EXPECT_EQ(JVFunctionalType(set).map<int>({}), (std::vector<int> { 1, 2, 3 }));
    std::function<std::optional<int>(const int&)> bigTimesTen = [](const int& v) -> std::optional<int> {
        return v > 1 ? std::optional(v * 10) : std::nullopt;
    };
    EXPECT_EQ(JVFunctionalType(set).map<int>(bigTimesTen), (std::vector<int> { 20, 30 }));
    EXPECT_TRUE(JVFunctionalType(std::set<int> {}).map<int>({}).empty());

    // Arrays of sets and sets of arrays: the block sees only the leaves.
    std::vector<std::set<int>> arrayOfSets { { 4, 2 }, {}, { 9 } };
    EXPECT_EQ(JVFunctionalType(arrayOfSets).flatMap<int>({}), (std::vector<int> { 2, 4, 9 }));
    EXPECT_EQ(JVFunctionalType(arrayOfSets).flatMap<int>(bigTimesTen), (std::vector<int> { 20, 40, 90 }));
    std::set<std::vector<int>> setOfArrays { { 5, 1 }, { 0 } };
    EXPECT_EQ(JVFunctionalType(setOfArrays).flatMap<int>({}), (std::vector<int> { 0, 5, 1 }));
    // map hands each inner set over whole.
    std::vector<std::size_t> sizes;
    JVFunctionalType(arrayOfSets).map<int>([&](const std::set<int>& inner) -> std::optional<int> {
        sizes.push_back(inner.size());
        return std::nullopt;
    });
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 2, 0, 1 }));
    // Texts are leaves, not collections of characters.
    std::vector<std::vector<std::string>> words { { "ab" }, { "c", "de" } };
    EXPECT_EQ(JVFunctionalType(words).flatMap<std::string>({}), (std::vector<std::string> { "ab", "c", "de" }));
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
