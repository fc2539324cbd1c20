// The demo home as scripts/run seeds it: the sensors join it once, with
// their own addresses (after everyone else's, which stay as the cloud
// records them), and its order shows them below every other device and group.

#include <map>
#include <set>

#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudValueAddedCalls.h"

namespace {

class CloudDemoHome : public CloudTestFixture { };

} // namespace

TEST_F(CloudDemoHome, TheSensorsJoinOnceAndShowBelowEverythingElse)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudDemo::seedSwitches(cloud));
    ASSERT_TRUE(CloudDemo::seedSensors(cloud));
    ASSERT_TRUE(CloudDemo::seedSensors(cloud)) << "a second start seeds nothing new";
    auto motion = cloud.store().device(CloudDemo::kMotionSensor);
    auto climate = cloud.store().device(CloudDemo::kClimateSensor);
    ASSERT_TRUE(motion && climate);
    EXPECT_EQ(motion->name, "Hall motion sensor");
    EXPECT_EQ(motion->dps["1"], Value("none"));
    EXPECT_EQ(climate->dps["1"].intValue(), 215);

    ASSERT_TRUE(CloudDemo::arrangeHome(cloud));
    auto order = cloud.store().document("biz-order", std::to_string(motion->homeId));
    ASSERT_TRUE(order);
    std::vector<std::string> ids;
    for (const auto& entry : (*order)["list"].arrayValue())
        ids.push_back(entry["bizId"].stringValue());
    // Saved top to bottom: the lamp and plug first, the sensors last.
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 2),
        (std::vector<std::string> { "demo-lamp-0001", "demo-plug-0001" }));
    EXPECT_EQ(ids.back(), CloudDemo::kMotionSensor);
    EXPECT_EQ(ids[ids.size() - 2], CloudDemo::kClimateSensor);

    // The simulator plays each device at the address the cloud's record
    // names; the sensors, added last, move no one else's.
    Value devices = CloudDemo::deviceList(cloud);
    CloudHomeStore homes(cloud.store());
    std::set<std::string> addresses;
    for (const auto& d : devices.arrayValue()) {
        addresses.insert(d["ip"].stringValue());
        std::string recorded = homes.deviceExtras(d["gwId"].stringValue())["ip"].stringValue();
        if (!recorded.empty()) {
            EXPECT_EQ(d["ip"].stringValue(), recorded) << d["gwId"].stringValue();
        }
    }
    EXPECT_EQ(addresses.size(), devices.count()) << "each demo device has its own address";
}

// A group's panel has only its product to go by: the product list names
// the panel at the top of each record, as a device record does.
TEST_F(CloudDemoHome, TheProductListNamesEachProductsPanelAtTheTop)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudDemo::publishPanels(cloud, (testsupport::sourceDir() / "tools/cloud/bundles").string()));
    signIn();
    auto reply = client->call("jarvo.m.device.ref.info.list", "4.0",
        Value::dict({ { "productIds", Value::array({ "demo.lamp", "no.such.product" }) }, { "zigbeeGroup", true } }));
    ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    const Value& products = reply.envelope["result"];
    ASSERT_EQ(products.count(), 1u) << "only known products are answered";
    const Value& lamp = products[0];
    EXPECT_EQ(lamp["id"], Value("demo.lamp"));
    EXPECT_EQ(lamp["uiId"], Value("demolamp"));
    EXPECT_EQ(lamp["uiType"], Value("RN"));
    EXPECT_EQ(lamp["uiVersion"], Value("1.0.0"));
    EXPECT_FALSE(lamp.contains("panel")) << lamp.toJSON();
    EXPECT_TRUE(lamp["schemaInfo"]["schema"].isString());
}

// The app reads a product's texts from its shortcut: each demo product's
// language pack names its points there, beside the texts the shortcut
// names itself, and a text of both keeps the shortcut's.
TEST_F(CloudDemoHome, TheProductListCarriesEachDemoProductsTextsInItsShortcut)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudDemo::seedSensors(cloud));
    CloudHomeStore homes(cloud.store());
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "both.p" }, { "name", "Both" },
        { "shortcut", Value::dict({ { "switchDp", "1" }, { "displayMsgs", Value::dict({ { "dp_switch_1", "Mains" } }) } }) },
        { "i18n", Value::dict({ { "en", Value::dict({ { "dp_switch_1", "Socket" }, { "dp_cur_power", "Load" } }) } }) } })));
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "bare.p" }, { "name", "Bare" } })));
    signIn();
    auto reply = client->call("jarvo.m.device.ref.info.list", "4.0",
        Value::dict({ { "productIds", Value::array({ "demo.lamp", "demo.plug", "demo.pir", "demo.th", "both.p", "bare.p" }) } }));
    ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    std::map<std::string, Value> texts;
    for (const auto& product : reply.envelope["result"].arrayValue())
        texts[product["id"].stringValue()] = product["shortcut"]["displayMsgs"];
    struct Case {
        const char* product;
        const char* key;
        const char* text;
    } cases[] = {
        { "demo.lamp", "dp_switch_led", "Switch" },
        { "demo.lamp", "dp_bright_value", "Brightness" },
        { "demo.lamp", "quickop_dp_bright_value", "Brightness" },
        { "demo.plug", "dp_cur_power", "Power" },
        { "demo.plug", "dp_cur_voltage", "Voltage" },
        { "demo.pir", "dp_pir", "Motion" },
        { "demo.pir", "dp_pir_pir", "Someone moves" },
        { "demo.th", "dp_humidity_value", "Humidity" },
        { "both.p", "dp_switch_1", "Mains" },
        { "both.p", "dp_cur_power", "Load" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts[c.product][c.key].stringValue(), c.text) << c.product << " " << c.key << ": " << texts[c.product].toJSON();
    ASSERT_TRUE(texts.contains("bare.p"));
    EXPECT_TRUE(texts["bare.p"].isNil()) << "a product without a pack gains no shortcut: " << texts["bare.p"].toJSON();
}

