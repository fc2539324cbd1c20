// A home's weather against the local cloud (the summary at its place, the
// dashboard with its options), the weather records decoded from replies with
// missing and wrongly typed fields, and the per-user defaults.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVSDKUserDefaultPreUser.h"
#include "tools/cloud/CloudHomeScreenCalls.h"

namespace {

class JarvoSmartHomeWeatherTest : public DeviceCloudFixture {
protected:
    template<class T, class Start> std::pair<std::optional<T>, Answer> get(Start start)
    {
        std::optional<T> value;
        Answer a = wait([&](auto done, auto failed) {
            start([&value, done](const T& v) { value = v; done(); }, failed);
        });
        return { value, a };
    }
};

TEST_F(JarvoSmartHomeWeatherTest, TheSummaryIsTheWeatherAtTheHomesPlace)
{
    auto record = JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(homeId);
    ASSERT_TRUE(record);
    record->setLatitude(52.5);
    record->setLongitude(13.4);
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto [sketch, a] = get<JarvoSmartWeatherSketchModel>(
        [&](auto ok, auto failed) { home->getHomeWeatherSketchWithSuccess(ok, failed); });
    ASSERT_TRUE(sketch) << (a.error ? a.error->message() : "");
    EXPECT_TRUE(a.onMain);
    Value expected = CloudHomeScreenCalls::weatherAt(*cloud, 13.4, 52.5);
    EXPECT_EQ(sketch->city, expected["city"].stringValue());
    EXPECT_EQ(sketch->condition, expected["condition"].stringValue());
    EXPECT_EQ(sketch->inIconUrl, expected["inIconUrl"].stringValue());
    auto sent = cloud->receivedCalls("jarvo.p.weather.city.aggregate").back();
    EXPECT_EQ(sent.version, "2.0");
    EXPECT_EQ(sent.params["lat"], Value(52.5));

    // A home the cache does not hold has no place: the cloud refuses.
    auto [none, refused] = get<JarvoSmartWeatherSketchModel>(
        [&](auto ok, auto failed) { JarvoSmartHome::homeWithHomeId(homeId + 1000)->getHomeWeatherSketchWithSuccess(ok, failed); });
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.calls(), 1);
}

TEST_F(JarvoSmartHomeWeatherTest, TheDashboardHonoursLimitAndOptionsAndItsMembers)
{
    cloud->homeScreen().setDashboard(homeId, {
        CloudDashboardItem { 11, "Hall", "Temperature", "°C", "21.5", "https://icons/t", "", true },
        CloudDashboardItem { 12, "Hall", "Humidity", "%", "40", "https://icons/h", "", true },
    });
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    struct Case {
        const char* name;
        JarvoSmartWeatherOptionModel option;
        std::size_t items;
        Value options;
    };
    const Case cases[] = {
        { "all units 0, no limit", { 0, 0, 0, 0 }, 2, Value() },
        { "limit 1 and a temperature unit", { 2, 0, 0, 1 }, 1, Value::dict({ { "tempUnit", 2 } }) },
        { "three units", { 1, 3, 4, 0 }, 2, Value::dict({ { "tempUnit", 1 }, { "pressureUnit", 3 }, { "windspeedUnit", 4 } }) },
    };
    for (const auto& c : cases) {
        auto [items, a] = get<std::vector<JarvoSmartWeatherModel>>(
            [&](auto ok, auto failed) { home->getHomeWeatherDetailWithOption(c.option, ok, failed); });
        ASSERT_TRUE(items) << c.name << ": " << (a.error ? a.error->message() : "");
        ASSERT_EQ(items->size(), c.items) << c.name;
        EXPECT_EQ((*items)[0].objId, 11) << c.name;
        EXPECT_EQ((*items)[0].roomName, "Hall") << c.name;
        EXPECT_TRUE((*items)[0].show) << c.name;
        auto sent = cloud->receivedCalls("jarvo.m.location.dashboard.list").back().params;
        EXPECT_EQ(sent["gid"], Value(homeId)) << c.name;
        EXPECT_EQ(sent["limit"], Value(c.option.limit)) << c.name;
        EXPECT_EQ(sent["options"], c.options) << c.name;
    }

    CloudSession stranger = signIn("stranger-uid");
    (void)stranger;
    auto [none, refused] = get<std::vector<JarvoSmartWeatherModel>>(
        [&](auto ok, auto failed) { home->getHomeWeatherDetailWithOption({}, ok, failed); });
    EXPECT_EQ(refused.failures, 1) << "not a member of the home";
}

