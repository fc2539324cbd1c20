// The action pickers' arithmetic and bookkeeping as tables: what a slider
// saves, the colour formats both ways, the function list's order, the
// device picker's local-scene filter and used points, the panel ids of the
// rows, the automation marks brought into line, the delay's record and
// the functions the local cloud builds from a schema.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "features/scene/action/JVJXSceneDataMappingService.h"
#include "features/scene/action/JVSceneFunctionModels.h"
#include "features/scene/action/JVSceneSelectDeviceDataSource.h"
#include "features/scene/action/JVSceneSelectFeatureDialogService.h"
#include "features/scene/action/JVSelectAutoViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "features/scene/action/JVSelectNotifyCell.h"
#include "features/scene/action/JVSelectNotifyManager.h"
#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "platform/foundation/NSObject.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tools/cloud/CloudSceneActionCalls.h"

namespace {

// A point of a function with a fixed display type (no device lookups).
std::shared_ptr<JarvoSmartSceneActionDpModel> tablePoint(const char* inputType, double min, double max, double step,
    std::int64_t scale, const char* valueType = "")
{
    // The display type is not part of the function's own JSON; it comes from this second JSON
    // text, handed over by the callback. For "percent" the text is [{"id": 2, "inputType":
    // "percent"}], and its id has to equal the dpId 2 below for the two to belong together.
    std::string ext = std::string(R"([{"id": 2, "inputType": ")") + inputType + "\"}]";
    auto dp = JarvoSmartSceneActionDpModel::fromFunctionJSON(
        Value::dict({ { "dpId", 2 }, { "dpName", "bright" }, { "valueType", valueType },
            { "dpProperty", Value::dict({ { "type", "value" }, { "min", min }, { "max", max }, { "step", step }, { "scale", scale } }) } }),
        "lamp", [ext](const std::string&) { return std::optional<std::string>(ext); });
    return dp;
}

// The single point carries an id and nothing else, so these functions suit tests that compare ids,
// types or codes. Anything that needs a range or a display type has to start from tablePoint.
std::shared_ptr<JarvoSmartSceneFeatureModel> tableFunction(int dpId, std::int64_t type = 0, const char* code = "f")
{
    auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
    f->functionType = type;
    f->functionCode = code;
    f->functionName = "f" + std::to_string(dpId);
    auto dp = std::make_shared<JarvoSmartSceneActionDpModel>();
    dp->dpId = dpId;
    f->dataPoints = { dp };
    return f;
}

std::shared_ptr<JarvoSmartSceneModel> tableRule(const std::string& id, std::int64_t conditionType = 1)
{
    auto rule = std::make_shared<JarvoSmartSceneModel>();
    rule->sceneId = id;
    rule->name = "Rule " + id;
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = conditionType;
    rule->conditions = { c };
    return rule;
}

// The brand's partner list with an address the brand finishes with who
// opens it, as the value-added service does.
class TablesValueAdded : public NSObject, public JVValueAddedServiceProtocol {
    JV_CLASS(TablesValueAdded, NSObject)
public:
    // Answers before it returns and never calls the failure callback. The partner page test relies
    // on that: it checks its flag straight after the request, without waiting.
    void getThirdPartyInfoService(std::function<void(const Value&)> success, std::function<void(const NSError&)>) override
    {
        success(Value::array({ Value::dict({ { "nameKey", "personal_push_call_service" }, { "url", "https://p.test/call" } }),
            Value::dict({ { "nameKey", "personal_push_sms_service" }, { "url", "https://p.test/sms" } }) }));
    }
    std::string handleThirdPartyUrl(const Value& item) const override
    {
        return item["url"].stringValue() + "?lang=en&clientId=k&homeId=7&appId=3";
    }
};
// The service is later handed to the module registry by its class name, not as an object, which is
// why the class is registered under that name here.
JV_REGISTER_CLASS(TablesValueAdded);

class SceneActionTables : public ::testing::Test {
protected:
    // The edit manager is one shared object for the whole process. Starting each test on a new
    // scene and clearing it afterwards keeps actions added by one test out of the next, whatever
    // order they run in.
    void SetUp() override { JVSceneEditManager::sharedInstance()->initialNewSceneModel(); }
    void TearDown() override { JVSceneEditManager::sharedInstance()->clearCurrentSceneModel(); }
};

} // namespace

