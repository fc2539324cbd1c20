// The group object against the local cloud: creation, renaming, members,
// dismissal and publishing, with the cloud's refusals and the delegate's
// view of the cache.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <set>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVDeviceGroupService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

// Writes each callback as one line of text. The two response callbacks get different words, added
// and left, so a mix-up between joining and leaving shows in the log.
class GroupLog : public JarvoSmartGroupDelegate {
public:
    void group_dpsUpdate(JarvoSmartGroup&, const Value& dps) override { events.push_back("dps " + dps.toJSON()); }
    void groupInfoUpdate(JarvoSmartGroup&) override { events.push_back("info"); }
    // The removal brings an id and not the group object, since by then the group's model is gone
    // from the cache.
    void groupRemove(const std::string& groupId) override { events.push_back("removed " + groupId); }
    void group_addResponseCode(JarvoSmartGroup&, const Value& codes) override { events.push_back("added " + codes.toJSON()); }
    void group_removeResponseCode(JarvoSmartGroup&, const Value& codes) override
    {
        events.push_back("left " + codes.toJSON());
    }
    std::vector<std::string> events;
};

class LanStub : public JVLanDeviceLink {
public:
    bool isLinked(const std::string& devId) const override { return devId == linked; }
    double protocolVersion(const std::string&) const override { return 3.4; }
    void publish(const std::string&, const std::string&, const Value&, SuccessBlock, FailureBlock failure) override
    {
        // Fails without exception, so a group that published over this road instead of sending a
        // request would be seen at once as a failed answer.
        DispatchQueue::main()->async([failure] { failure(NSError("lan", 1, "unused")); });
    }
    void request(const std::string& devId, int type, const Value& body, RequestSuccess success,
        FailureBlock failure) override
    {
        // Recorded before the outcome, so a request that later fails can still be examined.
        requests.push_back(Value::dict({ { "devId", devId }, { "type", type }, { "body", body } }));
        // fails is read when the block runs on the main queue, after the call has returned. Set it
        // before publishing, and keep the stub alive until the answer is in, because the block
        // holds a bare this.
        DispatchQueue::main()->async([this, success, failure] {
            if (fails) failure(NSError("lan", 7, "timeout")); else success(Value());
        });
    }
    std::string linked;
    bool fails { false };
    std::vector<Value> requests;
};

class JarvoSmartGroupTest : public DeviceCloudFixture {
protected:
    // Creates a product group of the lamp and answers its object.
    std::shared_ptr<JarvoSmartGroup> createLampGroup(Answer* answer = nullptr)
    {
        std::shared_ptr<JarvoSmartGroup> group;
        // group is filled in the success block before done is called, so it is ready when wait
        // returns. If the cloud refuses, it stays null, which is why callers assert on it before
        // going on.
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartGroup::createGroupWithName("Lights", "lamp.p", homeId, { kLamp },
                [&group, done](const std::shared_ptr<JarvoSmartGroup>& g) { group = g; done(); }, failed);
        });
        // Tests that care about the answer itself pass a place for it; the others look at the
        // returned object alone.
        if (answer)
            *answer = a;
        return group;
    }
};

TEST_F(JarvoSmartGroupTest, CreatingAGroupFetchesItsProductOnce)
{
    // Clears what the setup asked for, so the product count below belongs to this creation.
    cloud->clearReceived();
    Answer a;
    auto group = createLampGroup(&a);
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupModel()->name(), "Lights");
    EXPECT_EQ(group->groupModel()->homeId(), homeId);
    // The members are read from the cache, so this shows that creating a group also records its
    // relation to the lamp, without another sync.
    auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group->groupModel()->groupIdValue());
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->devId(), kLamp);
    EXPECT_FALSE(group->groupModel()->schemaArray().empty()) << "the group product's schema is cached";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ref.info.list"), 1u);
    // The same facts are checked in the cloud's store, as the cache could hold a group the cloud
    // never saved.
    auto stored = CloudHomeStore(cloud->store()).group(group->groupId());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["devIds"].toJSON(), "[\"lamp-1\"]");

    cloud->clearReceived();
    // Makes a second group of the same product. Its object is not needed, only the fact that no
    // product request went out for it.
    createLampGroup();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ref.info.list"), 0u) << "a cached product is not fetched again";
}

