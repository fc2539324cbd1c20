// A station's cloud disk: the plan's state for each kind of plan, the
// capacity and channel answers, the channel switch with its limit, and
// the errors of a station without a plan or of a stranger.

#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCloudDiskCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStorePages.h"
#include "tools/cloud/CloudWebContainerCalls.h"

namespace {

constexpr std::int64_t kGB = 1024LL * 1024 * 1024;

class CloudCloudDiskCallsTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        session = signIn();
        CloudHome home;
        home.ownerUid = session.uid;
        home.name = "Barn";
        homeId = *cloud.store().createHome(home);
        CloudHomeStore homes(cloud.store());
        put("station", "Barn station", "");
        put("ch-b", "Barn door", "2");
        put("ch-a", "Barn roof", "1");
    }
    void put(const std::string& devId, const std::string& name, const std::string& node)
    {
        CloudHomeStore homes(cloud.store());
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = name;
        device.productId = "p";
        device.localKey = "0123456789abcdef";
        ASSERT_TRUE(cloud.store().putDevice(device));
        if (node.empty())
            return;
        Value extras = homes.deviceExtras(devId);
        extras.set("parentId", "station");
        extras.set("nodeId", node);
        ASSERT_TRUE(homes.putDeviceExtras(devId, extras));
    }
    void plan(const char* status, std::int64_t admitted, Value open)
    {
        ASSERT_TRUE(CloudCloudDiskCalls::putPlan(cloud.store(), "station",
            Value::dict({ { "status", status }, { "name", "Cloud disk 100 GB" }, { "capacity", 100 * kGB }, { "usedCapacity", 5 * kGB },
                { "expire", std::int64_t(1830000000000) }, { "deviceCount", admitted }, { "open", open } })));
    }
    Value call(const char* api, const char* version, Value params)
    {
        params.set("devId", "station");
        return client->call(api, version, params).envelope;
    }
    // The web token the app's container sends with a trusted page.
    std::string webToken()
    {
        Value answer = client->call("jarvo.m.token.get", "1.0", Value::dict()).envelope;
        EXPECT_TRUE(answer["success"].boolValue()) << answer.toJSON();
        return answer["result"]["token"].stringValue();
    }
    Value toggle(const char* node, bool on)
    {
        return call("jarvo.m.cloud.disk.status.set", "1.0", Value::dict({ { "nodeId", node }, { "openStatus", on } }));
    }

    CloudSession session;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudCloudDiskCallsTest, TheStateNamesThePlanOfEachKind)
{
    auto status = [&] { return call("jarvo.m.ipc.serve.status.get", "2.0", Value::dict({ { "type", "nvrStor" } })); };
    Value none = status();
    ASSERT_TRUE(none["success"].boolValue()) << none.toJSON();
    EXPECT_EQ(none["result"]["ServedStatus"].stringValue(), "non-existent");
    for (const char* kind : { "activated", "nonactivated" }) {
        plan(kind, 1, Value::array());
        Value answer = status()["result"];
        EXPECT_EQ(answer["ServedStatus"].stringValue(), kind);
        EXPECT_EQ(answer["ServedName"].stringValue(), "Cloud disk 100 GB");
        EXPECT_EQ(answer["ServedEnd"].intValue(), 1830000000000);
    }
    Value other = call("jarvo.m.ipc.serve.status.get", "2.0", Value::dict({ { "type", "face" } }));
    EXPECT_FALSE(other["success"].boolValue()) << "2.0 serves the cloud disk only";
}

TEST_F(CloudCloudDiskCallsTest, ANoPlanStationAnswersTheMissingOrder)
{
    for (const char* api : { "jarvo.m.cloud.disk.capacity.get", "jarvo.m.cloud.disk.property.get" }) {
        Value answer = call(api, "1.0", Value::dict());
        EXPECT_FALSE(answer["success"].boolValue()) << api;
        EXPECT_EQ(answer["errorCode"].stringValue(), "CAMERA_STORAGE_ORDER_NOT_EXISTED") << api;
    }
    Value set = toggle("1", true);
    ASSERT_TRUE(set["success"].boolValue());
    EXPECT_FALSE(set["result"]["businessResult"].boolValue());
    EXPECT_EQ(set["result"]["errorCode"].stringValue(), "CAMERA_STORAGE_ORDER_NOT_EXISTED");
}