TEST_F(SceneActionTables, ASliderSavesTheRawValueItShowed)
{
    // shown is the number on the slider, raw the value kept for the device, and row the raw
    // value's position counted from the minimum in steps. With scale 1, 25.5 is raw 255, and in
    // steps of 5 that is row 51. At minimum 10 the raw value 10 is row 0.
    struct Case {
        const char* inputType;
        double min, max, step;
        std::int64_t scale;
        double shown;
        std::int64_t row, raw;
    } cases[] = {
        { "", 0, 1000, 1, 1, 25.3, 253, 253 },
        { "", 0, 1000, 5, 1, 25.5, 51, 255 },
        { "", 10, 1000, 1, 0, 10, 0, 10 },
        // A range without a step has every raw value as a row.
        { "", 0, 100, 0, 0, 42, 42, 42 },
        { "percent", 0, 1000, 1, 0, 30, 30, 300 },
        { "percent", 10, 1000, 1, 1, 35, 35, 356 },
        { "percent1", 1, 1000, 1, 0, 1, 0, 1 },
        { "percent1", 1, 1000, 1, 0, 100, 99, 1000 },
    };
    // For percent points the row counts percents and the scale plays no part: 35 % of 10..1000 is
    // 10 + 0.35 × 990 = 356.5, kept as 356. The percent1 form runs from 1 to 100 instead of from
    // 0, so 1 is row 0 at the minimum and 100 is row 99 at the maximum.
    for (const auto& c : cases) {
        auto dp = tablePoint(c.inputType, c.min, c.max, c.step, c.scale);
        // The result is written into the point itself, so every case builds a fresh one and no row
        // or raw value carries over from the case before.
        JVSceneSelectFeatureDialogService::saveSliderValue(*dp, c.shown);
        EXPECT_EQ(dp->selectedRow, c.row) << c.inputType << " " << c.shown;
        EXPECT_EQ(dp->schemaSelectedValue, c.raw) << c.inputType << " " << c.shown;
    }
}

TEST_F(SceneActionTables, TheSliderStartsFromTheStoredValue)
{
    // Raw 500 in a range of 0..1000 is the percentage 50. Without a stored action the slider falls
    // back to the low end of its form, 0 for percent and 1 for percent1.
    auto percent = tablePoint("percent", 0, 1000, 1, 0);
    auto stored = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "2", 500 } }), Value::dict());
    EXPECT_DOUBLE_EQ(JVSceneSelectFeatureDialogService::selectedValueInActionModel(stored, *percent), 50);
    EXPECT_DOUBLE_EQ(JVSceneSelectFeatureDialogService::selectedValueInActionModel(nullptr, *percent), 0);
    EXPECT_DOUBLE_EQ(JVSceneSelectFeatureDialogService::selectedValueInActionModel(nullptr, *tablePoint("percent1", 1, 9, 1, 0)), 1);
    // Scale 1 would show raw 500 as 50, so a result of 10 can come from nowhere but the fallback.
    // That fallback is the minimum as it stands, not divided by the scale.
    auto plain = tablePoint("", 10, 1000, 1, 1);
    // The point's own key "2" is present with a usable number, yet the second key alone is enough
    // to send the slider to its minimum: a stored value counts when the action holds a single
    // point.
    auto two = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "1", true }, { "2", 500 } }), Value::dict());
    EXPECT_DOUBLE_EQ(JVSceneSelectFeatureDialogService::selectedValueInActionModel(two, *plain), 10) << "several keys: the minimum";
    auto text = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "2", "x" } }), Value::dict());
    EXPECT_DOUBLE_EQ(JVSceneSelectFeatureDialogService::selectedValueInActionModel(text, *plain), 10) << "not a number: the minimum";
}