// None of these creations may succeed, and none may leave a group behind in the home's cached
// list.
TEST_F(JarvoSmartGroupTest, CreationRefusals)
{
    struct Case {
        const char* name;
        bool asMember;
        std::vector<std::string> devIds;
        std::string productId;
        std::string code;
    };
    // Each row breaks one rule and keeps the others. In the second the lamp fits the product and
    // the plug does not, and the whole creation is refused, not just the plug.
    const Case cases[] = {
        { "an ordinary member", true, { kLamp }, "lamp.p", "PERMISSION_DENIED" },
        { "a device of another product", false, { kLamp, kPlug }, "lamp.p", "PARAM_ERROR" },
        { "an unknown device", false, { "ghost" }, "lamp.p", "PARAM_ERROR" },
        { "an unknown product", false, { kLamp }, "nothing.p", "PARAM_ERROR" },
    };
    for (const auto& c : cases) {
        // The account is chosen anew in every round. Without it the member signed in by the first
        // row would stay, and the later rows would be refused for that reason instead of their
        // own.
        if (c.asMember)
            signInAs(member, "member-uid");
        else
            signInAs(owner, "owner-uid");
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartGroup::createGroupWithName("G", c.productId, homeId, c.devIds,
                [done](const std::shared_ptr<JarvoSmartGroup>&) { done(); }, failed);
        });
        EXPECT_EQ(a.failures, 1) << c.name;
        ASSERT_TRUE(a.error) << c.name;
        EXPECT_EQ(a.error->stringCode(), c.code) << c.name;
    }
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(homeId).empty());
}

TEST_F(JarvoSmartGroupTest, RenamingMembersAndDismissalReachTheDelegate)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    auto log = std::make_shared<GroupLog>();
    group->setDelegate(log);
    // Set twice on purpose: the removal is counted at the end and must have been heard once.
    group->setDelegate(log);

    Answer renamed = wait([&](auto done, auto failed) { group->updateGroupName("Hall lights", done, failed); });
    EXPECT_EQ(renamed.successes, 1);
    EXPECT_EQ(group->groupModel()->name(), "Hall lights");
    EXPECT_EQ((*CloudHomeStore(cloud->store()).group(group->groupId()))["name"].stringValue(), "Hall lights");

    // The plug is of another product than the group, so the cloud turns the member list down.
    Answer wrong = wait([&](auto done, auto failed) { group->updateGroupRelations({ kPlug }, done, failed); });
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->stringCode(), "PARAM_ERROR");
    // An empty list is a valid one. It takes all members out and leaves the group itself standing,
    // which the dismissal below needs.
    Answer emptied = wait([&](auto done, auto failed) { group->updateGroupRelations({}, done, failed); });
    EXPECT_EQ(emptied.successes, 1);
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group->groupModel()->groupIdValue()).empty());

    signInAs(member, "member-uid");
    Answer refused = wait([&](auto done, auto failed) { group->dismissGroup(done, failed); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");
    // After a refusal the model must still be there; dropping it before the cloud has agreed would
    // fail here.
    EXPECT_TRUE(group->groupModel());

    signInAs(owner, "owner-uid");
    // The id is copied first, because the group leaves the cache with the dismissal and the checks
    // below still need its id.
    std::string id = group->groupId();
    Answer dismissed = wait([&](auto done, auto failed) { group->dismissGroup(done, failed); });
    EXPECT_EQ(dismissed.successes, 1);
    // The cache posts the removal from its own queue.
    JVHomeCacheService::sharedInstance()->drain();
    // Earlier changes end the log with an info line, so a last line that differs from it means the
    // removal has arrived.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return log->events.back() != "info"; }, 20.0));
    EXPECT_FALSE(group->groupModel());
    EXPECT_FALSE(CloudHomeStore(cloud->store()).group(id));
    EXPECT_EQ(log->events.front(), "info");
    EXPECT_EQ(log->events.back(), "removed " + id);
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "removed " + id), 1);
}

