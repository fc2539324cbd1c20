// Rights inside one home, asked of the real local cloud over HTTPS: its
// owner, an admin, a member, a custom member granted one room, an account
// invited as admin that has not accepted, and a stranger, across the call
// families and the broker rights the cloud writes for mosquitto.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/face/CloudFaceService.h"
#include "tools/devicesim/DeviceSimBroker.h"

namespace {

// The order is the index used throughout: kPersonNames, uids, sessions and the columns of each
// expected row follow it, and the loops run from 0 up to kPeople. A person added or moved here
// needs the same change in those rows, or outcomes are checked against the wrong person.
enum Person { Owner, Admin, Member, Custom, Pending, Stranger, kPeople };
constexpr const char* kPersonNames[kPeople] = { "owner", "admin", "member", "custom", "pending", "stranger" };

using Observe = std::function<std::string(const Value&)>;

// Takes its own copy, so sorting leaves the caller's list alone. Sorting makes a result
// independent of the order the cloud answers in: "plug-1", "lamp-1" becomes "lamp-1 plug-1".
// Duplicates stay visible, and an empty list gives "", which no error symbol equals.
std::string joinedSorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}

// The named field of each entry of a list answer, sorted.
Observe each(const char* field)
{
    // The lambda holds the bare pointer, not a copy of the name, so the text must outlive it; the
    // callers pass string literals.
    return [field](const Value& list) {
        std::vector<std::string> items;
        for (const auto& entry : list.arrayValue())
            items.push_back(entry[field].stringValue());
        return joinedSorted(items);
    };
}

// Kept apart from the fixture so that it can be a base class: the temporary directory has to exist
// before CloudTestFixture is handed options that point into it.
struct BrokerDir {
    testsupport::TempDir dir;

    LocalCloudOptions options() const
    {
        LocalCloudOptions options;
        CloudBrokerOptions broker;
        broker.dir = dir / "broker";
        // Each call of options() asks for a port anew, so two calls can describe different
        // brokers; the fixture's constructor makes the one call.
        broker.port = DeviceSimBroker::freePort();
        options.broker = broker;
        return options;
    }
};

// Base classes are built in the order listed and destroyed in reverse. BrokerDir therefore comes
// first: its dir is ready when the constructor calls options(), and it is removed only after the
// cloud fixture is gone. Swapping the two would call options() on a base not yet built.
class CloudHomeRightsTest : protected BrokerDir, public CloudTestFixture {
protected:
    CloudHomeRightsTest()
        : CloudTestFixture(options())
    {
    }

    // Builds one home whose two halves differ only in the room: the hall, which the custom member
    // is granted, and the attic, which it is not. Accounts and sessions come first because as()
    // needs them, and the devices need the home's id. It ends with the client speaking as the
    // custom member, so a test picks its person with as() before it calls.
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        for (int who = 0; who < kPeople; ++who) {
            CloudAccount account;
            account.username = std::string(kPersonNames[who]) + "@kalvor.test";
            auto created = cloud.createAccount(account, "pw-" + std::string(kPersonNames[who]));
            ASSERT_TRUE(created);
            uids[who] = created->uid;
            // The session is opened on the cloud object itself, without a login call; as() later
            // hands its sid and ecode to the client.
            auto session = cloud.openSession(created->uid, app.appKey);
            ASSERT_TRUE(session);
            sessions[who] = *session;
        }

        as(Owner);
        Value made = ok("jarvo.m.location.add", "2.0",
            Value::dict({ { "name", "Home" }, { "rooms", Value::array({ "Hall", "Attic" }) } }));
        homeId = made["gid"].intValue();
        CloudHomeStore homes(cloud.store());
        // A room not named "Hall" is taken for the attic, which holds as long as the home has just
        // the two rooms asked for above.
        for (const auto& room : homes.roomsOf(homeId))
            (room["name"].stringValue() == "Hall" ? hall : attic) = room["id"].intValue();
        // Both ids start at 0, so a value above 0 shows that the room was found. Without these
        // checks a missing room would only surface later, as a device placed under parent 0.
        ASSERT_GT(hall, 0);
        ASSERT_GT(attic, 0);

