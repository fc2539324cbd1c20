// The watch's choice of devices and scenes: how a home splits into shown,
// not shown and unsupported (with and without a saved choice, in the saved
// order), the records' dictionary form, switch point ids, and saving and
// reading the choice against the local cloud (members only, types 1 and 2,
// nothing saved reads as no list).

#include <gtest/gtest.h>

#include "features/settings/watch/JVWatchDataService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudStore.h"

namespace {

JVWatchDeviceModel device(const std::string& id, bool shortcut, bool group = false)
{
    JVWatchDeviceModel record;
    (group ? record.groupId : record.devId) = id;
    record.isGroup = group;
    record.isShortcut = shortcut;
    return record;
}

JVWatchSceneModel scene(const std::string& id, bool shortcut)
{
    JVWatchSceneModel record;
    record.sceneId = id;
    record.isShortcut = shortcut;
    return record;
}

template<class R> std::vector<std::string> idsOf(const std::vector<R>& records)
{
    std::vector<std::string> ids;
    for (const auto& r : records) {
        if constexpr (std::is_same_v<R, JVWatchDeviceModel>)
            ids.push_back(r.choiceId() + "@" + std::to_string(r.seq));
        else
            ids.push_back(r.sceneId + "@" + std::to_string(r.seq));
    }
    return ids;
}

using Ids = std::vector<std::string>;

} // namespace

TEST(WatchSplit, DevicesShowInTheSavedOrderOrAllShortcutsWithoutAChoice)
{
    // Groups, devices, shared groups, shared devices: the home's order.
    std::vector<JVWatchDeviceModel> home = { device("g1", true, true), device("A", true), device("plain", false),
        device("B", true), device("C", true), device("sg", true, true) };
    struct Case {
        const char* name;
        std::optional<Ids> saved;
        Ids shown, notShown, unsupported;
    };
    const Case cases[] = {
        { "no choice", std::nullopt, { "g1@0", "A@1", "B@3", "C@4", "sg@5" }, {}, { "plain@0" } },
        { "B then A", Ids { "B", "A" }, { "B@0", "A@1" }, { "g1@0", "C@4", "sg@5" }, { "plain@0" } },
        { "a group by its group id", Ids { "sg", "unknown", "g1" }, { "sg@0", "g1@2" }, { "A@1", "B@3", "C@4" }, { "plain@0" } },
        { "an empty choice", Ids {}, {}, { "g1@0", "A@1", "B@3", "C@4", "sg@5" }, { "plain@0" } },
        { "an unsupported id saved", Ids { "plain" }, {}, { "g1@0", "A@1", "B@3", "C@4", "sg@5" }, { "plain@0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto split = JVWatchDataService::splitDevices(home, c.saved);
        EXPECT_EQ(idsOf(split.shown), c.shown);
        EXPECT_EQ(idsOf(split.notShown), c.notShown);
        EXPECT_EQ(idsOf(split.unsupported), c.unsupported);
    }
}

TEST(WatchSplit, ScenesLeaveAutomationsOut)
{
    std::vector<JVWatchSceneModel> scenes = { scene("s1", true), scene("auto", false), scene("s2", true), scene("s3", true) };
    auto none = JVWatchDataService::splitScenes(scenes, std::nullopt);
    EXPECT_EQ(idsOf(none.shown), (Ids { "s1@0", "s2@2", "s3@3" }));
    EXPECT_TRUE(none.notShown.empty());
    auto saved = JVWatchDataService::splitScenes(scenes, Ids { "s3", "auto", "s1" });
    EXPECT_EQ(idsOf(saved.shown), (Ids { "s3@0", "s1@2" }));
    EXPECT_EQ(idsOf(saved.notShown), (Ids { "s2@2" }));
}

TEST(WatchRecords, SwitchPointsAndTheDictionaryForm)
{
    const std::pair<Value, std::string> points[] = { { Value("20"), "20" }, { Value("null"), "" }, { Value("NuLL"), "" },
        { Value(), "" }, { Value::null(), "" }, { Value(std::int64_t(1)), "1" }, { Value(""), "" } };
    for (const auto& [id, text] : points)
        EXPECT_EQ(JVWatchDeviceModel::switchPointText(id), text) << id.toJSON();

    JVWatchDeviceModel record = device("d1", true);
    record.deviceName = " \t ";
    record.dpId = "1";
    record.dpValue = true;
    Value form = record.dictionary();
    EXPECT_EQ(form.dictionaryValue().size(), 8u);
    EXPECT_EQ(form["deviceName"], Value(""));
    EXPECT_EQ(form["groupId"], Value(""));
    EXPECT_EQ(form["dpValue"], Value(true));
    auto back = JVWatchDeviceModel::withDictionary(form);
    EXPECT_EQ(back.devId, "d1");
    EXPECT_TRUE(back.dpValue);
    EXPECT_FALSE(back.isShortcut);
    EXPECT_EQ(back.seq, 0);

    JVWatchSceneModel s = scene("s1", true);
    s.name = "Good night";
    EXPECT_EQ(s.dictionary().dictionaryValue().size(), 8u);
    EXPECT_EQ(JVWatchSceneModel::withDictionary(s.dictionary()).name, "Good night");
    // A missing record is no shortcut.
    EXPECT_FALSE(JVWatchDeviceModel::withDevice(nullptr).isShortcut);
}

class WatchCloud : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        session = signIn("uid-1");
        CloudHome home;
        home.ownerUid = "uid-1";
        home.name = "Watch home";
        auto id = cloud->store().createHome(home);
        ASSERT_TRUE(id);
        homeId = *id;
        CloudAccount other;
        other.uid = "uid-2";
        other.username = "uid-2@example.com";
        other.regionCode = "EU";
        ASSERT_TRUE(cloud->createAccount(other, "password"));
        CloudHome theirs;
        theirs.ownerUid = "uid-2";
        theirs.name = "Not yours";
        auto foreign = cloud->store().createHome(theirs);
        ASSERT_TRUE(foreign);
        foreignHome = *foreign;
    }

    std::optional<NSError> save(std::int64_t home, unsigned type, const Ids& ids)
    {
        std::optional<std::optional<NSError>> done;
        service->addShowDevice(home, type, ids, [&](const std::optional<NSError>& e) { done = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done.has_value(); }, 20));
        return done.value_or(std::nullopt);
    }

    struct Listed {
        std::optional<Ids> ids;
        bool notAList { false };
        std::optional<NSError> error;
    };
    Listed list(std::int64_t home, unsigned type)
    {
        std::optional<Listed> done;
        service->getShowDevice(home, type, [&](const std::optional<Ids>& ids, bool notAList, const std::optional<NSError>& e) {
            done = Listed { ids, notAList, e };
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done.has_value(); }, 20));
        return done.value_or(Listed {});
    }

    CloudSession session;
    std::int64_t homeId { 0 }, foreignHome { 0 };
    std::shared_ptr<JVWatchDataService> service = std::make_shared<JVWatchDataService>();
};