TEST_F(JarvoSmartGroupTest, AnIconIsUploadedThenNamedAndARefusedUploadChangesNothing)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    const Bytes png { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 7 };
    Answer stored = wait([&](auto done, auto failed) { group->updateIcon(png, done, failed); });
    ASSERT_EQ(stored.successes, 1) << (stored.error ? stored.error->message() : "");
    std::string url = group->groupModel()->iconUrl();
    ASSERT_NE(url.find("/storage/DEVICE_GROUP_ICON/"), std::string::npos) << url;
    // The nine characters of "/storage/" are skipped, and what is left of the URL is the key the
    // bytes are stored under.
    EXPECT_EQ(cloud->storedObject(url.substr(url.find("/storage/") + 9)), png) << "the icon the cloud names is the uploaded one";
    EXPECT_EQ((*CloudHomeStore(cloud->store()).group(group->groupId()))["iconUrl"].stringValue(), url);

    struct Case {
        const char* name;
        CloudFault fault;
    };
    // An icon takes two steps, and each row breaks one of them: the upload itself, or the cloud's
    // naming of an upload that went through. In both the group must keep the URL it had.
    const Case refusals[] = {
        { "the storage answers an error status", CloudFault::httpStatus("/storage/", 500, "full") },
        { "the cloud refuses the icon", CloudFault::serverError("jarvo.m.device.group.icon.update", "PERMISSION_DENIED", "no") },
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // The fault of the row before has to go first. A storage error left in place would stop
        // the second row at the upload, and the naming step would not be reached.
        cloud->clearFaults();
        cloud->injectFault(c.fault);
        Answer refused = wait([&](auto done, auto failed) { group->updateIcon(png, done, failed); });
        EXPECT_EQ(refused.failures, 1);
        EXPECT_EQ(refused.calls(), 1);
        EXPECT_EQ(group->groupModel()->iconUrl(), url);
    }
    cloud->clearFaults();
}

// Tests the upload in its parts: the signed upload as a whole, the ways it may fail, and then the
// PUT alone with a ticket asked for by hand.
TEST_F(JarvoSmartGroupTest, TheGroupsOwnUploadGivesTheCloudKeyAndTakesOnlyA200)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    const Bytes png { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 9, 9 };
    std::string cloudKey;
    Answer stored = wait([&](auto done, auto failed) {
        // This road stops at the storage. It answers the key of the stored object and leaves the
        // group's icon as it is, so the key is what the test goes by.
        group->uploadToServe("icon.png", "DEVICE_GROUP_ICON", "image", png,
            [&, done](const std::string& key) { cloudKey = key; done(); }, failed);
    });
    ASSERT_EQ(stored.successes, 1) << (stored.error ? stored.error->message() : "");
    EXPECT_TRUE(stored.onMain);
    ASSERT_NE(cloudKey.find("DEVICE_GROUP_ICON"), std::string::npos) << cloudKey;
    EXPECT_EQ(cloud->storedObject(cloudKey), png);
    auto signs = cloud->receivedCalls("jarvo.m.storage.upload.sign");
    // One upload must ask for one signature, carrying the file name and type it was given.
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].params["uploadFileName"].stringValue(), "icon.png");
    EXPECT_EQ(signs[0].params["type"].stringValue(), "image");

    // Any other status than 200 is a failure, a success status too; so is a
    // refused sign, and the PUT never goes.
    struct Case {
        const char* name;
        CloudFault fault;
    };
    // 204 and 201 count as success in HTTP, so a check for the 2xx range would let both through.
    // The last row fails earlier, at the signature, before there is an address to send the bytes
    // to.
    const Case refusals[] = {
        { "204 from the storage", CloudFault::httpStatus("/storage/", 204, "") },
        { "201 from the storage", CloudFault::httpStatus("/storage/", 201, "") },
        { "500 from the storage", CloudFault::httpStatus("/storage/", 500, "full") },
        { "the sign refused", CloudFault::serverError("jarvo.m.storage.upload.sign", "PERMISSION_DENIED", "no") },
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        cloud->clearFaults();
        cloud->injectFault(c.fault);
        Answer refused = wait([&](auto done, auto failed) {
            group->uploadToServe("again.png", "DEVICE_GROUP_ICON", "image", png,
                [done](const std::string&) { done(); }, failed);
        });
        EXPECT_EQ(refused.failures, 1);
        EXPECT_EQ(refused.calls(), 1);
    }
    cloud->clearFaults();

    // The PUT alone sends exactly the headers it is given.
    Value ticket;
    Answer signedOnly = wait([&](auto done, auto failed) {
        // Asks for the signature without uploading, to get an address and headers that the test
        // can then use in its own way.
        group->groupService()->uploadSign("put.png", "DEVICE_GROUP_ICON", "image",
            [&, done](const Value& t) { ticket = t; done(); }, failed);
    });
    ASSERT_EQ(signedOnly.successes, 1);
    Answer put = wait([&](auto done, auto failed) {
        group->uploadHeadIcon(png, ticket["url"].stringValue(), ticket["headers"], done, failed);
    });
    EXPECT_EQ(put.successes, 1) << (put.error ? put.error->message() : "");
    EXPECT_EQ(cloud->storedObject(ticket["cloudKey"].stringValue()), png);
    // Same bytes and same address as the PUT that has just worked. The content type is what
    // differs, so the refusal must come from it.
    Answer wrongType = wait([&](auto done, auto failed) {
        group->uploadHeadIcon(png, ticket["url"].stringValue(), Value::dict({ { "Content-Type", "text/plain" } }), done,
            failed);
    });
    EXPECT_EQ(wrongType.failures, 1) << "the signature covers the content type";
}

