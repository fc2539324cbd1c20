// The local cloud's broker files, read by a real mosquitto: sessions log in
// with the credentials the SDK derives, reach their own devices' topics
// only, and are refused once logged out.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/tools/cloud/CloudBrokerTestFixture.h"

namespace {

unsigned mode(const std::filesystem::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

class CloudBrokerAccessTest : public CloudBrokerTestFixture { };

// The broker reading the files itself, told of each change by SIGHUP.
class CloudBrokerSignalTest : public CloudBrokerTestFixture {
protected:
    CloudBrokerSignalTest()
        : CloudBrokerTestFixture(false)
    {
    }
};

} // namespace

TEST_F(CloudBrokerAccessTest, FilesAreOwnerOnlyAndFollowTheSessions)
{
    EXPECT_EQ(mode(brokerOptions.dir), 0700u);
    for (const char* name : { "mosquitto.conf", "passwords", "acl", "broker-key.pem", "broker-cert.pem" })
        EXPECT_EQ(mode(brokerOptions.dir / name), 0600u) << name;
    std::string config = testsupport::readFile(access().configFile());
    EXPECT_NE(config.find("allow_anonymous false"), std::string::npos);
    EXPECT_NE(config.find("listener " + std::to_string(brokerOptions.port) + " 127.0.0.1"), std::string::npos);
    EXPECT_NE(config.find("\nset_tcp_nodelay true\n"), std::string::npos) << "answers do not wait for a delayed ACK";
    // The plugin reads the files; the broker's own reading of them is off.
    ASSERT_FALSE(brokerOptions.accessPlugin.empty()) << "this build has the broker's access plugin";
    EXPECT_NE(config.find("plugin " + brokerOptions.accessPlugin + "\n"), std::string::npos) << config;
    EXPECT_NE(config.find("plugin_opt_acl_file " + access().aclFile().string() + "\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("\nacl_file "), std::string::npos) << config;

    // A device whose id would add lines of its own never reaches the files.
    auto homeId = cloud.store().homes(demo.uid)[0].homeId;
    CloudDevice evil;
    evil.devId = "x\nuser admin\ntopic readwrite #";
    evil.homeId = homeId;
    ASSERT_TRUE(cloud.store().putDevice(evil));

    Value user = login();
    auto [userName, password] = mqttLogin(user);
    std::string acl = testsupport::readFile(access().aclFile());
    std::string passwords = testsupport::readFile(access().passwordFile());
    EXPECT_NE(acl.find("user " + userName + "\n"), std::string::npos) << acl;
    EXPECT_NE(acl.find("topic read smart/mb/in/demo-lamp-0001\n"), std::string::npos) << acl;
    EXPECT_NE(acl.find("topic write smart/mb/out/demo-plug-0001\n"), std::string::npos) << acl;
    EXPECT_NE(acl.find("topic read m/ug/" + std::to_string(homeId) + "\n"), std::string::npos) << acl;
    EXPECT_NE(acl.find("topic read kalvor/mb/" + demo.uid + "\n"), std::string::npos) << acl;
    EXPECT_EQ(acl.find("admin"), std::string::npos) << acl;
    EXPECT_EQ(acl.find("topic readwrite #"), std::string::npos) << acl;
    EXPECT_NE(passwords.find(userName + ":$7$101$"), std::string::npos) << passwords;
    EXPECT_EQ(passwords.find(password), std::string::npos) << "only hashes are written";

    // Nothing changed: the files stay as they are (their hashes are salted
    // anew whenever they are written).
    ASSERT_TRUE(access().refresh());
    EXPECT_EQ(testsupport::readFile(access().passwordFile()), passwords);

    logout();
    EXPECT_EQ(testsupport::readFile(access().aclFile()).find(userName), std::string::npos);
    EXPECT_EQ(testsupport::readFile(access().passwordFile()).find(userName), std::string::npos);
    EXPECT_EQ(access().reloadCount(), 0u) << "no broker runs, none is signalled";

    cloud.stop();
    EXPECT_FALSE(std::filesystem::exists(brokerOptions.dir / "broker-key.pem"));
    EXPECT_FALSE(std::filesystem::exists(access().passwordFile()));
}

TEST_F(CloudBrokerAccessTest, MosquittoAcceptsAFreshLoginAndRefusesItAfterLogout)
{
    auto broker = startBroker();
    ASSERT_TRUE(broker->isRunning());

    std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    Value user = login();
    EXPECT_EQ(user["domain"]["mobileMqttsUrl"].stringValue(), brokerOptions.hostName);
    awaitReload(*broker, reloads);
    auto [userName, password] = mqttLogin(user);

    // A wrong password is refused; the session's own gets in.
    auto wrong = connectApp(user, password + "0");
    EXPECT_EQ(wrong->delegate->states.front(), 5);
    wrong.reset();
    auto app = connectApp(user, password);
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();

    // Its own device's reports reach it; another account's device's do not,
    // though the app knows the topic and the key: the broker refuses that
    // subscription (SUBACK 0x80, the channel's failure) and checks the right
    // to read on each message too.
    auto lampDevice = *cloud.store().device("demo-lamp-0001");
    CloudDevice stranger = strangersDevice();
    expectRefused(*app->channel, "smart/mb/in/" + stranger.devId, deviceInfo(stranger));
    subscribe(*app->channel, "smart/mb/in/" + lampDevice.devId, deviceInfo(lampDevice));
    auto strangerSim = startDevice(stranger.devId, access().deviceLogin(stranger.devId));
    ASSERT_TRUE(eventually([&] { return strangerSim->isReady(); })) << broker->log();
    ASSERT_TRUE(strangerSim->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return strangerSim->acknowledgedCount() == 1; }));
    // Taken in by the broker before the lamp's report, so the app would get
    // it first.
    auto lampSim = startDevice(lampDevice.devId, access().deviceLogin(lampDevice.devId));
    ASSERT_TRUE(eventually([&] { return lampSim->isReady(); })) << broker->log();
    ASSERT_TRUE(lampSim->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] { return !app->delegate->messages.empty(); }));
    EXPECT_EQ(app->delegate->messages[0].model.devId(), lampDevice.devId);
    Value lampInfo = deviceInfo(lampDevice);

    // A second session of the same account, still signed in afterwards.
    reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    Value other = login();
    awaitReload(*broker, reloads);
    auto otherApp = connectApp(other, mqttLogin(other).second);
    ASSERT_EQ(otherApp->delegate->states.front(), 2) << broker->log();
    bool subscribed = false;
    otherApp->channel->subscribeToTopic("smart/mb/in/demo-lamp-0001", lampInfo, [&] { subscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return subscribed; }));

    reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    client->setSession(user["sid"].stringValue(), user["ecode"].stringValue());
    logout();
    awaitReload(*broker, reloads);
    auto after = connectApp(user, password);
    EXPECT_EQ(after->delegate->states.front(), 5) << "the ended session's login is refused";

    // The ended session's open connection hears no more of the lamp; the
    // live one does.
    std::size_t heard = app->delegate->messages.size();
    ASSERT_TRUE(lampSim->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return !otherApp->delegate->messages.empty(); }));
    EXPECT_EQ(otherApp->delegate->messages[0].model.devId(), lampDevice.devId);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(app->delegate->messages.size(), heard);
}