TEST_F(SceneActionTables, ColoursAreReadAndWrittenInBothFormats)
{
    auto colour = [](const char* valueType) {
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->functionType = 1;
        f->functionCode = "color_light";
        auto dp = std::make_shared<JarvoSmartSceneActionDpModel>();
        dp->dpId = 5;
        dp->valueType = valueType;
        f->dataPoints = { dp };
        return f;
    };
    // The key "5" matches the dpId given to the point in the lambda above; the value is looked up
    // by that id written as text.
    auto stored = [](const std::string& value) {
        return JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "5", value } }), Value::dict({ { "rgba", "#fff" } }));
    };
    // A color2 value is three groups of four hex digits: 0078 is 120 of 360, 01f4 is 500 of 1000,
    // 0320 is 800 of 1000. A color1 value has fourteen digits: six of RGB, four of hue, two of
    // saturation, two of value. The last two cases have the wrong length for their type and read
    // as all zeros instead of failing.
    struct Case {
        const char* valueType;
        std::string value;
        double h, s, v;
    } cases[] = {
        // Hue 120, saturation 500, value 800.
        { "color2", "007801f40320", 120.0 / 360, 0.5, 0.8 },
        // No brightness link: the value digits 0x8D (141) are (141 - 27) / (255 - 27).
        { "color1", "ff0000007800" "8d", 120.0 / 360, 0, 0.5 },
        { "color2", "0078", 0, 0, 0 },
        { "color1", "007801f40320", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        auto f = colour(c.valueType);
        auto hsv = JVSceneSelectFeatureDialogService::getHSVArrayFromActionModel(stored(c.value), *f);
        EXPECT_NEAR(hsv[0], c.h, 1e-9) << c.value;
        EXPECT_NEAR(hsv[1], c.s, 1e-9) << c.value;
        EXPECT_NEAR(hsv[2], c.v, 1e-9) << c.value;
    }
    // The sliders of 120/500/800 start at 33.3, 50 and 80.
    auto hsv = JVSceneSelectFeatureDialogService::getHSVArrayFromActionModel(stored("007801f40320"), *colour("color2"));
    // The exact figure is 33.333..., so the tolerance of 0.05 covers the slider's one decimal; the
    // other two come out whole.
    EXPECT_NEAR(hsv[0] * 100, 33.3, 0.05);
    EXPECT_NEAR(hsv[1] * 100, 50, 1e-9);
    EXPECT_NEAR(hsv[2] * 100, 80, 1e-9);

    auto f2 = colour("color2");
    f2->setH_s_v(120.0 / 360, 0.5, 0.8);
    // Written digits are upper case while the stored samples above are lower case, so reading has
    // to accept both. The round trip below feeds this very string back in.
    EXPECT_EQ(f2->lightColor(), "007801F40320");
    auto f1 = colour("color1");
    f1->setH_s_v(0, 1, 1);
    // The pieces follow the fields of the format: RGB ff0000, hue 0 in four digits, then
    // saturation and value at 255 each. That makes 6 + 4 + 2 + 2 = 14 digits, the length the
    // reader expects.
    EXPECT_EQ(f1->lightColor(), "FF0000" "0000" "FF" "FF");
    EXPECT_EQ(f1->lightColor().size(), 14u);
    // A colour written is read back as itself.
    auto back = JVSceneSelectFeatureDialogService::getHSVArrayFromActionModel(stored(f2->lightColor()), *f2);
    EXPECT_NEAR(back[0], 120.0 / 360, 1e-9);
    // The colour action carries its point, its swatch and the code.
    auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*f2, "Lamp");
    // The device gets the encoded string under the point's id. The swatch and the function code
    // travel in the extra properties, apart from what the device is sent.
    EXPECT_EQ(action->executorProperty["5"].stringValue(), "007801F40320");
    EXPECT_EQ(action->extraProperty["functionCode"].stringValue(), "color_light");
    EXPECT_TRUE(action->extraProperty.contains("rgba"));
}

// A light function as the function list sends it: its product, a point's
// property also as JSON text, the brightness and temperature points found
// by their roles, and a fixed point that sends its default, or nothing
// without one.
TEST_F(SceneActionTables, ALightFunctionReadsItsPointsByRoleAndSendsOnlyDefaultsItHas)
{
    auto none = [](const std::string&) { return std::optional<std::string>(); };
    Value range = Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "step", 1 }, { "scale", 0 } });
    auto point = [&](int id, const char* valueType, bool editable, const Value& property) {
        return Value::dict({ { "dpId", id }, { "dpName", "p" + std::to_string(id) }, { "valueType", valueType },
            { "editable", editable }, { "dpProperty", property } });
    };
    // The default is a boolean although the point's property describes a number. The action is
    // expected to hold that same true, which shows a default is passed on as given and not fitted
    // to the range.
    Value fixedWithDefault = point(4, "", false, range);
    fixedWithDefault.set("defaultValue", true);
    // The order of the points is part of the test. The temperature point 1 comes first but is not
    // editable, so a lookup by role alone would return it; the expected answer is 3. Point 2 has
    // its property as JSON text where the others have an object.
    Value answer = Value::array({ Value::dict({ { "id", "f7" }, { "devId", "lamp" }, { "productId", "p-lamp" },
        { "functionName", "White light" }, { "functionCode", "white_light" }, { "functionType", 1 },
        { "dataPoints", Value::array({ point(1, "light_temp", false, range), point(2, "bright", true, Value(range.toJSON())),
                            point(3, "light_temp", true, range), point(5, "", false, range), fixedWithDefault }) } }) });
    auto functions = JarvoSmartSceneFeatureModel::listFromJSON(answer, none);
    ASSERT_EQ(functions.size(), 1u);
    const auto& f = *functions[0];
    EXPECT_EQ(f.productId, "p-lamp");
    // Must hold before the indexed reads below. Positions follow the answer and not the ids: index
    // 1 is point 2, and the fixed points 5 and 4 sit at indexes 3 and 4.
    ASSERT_EQ(f.dataPoints.size(), 5u);
    EXPECT_EQ(f.dataPoints[1]->dpModel.property.max, 1000) << "a property sent as JSON text";
    EXPECT_EQ(f.dataPoints[1]->dpModel.property.min, 10);
    ASSERT_TRUE(f.getBrightnessDpModel());
    EXPECT_EQ(f.getBrightnessDpModel()->dpId, 2);
    ASSERT_TRUE(f.getTempDpModel());
    EXPECT_EQ(f.getTempDpModel()->dpId, 3) << "the first editable one of its role";

    // Stands in for the user's choice on the brightness dialog; the raw number is what the action
    // must send, with no percent or scale applied.
    f.dataPoints[1]->schemaSelectedValue = 505;
    auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(f, "Lamp");
    EXPECT_EQ(action->executorProperty["2"].intValue(), 505);
    EXPECT_EQ(action->executorProperty["4"], Value(true));
    EXPECT_FALSE(action->executorProperty.contains("1")) << "a fixed point without a default sends nothing";
    EXPECT_FALSE(action->executorProperty.contains("5"));
    // A light function shows one entry for all its points, so the display text is filed under a
    // key made from the function's id, "f7" + "COLOR_KEY", and not under a point's id.
    EXPECT_EQ(JVSceneActionBuilder::colorIdWithId("f7"), "f7COLOR_KEY");
    EXPECT_TRUE(action->actionDisplayNew.contains("f7COLOR_KEY"));
    EXPECT_EQ(action->extraProperty["functionCode"].stringValue(), "white_light");
}

