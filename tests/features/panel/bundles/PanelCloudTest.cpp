/*
 * Drives the panel path end to end against the fixture's test cloud: a device model names a panel,
 * the downloader asks the cloud for its descriptor and archive, and the preloader has it checked,
 * unpacked and stored with its language pack. The fixture hosts one panel for the signed-in
 * account and one for another account. Tests change what the cloud answers through injected faults
 * and judge the result by the error, the files left on disk and the number of requests received.
 * Answers arrive on the run loop, so a test has to turn it before reading them. The last tests put
 * the device calls used around panels to the same cloud.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "features/panel/bundles/JVPanelDeviceFields.h"
#include "features/panel/bundles/JVPanelDownloader.h"
#include "features/panel/bundles/JVPanelInfo.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "features/panel/bundles/JVPanelPreloadService.h"
#include "features/panel/bundles/JVPanelPreloader.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/features/panel/bundles/PanelBundleSupport.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/SmallDisk.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"

namespace fs = std::filesystem;
using E = CloudPanelArchive::Entry;

namespace {

// Collects what one download callback delivered. It starts with `calls` at 0 and `type` at -1, so
// an outcome that was not answered differs from a refused one, which carries type 0 in the foreign
// panel test.
struct BundleOutcome {
    int calls { 0 };
    std::optional<std::string> file;
    int type { -1 };
    std::optional<NSError> error;
};

// Signs in one account that owns `dev-lamp` and leaves `dev-theirs` in another account's home, so
// a test can ask for both and compare. `temp` is declared before the store, downloader and
// preloader and is therefore destroyed after these members.
class PanelCloudTest : public ApiCloudFixture {
protected:
    // The order matters: the base fixture provides the cloud, the homes supply the ids the devices
    // are filed under, and the products and archives have to be in place before a test asks for a
    // panel.
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        session = signIn("uid-panel");
        auto home = cloud->store().createHome(CloudHome { 0, "uid-panel", "Home", "", 0, 0 });
        ASSERT_TRUE(home);
        auto other = cloud->store().createHome(CloudHome { 0, "someone-else", "Theirs", "", 0, 0 });
        ASSERT_TRUE(other);
        // Panel ids differ per test, so digest records of earlier tests never match.
        uiId = "lamp" + std::to_string(++counter) + std::to_string(::getpid());
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev-lamp", *home, "Lamp", "p-lamp", "k", true, Value::dict() }));
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev-theirs", *other, "Theirs", "p-theirs", "k", true, Value::dict() }));
        // The product's 42 is the same number as the default language stamp of `lamp()`. Scene 3
        // points at the same panel, but with id and version joined in one string, which the scene
        // test expects to find separated again.
        CloudPanelCalls::putProduct(*cloud, CloudPanelProduct { "p-lamp", uiId, "1.0.0", "release", "RN",
            Value::dict({ { "power", "Power" } }), 42, { { 3, Value::dict({ { "ui", uiId + "_1.0.0" }, { "phase", "release" }, { "type", "RN" } }) } } });
        CloudPanelCalls::putProduct(*cloud, CloudPanelProduct { "p-theirs", "theirui", "1.0.0", "release", "RN", Value::dict(), 1, {} });
        auto archive = CloudPanelArchive::pack(panelbundles::scriptBundle());
        ASSERT_TRUE(archive);
        // The descriptor is kept in `hosted` so that tests can copy it, alter one digest and have
        // the cloud answer with the altered copy.
        auto descriptor = CloudPanelCalls::hostBundle(*cloud, uiId, "1.0.0", "RN", false, *archive);
        ASSERT_TRUE(descriptor);
        hosted = *descriptor;
        ASSERT_TRUE(CloudPanelCalls::hostBundle(*cloud, "theirui", "1.0.0", "RN", false, *archive));

        // Store and download cache get separate folders below `temp`. Tests can then check that
        // the cache was emptied while the unpacked panel stayed.
        store = std::make_shared<JVPanelPersistentStore>((temp / "panel").string());
        downloader = std::make_shared<JVPanelDownloader>();
        downloader->setCacheDirectory((temp / "Caches").string());
        preloader = std::make_shared<JVPanelPreloader>(store, downloader);
        // The sink is set on the preloader, so downloads started directly on the downloader add
        // nothing to `records`.
        preloader->setDownloadRecordSink([this](const Value& record) { records.push_back(record); });
    }

    // Id, version, phase and type have to agree with the hosted bundle. Passing another `i18nTime`
    // makes the language pack look outdated while the panel itself stays the same.
    std::shared_ptr<JarvoSmartDeviceModel> lamp(std::int64_t i18nTime = 42) const
    {
        return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev-lamp" }, { "productId", "p-lamp" },
            { "uiId", uiId }, { "uiVersion", "1.0.0" }, { "uiPhase", "release" }, { "uiType", "RN" },
            { "i18nTime", i18nTime } }));
    }

    // Runs one preparation to its end and returns its error, empty on success. The callback writes
    // to locals by reference, so the run loop is turned here, before the function returns.
    std::optional<NSError> prepare(const std::shared_ptr<JarvoSmartDeviceModel>& device, std::int64_t scene = 0)
    {
        int calls = 0;
        std::optional<NSError> result;
        preloader->preparePanelForDevice(device, scene, false, [&](const std::optional<NSError>& error) {
            ++calls;
            result = error;
        });
        // EXPECT is needed because an ASSERT macro can't be used in a function that returns a
        // value. Running on until idle afterwards gives a wrong second callback the chance to show
        // up in the count.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        return result;
    }

    // Starts a download and returns without waiting, which lets a test have several requests under
    // way at once. The callback holds its own reference to the outcome, so the object lives until
    // both the caller and the callback have let go of it.
    std::shared_ptr<BundleOutcome> download(const std::string& id, const std::string& phase = "release")
    {
        auto outcome = std::make_shared<BundleOutcome>();
        downloader->downloadPanelBundleWithUIId(id, phase, "RN", nullptr, nullptr,
            [outcome](const std::optional<std::string>& file, int type, const std::optional<NSError>& error) {
                outcome->calls++;
                outcome->file = file;
                outcome->type = type;
                outcome->error = error;
            });
        return outcome;
    }

    // A failed ASSERT leaves this helper but not the calling test, which then goes on with an
    // outcome whose `calls` is still 0.
    void waitFor(const std::shared_ptr<BundleOutcome>& outcome)
    {
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
    }

    CloudSession session;
    // Built from "lamp", the counter and the process id: counter 3 in process 4100 gives
    // "lamp34100".
    std::string uiId;
    Value hosted;
    testsupport::TempDir temp;
    std::shared_ptr<JVPanelPersistentStore> store;
    std::shared_ptr<JVPanelDownloader> downloader;
    std::shared_ptr<JVPanelPreloader> preloader;
    std::vector<Value> records;
    // Static because GoogleTest builds a new fixture object for every test; an ordinary member
    // would start at 0 each time.
    static inline int counter = 0;
};

TEST_F(PanelCloudTest, AFirstOpenDownloadsChecksAndUnpacksTheSecondUsesTheStore)
{
    EXPECT_FALSE(prepare(lamp()));
    EXPECT_EQ(cloud->receivedCount("s.m.ui.upgrade"), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.i18n.get"), 1u);
    EXPECT_TRUE(store->rnPanelExistWithUiId(uiId, "1.0.0", false));
    EXPECT_EQ(store->getProductLangWithProductId("p-lamp", 42)["power"].stringValue(), "Power");
    // The checked archive was only a step on the way.
    EXPECT_TRUE(panelbundles::listTree(temp / "Caches").empty());
    // Checked before the second open, so the one record belongs to the real download.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["uiId"].stringValue(), uiId);
    EXPECT_EQ(records[0]["dId"].stringValue(), "dev-lamp");
    EXPECT_EQ(records[0]["pId"].stringValue(), "p-lamp");
    EXPECT_EQ(records[0]["isBizPack"].intValue(), 0);
    EXPECT_GT(records[0]["tarFileSize"].intValue(), 0);
    EXPECT_TRUE(records[0]["errorCode"].isNil());

    // Stamp 42 is now stored along with the panel, so both request counts have to stay at 1.
    EXPECT_FALSE(prepare(lamp()));
    EXPECT_EQ(cloud->receivedCount("s.m.ui.upgrade"), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.i18n.get"), 1u);
    // A new language stamp fetches only the language pack.
    EXPECT_FALSE(prepare(lamp(43)));
    EXPECT_EQ(cloud->receivedCount("s.m.ui.upgrade"), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.i18n.get"), 2u);
}

// An uncached panel on a full disk: the error says the disk is full (the
// panel's text for it), not a network fault, wherever the write met it:
// the download's own file, the archive kept beside the store, or the store.
TEST_F(PanelCloudTest, AnUncachedPanelOnAFullDiskFailsAsOutOfSpace)
{
    // Each row takes one more place off the full disk: first all three are on it, then the cache
    // and the store, then the store alone. The write that fails thus moves one stage further along
    // the path.
    struct Case {
        const char* name;
        bool downloadOnTheFullDisk;
        bool archiveOnTheFullDisk; // the store always is
    };
    for (const Case& c : { Case { "the download's file", true, true }, Case { "the kept archive", false, true },
             Case { "the store", false, false } }) {
        SCOPED_TRACE(c.name);
        // A new disk for each row, since the previous one has been filled. Where none can be
        // mounted the whole test is skipped.
        testsupport::SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        // The data root belongs to the process, not to this test. It is put back before the error
        // is looked at, so a failing assertion on the result doesn't leave later tests with a path
        // on the small disk.
        std::string previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot(c.downloadOnTheFullDisk ? (disk.path() / "root").string()
                                                                         : (temp.path() / "root").string());
        // The objects from SetUp are replaced because they point into `temp`. The disk is filled
        // after the new ones are built, so anything written while building them still has room and
        // the failure comes from the preparation.
        store = std::make_shared<JVPanelPersistentStore>((disk.path() / "panel").string());
        downloader = std::make_shared<JVPanelDownloader>();
        downloader->setCacheDirectory(((c.archiveOnTheFullDisk ? disk.path() : temp.path()) / "Caches").string());
        preloader = std::make_shared<JVPanelPreloader>(store, downloader);
        ASSERT_TRUE(disk.fill());
        auto error = prepare(lamp());
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        ASSERT_TRUE(error);
        EXPECT_TRUE(NSFileManager::isOutOfSpace(*error)) << error->domain() << " " << error->code() << " " << error->message();
        EXPECT_FALSE(store->rnPanelExistWithUiId(uiId, "1.0.0", false));
        // The preloader goes first because it shares the store and the downloader. The run loop is
        // then emptied while the disk still exists; `disk` goes out of scope at the end of the
        // pass.
        preloader.reset();
        downloader.reset();
        store.reset();
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(PanelCloudTest, AChangedFileMakesThePanelAbsentAndFetchedAgain)
{
    ASSERT_FALSE(prepare(lamp()));
    fs::path entry = temp / "panel" / (uiId + "_1.0.0") / "main.jsbundle";
    // Two characters are added, from 14 to 16, and the folder with all its files is still there.
    // The store has to notice the changed content, not a missing file.
    testsupport::writeFile(entry, "panel.start();//");
    EXPECT_FALSE(store->rnPanelExistWithUiId(uiId, "1.0.0", false));
    EXPECT_FALSE(prepare(lamp()));
    EXPECT_EQ(cloud->receivedCount("s.m.ui.upgrade"), 2u);
    EXPECT_TRUE(store->rnPanelExistWithUiId(uiId, "1.0.0", false));
    EXPECT_EQ(testsupport::readFile(entry), "panel.start();");
}

TEST_F(PanelCloudTest, AWrongDigestGives1501AndLeavesNothing)
{
    struct Case {
        const char* what;
        const char* member;
        std::string value;
    };
    // Each row spoils one digest and leaves the other correct, so both have to be checked for both
    // rows to fail. The forged values have the usual 32 and 64 hex digits, which makes them wrong
    // in value and not in form.
    const std::vector<Case> cases {
        { "MD5", "fileMd5", std::string(32, '0') },
        { "SHA-256", "fileSha256", std::string(64, 'a') },
    };
    for (const auto& c : cases) {
        Value forged = hosted;
        forged.set(c.member, c.value);
        cloud->injectFault(CloudFault::overrideResult("s.m.ui.upgrade", forged));
        auto outcome = download(uiId);
        waitFor(outcome);
        ASSERT_TRUE(outcome->error) << c.what;
        EXPECT_EQ(outcome->error->code(), 1501) << c.what;
        EXPECT_FALSE(outcome->file) << c.what;
        // The type is reported even though the file is withheld: the descriptor had already
        // arrived. A refusal of the descriptor itself gives 0, as the foreign panel shows.
        EXPECT_EQ(outcome->type, 2) << c.what;
        EXPECT_TRUE(panelbundles::listTree(temp / "Caches").empty()) << c.what;
    }
    // Through the preloader nothing is stored either.
    Value forged = hosted;
    forged.set("fileMd5", std::string(32, '1'));
    cloud->injectFault(CloudFault::overrideResult("s.m.ui.upgrade", forged));
    auto error = prepare(lamp());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 1501);
    // The direct downloads in the loop above left no record, so this single one comes from the
    // preloader. Its error text ends in a comma and the code.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0]["errorCode"].stringValue().ends_with(",1501"));
    EXPECT_FALSE(fs::exists(temp / "panel" / (uiId + "_1.0.0")));
}

TEST_F(PanelCloudTest, AnUpperCaseDigestIsAccepted)
{
    Value upper = hosted;
    std::string md5 = hosted["fileMd5"].stringValue();
    // The cast to unsigned char is needed because `std::toupper` is undefined for negative values
    // other than EOF, and plain char may be signed.
    for (char& ch : md5)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    upper.set("fileMd5", md5);
    cloud->injectFault(CloudFault::overrideResult("s.m.ui.upgrade", upper));
    auto outcome = download(uiId);
    waitFor(outcome);
    EXPECT_FALSE(outcome->error);
    ASSERT_TRUE(outcome->file);
    // The kept file's name carries the phase, which the name in the cloud's storage does not.
    // Without it, release and preview of one version would share a file.
    EXPECT_EQ(fs::path(*outcome->file).filename(), uiId + "_release_RN_1.0.0.tar.gz");
}

TEST_F(PanelCloudTest, TwoPhasesOfOneVersionKeepVerifiedArchivesOfTheirOwn)
{
    // Both downloads are started before either is waited for, so they overlap. Both phases get the
    // same archive, which is why one MD5 serves for both files below.
    auto release = download(uiId, "release");
    auto preview = download(uiId, "preview");
    waitFor(release);
    waitFor(preview);
    ASSERT_TRUE(release->file && preview->file);
    EXPECT_FALSE(release->error || preview->error);
    EXPECT_NE(*release->file, *preview->file);
    // Each file is still the one its own check passed.
    for (const auto& file : { *release->file, *preview->file }) {
        auto bytes = testsupport::readFile(file);
        EXPECT_EQ(jv_md5String(bytes), hosted["fileMd5"].stringValue()) << file;
    }
}

TEST_F(PanelCloudTest, JoinedRequestsMakeOneCallAndAllGetTheSameAnswer)
{
    cloud->injectFault(CloudFault::make("s.m.ui.upgrade", CloudFault::Kind::Hold));
    auto first = download(uiId);
    // The first request has to be held at the cloud before the others are made; otherwise it might
    // be answered early and they would have nothing to join.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    auto second = download(uiId);
    auto third = download(uiId);
    EXPECT_EQ(downloader->operationCount(), 1u);
    cloud->releaseHeld();
    waitFor(first);
    waitFor(second);
    waitFor(third);
    EXPECT_EQ(cloud->receivedCount("s.m.ui.upgrade"), 1u);
    EXPECT_EQ(cloud->receivedCount("/storage/panel/" + uiId + "_RN_1.0.0.tar.gz"), 1u);
    for (const auto& outcome : { first, second, third }) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->file, first->file);
        EXPECT_EQ(outcome->type, 2);
        EXPECT_FALSE(outcome->error);
    }
    // Once it has answered, the same request starts afresh.
    EXPECT_EQ(downloader->operationCount(), 0u);
    waitFor(download(uiId));
    EXPECT_EQ(cloud->receivedCount("s.m.ui.upgrade"), 2u);
}

TEST_F(PanelCloudTest, DownloadProgressGrowsAsTheArchiveArrives)
{
    // An archive of several network reads: pictures do not compress.
    std::string picture(300 * 1024, '\0');
    // A fixed seed gives the same bytes on every run. The multiplication wraps modulo 2^32, as
    // unsigned arithmetic does, and the top byte is used because the low bits of such a generator
    // repeat after few steps.
    std::uint32_t noise = 12345;
    for (auto& c : picture) {
        noise = noise * 1103515245u + 12345u;
        c = char(noise >> 24);
    }
    auto entries = panelbundles::scriptBundle();
    entries.push_back(E::file("assets/photo.bin", picture));
    auto archive = CloudPanelArchive::pack(entries);
    ASSERT_TRUE(archive);
    // Hosted under the id and version from SetUp, so the download below receives this larger
    // archive, as the expected size in each step confirms.
    ASSERT_TRUE(CloudPanelCalls::hostBundle(*cloud, uiId, "1.0.0", "RN", false, *archive));
    const auto size = std::int64_t(archive->size());

    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    int calls = 0;
    downloader->downloadPanelBundleWithUIId(uiId, "release", "RN", nullptr,
        [&](std::int64_t written, std::int64_t expected) { steps.emplace_back(written, expected); },
        [&](const std::optional<std::string>&, int, const std::optional<NSError>& error) {
            ++calls;
            EXPECT_FALSE(error);
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    ASSERT_GE(steps.size(), 3u) << "reported while the archive arrives, not once at the end";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, size) << i;
        if (i) {
            // Equal neighbours are allowed, a step backwards is not. The first step has to lie
            // below the full size and the last one exactly on it.
            EXPECT_GE(steps[i].first, steps[i - 1].first) << i;
        }
    }
    EXPECT_LT(steps.front().first, size);
    EXPECT_EQ(steps.back(), std::make_pair(size, size));
}

TEST_F(PanelCloudTest, ASlowDownloadIsReportedFromTenSecondsOn)
{
    struct Case {
        double seconds;
        std::size_t reports;
    };
    // The two rows sit on either side of the limit: 9.9 seconds stays silent, exactly 10.0 already
    // reports.
    for (const Case c : { Case { 9.9, 0 }, Case { 10.0, 1 } }) {
        cloud->clearReceived();
        // Holding the storage request, not the descriptor call, places the advanced clock time
        // inside the archive transfer, without the test really waiting.
        cloud->injectFault(CloudFault::make("/storage/", CloudFault::Kind::Hold));
        auto outcome = download(uiId);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
        clock->advance(c.seconds);
        cloud->releaseHeld();
        waitFor(outcome);
        EXPECT_FALSE(outcome->error);
        // A later call has gone through once any report would have.
        ASSERT_TRUE(call(kEcho).result);
        // A report goes out separately from the download's answer, so an expected one is waited
        // for. Waiting can't prove its absence; there the echo call above serves as the marker.
        if (c.reports) {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.m.log.report") == 1; }, 20.0));
        }
        EXPECT_EQ(cloud->receivedCount("jarvo.m.log.report"), c.reports) << c.seconds;
    }
    auto logs = CloudPanelCalls::reportedLogs(*cloud);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["logType"].stringValue(), "ui_download_time");
    EXPECT_EQ(logs[0]["log"]["uiid"].stringValue(), uiId);
    // Elapsed time is logged in milliseconds: 10.0 seconds become 10,000, with a tolerance of one.
    EXPECT_NEAR(logs[0]["log"]["elapsed_time"].doubleValue(), 10'000.0, 1.0);
}

TEST_F(PanelCloudTest, MissingIdentityAndForeignPanelsFail)
{
    int calls = 0;
    std::optional<NSError> missing;
    downloader->downloadPanelBundleWithUIId("", "release", "RN", nullptr, nullptr,
        [&](const std::optional<std::string>&, int, const std::optional<NSError>& error) {
            ++calls;
            missing = error;
        });
    // The run loop has not been turned yet, so an empty id has to be answered before the call
    // returns.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->domain(), JVPanelDownloader::kErrorDomain);
    EXPECT_EQ(missing->code(), 1);

    // Another account's panel is not served to this one.
    auto foreign = download("theirui");
    waitFor(foreign);
    ASSERT_TRUE(foreign->error);
    EXPECT_EQ(foreign->type, 0);
    // The refusal comes at the descriptor, before any request for the archive is made.
    EXPECT_EQ(cloud->receivedCount("/storage/panel/theirui_RN_1.0.0.tar.gz"), 0u);
    // The foreign archive is really there: the refusal is the account check.
    EXPECT_TRUE(cloud->storedObject("panel/theirui_RN_1.0.0.tar.gz"));
}

TEST_F(PanelCloudTest, ThePreloadServiceReadiesPanelsAndAnswersOnceWhetherOrNotTheFetchWorked)
{
    JVPanelPreloadService service(preloader);
    auto theirs = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev-theirs" }, { "productId", "p-theirs" },
        { "uiId", "theirui" }, { "uiVersion", "1.0.0" }, { "uiPhase", "release" }, { "uiType", "RN" } }));
    struct Case {
        std::shared_ptr<JarvoSmartDeviceModel> device;
        bool stored;
    };
    // Success, a refused fetch and a null device in turn. The handler receives no error, so the
    // store is asked whether the panel really arrived.
    const Case cases[] = { { lamp(), true }, { theirs, false }, { nullptr, false } };
    for (const auto& c : cases) {
        int calls = 0;
        service.prependDevice(c.device, false, [&] { ++calls; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        if (c.device) {
            EXPECT_EQ(store->rnPanelExistWithUiId(JVPanelDeviceFields::uiId(*c.device), "1.0.0", false), c.stored) << c.device->devId();
        }
    }
    service.prependDevice(lamp(), false, nullptr); // no handler: nothing to call
    // Without a handler there is no callback to wait for; an empty pending list is the sign that
    // the work has ended.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return preloader->pendingCount() == 0; }, 20.0));

    // A silent preload fetches a panel the store has not got.
    fs::remove_all(temp / "panel" / (uiId + "_1.0.0"));
    ASSERT_FALSE(store->rnPanelExistWithUiId(uiId, "1.0.0", false));
    // This call gives no answer either, so the store is polled until the panel appears. The second
    // wait lets the remaining work finish before the service and the fixture go away.
    service.preloadAdd({ lamp() });
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return store->rnPanelExistWithUiId(uiId, "1.0.0", false); }, 20.0));
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return preloader->pendingCount() == 0; }, 20.0));
}

TEST_F(PanelCloudTest, ALanguageAnswerThatIsNotADictionaryCountsAsEmpty)
{
    // The answer is a list of two numbers. It has to arrive as an empty dictionary without an
    // error, not as a failure or as the list itself.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.i18n.get", Value::array({ 1, 2 })));
    int calls = 0;
    Value pack;
    std::optional<NSError> error;
    downloader->downloadLangsPackWithProductId("p-lamp", 42, nullptr, [&](const Value& p, const std::optional<NSError>& e) {
        ++calls;
        pack = p;
        error = e;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
    EXPECT_FALSE(error);
    EXPECT_TRUE(pack.isDictionary());
    EXPECT_TRUE(pack.dictionaryValue().empty());
}

TEST_F(PanelCloudTest, ASceneIdentityIsAskedForCachedAndUsed)
{
    // The store outlives the test: what an earlier run cached is no answer.
    const std::string key = JVPanelInfo::sceneKey("p-lamp", 3);
    JVSLKVOperator::removeValueForKey(key);
    // Removes the entry again on every way out of the test, including the early return of a failed
    // ASSERT. The product id is the same in each test, so an entry left behind would be found
    // under the same key.
    struct Forget {
        std::string key;
        ~Forget() { JVSLKVOperator::removeValueForKey(key); }
    } forget { key };
    auto device = lamp();
    EXPECT_FALSE(prepare(device, 3));
    EXPECT_EQ(cloud->receivedCount("jarvo.p.ui.info.get"), 1u);
    // The product's scene entry held "lamp34100_1.0.0" in one piece for an id of "lamp34100"; the
    // cached identity has to hold the id and "1.0.0" apart.
    auto cached = JVPanelInfo::cachedForScene("p-lamp", 3);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->uiId, uiId);
    EXPECT_EQ(cached->uiVersion, "1.0.0");
    EXPECT_TRUE(store->rnPanelExistWithUiId(uiId, "1.0.0", false));
}

TEST_F(PanelCloudTest, DeviceCallsAnswerOnlyForTheAccountsOwnDevices)
{
    struct Case {
        const char* api;
        const char* version;
        Value params;
    };
    // One set of parameters covers all the calls in the table. The range from "0" to
    // "9999999999999" includes the history entry added at 1000.
    auto params = [](const char* devId) {
        return Value::dict({ { "gwId", devId }, { "devId", devId }, { "dpId", "1" }, { "start", "0" },
            { "end", "9999999999999" }, { "bizType", 0 }, { "code", "nick" }, { "value", "x" }, { "meshId", "m" } });
    };
    // Pairs of call name and version. Reading the property comes before saving it here, so the
    // saved nickname is checked by another read after the loop.
    const std::vector<const char*> apis[] = { { "s.m.dev.dp.his.time.index", "1.0" }, { "s.m.dev.dp.his.get", "1.0" },
        { "jarvo.m.device.get", "1.0" }, { "s.m.dev.property.get", "2.0" },
        { "s.m.dev.property.save", "2.0" } };
    CloudPanelCalls::addDpHistory(*cloud, "dev-lamp", "1", 1000, Value(true));
    for (const auto& api : apis) {
        auto mine = call(api[0], params("dev-lamp"), Value(), api[1]);
        EXPECT_TRUE(mine.result) << api[0] << (mine.error ? mine.error->message() : "");
        auto theirs = call(api[0], params("dev-theirs"), Value(), api[1]);
        ASSERT_TRUE(theirs.error) << api[0];
        EXPECT_EQ(theirs.error->stringCode(), "PERMISSION_DENIED") << api[0];
    }
    auto saved = call("s.m.dev.property.get", params("dev-lamp"), Value(), "2.0");
    ASSERT_TRUE(saved.result);
    // The value "x" was written by the save call in the loop. The attempt on the foreign device
    // used the same value but was refused.
    EXPECT_EQ((*saved.result)["nick"].stringValue(), "x");
    auto history = call("s.m.dev.dp.his.get", params("dev-lamp"));
    ASSERT_TRUE(history.result);
    EXPECT_EQ((*history.result)["dps"].arrayValue().size(), 1u);
}

// A panel's read of a sub-device answers only for a device of that parent,
// and never hands the panel the device's keys.
TEST_F(PanelCloudTest, ASubDeviceIsReadOnlyUnderItsOwnParent)
{
    CloudHomeStore homes(cloud->store());
    // The parent is kept in the device's extras, apart from the device entry that SetUp stored.
    // Without it `dev-lamp` would have no parent to be read under.
    ASSERT_TRUE(homes.putDeviceExtras("dev-lamp", Value::dict({ { "parentId", "dev-gateway" } })));
    auto asked = [&](const char* meshId) {
        return call("jarvo.m.device.sub.get", Value::dict({ { "meshId", meshId }, { "devId", "dev-lamp" } }), Value(), "1.0");
    };
    auto read = asked("dev-gateway");
    ASSERT_TRUE(read.result) << (read.error ? read.error->message() : "");
    EXPECT_EQ((*read.result)["devId"].stringValue(), "dev-lamp");
    EXPECT_EQ((*read.result)["meshId"].stringValue(), "dev-gateway");
    EXPECT_FALSE((*read.result)["name"].stringValue().empty());
    EXPECT_FALSE(read.result->contains("localKey"));
    // An unknown parent, the device's own id and an empty id are all refused with the same code.
    for (const char* other : { "m", "dev-lamp", "" }) {
        auto refused = asked(other);
        ASSERT_TRUE(refused.error) << other;
        EXPECT_EQ(refused.error->stringCode(), "NOT_EXISTS") << other;
    }
}

TEST_F(PanelCloudTest, TheBundlesOfTheRepositoryAreHostedAndOpen)
{
    ASSERT_TRUE(CloudPanelCalls::hostBundleFolders(*cloud, (testsupport::sourceDir() / "tools/cloud/bundles").string()));
    CloudPanelCalls::putProduct(*cloud, CloudPanelProduct { "p-plug", "demoplug", "1.0.0", "release", "H5", Value::dict(), 1, {} });
    auto home = cloud->store().homes("uid-panel");
    ASSERT_FALSE(home.empty());
    // The device has to be in one of the account's homes, since a panel of another account's
    // device is refused.
    ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev-plug", home[0].homeId, "Plug", "p-plug", "k", true, Value::dict() }));
    auto plug = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev-plug" }, { "productId", "p-plug" },
        { "uiId", "demoplug" }, { "uiVersion", "1.0.0" }, { "uiPhase", "release" }, { "uiType", "H5" }, { "i18nTime", 1 } }));
    EXPECT_FALSE(prepare(plug));
    EXPECT_TRUE(store->h5PanelExistWithUiId("demoplug", "1.0.0"));
    auto page = store->getH5PanelWithUiId("demoplug", "1.0.0");
    ASSERT_TRUE(page);
    // The stored page is compared with the source file itself, which covers packing, hosting,
    // download and unpacking in one step.
    EXPECT_EQ(testsupport::readFile(*page),
        testsupport::readFile(testsupport::sourceDir() / "tools/cloud/bundles/demoplug_1.0.0/files/index.html"));
}

TEST_F(PanelCloudTest, OnlyTheOwnerUnbindsAGatewaysOwnSubDevice)
{
    auto home = cloud->store().homes("uid-panel");
    ASSERT_FALSE(home.empty());
    CloudHomeStore homes(cloud->store());
    for (const char* child : { "dev-sub", "dev-loose" })
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { child, home[0].homeId, child, "p-lamp", "k", true, Value::dict() }));
    // `dev-loose` is deliberately left without a parent: it belongs to the right account and home,
    // yet is no sub-device of the gateway.
    ASSERT_TRUE(homes.putDeviceExtras("dev-sub", Value::dict({ { "parentId", "dev-lamp" } })));
    struct Case {
        const char* devId;
        const char* meshId;
        const char* code;
    };
    // The successful row has to come last because it removes `dev-sub`, which the row before it
    // still needs. The two permission rows differ in what is foreign: first the device, then the
    // gateway.
    for (const Case& c : { Case { "", "dev-lamp", "PARAM_ERROR" }, Case { "dev-loose", "dev-lamp", "PARAM_ERROR" },
             Case { "dev-theirs", "dev-lamp", "PERMISSION_DENIED" }, Case { "dev-sub", "dev-theirs", "PERMISSION_DENIED" },
             Case { "dev-sub", "dev-lamp", "" } }) {
        SCOPED_TRACE(std::string(c.devId) + " under " + c.meshId);
        auto answer = call("jarvo.m.device.sub.unbind", Value::dict({ { "devId", c.devId }, { "meshId", c.meshId } }),
            Value::dict({ { "gid", home[0].homeId } }));
        // An empty code marks the row that has to succeed.
        if (*c.code) {
            ASSERT_TRUE(answer.error);
            EXPECT_EQ(answer.error->stringCode(), c.code);
        } else {
            ASSERT_TRUE(answer.result) << (answer.error ? answer.error->message() : "");
            EXPECT_EQ(*answer.result, Value(true));
        }
    }
    EXPECT_FALSE(cloud->store().device("dev-sub"));
    // The refused attempt on `dev-loose` must not have removed it, even though its home belongs to
    // the caller.
    EXPECT_TRUE(cloud->store().device("dev-loose"));
}

} // namespace