// Without MQTT the publish goes through the cloud, and the phone then has to catch up. The test
// follows the value from the cloud's member record to the delegate, the group's model and the
// member's cached record.
TEST_F(JarvoSmartGroupTest, PublishingWithoutMqttWritesTheValuesBackAfterTheCloud)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    auto log = std::make_shared<GroupLog>();
    group->setDelegate(log);
    Answer a = wait([&](auto done, auto failed) { group->publishDps(Value::dict({ { "1", true } }), done, failed); });
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(cloudDevice(kLamp).dps["1"], Value(true)) << "the cloud passes the values on to the members";
    // The success block may run before the values are written back, so the delegate's event is
    // waited for instead of being expected at once.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !log->events.empty(); }, 20.0));
    EXPECT_EQ(log->events, std::vector<std::string> { "dps {\"1\":true}" });
    EXPECT_EQ(group->groupModel()->dps()["1"], Value(true));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.location.get"), 1u) << "the home was reloaded";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.my.group.device.list"), 1u) << "with its devices";
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp)->dps()["1"], Value(true))
        << "a member's cached value is the one the cloud passed on";
    EXPECT_FALSE(group->home()) << "the home is let go once loaded";

    // The value 99999 for data point 2 does not fit the schema, so the group refuses it with the
    // same code a single device gives for illegal data.
    Answer refused = wait([&](auto done, auto failed) { group->publishDps(Value::dict({ { "2", 99999 } }), done, failed); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), JVSDKErrorIllegalDpData);
}