TEST_F(WatchCloud, TheChoiceIsKeptPerHomeAndTypeForMembersOnly)
{
    auto nothing = list(homeId, JVWatchDataService::kTypeDevices);
    EXPECT_FALSE(nothing.ids);
    EXPECT_TRUE(nothing.notAList);
    EXPECT_FALSE(nothing.error);

    EXPECT_FALSE(save(homeId, JVWatchDataService::kTypeDevices, { "B", "A" }));
    auto devices = list(homeId, JVWatchDataService::kTypeDevices);
    ASSERT_TRUE(devices.ids);
    EXPECT_EQ(*devices.ids, (Ids { "B", "A" }));
    EXPECT_TRUE(list(homeId, JVWatchDataService::kTypeScenes).notAList);

    EXPECT_FALSE(save(homeId, JVWatchDataService::kTypeScenes, {}));
    auto scenes = list(homeId, JVWatchDataService::kTypeScenes);
    ASSERT_TRUE(scenes.ids);
    EXPECT_TRUE(scenes.ids->empty());

    // Someone else's home, an unknown type, an id too long: errors, nothing kept.
    auto foreign = save(foreignHome, JVWatchDataService::kTypeDevices, { "A" });
    ASSERT_TRUE(foreign);
    EXPECT_TRUE(list(foreignHome, JVWatchDataService::kTypeDevices).error);
    EXPECT_TRUE(save(homeId, 3, { "A" }));
    EXPECT_TRUE(save(homeId, JVWatchDataService::kTypeDevices, { std::string(65, 'x') }));
    EXPECT_EQ(*list(homeId, JVWatchDataService::kTypeDevices).ids, (Ids { "B", "A" }));
}

// An answer without a result is an error of its own; an answer that is no
// list means nothing is saved; a failed read leaves the scene lists empty.
TEST_F(WatchCloud, EmptyAnswersAreErrorsAndOtherAnswersMeanNoChoice)
{
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.iwatch.show.save", Value()));
    auto saved = save(homeId, JVWatchDataService::kTypeDevices, { "A" });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code(), 1501);
    EXPECT_EQ(saved->localizedDescription(), "return data error.");

    struct Case {
        const char* what;
        Value answer;
        bool notAList;
        std::optional<std::string> error;
    } cases[] = {
        { "no result", Value(), false, "return type error." },
        { "a record, not a list", Value::dict({ { "ids", Value::array({ "A" }) } }), true, std::nullopt },
        { "a text", Value("A,B"), true, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->injectFault(CloudFault::overrideResult("jarvo.m.iwatch.show.list", c.answer));
        auto got = list(homeId, JVWatchDataService::kTypeScenes);
        EXPECT_FALSE(got.ids);
        EXPECT_EQ(got.notAList, c.notAList);
        ASSERT_EQ(got.error.has_value(), c.error.has_value());
        if (c.error) {
            EXPECT_EQ(got.error->code(), 1501);
            EXPECT_EQ(got.error->localizedDescription(), *c.error);
        }
    }

    cloud->injectFault(CloudFault::serverError("jarvo.m.iwatch.show.list", "SYSTEM_ERROR", "Watch list down"));
    std::optional<std::pair<JVWatchDataService::SceneSplit, std::optional<NSError>>> scenes;
    service->getSupportedScenesAndUnsupportedScenes(homeId,
        [&](const JVWatchDataService::SceneSplit& split, const std::optional<NSError>& e) { scenes.emplace(split, e); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return scenes.has_value(); }, 20));
    EXPECT_TRUE(scenes->first.shown.empty());
    EXPECT_TRUE(scenes->first.notShown.empty());
    ASSERT_TRUE(scenes->second);
    EXPECT_EQ(scenes->second->localizedDescription(), "Watch list down");
}