        // The lamp stands in the hall; the plug, in the attic, is the lamp's
        // sub-device and a node of the home's SIG mesh.
        for (const char* devId : { "lamp-1", "plug-1" }) {
            CloudDevice device;
            device.devId = devId;
            device.homeId = homeId;
            device.name = devId;
            device.localKey = std::string(devId) + "-local-key";
            // Offline: a command that passes the rights check ends on the
            // device road at once, with no device to wait for.
            device.online = false;
            ASSERT_TRUE(cloud.store().putDevice(device));
        }
        place("lamp-1", hall);
        place("plug-1", attic);
        // Tied to the home through ownerId. The meshKey "app-key" is what the table's mesh row
        // expects to read back, and the name "net-key" is the one its rename row writes again.
        ASSERT_TRUE(cloud.store().putDocument("mesh-network", "sigmesh9",
            Value::dict({ { "meshId", "sigmesh9" }, { "kind", "sigmesh" }, { "ownerId", homeId }, { "created", 1 },
                { "name", "net-key" }, { "meshKey", "app-key" }, { "localKey", "mesh-local" } })));
        // These links give the attic's plug two more ways to be reached: as a child of lamp-1 and
        // as a node of the mesh. The custom member sees the lamp, so the sub-device and mesh rows
        // check that neither way leads it to the plug.
        ASSERT_TRUE(homes.putDeviceExtras("plug-1", Value::dict({ { "meshId", "sigmesh9" }, { "nodeId", "01" }, { "parentId", "lamp-1" } })));
        for (const char* name : { "LampOnly", "Both" }) {
            // "LampOnly" stays inside the hall, while "Both" reaches into the attic. The custom
            // member is expected to see the first and not the second: one device out of its sight
            // is enough to hide a group.
            Value devIds = std::string(name) == "Both" ? Value::array({ "lamp-1", "plug-1" }) : Value::array({ "lamp-1" });
            auto id = homes.createGroup(Value::dict({ { "name", name }, { "homeId", homeId }, { "devIds", devIds } }));
            ASSERT_TRUE(id);
            // Kept in both directions: requests need the id for a name, and the device order row
            // turns ids, known only at run time, back into names.
            groups[name] = *id;
            groupNames[*id] = name;
        }
        // One reading for each room, so a list cut down to the granted rooms shows "Hall temp"
        // alone.
        cloud.homeScreen().setDashboard(homeId,
            { { 1, "Hall", "Hall temp", "C", "21", "", "temp", false }, { 2, "Attic", "Attic temp", "C", "9", "", "temp", false } });
        // One warning per device, for the same split: the custom member is to see the lamp's and
        // not the plug's.
        cloud.homeScreen().addWarning({ 0, "lamp-1", 4, 2, 1.7e12, false });
        cloud.homeScreen().addWarning({ 0, "plug-1", 4, 2, 1.7e12, false });

