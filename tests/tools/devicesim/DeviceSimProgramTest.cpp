// The devicesim program as the local cloud's demo starts it: a child
// process that announces itself, serves the LAN protocol and speaks MQTT
// through the broker, until SIGTERM.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/lan/JarvoSmartSocketChannel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Service/JVLanCommandBody.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/sdk/base/lan/LanRecordingDelegate.h"
#include "tests/sdk/base/mqtt/MqttRecordingDelegate.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Both ends are given this id and key: the program by its flags, the app's channels in the device
// info they connect or subscribe with.
constexpr const char* kGwId = "demo_plug_01";
constexpr const char* kLocalKey = "a1b2c3d4e5f60718";

// Owns the child process and the read end of the pipe on its standard output. m_pid stays -1 until
// a fork and is set back to -1 by terminate(), which is how the destructor knows whether a child
// is left to kill and reap.
class RunningSimulator {
public:
    explicit RunningSimulator(std::vector<std::string> args)
    {
        // argv holds pointers into these strings, so they are all in place before the first
        // pointer is taken and live until execv. execv needs the null pointer at the end.
        std::vector<std::string> all { DEVICESIM_PATH };
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2];
        // O_CLOEXEC closes both pipe ends in the child at execv. The copy dup2 makes does not
        // inherit the flag, so standard output stays open in the program.
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and buffers copied from
            // the test process, and 127 is the status a shell gives for a command it could not
            // find.
            _exit(127);
        }
        ::close(out[1]);
        // With the parent's write end closed above, the program holds the last one, so its end
        // reads as end of file here.
        m_out = out[0];
        fcntl(m_out, F_SETFL, O_NONBLOCK);
    }

    ~RunningSimulator()
    {
        // A failed ASSERT leaves a test early, so the child may still run here, even stopped;
        // SIGKILL ends it in both states. The guard matters, since kill with -1 would signal every
        // process the user may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // The next line the program printed, read without blocking the run loop.
    Value nextLine()
    {
        // Each pass reads at most 512 bytes into m_pending, and the wait ends at a newline or at
        // end of file (count 0). Nothing there yet gives -1, and the wait goes on.
        eventually([&] {
            char buffer[512];
            ssize_t count = ::read(m_out, buffer, sizeof buffer);
            if (count > 0)
                m_pending.append(buffer, std::size_t(count));
            return m_pending.find('\n') != std::string::npos || count == 0;
        });
        auto end = m_pending.find('\n');
        // The program ended or stayed quiet past the wait. The nil Value, also given for a line
        // that is not JSON, is left for the caller's own checks to catch.
        if (end == std::string::npos)
            return Value();
        // Only one line is taken. One read may bring two, such as the LAN and the MQTT
        // announcement, and the rest stays in m_pending for the next call.
        std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        return Value::fromJSON(line).value_or(Value());
    }

    // SIGSTOP and SIGCONT: a device that hangs and comes back. The stop
    // is waited for: until then the program may still read its sockets.
    bool freeze()
    {
        int status = 0;
        // WUNTRACED makes waitpid return for a stopped child; without it the call would wait for
        // the child's end. WIFSTOPPED then tells a stop from an exit.
        return kill(m_pid, SIGSTOP) == 0 && waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
    }
    void resume() { kill(m_pid, SIGCONT); }

    // Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS. waitpid blocks until
    // the program is gone.
    int terminate()
    {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        // The reaped pid may be given to another process, so the destructor must not signal it.
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid { -1 };
    int m_out { -1 };
    std::string m_pending;
};

std::uint16_t freeUdpPort()
{
    // Binding with port 0 lets the kernel choose, and getsockname reads the choice back. The
    // socket is closed again because the LAN channel binds the port itself.
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The flags that point the program's MQTT side at `broker`, after writing
// the device's password where the program reads it.
std::vector<std::string> mqttFlags(MqttTestBroker& broker)
{
    std::string passwordFile = (broker.dir.path() / "device-password").string();
    testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
    return { "--mqtt-host", "127.0.0.1", "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca", broker.caFile,
        "--mqtt-user", MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile };
}

// The app's side of `broker`, signed in as the test app, recording what it
// hears into `heard`; connected once `heard` counts its connect.
std::shared_ptr<JarvoSmartMQTTChannel> appChannel(MqttTestBroker& broker, const std::string& clientId,
    const std::shared_ptr<MqttRecordingDelegate>& heard)
{
    // Certificate, resolver and delegate are all set before the connect, so the first state change
    // is already recorded.
    auto channel = JarvoSmartMQTTChannel::create();
    channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
    channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; }, nullptr });
    channel->addDelegate(heard);
    auto config = mqttAppConfig(broker, clientId);
    channel->startConnectToHostWithMqttConfig(config);
    return channel;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(DeviceSimProgramTest, AnnouncesServesTheLanAndEndsOnSigterm)
{
    auto lan = JarvoSmartSocketChannel::create();
    auto delegate = std::make_shared<LanRecordingDelegate>();
    lan->addDelegate(delegate);
    // The listener is bound before the program starts: a datagram sent to a port without a
    // listener is lost.
    std::uint16_t udpPort = freeUdpPort();
    lan->initUdpServerWithPort(udpPort);
    ASSERT_TRUE(lan->hasUdpServerWithPort(udpPort));

    // With --tcp-port 0 the program takes a free port and names it in its first line, which keeps
    // tests that run side by side from colliding.
    RunningSimulator simulator({ "--gw-id", kGwId, "--local-key", kLocalKey, "--lpv", "3.4", "--product-key",
        "pk_plug", "--dps", R"({"1":false,"4":120})", "--bind", "127.0.0.1", "--tcp-port", "0", "--broadcast-host",
        "127.0.0.1", "--broadcast-ports", std::to_string(udpPort), "--broadcast-interval", "0" });
    Value ready = simulator.nextLine();
    ASSERT_EQ(ready["gwId"].stringValue(), kGwId) << ready.toJSON();
    auto tcpPort = std::uint16_t(ready["tcpPort"].intValue());
    ASSERT_NE(tcpPort, 0);

    // The broadcast tells the LAN service whom to connect to.
    ASSERT_TRUE(eventually([&] { return !delegate->udpRecords.empty(); }));
    const auto& announcement = delegate->udpRecords[0];
    EXPECT_EQ(announcement.type(), 35);
    EXPECT_EQ(announcement.body()["gwId"].stringValue(), kGwId);
    EXPECT_EQ(announcement.body()["productKey"].stringValue(), "pk_plug");

    // Set before the client is made, since initTcpClientWithHost is told only the address.
    lan->setGatewayPort(tcpPort);
    lan->initTcpClientWithHost(announcement.body()["ip"].stringValue(),
        Value::dict({ { "gwId", kGwId }, { "localKey", kLocalKey }, { "lpv", "3.4" }, { "encrypt", true } }));
    // A refused connection ends the wait as well, so the next check fails at once instead of after
    // the full wait.
    ASSERT_TRUE(eventually([&] { return !delegate->connected.empty() || !delegate->disconnected.empty(); }));
    ASSERT_TRUE(lan->hasTcpClientWithDevId(kGwId));
    auto query = std::make_shared<JarvoSmartSocketWriteModel>();
    query->setGwId(kGwId);
    query->setType(18);
    query->setBody(Value::dict());
    // Nil until the success callback runs, which is what the wait below tests. The 120 then comes
    // from point 4 of the --dps flag.
    Value reply;
    lan->sendTcpRequest(query, [&](const Value& body) { reply = body; }, [] { ADD_FAILURE() << "query failed"; });
    ASSERT_TRUE(eventually([&] { return !reply.isNil(); }));
    EXPECT_EQ(reply["dps"]["4"].intValue(), 120);

    int status = simulator.terminate();
    // A program that SIGTERM killed outright would not count as exited. WEXITSTATUS has a meaning
    // only once WIFEXITED holds, so both are checked.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(eventually([&] { return !delegate->disconnected.empty(); }));
    lan->closeUdpServerWithPort(udpPort);
}