TEST_F(CloudCloudDiskCallsTest, ChannelsSwitchWithinThePlansLimit)
{
    plan("activated", 1, Value::array({ "2" }));
    Value capacity = call("jarvo.m.cloud.disk.capacity.get", "1.0", Value::dict())["result"];
    EXPECT_EQ(capacity["capacity"].intValue(), 100 * kGB);
    EXPECT_EQ(capacity["usedCapacity"].intValue(), 5 * kGB);
    EXPECT_EQ(capacity["expireData"].intValue(), 1830000000000);
    auto channels = [&] { return call("jarvo.m.cloud.disk.property.get", "1.0", Value::dict())["result"]; };
    Value listed = channels();
    ASSERT_EQ(listed["propertyList"].count(), 2u);
    EXPECT_EQ(listed["propertyList"][0]["nodeName"].stringValue(), "Barn roof") << "by node id";
    EXPECT_FALSE(listed["propertyList"][0]["openStatus"].boolValue());
    EXPECT_TRUE(listed["propertyList"][1]["openStatus"].boolValue());
    EXPECT_EQ(listed["deviceCount"].intValue(), 1);
    EXPECT_EQ(listed["usedDeviceCount"].intValue(), 1);

    struct Step {
        const char* node;
        bool on;
        bool took;
        const char* code;
        std::int64_t used;
    } steps[] = {
        { "1", true, false, "DEVICE_OVERRUN", 1 }, // the one admitted channel is taken
        { "2", false, true, "", 0 },
        { "1", true, true, "", 1 },
        { "1", true, true, "", 1 }, // on again: still one
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.node << " " << s.on);
        Value r = toggle(s.node, s.on)["result"];
        EXPECT_EQ(r["businessResult"].boolValue(), s.took);
        EXPECT_EQ(r["errorCode"].stringValue(), s.code);
        EXPECT_EQ(channels()["usedDeviceCount"].intValue(), s.used);
    }
    EXPECT_FALSE(toggle("9", true)["success"].boolValue()) << "no such channel";
    Value notBool = call("jarvo.m.cloud.disk.status.set", "1.0", Value::dict({ { "nodeId", "1" }, { "openStatus", "true" } }));
    EXPECT_EQ(notBool["errorCode"].stringValue(), "PARAM_ERROR");
}

