// The push environment comes from the provisioning profile in the app
// bundle: a signed binary wrapping a property list.

#include "platform/foundation/NSBundle.h"
#include "sdk/base/push/JVPushService.h"
#include "tests/sdk/base/push/PushCloudFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The main bundle is shared by the whole process, so each test remembers the one it found and puts
// it back before the cloud fixture is torn down.
class PushEnvironment : public PushCloudFixture {
protected:
    void SetUp() override
    {
        PushCloudFixture::SetUp();
        m_previousBundle = NSBundle::mainBundle();
    }
    void TearDown() override
    {
        NSBundle::setMainBundle(m_previousBundle);
        PushCloudFixture::TearDown();
    }

    // A fresh bundle folder each time: a bundle reads its files once.
    void useBundle(const std::optional<std::string>& profile)
    {
        // The folder object lives on the heap and m_bundles owns it, so the reference holds when
        // the vector grows, and earlier bundles keep their folders until the fixture goes.
        const auto& dir = *m_bundles.emplace_back(std::make_unique<testsupport::TempDir>());
        testsupport::writeFile(dir / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>com.kalvor.test</string></dict></plist>\n");
        // nullopt leaves the file out altogether, which is a different case from a file with
        // unusable content.
        if (profile)
            testsupport::writeFile(dir / "embedded.mobileprovision", *profile);
        NSBundle::setMainBundle(NSBundle::bundleWithPath(dir.path().string()));
    }

    // What a signed profile looks like: binary signature bytes around the plist.
    static std::string signedProfile(const std::string& dictBody)
    {
        std::string binary("0\x82\x1f\x9a\x06\x09*\x86H\x86\xf7\r\x01\x07\x02\xa0", 16);
        // The explicit length 5 keeps the closing zero byte, where a plain C string would end
        // early. The reader thus has to find the plist between bytes that are not text.
        return binary + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody
            + "</dict></plist>" + std::string("\xa0\x82\x0c\x01\x00", 5);
    }

    std::shared_ptr<NSBundle> m_previousBundle;
    std::vector<std::unique_ptr<testsupport::TempDir>> m_bundles;
};

// Follows the environment from the profile to the wire: first what the service reports, then the
// certEnv it sends when a token is registered.
TEST_F(PushEnvironment, TheProfilesApsEntitlementNamesTheCertificateEnvironment)
{
    struct Case {
        const char* what;
        std::optional<std::string> profile;
        const char* environment;
        const char* certEnv;
    };
    // Production is the fallback: a missing file, a missing entitlement or an unreadable plist all
    // end there, and only the first case yields DEVELOP. The case whose Entitlements is a plain
    // string holds the text aps-environment as its value, so finding that text somewhere in the
    // file is not enough; the key has to sit inside a dictionary.
    const Case cases[] = {
        { "development profile",
            signedProfile("<key>Name</key><string>dev</string><key>Entitlements</key><dict>"
                          "<key>aps-environment</key><string>development</string></dict>"),
            "development", "DEVELOP" },
        { "ad-hoc profile",
            signedProfile("<key>Entitlements</key><dict><key>aps-environment</key><string>production</string></dict>"),
            "production", "PRODUCTION" },
        { "store build: no profile", std::nullopt, "production", "PRODUCTION" },
        { "profile without push", signedProfile("<key>Entitlements</key><dict><key>get-task-allow</key><true/></dict>"),
            "production", "PRODUCTION" },
        { "entitlements not a dictionary",
            signedProfile("<key>Entitlements</key><string>aps-environment</string>"), "production", "PRODUCTION" },
        { "no property list inside", std::string("\x30\x82\x01\x00 not a plist", 17), "production", "PRODUCTION" },
        { "a cut profile", std::string("<plist version=\"1.0\"><dict><key>Entitlements</key>"), "production",
            "PRODUCTION" },
    };
    for (const Case& c : cases) {
        useBundle(c.profile);
        // Empties the record of calls, so that the wait below cannot be met by the registration of
        // the case before and the size check counts this case alone.
        cloud->clearReceived();
        // A new service for each case, because a service keeps the environment it has once
        // reported, as the next test shows.
        auto service = std::make_shared<JVPushService>();
        EXPECT_EQ(service->pushEnvironment(), c.environment) << c.what;
        service->registPushToken(std::string("ab01"), std::nullopt);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("b.m.device.register") > 0; }, 20.0)) << c.what;
        NSRunLoop::runUntilIdle();
        auto sent = cloud->receivedCalls("b.m.device.register");
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].params["certEnv"].stringValue(), c.certEnv) << c.what;
        // The cloud has to take the registration too; a correct certEnv in a refused call would
        // not do.
        EXPECT_EQ(sent[0].outcome, "success") << c.what;
    }
}

// Separates two lifetimes: the static mobileProvisionInfo follows the current main bundle, while a
// service holds on to its environment.
TEST_F(PushEnvironment, TheProfileIsReadOnceAndASetEnvironmentWins)
{
    useBundle(signedProfile("<key>Entitlements</key><dict><key>aps-environment</key><string>development</string></dict>"));
    EXPECT_EQ(JVPushService::mobileProvisionInfo()["Entitlements"]["aps-environment"].stringValue(), "development");
    JVPushService service;
    // This first call matters: it makes the service settle on development while the bundle with
    // that profile is still in place.
    EXPECT_EQ(service.pushEnvironment(), "development");
    useBundle(std::nullopt);
    EXPECT_TRUE(JVPushService::mobileProvisionInfo().isNil());
    // The new bundle has no profile, which would give production, so development can only be the
    // value kept from the earlier call.
    EXPECT_EQ(service.pushEnvironment(), "development");
    service.setPushEnvironment("production");
    EXPECT_EQ(service.pushEnvironment(), "production");
}

} // namespace