// A group of this kind is controlled over the LAN through its gateway. The test goes from the
// empty group through a send that works and one that fails to the gateway's reports about members.
TEST_F(JarvoSmartGroupTest, AGatewayGroupSpeaksToItsGateway)
{
    addCloudDevice("sub-a", "lamp.p", true, Value::dict({ { "parentId", kPlug }, { "nodeId", "a1" } }));
    addCloudDevice("sub-b", "lamp.p", true, Value::dict({ { "parentId", kPlug }, { "nodeId", "b1" } }));
    sync("sub-a");
    sync("sub-b");
    std::shared_ptr<JarvoSmartGroup> group;
    Answer created = wait([&](auto done, auto failed) {
        // This overload takes the gateway's id and no list of members, so the new group starts
        // empty.
        JarvoSmartGroup::createGroupWithName("Zone", homeId, kPlug, "lamp.p",
            [&group, done](const std::shared_ptr<JarvoSmartGroup>& g) { group = g; done(); }, failed);
    });
    ASSERT_EQ(created.successes, 1) << (created.error ? created.error->message() : "");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->groupModel()->type(), 2u);

    // With no members there is no node to send to, and the publish fails with a code of its own
    // instead of reporting an empty success.
    Answer empty = wait([&](auto done, auto failed) { group->publishDps(Value::dict({ { "1", true } }), done, failed); });
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->code(), 1521);

    // Puts the two members into the cache alone. The cloud is not told, which is enough here
    // because the LAN send picks its node from the cached members.
    JVHomeCacheService::sharedInstance()->updateDeviceGroupRelationWithDeviceList({ "sub-a", "sub-b" },
        group->groupModel()->groupIdValue());
    // Sets up the choice checked below. The group has two data points and sub-a is cut down to
    // one, so sub-a is passed over, although it is listed first, and sub-b's node id "b1" is sent.
    group->groupModel()->setDps(Value::dict({ { "1", false }, { "2", 10 } }));
    JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("sub-a")->setDps(Value::dict({ { "1", false } }));
    auto lan = std::make_shared<LanStub>();
    // The link knows the plug and neither of the sub-devices, so a request addressed to a member
    // instead of the gateway would find no connection.
    lan->linked = kPlug;
    JVLanDeviceLink::install(lan);
    Answer sent = wait([&](auto done, auto failed) { group->publishDps(Value::dict({ { "1", true } }), done, failed); });
    EXPECT_EQ(sent.successes, 1);
    ASSERT_EQ(lan->requests.size(), 1u);
    EXPECT_EQ(lan->requests[0]["type"].intValue(), 13);
    EXPECT_EQ(lan->requests[0]["devId"].stringValue(), kPlug);
    const Value& body = lan->requests[0]["body"];
    EXPECT_EQ(body["cid"].stringValue(), "b1") << "the member with as many data points as the group";
    EXPECT_EQ(body["ctype"].intValue(), 2);
    EXPECT_EQ(body["mbid"].stringValue(), group->groupModel()->localId());
    EXPECT_EQ(cloud->receivedCount("s.m.dev.group.dp.publish"), 0u);

    // The stub now fails with code 7 and "timeout"; the caller must not see either.
    lan->fails = true;
    Answer lost = wait([&](auto done, auto failed) { group->publishDps(Value::dict({ { "1", true } }), done, failed); });
    ASSERT_TRUE(lost.error);
    EXPECT_EQ(lost.error->code(), JVSDKErrorCommon) << "a LAN failure always reads system_error";

    auto log = std::make_shared<GroupLog>();
    // The delegate is set after the sends, so the log holds nothing but what the three posts below
    // bring.
    group->setDelegate(log);
    std::string localId = group->groupModel()->localId();
    auto post = [](Value o) { NSNotificationCenter::defaultCenter().post(kNotificationZigbeeLocalGroup, JVNotificationPayload::make(o)); };
    // action tells the direction: false reports members added, true members that left. The codes
    // in rets are handed on as they come, so [0,1] gives "added [0,1]".
    post(Value::dict({ { "gid", localId }, { "action", false }, { "rets", Value::array({ 0, 1 }) } }));
    post(Value::dict({ { "gid", localId }, { "action", true }, { "rets", Value::array({ 0 }) } }));
    // The group id here is the local id with a 9 added. It begins with the right id but is another
    // group, so a match on the beginning alone would wrongly add a third line.
    post(Value::dict({ { "gid", localId + "9" }, { "action", true }, { "rets", Value::array({ 0 }) } }));
    EXPECT_EQ(log->events, (std::vector<std::string> { "added [0,1]", "left [0]" }));
}