// The colour function's brightness comes from the white light; when a list
// holds several of either, only the last of each is paired.
TEST_F(SceneActionTables, OnlyTheLastColourFunctionTakesTheLastWhiteLightsBrightness)
{
    auto function = [](const char* code, int brightId) {
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->functionCode = code;
        // tablePoint always builds point 2, so the id is replaced afterwards. Distinct ids from 1
        // to 4 are what lets the test tell whose brightness a colour function received. The point
        // is made editable because the role lookup passes over fixed ones.
        auto dp = tablePoint("value", 10, 1000, 1, 0, "bright");
        dp->dpId = brightId;
        dp->editable = true;
        f->dataPoints = { dp };
        return f;
    };
    auto firstColour = function("color_light", 1), firstWhite = function("white_light", 2);
    auto lastColour = function("color_light", 3), lastWhite = function("white_light", 4);
    // Colour and white functions alternate, so pairing neighbours would give the first colour
    // function point 2. The expected result leaves that one empty and joins the third entry to the
    // fourth.
    JVSceneActionBuilder::configureColorModelWithList({ firstColour, firstWhite, lastColour, lastWhite });
    ASSERT_TRUE(lastWhite->getBrightnessDpModel());
    ASSERT_TRUE(lastColour->brightModel);
    EXPECT_EQ(lastColour->brightModel->dpId, 4);
    EXPECT_FALSE(firstColour->brightModel) << "an earlier colour function is not touched";

    auto alone = function("color_light", 5);
    // A brightness is planted first, so an untouched function would fail the check: pairing has to
    // clear an old link when the list has no white light, not merely refrain from setting one.
    alone->brightModel = firstWhite->getBrightnessDpModel();
    JVSceneActionBuilder::configureColorModelWithList({ alone });
    EXPECT_FALSE(alone->brightModel) << "no white light: no brightness";
}

// A countdown action carries its seconds beside the point, in both
// countdown forms, for the device and the screens that read it back.
TEST_F(SceneActionTables, ACountdownActionCarriesItsSeconds)
{
    for (const char* form : { "countdown", "countdown1" }) {
        SCOPED_TRACE(form);
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->functionName = "Countdown";
        f->devId = "lamp";
        auto dp = tablePoint(form, 0, 86400, 1, 0);
        dp->schemaSelectedValue = 5400;
        // Row 0 counts as a choice. A row of -1 marks a point nobody has chosen, as the percent
        // test further down uses it.
        dp->selectedRow = 0;
        f->dataPoints = { dp };
        auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*f, "Lamp");
        ASSERT_TRUE(action);
        EXPECT_EQ(action->executorProperty["2"], Value(5400));
        // The type is checked before the value, so seconds stored as the text "5400" would be
        // caught here and not slip through a conversion.
        ASSERT_TRUE(action->extraProperty["countdown"].isNumber());
        EXPECT_EQ(action->extraProperty["countdown"].intValue(), 5400);
    }
}

// What the editor and the run card show of a countdown action: hours,
// minutes and seconds, each only when there is one, "0" seconds for none;
// the second form, whose picker sets hours and minutes, shows no seconds.
TEST_F(SceneActionTables, ACountdownActionSaysItsTimeInTheUnitsThatAreThere)
{
    // The unit words are looked up the way the action text gets them, so the expected strings hold
    // in whatever language the tests run.
    const std::string h = jv_localized("jv_countdown_hour"), m = jv_localized("jv_countdown_minute"),
                      sec = jv_localized("jv_countdown_second");
    // 3661 is 3600 + 60 + 1 and so shows all three units, while 3600 shows the hour alone with no
    // zero minutes. In the second form the odd second is dropped, but a total of zero still reads
    // as "0" seconds, so the text is never empty.
    struct Case {
        const char* form;
        std::int64_t seconds;
        std::string shown;
    } cases[] = {
        { "countdown", 3661, "1" + h + "1" + m + "1" + sec },
        { "countdown", 60, "1" + m },
        { "countdown", 3600, "1" + h },
        { "countdown", 59, "59" + sec },
        { "countdown", 0, "0" + sec },
        { "countdown1", 3661, "1" + h + "1" + m },
        { "countdown1", 0, "0" + sec },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.seconds));
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->functionName = "Countdown";
        f->devId = "lamp";
        auto dp = tablePoint(c.form, 0, 86400, 1, 0);
        dp->schemaSelectedValue = c.seconds;
        dp->selectedRow = 0;
        f->dataPoints = { dp };
        auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*f, "Lamp");
        ASSERT_TRUE(action);
        // The display entry sits under the point's id and is a pair: the function's name, then the
        // chosen value as text.
        EXPECT_EQ(action->actionDisplayNew["2"], Value::array({ Value("Countdown"), Value(c.shown) }));
    }
}

