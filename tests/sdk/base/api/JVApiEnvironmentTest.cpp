/*
 * Checks that a JarvoRequest takes its common parameters, base URL and timeout from whichever
 * environment is installed in JVApiEnvironment, and what it finds once null has been installed.
 * The first test swaps in a fake with fixed answers and reads them back from a built request; the
 * second follows the values that install returns. The installed environment is shared state behind
 * static calls, so both tests hold a ScopedEnvironment that puts the earlier one back when they
 * end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/api/JarvoRequest.h"

namespace {

// Everything a request reads from the SDK, with nothing of the SDK behind it.
class FakeEnvironment final : public JVApiEnvironment {
public:
    std::string appKey() const override { return "fakekey"; }
    std::string secretKey() const override { return "fakesecret"; }
    std::string bundleIdForLog() const override { return "com.example.fake"; }
    bool isJarvoApp() const override { return false; }
    double timeoutInterval() const override { return 7; }
    std::string apiBaseUrl() const override { return "https://api.example.test/"; }
    std::string speechBaseUrl() const override { return "https://speech.example.test/"; }
    std::optional<std::string> channel() const override { return "oem"; }
    double latitude() const override { return 1.5; }
    double longitude() const override { return 2.5; }
    Value appRnVersion() const override { return Value("3.1"); }
    std::optional<std::string> deviceId() const override { return "device-1"; }
    bool debugMode() const override { return false; }
    std::int64_t env() const override { return 2; }
    std::string sid() const override { return "sid-x"; }
    std::string ecode() const override { return "ecode-x"; }
    void clearSession() override { ++cleared; }
    std::optional<std::string> addressForHost(std::string_view) override { return "10.0.0.7"; }
    bool isDegraded(std::string_view) const override { return false; }
    void degrade(std::string_view) override { }
    void setUpPinning() override { }
    bool isLegal(const std::string&, const NSURLServerTrust&) const override { return true; }
    NSURLSessionConfiguration sessionConfiguration() const override
    {
        return NSURLSessionConfiguration::defaultSessionConfiguration();
    }

    int cleared { 0 };
};

// Installs an environment for one test and puts the previous one back.
struct ScopedEnvironment {
    // install hands back the environment it replaces, so swapping and remembering the old one is a
    // single step.
    explicit ScopedEnvironment(std::shared_ptr<JVApiEnvironment> environment)
        : previous(JVApiEnvironment::install(std::move(environment)))
    {
    }
    // Also runs when a failed ASSERT returns early from the test body, so a fake does not leak
    // into the next test.
    ~ScopedEnvironment() { JVApiEnvironment::install(previous); }
    std::shared_ptr<JVApiEnvironment> previous;
};

TEST(JVApiEnvironmentTest, RequestReadsTheInstalledEnvironment)
{
    auto fake = std::make_shared<FakeEnvironment>();
    ScopedEnvironment scope(fake);
    EXPECT_EQ(JVApiEnvironment::current(), fake);

    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    EXPECT_FALSE(request->build());
    const Value& common = request->commonParams();
    EXPECT_EQ(common["clientId"].stringValue(), "fakekey");
    // The app key follows the @, and the channel "oem" plays no part in this value.
    EXPECT_EQ(common["ttid"].stringValue(), "sdk_appstore@fakekey");
    EXPECT_EQ(common["channel"].stringValue(), "oem");
    EXPECT_EQ(common["appRnVersion"].stringValue(), "3.1");
    EXPECT_EQ(common["lat"].doubleValue(), 1.5);
    EXPECT_EQ(common["lon"].doubleValue(), 2.5);
    EXPECT_EQ(common["deviceId"].stringValue(), "device-1");
    EXPECT_EQ(common["sid"].stringValue(), "sid-x");
    EXPECT_EQ(request->ecode(), "ecode-x");
    // configuredBase keeps the host name even though the URL below is built with the address.
    EXPECT_EQ(request->configuredBase(), "https://api.example.test/");
    // The resolver's address replaces the host; the name stays for TLS.
    EXPECT_EQ(request->URL(), "https://10.0.0.7/api.json");
    EXPECT_EQ(request->timeoutInterval(), 7);
}

TEST(JVApiEnvironmentTest, InstallReturnsThePreviousAndNothingInstalledIsUnconfigured)
{
    auto first = std::make_shared<FakeEnvironment>();
    ScopedEnvironment scope(first);
    auto second = std::make_shared<FakeEnvironment>();
    // The scope has put first in place, so installing second returns first, and installing null
    // then returns second.
    EXPECT_EQ(JVApiEnvironment::install(second), first);
    EXPECT_EQ(JVApiEnvironment::install(nullptr), second);

    // current() still gives an object after null was installed, so callers need no null check; its
    // strings are empty.
    auto unconfigured = JVApiEnvironment::current();
    ASSERT_NE(unconfigured, nullptr);
    EXPECT_EQ(unconfigured->appKey(), "");
    EXPECT_EQ(unconfigured->sid(), "");
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    EXPECT_FALSE(request->build());
    // Without an environment the channel falls back to "sdk", and the empty sid reads as nil
    // instead of going out as an empty string.
    EXPECT_EQ(request->commonParams()["channel"].stringValue(), "sdk");
    EXPECT_TRUE(request->commonParams()["sid"].isNil());
}

} // namespace
