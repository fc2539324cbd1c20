#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudTestClient.h"
#include "tools/cloud/CloudSecurityImage.h"

namespace {

// The program started as the run command starts it; its first line says
// where it listens.
class RunningProgram {
public:
    explicit RunningProgram(std::vector<std::string> args)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            std::string path = KALVORCLOUD_PATH;
            argv.push_back(path.data());
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        m_out = fdopen(out[0], "r");
    }

    ~RunningProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out)
            fclose(m_out);
    }

    // Blocks until the program printed its line or ended.
    Value readyLine()
    {
        char buffer[4096];
        if (!m_out || !fgets(buffer, sizeof buffer, m_out))
            return Value();
        return Value::fromJSON(buffer).value_or(Value());
    }

    // Sends SIGTERM and returns the exit status.
    int terminate()
    {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid { -1 };
    FILE* m_out { nullptr };
};

} // namespace

TEST(KalvorCloudProgram, ServesTheDemoAppUntilTerminated)
{
    testsupport::TempDir dir;
    std::string image = (dir / "t_s.bmp").string();
    RunningProgram program({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret",
        "demo-secret", "--bundle-id", "com.kalvor.smart", "--security-image", image });
    Value ready = program.readyLine();
    ASSERT_TRUE(ready.isDictionary()) << "no ready line";
    int port = int(ready["port"].intValue());
    ASSERT_GT(port, 0);
    EXPECT_EQ(ready["demoEmail"].stringValue(), "demo@kalvor.test");

    auto secret = CloudSecurityImage::read(bytesFromString(testsupport::readFile(image)), "demoappkey1");
    ASSERT_TRUE(secret) << "the program wrote the app's security image";
    std::string ca = testsupport::readFile(ready["caFile"].stringValue());
    EXPECT_NE(ca.find("BEGIN CERTIFICATE"), std::string::npos);
    EXPECT_EQ(ca.find("PRIVATE KEY"), std::string::npos) << "only the public certificate is written";
    EXPECT_EQ(std::filesystem::status(dir / "cloud").permissions() & std::filesystem::perms::others_all,
        std::filesystem::perms::none);

    // A client that knows only what the program printed and wrote can call it.
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setAdditionalTrustedCertificatesPEM(ca);
    config.setHostAddressOverrides(HostAddressMap { { "api.kalvor.test", "127.0.0.1" } });
    auto session = NSURLSession::sessionWithConfiguration(config);
    auto request = NSMutableURLRequest::requestWithURL("https://api.kalvor.test:" + std::to_string(port) + "/v1/certs_query");
    request->setHTTPMethod("POST");
    request->setHTTPBody(bytesFromString("[{}]"));
    int status = 0;
    bool done = false;
    session
        ->dataTaskWithRequest_completionHandler(request,
            [&](const Bytes&, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>&) {
                if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response))
                    status = int(http->statusCode());
                done = true;
            })
        ->resume();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }, 30));
    EXPECT_EQ(status, 200);

    int exit = program.terminate();
    EXPECT_TRUE(WIFEXITED(exit));
    EXPECT_EQ(WEXITSTATUS(exit), 0);

    // A second start reads the image it wrote and keeps the demo account.
    RunningProgram again({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret",
        "demo-secret", "--security-image", image });
    EXPECT_TRUE(again.readyLine().isDictionary());
    EXPECT_EQ(CloudSecurityImage::read(bytesFromString(testsupport::readFile(image)), "demoappkey1"), secret);
}

TEST(KalvorCloudProgram, RefusesAnImageOfAnotherApp)
{
    testsupport::TempDir dir;
    std::string image = (dir / "t_s.bmp").string();
    testsupport::writeFile(image, stringFromBytes(*CloudSecurityImage::make("otherapp", Bytes(32, 1))));
    RunningProgram program({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret", "s",
        "--security-image", image });
    EXPECT_TRUE(program.readyLine().isNil()) << "it ends before listening";
    EXPECT_NE(program.terminate(), 0);
}