// A function of several points keeps every chosen percent point's text
// under the entry its first point's kind names, and only a first countdown
// point sets the countdown.
TEST_F(SceneActionTables, EveryPercentPointKeepsItsTextUnderTheFirstPointsKind)
{
    // Points 1..3 of one device, of the kinds given, each at raw value 500
    // of 0..1000 unless unchosen.
    auto function = [](std::vector<std::string> kinds, std::int64_t unchosen = -1) {
        // Builds one list for all the points. For the kinds percent and countdown it is [{"id": 1,
        // "inputType": "percent"},{"id": 2, "inputType": "countdown"}]. Every point is given the
        // whole list and finds its own entry by id, so ids count from 1 while the loop counts from
        // 0.
        std::string ext = "[";
        for (std::size_t i = 0; i < kinds.size(); ++i)
            ext += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i + 1) + R"(, "inputType": ")" + kinds[i] + "\"}";
        ext += "]";
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->functionName = "Dimmer";
        f->devId = "lamp";
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            auto dp = JarvoSmartSceneActionDpModel::fromFunctionJSON(
                Value::dict({ { "dpId", std::int64_t(i + 1) },
                    { "dpProperty", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 }, { "step", 1 } }) } }),
                "lamp", [ext](const std::string&) { return std::optional<std::string>(ext); });
            // Each point is 100 above the one before: 500, 600 and 700, or 50%, 60% and 70%.
            // Different values show that every text ended up under its own point's id.
            dp->schemaSelectedValue = 500 + std::int64_t(i) * 100;
            // -1 means unchosen. The default for unchosen is also -1, which no index equals, so by
            // default every point is chosen.
            dp->selectedRow = std::int64_t(i) == unchosen ? -1 : 1;
            f->dataPoints.push_back(dp);
        }
        return f;
    };
    // entry is the one percent key the action may carry, or null for none. A percent1 point counts
    // from 1 to 100, so 500 of 1000 is 1 + 0.5 × 99 = 50.5 and reads 51%. When the first point is
    // plain or a countdown, later percent points leave no text at all.
    struct Case {
        std::vector<std::string> kinds;
        std::int64_t unchosen;
        const char* entry;
        Value percents;
        bool countdown;
    } cases[] = {
        { { "percent", "percent" }, -1, "percent", Value::dict({ { "1", "50%" }, { "2", "60%" } }), false },
        { { "percent", "percent", "percent" }, 1, "percent", Value::dict({ { "1", "50%" }, { "3", "70%" } }), false },
        // 500 of 0..1000 reads 51 % from 1 %.
        { { "percent1", "percent" }, -1, "percent1", Value::dict({ { "1", "51%" }, { "2", "60%" } }), false },
        { { "percent", "countdown" }, -1, "percent", Value::dict({ { "1", "50%" } }), false },
        { { "countdown", "percent" }, -1, nullptr, Value(), true },
        { { "", "countdown", "percent" }, -1, nullptr, Value(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds.front() + " first, " + std::to_string(c.kinds.size()) + " points");
        auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*function(c.kinds, c.unchosen), "Lamp");
        ASSERT_TRUE(action);
        // Checks the absent keys as well as the present one: in the mixed case the percent text of
        // point 2 belongs under percent1, and a second entry named percent would be wrong.
        for (const char* other : { "percent", "percent1" }) {
            if (!c.entry || std::string(other) != c.entry) {
                EXPECT_FALSE(action->extraProperty.contains(other)) << other;
            }
        }
        if (c.entry) {
            EXPECT_EQ(action->extraProperty[c.entry], c.percents);
        }
        EXPECT_EQ(action->extraProperty.contains("countdown"), c.countdown);
        if (c.countdown) {
            EXPECT_EQ(action->extraProperty["countdown"].intValue(), 500);
        }
    }
}