TEST_F(JarvoSmartGroupTest, CandidatesMarkTheMembers)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    std::vector<JarvoSmartGroupDevListModel> list;
    Answer a = wait([&](auto done, auto failed) {
        // The list answers which devices could be in the group, not which are. The plug is left
        // out because of its product, and the lamp appears with checked set because it is a member
        // already.
        group->getDevList("lamp.p", [&list, done](const std::vector<JarvoSmartGroupDevListModel>& l) { list = l; done(); },
            failed);
    });
    EXPECT_EQ(a.successes, 1);
    ASSERT_EQ(list.size(), 1u) << "only devices of the group's product";
    EXPECT_EQ(list[0].devId, kLamp);
    EXPECT_TRUE(list[0].checked);
    EXPECT_TRUE(list[0].online);
}

} // namespace

namespace {

TEST_F(JarvoSmartGroupTest, AStandardGroupTakesCodesAndCountsItsMembersCodes)
{
    std::shared_ptr<JarvoSmartGroup> group;
    Answer made = wait([&](auto done, auto failed) {
        // Made from a category code and not from a product id, so the values are published by code
        // names instead of data point numbers.
        JarvoSmartGroup::createDpCodeGroupWithName("Lights", homeId, "dj", { kLamp },
            [&group, done](const std::shared_ptr<JarvoSmartGroup>& g) { group = g; done(); }, failed);
    });
    ASSERT_EQ(made.successes, 1);
    ASSERT_TRUE(group);
    Answer published = wait([&](auto done, auto failed) { group->publishDpCodes(Value::dict({ { "switch_led", true } }), done, failed); });
    EXPECT_EQ(published.successes, 1);

    // The count is asked for with a bare request, so the rows can leave out a parameter or name a
    // group that does not exist.
    auto request = std::make_shared<JarvoSmartRequest>();
    struct Case {
        Value params;
        std::optional<std::int64_t> count;
    };
    // count holds the expected answer, and nullopt means the call must fail. A code that no member
    // has, "colour", is a good question with the answer 0, while a missing dpCode and an unknown
    // group are failures.
    for (auto& c : { Case { Value::dict({ { "groupId", group->groupModel()->groupIdValue() }, { "dpCode", "switch" } }), 1 },
             Case { Value::dict({ { "groupId", group->groupModel()->groupIdValue() }, { "dpCode", "bright" } }), 1 },
             Case { Value::dict({ { "groupId", group->groupModel()->groupIdValue() }, { "dpCode", "colour" } }), 0 },
             Case { Value::dict({ { "groupId", group->groupModel()->groupIdValue() } }), std::nullopt },
             Case { Value::dict({ { "groupId", 999999 }, { "dpCode", "switch" } }), std::nullopt } }) {
        Value result;
        Answer a = wait([&](auto done, auto failed) {
            request->requestWithApiName("jarvo.m.device.group.standard.dp.count", c.params, "1.0",
                [&result, done](const Value& r) { result = r; done(); }, failed);
        });
        // Asks whether a count is expected, not whether it is above zero: an optional holding 0 is
        // still true here, so the "colour" row is checked as a success.
        if (c.count) {
            EXPECT_EQ(a.successes, 1) << c.params.toJSON();
            EXPECT_EQ(result, Value(*c.count)) << c.params.toJSON();
        } else {
            EXPECT_EQ(a.failures, 1) << c.params.toJSON();
        }
    }
}

} // namespace

