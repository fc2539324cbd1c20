// A factory-fresh device activated with a pairing token goes online on the
// real broker with the login the activation gave it, and the cloud hears it.

#include <atomic>
#include <cstdio>
#include <thread>

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudNumberForms.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

// Takes simulated factory-fresh devices through pairing against a running cloud and broker, and
// checks the outcome as the device, the cloud and the home's app see it. The broker tests keep one
// order: start the broker, wait for the cloud's publisher to connect, log in, write the cloud's CA
// certificate to a file, manufacture an identity and build the simulator from its key and that
// file. Wi-Fi devices get network and token through hear(), cellular ones ask the cloud after
// start(). What arrives by MQTT is polled for with eventually(), as it comes some time after the
// call that caused it.
class CloudPairingBrokerTest : public CloudBrokerTestFixture { };

TEST_F(CloudPairingBrokerTest, AnActivatedDeviceGoesOnlineWithItsOwnLogin)
{
    auto broker = startBroker();
    // The cloud hears devices only once its own client is on the broker.
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    // Counted before login(), which makes the broker reload its files. Counted afterwards, a quick
    // reload would already be included and awaitReload() would have no new one to wait for.
    std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    Value user = login();
    awaitReload(*broker, reloads);
    std::int64_t homeId = cloud.store().homes(demo.uid).at(0).homeId;
    // The home's app, on the home's topic.
    auto app = connectApp(user, mqttLogin(user).second);
    // The first state recorded has to be 2 already, so a connection that failed once and then
    // recovered does not pass.
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();
    // The device must not activate before this subscription stands: MQTT does not hand a later
    // subscriber an ordinary message published earlier, and the "add" checked below would be
    // missed.
    bool subscribed = false;
    app->channel->subscribeToTopic("m/ug/" + std::to_string(homeId), Value::dict(), [&] { subscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return subscribed; }));
    auto token = client->call("jarvo.m.device.token.create", "1.0", Value::dict({ { "homeId", homeId } }));
    ASSERT_TRUE(token.envelope["success"].boolValue()) << token.envelope.toJSON();
    // t may refer into token's envelope, so token has to stay in scope as long as t is read, which
    // is down to the poll near the end.
    const Value& t = token.envelope["result"];
    // The device is given region, token and secret joined in this order with no separator. The
    // length check stops a missing or grown part here, before it turns into a pairing failure that
    // is harder to read.
    std::string rs = t["region"].stringValue() + t["token"].stringValue() + t["secret"].stringValue();
    ASSERT_EQ(rs.size(), 14u);

    // The factory key comes back as an optional; the assert keeps *key below from reading an empty
    // one. The uuid and the product have to be the same ones the device's options name.
    auto key = CloudPairingCalls::manufacture(cloud, "brk00001", "demo.lamp");
    ASSERT_TRUE(key);
    std::string caFile = (dir / "pairing-ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());
    DeviceSimPairingDevice::Options options;
    options.uuid = "brk00001";
    options.productId = "demo.lamp";
    options.factoryKey = *key;
    // The one network in reach has the name and password that hear() passes below, so the device
    // can join it.
    options.world = { { "Home", "pw", "2.4" } };
    options.cloudHost = cloud.apiHost();
    options.cloudPort = cloud.port();
    // The API connection and the broker connection are both checked against the same CA
    // certificate, hence one file for both options.
    options.caFile = caFile;
    options.ez = false;
    options.brokerAddress = brokerOptions.address;
    options.brokerPort = brokerOptions.port;
    options.brokerCaFile = caFile;
    DeviceSimPairingDevice device(options);
    device.hear("Home", "pw", rs);
    // Read without waiting: the test relies on hear() returning only after the network join, the
    // activation and the broker login are through, or have failed with a reason in failure().
    ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Online) << device.failure() << broker->log();
    // The id is made from the uuid: "brk00001" becomes "jvbrk00001".
    EXPECT_EQ(device.devId(), "jvbrk00001");
    // Online was the device's own view so far. The cloud learns it from a message, so its record
    // is polled, and the lookup is tested before use because it can come back empty.
    EXPECT_TRUE(eventually([&] {
        auto stored = cloud.store().device("jvbrk00001");
        return stored && stored->online;
    })) << "the cloud heard the device come online";
    // The home's apps are told it joined, not left to find it at their next load.
    auto added = [&] {
        // The whole list is searched on each poll, as other messages for the home may come first.
        // Topic, protocol, type and device id must all fit, so an "add" for another device does
        // not count.
        for (const auto& m : app->delegate->messages)
            if (m.topic == "m/ug/" + std::to_string(homeId) && m.model.protocol() == 0 && m.model.type() == "add"
                && m.model.devId() == "jvbrk00001")
                return true;
        return false;
    };
    EXPECT_TRUE(eventually(added)) << "protocol 0 \"add\" on the home's topic";
    // Its record says when it joined, so the home lists it first.
    Value record = CloudHomeStore(cloud.store()).deviceJSON(*cloud.store().device("jvbrk00001"));
    EXPECT_TRUE(record["activeTime"].isNumber()) << record.toJSON();
    // cloud.now() is read some time after the activation, so the two may differ by up to 5. Joined
    // at 1000 and read at 1003 passes, read at 1006 fails.
    EXPECT_NEAR(double(record["activeTime"].intValue()), cloud.now(), 5);

    // The poll, as the token's owner, lists it.
    auto listed = client->call("jarvo.m.device.list.token", "3.0", Value::dict({ { "token", t["token"] } }));
    ASSERT_TRUE(listed.envelope["success"].boolValue()) << listed.envelope.toJSON();
    // One token activated one device, so one entry is expected. The assert also guards the [0] in
    // the lines after it.
    ASSERT_EQ(listed.envelope["result"].arrayValue().size(), 1u);
    EXPECT_EQ(listed.envelope["result"][0]["devId"].stringValue(), "jvbrk00001");
    EXPECT_EQ(listed.envelope["result"][0]["status"].intValue(), 1);

    // The login it was given is the device's own, as the broker's files have it.
    EXPECT_EQ(access().deviceLogin("jvbrk00001").first, "dev_jvbrk00001");
}