TEST(DeviceSimProgramTest, SpeaksTheDeviceSideOfMqttThroughTheBroker)
{
    MqttTestBroker broker;
    ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
    // The empty port list leaves the broadcasts nowhere to go, and the 0.2 interval serves the
    // data channel frames read at the end.
    RunningSimulator simulator(joined({ "--gw-id", kGwId, "--local-key", kLocalKey, "--dps", R"({"1":false})", "--bind",
                                          "127.0.0.1", "--tcp-port", "0", "--broadcast-interval", "0", "--broadcast-ports", "",
                                          "--data-channel-interval", "0.2" },
        mqttFlags(broker)));
    ASSERT_EQ(simulator.nextLine()["gwId"].stringValue(), kGwId);

    auto delegate = std::make_shared<MqttRecordingDelegate>();
    auto channel = appChannel(broker, "iOS_program_test", delegate);
    ASSERT_TRUE(eventually([&] { return delegate->count(2) == 1; }));
    // The command must not go out before this subscription is granted: the broker passes a plain
    // report only to those subscribed when it arrives.
    bool subscribed = false;
    channel->subscribeToTopic(std::string("smart/mb/in/") + kGwId,
        Value::dict({ { "gwId", kGwId }, { "localKey", kLocalKey }, { "pv", 2.2 } }), [&] { subscribed = true; },
        nullptr);
    ASSERT_TRUE(eventually([&] { return subscribed; }));

    // The second line says the device's own MQTT side is up. A command published before it could
    // find no subscriber and be lost.
    Value ready = simulator.nextLine();
    ASSERT_EQ(ready["mqtt"].stringValue(), "ready") << ready.toJSON();
    ASSERT_EQ(ready["gwId"].stringValue(), kGwId);

    JarvoSmartPublishMessageModel command;
    command.setDevId(kGwId);
    command.setLocalKey(kLocalKey);
    command.setProtocol(5);
    command.setPv(2.2);
    command.setBody(Value::dict({ { "devId", kGwId }, { "dps", Value::dict({ { "1", true } }) } }));
    channel->publishMessageWithMessageModel(command, std::string("smart/mb/out/") + kGwId, nullptr,
        [](const NSError& error) { ADD_FAILURE() << error.description(); });
    // The device also says it is online as it connects (protocol 1); the
    // command's answer is its first report.
    auto firstReport = [&]() -> const MqttRecordingDelegate::Message* {
        // The pointer leads into the delegate's list, which grows as messages come, so it is
        // looked up again at each use and not kept.
        for (const auto& m : delegate->messages)
            if (m.model.protocol() == 4)
                return &m;
        return nullptr;
    };
    ASSERT_TRUE(eventually([&] { return firstReport() != nullptr; }));
    EXPECT_EQ(firstReport()->model.devId(), kGwId);
    EXPECT_EQ(firstReport()->model.message()["dps"]["1"], Value(true));

    // The data channel: sequence numbers as 32-bit big-endian frames.
    channel->subscribeToTopic(std::string("m/m/i/") + kGwId,
        Value::dict({ { "gwId", kGwId }, { "localKey", kLocalKey }, { "pv", 2.2 } }), nullptr, nullptr);
    auto frames = [&] {
        std::vector<Bytes> found;
        for (const auto& m : delegate->messages)
            if (m.topic == std::string("m/m/i/") + kGwId)
                found.push_back(m.model.message().dataValue());
        return found;
    };
    ASSERT_TRUE(eventually([&] { return frames().size() >= 2; }));
    auto seen = frames();
    ASSERT_EQ(seen[0].size(), 4u);
    // Bytes 0, 0, 1, 2 give 256 + 2 = 258. Each byte is widened before its shift, as a byte of 128
    // or more moved by 24 would not fit a signed int.
    std::uint32_t first = std::uint32_t(seen[0][0]) << 24 | std::uint32_t(seen[0][1]) << 16 | std::uint32_t(seen[0][2]) << 8 | seen[0][3];
    std::uint32_t second = std::uint32_t(seen[1][0]) << 24 | std::uint32_t(seen[1][1]) << 16 | std::uint32_t(seen[1][2]) << 8 | seen[1][3];
    // Not exactly 1, since frames sent before the subscription may be missed. What must hold is
    // the step of one between neighbours.
    EXPECT_GE(first, 1u);
    EXPECT_EQ(second, first + 1);
    channel->close();
    EXPECT_EQ(WEXITSTATUS(simulator.terminate()), 0);
}

