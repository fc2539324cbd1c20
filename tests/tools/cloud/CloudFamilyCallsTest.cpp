// The local cloud's calls of the home and room screens over HTTPS: the
// custom-role switch, default and recommended rooms, place search and
// reverse geocoding from its place list, the name limits of homes and
// rooms, and role 2 of "member.update" as the hand-over of a home.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudFamilyCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

namespace {

enum FamilyPerson { FOwner, FAdmin, FMember, FInvited, kFamilyPeople };
constexpr const char* kFamilyPersonNames[kFamilyPeople] = { "owner", "admin", "member", "invited" };

class CloudFamilyCallsTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        for (int who = 0; who < kFamilyPeople; ++who) {
            CloudAccount account;
            account.username = std::string(kFamilyPersonNames[who]) + "@kalvor.test";
            auto created = cloud.createAccount(account, "pw-" + std::string(kFamilyPersonNames[who]));
            ASSERT_TRUE(created);
            uids[who] = created->uid;
            auto session = cloud.openSession(created->uid, app.appKey);
            ASSERT_TRUE(session);
            sessions[who] = *session;
        }
        as(FOwner);
        homeId = ok("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Home" }, { "rooms", Value::array({ "Hall" }) } }))["gid"].intValue();
        auto add = [&](FamilyPerson who, int role, bool autoAccept) {
            return ok("jarvo.m.group.member.add", "4.0",
                Value::dict({ { "groupId", homeId }, { "countryCode", "86" },
                    { "userAccount", std::string(kFamilyPersonNames[who]) + "@kalvor.test" }, { "name", kFamilyPersonNames[who] },
                    { "role", role }, { "autoAccept", autoAccept } }))
                .intValue();
        };
        numbers[FAdmin] = add(FAdmin, 1, true);
        numbers[FMember] = add(FMember, 0, true);
        numbers[FInvited] = add(FInvited, 0, false);
    }

    void as(FamilyPerson who) { client->setSession(sessions[who].sid, sessions[who].ecode); }

    Value ok(const std::string& api, const std::string& version, Value params)
    {
        auto reply = client->call(api, version, std::move(params));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << api << ": " << reply.envelope.toJSON();
        return reply.envelope["result"];
    }

    // "ok" or the cloud's error code.
    std::string outcome(const std::string& api, const std::string& version, Value params)
    {
        auto reply = client->call(api, version, std::move(params));
        return reply.envelope["success"].boolValue() ? "ok" : reply.envelope["errorCode"].stringValue();
    }

    int roleOf(FamilyPerson who)
    {
        return static_cast<int>(CloudHomeStore(cloud.store()).roleOf(homeId, uids[who]));
    }

    std::array<std::string, kFamilyPeople> uids;
    std::array<CloudSession, kFamilyPeople> sessions;
    std::array<std::int64_t, kFamilyPeople> numbers {};
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudFamilyCallsTest, RoomListsAndTheCustomRoleSwitchNeedASession)
{
    client->setSession("", "");
    for (const char* api : { "jarvo.m.room.default.list", "jarvo.m.room.recommend.list", "jarvo.m.app.family.edit.get" }) {
        SCOPED_TRACE(api);
        EXPECT_NE(outcome(api, "1.0", Value::dict()), "ok");
    }

    as(FMember);
    Value defaults = ok("jarvo.m.room.default.list", "1.0", Value::dict());
    ASSERT_TRUE(defaults.isArray());
    ASSERT_GE(defaults.count(), 3u);
    int selected = 0;
    for (const auto& room : defaults.arrayValue()) {
        EXPECT_FALSE(room["name"].stringValue().empty());
        EXPECT_TRUE(room.contains("sel"));
        selected += room["sel"].boolValue();
    }
    EXPECT_GT(selected, 0);
    EXPECT_LT(selected, int(defaults.count())) << "some rooms start unselected";

    Value recommended = ok("jarvo.m.room.recommend.list", "1.0", Value::dict());
    ASSERT_TRUE(recommended.isArray());
    ASSERT_FALSE(recommended.arrayValue().empty());
    for (const auto& name : recommended.arrayValue())
        EXPECT_TRUE(name.isString());
    EXPECT_TRUE(ok("jarvo.m.app.family.edit.get", "1.0", Value::dict()).boolValue());
}

