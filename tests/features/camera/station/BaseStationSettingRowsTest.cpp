// Which sections and rows a base station's settings show: an own station
// offline, a shared one online, an own one without storage or cloud disk,
// and a camera that is no recorder; the head row of a shared station opens
// nothing, the firmware row carries the badge and the last section its
// footer.

#include <gtest/gtest.h>

#include "features/camera/station/JVBaseStationSettingRows.h"

namespace {

using Keys = std::vector<std::vector<std::string>>;

// Reduces the built sections to their row keys, one inner list per section, so a single comparison
// checks which rows exist, how they are grouped and their order.
Keys keysOf(const std::vector<JarvoSmartCameraSettingSectionModel::SectionPtr>& sections)
{
    Keys out;
    for (const auto& s : sections) {
        // Added before the section's rows are read, so a section without rows appears as an empty
        // list and fails against the expected keys.
        out.emplace_back();
        for (const auto& r : s->rowModels)
            out.back().push_back(JVBaseStationSettingRows::keyOf(*r));
    }
    return out;
}

// Gives the same do-nothing action for whatever string is asked, as the tests look only at whether
// a row has an action and never run one.
JVBaseStationSettingRows::ActionFor anyAction()
{
    return [](const std::string&) { return JarvoSmartCameraSettingRowModel::Action(std::function<void()>([] { })); };
}

TEST(BaseStationSettingRows, SectionsFollowTheStationsStateAndWhatTheDelegateAnswers)
{
    const std::vector<std::string> head { "headCell", "jv_equipment_information", "jv_scene_and_automation" };
    struct Case {
        const char* what;
        JVBaseStationSettingFacts facts;
        Keys keys;
    };
    JVBaseStationSettingFacts ownOffline;
    ownOffline.category = "nvr";
    ownOffline.cloudDiskCapable = true;
    ownOffline.hasIndicator = ownOffline.hasRestart = true;
    ownOffline.supportedStorage = 3;
    ownOffline.delegateShare = ownOffline.delegateFeedback = ownOffline.delegateDesktop = true;

    // Copied from the offline station, so the two cases differ only in online, shared and
    // category. Storage kinds stay at 3, yet no storage row is expected here, and of the three
    // delegate rows only feedback remains.
    JVBaseStationSettingFacts sharedOnline = ownOffline;
    sharedOnline.online = sharedOnline.shared = true;
    sharedOnline.category = "dvr";

    JVBaseStationSettingFacts bare;
    bare.online = true;
    bare.category = "nvr";

    // The cloud disk flag is set as in the first two cases, but with category "sp" no cloud
    // storage row is expected. The one supported kind still gives the storage row.
    JVBaseStationSettingFacts notRecorder = bare;
    notRecorder.category = "sp";
    notRecorder.cloudDiskCapable = true;
    notRecorder.supportedStorage = 1;

    const Case cases[] = {
        { "own, offline", ownOffline,
            { head, { "ipc_cloudstorage_entry" }, { "menu_title_share", "help_and_feedback", "speech_add_to_desktop" }, { "cancel_connect" } } },
        { "shared, online", sharedOnline,
            { head, { "ipc_basic_status_indicator" }, { "ipc_cloudstorage_entry" }, { "help_and_feedback" },
                { "ipc_restart_device", "jv_share_delete" } } },
        { "own, online, no storage kinds, no cloud disk bit, no delegate", bare, { head, { "firmware_info" }, { "cancel_connect" } } },
        { "a camera that records nothing for a cloud disk", notRecorder,
            { head, { "ipc_sdcard_settings" }, { "firmware_info" }, { "cancel_connect" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sections = JVBaseStationSettingRows::build(c.facts, anyAction());
        EXPECT_EQ(keysOf(sections), c.keys);
        // Fatal, because back() and front() below are undefined on an empty list.
        ASSERT_FALSE(sections.empty());
        EXPECT_DOUBLE_EQ(sections.back()->footerHeight(), 35);
        const auto& headRow = *sections.front()->rowModels.front();
        EXPECT_EQ(headRow.hasAction(), !c.facts.shared) << "a shared station's head opens nothing";
        EXPECT_EQ(JVBaseStationSettingRows::pageOf(headRow), c.facts.shared ? "" : "JarvoSmartCameraInfoViewController");
        for (const auto& s : sections)
            for (const auto& r : s->rowModels)
                if (JVBaseStationSettingRows::keyOf(*r) == "firmware_info") {
                    // Reached only in the cases with a firmware row; that the row is there at all
                    // is settled by the key comparison above.
                    EXPECT_EQ(r->reuseIdentifier(), JVBaseStationSettingRows::kBadgeCell);
                }
    }
}

TEST(BaseStationSettingRows, TheStorageRowOpensTheStoragePageAndTheLightShowsItsValue)
{
    JVBaseStationSettingFacts facts;
    facts.online = true;
    facts.supportedStorage = 2;
    facts.hasIndicator = true;
    facts.indicatorOn = true;
    auto sections = JVBaseStationSettingRows::build(facts, anyAction());
    // Guards the fixed indices below: with these facts the head is section 0, the light 1 and the
    // storage 2.
    ASSERT_GE(sections.size(), 3u);
    auto light = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(sections[1]->rowModels.front());
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->switchOn);
    EXPECT_EQ(JVBaseStationSettingRows::pageOf(*sections[2]->rowModels.front()), "JVIPCBaseStationStorageViewController");
}

} // namespace
