// The watch's choice of devices and scenes: how a home splits into shown,
// not shown and unsupported (with and without a saved choice, in the saved
// order), the records' dictionary form, switch point ids, and saving and
// reading the choice against the local cloud (members only, types 1 and 2,
// nothing saved reads as no list).

#include <gtest/gtest.h>

#include "features/settings/watch/JVWatchDataService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

namespace {

// The conditional yields the member itself, so the id is written to groupId for a group and to
// devId otherwise; the other one stays empty.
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

// Writes each record as "id@seq", so one comparison covers membership, order and sequence number:
// device B with seq 3 reads "B@3". The branch is chosen at compile time, so each record type needs
// only its own id member.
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
    // saved tells two states apart: nullopt means no choice was ever made and shows every
    // shortcut, while an empty list is a choice that shows none.
    struct Case {
        const char* name;
        std::optional<Ids> saved;
        Ids shown, notShown, unsupported;
    };
    // A shown record's number is its place in the saved list, or in the home when nothing is
    // saved; one not shown keeps its home place. Places count entries that drop out: "plain" sits
    // at 2, so B is 3, and "unknown" takes place 1, so g1 gets 2. Unsupported records stay at 0,
    // and saving their id does not make them shown.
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
    // The automation holds place 1 in the list although it is left out, so s2 and s3 are numbered
    // 2 and 3 rather than closing the gap.
    auto none = JVWatchDataService::splitScenes(scenes, std::nullopt);
    EXPECT_EQ(idsOf(none.shown), (Ids { "s1@0", "s2@2", "s3@3" }));
    EXPECT_TRUE(none.notShown.empty());
    // Naming the automation in the choice does not bring it in, but it still uses up place 1,
    // which gives s1 the number 2. The unchosen s2 keeps its place in the full list, also 2.
    auto saved = JVWatchDataService::splitScenes(scenes, Ids { "s3", "auto", "s1" });
    EXPECT_EQ(idsOf(saved.shown), (Ids { "s3@0", "s1@2" }));
    EXPECT_EQ(idsOf(saved.notShown), (Ids { "s2@2" }));
}

TEST(WatchRecords, SwitchPointsAndTheDictionaryForm)
{
    // Anything that means "no switch point" must come out as empty text: a default value, an
    // explicit null, an empty string, and the word "null" in any mix of cases. A numeric id
    // becomes its decimal text.
    const std::pair<Value, std::string> points[] = { { Value("20"), "20" }, { Value("null"), "" }, { Value("NuLL"), "" },
        { Value(), "" }, { Value::null(), "" }, { Value(std::int64_t(1)), "1" }, { Value(""), "" } };
    for (const auto& [id, text] : points)
        EXPECT_EQ(JVWatchDeviceModel::switchPointText(id), text) << id.toJSON();

    JVWatchDeviceModel record = device("d1", true);
    // A name of nothing but whitespace is written as an empty string.
    record.deviceName = " \t ";
    record.dpId = "1";
    record.dpValue = true;
    Value form = record.dictionary();
    // Fields without a value are still written, as the empty groupId shows, so the number of keys
    // does not depend on which fields are filled.
    EXPECT_EQ(form.dictionaryValue().size(), 8u);
    EXPECT_EQ(form["deviceName"], Value(""));
    EXPECT_EQ(form["groupId"], Value(""));
    EXPECT_EQ(form["dpValue"], Value(true));
    // The round trip is not complete: isShortcut was true on the record and is false after reading
    // back, so a record rebuilt from its dictionary cannot be used to tell whether the device is
    // supported.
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

// Two accounts with a home each, and only uid-1 signed in. The second home really exists, so an
// error for it comes from who is asking and not from an unknown id.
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

    // Saves a choice and waits for the answer; an empty return means success. The outer optional
    // records that the callback ran, the inner one carries its error, so a success without an
    // error still ends the wait. A timeout also returns empty, but the EXPECT has failed the test
    // by then.
    std::optional<NSError> save(std::int64_t home, unsigned type, const Ids& ids)
    {
        std::optional<std::optional<NSError>> done;
        service->addShowDevice(home, type, ids, [&](const std::optional<NSError>& e) { done = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done.has_value(); }, 20));
        return done.value_or(std::nullopt);
    }

    // The three outcomes of a read: ids holds a saved choice, possibly an empty one; notAList
    // without an error means nothing is saved; error means the read failed and says nothing about
    // the choice.
    struct Listed {
        std::optional<Ids> ids;
        bool notAList { false };
        std::optional<NSError> error;
    };
    // Waits for one read and hands back all three callback arguments together, so a test can check
    // that the ones it does not expect are unset.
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
    // Devices and scenes are stored apart, so the choice just saved for devices leaves scenes
    // without one.
    EXPECT_TRUE(list(homeId, JVWatchDataService::kTypeScenes).notAList);

    // Saving an empty list is not the same as never saving: it reads back as a present, empty
    // list. In the split that difference decides between showing nothing and showing everything
    // supported.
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
    // Reading the earlier choice again proves that neither the refused type nor the refused
    // 65-character id replaced it.
    EXPECT_EQ(*list(homeId, JVWatchDataService::kTypeDevices).ids, (Ids { "B", "A" }));
}