        // The people join as the app adds them; the custom member by an
        // invitation it accepts, the pending one invited as admin.
        auto add = [&](Person who, const char* version, int role, bool autoAccept) {
            Value params = Value::dict({ { "groupId", homeId }, { "countryCode", "86" },
                { "userAccount", std::string(kPersonNames[who]) + "@kalvor.test" }, { "name", kPersonNames[who] },
                { "role", role } });
            // Only version 4.0 of the call is sent the flag; for "3.2" the argument is dropped,
            // and the invitation waits for an answer.
            if (std::string(version) == "4.0")
                params.set("autoAccept", autoAccept);
            return ok("jarvo.m.group.member.add", version, params).intValue();
        };
        // The role numbers are 1 for an admin, 0 for a member and -1 for a custom member. The
        // first two join at once through autoAccept; the other two stay invited until they call
        // member.process, which the custom member does below and the pending one does not.
        add(Admin, "4.0", 1, true);
        add(Member, "4.0", 0, true);
        customNumber = add(Custom, "4.0", -1, false);
        add(Pending, "3.2", 1, false);
        // Still sent as the owner, and before the custom member accepts, so the grant has to
        // outlast the acceptance. The rooms travel as JSON text spread over lines: for a hall with
        // id 12 it is "[", a line with 12, then "]".
        ok("jarvo.m.auth.room.save", "1.0",
            Value::dict({ { "ownerId", homeId }, { "memberId", customNumber }, { "rooms", "[\n  " + std::to_string(hall) + "\n]" } }));
        as(Custom);
        ok("jarvo.m.group.member.process", "1.0", Value::dict({ { "gid", homeId }, { "action", true } }));
    }

    // There is one client for everybody, so the change lasts until the next as(). place() also
    // calls it and leaves the owner in charge.
    void as(Person who) { client->setSession(sessions[who].sid, sessions[who].ecode); }

    // A failed call is recorded but does not stop the test, and the result is returned regardless;
    // callers that depend on the value check it themselves.
    Value ok(const std::string& api, const std::string& version, Value params)
    {
        auto reply = client->call(api, version, std::move(params));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << api << ": " << reply.envelope.toJSON();
        return reply.envelope["result"];
    }

    // Switches the client to the owner and does not switch back, so a caller acting for someone
    // else has to call as() again afterwards.
    void place(const std::string& devId, std::int64_t roomId)
    {
        as(Owner);
        ok("jarvo.m.device.relation.save", "1.0",
            Value::dict({ { "parentType", 4 }, { "parentId", roomId }, { "bizType", 6 }, { "bizId", devId } }));
    }

    // "ok", what `observe` makes of the result, or the error symbol.
    std::string outcome(const std::string& api, const std::string& version, const Value& params, bool gidCommon,
        const Observe& observe)
    {
        auto request = client->make(api, version, params);
        // Some calls take the home from the request's common fields rather than from their own
        // parameters; their rows set gidCommon.
        if (gidCommon)
            request.common.set("gid", std::to_string(homeId));
        auto reply = client->send(request);
        // A refusal returns before `observe` runs, so an observer only ever reads a successful
        // result. That keeps "" (allowed, nothing to show) apart from "NOT_EXISTS" (refused).
        if (!reply.envelope["success"].boolValue())
            return reply.envelope["errorCode"].stringValue();
        return observe ? observe(reply.envelope["result"]) : "ok";
    }

    Observe groupsByName() const
    {
        return [this](const Value& list) {
            std::vector<std::string> names;
            for (const auto& group : list.arrayValue())
                names.push_back(group["name"].stringValue());
            return joinedSorted(names);
        };
    }

    // Worked out from the session's sid, so an ACL entry is looked up by session and not by
    // account.
    std::string mqttUser(Person who) const { return CloudCrypto::mqttUserName(app.appKey, sessions[who].sid); }

    // The lines of the ACL file for the person's session.
    std::string aclOf(Person who) const
    {
        // The file is read again on each call, so a test that changes a right sees the new lines
        // simply by asking once more.
        std::string acl = testsupport::readFile(cloud.brokerAccess()->aclFile());
        // The newlines on both sides make the whole line match: a user name that merely begins
        // with this one is not taken for it. The entry needs a line above it to be found.
        auto start = acl.find("\nuser " + mqttUser(who) + "\n");
        if (start == std::string::npos)
            return "";
        // Searching from start + 1 steps past this entry's own "\nuser ", which would otherwise be
        // found again and give an empty block.
        auto end = acl.find("\nuser ", start + 1);
        // The cut falls just before the newline that leads to the next user, so the block's last
        // line would lose its ending. The "\n" added back lets callers search for any line as text
        // plus newline, the last one included. For the file's final user the rest of the file is
        // taken.
        return acl.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
    }

    std::array<std::string, kPeople> uids;
    std::array<CloudSession, kPeople> sessions;
    // customNumber is the member number that member.add returned. The room grant calls name the
    // custom member by it, while the store's own methods take the uid.
    std::int64_t homeId { 0 }, hall { 0 }, attic { 0 }, customNumber { 0 };
    // groups leads from name to id, groupNames from id to name. Reading either with [] adds an
    // empty entry for an unknown key, so a misspelt group name turns into an empty id instead of
    // an error.
    std::map<std::string, std::string> groups, groupNames;
};

// One call and what each person gets from it, in Person order. `observe` may be null, and success
// then reads "ok". The expected texts are plain pointers and so must be literals or otherwise
// outlive the table; they are compared with a std::string, thus by content.
struct FamilyCase {
    const char* family;
    const char* api;
    const char* version;
    Value params;
    bool gidCommon;
    Observe observe;
    std::array<const char*, kPeople> expected;
};

} // namespace