// One device on both roads: what a LAN command changes is reported on the
// LAN and over MQTT, and so is what an MQTT command changes. The app keeps
// one list of a device's "s" values for both roads and drops a repeated
// one as a replay, so no two of these messages may share an s.
TEST(DeviceSimProgramTest, ADeviceOnBothRoadsNeverRepeatsAnSAcrossThem)
{
    MqttTestBroker broker;
    ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
    RunningSimulator simulator(joined({ "--gw-id", kGwId, "--local-key", kLocalKey, "--lpv", "3.3", "--dps", R"({"1":false})",
                                          "--bind", "127.0.0.1", "--tcp-port", "0", "--broadcast-interval", "0",
                                          "--broadcast-ports", "", "--data-channel-interval", "0" },
        mqttFlags(broker)));
    Value announced = simulator.nextLine();
    ASSERT_EQ(announced["gwId"].stringValue(), kGwId) << announced.toJSON();
    auto tcpPort = std::uint16_t(announced["tcpPort"].intValue());

    auto heard = std::make_shared<MqttRecordingDelegate>();
    auto channel = appChannel(broker, "iOS_program_roads_test", heard);
    ASSERT_TRUE(eventually([&] { return heard->count(2) == 1; }));
    const Value devInfo = Value::dict({ { "gwId", kGwId }, { "localKey", kLocalKey }, { "pv", 2.2 } });
    bool subscribed = false;
    channel->subscribeToTopic(std::string("smart/mb/in/") + kGwId, devInfo, [&] { subscribed = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return subscribed; }));
    ASSERT_EQ(simulator.nextLine()["mqtt"].stringValue(), "ready");

    auto lan = JarvoSmartSocketChannel::create();
    auto lanHeard = std::make_shared<LanRecordingDelegate>();
    lan->addDelegate(lanHeard);
    lan->setGatewayPort(tcpPort);
    lan->initTcpClientWithHost("127.0.0.1", Value::dict({ { "gwId", kGwId }, { "localKey", kLocalKey }, { "lpv", "3.3" }, { "encrypt", true } }));
    ASSERT_TRUE(eventually([&] { return !lanHeard->connected.empty(); }));

    // Only protocol 4 counts as a report. The online message of protocol 1 would otherwise upset
    // the exact sizes waited for below.
    auto mqttReports = [&] {
        std::vector<std::int64_t> found;
        for (const auto& m : heard->messages)
            if (m.model.protocol() == 4)
                found.push_back(m.model.responseS());
        return found;
    };
    auto lanReports = [&] {
        std::vector<std::int64_t> found;
        for (const auto& record : lanHeard->recordsOfType(8))
            found.push_back(record.body()["s"].intValue());
        return found;
    };

    // A LAN command, then an MQTT one: each is reported on both roads.
    auto command = std::make_shared<JarvoSmartSocketWriteModel>();
    command->setGwId(kGwId);
    command->setType(7);
    command->setBody(Value::dict({ { "t", "1" }, { "s", 1 }, { "o", 9 }, { "uid", "u" }, { "devId", kGwId },
        { "dps", Value::dict({ { "1", true } }) } }));
    lan->sendTcpRequest(command, nullptr, [] { ADD_FAILURE() << "the LAN command was not written"; });
    // Waiting for one report on each road before the next command goes out ties the reports to
    // their commands: one each after the LAN command, two each after the MQTT one.
    ASSERT_TRUE(eventually([&] { return lanReports().size() == 1 && mqttReports().size() == 1; }));

    JarvoSmartPublishMessageModel publish;
    publish.setDevId(kGwId);
    publish.setLocalKey(kLocalKey);
    publish.setProtocol(5);
    publish.setPv(2.2);
    publish.setBody(Value::dict({ { "devId", kGwId }, { "dps", Value::dict({ { "1", false } }) } }));
    channel->publishMessageWithMessageModel(publish, std::string("smart/mb/out/") + kGwId, nullptr,
        [](const NSError& error) { ADD_FAILURE() << error.description(); });
    ASSERT_TRUE(eventually([&] { return lanReports().size() == 2 && mqttReports().size() == 2; }));

    // Every message on the device's topic goes in, its online message too, then the LAN reports. A
    // set drops repeats, so values 1, 2, 3, 2 would leave three against four.
    std::vector<std::int64_t> all;
    for (const auto& m : heard->messages)
        if (m.topic == std::string("smart/mb/in/") + kGwId)
            all.push_back(m.model.responseS());
    for (auto s : lanReports())
        all.push_back(s);
    std::set<std::int64_t> distinct(all.begin(), all.end());
    std::string listed;
    for (auto s : all)
        listed += std::to_string(s) + " ";
    EXPECT_EQ(distinct.size(), all.size()) << "s values: " << listed;
    // The latest LAN report carries false, the value that was sent over MQTT, so the change
    // crossed to the other road.
    EXPECT_EQ(lanHeard->recordsOfType(8).back().body()["dps"]["1"], Value(false));

    lan->closeAllTcpClient();
    channel->close();
    EXPECT_EQ(WEXITSTATUS(simulator.terminate()), 0);
}

