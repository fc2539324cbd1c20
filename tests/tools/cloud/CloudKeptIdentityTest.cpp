// A cloud that keeps its identity presents the same server certificate at
// every start, so pins an app fetched from it stay good; the keys it keeps
// are readable by the owner only.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct KeptStart {
    std::string sha256;
    std::string caPem;
    double notAfter { 0 };
};

KeptStart startKeptCloud(const std::filesystem::path& folder, std::vector<std::string> names = { "api.kalvor.test", "localhost" })
{
    LocalCloudOptions options;
    options.keptIdentityFolder = folder.string();
    options.hostNames = std::move(names);
    LocalCloud cloud(options);
    auto started = cloud.start();
    EXPECT_TRUE(started) << (started ? "" : started.error().description());
    return { cloud.serverIdentity().sha256, cloud.caCertificatePem(), cloud.serverIdentity().notAfter };
}

TEST(CloudKeptIdentityTest, TheNextStartPresentsTheSameCertificateWhileItFits)
{
    testsupport::TempDir dir;
    const auto folder = dir / "identity";
    KeptStart first = startKeptCloud(folder);
    ASSERT_FALSE(first.sha256.empty());
    EXPECT_GT(first.notAfter - double(std::time(nullptr)), 390.0 * 24 * 3600) << "kept for a long while";

    KeptStart second = startKeptCloud(folder);
    EXPECT_EQ(second.sha256, first.sha256);
    EXPECT_EQ(second.caPem, first.caPem);

    namespace fs = std::filesystem;
    const auto groupAndOthers = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(folder).permissions() & groupAndOthers, fs::perms::none);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.status().permissions() & groupAndOthers, fs::perms::none) << entry.path();

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        { "other host names", [] {}, { "api.kalvor.test", "certs.kalvor.test" } },
        { "unreadable server certificate", [&] { testsupport::writeFile(folder / "server.pem", "not a certificate"); },
            { "api.kalvor.test", "certs.kalvor.test" } },
        { "server key of another certificate", [&] {
             testsupport::writeFile(folder / "server-key.pem", testsupport::readFile(folder / "authority-key.pem"));
         },
            { "api.kalvor.test", "certs.kalvor.test" } },
    };
    std::string previous = first.sha256;
    for (const auto& c : cases) {
        c.change();
        KeptStart renewed = startKeptCloud(folder, c.names);
        EXPECT_NE(renewed.sha256, previous) << c.name << ": a new certificate";
        EXPECT_EQ(startKeptCloud(folder, c.names).sha256, renewed.sha256) << c.name << ": and that one kept";
        previous = renewed.sha256;
    }
}

TEST(CloudKeptIdentityTest, WithoutAFolderEveryStartMakesANewIdentity)
{
    LocalCloud first;
    ASSERT_TRUE(first.start());
    LocalCloud second;
    ASSERT_TRUE(second.start());
    EXPECT_NE(first.serverIdentity().sha256, second.serverIdentity().sha256);
    EXPECT_NE(first.caCertificatePem(), second.caCertificatePem());
}

} // namespace