// The rows run top to bottom on one shared home, each for all six people, so their order counts.
// "room management" really adds a "Shed" and has to stay below "home detail and rooms", which
// expects only "Attic Hall". Other changing rows write values that are already there, such as the
// name "LampOnly", or ones that no later row reads.
TEST_F(CloudHomeRightsTest, EachPersonReachesWhatItsPlaceInTheHomeGrants)
{
    const Value gid = Value::dict({ { "gid", homeId } });
    // The symbol tells how far a person got. NOT_EXISTS goes to someone who does not see the thing
    // at all, PERMISSION_DENIED to someone who sees it but may not manage it: the custom member
    // gets the second for updating lamp-1, and the first for renaming the mesh, whose one node
    // stands in the attic. The home screen calls answer NO_PERMISSION in both situations.
    const char* NE = "NOT_EXISTS";
    const char* PD = "PERMISSION_DENIED";
    const char* NP = "NO_PERMISSION";
    // Both devices are stored as offline, so this error is the proof of passing: it can only come
    // after the rights check.
    const char* SENT = "GW_OFFLINE"; // let through to the device
    Observe localKey = [](const Value& device) { return device["localKey"].stringValue(); };
    std::vector<FamilyCase> cases = {
        { "device read and local key", "jarvo.m.device.get", "3.1", Value::dict({ { "devId", "lamp-1" } }), false, localKey,
            { "lamp-1-local-key", "lamp-1-local-key", "lamp-1-local-key", "lamp-1-local-key", NE, NE } },
        { "device read outside the granted rooms", "jarvo.m.device.get", "3.1", Value::dict({ { "devId", "plug-1" } }), false,
            localKey, { "plug-1-local-key", "plug-1-local-key", "plug-1-local-key", NE, NE, NE } },
        { "home's devices", "jarvo.m.my.group.device.list", "1.0", gid, false, each("devId"),
            { "lamp-1 plug-1", "lamp-1 plug-1", "lamp-1 plug-1", "lamp-1", NE, NE } },
        { "command", "jarvo.m.device.dp.publish", "1.0",
            Value::dict({ { "devId", "lamp-1" }, { "dps", Value::dict({ { "1", true } }) } }), false, nullptr,
            { SENT, SENT, SENT, SENT, NE, NE } },
        { "command outside the granted rooms", "jarvo.m.device.dp.publish", "1.0",
            Value::dict({ { "devId", "plug-1" }, { "dps", Value::dict({ { "1", true } }) } }), false, nullptr,
            { SENT, SENT, SENT, NE, NE, NE } },
        { "device management", "jarvo.m.device.update", "1.1", Value::dict({ { "devId", "lamp-1" }, { "name", "Lamp" } }),
            false, nullptr, { "ok", "ok", PD, PD, NE, NE } },
        { "sub-devices", "jarvo.m.device.sub.list", "1.1", Value::dict({ { "meshId", "lamp-1" } }), false, each("devId"),
            { "plug-1", "plug-1", "plug-1", "", NE, NE } },
        { "shares", "jarvo.m.sharing.member.list", "1.0", Value::dict({ { "groupId", homeId } }), false, nullptr,
            { "ok", "ok", PD, PD, NE, NE } },
        { "groups", "jarvo.m.my.group.device.group.list", "3.0", gid, false, groupsByName(),
            { "Both LampOnly", "Both LampOnly", "Both LampOnly", "LampOnly", NE, NE } },
        { "a group of a device outside the granted rooms", "jarvo.m.device.group.get", "1.1",
            Value::dict({ { "groupId", groups["Both"] } }), false, nullptr, { "ok", "ok", "ok", NE, NE, NE } },
        { "group management", "s.m.dev.group.update", "1.0",
            Value::dict({ { "groupId", groups["LampOnly"] }, { "name", "LampOnly" } }), false, nullptr,
            { "ok", "ok", PD, PD, NE, NE } },
        { "members", "jarvo.m.group.member.get", "2.0", Value::dict({ { "groupId", homeId } }), false, nullptr,
            { "ok", "ok", "ok", "ok", NE, NE } },
        { "member rights", "jarvo.m.auth.room.list", "1.0",
            Value::dict({ { "ownerId", homeId }, { "memberId", customNumber } }), false, nullptr,
            { "ok", "ok", PD, "ok", NE, NE } },
        { "home detail and rooms", "jarvo.m.location.get", "3.0", gid, false,
            [](const Value& home) {
                // The call succeeds for the custom member too; what differs is the room list
                // inside the answer, cut down to "Hall".
                std::vector<std::string> names;
                for (const auto& room : home["rooms"].arrayValue())
                    names.push_back(room["name"].stringValue());
                return joinedSorted(names);
            },
            { "Attic Hall", "Attic Hall", "Attic Hall", "Hall", NE, NE } },
        { "a room's contents", "jarvo.m.device.relation.entity.list", "1.0", Value::dict({ { "parentId", attic } }), false,
            nullptr, { "ok", "ok", "ok", NE, NE, NE } },
        { "room management", "jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", "Shed" } }), false,
            nullptr, { "ok", "ok", PD, PD, NE, NE } },
        { "device order", "jarvo.m.my.group.device.sort.list", "1.0", gid, false,
            [this](const Value& list) {
                // The list mixes devices and groups under one field, bizId. Group ids are swapped
                // for their names so that the expected text can be fixed; contains() is asked
                // first because [] would add an entry for every device id.
                std::vector<std::string> ids;
                for (const auto& entry : list.arrayValue())
                    ids.push_back(groupNames.contains(entry["bizId"].stringValue()) ? groupNames[entry["bizId"].stringValue()]
                                                                                    : entry["bizId"].stringValue());
                return joinedSorted(ids);
            },
            { "Both LampOnly lamp-1 plug-1", "Both LampOnly lamp-1 plug-1", "Both LampOnly lamp-1 plug-1", "LampOnly lamp-1",
                NE, NE } },
        { "home screen readings", "jarvo.m.location.dashboard.list", "3.0", gid, false, each("name"),
            { "Attic temp Hall temp", "Attic temp Hall temp", "Attic temp Hall temp", "Hall temp", NP, NP } },
        { "home screen warnings", "jarvo.m.device.latest.product.warn.info", "1.0", Value::dict(), true, each("devId"),
            { "lamp-1 plug-1", "lamp-1 plug-1", "lamp-1 plug-1", "lamp-1", NP, NP } },
        { "meshes and their keys", "jarvo.m.my.group.mesh.list", "2.0", gid, false,
            [](const Value& lists) { return each("meshKey")(lists["sigmesh"]); },
            { "app-key", "app-key", "app-key", "", NE, NE } },
        { "mesh management", "jarvo.m.device.ble.mesh.name.update", "1.0",
            Value::dict({ { "meshId", "sigmesh9" }, { "name", "net-key" } }), false, nullptr,
            { "ok", "ok", PD, NE, NE, NE } },
        { "dashboard order", "jarvo.m.location.dashboard.sort", "1.0", Value::dict({ { "ids", Value::array({ 1, 2 }) } }),
            true, nullptr, { "ok", "ok", NP, NP, NP, NP } },
        { "pairing into the home", "jarvo.m.device.token.create", "1.0", Value::dict({ { "homeId", homeId } }), false,
            nullptr, { "ok", "ok", PD, PD, NE, NE } },
        { "scenes", "jarvo.m.linkage.rule.query", "5.0", gid, false, nullptr, { "ok", "ok", "ok", "ok", NE, NE } },
        { "device timers", "s.m.linkage.timer.get.v2", "1.0", Value::dict({ { "bizId", "lamp-1" }, { "type", "device" } }),
            false, nullptr, { "ok", "ok", "ok", "ok", NE, NE } },
        { "device timers outside the granted rooms", "s.m.linkage.timer.get.v2", "1.0",
            Value::dict({ { "bizId", "plug-1" }, { "type", "device" } }), false, nullptr, { "ok", "ok", "ok", NE, NE, NE } },
        { "a device's home", "jarvo.m.device.family.get", "1.0", Value::dict({ { "devId", "plug-1" } }), false,
            [](const Value& home) { return home["isSharing"].boolValue() ? "shared" : "member"; },
            { "member", "member", "member", "DEVICE_NOT_EXIST", "DEVICE_NOT_EXIST", "DEVICE_NOT_EXIST" } },
        { "devices offered for quiet hours", "jarvo.m.device.alarm.nodisturb.devices", "1.0", Value::dict(), false,
            [](const Value& homesList) {
                // This call names no home, so there is nothing to refuse: the pending person and
                // the stranger get a success without devices, "" rather than an error. An open
                // invitation adds no devices to the list.
                std::vector<std::string> ids;
                for (const auto& home : homesList.arrayValue())
                    for (const auto& device : home["devices"].arrayValue())
                        ids.push_back(device["devId"].stringValue());
                return joinedSorted(ids);
            },
            { "lamp-1 plug-1", "lamp-1 plug-1", "lamp-1 plug-1", "lamp-1", "", "" } },
    };
    // EXPECT rather than ASSERT lets the table run to its end, so one run shows every person and
    // call that differs.
    for (const auto& c : cases)
        for (int who = 0; who < kPeople; ++who) {
            as(Person(who));
            EXPECT_EQ(outcome(c.api, c.version, c.params, c.gidCommon, c.observe), c.expected[who])
                << c.family << " (" << c.api << ") as " << kPersonNames[who];
        }
}