namespace {

// A group's saved member list announces itself, except for a gateway's local
// group, whose list the gateway keeps and which the cloud takes as 3.0.
TEST_F(JarvoSmartGroupTest, SavingMembersTakesTheVersionAndTheNoticeOfTheGroupsType)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    // The id is text towards the cloud and a number in the cache, so the cache lookups below
    // convert it with stoll.
    const std::string id = group->groupModel()->groupId();
    struct Case {
        const char* what;
        std::uint64_t type;
        std::vector<std::string> members;
        const char* version;
        std::size_t notices;
    };
    // The second row takes the group from one member to none, so its size check shows that the
    // cache follows a gateway's group too, even though no notice is posted.
    const Case cases[] = {
        { "a cloud group", 0, { kLamp }, "2.0", 1 },
        { "a gateway's local group", 2, {}, "3.0", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The type is changed on the cached model, and the service is given nothing but the id and
        // the members. The version and the notice must therefore follow from what the cache says
        // about the group.
        group->groupModel()->setType(c.type);
        // Creation and the row before may still have notices under way. They are let out before
        // the recorder starts, or they would be counted as this row's.
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        devicekit::NotificationRecorder seen({ kNotificationGroupUpdate });
        Answer saved = wait([&](auto done, auto failed) {
            group->groupService()->saveGroupRelations(id, c.members, done, failed);
        });
        ASSERT_EQ(saved.successes, 1) << (saved.error ? saved.error->message() : "");
        // Emptying the cache's queue and then the run loop gives a late notice its chance to
        // arrive. Without this the 0 expected in the second row could mean merely that the check
        // came too early.
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        auto calls = cloud->receivedCalls("s.m.dev.group.relations.save");
        ASSERT_FALSE(calls.empty());
        // The calls pile up over both rows, so the last one is the one this row has made.
        EXPECT_EQ(calls.back().version, c.version);
        EXPECT_EQ(calls.back().params["devIds"].count(), c.members.size());
        EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(std::stoll(id)).size(), c.members.size());
        EXPECT_EQ(seen.count(kNotificationGroupUpdate), c.notices);
    }
}

// The cloud may know a group the cache does not hold yet: its new name is
// still announced, so screens showing it can read it again.
TEST_F(JarvoSmartGroupTest, RenamingAGroupTheCacheDoesNotHoldStillAnnouncesIt)
{
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    const std::string id = group->groupModel()->groupId();
    // Takes the group out of the cache alone; the cloud still has it and can rename it.
    JVHomeCacheService::sharedInstance()->removeGroupWithGroupId(std::stoll(id));
    // The removal has to be over before the recorder starts, so that nothing it posts is taken for
    // the notice of the rename.
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    ASSERT_FALSE(JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(std::stoll(id)));
    devicekit::NotificationRecorder seen({ kNotificationGroupUpdate });
    // The service needs just the id, while the group object would have to go through a model that
    // is no longer there.
    auto service = std::make_shared<JVDeviceGroupService>();
    Answer renamed = wait([&](auto done, auto failed) { service->updateGroupNameToCloud(id, "Porch", done, failed); });
    ASSERT_EQ(renamed.successes, 1) << (renamed.error ? renamed.error->message() : "");
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(seen.count(kNotificationGroupUpdate), 1u);
    // The notice carries the id and not the new name. A screen that hears it has to read the group
    // again to learn what changed.
    EXPECT_EQ(seen.last(kNotificationGroupUpdate)->payload, Value::dict({ { "groupId", id } }));
}

// A gateway's own group: made by the gateway's id, numbered by it, and
// cached without members until the gateway is given some.
TEST_F(JarvoSmartGroupTest, AGatewayGroupIsMadeUnderItsGatewayAndCachedEmpty)
{
    devicekit::NotificationRecorder created({ KNotificationCreateGroup });
    auto service = std::make_shared<JVDeviceGroupService>();
    std::string id;
    Answer made = wait([&](auto done, auto failed) {
        // The lamp serves as the gateway in this test. The answer is an id and not a group object,
        // so the group is looked up in the cache afterwards.
        service->createZigbeeGroup("Hub lights", homeId, kLamp, "lamp.p",
            [&, done](const std::string& groupId) { id = groupId; done(); }, failed);
    });
    ASSERT_EQ(made.successes, 1) << (made.error ? made.error->message() : "");
    auto calls = cloud->receivedCalls("jarvo.m.device.group.add.zigbee");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, "1.1");
    // The parameters are compared as a whole, so an extra key fails as surely as a missing one.
    // The home is not among them, although it is passed in and the group must end up in its list.
    EXPECT_EQ(calls[0].params, Value::dict({ { "name", "Hub lights" }, { "parentId", kLamp }, { "parentType", 3 },
        { "productId", "lamp.p" } }));
    // The cache finishes its work on its own queue, and the notice may need a turn of the run
    // loop; both are waited for before anything is read.
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    auto cached = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(std::stoll(id));
    ASSERT_TRUE(cached);
    // The gateway's id is kept as the group's meshId, which is how the group can later be tied to
    // the device it belongs to.
    EXPECT_EQ(cached->meshId(), kLamp);
    EXPECT_EQ(cached->type(), 2u);
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(std::stoll(id)).empty());
    // One entry, so the group just made must not be listed twice in its home.
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(homeId).size(), 1u);
    ASSERT_EQ(created.count(KNotificationCreateGroup), 1u);
    EXPECT_EQ(created.last(KNotificationCreateGroup)->payload, Value::dict({ { "groupId", id } }));
}