TEST_F(CloudFamilyCallsTest, PlaceSearchAndReverseGeocodingAnswerFromThePlaceList)
{
    as(FMember);
    struct Search {
        Value params;
        std::string expected; // names, comma separated, or an error code
    };
    const Search searches[] = {
        { Value::dict({ { "keyword", "berlin" } }), "Berlin" },
        // The address counts too, any case.
        { Value::dict({ { "keyword", "NY, USA" } }), "New York,Central Park,Brooklyn" },
        // Nearest to the point first.
        { Value::dict({ { "keyword", "NY, USA" }, { "lat", 40.68 }, { "lon", -73.95 } }), "Brooklyn,New York,Central Park" },
        { Value::dict({ { "keyword", "Atlantis" } }), "" },
        { Value::dict({ { "keyword", "  " } }), "PARAM_ERROR" },
        { Value::dict(), "PARAM_ERROR" },
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.params.toJSON());
        auto reply = client->call("jarvo.m.place.search", "1.0", s.params);
        std::string got;
        if (!reply.envelope["success"].boolValue())
            got = reply.envelope["errorCode"].stringValue();
        else
            for (const auto& place : reply.envelope["result"].arrayValue())
                got += (got.empty() ? "" : ",") + place["name"].stringValue();
        EXPECT_EQ(got, s.expected);
    }

    struct Reverse {
        Value params;
        std::string expected;
    };
    const Reverse reverses[] = {
        { Value::dict({ { "lat", 52.52 }, { "lon", 13.40 } }), "Berlin" },
        { Value::dict({ { "lat", 39.95 }, { "lon", 116.40 } }), "Beijing" },
        // Far from every place: the coordinate names itself.
        { Value::dict({ { "lat", 0.5 }, { "lon", -30.25 } }), "0.5000, -30.2500" },
        { Value::dict({ { "lat", 95 }, { "lon", 0 } }), "PARAM_ERROR" },
        { Value::dict({ { "lat", 52.52 } }), "PARAM_ERROR" },
    };
    for (const auto& r : reverses) {
        SCOPED_TRACE(r.params.toJSON());
        auto reply = client->call("jarvo.m.place.reverse", "1.0", r.params);
        if (!reply.envelope["success"].boolValue()) {
            EXPECT_EQ(reply.envelope["errorCode"].stringValue(), r.expected);
            continue;
        }
        const Value& place = reply.envelope["result"];
        EXPECT_EQ(place["name"].stringValue(), r.expected);
        // The point asked for, not the place's centre.
        EXPECT_DOUBLE_EQ(place["lat"].doubleValue(), r.params["lat"].doubleValue());
        EXPECT_DOUBLE_EQ(place["lon"].doubleValue(), r.params["lon"].doubleValue());
    }
}

TEST_F(CloudFamilyCallsTest, NamesOfHomesAndRoomsAreLimited)
{
    as(FOwner);
    std::int64_t hall = CloudHomeStore(cloud.store()).roomsOf(homeId).front()["id"].intValue();
    const std::string longest(25, 'a');
    const std::string tooLong(26, 'a');
    // 25 characters of two bytes each are still 25 characters.
    std::string accented;
    for (int i = 0; i < 25; ++i)
        accented += "\xC3\xA9";
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        { longest, "ok" },
        { accented, "ok" },
        { tooLong, "NAME_TOO_LONG" },
        { accented + "x", "NAME_TOO_LONG" },
        { "", "PARAM_ERROR" },
        { " \n\t", "PARAM_ERROR" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome("jarvo.m.location.add", "2.0", Value::dict({ { "name", c.name } })), c.expected) << "add home";
        EXPECT_EQ(outcome("jarvo.m.location.update", "2.0", Value::dict({ { "gid", homeId }, { "name", c.name } })), c.expected)
            << "rename home";
        EXPECT_EQ(outcome("jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", c.name } })), c.expected)
            << "add room";
        EXPECT_EQ(outcome("jarvo.m.room.update", "1.0", Value::dict({ { "roomId", hall }, { "name", c.name } })), c.expected)
            << "rename room";
    }
    EXPECT_EQ(outcome("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Flat" }, { "rooms", Value::array({ tooLong }) } })),
        "NAME_TOO_LONG")
        << "the rooms of a new home too";
    EXPECT_EQ(cloud.store().home(homeId)->name, accented) << "a refused rename keeps the last name kept";
}