TEST_F(SceneActionTables, FunctionsThePointsOfWhichAreUsedComeLastComparedById)
{
    // used holds point ids as text, multi is the flag passed to the sort, and dimmed lines up with
    // the sorted list, not the input. With "1" used the order is 2, 3, 1 and the last is dimmed;
    // with the flag set the same id neither moves nor dims anything.
    std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>> list = { tableFunction(1), tableFunction(2), tableFunction(3) };
    struct Case {
        std::vector<std::string> used;
        bool multi;
        std::vector<int> order;
        std::vector<bool> dimmed;
    } cases[] = {
        { { "1" }, false, { 2, 3, 1 }, { false, false, true } },
        { {}, false, { 1, 2, 3 }, { false, false, false } },
        { { "1" }, true, { 1, 2, 3 }, { false, false, false } },
        // As many used ids as functions, none of theirs: nothing is dimmed.
        { { "7", "8", "9" }, false, { 1, 2, 3 }, { false, false, false } },
        { { "3", "1", "2" }, false, { 1, 2, 3 }, { true, true, true } },
    };
    for (const auto& c : cases) {
        std::vector<bool> dimmed;
        // Functions keep their relative order within the free and the used group. That is why
        // three used ids given as 3, 1, 2 still leave the list at 1, 2, 3 with all of them dimmed.
        auto sorted = JVSelectFeatureViewController::sortFeatures(list, c.used, c.multi, &dimmed);
        std::vector<int> order;
        for (const auto& f : sorted)
            order.push_back(int(f->dataPoints[0]->dpId));
        EXPECT_EQ(order, c.order) << ::testing::PrintToString(c.used);
        EXPECT_EQ(dimmed, c.dimmed) << ::testing::PrintToString(c.used);
    }
    // The key is the number passed in, then the function's type, then its first point's id: 2, 1
    // and 4.
    EXPECT_EQ(JVSelectFeatureViewController::createKeyWithFeatureModel(tableFunction(4, 1), 2), "_group_row2_1_4");
    auto light = tableFunction(20, 1, "white_light");
    auto second = std::make_shared<JarvoSmartSceneActionDpModel>();
    second->dpId = 21;
    light->dataPoints.push_back(second);
    std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>> withLight = { tableFunction(1), light };
    // The edited action holds both points of the light function, in another order than the
    // function lists them, and must still lead to its index 1.
    auto edited = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("d", "D", Value::dict({ { "21", 5 }, { "20", 9 } }), Value::dict());
    EXPECT_EQ(JVSelectFeatureViewController::indexOfEditingActionDp(*edited, withLight), 1u);
    auto gone = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("d", "D", Value::dict({ { "9", 5 } }), Value::dict());
    // No function has point 9. The result is unsigned, so "not found" is the largest size_t, and a
    // caller has to compare with it before using the result as an index.
    EXPECT_EQ(JVSelectFeatureViewController::indexOfEditingActionDp(*gone, withLight), std::size_t(-1));
}

TEST_F(SceneActionTables, TheLocalSceneFilterKeepsTheGatewaysOwnSubDevices)
{
    auto row = [](std::uint64_t deviceType, const char* parent, int type) {
        auto model = std::make_shared<JarvoSmartDeviceModel>();
        model->setDeviceType(deviceType);
        model->setParentId(parent);
        auto r = std::make_shared<JVJXHomeSceneMappingDataEntity>();
        r->model = model;
        r->type = type;
        return r;
    };
    // With the filter on, just the first row passes. The others each miss by one thing: another
    // gateway, a device type of 0, or a row type of 1.
    std::vector<JVSceneMappingRow> rows = { row(5, "gw1", 0), row(5, "gw2", 0), row(0, "gw1", 0), row(5, "gw1", 1) };
    // The filter needs both kind 1 and a parent id that is not empty. If either is missing, all
    // four rows come back unchanged.
    struct Case {
        std::uint64_t kind;
        Value extra;
        std::size_t kept;
    } cases[] = {
        { 1, Value::dict({ { "parentId", "gw1" } }), 1 },
        { 1, Value::dict({ { "parentId", "" } }), 4 },
        { 1, Value::dict(), 4 },
        { 0, Value::dict({ { "parentId", "gw1" } }), 4 },
    };
    for (const auto& c : cases) {
        JVSceneSelectDeviceDataSource source;
        source.setDeviceType(c.kind);
        source.setSceneExtraInfo(c.extra);
        EXPECT_EQ(source.dataFilter(rows).size(), c.kept) << c.kind << " " << c.extra.toJSON();
    }
}