// Reads the ACL file the cloud writes instead of connecting to a broker, and checks refusals as
// strictly as grants: a line that is present for someone who should lack it fails as well.
TEST_F(CloudHomeRightsTest, BrokerRightsFollowThePlaceInTheHome)
{
    // Has the file written from the home as SetUp left it, before the first read.
    ASSERT_TRUE(cloud.brokerAccess()->refresh());
    std::string home = std::to_string(homeId);
    // `line` is searched for with a newline after it, so a topic ending in home 1 is not found
    // inside one ending in home 12.
    struct TopicCase {
        std::string line;
        std::array<bool, kPeople> granted;
    };
    std::vector<TopicCase> cases = {
        { "topic read m/ug/" + home, { true, true, true, true, false, false } },
        { "topic read smart/mb/in/lamp-1", { true, true, true, true, false, false } },
        { "topic write smart/mb/out/lamp-1", { true, true, true, true, false, false } },
        { "topic read m/m/i/lamp-1", { true, true, true, true, false, false } },
        { "topic read smart/mb/in/plug-1", { true, true, true, false, false, false } },
        { "topic write smart/mb/out/plug-1", { true, true, true, false, false, false } },
        { "topic write m/w/plug-1", { true, true, true, false, false, false } },
        { "topic read m/dg/" + groups["LampOnly"], { true, true, true, true, false, false } },
        { "topic read m/dg/" + groups["Both"], { true, true, true, false, false, false } },
    };
    for (int who = 0; who < kPeople; ++who) {
        std::string acl = aclOf(Person(who));
        // Shows first that the person has an entry at all. aclOf() returns "" for a missing one,
        // and the stranger's and pending person's rows, all false, would then pass without proving
        // anything.
        EXPECT_NE(acl.find("user " + mqttUser(Person(who)) + "\n"), std::string::npos) << kPersonNames[who];
        for (const auto& c : cases)
            EXPECT_EQ(acl.find(c.line + "\n") != std::string::npos, c.granted[who])
                << c.line << " for " << kPersonNames[who] << ":\n" << acl;
    }

    // Rights follow the grants at once: the attic granted, the plug's topics
    // come; the invitation accepted, the home's.
    as(Owner);
    ok("jarvo.m.auth.room.save", "1.0",
        Value::dict({ { "ownerId", homeId }, { "memberId", customNumber },
            { "rooms", "[" + std::to_string(hall) + ", " + std::to_string(attic) + "]" } }));
    // No refresh() stands between the save and this read: the call that changes the grant has to
    // bring the file up to date itself.
    EXPECT_NE(aclOf(Custom).find("topic read smart/mb/in/plug-1\n"), std::string::npos) << aclOf(Custom);
    as(Pending);
    // The invitation offered the role of admin, so accepting it opens the attic's plug without any
    // room grant.
    ok("jarvo.m.group.member.process", "1.0", Value::dict({ { "gid", homeId }, { "action", true } }));
    EXPECT_NE(aclOf(Pending).find("topic read smart/mb/in/plug-1\n"), std::string::npos) << aclOf(Pending);
}

