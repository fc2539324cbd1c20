// The home's order as the app reads it (the highest place first): the
// saved order reads top to bottom as the sort page sent it, a device the
// order does not hold yet (one just paired) comes after the ordered ones,
// and each device's record carries the same place, so the tile the app
// makes from the record stands where a reload puts it; a sharee is told
// no place in a home it is no member of.

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

class CloudDevicePlace : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        owner = signIn();
        Value made = ok("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Flat" }, { "rooms", Value::array({ "Hall" }) } }));
        homeId = made["gid"].intValue();
        for (const auto& room : CloudHomeStore(cloud.store()).roomsOf(homeId))
            hall = room["id"].intValue();
        for (const char* devId : { "lamp-1", "plug-1" })
            putDevice(devId);
        ok("jarvo.m.device.relation.save", "1.0",
            Value::dict({ { "parentType", 4 }, { "parentId", hall }, { "bizType", 6 }, { "bizId", "plug-1" } }));
        ok("jarvo.m.my.group.device.sort.list.update", "1.0",
            Value::dict({ { "gid", homeId }, { "displayContent",
                Value::array({ Value::dict({ { "bizId", "plug-1" }, { "bizType", "6" } }),
                    Value::dict({ { "bizId", "lamp-1" }, { "bizType", "6" } }) }).toJSON() } }));
    }

    void putDevice(const char* devId)
    {
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = devId;
        device.localKey = std::string(devId) + "-key";
        ASSERT_TRUE(cloud.store().putDevice(device));
    }

    Value ok(const std::string& api, const std::string& version, Value params)
    {
        auto reply = client->call(api, version, std::move(params));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << api << ": " << reply.envelope.toJSON();
        return reply.envelope["result"];
    }

    // The order list's entry of a device.
    Value listed(const std::string& devId)
    {
        Value list = ok("jarvo.m.my.group.device.sort.list", "1.0", Value::dict({ { "gid", homeId } }));
        for (const auto& entry : list.arrayValue())
            if (entry["bizId"].stringValue() == devId)
                return entry;
        return Value();
    }

    CloudSession owner;
    std::int64_t homeId { 0 };
    std::int64_t hall { 0 };
};

} // namespace

TEST_F(CloudDevicePlace, EveryRecordCarriesThePlaceTheOrderListGivesIt)
{
    putDevice("new-1");
    for (const char* devId : { "plug-1", "lamp-1", "new-1" }) {
        SCOPED_TRACE(devId);
        Value record = ok("jarvo.m.device.get", "3.1", Value::dict({ { "devId", devId } }));
        Value entry = listed(devId);
        ASSERT_TRUE(entry.isDictionary());
        EXPECT_EQ(record["homeDisplayOrder"], entry["homeDisplayOrder"]);
        EXPECT_EQ(record["displayOrder"], entry["displayOrder"]);
    }
    auto place = [&](const char* devId) {
        return ok("jarvo.m.device.get", "3.1", Value::dict({ { "devId", devId } }))["homeDisplayOrder"].intValue();
    };
    EXPECT_GT(place("plug-1"), place("lamp-1")) << "saved first, shown first";
    EXPECT_LT(place("new-1"), place("lamp-1")) << "the device just added stands after the ordered ones";
    EXPECT_EQ(listed("plug-1")["roomId"].intValue(), hall);
}

TEST_F(CloudDevicePlace, ASharedDeviceTellsNoPlaceInAHomeTheCallerIsNoMemberOf)
{
    CloudAccount friendAccount;
    friendAccount.username = "friend@kalvor.test";
    friendAccount.email = "friend@kalvor.test";
    auto created = cloud.createAccount(friendAccount, "pw-654321");
    ASSERT_TRUE(created);
    CloudHomeStore homes(cloud.store());
    ASSERT_TRUE(homes.shareDevice("lamp-1", created->uid));
    auto session = cloud.openSession(created->uid, app.appKey);
    ASSERT_TRUE(session);
    client->setSession(session->sid, session->ecode);
    Value record = ok("jarvo.m.device.get", "3.1", Value::dict({ { "devId", "lamp-1" } }));
    EXPECT_EQ(record["isShare"], Value(true));
    EXPECT_FALSE(record.contains("homeDisplayOrder"));
}
