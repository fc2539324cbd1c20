#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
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
    // With `errors`, what the program says on stderr goes to that file.
    explicit RunningProgram(std::vector<std::string> args, const std::string& errors = "")
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (!errors.empty())
                if (FILE* file = std::fopen(errors.c_str(), "w"))
                    dup2(fileno(file), STDERR_FILENO);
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

// The certificate service's status, asked as a client that knows only
// what the program printed and wrote; 0 when no answer came.
int askCertificates(const Value& ready)
{
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setAdditionalTrustedCertificatesPEM(testsupport::readFile(ready["caFile"].stringValue()));
    config.setHostAddressOverrides(HostAddressMap { { "api.kalvor.test", "127.0.0.1" } });
    auto session = NSURLSession::sessionWithConfiguration(config);
    auto request = NSMutableURLRequest::requestWithURL(
        "https://api.kalvor.test:" + std::to_string(ready["port"].intValue()) + "/v1/certs_query");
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
    NSRunLoop::runUntil([&] { return done; }, 30);
    return status;
}

// The app's secret as the run command hands it over: in a file only its
// owner reads, never as an argument.
std::string secretFile(const testsupport::TempDir& dir, const std::string& secret)
{
    std::string path = (dir / "app-secret").string();
    testsupport::writeFile(path, secret + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return path;
}

} // namespace

TEST(KalvorCloudProgram, ServesTheDemoAppUntilTerminated)
{
    testsupport::TempDir dir;
    std::string image = (dir / "t_s.bmp").string();
    RunningProgram program({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret-file",
        secretFile(dir, "demo-secret"), "--bundle-id", "com.kalvor.smart", "--security-image", image });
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
    EXPECT_EQ(askCertificates(ready), 200);

    int exit = program.terminate();
    EXPECT_TRUE(WIFEXITED(exit));
    EXPECT_EQ(WEXITSTATUS(exit), 0);

    // A second start reads the image it wrote and keeps the demo account.
    RunningProgram again({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret-file",
        secretFile(dir, "demo-secret"), "--security-image", image });
    EXPECT_TRUE(again.readyLine().isDictionary());
    EXPECT_EQ(CloudSecurityImage::read(bytesFromString(testsupport::readFile(image)), "demoappkey1"), secret);
}

TEST(KalvorCloudProgram, RefusesAnImageOfAnotherApp)
{
    testsupport::TempDir dir;
    std::string image = (dir / "t_s.bmp").string();
    testsupport::writeFile(image, stringFromBytes(*CloudSecurityImage::make("otherapp", Bytes(32, 1))));
    RunningProgram program({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret-file", secretFile(dir, "s"),
        "--security-image", image });
    EXPECT_TRUE(program.readyLine().isNil()) << "it ends before listening";
    EXPECT_NE(program.terminate(), 0);
}

// An argument is there for every user of the machine to read: the secret
// comes only from a file, and a file that holds none is refused.
TEST(KalvorCloudProgram, TakesTheAppSecretOnlyFromAFile)
{
    testsupport::TempDir dir;
    std::string empty = (dir / "empty-secret").string();
    testsupport::writeFile(empty, "\n");
    struct Case {
        const char* what;
        std::vector<std::string> secretArguments;
        bool listens;
    } cases[] = {
        { "from a file", { "--app-secret-file", secretFile(dir, "demo-secret") }, true },
        { "as an argument", { "--app-secret", "demo-secret" }, false },
        { "from a file that is not there", { "--app-secret-file", (dir / "missing").string() }, false },
        { "from a file that holds no line", { "--app-secret-file", empty }, false },
        { "not given", {}, false },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args { "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1" };
        args.insert(args.end(), c.secretArguments.begin(), c.secretArguments.end());
        std::string errors = (dir / "errors.txt").string();
        RunningProgram program(args, errors);
        EXPECT_EQ(program.readyLine().isDictionary(), c.listens) << c.what;
        int exit = program.terminate();
        if (!c.listens) {
            EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 2) << c.what;
            EXPECT_NE(testsupport::readFile(errors).find("usage:"), std::string::npos) << c.what;
        }
    }
}

// With --log-calls each answered call is a line on stderr, so a world's
// kept log says when a call came and how long its answer took.
TEST(KalvorCloudProgram, SaysEachCallItAnsweredWhenAsked)
{
    testsupport::TempDir dir;
    for (bool asked : { true, false }) {
        std::vector<std::string> args { "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1",
            "--app-secret-file", secretFile(dir, "demo-secret") };
        if (asked)
            args.push_back("--log-calls");
        std::string errors = (dir / "errors.txt").string();
        RunningProgram program(args, errors);
        Value ready = program.readyLine();
        ASSERT_TRUE(ready.isDictionary()) << "no ready line";
        EXPECT_EQ(askCertificates(ready), 200);
        program.terminate();
        std::string said = testsupport::readFile(errors);
        EXPECT_EQ(std::regex_search(said, std::regex(R"((^|\n)\d+\.\d{3} POST /v1/certs_query -> 200 in \d+ ms\n)")), asked)
            << said;
        EXPECT_EQ(said.find("demo-secret"), std::string::npos) << said;
    }
}

TEST(KalvorCloudProgram, WritesTheBrokerFilesAndTheDemoDevices)
{
    testsupport::TempDir dir;
    RunningProgram program({ "--data-dir", (dir / "cloud").string(), "--app-key", "demoappkey1", "--app-secret-file",
        secretFile(dir, "demo-secret"), "--mqtt-port", "18883", "--mqtt-host", "mqtt.kalvor.test" });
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