// Follows the role and the room grants through a membership: accepted, still open, then ended and
// begun again. The three parts share one home but use different people, except that the last one
// removes the custom member checked in the first.
TEST_F(CloudHomeRightsTest, AnAcceptedInvitationKeepsTheRoleOfferedAndALeavingMemberLosesItsGrants)
{
    as(Custom);
    Value home = ok("jarvo.m.location.get", "3.0", Value::dict({ { "gid", homeId } }));
    EXPECT_EQ(home["role"].intValue(), -1) << "accepting did not make the custom member a full one";
    EXPECT_FALSE(home["admin"].boolValue());

    // The invitation still open: the home list shows it, with the role offered.
    as(Pending);
    Value list = ok("jarvo.m.location.list", "3.0", Value::dict());
    // Has to stop the test on failure, as the lines below read the first entry.
    ASSERT_EQ(list.count(), 1u) << list.toJSON();
    EXPECT_EQ(list[0]["dealStatus"].intValue(), 1);
    EXPECT_EQ(list[0]["role"].intValue(), 1);
    EXPECT_FALSE(list[0]["admin"].boolValue()) << "not an admin before accepting";

    // Removed and invited again as custom, it starts with no rooms.
    CloudHomeStore homes(cloud.store());
    // Removed through the store directly, not by a call of the owner's. The grants have to go with
    // the membership, or the new invitation would bring the hall back.
    ASSERT_TRUE(homes.removeMember(homeId, uids[Custom]));
    EXPECT_TRUE(homes.roomsGranted(homeId, uids[Custom]).empty());
    as(Owner);
    // autoAccept makes the custom member join at once, so the refusal below comes from having no
    // rooms and not from an invitation left open.
    ok("jarvo.m.group.member.add", "4.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", "86" }, { "userAccount", "custom@kalvor.test" },
            { "role", -1 }, { "autoAccept", true } }));
    as(Custom);
    // The lamp stands in the hall, the room this person was granted in SetUp; with that grant gone
    // even this device is hidden.
    EXPECT_EQ(outcome("jarvo.m.device.get", "3.1", Value::dict({ { "devId", "lamp-1" } }), false, nullptr), "NOT_EXISTS");
}

namespace {

// The "id" of each entry, as numbers, sorted.
Observe idsOf(const char* list = nullptr)
{
    // Without a name the answer itself is the list; with one, such as "datas", the list is that
    // field of the answer. Ids are sorted as text, so 1000 would come before 901.
    return [list](const Value& answer) {
        std::vector<std::string> ids;
        for (const auto& entry : (list ? answer[list] : answer).arrayValue())
            ids.push_back(std::to_string(entry["id"].intValue()));
        return joinedSorted(ids);
    };
}

} // namespace