TEST(JarvoSmartWeatherModelTest, RecordsDecodeMissingAndWronglyTypedFieldsToDefaults)
{
    auto item = JarvoSmartWeatherModel::fromJSON(*Value::fromJSON(
        R"({"id": "17", "icon": "i", "name": 5, "unit": null, "show": 1, "value": 21.5, "metaValue": [1],
            "fieldName": "temp"})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->objId, 17) << "a numeric text is a number";
    EXPECT_EQ(item->name, "5") << "a number for a text is its decimal text";
    EXPECT_EQ(item->unit, "");
    EXPECT_TRUE(item->show);
    EXPECT_EQ(item->value, "21.5");
    EXPECT_EQ(item->metaValue, "") << "an array is no text";
    EXPECT_EQ(item->roomName, "");
    auto bad = JarvoSmartWeatherModel::fromJSON(*Value::fromJSON(R"({"id": {"a": 1}, "show": "yes"})"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->objId, 0);
    EXPECT_FALSE(bad->show);
    EXPECT_FALSE(JarvoSmartWeatherModel::fromJSON(Value(3)));

    auto sketch = JarvoSmartWeatherSketchModel::fromJSON(*Value::fromJSON(R"({"city": "Berlin", "temp": 7})"));
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->city, "Berlin");
    EXPECT_EQ(sketch->temp, "7");
    EXPECT_EQ(sketch->mark, "");
    EXPECT_FALSE(JarvoSmartWeatherSketchModel::fromJSON(Value::array()));

    auto option = JarvoSmartWeatherOptionModel::fromJSON(
        *Value::fromJSON(R"({"temperatureUnit": "2", "pressureUnit": -3, "windspeedUnit": true, "limit": 5})"));
    EXPECT_EQ(option.temperatureUnit, 2u);
    EXPECT_EQ(option.pressureUnit, 0u) << "no negative unit code";
    EXPECT_EQ(option.limit, 5);
    EXPECT_EQ(JarvoSmartWeatherOptionModel {}.requestOptions(), Value()) << "all 0: no options";
}

TEST_F(JarvoSmartHomeWeatherTest, PerUserDefaultsKeepEachAccountsValuesApart)
{
    JVSDKUserDefaultPreUser::setPreUserDefault(Value("owner's"), "note");
    EXPECT_EQ(JVSDKUserDefaultPreUser::getPreKey("note"), "owner-uid_note");
    EXPECT_EQ(JVSDKUserDefault::jvsdk_getUserDefault("owner-uid_note"), Value("owner's"));
    signInAs(member, "member-uid");
    EXPECT_TRUE(JVSDKUserDefaultPreUser::getPreUserDefault("note").isNil()) << "another account's value";
    JVSDKUserDefaultPreUser::setPreUserDefault(Value(2), "note");
    signInAs(owner, "owner-uid");
    EXPECT_EQ(JVSDKUserDefaultPreUser::getPreUserDefault("note"), Value("owner's"));

    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(JVSDKUserDefaultPreUser::getPreUserDefault("note").isNil()) << "nobody signed in reads nothing";
    JVSDKUserDefaultPreUser::setPreUserDefault(Value("lost"), "note");
    JVSDKUserDefaultPreUser::removePreUserDefault("note");
    signInAs(owner, "owner-uid");
    EXPECT_EQ(JVSDKUserDefaultPreUser::getPreUserDefault("note"), Value("owner's")) << "signed out, nothing changed";
    JVSDKUserDefaultPreUser::removePreUserDefault("note");
    EXPECT_TRUE(JVSDKUserDefaultPreUser::getPreUserDefault("note").isNil());
    signInAs(member, "member-uid");
    EXPECT_EQ(JVSDKUserDefaultPreUser::getPreUserDefault("note"), Value(2));
    // The defaults outlive the test.
    JVSDKUserDefaultPreUser::removePreUserDefault("note");
}

} // namespace