// Device and group names are limited too: a 10,000-character name is
// refused, not kept and drawn as hundreds of lines. Groups take the home's
// 25 characters; devices 50 UTF-16 units, the camera page's limit.
TEST_F(CloudFamilyCallsTest, NamesOfDevicesAndGroupsAreLimitedAlike)
{
    as(FOwner);
    CloudDevice lamp { .devId = "named-lamp", .homeId = homeId, .name = "Lamp", .productId = "demo.lamp",
        .localKey = "0123456789abcdef", .online = true, .dps = Value::dict() };
    ASSERT_TRUE(cloud.store().putDevice(lamp));
    ASSERT_TRUE(CloudHomeStore(cloud.store()).putProduct(Value::dict({ { "id", "demo.lamp" }, { "name", "Lamp" } })));
    auto inHome = [&](const std::string& api, const std::string& version, Value params) {
        CloudTestRequest request = client->make(api, version, std::move(params));
        request.common.set("gid", std::to_string(homeId));
        auto reply = client->send(request);
        return reply.envelope["success"].boolValue() ? std::string("ok") : reply.envelope["errorCode"].stringValue();
    };
    CloudTestRequest made = client->make("s.m.dev.group.add", "2.1",
        Value::dict({ { "name", "Lights" }, { "productId", "demo.lamp" }, { "devIds", Value::array({ "named-lamp" }) } }));
    made.common.set("gid", std::to_string(homeId));
    auto group = client->send(made).envelope;
    ASSERT_TRUE(group["success"].boolValue()) << group.toJSON();
    const std::string groupId = group["result"]["id"].stringValue();
    const std::string longest(25, 'b');
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        { longest, "ok" },
        { std::string(26, 'b'), "NAME_TOO_LONG" },
        { std::string(10000, 'c'), "NAME_TOO_LONG" },
        { " ", "PARAM_ERROR" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(inHome("s.m.dev.group.update", "1.0", Value::dict({ { "groupId", groupId }, { "name", c.name } })), c.expected);
        EXPECT_EQ(inHome("s.m.dev.group.add", "2.1", Value::dict({ { "name", c.name }, { "productId", "demo.lamp" },
                                                         { "devIds", Value::array({ "named-lamp" }) } })),
            c.expected);
    }
    // 50 UTF-16 units (an emoji counts two) are a device's longest name.
    const std::string fifty = std::string(48, 'd') + "\xF0\x9F\x93\xB7";
    const Case deviceCases[] = {
        { fifty, "ok" },
        { fifty + "d", "NAME_TOO_LONG" },
        { std::string(10000, 'c'), "NAME_TOO_LONG" },
        { " ", "PARAM_ERROR" },
    };
    for (const auto& c : deviceCases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(inHome("s.m.gw.name.update", "1.0", Value::dict({ { "gwId", "named-lamp" }, { "name", c.name } })), c.expected);
        if (c.expected != "PARAM_ERROR") {
            EXPECT_EQ(inHome("jarvo.m.device.update", "1.1", Value::dict({ { "devId", "named-lamp" }, { "name", c.name } })),
                c.expected);
        }
    }
    EXPECT_EQ(cloud.store().device("named-lamp")->name, fifty) << "a refused rename keeps the last name kept";
    EXPECT_EQ((*CloudHomeStore(cloud.store()).group(groupId))["name"].stringValue(), longest);
}