// A cellular device has no Wi-Fi to be told anything over: it asks the
// cloud until a user binds the code on its label, then goes online with
// the login the answer holds. NB-IoT binds by the code, GPRS by token.
TEST_F(CloudPairingBrokerTest, CellularDevicesGoOnlineOnceTheirCodeIsBound)
{
    auto broker = startBroker();
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    login();
    std::int64_t homeId = cloud.store().homes(demo.uid).at(0).homeId;
    std::string caFile = (dir / "pairing-ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());
    // Made without a label code, for the refusal at the end of the test. Its key is fetched there
    // by a second manufacture() call for the same uuid.
    ASSERT_TRUE(CloudPairingCalls::manufacture(cloud, "wifi0009", "demo.lamp"));

    // Each case names the call that binds the code and the parameter that carries it: NB-IoT sends
    // the code as "hid", GPRS sends it as "token".
    struct Case {
        const char* name;
        const char* uuid;
        const char* code;
        const char* api;
        const char* codeParam;
    } cases[] = {
        { "NB-IoT", "nbcell01", "NB-8661-0001", "jarvo.m.nb.device.user.bind", "hid" },
        { "GPRS", "gprscel1", "GPRS-4410-0002", "jarvo.m.device.user.bind", "token" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CloudPairingCalls::manufactureCellular(cloud, c.uuid, "demo.lamp", c.code)) << c.name;
        // The label code is set by manufactureCellular(), the factory key is answered by
        // manufacture() for the same uuid. The order matters to the bind below, which depends on
        // the code still being there after this second call.
        auto key = CloudPairingCalls::manufacture(cloud, c.uuid, "demo.lamp");
        DeviceSimPairingDevice::Options options;
        options.uuid = c.uuid;
        options.productId = "demo.lamp";
        options.factoryKey = key.value_or("");
        options.cloudHost = cloud.apiHost();
        options.cloudPort = cloud.port();
        options.caFile = caFile;
        options.ez = false;
        options.cellular = true;
        // A short interval keeps the wait for three attempts brief.
        options.attachInterval = 0.05;
        options.brokerAddress = brokerOptions.address;
        options.brokerPort = brokerOptions.port;
        options.brokerCaFile = caFile;
        DeviceSimPairingDevice device(options);
        ASSERT_TRUE(device.start()) << c.name;
        // Three attempts show that the device goes on asking after an answer that brought no
        // login. After a single one, Waiting could just mean that it had not finished its first
        // try.
        ASSERT_TRUE(eventually([&] { return device.attachAttempts() >= 3; })) << c.name;
        EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Waiting) << c.name << ": nobody bound it yet";

        auto request = client->make(c.api, "1.0", Value::dict({ { c.codeParam, c.code }, { "timeZone", "+01:00" } }));
        // The home goes in the request's common parameters, not among the call's own. The stored
        // homeId checked further down is the proof that it was taken from there.
        request.common.set("gid", homeId);
        // Read before and after the call, the two times enclose the moment of binding. With bounds
        // 1000 and 1001, an activeTime of 1000 or 1001 passes and 999 fails.
        const auto sentAt = CloudNumberForms::integerTime(cloud.now());
        auto bound = client->send(request);
        const auto answeredAt = CloudNumberForms::integerTime(cloud.now());
        ASSERT_TRUE(bound.envelope["success"].boolValue()) << c.name << bound.envelope.toJSON();
        // The cloud's clock is real here: the call may end in the next second.
        const auto activeTime = bound.envelope["result"]["activeTime"].intValue();
        EXPECT_GE(activeTime, sentAt) << c.name << ": bound now, so listed first";
        EXPECT_LE(activeTime, answeredAt) << c.name << ": bound now, so listed first";
        std::string devId = CloudPairingCalls::deviceIdFor(c.uuid);
        // The bind answers the app, not the device. The device finds out at a later attach attempt
        // and then still has to log in to the broker, so its state is polled.
        ASSERT_TRUE(eventually([&] { return device.state() == DeviceSimPairingDevice::State::Online; }))
            << c.name << ": " << device.failure() << broker->log();
        EXPECT_EQ(device.devId(), devId) << c.name;
        EXPECT_TRUE(eventually([&] {
            auto stored = cloud.store().device(devId);
            return stored && stored->online && stored->homeId == homeId;
        })) << c.name << ": the cloud heard it come online in the home";
        EXPECT_EQ(access().deviceLogin(devId).first, "dev_" + devId) << c.name;
        device.stop();
    }

    // Only a device made with a label code attaches this way.
    auto key = CloudPairingCalls::manufacture(cloud, "wifi0009", "demo.lamp");
    // No broker settings are given: the device is turned away while attaching and gets no login to
    // use on a broker.
    DeviceSimPairingDevice::Options options;
    options.uuid = "wifi0009";
    options.factoryKey = key.value_or("");
    options.cloudHost = cloud.apiHost();
    options.cloudPort = cloud.port();
    options.caFile = caFile;
    options.ez = false;
    options.cellular = true;
    DeviceSimPairingDevice wifiDevice(options);
    ASSERT_TRUE(wifiDevice.start());
    // Refused is an end state here, unlike the Waiting of a cellular device whose code is merely
    // not bound yet.
    ASSERT_TRUE(eventually([&] { return wifiDevice.state() == DeviceSimPairingDevice::State::Refused; }));
    EXPECT_EQ(wifiDevice.failure(), "DEVICE_NOT_MANUFACTURED");
}