TEST(KalvorCloudProgram, WritesTheBrokerFilesAndTheDemoDevices)
{
    testsupport::TempDir dir;
    RunningProgram program({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret",
        "demo-secret", "--mqtt-port", "18883", "--mqtt-host", "mqtt.kalvor.test" });
    Value ready = program.readyLine();
    ASSERT_TRUE(ready.isDictionary()) << "no ready line";
    EXPECT_EQ(ready["mqttHost"].stringValue(), "mqtt.kalvor.test");
    EXPECT_EQ(ready["mqttAddress"].stringValue(), "127.0.0.1");
    EXPECT_EQ(ready["mqttPort"].intValue(), 18883);

    std::filesystem::path broker = dir / "cloud" / "broker";
    EXPECT_EQ(ready["brokerConfig"].stringValue(), (broker / "mosquitto.conf").string());
    std::string config = testsupport::readFile(broker / "mosquitto.conf");
    EXPECT_NE(config.find("listener 18883 127.0.0.1"), std::string::npos) << config;

    // Keys and passwords only in owner-only files.
    auto ownerOnly = [](const std::filesystem::path& path) {
        return (std::filesystem::status(path).permissions()
                   & (std::filesystem::perms::group_all | std::filesystem::perms::others_all))
            == std::filesystem::perms::none;
    };
    std::filesystem::path devicesFile = ready["demoDevicesFile"].stringValue();
    for (const auto& path : { broker, broker / "passwords", broker / "acl", broker / "broker-key.pem", devicesFile })
        EXPECT_TRUE(ownerOnly(path)) << path;

    auto devices = Value::fromJSON(testsupport::readFile(devicesFile));
    ASSERT_TRUE(devices && devices->isArray());
    // The lamp, the plug, the three wall switches, the two sensors and the
    // porch light by the camera home's door bell.
    ASSERT_EQ(devices->count(), 8u);
    std::string passwords = testsupport::readFile(broker / "passwords");
    std::set<std::string> addresses;
    for (const Value& device : devices->arrayValue()) {
        EXPECT_EQ(device["localKey"].stringValue().size(), 16u) << device.toJSON();
        EXPECT_EQ(device["mqttUser"].stringValue(), "dev_" + device["gwId"].stringValue());
        ASSERT_FALSE(device["mqttPassword"].stringValue().empty());
        EXPECT_NE(passwords.find(device["mqttUser"].stringValue() + ":$7$"), std::string::npos);
        EXPECT_EQ(passwords.find(device["mqttPassword"].stringValue()), std::string::npos);
        addresses.insert(device["ip"].stringValue());
    }
    EXPECT_EQ(addresses.size(), 8u) << "each device has its own address";
    // What the demo devices measure by themselves goes to the simulator.
    std::map<std::string, Value> readings;
    for (const Value& device : devices->arrayValue())
        readings[device["gwId"].stringValue()] = device["readings"];
    EXPECT_EQ(readings["demo-plug-0001"]["meter"]["power"].stringValue(), "19");
    EXPECT_EQ(readings["demo-pir-0001"]["motion"]["point"].stringValue(), "1");
    EXPECT_EQ(readings["demo-th-0001"]["climate"]["humidity"].stringValue(), "2");
    EXPECT_TRUE(readings["demo-lamp-0001"].isNil()) << "a lamp measures nothing";
    EXPECT_TRUE(readings.contains("demo-porch-light")) << "the porch light is played too";

    EXPECT_EQ(WEXITSTATUS(program.terminate()), 0);
    EXPECT_FALSE(std::filesystem::exists(broker / "broker-key.pem")) << "the key goes with the cloud";
}

// With --test-calls a test that runs the program moves its clock over
// HTTPS; without it the same call is an unknown path.
TEST(KalvorCloudProgram, MovesItsClockOnlyWhenStartedWithTheTestCalls)
{
    for (bool testCalls : { true, false }) {
        SCOPED_TRACE(testCalls ? "--test-calls" : "no test calls");
        testsupport::TempDir dir;
        std::vector<std::string> args { "--data-dir", (dir / "cloud").string() };
        if (testCalls)
            args.push_back("--test-calls");
        RunningProgram program(args);
        Value ready = program.readyLine();
        ASSERT_TRUE(ready.isDictionary()) << "no ready line";

        auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
        config.setAdditionalTrustedCertificatesPEM(testsupport::readFile(ready["caFile"].stringValue()));
        config.setHostAddressOverrides(HostAddressMap { { "api.kalvor.test", "127.0.0.1" } });
        auto session = NSURLSession::sessionWithConfiguration(config);
        auto request = NSMutableURLRequest::requestWithURL(
            "https://api.kalvor.test:" + std::to_string(ready["port"].intValue()) + "/test/clock");
        request->setHTTPMethod("POST");
        request->setValue("application/json", "Content-Type");
        request->setHTTPBody(bytesFromString(R"({"advance": 600})"));
        int status = 0;
        Bytes body;
        bool done = false;
        double before = Clock::current().wallNow();
        session
            ->dataTaskWithRequest_completionHandler(request,
                [&](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>&) {
                    if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response))
                        status = int(http->statusCode());
                    body = data;
                    done = true;
                })
            ->resume();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }, 30));
        if (!testCalls) {
            EXPECT_EQ(status, 404);
            continue;
        }
        ASSERT_EQ(status, 200);
        Value answer = Value::fromJSON(std::string(body.begin(), body.end())).value_or(Value());
        ASSERT_TRUE(answer["result"]["now"].isInteger()) << answer.toJSON();
        EXPECT_GE(double(answer["result"]["now"].intValue()), before + 599);
        EXPECT_EQ(answer["result"]["skew"].doubleValue(), 600);
    }
}