// A bidi control can show a name reversed or hide what it says: every call
// that takes a typed name keeps it without them (the app's screens strip
// them too, but any client reaches the cloud), and a name of controls
// alone is blank. 25 letters and a control still fit.
TEST_F(CloudFamilyCallsTest, TypedNamesAreKeptWithoutBidiControls)
{
    as(FOwner);
    CloudDevice lamp { .devId = "bidi-lamp", .homeId = homeId, .name = "Lamp", .productId = "demo.lamp",
        .localKey = "0123456789abcdef", .online = true, .dps = Value::dict() };
    ASSERT_TRUE(cloud.store().putDevice(lamp));
    ASSERT_TRUE(CloudHomeStore(cloud.store()).putProduct(Value::dict({ { "id", "demo.lamp" }, { "name", "Lamp" } })));
    auto inHome = [&](const std::string& api, const std::string& version, Value params) {
        CloudTestRequest request = client->make(api, version, std::move(params));
        request.common.set("gid", std::to_string(homeId));
        return client->send(request).envelope;
    };
    CloudHomeStore homes(cloud.store());
    std::int64_t hall = homes.roomsOf(homeId).front()["id"].intValue();
    auto roomNamed = [&](std::int64_t home, const std::string& name) {
        for (const auto& room : homes.roomsOf(home))
            if (room["name"].stringValue() == name)
                return true;
        return false;
    };

    Value made = ok("jarvo.m.location.add", "2.0",
        Value::dict({ { "name", "\u202E\u2066Flat\u2069" }, { "rooms", Value::array({ "Den\u202E" }) } }));
    std::int64_t flat = made["gid"].intValue();
    EXPECT_EQ(cloud.store().home(flat)->name, "Flat");
    EXPECT_TRUE(roomNamed(flat, "Den"));
    ok("jarvo.m.location.update", "2.0", Value::dict({ { "gid", homeId }, { "name", "Sea \u202Eview" } }));
    EXPECT_EQ(cloud.store().home(homeId)->name, "Sea view");
    ok("jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", "\u202BStudy" } }));
    EXPECT_TRUE(roomNamed(homeId, "Study"));
    ok("jarvo.m.room.update", "1.0", Value::dict({ { "roomId", hall }, { "name", "\u202DHallway\u202C" } }));
    EXPECT_EQ((*homes.room(hall))["name"].stringValue(), "Hallway");

    auto group = inHome("s.m.dev.group.add", "2.1",
        Value::dict({ { "name", "\u202ELights" }, { "productId", "demo.lamp" }, { "devIds", Value::array({ "bidi-lamp" }) } }));
    ASSERT_TRUE(group["success"].boolValue()) << group.toJSON();
    const std::string groupId = group["result"]["id"].stringValue();
    EXPECT_EQ((*homes.group(groupId))["name"].stringValue(), "Lights");
    EXPECT_TRUE(inHome("s.m.dev.group.update", "1.0", Value::dict({ { "groupId", groupId }, { "name", "All\u2067 lights" } }))["success"]
                    .boolValue());
    EXPECT_EQ((*homes.group(groupId))["name"].stringValue(), "All lights");

    EXPECT_TRUE(inHome("s.m.gw.name.update", "1.0", Value::dict({ { "gwId", "bidi-lamp" }, { "name", "\u202EDesk lamp" } }))["success"]
                    .boolValue());
    EXPECT_EQ(cloud.store().device("bidi-lamp")->name, "Desk lamp");
    EXPECT_TRUE(inHome("jarvo.m.device.update", "1.1", Value::dict({ { "devId", "bidi-lamp" }, { "name", "Bed\u202A lamp" } }))["success"]
                    .boolValue());
    EXPECT_EQ(cloud.store().device("bidi-lamp")->name, "Bed lamp");

    ok("jarvo.m.group.member.update", "3.2", Value::dict({ { "id", numbers[FMember] }, { "role", 0 }, { "name", "\u202EMia" } }));
    EXPECT_EQ((*homes.memberRecord(homeId, uids[FMember]))["name"].stringValue(), "Mia");

    // Nothing but controls is no name; the controls do not count towards the length.
    const std::string controlsOnly = "\u202E\u202C\u2066";
    EXPECT_EQ(outcome("jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", controlsOnly } })), "PARAM_ERROR");
    EXPECT_EQ(inHome("jarvo.m.device.update", "1.1", Value::dict({ { "devId", "bidi-lamp" }, { "name", controlsOnly } }))["errorCode"]
                  .stringValue(),
        "PARAM_ERROR");
    EXPECT_EQ(outcome("jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", std::string(25, 'r') + "\u202E" } })),
        "ok");
}