// Repeats the hall and attic split for stored history: each camera gets the same set of records,
// so a difference between the two can only come from the room. The table leaves the messages and
// waiting faces in place, because the checks after it still use them.
TEST_F(CloudHomeRightsTest, ACameraRobotAndFacesHistoryReachesOnlyWhoSeesTheDevice)
{
    // A camera in each room with a plan, a message and a face; a robot in the attic.
    CloudStore& store = cloud.store();
    const std::int64_t now = std::int64_t(cloud.now());
    std::map<std::string, std::string> messageIds;
    // Counts up with the cameras: face 901 belongs to cam-hall and 902 to cam-attic. Their records
    // take the number plus 10, 911 and 912, so a face and its record cannot be confused in an
    // answer.
    std::int64_t faceId = 901;
    for (const auto& [devId, room] : { std::pair { "cam-hall", hall }, std::pair { "cam-attic", attic } }) {
        CloudDevice camera;
        camera.devId = devId;
        camera.homeId = homeId;
        camera.name = devId;
        camera.productId = "camsim.standard";
        camera.localKey = "0123456789abcdef";
        ASSERT_TRUE(store.putDevice(camera));
        place(devId, room);
        ASSERT_TRUE(store.putDocument(CloudCameraDemo::kCameraRecords, devId,
            Value::dict({ { "p2pId", std::string("KVCS-") + devId }, { "password", "camera-password" }, { "p2pType", 4 } })));
        ASSERT_TRUE(store.putDocument(CloudCameraStorage::kPlans, devId,
            Value::dict({ { "status", "running" }, { "secret", "S3cretOfTheStorageS3cretOfTheSto" }, { "uuid", devId } })));
        // The event is in seconds and the shot in milliseconds, hence the factor of 1000; both
        // cover the same second, from 60 to 59 seconds ago.
        CamSimClip::Shot shot { .name = devId, .startMs = std::uint64_t(now - 60) * 1000, .endMs = std::uint64_t(now - 59) * 1000 };
        // The picture is sealed with the same key that the event carries; if the two differed, the
        // stored key would not open it.
        CloudCameraMessages::Event event { devId, "motion", now - 60, "K3yOfTheEventK3yOfTheEvent123456",
            CamSimUploads::sealPicture(CamSimClip::still(shot), "K3yOfTheEventK3yOfTheEvent123456", Bytes(16, 7)),
            CamSimClip::film(shot), now - 60, now - 59 };
        auto id = CloudCameraMessages::intake(cloud, event);
        ASSERT_TRUE(id) << id.error().description();
        messageIds[devId] = *id;
        // Filed under the face's number alone, whereas the record below is filed under home and
        // record number, as in "5/911" for home 5.
        ASSERT_TRUE(store.putDocument(CloudFaceService::kUnconfirmedKind, std::to_string(faceId),
            Value::dict({ { "id", faceId }, { "homeId", homeId }, { "devId", devId }, { "createTime", now - 60 } })));
        ASSERT_TRUE(store.putDocument(CloudFaceService::kRecordKind, std::to_string(homeId) + "/" + std::to_string(faceId + 10),
            Value::dict({ { "id", faceId + 10 }, { "homeId", homeId }, { "faceId", faceId }, { "devId", devId },
                { "createTime", now - 60 } })));
        ++faceId;
    }
    CloudDevice robot;
    robot.devId = "robot-attic";
    robot.homeId = homeId;
    robot.name = "Robot";
    robot.localKey = "fedcba9876543210";
    ASSERT_TRUE(store.putDevice(robot));
    place("robot-attic", attic);

    // The families refuse in different words. Camera and message calls say DEVICE_NOT_EXIST and
    // face calls NOT_EXISTS to whoever does not see the thing; the robot calls say
    // PERMISSION_DENIED even to a stranger.
    const char* NE = "NOT_EXISTS";
    const char* DNE = "DEVICE_NOT_EXIST";
    const char* PD = "PERMISSION_DENIED";
    const Value gid = Value::dict({ { "gid", homeId } });
    auto messagesOf = [](const char* devId) {
        // The time span reaches from 0 to far beyond now, so the device is the only thing that
        // narrows the list.
        return Value::dict({ { "json", Value::dict({ { "msgSrcId", devId }, { "startTime", 0 }, { "endTime", 4102444800LL } }) } });
    };
    Observe count = [](const Value& list) { return std::to_string(list["totalCount"].intValue()); };
    // Two kinds of row pass without a success. Confirming with type "3" ends in PARAM_ERROR for
    // anyone inside the home, which leaves face 902 unconfirmed for the check below. Deleting an
    // unknown id ends in NOT_EXISTS for owner and admin, the same symbol that outsiders get, so it
    // is the PERMISSION_DENIED of member and custom member that shows the right being checked
    // first.
    std::vector<FamilyCase> cases = {
        { "camera link in a granted room", "jarvo.m.ipc.config.get", "2.0", Value::dict({ { "devId", "cam-hall" } }), false,
            nullptr, { "ok", "ok", "ok", "ok", DNE, DNE } },
        { "camera link outside the granted rooms", "jarvo.m.ipc.config.get", "2.0", Value::dict({ { "devId", "cam-attic" } }),
            false, nullptr, { "ok", "ok", "ok", DNE, DNE, DNE } },
        { "storage secret outside the granted rooms", "jarvo.m.ipc.storage.secret.get", "1.0",
            Value::dict({ { "devId", "cam-attic" } }), false, nullptr, { "ok", "ok", "ok", DNE, DNE, DNE } },
        { "read authority outside the granted rooms", "jarvo.m.ipc.storage.read.authority.get", "1.0",
            Value::dict({ { "devId", "cam-attic" } }), false, nullptr, { "ok", "ok", "ok", DNE, DNE, DNE } },
        { "messages in a granted room", "jarvo.m.msg.list.by.json", "1.0", messagesOf("cam-hall"), false, count,
            { "1", "1", "1", "1", DNE, DNE } },
        { "messages outside the granted rooms", "jarvo.m.msg.list.by.json", "1.0", messagesOf("cam-attic"), false, count,
            { "1", "1", "1", DNE, DNE, DNE } },
        { "memory points outside the granted rooms", "jarvo.m.ipc.memory.point.list", "2.0",
            Value::dict({ { "devId", "cam-attic" } }), false, nullptr, { "ok", "ok", "ok", DNE, DNE, DNE } },
        { "robot store credentials outside the granted rooms", "jarvo.m.dev.storage.config.get", "1.0",
            Value::dict({ { "devId", "robot-attic" }, { "type", "Common" } }), false, nullptr, { "ok", "ok", "ok", PD, PD, PD } },
        { "robot files outside the granted rooms", "jarvo.m.dev.common.file.list", "1.0",
            Value::dict({ { "devId", "robot-attic" }, { "fileType", "map" }, { "limit", 10 }, { "offset", 0 } }), false, nullptr,
            { "ok", "ok", "ok", PD, PD, PD } },
        { "deleting robot files", "jarvo.m.common.file.all.delete", "1.0",
            Value::dict({ { "devId", "robot-attic" }, { "fileType", "map" } }), false, nullptr, { "ok", "ok", PD, PD, PD, PD } },
        { "faces waiting", "jarvo.m.ai.face.unconfirm.get", "2.0", gid, false, idsOf(), { "901 902", "901 902", "901 902", "901", NE, NE } },
        { "face records", "jarvo.m.ai.face.record.by.timerange.query", "2.0",
            Value::dict({ { "gid", homeId }, { "timeGT", 0 }, { "timeLT", now }, { "offset", 0 }, { "limit", 10 } }), false,
            idsOf("datas"), { "911 912", "911 912", "911 912", "911", NE, NE } },
        { "confirming a face outside the granted rooms", "jarvo.m.ai.face.confirm", "1.0",
            Value::dict({ { "gid", homeId }, { "faceId", 902 }, { "confirmType", "3" } }), false, nullptr,
            { "PARAM_ERROR", "PARAM_ERROR", "PARAM_ERROR", "PARAM_ERROR", NE, NE } },
        // An id that is no record: the rights pass or fail before it is looked up.
        { "deleting face records", "jarvo.m.ai.face.record.by.id.delete", "1.0",
            Value::dict({ { "gid", homeId }, { "recordIds", Value::array({ 999999 }) } }), false, nullptr, { NE, NE, PD, PD, NE, NE } },
        { "deleting acquaintances", "jarvo.m.ai.face.aquaintance.delete", "1.0",
            Value::dict({ { "gid", homeId }, { "faceIds", Value::array({ 999999 }) } }), false, nullptr, { NE, NE, PD, PD, NE, NE } },
    };
    for (const auto& c : cases)
        for (int who = 0; who < kPeople; ++who) {
            as(Person(who));
            EXPECT_EQ(outcome(c.api, c.version, c.params, c.gidCommon, c.observe), c.expected[who])
                << c.family << " (" << c.api << ") as " << kPersonNames[who];
        }

    // A face of a camera it does not see is none for the custom member to confirm.
    as(Custom);
    // Type "1" gets past the parameter check that stopped the row above, so this time the answer
    // depends on the face itself: 902 was seen by cam-attic.
    EXPECT_EQ(outcome("jarvo.m.ai.face.confirm", "1.0", Value::dict({ { "gid", homeId }, { "faceId", 902 }, { "confirmType", "1" } }),
                  false, nullptr),
        NE);
    // The members share the messages; only the home's managers delete them,
    // and a member's removal is refused, not answered as done.
    for (Person who : { Member, Custom }) {
        as(who);
        EXPECT_EQ(outcome("jarvo.m.msg.remove", "1.0", Value::dict({ { "ids", messageIds["cam-hall"] } }), false, nullptr), PD)
            << kPersonNames[who];
        // Looks in the store itself, so a message deleted in spite of the refusal would be
        // noticed. The custom member does see cam-hall, so it is refused for its role and not for
        // the room.
        EXPECT_TRUE(store.document(CloudCameraMessages::kMessages, messageIds["cam-hall"])) << kPersonNames[who];
    }
    as(Admin);
    // The same request with the same id now succeeds, which shows that the refusals above were
    // about the person and not the message.
    ok("jarvo.m.msg.remove", "1.0", Value::dict({ { "ids", messageIds["cam-hall"] } }));
    EXPECT_FALSE(store.document(CloudCameraMessages::kMessages, messageIds["cam-hall"]));
}