TEST_F(CloudCloudDiskCallsTest, AStrangerLearnsNothingOfTheStation)
{
    plan("activated", 2, Value::array());
    CloudAccount stranger;
    stranger.username = "stranger@kalvor.test";
    stranger.email = "stranger@kalvor.test";
    auto created = cloud.createAccount(stranger, "pw-654321");
    ASSERT_TRUE(created);
    auto other = cloud.openSession(created->uid, app.appKey);
    client->setSession(other->sid, other->ecode);
    for (const char* api : { "jarvo.m.cloud.disk.capacity.get", "jarvo.m.cloud.disk.property.get" })
        EXPECT_EQ(call(api, "1.0", Value::dict())["errorCode"].stringValue(), "DEVICE_NOT_EXIST") << api;
    EXPECT_EQ(toggle("1", true)["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
    EXPECT_EQ(call("jarvo.m.ipc.serve.status.get", "2.0", Value::dict({ { "type", "nvrStor" } }))["errorCode"].stringValue(),
        "DEVICE_NOT_EXIST");
}

// The store's pages the app opens for "Renew" and "Orders": the station's
// plan as it stands, what it may buy, and its order.
TEST_F(CloudCloudDiskCallsTest, TheStorePagesShowTheStationsPlanAndOrders)
{
    std::string ticket = webToken();
    auto page = [&](const std::string& path, std::int64_t home) {
        return client->raw("GET", cloud.url(path + "?deviceId=station&homeId=" + std::to_string(home)), "",
            { { "jarvo-token", ticket } });
    };
    auto none = page("/order", homeId);
    ASSERT_EQ(none.status, 200) << none.body;
    EXPECT_NE(none.body.find("Barn station"), std::string::npos) << none.body;
    EXPECT_NE(none.body.find("Your orders"), std::string::npos) << none.body;
    EXPECT_NE(none.body.find("No orders yet."), std::string::npos) << none.body;
    auto buy = page("/", homeId);
    ASSERT_EQ(buy.status, 200);
    EXPECT_NE(buy.body.find("Buy a cloud service"), std::string::npos) << buy.body;
    EXPECT_NE(buy.body.find("Cloud disk 100 GB, one year"), std::string::npos) << "a station is offered the cloud disk";

    struct Case {
        const char* status;
        const char* line;
    } cases[] = {
        { "activated", "Cloud disk 100 GB: active until 2027-12-28." },
        { "nonactivated", "Cloud disk 100 GB: expired on 2027-12-28." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        plan(c.status, 1, Value::array());
        for (const char* path : { "/", "/order" }) {
            auto shown = page(path, homeId);
            ASSERT_EQ(shown.status, 200) << path;
            EXPECT_NE(shown.body.find(c.line), std::string::npos) << path << ": " << shown.body;
        }
        EXPECT_NE(page("/", homeId).body.find("Renew the cloud service"), std::string::npos);
    }
    EXPECT_EQ(page("/order", homeId + 1).status, 404) << "the station is not in that home";
    EXPECT_EQ(client->raw("GET", cloud.url("/order?deviceId=nobody&homeId=" + std::to_string(homeId)), "",
                  { { "jarvo-token", ticket } }).status,
        404);
}

// The plans page's button renews the station's cloud disk for a year (or
// buys one): a running plan from its end, a run-out one from now; only the
// home's owner or an administrator pays, and a camera has nothing to renew
// there.
TEST_F(CloudCloudDiskCallsTest, TheStorePageRenewsTheStationsPlanForAYear)
{
    const std::int64_t year = 365LL * 86400 * 1000, nowMs = std::int64_t(cloud.now() * 1000);
    std::string ticket = webToken();
    auto renew = [&](const std::string& devId, const std::string& token) {
        return client->raw("POST", cloud.url("/renew?deviceId=" + devId + "&homeId=" + std::to_string(homeId)), "",
            { { "jarvo-token", token } });
    };
    auto expiry = [&] { return (*cloud.store().document(CloudCloudDiskCalls::kPlans, "station"))["expire"].intValue(); };
    auto shown = client->raw("GET", cloud.url("/?deviceId=station&homeId=" + std::to_string(homeId)), "", { { "jarvo-token", ticket } });
    EXPECT_NE(shown.body.find("Buy for one year"), std::string::npos) << shown.body;
    EXPECT_NE(shown.body.find("action=\"/renew?deviceId=station&amp;homeId=" + std::to_string(homeId) + "\""), std::string::npos)
        << shown.body;

    struct Case {
        const char* what;
        std::function<void()> before;
        std::int64_t expire;
    } cases[] = {
        { "no plan: bought", [] {}, nowMs + year },
        { "a running plan: from its end", [&] { plan("activated", 1, Value::array()); }, 1830000000000 + year },
        { "a plan that ran out: from now", [&] {
             plan("nonactivated", 1, Value::array());
             Value p = *cloud.store().document(CloudCloudDiskCalls::kPlans, "station");
             p.set("expire", nowMs - 86400000);
             ASSERT_TRUE(CloudCloudDiskCalls::putPlan(cloud.store(), "station", p));
         },
            nowMs + year },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)cloud.store().removeDocument(CloudCloudDiskCalls::kPlans, "station");
        c.before();
        std::int64_t asked = std::int64_t(cloud.now() * 1000);
        auto answer = renew("station", ticket);
        std::int64_t answered = std::int64_t(cloud.now() * 1000);
        ASSERT_EQ(answer.status, 200) << answer.body;
        if (c.expire == nowMs + year) {
            // The cloud's clock runs: a year from the moment it renewed.
            EXPECT_GE(expiry(), asked + year);
            EXPECT_LE(expiry(), answered + year);
        } else {
            EXPECT_EQ(expiry(), c.expire);
        }
        auto plan = *cloud.store().document(CloudCloudDiskCalls::kPlans, "station");
        EXPECT_EQ(plan["status"].stringValue(), "activated");
        EXPECT_EQ(plan["name"].stringValue(), "Cloud disk 100 GB");
        EXPECT_NE(answer.body.find("Thank you: renewed for one year."), std::string::npos) << answer.body;
        EXPECT_NE(answer.body.find("Cloud disk 100 GB: active until"), std::string::npos) << answer.body;
        EXPECT_NE(answer.body.find("Renew for one year"), std::string::npos) << "the page shows the plan again";
    }

    // An ordinary member sees the page but pays nothing; a camera has no
    // cloud disk here.
    CloudAccount account;
    account.username = account.email = "member@kalvor.test";
    auto member = cloud.createAccount(account, "pw-123456");
    ASSERT_TRUE(member);
    ASSERT_TRUE(CloudHomeStore(cloud.store()).putMember(homeId, member->uid, CloudHomeStore::Role::Member));
    auto memberSession = cloud.openSession(member->uid, app.appKey);
    client->setSession(memberSession->sid, memberSession->ecode);
    std::string memberTicket = webToken();
    client->setSession(session.sid, session.ecode);
    std::int64_t before = expiry();
    EXPECT_EQ(renew("station", memberTicket).status, 403);
    EXPECT_EQ(expiry(), before);
    auto seenByMember = client->raw("GET", cloud.url("/?deviceId=station&homeId=" + std::to_string(homeId)), "",
        { { "jarvo-token", memberTicket } });
    EXPECT_EQ(seenByMember.body.find("<form"), std::string::npos) << "no button for who may not pay";
    EXPECT_NE(seenByMember.body.find("Only the home's owner or an administrator can renew its plans."), std::string::npos);
    put("cam", "Barn camera", "");
    EXPECT_EQ(renew("cam", ticket).status, 404);
    EXPECT_FALSE(cloud.store().document(CloudCloudDiskCalls::kPlans, "cam"));
    EXPECT_EQ(renew("station", "").status, 401);
}

// The web container posts the form without the page's token: the form's
// one-time order ticket stands for the account it was shown to, once, for
// that station only.
TEST_F(CloudCloudDiskCallsTest, TheRenewalFormsTicketPaysOnceForItsStation)
{
    plan("activated", 1, Value::array());
    std::string ticket = webToken();
    const std::string query = "?deviceId=station&homeId=" + std::to_string(homeId);
    auto orderOf = [&] {
        auto page = client->raw("GET", cloud.url("/" + query), "", { { "jarvo-token", ticket } });
        const std::string mark = "name=\"order\" value=\"";
        auto at = page.body.find(mark);
        EXPECT_NE(at, std::string::npos) << page.body;
        return at == std::string::npos ? std::string() : page.body.substr(at + mark.size(), page.body.find('"', at + mark.size()) - at - mark.size());
    };
    auto post = [&](const std::string& target, const std::string& order) {
        return client->raw("POST", cloud.url(target), "order=" + order, { { "Content-Type", "application/x-www-form-urlencoded" } });
    };
    auto expiry = [&] { return (*cloud.store().document(CloudCloudDiskCalls::kPlans, "station"))["expire"].intValue(); };
    const std::int64_t year = 365LL * 86400 * 1000;

    std::string order = orderOf();
    ASSERT_GE(order.size(), 32u) << "unguessable";
    EXPECT_NE(orderOf(), order) << "a new ticket each time the page shows";
    auto paid = post("/renew" + query, order);
    ASSERT_EQ(paid.status, 200) << paid.body;
    EXPECT_EQ(expiry(), 1830000000000 + year);
    EXPECT_EQ(post("/renew" + query, order).status, 401) << "used up";
    EXPECT_EQ(expiry(), 1830000000000 + year);

    struct Case {
        const char* what;
        std::string target;
        std::string order;
    } cases[] = {
        { "another home's query", "/renew?deviceId=station&homeId=" + std::to_string(homeId + 1), orderOf() },
        { "an unknown ticket", "/renew" + query, std::string(32, 'a') },
        { "no ticket", "/renew" + query, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post(c.target, c.order).status, 401);
        EXPECT_EQ(expiry(), 1830000000000 + year);
    }
    // A ticket shown 15 minutes ago has run out.
    order = orderOf();
    cloud.setClockSkew(double(CloudStorePages::kOrderTicketSeconds) + 1);
    EXPECT_EQ(post("/renew" + query, order).status, 401);
    cloud.setClockSkew(0);
    EXPECT_EQ(expiry(), 1830000000000 + year);
}

// Home ids are row numbers: the pages answer only a member of the device's
// home, known by the short-lived web token of a live session that the app
// sends with a trusted page.
TEST_F(CloudCloudDiskCallsTest, TheStorePagesAnswerOnlyAMemberOfTheStationsHome)
{
    plan("activated", 1, Value::array());
    std::string member = webToken();
    // A stranger with an account of their own, and one the station is shared to.
    auto other = [&](const char* name) {
        CloudAccount account;
        account.username = name;
        account.email = name;
        auto created = cloud.createAccount(account, "pw-123456");
        EXPECT_TRUE(created);
        auto session = cloud.openSession(created->uid, app.appKey);
        EXPECT_TRUE(session);
        client->setSession(session->sid, session->ecode);
        std::string token = webToken();
        client->setSession(this->session.sid, this->session.ecode);
        return std::make_pair(created->uid, token);
    };
    auto [strangerUid, stranger] = other("stranger@kalvor.test");
    auto [friendUid, shared] = other("friend@kalvor.test");
    ASSERT_TRUE(CloudHomeStore(cloud.store()).shareDevice("station", friendUid));
    // A member's token of a session that ended since.
    auto ended = cloud.openSession(session.uid, app.appKey);
    ASSERT_TRUE(ended);
    client->setSession(ended->sid, ended->ecode);
    std::string ofEndedSession = webToken();
    client->setSession(session.sid, session.ecode);
    ASSERT_TRUE(cloud.endSession(ended->sid));

    struct Case {
        const char* who;
        std::optional<std::string> ticket;
        int status;
    } cases[] = {
        { "no ticket", std::nullopt, 401 },
        { "an empty ticket", std::string(), 401 },
        { "a made-up ticket", std::string(32, 'a'), 401 },
        { "the session id itself", session.sid, 401 },
        { "a member's ticket of an ended session", ofEndedSession, 401 },
        { "a stranger's ticket", stranger, 404 },
        { "the ticket of an account the station is shared to", shared, 404 },
        { "a member's ticket", member, 200 },
    };
    for (const char* path : { "/", "/order" }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.who);
            HTTPHeaderFields headers;
            if (c.ticket)
                headers["jarvo-token"] = *c.ticket;
            auto shown = client->raw("GET", cloud.url(std::string(path) + "?deviceId=station&homeId=" + std::to_string(homeId)), "",
                headers);
            EXPECT_EQ(shown.status, c.status) << shown.body;
            EXPECT_EQ(shown.body.find("Barn station") != std::string::npos, c.status == 200) << shown.body;
            EXPECT_EQ(shown.body.find("Cloud disk 100 GB") != std::string::npos, c.status == 200) << shown.body;
        }
    }
    // The ticket lives its 900 s, then the page asks again for a sign-in.
    auto url = cloud.url("/order?deviceId=station&homeId=" + std::to_string(homeId));
    cloud.setClockSkew(CloudWebContainerCalls::kTokenLifetime - 1);
    EXPECT_EQ(client->raw("GET", url, "", { { "jarvo-token", member } }).status, 200) << "still within its life";
    cloud.setClockSkew(CloudWebContainerCalls::kTokenLifetime + 1);
    EXPECT_EQ(client->raw("GET", url, "", { { "jarvo-token", member } }).status, 401) << "an expired ticket";
    cloud.setClockSkew(0);
}