// As the run command starts it: the devices, keys and logins of the cloud's
// demo file, each device on its own address, through the broker the cloud
// wrote the files for; the demo user's app session reaches them.
TEST(DeviceSimProgramTest, PlaysTheCloudsDemoDevices)
{
    testsupport::TempDir dir;
    LocalCloudOptions options;
    CloudBrokerOptions brokerOptions;
    brokerOptions.dir = dir / "broker";
    // The port is chosen before the cloud starts because the cloud's broker files and the broker
    // run below must agree on it.
    brokerOptions.port = DeviceSimBroker::freePort();
    options.broker = brokerOptions;
    LocalCloud cloud(options);
    ASSERT_TRUE(cloud.start());
    auto app = cloud.registerApp(CloudDemo::kAppKey, CloudDemo::kAppSecret, CloudDemo::kBundleId);
    ASSERT_TRUE(app);
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    std::string devicesFile = (dir / "demo-devices.json").string();
    ASSERT_TRUE(CloudDemo::writeDeviceFile(cloud, devicesFile));
    std::string caFile = (dir / "ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());

    DeviceSimBroker::Options brokerRun;
    brokerRun.workDir = dir / "broker-run";
    // The broker runs on the cloud's configuration, so the logins it accepts are those the cloud
    // wrote.
    brokerRun.configFile = cloud.brokerAccess()->configFile();
    brokerRun.port = brokerOptions.port;
    DeviceSimBroker broker(brokerRun);
    ASSERT_TRUE(broker.start()) << broker.log();

    // No id, key or login flag is given: the devices file has to supply them all.
    RunningSimulator simulator({ "--devices", devicesFile, "--bind-each", "--tcp-port", "0", "--broadcast-interval",
        "0", "--broadcast-ports", "", "--mqtt-host", brokerOptions.address, "--mqtt-port",
        std::to_string(brokerOptions.port), "--mqtt-ca", caFile });
    std::set<std::string> listening, ready;
    std::map<std::string, int> tcpPorts;
    // Two devices print two lines each, one with a tcpPort and one saying MQTT is ready. Their
    // order is not fixed, so each line is sorted by what it contains.
    for (int i = 0; i < 4; ++i) {
        Value line = simulator.nextLine();
        ASSERT_TRUE(line.isDictionary()) << "line " << i << ": " << broker.log();
        if (line.contains("tcpPort")) {
            listening.insert(line["gwId"].stringValue());
            tcpPorts[line["gwId"].stringValue()] = int(line["tcpPort"].intValue());
        } else if (line["mqtt"].stringValue() == "ready")
            ready.insert(line["gwId"].stringValue());
    }
    std::set<std::string> demoDevices { "demo-lamp-0001", "demo-plug-0001" };
    EXPECT_EQ(listening, demoDevices);
    EXPECT_EQ(ready, demoDevices) << "each device got in with its own login";

    // The key comes from the cloud's store, not from the devices file, so a working LAN session
    // shows that both hold the same one.
    auto lamp = cloud.store().device("demo-lamp-0001");
    ASSERT_TRUE(lamp);
    ASSERT_FALSE(lamp->localKey.empty());

    // On the LAN, at its own address, with the key the cloud keeps.
    auto lan = JarvoSmartSocketChannel::create();
    auto lanDelegate = std::make_shared<LanRecordingDelegate>();
    lan->addDelegate(lanDelegate);
    lan->setGatewayPort(std::uint16_t(tcpPorts["demo-lamp-0001"]));
    lan->initTcpClientWithHost(CloudDemo::kFirstDeviceAddress,
        Value::dict({ { "gwId", lamp->devId }, { "localKey", lamp->localKey }, { "lpv", "3.4" }, { "encrypt", true } }));
    ASSERT_TRUE(eventually([&] { return !lanDelegate->connected.empty() || !lanDelegate->disconnected.empty(); }));
    auto query = std::make_shared<JarvoSmartSocketWriteModel>();
    query->setGwId(lamp->devId);
    query->setType(18);
    query->setBody(Value::dict());
    Value lanReply;
    lan->sendTcpRequest(query, [&](const Value& body) { lanReply = body; }, [] { ADD_FAILURE() << "LAN query failed"; });
    ASSERT_TRUE(eventually([&] { return !lanReply.isNil(); }));
    EXPECT_EQ(lanReply["dps"]["2"].intValue(), 500);

    // Over MQTT, signed in as the demo user.
    auto session = cloud.openSession(demo->uid, app->appKey);
    ASSERT_TRUE(session);
    // These settings are shared by the whole process. They go in before the user name and password
    // are derived, and reset() at the end takes them back for later tests.
    JarvoSmartCore::setBundleId(CloudDemo::kBundleId);
    JarvoSmartCore::setAppKey_imageData(CloudDemo::kAppKey, CloudDemo::kAppSecret, *cloud.securityImage(CloudDemo::kAppKey));
    auto channel = JarvoSmartMQTTChannel::create();
    channel->setTrustedCertificatesPEM(cloud.caCertificatePem());
    channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; }, nullptr });
    auto delegate = std::make_shared<MqttRecordingDelegate>();
    channel->addDelegate(delegate);
    JarvoSmartMQTTConfigModel config;
    config.setClientId("iOS_demo_test");
    // User name and password are both derived from the app's key and secret and the session's
    // ecode and sid, so they can only be made after openSession.
    config.setUserName(JarvoSmartCore::mqttUserName(CloudDemo::kAppKey, CloudDemo::kAppSecret, session->ecode,
        demo->partnerIdentity, session->sid));
    config.setPassword(JarvoSmartCore::mqttPassword(CloudDemo::kAppKey, CloudDemo::kAppSecret, session->ecode,
        demo->partnerIdentity, session->sid));
    config.setMbHost(brokerOptions.hostName);
    config.setPort(brokerOptions.port);
    config.setUseSSL(true);
    channel->startConnectToHostWithMqttConfig(config);
    // The first state of any kind ends the wait, so a refused sign-in is reported with the
    // broker's log right away.
    ASSERT_TRUE(eventually([&] { return !delegate->states.empty(); }));
    ASSERT_EQ(delegate->states.front(), 2) << broker.log();
    bool subscribed = false;
    channel->subscribeToTopic("smart/mb/in/" + lamp->devId,
        Value::dict({ { "gwId", lamp->devId }, { "localKey", lamp->localKey }, { "pv", 2.2 } }),
        [&] { subscribed = true; }, [](const NSError& error) { ADD_FAILURE() << error.description(); });
    ASSERT_TRUE(eventually([&] { return subscribed; }));

    JarvoSmartPublishMessageModel command;
    command.setDevId(lamp->devId);
    command.setLocalKey(lamp->localKey);
    command.setProtocol(5);
    command.setPv(2.2);
    command.setBody(Value::dict({ { "devId", lamp->devId }, { "dps", Value::dict({ { "1", false } }) } }));
    channel->publishMessageWithMessageModel(command, "smart/mb/out/" + lamp->devId, nullptr,
        [](const NSError& error) { ADD_FAILURE() << error.description(); });
    // The lamp's word that it is online (sent once its own subscription is
    // granted) may come before or after the answer, on a loaded machine.
    auto report = [&] {
        return std::find_if(delegate->messages.begin(), delegate->messages.end(),
            [](const auto& message) { return message.model.protocol() != 1; });
    };
    ASSERT_TRUE(eventually([&] { return report() != delegate->messages.end(); }));
    EXPECT_EQ(report()->model.devId(), lamp->devId);
    EXPECT_EQ(report()->model.protocol(), 4);
    EXPECT_EQ(report()->model.message()["dps"]["1"], Value(false));

    channel->close();
    JarvoSmartCore::reset();
    EXPECT_EQ(WEXITSTATUS(simulator.terminate()), 0);
}