TEST_F(CloudFamilyCallsTest, RoleTwoHandsTheHomeToAJoinedMember)
{
    struct Refusal {
        const char* name;
        FamilyPerson by;
        FamilyPerson to;
        std::string expected;
    };
    const Refusal refusals[] = {
        { "an admin cannot hand it over", FAdmin, FMember, "PERMISSION_DENIED" },
        { "a member cannot either", FMember, FAdmin, "PERMISSION_DENIED" },
        { "not to an account still invited", FOwner, FInvited, "PARAM_ERROR" },
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        as(r.by);
        EXPECT_EQ(outcome("jarvo.m.group.member.update", "3.2", Value::dict({ { "id", numbers[r.to] }, { "role", 2 } })),
            r.expected);
        EXPECT_EQ(cloud.store().home(homeId)->ownerUid, uids[FOwner]);
    }
    // A role out of range stays refused.
    as(FOwner);
    EXPECT_EQ(outcome("jarvo.m.group.member.update", "3.2", Value::dict({ { "id", numbers[FMember] }, { "role", 3 } })), "PARAM_ERROR");

    EXPECT_EQ(outcome("jarvo.m.group.member.update", "3.2", Value::dict({ { "id", numbers[FMember] }, { "role", 2 } })), "ok");
    EXPECT_EQ(cloud.store().home(homeId)->ownerUid, uids[FMember]);
    EXPECT_EQ(roleOf(FMember), 2);
    EXPECT_EQ(roleOf(FOwner), 1) << "the former owner stays, as an admin";
    EXPECT_EQ(roleOf(FAdmin), 1);

    // The list names the new owner once, and the former owner by a number of its own.
    as(FOwner);
    Value members = ok("jarvo.m.group.member.get", "2.0", Value::dict({ { "groupId", homeId } }));
    int owners = 0;
    std::int64_t formerNumber = 0;
    for (const auto& m : members.arrayValue()) {
        owners += m["role"].intValue() == 2;
        if (m["uid"].stringValue() == uids[FOwner]) {
            EXPECT_EQ(m["role"].intValue(), 1);
            formerNumber = m["id"].intValue();
        }
        if (m["role"].intValue() == 2) {
            EXPECT_EQ(m["uid"].stringValue(), uids[FMember]);
        }
    }
    EXPECT_EQ(owners, 1);
    EXPECT_GT(formerNumber, 0);

    // Only the new owner removes the home now.
    EXPECT_EQ(outcome("jarvo.m.location.dismiss", "2.0", Value::dict({ { "gid", homeId } })), "PERMISSION_DENIED");
    // The former owner may leave like any member.
    EXPECT_EQ(outcome("jarvo.m.group.member.remove", "3.0", Value::dict({ { "id", formerNumber } })), "ok");
    EXPECT_EQ(roleOf(FOwner), -1);
    as(FMember);
    EXPECT_EQ(outcome("jarvo.m.location.dismiss", "2.0", Value::dict({ { "gid", homeId } })), "ok");
}

// The app sorts its cached homes by "displayOrder" and takes a home's
// detail over its list entry: both must name the same place.
TEST_F(CloudFamilyCallsTest, AHomesDetailNamesItsPlaceInTheCallersList)
{
    as(FOwner);
    std::int64_t flat = ok("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Flat" } }))["gid"].intValue();
    std::int64_t cabin = ok("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Cabin" } }))["gid"].intValue();
    const std::vector<std::int64_t> orders[] = { { homeId, flat, cabin }, { cabin, homeId, flat } };
    for (const auto& order : orders) {
        Value gids = Value::array();
        for (auto id : order)
            gids.append(id);
        ok("jarvo.m.location.sort", "1.0", Value::dict({ { "gids", gids } }));
        Value list = ok("jarvo.m.location.list", "3.0", Value::dict());
        ASSERT_EQ(list.count(), order.size());
        for (std::size_t place = 0; place < order.size(); ++place) {
            SCOPED_TRACE(order[place]);
            EXPECT_EQ(list[place]["gid"].intValue(), order[place]);
            EXPECT_EQ(list[place]["displayOrder"].intValue(), std::int64_t(place));
            Value detail = ok("jarvo.m.location.get", "3.0", Value::dict({ { "gid", order[place] } }));
            EXPECT_EQ(detail["displayOrder"].intValue(), std::int64_t(place)) << "the detail keeps the list's place";
        }
    }
}