TEST_F(SceneActionTables, UsedPointsMergeTheRulesActionsOnTheDeviceOrGroup)
{
    auto a = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "1", true } }), Value::dict());
    auto b = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "1", false }, { "2", 30 } }), Value::dict());
    auto other = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("plug", "Plug", Value::dict({ { "3", 1 } }), Value::dict());
    auto group = JarvoSmartSceneActionFactory::createGroupDpActionWithGroupId("77", "Lights", Value::dict({ { "4", 1 } }), Value::dict());
    auto delay = JarvoSmartSceneActionFactory::createDelayActionWithHours("0", "1", "0");
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> actions = { a, other, b, group, delay };
    // Later actions win: the first sets point 1 to true, the third to false, and the third adds
    // point 2. The plug between them does not interrupt the merge. Groups are found by their id in
    // the same way, and an unknown id gives an empty dictionary.
    EXPECT_EQ(JVSceneSelectDeviceDataSource::usedExecutorProperty(actions, "lamp"), Value::dict({ { "1", false }, { "2", 30 } }));
    EXPECT_EQ(JVSceneSelectDeviceDataSource::usedExecutorProperty(actions, "77"), Value::dict({ { "4", 1 } }));
    EXPECT_EQ(JVSceneSelectDeviceDataSource::usedExecutorProperty(actions, "nothing"), Value::dict());
}

TEST_F(SceneActionTables, ARowsPanelIdIsTheIdOfItsJsonObject)
{
    // The panel id is wrapped in JSON text inside each row's entry. A JSON array, text that does
    // not parse and a row with no entry all give an empty string, so a caller has one case to
    // handle.
    Value exts = Value::dict({ { "a", Value::dict({ { "uiid", R"({"id": "panel-7"})" } }) },
        { "b", Value::dict({ { "uiid", "[1, 2]" } }) }, { "c", Value::dict({ { "uiid", "not json" } }) } });
    EXPECT_EQ(JVJXSceneDataMappingService::uiidOf(exts, "a"), "panel-7");
    EXPECT_EQ(JVJXSceneDataMappingService::uiidOf(exts, "b"), "");
    EXPECT_EQ(JVJXSceneDataMappingService::uiidOf(exts, "c"), "");
    EXPECT_EQ(JVJXSceneDataMappingService::uiidOf(exts, "d"), "");
}

TEST_F(SceneActionTables, ThreeAutomationsMarksAreBroughtIntoLineInPlace)
{
    auto session = JVSceneEditManager::sharedInstance();
    auto device = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp", "Lamp", Value::dict({ { "1", true } }), Value::dict());
    // Index -1 appends, so the scene starts as switch A, the device action, switch C. The device
    // action in the middle is there to show that marks change switches without moving what lies
    // between them.
    session->addAction(JarvoSmartSceneActionFactory::createSwitchAutoActionWithSceneId("A", "Rule A", 1), -1);
    session->addAction(device, -1);
    session->addAction(JarvoSmartSceneActionFactory::createSwitchAutoActionWithSceneId("C", "Rule C", 0), -1);
    std::vector<std::shared_ptr<JarvoSmartSceneModel>> autos = { tableRule("A"), tableRule("B"), tableRule("C") };
    // A turns to enabling where it stands, B is new, C is no longer marked.
    JVSelectAutoViewController::applyMarks(autos, { { "A", "ruleEnable" }, { "B", "ruleDisable" } });
    // This reference looks into the current scene's own list. After the second call the list is
    // fetched again from the session instead of being read through it.
    const auto& actions = session->currentSceneModel()->actions;
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0]->entityId, "A");
    EXPECT_EQ(actions[0]->actionExecutor, "ruleEnable");
    // Compares pointers: the very same action object must still be in the list, not an equal copy.
    EXPECT_EQ(actions[1], device);
    EXPECT_EQ(actions[2]->entityId, "B");
    EXPECT_EQ(actions[2]->actionExecutor, "ruleDisable");
    // Nothing marked: every switch goes, the device action stays.
    JVSelectAutoViewController::applyMarks(autos, {});
    ASSERT_EQ(session->currentSceneModel()->actions.size(), 1u);
    EXPECT_EQ(session->currentSceneModel()->actions[0], device);
}

TEST_F(SceneActionTables, ACallNamesItsReceiversAndOnlySecurePurchasePagesOpen)
{
    JVSceneNotityModel call;
    call.type = 1;
    // The empty name in the middle is left out together with its comma, giving "A,B" and not
    // "A,,B".
    call.callUserList = Value::array({ Value::dict({ { "username", "A" } }), Value::dict({ { "username", "" } }),
        Value::dict({ { "username", "B" } }) });
    EXPECT_EQ(JVSelectNotifyCell::getNameStringWithNotifyModel(call), "scene_call_to:A,B");
    EXPECT_TRUE(JVSelectNotifyViewController::purchasePageAllowed("https://shop.example/call"));
    // The scheme decides: the same address passes with https and is refused with http, and a
    // script address or an empty one is refused as well.
    EXPECT_FALSE(JVSelectNotifyViewController::purchasePageAllowed("http://shop.example/call"));
    EXPECT_FALSE(JVSelectNotifyViewController::purchasePageAllowed("javascript:alert(1)"));
    EXPECT_FALSE(JVSelectNotifyViewController::purchasePageAllowed(""));
}