// The four candidate lists: by group or by home, for cloud groups (2.0)
// or a gateway's own (3.0, the gateway as mesh), the home in the query.
TEST_F(JarvoSmartGroupTest, CandidateListsAskByGroupOrHomeAndByGateway)
{
    // The node has the lamp's product and the lamp as its parent. It therefore belongs in all four
    // lists, while the lamp itself must drop out when the lamp is the gateway asked about.
    addCloudDevice("node-1", "lamp.p", true, Value::dict({ { "parentId", kLamp }, { "nodeId", "n1" } }));
    sync("node-1");
    auto group = createLampGroup();
    ASSERT_TRUE(group);
    const std::string groupId = group->groupModel()->groupId();
    auto service = std::make_shared<JVDeviceGroupService>();
    using List = std::vector<JarvoSmartGroupDevListModel>;
    using Call = std::function<void(JVDeviceGroupService::DevListSuccess, JVDeviceGroupService::Failure)>;
    // call hides the differing arguments of the four methods behind one signature, so that the
    // loop can check version, parameters, home and result in the same way for each.
    struct Case {
        const char* what;
        Call call;
        const char* version;
        Value params;
        bool homeInQuery;
        std::set<std::string> devIds;
    };
    // The lamp is a member of the group already and is still expected in the first list, since
    // candidates include the present members. The gateway lists leave it out, as they hold the
    // devices beneath it.
    const Case cases[] = {
        { "a group's", [&](auto ok, auto failed) { service->getGroupAddDevList(groupId, "lamp.p", ok, failed); }, "2.0",
            Value::dict({ { "groupId", groupId }, { "productId", "lamp.p" } }), false, { kLamp, "node-1" } },
        { "a home's", [&](auto ok, auto failed) { service->getGroupAddDevListWithHomeId(homeId, "lamp.p", ok, failed); },
            "2.0", Value::dict({ { "productId", "lamp.p" } }), true, { kLamp, "node-1" } },
        { "a gateway's, new", [&](auto ok, auto failed) {
             service->getZigbeeGroupAddDevListWithHomeId(homeId, kLamp, "lamp.p", ok, failed);
         },
            "3.0", Value::dict({ { "productId", "lamp.p" }, { "meshId", kLamp } }), true, { "node-1" } },
        { "a gateway's, of a group", [&](auto ok, auto failed) {
             service->getZigbeeGroupAddDevListWithGroupId(groupId, kLamp, homeId, "lamp.p", ok, failed);
         },
            "3.0", Value::dict({ { "productId", "lamp.p" }, { "meshId", kLamp }, { "groupId", groupId } }), true,
            { "node-1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in every round, since exactly one list request is expected and the four methods
        // share one API name.
        cloud->clearReceived();
        List list;
        Answer a = wait([&](auto done, auto failed) { c.call([&list, done](const List& l) { list = l; done(); }, failed); });
        ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        auto calls = cloud->receivedCalls("s.m.dev.group.add.dev.list");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].version, c.version);
        EXPECT_EQ(calls[0].params, c.params);
        // The home goes as gid among the common query values, not in the parameters. The group's
        // own list must not carry it at all, so its absence is checked too.
        if (c.homeInQuery) {
            EXPECT_EQ(calls[0].common["gid"].intValue(), homeId);
        } else {
            EXPECT_FALSE(calls[0].common.contains("gid"));
        }
        // Collected into a set, so the order in which the cloud lists the devices does not matter.
        std::set<std::string> ids;
        for (const auto& d : list)
            ids.insert(d.devId);
        EXPECT_EQ(ids, c.devIds);
    }
}

} // namespace