// Asks first with no list kept, so that question has to stay ahead of putSearchLanguages(). With
// "de" and "en" kept, a region after an underscore or a hyphen makes no difference: "de_DE" counts
// as "de" and "en-GB" as "en". "fr" is not in the list, and an empty language matches neither
// entry.
TEST_F(CloudPairingBrokerTest, NearbySearchIsOfferedInTheKeptLanguagesOnly)
{
    login();
    auto ask = [&](const char* lang) {
        auto request = client->make("jarvo.m.product.nerwork.search.lang.support", "1.0", Value::dict());
        if (lang)
            request.common.set("lang", lang);
        auto reply = client->send(request);
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this lambda returns the answer.
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        return reply.envelope["result"];
    };
    EXPECT_EQ(ask("fr"), Value(true)) << "no list kept: every language";
    ASSERT_TRUE(CloudPairingCalls::putSearchLanguages(cloud, Value::array({ Value("de"), Value("en") })));
    struct {
        const char* lang;
        bool offered;
    } cases[] = { { "de_DE", true }, { "en-GB", true }, { "en", true }, { "fr", false }, { "", false } };
    for (const auto& c : cases)
        EXPECT_EQ(ask(c.lang), Value(c.offered)) << (c.lang ? c.lang : "(no lang)");
}