TEST_F(SceneActionTables, TheCloudBuildsFunctionsFromASchema)
{
    // Point 6 is read-only and point 7 is raw, so neither becomes a function. Brightness and
    // temperature are used twice, once as functions of their own and once together as the two
    // points of the white light, which is how four usable points give five functions.
    Value schema = Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" }, { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "bright_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }) } }),
        Value::dict({ { "id", 3 }, { "code", "temp_value" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }) } }),
        Value::dict({ { "id", 5 }, { "code", "colour_data_v2" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "string" } }) } }),
        Value::dict({ { "id", 6 }, { "code", "fault" }, { "mode", "ro" }, { "type", "obj" }, { "property", Value::dict({ { "type", "bitmap" } }) } }),
        Value::dict({ { "id", 7 }, { "code", "blob" }, { "mode", "rw" }, { "type", "raw" }, { "property", Value::dict() } }),
    });
    auto functions = JarvoSmartSceneFeatureModel::listFromJSON(CloudSceneActionCalls::functionsOfSchema(schema, "lamp"),
        [](const std::string&) { return std::optional<std::string>(); });
    std::vector<std::string> codes;
    for (const auto& f : functions)
        codes.push_back(f->functionCode);
    // The order is fixed too: the plain functions in schema order, then colour, then white light.
    // The indexes in the checks below depend on it.
    EXPECT_EQ(codes, (std::vector<std::string> { "switch_led", "bright_value", "temp_value", "color_light", "white_light" }));
    // A boolean point offers two values to choose from, on and off.
    EXPECT_EQ(functions[0]->dataPoints[0]->valueRangeJson.count(), 2u);
    EXPECT_EQ(functions[3]->functionType, 1);
    EXPECT_EQ(functions[3]->dataPoints[0]->valueType, "color2");
    ASSERT_EQ(functions[4]->dataPoints.size(), 2u);
    EXPECT_EQ(functions[4]->dataPoints[1]->colorType(), 1);
    EXPECT_EQ(functions[1]->dataPoints[0]->dpModel.property.max, 1000);
}

// A way's purchase page learns from its address who buys: the addresses
// are the brand's finished ones, not the bare ones of the list.
TEST_F(SceneActionTables, TheNoticeWaysOpenTheirPartnerPagesWithWhoBuys)
{
    // Registration is tied to this object's lifetime, so the service is removed even when an
    // assertion leaves the test early. Being declared before the manager it is also destroyed
    // after it, and the manager never outlives the service.
    struct Registered {
        Registered() { JVModule::registService(TablesValueAdded::kClassName, JVValueAddedServiceProtocol::kProtocolName); }
        ~Registered() { JVModule::moduleService()->unregistServiceOfProtocol(JVValueAddedServiceProtocol::kProtocolName); }
    } registered;
    auto manager = std::make_shared<JVSelectNotifyManager>();
    bool listed = false;
    manager->requestCallServiceIsOpenComplete([&] { listed = true; });
    ASSERT_TRUE(listed);
    // Type 1 is the call way and type 2 the message way, matched to the partner list by its
    // nameKey and not by position. The expected address carries the query that the service above
    // adds.
    for (auto [type, page] : { std::pair { 1u, "https://p.test/call" }, std::pair { 2u, "https://p.test/sms" } }) {
        auto way = manager->model(type);
        ASSERT_TRUE(way) << type;
        EXPECT_EQ(way->serviceInfoUrl, std::string(page) + "?lang=en&clientId=k&homeId=7&appId=3");
    }
}

// A function no dialog fits opens nothing and reports nothing: a light
// function that is neither colour nor white, or a plain one without
// exactly one point.
TEST_F(SceneActionTables, AFunctionNoDialogFitsOpensAndReportsNothing)
{
    // A plain function needs exactly one point, so the test takes both sides of that limit, two
    // and none. The remaining case has one point but is a light function whose code is neither
    // colour nor white.
    auto twoPoints = tableFunction(1);
    twoPoints->dataPoints.push_back(std::make_shared<JarvoSmartSceneActionDpModel>());
    auto noPoints = tableFunction(1);
    noPoints->dataPoints.clear();
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartSceneFeatureModel> function;
    } cases[] = {
        { "a light function of another kind", tableFunction(5, 1, "scene_light") },
        { "two points", twoPoints },
        { "no points", noPoints },
    };
    auto service = JVSceneSelectFeatureDialogService::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        EXPECT_FALSE(service->selectFeature(c.function, nullptr, [&reports](bool) { ++reports; }));
        EXPECT_EQ(reports, 0);
        // Being refused does not reset the shared service: it keeps the function it was last
        // given, so code that reads featureModel cannot take it as proof that a dialog opened.
        EXPECT_EQ(service->featureModel(), c.function) << "still the function in progress";
    }
    // A null function is refused in the same way, and the callback fails the test if it is run at
    // all.
    EXPECT_FALSE(service->selectFeature(nullptr, nullptr, [](bool) { ADD_FAILURE(); }));
}
