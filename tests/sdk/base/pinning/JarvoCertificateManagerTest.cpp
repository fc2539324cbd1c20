/*
 * Runs JarvoCertificateManager against a local cloud and checks which server certificates it
 * accepts, which pin events it posts and when it fetches a new pin list. A check goes either
 * through a real request, whose session asks the manager's trust handler, or straight to
 * isLegalWithHost with the cloud's own certificate. The manager reports through notifications that
 * the fixture gathers in order, so the tests compare whole event sequences. Expected types are 1
 * for an unlisted host, 2 for a match, 3 for a mismatch, 4 for a match near expiry, and 5 or 6 for
 * a refresh that succeeded or failed. A second, cloudless fixture covers where a starting manager
 * gets its list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tests/sdk/base/pinning/PinEvents.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kApiHost = "api.kalvor.test";
constexpr const char* kCertsHost = "certs.kalvor.test";
// Has the 64 hex digits of a real SHA-256 digest, so an entry with it is refused for its value and
// not for its form.
constexpr const char* kWrongDigest = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// In seconds, like the clock's wall time: an entry's default life of 30 * kDay is 2,592,000
// seconds.
constexpr double kDay = 86400;

LocalCloudOptions cloudOptions()
{
    LocalCloudOptions options;
    options.hostNames = { kApiHost, kCertsHost, "localhost" };
    return options;
}

// Holds one running cloud, one manager and the events heard so far. Tests set the manager's list
// with usePins, trigger a check, then wait for the refresh it may start.
class PinningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start());
        auto sdk = JarvoSmartSDK::sharedInstance();
        sdk->setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
        sdk->setHostAddressOverrides(cloud.hostAddressOverrides());
        // The switch cases further down show that a white-label app without this setting accepts a
        // wrong certificate, so the refusals expected here depend on it.
        sdk->setUseSSLPinning(true);
        manager->config();
        const std::string service = cloud.url("/v1/certs_query", kCertsHost);
        // Both service addresses are the same, so whichever one a refresh uses, refreshes() counts
        // it.
        manager->setCertificateServiceURLs(service, service);
        // What a refresh brings: the server's real certificate for every name.
        ASSERT_TRUE(cloud.pinServerCertificate());
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
            [this](const NSNotification& note) {
                // Other events under this notification name are dropped. The refresh results 5 and
                // 6 come with an empty host, which is why they are compared with "".
                if (note.userInfo["event"].stringValue() == JarvoCertificateManager::kEvent)
                    events.push_back({ int(note.userInfo["attributes"]["type"].intValue()),
                        note.userInfo["attributes"]["host"].stringValue() });
            });
    }

    JarvoCertificateModel entry(const std::string& host, const std::string& digest, double expiresIn = 30 * kDay) const
    {
        // The expiry is absolute: the manual clock's present plus the offset. With 30 days left a
        // matching entry gives event 2, with 2 days left event 4.
        return { host, { { digest, clock->wallNow() + expiresIn } } };
    }

    std::string serverDigest() const { return cloud.serverIdentity().sha256; }
    // Presents the cloud's real certificate under whatever host name is asked for, so the verdict
    // rests on the pin list and no connection is needed.
    NSURLServerTrust trustFor(const std::string& host) const { return { host, { cloud.serverIdentity().certificateDer } }; }

    // Stores the list and then loads it the way a starting manager does, so the pins under test
    // have been through storage.
    void usePins(const std::vector<JarvoCertificateModel>& entries)
    {
        manager->saveCerts(entries);
        manager->fetchCertificate();
    }

    // A request through a session pinned by the manager; the error, if any.
    std::optional<NSError> send(const std::string& host)
    {
        auto config = JarvoSmartSDK::sharedInstance()->sessionConfiguration();
        // Must be set before the session is made from this configuration; this is what puts the
        // manager's verdict into the TLS handshake.
        config.setServerTrustHandler(manager->serverTrustHandler());
        auto request = NSMutableURLRequest::requestWithURL(cloud.url("/v1/dns_query", host));
        request->setHTTPMethod("POST");
        request->setHTTPBody(bytesFromString("[]"));
        bool done = false;
        std::optional<NSError> result;
        NSURLSession::sessionWithConfiguration(config)
            ->dataTaskWithRequest_completionHandler(request,
                [&](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    result = error;
                    done = true;
                })
            ->resume();
        // The completion handler writes to the locals above by reference, so the run loop has to
        // turn here until it has run.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done; }));
        return result;
    }

    // Ends on event 5 or 6, whether the refresh worked or not. Callers that expect a second
    // refresh must clear events first, or the earlier 5 or 6 ends the wait at once.
    bool waitForRefreshToEnd()
    {
        bool ended = NSRunLoop::runUntil([&] {
            return std::ranges::any_of(events, [](const PinEvent& e) { return e.type == 5 || e.type == 6; });
        });
        // Lets work queued behind the final event finish, so that counts and lists read afterwards
        // are settled.
        NSRunLoop::runUntilIdle();
        return ended;
    }

    // Counts requests that reached the service, including those whose connection was then dropped.
    // A refresh refused during the handshake is not counted.
    std::size_t refreshes() const { return cloud.receivedCount("/v1/certs_query"); }

    // Declared first because members are built in this order: the manual clock is in place before
    // the state, cloud and manager exist, and it outlives them. It starts at the present time.
    std::shared_ptr<ManualClock> clock = ManualClock::install(Clock::current().wallNow());
    SdkTestState state;
    LocalCloud cloud { cloudOptions() };
    std::shared_ptr<JarvoCertificateManager> manager = std::make_shared<JarvoCertificateManager>();
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<PinEvent> events;
};

TEST_F(PinningTest, RightCertificateIsAcceptedWrongOneRefusedThenRefreshed)
{
    usePins({ entry(kApiHost, serverDigest()) });
    EXPECT_FALSE(send(kApiHost));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events, (std::vector<PinEvent> { { 2, kApiHost } }));

    events.clear();
    usePins({ entry(kApiHost, kWrongDigest) });
    // Taken after the accepted request, so the refused one must leave the count exactly where it
    // was.
    const std::size_t served = cloud.receivedCount("/v1/dns_query");
    auto refused = send(kApiHost);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(cloud.receivedCount("/v1/dns_query"), served) << "no byte of the request may reach the server";

    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_EQ(events, (std::vector<PinEvent> { { 3, kApiHost }, { 5, "" } }));
    EXPECT_EQ(refreshes(), 1u);
    // The same host passes now because the refresh replaced the wrong digest with the server's
    // real one.
    EXPECT_FALSE(send(kApiHost));

    // The refreshed list is what the next start loads.
    auto nextStart = std::make_shared<JarvoCertificateManager>();
    nextStart->fetchCertificate();
    EXPECT_EQ(nextStart->certificates().at(kApiHost).sha256s(), std::vector<std::string> { serverDigest() });
}

TEST_F(PinningTest, HostsWithoutAnEntryAreAcceptedAndFetchTheListOnce)
{
    usePins({ entry(kApiHost, kWrongDigest) });
    EXPECT_FALSE(send("localhost"));
    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_EQ(events, (std::vector<PinEvent> { { 1, "localhost" }, { 5, "" } }));
    EXPECT_EQ(refreshes(), 1u);
    // The fetched list is in use and stored for the next start.
    EXPECT_EQ(manager->certificates().at(kApiHost).sha256s(), std::vector<std::string> { serverDigest() });
    auto nextStart = std::make_shared<JarvoCertificateManager>();
    nextStart->fetchCertificate();
    // The list set at the start had no entry for localhost; finding one here proves that the
    // fetched list was stored.
    EXPECT_EQ(nextStart->certificates().at("localhost").sha256s(), std::vector<std::string> { serverDigest() });

    events.clear();
    // This name is not among the cloud's hosts, so it is checked directly. It still reports event
    // 1, but the earlier success keeps it from starting another refresh.
    EXPECT_TRUE(manager->isLegalWithHost("other.kalvor.test", trustFor("other.kalvor.test")));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events, (std::vector<PinEvent> { { 1, "other.kalvor.test" } }));
    EXPECT_EQ(refreshes(), 1u) << "one successful refresh a run";
}

TEST_F(PinningTest, AnUnlistedHostRetriesAFailedRefreshAtItsNextContact)
{
    usePins({});
    // The fault is used up by the first refresh. The second check therefore reaches a working
    // service without any reset, and two requests are counted in all.
    cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::DropConnection));
    EXPECT_TRUE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_EQ(events, (std::vector<PinEvent> { { 1, kApiHost }, { 6, "" } }));
    EXPECT_TRUE(manager->certificates().empty());

    events.clear();
    EXPECT_TRUE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_EQ(events, (std::vector<PinEvent> { { 1, kApiHost }, { 5, "" } }));
    EXPECT_EQ(refreshes(), 2u);
    EXPECT_EQ(manager->certificates().at(kApiHost).sha256s(), std::vector<std::string> { serverDigest() });
}

TEST_F(PinningTest, NearExpiryStartsOneRefreshButNeverAcceptsAWrongCertificate)
{
    // An upper-case digest must still match, so the comparison has to ignore letter case.
    std::string upper = serverDigest();
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // The first entry is right but near expiry, and the last is both near expiry and wrong, which
    // must give event 3 and not 4. The middle one lets the refresh itself through to the service.
    usePins({ entry(kApiHost, upper, 2 * kDay), entry(kCertsHost, serverDigest()), entry("localhost", kWrongDigest, 2 * kDay) });

    cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::Hold));
    EXPECT_TRUE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    // Waits until the refresh is truly pending at the service, so the next two checks happen while
    // it is in flight and must not start their own.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud.heldCount() == 1; }));
    EXPECT_TRUE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    EXPECT_FALSE(manager->isLegalWithHost("localhost", trustFor("localhost")));
    cloud.releaseHeld();
    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(events,
        (std::vector<PinEvent> { { 4, kApiHost }, { 4, kApiHost }, { 3, "localhost" }, { 5, "" } }));
}

TEST_F(PinningTest, AfterOneSuccessfulRefreshNoOtherRunsThisRun)
{
    // The service hands back the same wrong digest, so the host is still refused after the
    // refresh. Only the finished refresh then holds back a second request.
    ASSERT_TRUE(cloud.setPinEntries({ { kApiHost, { { kWrongDigest, clock->wallNow() + 30 * kDay } } } }));
    usePins({ entry(kApiHost, kWrongDigest) });
    EXPECT_FALSE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_TRUE(manager->isRequestCertificate());
    EXPECT_FALSE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(refreshes(), 1u);
}

TEST_F(PinningTest, FailedOrUnusableRefreshKeepsTheListAndAllowsAnother)
{
    struct Case {
        const char* name;
        CloudFault fault;
    };
    usePins({ entry(kApiHost, kWrongDigest) });
    // A copy, so later changes to the manager's list cannot alter what it is compared with.
    const auto before = manager->certificates();
    std::size_t attempts = 0;
    for (const Case& c : { Case { "dropped", CloudFault::make("/v1/certs_query", CloudFault::Kind::DropConnection) },
             Case { "server error", CloudFault::httpStatus("/v1/certs_query", 500, "oops") },
             Case { "not a list", CloudFault::httpStatus("/v1/certs_query", 200, R"({"domain": "api.kalvor.test"})") } }) {
        SCOPED_TRACE(c.name);
        // Without this the previous round's event 6 would end the wait below before the new
        // refresh was done.
        events.clear();
        cloud.injectFault(c.fault);
        EXPECT_FALSE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
        ASSERT_TRUE(waitForRefreshToEnd());
        EXPECT_EQ(events, (std::vector<PinEvent> { { 3, kApiHost }, { 6, "" } }));
        EXPECT_EQ(refreshes(), ++attempts);
        // Stays false after a failure, which is what lets the next round's refusal start a refresh
        // again.
        EXPECT_FALSE(manager->isRequestCertificate());
        EXPECT_EQ(manager->certificates(), before);
    }
}

TEST_F(PinningTest, RefreshRunsOverTheSamePins)
{
    struct Case {
        const char* name;
        std::vector<JarvoCertificateModel> pins;
        bool reachesService;
    };
    const std::string right = serverDigest();
    for (const Case& c : {
             Case { "service pinned to another certificate",
                 { entry(kApiHost, kWrongDigest), entry(kCertsHost, kWrongDigest) }, false },
             Case { "service pinned to its certificate", { entry(kApiHost, kWrongDigest), entry(kCertsHost, right) },
                 true },
             // Pins only narrow the hosts they name; standard verification
             // still checks the service.
             Case { "service unlisted", { entry(kApiHost, kWrongDigest), entry("localhost", kWrongDigest) }, true },
         }) {
        SCOPED_TRACE(c.name);
        events.clear();
        const std::size_t before = refreshes();
        // One successful refresh would block those of later rounds, so each case gets a new
        // manager, which also needs the service address again.
        manager = std::make_shared<JarvoCertificateManager>();
        manager->setCertificateServiceURLs(cloud.url("/v1/certs_query", kCertsHost), cloud.url("/v1/certs_query", kCertsHost));
        usePins(c.pins);
        EXPECT_FALSE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
        ASSERT_TRUE(waitForRefreshToEnd());
        // Only the last event is compared. In the first case the service's own pin is wrong, so
        // the refresh ends with 6, no request arrives and the wrong digest stays in the list.
        EXPECT_EQ(events.back(), (PinEvent { c.reachesService ? 5 : 6, "" }));
        EXPECT_EQ(refreshes() - before, c.reachesService ? 1u : 0u) << "a refused service must not see the request";
        EXPECT_EQ(manager->certificates().at(kApiHost).sha256s(),
            std::vector<std::string> { c.reachesService ? right : std::string(kWrongDigest) });
    }
}

TEST_F(PinningTest, SwitchesDecideWhetherPinsApply)
{
    // Refreshes started by refusals bring the same list back.
    ASSERT_TRUE(cloud.setPinEntries({ { kApiHost, { { kWrongDigest, clock->wallNow() + 30 * kDay } } } }));
    usePins({ entry(kApiHost, kWrongDigest) });
    auto sdk = JarvoSmartSDK::sharedInstance();
    auto defaults = NSUserDefaults::standardUserDefaults();
    struct Case {
        const char* name;
        bool useSSLPinning;
        const char* appKey;
        bool debugMode;
        bool closeSwitch;
        bool accepted;
    };
    // The only entry is wrong, so being accepted means pins were not applied. They apply if the
    // app asks for pinning or has the maker's key, and the developer switch lifts them only
    // together with debug mode.
    for (const Case& c : {
             Case { "white label without pinning", false, "brandkey", false, false, true },
             Case { "white label with pinning", true, "brandkey", false, false, false },
             Case { "maker's app pins regardless", false, JVEnvConfig::kJarvoAppKey.data(), false, false, false },
             Case { "developer switch in debug mode", true, "brandkey", true, true, true },
             Case { "developer switch outside debug mode", true, "brandkey", false, true, false },
         }) {
        sdk->setUseSSLPinning(c.useSSLPinning);
        JVEnvConfig::sharedInstance()->setAppKey(c.appKey);
        sdk->setDebugMode(c.debugMode);
        defaults->setBool(c.closeSwitch, JarvoCertificateManager::kCloseSSLPinningKey);
        // One manager serves all rounds, so it has to read these settings at the time of the check
        // and not when it is made.
        EXPECT_EQ(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)), c.accepted) << c.name;
    }
}

TEST_F(PinningTest, ExpiringOnDemandMarksEveryEntryOutOfDate)
{
    usePins({ entry(kApiHost, serverDigest()) });
    cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::Hold));
    NSNotificationCenter::defaultCenter().post(JarvoCertificateManager::kSetNowDataNotification);
    // Exact equality works because nothing here moves the manual clock. The held service keeps a
    // fetched list from replacing the entry first.
    EXPECT_EQ(manager->certificates().at(kApiHost).certs.front().eTime, clock->wallNow());
    // An entry that has run out still accepts the right certificate; it reports event 4 and starts
    // a refresh.
    EXPECT_TRUE(manager->isLegalWithHost(kApiHost, trustFor(kApiHost)));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud.heldCount() == 1; }));
    cloud.releaseHeld();
    ASSERT_TRUE(waitForRefreshToEnd());
    EXPECT_EQ(events.front(), (PinEvent { 4, kApiHost }));
}

// Needs no cloud: the list comes from the encrypted preset in the app bundle or from user
// defaults.
class PinListSourceTest : public ::testing::Test {
protected:
    void writePreset(const std::string& json)
    {
        auto sealed = jvsdk_aes256EncryptWithKeyData(
            bytesFromString(json), JVSDKStorageKeys::keyData(JVSDKStorageKeys::storeKeyText()));
        // Guards the dereference below, but a failed assertion here leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(sealed);
        state.useMainBundle("app", "<key>CFBundleIdentifier</key><string>com.kalvor.test</string>");
        testsupport::writeFile(state.root() / "bundles/app/cerficate_v1", stringFromBytes(*sealed));
    }

    // A new manager has nothing in memory, so what it returns comes from the stored list or the
    // preset.
    std::shared_ptr<JarvoCertificateManager> load()
    {
        auto manager = std::make_shared<JarvoCertificateManager>();
        manager->fetchCertificate();
        return manager;
    }

    SdkTestState state;
};

TEST_F(PinListSourceTest, PresetServesUntilAListIsStored)
{
    // Only the first of three items is usable: the second has an empty domain and the third is a
    // number. Both are skipped without losing the first, whose long-past expiry does not keep it
    // out.
    writePreset(R"([{"domain": "api.kalvor.test", "certs": [{"sha256": "aa", "eTime": 1}]},
                    {"domain": "", "certs": []}, 7])");
    auto first = load();
    ASSERT_EQ(first->certificates().size(), 1u);
    EXPECT_EQ(first->certificates().at("api.kalvor.test").sha256s(), std::vector<std::string> { "aa" });

    first->saveCerts({ { "api.kalvor.test", { { "bb", 2 } } } });
    auto stored = NSUserDefaults::standardUserDefaults()->stringForKey(JarvoCertificateManager::kStoreKey);
    ASSERT_TRUE(stored);
    // The host name must not be readable in what is stored.
    EXPECT_EQ(stored->find("api.kalvor.test"), std::string::npos);
    // The preset is still in the bundle with "aa", so getting "bb" shows that the stored list
    // takes precedence.
    EXPECT_EQ(load()->certificates().at("api.kalvor.test").sha256s(), std::vector<std::string> { "bb" });
}

TEST_F(PinListSourceTest, UnreadableSourcesGiveAnEmptyList)
{
    // Encrypted correctly, so reading fails at the JSON and not at the decryption.
    writePreset("not json");
    EXPECT_TRUE(load()->certificates().empty());
    // The preset is still unreadable at this point, so the empty result below does not tell
    // whether a bad stored list falls back to it.
    NSUserDefaults::standardUserDefaults()->setObject(Value("zz-not-hex"), JarvoCertificateManager::kStoreKey);
    EXPECT_TRUE(load()->certificates().empty());
}

} // namespace