// A device's login and its rights reach the broker together, before its
// activation is answered, and so do the app's rights to command it:
// devices activated one after another while other sessions come and go
// (each a rewrite of the broker's files) are each heard online by the
// cloud and each hear the first commands the cloud and the app send them
// on that word.
TEST_F(CloudPairingBrokerTest, NewDevicesHoldTheirRightsFromTheirFirstLogin)
{
    auto broker = startBroker();
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    Value user = login();
    auto phone = connectApp(user, mqttLogin(user).second);
    ASSERT_EQ(phone->delegate->states.front(), 2) << broker->log();
    std::int64_t homeId = cloud.store().homes(demo.uid).at(0).homeId;
    std::string caFile = (dir / "pairing-ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());

    // Written by the test's thread and read by the churning one, hence atomic.
    std::atomic<bool> churning { true };
    // Opens and ends sessions without a pause for as long as the loop below runs, so the
    // activations fall at arbitrary points among the rewrites of the broker's files. A round whose
    // session could not be opened is skipped.
    std::thread churn([&] {
        while (churning) {
            auto session = cloud.openSession(demo.uid, app.appKey);
            if (session)
                (void)cloud.endSession(session->sid);
        }
    });
    // A failed ASSERT returns from the test at once, and destroying a std::thread that is still
    // joinable ends the process. This guard is declared after the flag and the thread, so it is
    // destroyed before them. It lowers the flag first, since join() would otherwise wait for a
    // loop that never ends.
    struct StopChurn {
        std::atomic<bool>& flag;
        std::thread& thread;
        ~StopChurn()
        {
            flag = false;
            thread.join();
        }
    } stopChurn { churning, churn };

    for (int i = 0; i < 12; ++i) {
        char uuid[16];
        // Gives each round an identity of its own: i = 11 makes "race0011", eight characters and
        // the terminator, well within the 16 bytes.
        std::snprintf(uuid, sizeof uuid, "race%04d", i);
        SCOPED_TRACE(uuid);
        auto token = client->call("jarvo.m.device.token.create", "1.0", Value::dict({ { "homeId", homeId } }));
        ASSERT_TRUE(token.envelope["success"].boolValue()) << token.envelope.toJSON();
        const Value& t = token.envelope["result"];
        auto key = CloudPairingCalls::manufacture(cloud, uuid, "demo.lamp");
        ASSERT_TRUE(key);
        DeviceSimPairingDevice::Options options;
        options.uuid = uuid;
        options.productId = "demo.lamp";
        options.factoryKey = *key;
        options.world = { { "Home", "pw", "2.4" } };
        options.cloudHost = cloud.apiHost();
        options.cloudPort = cloud.port();
        options.caFile = caFile;
        options.ez = false;
        options.brokerAddress = brokerOptions.address;
        options.brokerPort = brokerOptions.port;
        options.brokerCaFile = caFile;
        DeviceSimPairingDevice device(options);
        device.hear("Home", "pw", t["region"].stringValue() + t["token"].stringValue() + t["secret"].stringValue());
        ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Online) << device.failure() << broker->log();
        std::string devId = CloudPairingCalls::deviceIdFor(uuid);
        ASSERT_TRUE(eventually([&] {
            auto stored = cloud.store().device(devId);
            return stored && stored->online;
        })) << "the cloud heard it online";
        // Copied once the device is online. Its local key also goes into the app's command below,
        // so both senders address the same stored device.
        CloudDevice stored = *cloud.store().device(devId);
        ASSERT_TRUE(cloud.publisher()->publishToDevice(stored, 5,
            Value::dict({ { "devId", devId }, { "dps", Value::dict({ { "1", true } }) } }), "2.2"));
        // The device is new in each round, so its count runs from 0 to 1 to 2. Nothing here sends
        // a command again: one lost because a right came late leaves the count behind and the wait
        // fails.
        ASSERT_TRUE(eventually([&] { return device.commandsHeard() == 1; })) << "the cloud's first command reached it";
        JarvoSmartPublishMessageModel command;
        command.setDevId(devId);
        command.setLocalKey(stored.localKey);
        command.setProtocol(5);
        command.setPv(2.2);
        command.setBody(Value::dict({ { "devId", devId }, { "dps", Value::dict({ { "1", false } }) } }));
        // No success handler is passed, since the device's count decides whether the command
        // arrived. A failed publish is reported at once with its reason, ahead of the wait running
        // out.
        phone->channel->publishMessageWithMessageModel(command, "smart/mb/out/" + devId, nullptr,
            [](const NSError& error) { ADD_FAILURE() << error.description(); });
        ASSERT_TRUE(eventually([&] { return device.commandsHeard() == 2; })) << "the app's first command reached it";
        device.stop();
    }
}