TEST_F(CloudBrokerAccessTest, DevicesReachOnlyTheirOwnTopics)
{
    auto broker = startBroker();
    auto lampLogin = access().deviceLogin("demo-lamp-0001");
    EXPECT_EQ(lampLogin.first, "dev_demo-lamp-0001");
    EXPECT_EQ(access().deviceLogin("demo-lamp-0001"), lampLogin) << "one login per device and run";

    auto wrong = startDevice("demo-lamp-0001", { lampLogin.first, "0" + lampLogin.second });
    ASSERT_TRUE(eventually([&] { return wrong->refusedCount() > 0; }));
    EXPECT_FALSE(wrong->isReady());
    wrong.reset();

    Value user = login();
    auto app = connectApp(user, mqttLogin(user).second);
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();
    auto lampDevice = *cloud.store().device("demo-lamp-0001");
    auto plugDevice = *cloud.store().device("demo-plug-0001");
    subscribe(*app->channel, "smart/mb/in/" + lampDevice.devId, deviceInfo(lampDevice));
    subscribe(*app->channel, "smart/mb/in/" + plugDevice.devId, deviceInfo(plugDevice));

    auto lamp = startDevice(lampDevice.devId, lampLogin);
    auto plug = startDevice(plugDevice.devId, access().deviceLogin(plugDevice.devId));
    // The lamp's login listening for the plug's commands: the broker
    // refuses the subscription in its SUBACK (0x80) rather than granting
    // it and delivering nothing.
    auto impostor = startDevice(plugDevice.devId, lampLogin);
    ASSERT_TRUE(eventually([&] { return lamp->isReady() && plug->isReady() && impostor->refusedSubscriptionCount() == 1; }))
        << broker->log();
    EXPECT_FALSE(impostor->isReady());

    // The lamp cannot speak for the plug: of its two reports, in this order,
    // only its own arrives.
    JVCoreMQModel::Envelope forged;
    forged.kind = JVCoreMQModel::Kind::Envelope;
    forged.direction = JVCoreMQModel::Direction::ToApp;
    forged.meta = Value::dict({ { "devId", plugDevice.devId }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1 } });
    forged.body = Value::dict({ { "devId", plugDevice.devId }, { "dps", Value::dict({ { "1", true } }) } });
    ASSERT_TRUE(lamp->publishEnvelope("smart/mb/in/" + plugDevice.devId, forged, plugDevice.localKey));
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] { return !app->delegate->messages.empty(); }));
    EXPECT_EQ(app->delegate->messages[0].model.devId(), lampDevice.devId);

    // A command for the plug reaches the plug, whose report comes back, and
    // not the lamp's login listening on the plug's topic.
    JarvoSmartPublishMessageModel command;
    command.setDevId(plugDevice.devId);
    command.setLocalKey(plugDevice.localKey);
    command.setProtocol(5);
    command.setPv(2.2);
    command.setBody(Value::dict({ { "devId", plugDevice.devId }, { "dps", Value::dict({ { "1", true } }) } }));
    app->channel->publishMessageWithMessageModel(command, "smart/mb/out/" + plugDevice.devId, nullptr,
        [](const NSError& error) { ADD_FAILURE() << error.description(); });
    ASSERT_TRUE(eventually([&] { return app->delegate->messages.size() == 2; }));
    EXPECT_EQ(app->delegate->messages[1].model.devId(), plugDevice.devId);
    EXPECT_EQ(plug->commands().size(), 1u);
    EXPECT_TRUE(impostor->commands().empty());
    EXPECT_EQ(impostor->rejectedCount(), 0u);
}

