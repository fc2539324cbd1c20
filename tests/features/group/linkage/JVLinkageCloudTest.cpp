// The multi-control and sync services and view models against the local
// cloud's demo home with its wall switches: what they send, how they read
// the cloud's answers, their rollbacks, one save at a time, and the cloud
// carrying out what the pages saved.
#include <gtest/gtest.h>

#include "features/group/linkage/service/JVDeviceBindService.h"
#include "features/group/linkage/service/JVDeviceSyncControlService.h"
#include "features/group/linkage/service/JVDeviceSyncService.h"
#include "features/group/linkage/service/JVLinkageHome.h"
#include "features/group/linkage/viewmodel/JVDeviceBindListViewModel.h"
#include "features/group/linkage/viewmodel/JVDeviceSyncDetailViewModel.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "tests/features/group/linkage/LinkageSwitches.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudLinkageRunner.h"
#include "tools/cloud/CloudLinkageStore.h"

namespace {

using linkageapp::kBedroom;
using linkageapp::kHall;
using linkageapp::kStairs;

// Fixture in which each test starts signed in to the demo home with its wall switches, with no
// multi-control group or sync link stored and an empty request log. Tests therefore can compare
// whole lists and exact request counts.
class LinkageCloudTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        // A failed ASSERT here makes gtest skip the test body, while TearDown still runs. Seeding
        // comes before the sign-in, so the demo home is already in the cloud when the user enters
        // it.
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudDemo::seedSwitches(*cloud));
        homeId = signInDemo();
        // Groups and links left by the seeding would break the exact checks below, such as an
        // empty mcGroups or the first entry of groupsOf being the test's own group.
        for (const char* kind : { CloudLinkageStore::kGroupKind, CloudLinkageStore::kSyncKind })
            for (const auto& [id, doc] : cloud->store().documents(kind))
                (void)cloud->store().removeDocument(kind, id);
        // Done last, so the requests of the sign-in don't count towards receivedCount.
        cloud->clearReceived();
    }

    void TearDown() override
    {
        // A test that stops halfway through a Hold leaves an answer held in the cloud; it is let
        // go before the base class tears down.
        cloud->releaseHeld();
        // The HUD is reached through static calls, so an error shown by one test is put away here
        // and not left for the next.
        JXProgressUtils::hideHUDForView(nullptr, false);
        HomeScreenCloudTest::TearDown();
    }

    // Runs until the flag is set (the cloud's answer came and was handled).
    void await(const bool& flag) { ASSERT_TRUE(until([&] { return flag; })); }

    // Writes each row as device/key with a star for the main one, in list order. One comparison
    // then covers order, keys and main flag: a group of hall key 1 and stairs key 2 gives kHall/1*
    // and kStairs/2.
    std::vector<std::string> keysOf(const std::vector<JVDeviceBindListModel>& rows)
    {
        std::vector<std::string> keys;
        for (const auto& row : rows)
            keys.push_back(row.devId + "/" + row.dpId + (row.isMainDev ? "*" : ""));
        return keys;
    }

    // Returns a view model whose rows for hall key 1 have arrived. The ASSERT in await leaves only
    // await itself, so after a timeout the model is still returned and the test goes on with it.
    std::shared_ptr<JVDeviceBindListViewModel> loadedHallKey1()
    {
        auto model = std::make_shared<JVDeviceBindListViewModel>();
        bool loaded = false;
        model->getCurrentDpBindOtherDeviceList(kHall, "1", nullptr, [&] { loaded = true; });
        await(loaded);
        return model;
    }

    // Saves the model's current rows and waits for the finished callback. That callback also runs
    // when the cloud refuses, so returning from here does not mean the save was accepted; callers
    // check the rows.
    void save(JVDeviceBindListViewModel& model, const std::string& name)
    {
        bool saved = false;
        // A model without a group has an empty id, which is passed as nullopt; with an id, the
        // save goes to the existing group.
        model.saveDeviceBindMultiControl(model.datas(), name,
            model.multiControlId().empty() ? std::nullopt : std::optional<std::string>(model.multiControlId()), [&] { saved = true; });
        await(saved);
    }

    // Home entered at sign-in; compared with the gid a request carries and used to look up the
    // home's groups in the cloud's store.
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(LinkageCloudTest, WithoutACurrentHomeEveryCallFailsOnceAndSendsNothing)
{
    // The user stays signed in and only the current home is dropped, so the failures below come
    // from the missing home alone.
    JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
    ASSERT_FALSE(JVLinkageHome::currentHomeId());
    auto bind = std::make_shared<JVDeviceBindService>();
    auto sync = std::make_shared<JVDeviceSyncService>();
    using Fail = std::function<void(const NSError&)>;
    // One service call brought to a common shape. The success callbacks take different arguments
    // (a model, a Value, a bool), which each lambda throws away so that the loop only has to
    // count.
    struct Case {
        const char* api;
        std::function<void(std::function<void()>, Fail)> run;
    };
    // The lambdas hold the services by shared pointer, so these live as long as the table. The
    // list api stands here twice because two services call it; that does no harm, as its expected
    // count is zero both times.
    const Case cases[] = {
        { "jarvo.m.linkage.multi.control.list", [](auto ok, Fail no) { JVDeviceSyncControlService::getSyncControlList(kHall, [ok](const auto&) { ok(); }, no); } },
        { "jarvo.m.linkage.mc.group.change", [](auto ok, Fail no) { JVDeviceSyncControlService::changeSyncControl(0, 0, kHall, ok, no); } },
        { "jarvo.m.linkage.multi.control.list", [bind](auto ok, Fail no) { bind->getCurrentDpBindDeviceList(kHall, "1", [ok](const Value&) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.list", [bind](auto ok, Fail no) { bind->getCanOperationDeviceList([ok](const Value&) { ok(); }, no); } },
        { "jarvo.m.linkage.device.multi.datapoint", [bind](auto ok, Fail no) { bind->getDeviceBindMultiDatapoint(kHall, [ok](const Value&) { ok(); }, no); } },
        { "jarvo.m.linkage.multi.control.save", [bind](auto ok, Fail no) {
             // An empty row list is enough, because the call must fail before anything is sent.
             bind->saveDeviceBindMultiControl(JVDeviceBindListViewModel::savePayload({}, "G", std::nullopt), [ok](const Value&) { ok(); }, no);
         } },
        { "jarvo.m.linkage.multi.control.disable", [bind](auto ok, Fail no) { bind->setControlGroupStatus(false, "9001", ok, no); } },
        { "jarvo.m.linkage.dev.sync.list", [sync](auto ok, Fail no) { sync->getDeviceSyncList(kHall, [ok](const Value&) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.query", [sync](auto ok, Fail no) { sync->queryDeviceSync(kHall, [ok](const Value&) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.save", [sync](auto ok, Fail no) { sync->saveDeviceSync(kHall, { kBedroom }, [ok](bool) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.del", [sync](auto ok, Fail no) { sync->delDeviceSync({ kBedroom }, [ok](bool) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.dp.query", [sync](auto ok, Fail no) { sync->queryDeviceDp(kHall, kBedroom, [ok](const Value&) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.dp.save", [sync](auto ok, Fail no) { sync->saveDeviceDp(kHall, kBedroom, "{}", [ok](bool) { ok(); }, no); } },
    };
    for (const auto& c : cases) {
        int successes = 0, failures = 0;
        std::optional<NSError> error;
        c.run([&] { ++successes; }, [&](const NSError& e) { ++failures; error = e; });
        // Checked before the event loop runs again: a callback from inside the call would surprise
        // callers that finish their own set-up after it.
        EXPECT_EQ(failures, 0) << c.api << ": the failure comes after the call returned";
        // Gives the delayed failure time to arrive, and would also let a second callback or a
        // stray request show up.
        settle();
        EXPECT_EQ(successes, 0) << c.api;
        // ASSERT rather than EXPECT, because the next lines dereference the error, which is empty
        // if no failure came.
        ASSERT_EQ(failures, 1) << c.api;
        EXPECT_EQ(error->domain(), JVLinkageHome::kErrorDomain);
        EXPECT_EQ(error->code(), JVLinkageHome::kNoCurrentHome) << c.api;
        EXPECT_EQ(cloud->receivedCount(c.api), 0u) << c.api;
    }
}

// Here the request succeeds as such but its result is false. The services must turn that into the
// failure callback with kCloudRefused and not report success with a false value.
TEST_F(LinkageCloudTest, ACloudFalseIsAFailure)
{
    struct Case {
        const char* api;
        std::function<void(std::function<void()>, std::function<void(const NSError&)>)> run;
    };
    auto sync = std::make_shared<JVDeviceSyncService>();
    auto bind = std::make_shared<JVDeviceBindService>();
    // setControlGroupStatus picks the api by its flag: true goes to enable, as in this table, and
    // false to disable, as at the end of the test. The fault has to name the matching one.
    const Case cases[] = {
        { "jarvo.m.linkage.mc.group.change", [](auto ok, auto no) { JVDeviceSyncControlService::changeSyncControl(0, 0, kHall, ok, no); } },
        { "jarvo.m.linkage.multi.control.enable.status", [](auto ok, auto no) { JVDeviceSyncControlService::enableSyncControl(9001, true, ok, no); } },
        { "jarvo.m.linkage.multi.control.enable", [bind](auto ok, auto no) { bind->setControlGroupStatus(true, "9001", ok, no); } },
        { "jarvo.m.linkage.dev.sync.save", [sync](auto ok, auto no) { sync->saveDeviceSync(kHall, { kBedroom }, [ok](bool) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.del", [sync](auto ok, auto no) { sync->delDeviceSync({ kBedroom }, [ok](bool) { ok(); }, no); } },
        { "jarvo.m.linkage.dev.sync.dp.save", [sync](auto ok, auto no) { sync->saveDeviceDp(kHall, kBedroom, "{}", [ok](bool) { ok(); }, no); } },
    };
    for (const auto& c : cases) {
        cloud->injectFault(CloudFault::overrideResult(c.api, Value(false)));
        int successes = 0, failures = 0;
        std::optional<NSError> error;
        c.run([&] { ++successes; }, [&](const NSError& e) { ++failures; error = e; });
        // Waits for either callback, so a wrong success ends the wait at once and shows in the
        // counts. The settle after it catches a callback that comes twice.
        ASSERT_TRUE(until([&] { return successes + failures > 0; })) << c.api;
        settle();
        EXPECT_EQ(successes, 0) << c.api;
        ASSERT_EQ(failures, 1) << c.api;
        EXPECT_EQ(error->code(), JVLinkageHome::kCloudRefused) << c.api;
        // Unlike without a home, the request does reach the cloud, and the refusal does not lead
        // to another try. Each api appears once in this table, so the count belongs to this case
        // alone.
        EXPECT_EQ(cloud->receivedCount(c.api), 1u) << c.api;
    }
    // The group view model's on/off reports the refusal and keeps its state.
    auto model = loadedHallKey1();
    // Set after the model has loaded, so only the switching off meets the false result.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.linkage.multi.control.disable", Value(false)));
    // The optional keeps "no answer yet" apart from "answered false", which a plain bool could
    // not.
    std::optional<bool> confirmed;
    model->setControlGroupStatus(false, [&](bool ok) { confirmed = ok; });
    ASSERT_TRUE(until([&] { return confirmed.has_value(); }));
    EXPECT_FALSE(*confirmed);
    // The refusal also reaches the user, with the same text as the service's own error.
    EXPECT_EQ(JXProgressUtils::shownErrorText(), JVLinkageHome::refusedError().message());
}

TEST_F(LinkageCloudTest, TheGroupViewModelBindsAKeyAndTheCloudCarriesItOutUntilDisabled)
{
    auto model = loadedHallKey1();
    EXPECT_FALSE(model->isEmpty());
    // No group exists yet, but the list already holds the asked key as its main row. One row alone
    // therefore does not mean a saved group.
    EXPECT_EQ(keysOf(model->datas()), (std::vector<std::string> { std::string(kHall) + "/1*" }));
    EXPECT_EQ(model->datas()[0].deviceName, "Hall switch");
    EXPECT_EQ(model->datas()[0].roomName, "Living room");

    bool added = false;
    // The callback runs before the call returns, so the flag is read without waiting. The new row
    // exists only in the model until the save.
    model->getSelectDeviceList(kStairs, "2", [&] { added = true; });
    EXPECT_TRUE(added) << "adding is local";
    save(*model, "Hall and stairs");
    EXPECT_EQ(keysOf(model->datas()), (std::vector<std::string> { std::string(kHall) + "/1*", std::string(kStairs) + "/2" }));
    // The row added locally gets its member id only through the save, so a filled detailId shows
    // that the cloud's answer was taken into the rows.
    EXPECT_FALSE(model->datas()[1].detailId.empty()) << "saved rows carry their member ids";
    EXPECT_TRUE(model->enabled());
    EXPECT_EQ(model->groupName(), "Hall and stairs");
    EXPECT_EQ(cloud->received().back().common["gid"].intValue(), homeId) << "the current home";
    // Reads the cloud's own documents, so these checks don't depend on what the view model
    // believes. The same object serves again after the later changes.
    CloudLinkageStore links(cloud->store());
    auto group = links.groupWithKey(kStairs, "2");
    ASSERT_TRUE(group);
    // The cloud keeps the id as a number and the view model as text, hence the conversion.
    EXPECT_EQ(std::to_string((*group)["id"].intValue()), model->multiControlId());
    // Asks what the cloud would do when hall key 1 goes on. With hall/1 and stairs/2 in one group,
    // the answer is to switch stairs key 2 on; the hall's own key is not in the plan.
    EXPECT_EQ(cloud->linkage().plannedFor(kHall, Value::dict({ { "1", true } })),
        Value::dict({ { kStairs, Value::dict({ { "2", true } }) } }));

    std::optional<bool> confirmed;
    model->setControlGroupStatus(false, [&](bool ok) { confirmed = ok; });
    ASSERT_TRUE(until([&] { return confirmed.has_value(); }));
    EXPECT_TRUE(*confirmed);
    EXPECT_FALSE(model->enabled());
    // The group is fetched anew by its id, as the copy found earlier dates from before the
    // switching off.
    EXPECT_FALSE(links.group((*group)["id"].intValue())->operator[]("enabled").boolValue());
    EXPECT_EQ(cloud->linkage().plannedFor(kHall, Value::dict({ { "1", true } })), Value::dict()) << "a disabled group does nothing";

    // Removing the only member dissolves the group: the main row alone, off.
    model->datas().clear();
    // The rows were cleared directly through the list that datas() hands out, so the empty flag
    // has to be set by hand to go with them.
    model->setIsEmpty(true);
    save(*model, model->groupName());
    EXPECT_EQ(keysOf(model->datas()), (std::vector<std::string> { std::string(kHall) + "/1*" }));
    EXPECT_FALSE(model->enabled());
    EXPECT_TRUE(links.groupsOf(homeId).empty());
}

TEST_F(LinkageCloudTest, OneSaveRunsAtATimeAndARefusedSaveBringsTheConfirmedRowsBack)
{
    // The row count runs through this test as follows: 2 confirmed, 3 with the bedroom key, 4 with
    // the second stairs key, back to 2 when the overlapping save is turned away, 3 once the held
    // answer arrives, then 5 and back to 3.
    auto model = loadedHallKey1();
    model->getSelectDeviceList(kStairs, "2", nullptr);
    save(*model, "Hall and stairs");
    ASSERT_EQ(model->datasCopy().size(), 2u);

    // The first save is held in the cloud; a second one meanwhile sends nothing.
    cloud->clearReceived();
    cloud->injectFault(CloudFault::make("jarvo.m.linkage.multi.control.save", CloudFault::Kind::Hold));
    model->getSelectDeviceList(kBedroom, "1", nullptr);
    bool first = false, second = false;
    model->saveDeviceBindMultiControl(model->datas(), model->groupName(), model->multiControlId(), [&] { first = true; });
    // The second save may start only after the first has truly reached the cloud; otherwise the
    // test would not show an overlap.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    EXPECT_TRUE(model->isSaving());
    model->getSelectDeviceList(kStairs, "1", nullptr);
    model->saveDeviceBindMultiControl(model->datas(), model->groupName(), model->multiControlId(), [&] { second = true; });
    // The finished callback of the turned-away save runs although nothing was sent, so a page
    // waiting for it is not left hanging.
    await(second);
    EXPECT_FALSE(first);
    // The rows go back to the last confirmed state, so the bedroom row of the save still under way
    // disappears too. It returns with that save's answer.
    EXPECT_EQ(model->datas().size(), 2u) << "the refused one's row is undone";
    cloud->releaseHeld();
    await(first);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.multi.control.save"), 1u);
    // The stairs key 1 row belonged only to the turned-away save and is absent, while the bedroom
    // row has come back at the end.
    EXPECT_EQ(keysOf(model->datas()),
        (std::vector<std::string> { std::string(kHall) + "/1*", std::string(kStairs) + "/2", std::string(kBedroom) + "/1" }));

    // Past four keys the cloud refuses: the confirmed three come back.
    model->getSelectDeviceList(kStairs, "1", nullptr);
    // Two more keys on top of the confirmed three make five, one above the limit of four.
    model->getSelectDeviceList("demo-lamp-0001", "1", nullptr);
    save(*model, model->groupName());
    EXPECT_EQ(model->datas().size(), 3u);
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    // The cloud's group also still has three members, so page and cloud agree after the refusal.
    EXPECT_EQ(CloudLinkageStore(cloud->store()).groupsOf(homeId)[0]["groupDetail"].count(), 3u);
}

TEST_F(LinkageCloudTest, ThePairViewModelBuildsRowsFromCopiesAndSavesTheExactPairText)
{
    auto sync = std::make_shared<JVDeviceSyncService>();
    std::optional<bool> linked;
    // The failure callback sets the flag as well, so a refused link ends the wait at once and is
    // caught by the ASSERT below. The link has to exist first: the key pairs saved later are read
    // from it.
    sync->saveDeviceSync(kHall, { kBedroom }, [&](bool ok) { linked = ok; }, [&](const NSError&) { linked = false; });
    ASSERT_TRUE(until([&] { return linked.has_value(); }));
    ASSERT_TRUE(*linked);
    // The user's own name for the bedroom's backlight, in the cache.
    auto bedroom = JarvoSmartDevice::deviceWithDeviceId(kBedroom)->deviceModel();
    ASSERT_TRUE(bedroom);
    bedroom->setDpName(Value::dict({ { "16", "Glow" } }));
    // Takes the names as they are in the cached schema at the time of the call. Comparing a list
    // from before the load with one from after shows whether building the rows wrote "Glow" into
    // the shared cache.
    auto cachedNames = [&] {
        std::vector<std::string> names;
        for (const auto& s : bedroom->schemaArray())
            names.push_back(s.name);
        return names;
    };
    auto before = cachedNames();

    auto model = std::make_shared<JVDeviceSyncDetailViewModel>();
    bool loaded = false;
    model->queryDeviceDp(kHall, kBedroom, [&] { loaded = true; });
    await(loaded);
    ASSERT_EQ(model->detailList().size(), 2u);
    EXPECT_EQ(model->detailList()[0].leftSwitchModel.dp, "16") << "backlight_switch sorts first (key 0)";
    // The row shows the user's name while the cached schema keeps its own, which is why the rows
    // need copies.
    EXPECT_EQ(model->detailList()[0].leftSwitchModel.schemaModel->name, "Glow");
    EXPECT_EQ(cachedNames(), before) << "the cache's schema is not renamed";
    EXPECT_EQ(model->unDpIds().size(), 4u);

    model->reloadDataWithIndex(0, "16");
    // This pick is replaced by the next line. The unpaired keys go from 4 to 3 with the first pick
    // and to 2 with this one; choosing "1" then frees "2" again, so 2 remain.
    model->reloadDataWithIndex(1, "2");
    model->reloadDataWithIndex(1, "1");
    EXPECT_EQ(model->unDpIds().size(), 2u);
    // The first save is held in the cloud; a second one meanwhile sends nothing.
    cloud->injectFault(CloudFault::make("jarvo.m.linkage.dev.sync.dp.save", CloudFault::Kind::Hold));
    std::optional<bool> saved;
    model->saveDeviceDp([&](bool ok) { saved = ok; });
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    std::optional<bool> overlapping;
    model->saveDeviceDp([&](bool ok) { overlapping = ok; });
    // The overlapping save is answered while the first is still held, so this wait does not need
    // the release.
    ASSERT_TRUE(until([&] { return overlapping.has_value(); }));
    EXPECT_FALSE(*overlapping) << "a second save while one runs sends nothing";
    EXPECT_FALSE(saved.has_value());
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.dev.sync.dp.save"), 1u);
    auto link = CloudLinkageStore(cloud->store()).linkOf(kBedroom);
    ASSERT_TRUE(link);
    // Only the final picks are saved: 16 with 16 and 1 with 1. The replaced choice of "2" leaves
    // no entry.
    EXPECT_EQ((*link)["dpIdMap"], Value::dict({ { "1", "1" }, { "16", "16" } }));
    // The bedroom's backlight is off: the hall's going on moves it.
    EXPECT_EQ(cloud->linkage().plannedFor(kHall, Value::dict({ { "16", true } })).toJSON(),
        Value::dict({ { kBedroom, Value::dict({ { "16", true } }) } }).toJSON());
}

TEST_F(LinkageCloudTest, TheChooserServiceReadsTheHomesGroupsAndJoinsTwoFreeSwitches)
{
    std::optional<JVDeviceSyncControlModel> listed;
    // No failure callback is given, so a failed call would show up here as a wait that runs out.
    JVDeviceSyncControlService::getSyncControlList(kHall, [&](const JVDeviceSyncControlModel& m) { listed = m; }, nullptr);
    ASSERT_TRUE(until([&] { return listed.has_value(); }));
    EXPECT_TRUE(listed->mcGroups.empty());
    std::vector<std::string> free;
    for (const auto& d : listed->deviceList)
        free.push_back(d.devName());
    // The asked switch is not in its own list of choices, and the order is part of the check.
    EXPECT_EQ(free, (std::vector<std::string> { "Living room lamp", "Kitchen plug", "Stairs switch", "Bedroom switch" }));

    bool changed = false;
    // The device ids go as one comma-separated text. Neither switch is in a group, as the empty
    // mcGroups above shows, and the call makes one that holds both.
    JVDeviceSyncControlService::changeSyncControl(0, 0, std::string(kHall) + "," + kStairs, [&] { changed = true; }, nullptr);
    await(changed);
    std::optional<JVDeviceSyncControlInfoModel> info;
    // Asks through the stairs switch, the second id in the text, to show that the group is found
    // from that member as well.
    JVDeviceSyncControlService::getSyncControlInfo(kStairs, [&](const JVDeviceSyncControlInfoModel& m) { info = m; }, nullptr);
    ASSERT_TRUE(until([&] { return info.has_value(); }));
    EXPECT_TRUE(info->enable);
    EXPECT_FALSE(info->multiControlId.empty());
    bool off = false;
    // The info model holds the group id as text, while this call and the store take a number.
    JVDeviceSyncControlService::enableSyncControl(std::stoll(info->multiControlId), false, [&] { off = true; }, nullptr);
    await(off);
    // Read from the cloud's store rather than asked through the service, so the success callback
    // alone is not taken as proof.
    EXPECT_FALSE(CloudLinkageStore(cloud->store()).group(std::stoll(info->multiControlId))->operator[]("enabled").boolValue());
}