// Stopped (SIGSTOP) while a command waits in its socket, the device comes
// back (SIGCONT) after the moment the app said it did not answer: the
// command is dropped on either road, and the lamp stays as it was. The
// device's clock is moved past the expiry while it is stopped, as the time
// a real device spends stopped would move it; a command stamped after that
// is carried out, so the device is heard and its counters still rise.
TEST(DeviceSimProgramTest, ACommandThatOutlivedItsExpiryWhileTheDeviceWasStoppedIsDropped)
{
    // lpv sets the program's LAN protocol in every case, MQTT included, because lampState always
    // asks over the LAN.
    struct Case {
        const char* road;
        const char* lpv;
        bool overMqtt;
    };
    for (const Case& c : { Case { "the LAN, 3.4", "3.4", false }, Case { "the LAN, 3.3", "3.3", false },
             Case { "MQTT", "3.4", true } }) {
        SCOPED_TRACE(c.road);
        MqttTestBroker broker;
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        // The file tells the program how many seconds its clock runs ahead. It is written, at 0,
        // before the program is started with its name.
        std::string clockFile = (broker.dir.path() / "device-clock").string();
        testsupport::writeFile(clockFile, "0\n");
        RunningSimulator simulator(joined({ "--gw-id", kGwId, "--local-key", kLocalKey, "--lpv", c.lpv, "--dps",
                                              R"({"1":false,"2":10})", "--bind", "127.0.0.1", "--tcp-port", "0",
                                              "--broadcast-interval", "0", "--broadcast-ports", "",
                                              "--data-channel-interval", "0", "--clock-file", clockFile },
            mqttFlags(broker)));
        Value announced = simulator.nextLine();
        ASSERT_EQ(announced["gwId"].stringValue(), kGwId) << announced.toJSON();

        auto heard = std::make_shared<MqttRecordingDelegate>();
        auto channel = appChannel(broker, std::string("iOS_program_expiry_") + c.lpv, heard);
        ASSERT_TRUE(eventually([&] { return heard->count(2) == 1; }));
        ASSERT_EQ(simulator.nextLine()["mqtt"].stringValue(), "ready");

        auto lan = JarvoSmartSocketChannel::create();
        auto lanHeard = std::make_shared<LanRecordingDelegate>();
        lan->addDelegate(lanHeard);
        lan->setGatewayPort(std::uint16_t(announced["tcpPort"].intValue()));
        lan->initTcpClientWithHost("127.0.0.1",
            Value::dict({ { "gwId", kGwId }, { "localKey", kLocalKey }, { "lpv", c.lpv }, { "encrypt", true } }));
        ASSERT_TRUE(eventually([&] { return !lanHeard->connected.empty(); }));

        // The app's time: its clock, and the time the device has been stopped.
        double elapsed = 0;
        // App and device clocks are moved by the same number, so a command sent after the stop
        // carries a time the device takes as present.
        auto appNow = [&] { return std::int64_t(Clock::current().wallNow() + elapsed); };
        std::int64_t s = 0;
        // Sent as the app sends it; true once written or taken by the broker.
        auto send = [&](const Value& dps) {
            // Shared with the callbacks rather than captured by reference: one that runs after the
            // wait has given up must not write to a local that is gone.
            auto written = std::make_shared<bool>(false);
            std::int64_t now = appNow();
            if (c.overMqtt) {
                JarvoSmartPublishMessageModel model;
                model.setDevId(kGwId);
                model.setLocalKey(kLocalKey);
                model.setProtocol(5);
                model.setPv(2.2);
                model.setTime(double(now));
                model.setPublishS(++s);
                model.setBody(Value::dict({ { "devId", kGwId }, { "dps", dps } }));
                channel->publishMessageWithMessageModel(model, std::string("smart/mb/out/") + kGwId,
                    [written] { *written = true; }, [](const NSError& error) { ADD_FAILURE() << error.description(); });
            } else {
                // From 3.4 on the body is wrapped once more, with the next s and the same now, so
                // both layers state one time. The 3.3 body goes out as it is.
                double lpv = JVLanCommandBody::versionOf(c.lpv);
                Value body = JVLanCommandBody::deviceBody(lpv, kGwId, dps, "u1", now, [&] {
                    return std::pair<std::int64_t, std::int64_t> { ++s, 4711 };
                });
                if (lpv >= 3.4)
                    body = JVLanCommandBody::wrapProtocol5(body, now, ++s, 4711);
                auto command = std::make_shared<JarvoSmartSocketWriteModel>();
                command->setGwId(kGwId);
                command->setType(7);
                command->setBody(body);
                lan->sendTcpRequest(command, [written](const Value&) { *written = true; },
                    [] { ADD_FAILURE() << "the LAN command was not written"; });
            }
            return eventually([written] { return *written; });
        };
        auto lampState = [&] {
            // Asks the device itself, over the LAN on either road, so the state does not depend on
            // the reports. The reply is shared with the callback for the same reason as written.
            auto query = std::make_shared<JarvoSmartSocketWriteModel>();
            query->setGwId(kGwId);
            query->setType(18);
            query->setBody(Value::dict());
            auto reply = std::make_shared<Value>();
            lan->sendTcpRequest(query, [reply](const Value& body) { *reply = body; },
                [] { ADD_FAILURE() << "the query failed"; });
            EXPECT_TRUE(eventually([reply] { return !reply->isNil(); }));
            return (*reply)["dps"];
        };

        ASSERT_TRUE(send(Value::dict({ { "1", true } })));
        // Written does not yet mean carried out, so the query is repeated until the lamp shows the
        // change.
        ASSERT_TRUE(eventually([&] { return lampState()["1"] == Value(true); })) << "the lamp is on";

        ASSERT_TRUE(simulator.freeze());
        // Sent only once the device is stopped for certain. The kernel or the broker still takes
        // the bytes, so send() succeeds while the command lies unread.
        ASSERT_TRUE(send(Value::dict({ { "1", false } })));
        elapsed = double(JVLanCommandBody::kCommandLifeSeconds + 1);
        // Must come before resume(): a device that woke with the old clock would find the command
        // still in date and turn the lamp off. Stamped at T, the command meets a device clock of
        // at least T plus its life plus 1 second.
        testsupport::writeFile(clockFile, std::to_string(int(elapsed)) + "\n");
        simulator.resume();

        // This command follows the expired one on the same road. Once its 20 shows, the old
        // command has been dealt with, so the lamp still being on proves it was dropped and not
        // merely late.
        ASSERT_TRUE(send(Value::dict({ { "2", 20 } })));
        ASSERT_TRUE(eventually([&] { return lampState()["2"].intValue() == 20; })) << "the device hears what is new";
        EXPECT_EQ(lampState()["1"], Value(true)) << "the lamp stayed on";

        lan->closeAllTcpClient();
        channel->close();
        EXPECT_EQ(WEXITSTATUS(simulator.terminate()), 0);
    }
}