// A device the cloud forgets is told first, and goes back to pairing mode
// as a real one does: a device found by discovery and left (the nearby
// search's reset) and one removed from its home (the settings page's
// removal) each leave MQTT, forget their id and wait; the next pairing
// activates them again.
TEST_F(CloudPairingBrokerTest, AForgottenDeviceWaitsToBePairedAgain)
{
    auto broker = startBroker();
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    login();
    std::int64_t homeId = cloud.store().homes(demo.uid).at(0).homeId;
    std::string caFile = (dir / "pairing-ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());
    // Answers the joined string the device hears and, next to it, the bare token, which the reset
    // of a found device has to name. A discovery token differs by its "bind" parameter.
    auto registerString = [&](bool discovery) {
        Value params = Value::dict({ { "homeId", homeId } });
        if (discovery)
            params.set("bind", "later");
        auto token = client->call("jarvo.m.device.token.create", "1.0", params);
        EXPECT_TRUE(token.envelope["success"].boolValue()) << token.envelope.toJSON();
        const Value& t = token.envelope["result"];
        return std::pair { t["region"].stringValue() + t["token"].stringValue() + t["secret"].stringValue(),
            t["token"].stringValue() };
    };

    struct Case {
        const char* name;
        const char* uuid;
        bool discovery;
    } cases[] = { { "found and left", "reset001", true }, { "removed from the home", "reset002", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto key = CloudPairingCalls::manufacture(cloud, c.uuid, "demo.lamp");
        ASSERT_TRUE(key);
        DeviceSimPairingDevice::Options options;
        options.uuid = c.uuid;
        options.productId = "demo.lamp";
        options.factoryKey = *key;
        options.world = { { "Home", "pw", "2.4" } };
        options.cloudHost = cloud.apiHost();
        options.cloudPort = cloud.port();
        options.caFile = caFile;
        options.ezListenAddress = "127.0.0.1";
        options.brokerAddress = brokerOptions.address;
        options.brokerPort = brokerOptions.port;
        options.brokerCaFile = caFile;
        DeviceSimPairingDevice device(options);
        ASSERT_TRUE(device.start());
        auto [first, firstToken] = registerString(c.discovery);
        device.hear("Home", "pw", first);
        ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Online) << device.failure() << broker->log();
        // Kept now because the reset empties the device's own id. It is needed for the reset
        // calls, for the store lookups and to compare with the id after the second pairing.
        std::string devId = device.devId();

        if (c.discovery) {
            // A found device is reset by token and id together, and the answer lists the ids that
            // were reset. The removal in the other branch names the device as "gwId".
            auto reset = client->call("jarvo.m.device.reset", "2.0",
                Value::dict({ { "tokens", Value::array({ Value(firstToken) }) }, { "devIds", Value::array({ Value(devId) }) } }));
            ASSERT_TRUE(reset.envelope["success"].boolValue()) << reset.envelope.toJSON();
            EXPECT_EQ(reset.envelope["result"]["reset"], Value::array({ Value(devId) }));
        } else {
            auto removed = client->call("s.m.gw.reset", "1.0", Value::dict({ { "gwId", devId } }));
            ASSERT_TRUE(removed.envelope["success"].boolValue()) << removed.envelope.toJSON();
        }
        // The record is gone when the call answers, so this is not polled. The order to the device
        // travels through the broker and is waited for in the next step.
        EXPECT_FALSE(cloud.store().device(devId)) << "the record is gone";
        // The three checks after this wait read the device directly. They hold as long as the
        // simulator counts a reset only after it has dropped its id and network and gone back to
        // waiting.
        ASSERT_TRUE(eventually([&] { return device.resets() == 1; })) << "the order reached the device" << broker->log();
        EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Waiting);
        EXPECT_EQ(device.devId(), "");
        EXPECT_EQ(device.joinedSsid(), "");

        // Paired again, it activates with the new token.
        auto [again, againToken] = registerString(c.discovery);
        device.hear("Home", "pw", again);
        EXPECT_EQ(device.state(), DeviceSimPairingDevice::State::Online) << device.failure();
        // The same id as before, although the token is new: it follows from the uuid, which a
        // reset does not change.
        EXPECT_EQ(device.devId(), devId);
        EXPECT_TRUE(cloud.store().device(devId)) << "known to the cloud again";
        device.stop();
    }
}