TEST_F(CloudBrokerAccessTest, MembersAndShareesReachWhatTheyMaySee)
{
    auto broker = startBroker();
    Value user = login();
    auto app = connectApp(user, mqttLogin(user).second);
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();
    CloudHomeStore homes(cloud.store());

    // Another account's home: its device, a group of it, and a second device
    // of that account shared with the demo user alone.
    CloudDevice theirs = strangersDevice();
    CloudDevice sharedOne = theirs;
    sharedOne.devId = "stranger-0002";
    sharedOne.homeId = *cloud.store().createHome(CloudHome { .ownerUid = cloud.store().home(theirs.homeId)->ownerUid });
    ASSERT_TRUE(cloud.store().putDevice(sharedOne));
    auto groupId = homes.createGroup(Value::dict({ { "name", "Theirs" }, { "homeId", theirs.homeId } }));
    ASSERT_TRUE(groupId);

    // A subscription holds only what the rights cover when it is made: the
    // app subscribes again when it learns of a home or a share (39, 0).
    auto lampDevice = *cloud.store().device("demo-lamp-0001");
    subscribe(*app->channel, "smart/mb/in/" + lampDevice.devId, deviceInfo(lampDevice));
    for (const auto& device : { theirs, sharedOne })
        expectRefused(*app->channel, "smart/mb/in/" + device.devId, deviceInfo(device));
    auto theirSim = startDevice(theirs.devId, access().deviceLogin(theirs.devId));
    auto sharedSim = startDevice(sharedOne.devId, access().deviceLogin(sharedOne.devId));
    auto lampSim = startDevice(lampDevice.devId, access().deviceLogin(lampDevice.devId));
    ASSERT_TRUE(eventually([&] { return theirSim->isReady() && sharedSim->isReady() && lampSim->isReady(); }))
        << broker->log();

    auto firstHeardAfter = [&](DeviceSimMqttDevice& sim) { return this->firstHeardAfter(*app, sim, *lampSim); };
    auto changeAccess = [&](const std::function<Status()>& change) { this->changeAccess(*broker, change); };

    EXPECT_EQ(firstHeardAfter(*theirSim), lampDevice.devId) << "not a member yet";
    std::string aclBefore = testsupport::readFile(access().aclFile());
    ASSERT_TRUE(homes.putMember(theirs.homeId, demo.uid, CloudHomeStore::Role::Member, 1));
    EXPECT_EQ(testsupport::readFile(access().aclFile()), aclBefore) << "an invitation not yet accepted grants nothing";
    expectRefused(*app->channel, "smart/mb/in/" + theirs.devId, deviceInfo(theirs));
    EXPECT_EQ(firstHeardAfter(*theirSim), lampDevice.devId) << "invited, not yet accepted";
    changeAccess([&] { return homes.putMember(theirs.homeId, demo.uid, CloudHomeStore::Role::Member, 2); });
    subscribe(*app->channel, "smart/mb/in/" + theirs.devId, deviceInfo(theirs));
    EXPECT_EQ(firstHeardAfter(*theirSim), theirs.devId) << "a member hears the home's devices";
    std::string acl = testsupport::readFile(access().aclFile());
    EXPECT_NE(acl.find("topic read m/ug/" + std::to_string(theirs.homeId) + "\n"), std::string::npos) << acl;
    EXPECT_NE(acl.find("topic read m/dg/" + *groupId + "\n"), std::string::npos) << acl;

    EXPECT_EQ(firstHeardAfter(*sharedSim), lampDevice.devId) << "the other home is not the member's";
    changeAccess([&] { return homes.shareDevice(sharedOne.devId, demo.uid); });
    subscribe(*app->channel, "smart/mb/in/" + sharedOne.devId, deviceInfo(sharedOne));
    EXPECT_EQ(firstHeardAfter(*sharedSim), sharedOne.devId) << "a shared device is heard";

    // A subscription made while the right held hears nothing once it ends:
    // the broker checks each message.
    changeAccess([&] { return homes.removeMember(theirs.homeId, demo.uid); });
    EXPECT_EQ(firstHeardAfter(*theirSim), lampDevice.devId) << "a member that left hears no more";
    acl = testsupport::readFile(access().aclFile());
    EXPECT_EQ(acl.find("m/dg/" + *groupId), std::string::npos) << acl;
}