// An answer without a result is an error of its own; an answer that is no
// list means nothing is saved; a failed read leaves the scene lists empty.
TEST_F(WatchCloud, EmptyAnswersAreErrorsAndOtherAnswersMeanNoChoice)
{
    // The default Value stands for an answer with no result at all. The service must turn that
    // into its own error even though the cloud reported none.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.iwatch.show.save", Value()));
    auto saved = save(homeId, JVWatchDataService::kTypeDevices, { "A" });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code(), 1501);
    EXPECT_EQ(saved->localizedDescription(), "return data error.");

    // Only a missing result is an error. A result of the wrong shape, even a record that holds a
    // list under "ids", is reported through notAList with no error, just like a home without a
    // choice.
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
        // Both sides must agree on whether there is an error before the block below reads it;
        // ASSERT stops the test here instead of dereferencing an empty optional.
        ASSERT_EQ(got.error.has_value(), c.error.has_value());
        if (c.error) {
            EXPECT_EQ(got.error->code(), 1501);
            EXPECT_EQ(got.error->localizedDescription(), *c.error);
        }
    }

    // An error from the cloud reaches the caller with its own text. It must not pass for "no
    // choice", which would show every supported scene.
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

// The home's own devices and groups, as the cloud lists them: those with a
// switch point can go on the watch, in the saved order when there is one.
TEST_F(WatchCloud, TheHomesDevicesSplitByTheSavedChoice)
{
    // Works on the same store as the running cloud, so the products and the group added through it
    // belong to the same data as the devices put below.
    CloudHomeStore homes(cloud->store());
    // The product decides what can go on the watch: the plug names data point "1" as its switch,
    // the sensor names none. Both products must be there for the devices that refer to them.
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "watch.plug" }, { "name", "Plug" },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) } })));
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "watch.sensor" }, { "name", "Sensor" } })));
    // All three devices report a value for data point "1", the sensor included, so its place among
    // the unsupported comes from its product and not from its data. One plug is on and the other
    // off, and both are expected to show.
    for (auto [id, product, on] : { std::tuple { "plug-1", "watch.plug", true }, std::tuple { "plug-2", "watch.plug", false },
             std::tuple { "sensor-1", "watch.sensor", false } }) {
        CloudDevice device;
        device.devId = id;
        device.homeId = homeId;
        device.name = id;
        device.productId = product;
        device.dps = Value::dict({ { "1", on } });
        ASSERT_TRUE(cloud->store().putDevice(device));
    }
    // The group contains both plugs, yet they remain entries of their own: the expected lists name
    // the group and each plug.
    auto groupId = homes.createGroup(Value::dict({ { "homeId", homeId }, { "name", "Plugs" }, { "productId", "watch.plug" },
        { "devIds", Value::array({ "plug-1", "plug-2" }) } }));
    ASSERT_TRUE(groupId);
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home);
    // The home's details are fetched before the first split is asked for. An empty optional means
    // no answer yet and false means the fetch failed, so the wait ends in both cases and the
    // ASSERT after it tells them apart.
    std::optional<bool> loaded;
    home->getHomeDetailWithSuccess([&](const auto&) { loaded = true; }, [&](const NSError&) { loaded = false; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded.has_value(); }, 20));
    ASSERT_TRUE(*loaded);

    // Asks for a fresh split each time, so the same helper serves before and after a choice is
    // saved. It expects no error, which is why the failing read at the end makes its own call.
    auto split = [&] {
        std::optional<JVWatchDataService::DeviceSplit> done;
        service->getSupportedDevicesAndUnsupportedDevices(home,
            [&](const JVWatchDataService::DeviceSplit& s, const std::optional<NSError>& e) {
                EXPECT_FALSE(e);
                done = s;
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done.has_value(); }, 20));
        return done.value_or(JVWatchDataService::DeviceSplit {});
    };
    // Unlike idsOf, this leaves the sequence numbers out, for checks that concern only which
    // records are listed and in what order.
    auto ids = [](const std::vector<JVWatchDeviceModel>& records) {
        Ids out;
        for (const auto& r : records)
            out.push_back(r.choiceId());
        return out;
    };
    // Nothing saved: every switchable one shows, groups first.
    auto all = split();
    EXPECT_EQ(ids(all.shown), (Ids { *groupId, "plug-1", "plug-2" }));
    EXPECT_TRUE(all.notShown.empty());
    EXPECT_EQ(ids(all.unsupported), Ids { "sensor-1" });
    ASSERT_EQ(all.shown.size(), 3u);
    EXPECT_TRUE(all.shown[0].isGroup && all.shown[0].isOnline);
    // The switch point of each plug is the one its product names.
    EXPECT_EQ(all.shown[1].dpId, "1");
    EXPECT_EQ(all.shown[2].dpId, "1");

    // Saved: in the saved order; the one left out keeps its place in the home.
    EXPECT_FALSE(save(homeId, JVWatchDataService::kTypeDevices, { "plug-2", *groupId }));
    auto chosen = split();
    // The home's order is group 0, plug-1 1, plug-2 2. The choice renumbers the shown records from
    // its own order, while plug-1 keeps its home place, so the group and plug-1 both carry 1. A
    // number is therefore comparable only within one list.
    EXPECT_EQ(idsOf(chosen.shown), (Ids { "plug-2@0", *groupId + "@1" }));
    EXPECT_EQ(idsOf(chosen.notShown), Ids { "plug-1@1" });
    EXPECT_EQ(ids(chosen.unsupported), Ids { "sensor-1" });

    // A failed read: nothing at all, with the error.
    cloud->injectFault(CloudFault::serverError("jarvo.m.iwatch.show.list", "SYSTEM_ERROR", "Watch list down"));
    // The outer optional again marks that the callback ran, so a callback without an error would
    // end the wait and then fail the ASSERT instead of looking like a timeout.
    std::optional<std::optional<NSError>> failed;
    service->getSupportedDevicesAndUnsupportedDevices(home,
        [&](const JVWatchDataService::DeviceSplit& s, const std::optional<NSError>& e) {
            // Even the unsupported list is empty here, although the home is loaded and holds a
            // sensor: after a failed read no partial split is given out.
            EXPECT_TRUE(s.shown.empty() && s.notShown.empty() && s.unsupported.empty());
            failed = e;
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return failed.has_value(); }, 20));
    ASSERT_TRUE(*failed);
    EXPECT_EQ((*failed)->localizedDescription(), "Watch list down");
}