// A group names its functions by its own product's pack, by its first
// member's product's when its own has none.
TEST_F(CloudDemoHome, AGroupsFunctionsAreNamedByItsProductsPack)
{
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    CloudHomeStore homes(cloud.store());
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "socket.p" }, { "name", "Sockets" },
        { "i18n", Value::dict({ { "en", Value::dict({ { "dp_switch_1", "Socket" }, { "dp_switch_1_on", "Live" } }) } }) } })));
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "bare.p" }, { "name", "Bare" } })));
    auto plug = cloud.store().device("demo-plug-0001");
    ASSERT_TRUE(plug);
    auto session = cloud.openSession(demo->uid, app.appKey);
    ASSERT_TRUE(session);
    client->setSession(session->sid, session->ecode);
    struct Case {
        const char* product;
        const char* name;
        const char* on;
    } cases[] = {
        { "socket.p", "Socket", "Live" },
        { "bare.p", "Switch", "On" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        auto groupId = homes.createGroup(Value::dict({ { "homeId", plug->homeId }, { "name", c.product }, { "productId", c.product },
            { "devIds", Value::array({ plug->devId }) } }));
        ASSERT_TRUE(groupId);
        auto reply = client->call("jarvo.m.linkage.function.list", "1.0", Value::dict({ { "groupId", *groupId } }));
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        const Value& first = reply.envelope["result"][0];
        EXPECT_EQ(first["functionName"].stringValue(), c.name) << first.toJSON();
        EXPECT_EQ(first["dataPoints"][0]["valueRangeJson"][0][1].stringValue(), c.on) << first.toJSON();
    }
}

// A world may put the demo account on another region's server: the login
// then names that region; a code of no server is refused and moves nothing.
TEST_F(CloudDemoHome, TheDemoAccountMovesToAKnownRegionOnly)
{
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->regionCode, "AZ");
    ASSERT_TRUE(CloudDemo::moveDemoToRegion(cloud, "AY"));
    auto moved = cloud.store().account(demo->uid);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->regionCode, "AY");
    auto session = cloud.store().createSession(moved->uid, "appkey", 0);
    ASSERT_TRUE(session);
    EXPECT_EQ(cloud.loginResult(*moved, *session)["domain"]["regionCode"].stringValue(), "AY");

    for (const char* wrong : { "", "XX", "ay" }) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(CloudDemo::moveDemoToRegion(cloud, wrong));
        EXPECT_EQ(cloud.store().account(demo->uid)->regionCode, "AY");
    }
}

// A world may give the demo account a bound mobile number: the login names
// it (paid notices then lead to their purchase); a number that is no number
// or is another account's is refused and binds nothing.
TEST_F(CloudDemoHome, TheDemoAccountBindsAMobileNumberThatIsOne)
{
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    EXPECT_EQ(cloud.store().account(demo->uid)->mobile, "");
    ASSERT_TRUE(CloudDemo::seedMembers(cloud));
    auto alex = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kAdminEmail);
    ASSERT_TRUE(alex);
    alex->mobile = "2025550111";
    ASSERT_TRUE(cloud.store().updateAccount(*alex));
    for (const char* wrong : { "", "12345", "2025550143x", "+12025550143", "1234567890123456", "2025550111" }) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(CloudDemo::bindDemoMobile(cloud, wrong));
        EXPECT_EQ(cloud.store().account(demo->uid)->mobile, "");
    }
    ASSERT_TRUE(CloudDemo::bindDemoMobile(cloud, "2025550143"));
    auto bound = cloud.store().account(demo->uid);
    ASSERT_TRUE(bound);
    auto session = cloud.store().createSession(bound->uid, "appkey", 0);
    ASSERT_TRUE(session);
    EXPECT_EQ(cloud.loginResult(*bound, *session)["mobile"].stringValue(), "2025550143");
}

// A partner's page reads as the service a person bought, not its key; a
// key of no service has no page.
TEST_F(CloudDemoHome, APartnerPageIsTitledWithItsServicesName)
{
    ASSERT_TRUE(CloudValueAddedCalls::publishServices(cloud));
    auto page = client->raw("GET", cloud.url("/partner/personal_push_call_service") + "?lang=en", "", {});
    ASSERT_EQ(page.status, 200) << page.body;
    EXPECT_NE(page.body.find("<h1>Phone call notice</h1>"), std::string::npos) << page.body;
    EXPECT_EQ(page.body.find("personal_push_call_service"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("lang: en"), std::string::npos) << "what the app passed stays readable";
    for (const char* missing : { "clientId:", "homeId:", "appId:" })
        EXPECT_EQ(page.body.find(missing), std::string::npos) << missing << " was not passed: " << page.body;
    auto sms = client->raw("GET",
        cloud.url("/partner/personal_push_sms_service") + "?lang=zh&clientId=demoappkey&homeId=42&appId=7", "", {});
    ASSERT_EQ(sms.status, 200) << sms.body;
    for (const char* shown : { "lang: zh", "clientId: demoappkey", "homeId: 42", "appId: 7" })
        EXPECT_NE(sms.body.find(shown), std::string::npos) << shown << ": " << sms.body;
    EXPECT_EQ(client->raw("GET", cloud.url("/partner/personal_no_such_service"), "", {}).status, 404);
}