TEST_F(CloudBrokerAccessTest, ACustomMemberHearsOnlyTheDevicesOfItsGrantedRooms)
{
    auto broker = startBroker();
    Value user = login();
    auto app = connectApp(user, mqttLogin(user).second);
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();
    CloudHomeStore homes(cloud.store());

    // Another account's home: a device in the hall, granted to the demo
    // user, and one in the attic, not granted.
    CloudDevice hallDevice = strangersDevice();
    CloudDevice atticDevice = hallDevice;
    atticDevice.devId = "stranger-0003";
    ASSERT_TRUE(cloud.store().putDevice(atticDevice));
    std::vector<std::int64_t> rooms;
    for (const auto& [name, devId] : { std::pair { "Hall", hallDevice.devId }, std::pair { "Attic", atticDevice.devId } }) {
        auto id = homes.createRoom(hallDevice.homeId, name);
        ASSERT_TRUE(id);
        Value room = *homes.room(*id);
        room.set("devIds", Value::array({ devId }));
        ASSERT_TRUE(homes.putRoom(room));
        rooms.push_back(*id);
    }
    auto grant = [&](Value roomIds) {
        return cloud.store().putDocument(CloudHomeStore::kRightsKind,
            CloudHomeStore::rightsKey(hallDevice.homeId, demo.uid), Value::dict({ { "rooms", roomIds } }));
    };
    ASSERT_TRUE(grant(Value::array({ rooms[0] })));

    auto lampDevice = *cloud.store().device("demo-lamp-0001");
    subscribe(*app->channel, "smart/mb/in/" + lampDevice.devId, deviceInfo(lampDevice));
    expectRefused(*app->channel, "smart/mb/in/" + hallDevice.devId, deviceInfo(hallDevice));
    auto hallSim = startDevice(hallDevice.devId, access().deviceLogin(hallDevice.devId));
    auto atticSim = startDevice(atticDevice.devId, access().deviceLogin(atticDevice.devId));
    auto lampSim = startDevice(lampDevice.devId, access().deviceLogin(lampDevice.devId));
    ASSERT_TRUE(eventually([&] { return hallSim->isReady() && atticSim->isReady() && lampSim->isReady(); }))
        << broker->log();

    constexpr auto kCustom = static_cast<CloudHomeStore::Role>(-1);
    changeAccess(*broker, [&] { return homes.putMember(hallDevice.homeId, demo.uid, kCustom, 2); });
    subscribe(*app->channel, "smart/mb/in/" + hallDevice.devId, deviceInfo(hallDevice));
    expectRefused(*app->channel, "smart/mb/in/" + atticDevice.devId, deviceInfo(atticDevice));
    EXPECT_EQ(firstHeardAfter(*app, *hallSim, *lampSim), hallDevice.devId) << "a device of a granted room";
    EXPECT_EQ(firstHeardAfter(*app, *atticSim, *lampSim), lampDevice.devId) << "a room not granted";

    changeAccess(*broker, [&] { return grant(Value::array({ rooms[0], rooms[1] })); });
    subscribe(*app->channel, "smart/mb/in/" + atticDevice.devId, deviceInfo(atticDevice));
    EXPECT_EQ(firstHeardAfter(*app, *atticSim, *lampSim), atticDevice.devId) << "granted at once";
}

TEST_F(CloudBrokerSignalTest, ABrokerThatCannotYetReloadIsNotSignalled)
{
    // A process named mosquitto that, like mosquitto before it sets up its
    // handlers, would die of SIGHUP.
    std::filesystem::path program = dir / "mosquitto";
    std::filesystem::copy_file("/bin/sleep", program);
    pid_t pid = 0;
    std::string path = program.string(), seconds = "120";
    char* argv[] = { path.data(), seconds.data(), nullptr };
    ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    testsupport::writeFile(access().pidFile(), std::to_string(pid) + "\n");

    (void)login();
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "still running";
    EXPECT_EQ(access().reloadCount(), 0u);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
}
