// The rows of the scene device pickers made from the home cache's records:
// a device's panel id, a group's icon by what it has, and the room name
// from the room handed in or else the cached room of the record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/scene/action/JVJXSceneDataMappingService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

constexpr std::int64_t kHome = 41, kKitchen = 7, kGone = 99;

class SceneDeviceMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache()->reset();
        cache()->updateRoomList({ JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", kKitchen }, { "roomId", kKitchen }, { "name", "Kitchen" } })) },
            kHome);
        for (const auto& [id, icon] : { std::pair { "kettle", "https://icons/kettle.png" }, std::pair { "toaster", "" } })
            cache()->addDeviceModel(device(id, icon, kKitchen), kHome);
        cache()->drain();
    }
    void TearDown() override
    {
        cache()->reset();
        cache()->drain();
    }
    static std::shared_ptr<JVHomeCacheService> cache() { return JVHomeCacheService::sharedInstance(); }
    static std::shared_ptr<JarvoSmartDeviceModel> device(const std::string& id, const std::string& icon, std::int64_t room)
    {
        return JarvoSmartDeviceModel::fromJSON(
            Value::dict({ { "devId", id }, { "name", "The " + id }, { "iconUrl", icon }, { "roomId", room }, { "homeId", kHome } }));
    }
    static std::shared_ptr<JarvoSmartGroupModel> group(std::int64_t id, const std::string& icon, std::vector<std::string> members)
    {
        auto made = JarvoSmartGroupModel::fromJSON(
            Value::dict({ { "id", id }, { "name", "Group " + std::to_string(id) }, { "iconUrl", icon }, { "roomId", kKitchen } }));
        cache()->addGroupModel(made, kHome);
        cache()->updateDeviceGroupRelationWithDeviceList(std::move(members), id, false);
        cache()->drain();
        return made;
    }
};

} // namespace

TEST_F(SceneDeviceMapping, AGroupsIconIsItsOwnElseItsFirstDevicesElseTheEmptyDevicePicture)
{
    struct Case {
        const char* name;
        std::int64_t id;
        std::string icon;
        std::vector<std::string> members;
        std::string iconUrl, localIcon, firstDevice;
    } cases[] = {
        { "its own icon", 1, "https://icons/group.png", { "kettle" }, "https://icons/group.png", "", "kettle" },
        { "its first device's", 2, "", { "kettle", "toaster" }, "https://icons/kettle.png", "", "kettle" },
        { "a first device without one", 3, "", { "toaster", "kettle" }, "", "", "toaster" },
        { "no devices", 4, "", {}, "", JVJXSceneDataMappingService::kEmptyDeviceIcon, "" },
        { "no devices, its own icon", 5, "https://icons/g5.png", {}, "https://icons/g5.png", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = JVJXSceneDataMappingService::sceneDataMappingWithGroups({ group(c.id, c.icon, c.members) }, kHome, nullptr);
        ASSERT_EQ(rows.size(), 1u);
        const auto& row = *rows[0];
        EXPECT_EQ(row.type, 1);
        EXPECT_EQ(row.groupId, std::to_string(c.id));
        EXPECT_EQ(row.name, "Group " + std::to_string(c.id));
        EXPECT_EQ(row.iconUrl, c.iconUrl);
        EXPECT_EQ(row.localIcon, c.localIcon);
        EXPECT_EQ(row.model ? row.model->devId() : std::string(), c.firstDevice);
        EXPECT_EQ(row.room, "Kitchen");
        EXPECT_TRUE(row.uiid.empty());
    }
}

TEST_F(SceneDeviceMapping, ADeviceRowNamesTheRoomHandedInElseItsCachedRoomAndCarriesItsPanelId)
{
    auto kettle = cache()->getDeviceInfoWithDevId("kettle");
    auto lost = device("lost", "", kGone);
    ASSERT_TRUE(kettle);
    Value exts = Value::dict({ { "kettle", Value::dict({ { "uiid", R"({"id": "kettle-panel"})" } }) },
        { "lost", Value::dict({ { "uiid", "[\"kettle-panel\"]" } }) } });
    auto porch = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 3 }, { "roomId", 3 }, { "name", "Porch" } }));
    auto unnamed = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 3 }, { "roomId", 3 }, { "name", "" } }));
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartRoomModel> room;
        std::vector<std::string> rooms;
    } cases[] = {
        { "no room: the cached one", nullptr, { "Kitchen", "" } },
        { "a room handed in", porch, { "Porch", "Porch" } },
        { "a room without a name", unnamed, { "Kitchen", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = JVJXSceneDataMappingService::sceneDataMappingWithDevices({ kettle, lost }, exts, kHome, c.room);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]->room, c.rooms[0]);
        EXPECT_EQ(rows[1]->room, c.rooms[1]);
        EXPECT_EQ(rows[0]->uiid, "kettle-panel");
        EXPECT_EQ(rows[1]->uiid, "") << "not a JSON object";
        EXPECT_EQ(rows[0]->model, kettle);
        EXPECT_EQ(rows[0]->type, 0);
        EXPECT_EQ(rows[0]->name, "The kettle");
        EXPECT_EQ(rows[0]->iconUrl, "https://icons/kettle.png");
        EXPECT_TRUE(rows[0]->groupId.empty() && rows[0]->localIcon.empty() && rows[0]->home.empty());
    }
}
