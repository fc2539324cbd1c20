#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/config/JVConfigEncryptUtil.h"
#include "foundation/config/JVConfigFileReadWriter.h"
#include "foundation/config/JVConfigMemoryStore.h"
#include "foundation/config/JVConfigMetaData.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/log/JVLogSettings.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

JVConfigMetaData record(const std::string& group, const std::string& name, std::int64_t version,
    const std::string& appVersion)
{
    return *JVConfigMetaData::createMetaDataWithGroup(group, name, version, "id-" + std::to_string(version), appVersion);
}

std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Opens a sealed file with the openssl command line alone: the key is
// derived by `openssl dgst` from the same inputs the app uses.
std::string opensslOpen(const TempDir& tmp, const fs::path& sealed, const std::string& salt)
{
    testsupport::writeFile(tmp / "key-source", JV_MainBundleId() + JVSDKDevice::jvsdk_UUID().value_or("") + salt);
    std::string digest = run("openssl dgst -sha1 -r '" + (tmp / "key-source").string() + "'");
    std::string keyText = digest.substr(0, 16);
    std::string keyHex;
    for (unsigned char c : keyText) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        keyHex += b;
    }
    return run("openssl enc -d -aes-128-ecb -K " + keyHex + " -in '" + sealed.string() + "' 2>/dev/null");
}

std::shared_ptr<JVConfigFileReadWriter> openStore(const fs::path& dir)
{
    auto store = JVConfigFileReadWriter::create(dir.string(), JVConfigEncryptUtil::encryptLocalData,
        JVConfigEncryptUtil::decryptLocalData);
    store->ioTaskSync([] {});
    return store;
}

} // namespace

TEST(ConfigMetaDataTest, OrderAndIdentity)
{
    struct Case {
        const char* what;
        std::int64_t version;
        const char* appVersion;
        std::int64_t otherVersion;
        const char* otherAppVersion;
        JVConfigOrder expected;
    };
    const Case cases[] = {
        { "higher app version wins over version", 5, "3.20.0", 1, "3.21.0", JVConfigOrder::Ascending },
        { "digit runs compare by value", 1, "3.10.0", 9, "3.9.2", JVConfigOrder::Descending },
        { "same app version: version decides", 6, "3.20.0", 5, "3.20.0", JVConfigOrder::Descending },
        { "equal records", 5, "3.20.0", 5, "3.20.0", JVConfigOrder::Same },
    };
    for (const auto& c : cases) {
        auto a = record("mosaiq", "config", c.version, c.appVersion);
        auto b = record("mosaiq", "config", c.otherVersion, c.otherAppVersion);
        EXPECT_EQ(a.compare(b), c.expected) << c.what;
    }
    auto a = record("mosaiq", "config", 5, "3.20.0");
    EXPECT_EQ(a.compare(std::nullopt), JVConfigOrder::Descending) << "no other record: this one is newer";

    auto b = a;
    b.dataId = "other";
    b.scope = "elsewhere";
    EXPECT_EQ(a, b) << "data id and scope play no part";
    EXPECT_EQ(a.hash(), b.hash());
    b.appVersion = "3.20.1";
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.isSameSeriesTo(b));
    JVConfigMetaData noGroup;
    noGroup.name = "config";
    EXPECT_FALSE(noGroup.isSameSeriesTo(noGroup)) << "a missing group matches nothing";

    EXPECT_FALSE(JVConfigMetaData::createMetaDataWithGroup(std::nullopt, "n", 0, std::nullopt, std::nullopt));
    auto fresh = JVConfigMetaData::createMetaDataWithGroup("g", "n", 0, std::nullopt, std::nullopt);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->appVersion, JV_AppVersion());
    EXPECT_EQ(fresh->scope, "jarvoclient");
}

TEST(ConfigMetaDataTest, DataFileNameIsTheMD5OfTheRecordText)
{
    auto r = record("mosaiq", "config", 5, "3.20.0");
    TempDir tmp;
    testsupport::writeFile(tmp / "source", "mosaiq_config_5_3.20.0");
    std::string md5 = run("openssl dgst -md5 -r '" + (tmp / "source").string() + "'").substr(0, 32);
    EXPECT_EQ(JV_CONFIG_DATA_FILE(r), md5 + ".cfg");
}

TEST(ConfigMemoryStoreTest, KeepsOneRecordPerSeriesAndNeverAnOlderOne)
{
    JVConfigMemoryStore store;
    auto v5 = record("mosaiq", "config", 5, "3.21.0");
    store.setConfig(v5, Value::dict({ { "wait", "5" } }));
    store.setConfig(record("mosaiq", "config", 9, "3.20.0"), Value::dict({ { "wait", "older app" } }));
    EXPECT_EQ(store.queryDataByConfigInfo(v5)["wait"], Value("5"));

    auto v6 = record("mosaiq", "config", 6, "3.21.0");
    store.setConfig(v6, Value::dict({ { "wait", "6" } }));
    ASSERT_EQ(store.allMetaData().size(), 1u);
    EXPECT_EQ(store.configWithName("config", "mosaiq")->version, 6);
    EXPECT_TRUE(store.queryDataByConfigInfo(v5).isNil());

    store.setConfig(record("a", "b", 1, "1"), Value("not a dictionary"));
    EXPECT_EQ(store.allMetaData().size(), 1u);
    store.batchSetConfigs({ record("a", "b", 1, "1"), record("c", "d", 1, "1") }, { Value::dict({ { "k", 1 } }) });
    EXPECT_EQ(store.allMetaData().size(), 2u) << "pairs as far as the shorter list goes";
    store.removeConfigWithName("config", "mosaiq");
    EXPECT_FALSE(store.configWithName("config", "mosaiq"));
    store.clearMemoryStore();
    EXPECT_TRUE(store.allMetaData().empty());
}

TEST(ConfigFileStoreTest, FilesAreSealedJSONThatOpensslOpens)
{
    TempDir tmp;
    auto dir = tmp / "JVConfigHub_release";
    auto store = openStore(dir);
    auto r = record("mosaiq", "config", 5, "3.20.0");
    store->setConfig(r, Value::dict({ { "wait", "600" }, { "flags", Value::array({ 1, true }) } }));
    store->ioTaskSync([] {});

    std::string meta = opensslOpen(tmp, dir / "config_hub.meta", JVConfigEncryptUtil::kDefaultSalt);
    auto metaJSON = Value::fromJSON(meta);
    ASSERT_TRUE(metaJSON) << meta;
    ASSERT_EQ(metaJSON->count(), 1u);
    EXPECT_EQ((*metaJSON)[0], Value::dict({ { "scope", "jarvoclient" }, { "group", "mosaiq" }, { "name", "config" },
                                  { "version", 5 }, { "id", "id-5" }, { "appVersion", "3.20.0" } }))
        << "no appId before a hub was set up, and no gmtModified";
    EXPECT_EQ(meta.find(' '), std::string::npos) << "compact JSON";

    std::string data = opensslOpen(tmp, dir / JV_CONFIG_DATA_FILE(r), JVConfigEncryptUtil::kDefaultSalt);
    EXPECT_EQ(Value::fromJSON(data).value_or(Value()),
        Value::dict({ { "wait", "600" }, { "flags", Value::array({ 1, true }) } }));
    EXPECT_NE(opensslOpen(tmp, dir / "config_hub.meta", std::string(64, 'x')), meta)
        << "another salt does not open the file";
}

TEST(ConfigFileStoreTest, TheSaltIsAnOEMSettingWithTheBuiltInDefault)
{
    const std::string customSalt(64, 'S');
    struct Case {
        std::optional<std::string> setting;
        std::string expected;
    };
    const Case cases[] = {
        { std::nullopt, JVConfigEncryptUtil::kDefaultSalt },
        { customSalt, customSalt },
        { "short", JVConfigEncryptUtil::kDefaultSalt },
        { std::string(63, 'a') + "\n", JVConfigEncryptUtil::kDefaultSalt },
    };
    for (const auto& c : cases) {
        JVLogSettings::setProvider([&](std::string_view name) -> std::optional<std::string> {
            return name == JVConfigEncryptUtil::kSaltSetting ? c.setting : std::nullopt;
        });
        EXPECT_EQ(JVConfigEncryptUtil::salt(), c.expected);
    }
    JVLogSettings::setProvider([&](std::string_view name) -> std::optional<std::string> {
        return name == JVConfigEncryptUtil::kSaltSetting ? std::optional<std::string>(customSalt) : std::nullopt;
    });
    auto sealed = JVConfigEncryptUtil::encryptLocalData(bytesFromString("{\"a\":1}"));
    TempDir tmp;
    ASSERT_TRUE(sealed);
    testsupport::writeFile(tmp / "sealed", stringFromBytes(*sealed));
    EXPECT_EQ(opensslOpen(tmp, tmp / "sealed", customSalt), "{\"a\":1}");
    JVLogSettings::setProvider(nullptr);
    EXPECT_FALSE(JVConfigEncryptUtil::decryptLocalData(*sealed) == std::optional<Bytes>(bytesFromString("{\"a\":1}")))
        << "files sealed under one salt do not open under another";
}

TEST(ConfigFileStoreTest, ReplaceRuleOnDisk)
{
    TempDir tmp;
    auto dir = tmp / "store";
    auto store = openStore(dir);
    auto v5 = record("mosaiq", "config", 5, "3.20.0");
    auto other = record("panel", "standard", 1, "3.20.0");
    store->setConfig(v5, Value::dict({ { "wait", "5" } }));
    store->setConfig(other, Value::dict({ { "on", "1" } }));
    store->setConfig(record("mosaiq", "config", 9, "3.19.0"), Value::dict({ { "wait", "older" } }));
    store->ioTaskSync([] {});
    EXPECT_EQ(store->queryDataByConfigInfo(v5)["wait"], Value("5")) << "an older app version changes nothing";

    auto v6 = record("mosaiq", "config", 6, "3.20.0");
    store->setConfig(v6, Value::dict({ { "wait", "6" } }));
    store->ioTaskSync([] {});
    EXPECT_FALSE(fs::exists(dir / JV_CONFIG_DATA_FILE(v5)));
    EXPECT_TRUE(fs::exists(dir / JV_CONFIG_DATA_FILE(v6)));
    auto list = store->allMetaData();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back(), v6) << "the replaced record moves to the end";

    store->setConfig(v6, Value::dict({ { "wait", "rewritten" } }));
    store->ioTaskSync([] {});
    EXPECT_EQ(store->queryDataByConfigInfo(v6)["wait"], Value("rewritten"));
    EXPECT_EQ(store->allMetaData().size(), 2u);

    auto a = record("a", "a", 1, "1"), b = record("b", "b", 1, "1"), c = record("c", "c", 1, "1");
    store->batchSetConfigs({ a, b, c }, { Value::dict({ { "k", "a" } }), Value::dict({ { "k", "b" } }) });
    store->ioTaskSync([] {});
    EXPECT_TRUE(store->configWithName("a", "a"));
    EXPECT_TRUE(store->configWithName("b", "b"));
    EXPECT_FALSE(store->configWithName("c", "c")) << "three records and two data: two pairs";

    // A record not in the list: its file goes, the list stays.
    auto stray = record("x", "y", 3, "1");
    testsupport::writeFile(dir / JV_CONFIG_DATA_FILE(stray), "junk");
    store->removeConfig(stray);
    store->ioTaskSync([] {});
    EXPECT_FALSE(fs::exists(dir / JV_CONFIG_DATA_FILE(stray)));
    EXPECT_EQ(store->allMetaData().size(), 4u);

    store->removeConfigWithName("standard", "panel");
    store->removeConfigs({ a });
    store->ioTaskSync([] {});
    EXPECT_FALSE(fs::exists(dir / JV_CONFIG_DATA_FILE(other)));
    EXPECT_FALSE(fs::exists(dir / JV_CONFIG_DATA_FILE(a)));
    EXPECT_EQ(store->allMetaData().size(), 2u);

    // Reopened: the list and data come back; gmtModified stays 0.
    auto reopened = openStore(dir);
    auto again = reopened->configWithName("config", "mosaiq");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, v6);
    EXPECT_EQ(again->gmtModified(), 0);
    EXPECT_EQ(reopened->queryDataByConfigInfo(*again)["wait"], Value("rewritten"));
    JVConfigFileReader reader(dir.string(), nullptr, JVConfigEncryptUtil::decryptLocalData);
    EXPECT_EQ(reader.allMetaData().size(), 2u) << "the plain reader reads the same files";
}

TEST(ConfigFileStoreTest, UnreadableFilesReadAsAbsent)
{
    TempDir tmp;
    auto dir = tmp / "store";
    {
        auto store = openStore(dir);
        store->setConfig(record("g", "n", 1, "1"), Value::dict({ { "k", "v" } }));
        store->ioTaskSync([] {});
    }
    testsupport::writeFile(dir / JV_CONFIG_DATA_FILE(record("g", "n", 1, "1")), "not sealed");
    auto store = openStore(dir);
    ASSERT_TRUE(store->configWithName("n", "g"));
    EXPECT_TRUE(store->queryDataByConfigInfo(record("g", "n", 1, "1")).isNil());
    EXPECT_TRUE(store->queryDataByConfigInfo(record("g", "n", 2, "1")).isNil()) << "not in the list";

    testsupport::writeFile(dir / "config_hub.meta", "garbage");
    EXPECT_TRUE(openStore(dir)->allMetaData().empty());
    JVConfigFileReader missing((tmp / "nowhere").string(), nullptr, nullptr);
    EXPECT_TRUE(missing.allMetaData().empty());
}

TEST(ConfigFileStoreTest, AFailedDataWriteLeavesTheEarlierStateOnDisk)
{
    TempDir tmp;
    auto dir = tmp / "store";
    auto v5 = record("mosaiq", "config", 5, "3.20.0");
    {
        auto store = openStore(dir);
        store->setConfig(v5, Value::dict({ { "wait", "5" } }));
        store->ioTaskSync([] {});
    }
    // The disk takes the meta file but no data file (full, or gone away).
    auto store = JVConfigFileReadWriter::create(dir.string(),
        [](const Bytes& plain) -> std::optional<Bytes> {
            if (!plain.empty() && plain.front() == '{')
                return std::nullopt;
            return JVConfigEncryptUtil::encryptLocalData(plain);
        },
        JVConfigEncryptUtil::decryptLocalData);
    store->setConfig(record("mosaiq", "config", 6, "3.20.0"), Value::dict({ { "wait", "6" } }));
    store->ioTaskSync([] {});

    auto reopened = openStore(dir);
    auto held = reopened->configWithName("config", "mosaiq");
    ASSERT_TRUE(held) << "the earlier record is still named";
    EXPECT_EQ(*held, v5);
    EXPECT_EQ(reopened->queryDataByConfigInfo(*held)["wait"], Value("5")) << "and its data are still there";
}

TEST(ConfigFileStoreTest, ARecordWhoseDataFileIsMissingIsNotListed)
{
    TempDir tmp;
    auto dir = tmp / "store";
    auto kept = record("panel", "standard", 2, "3.20.0");
    auto lost = record("mosaiq", "config", 6, "3.20.0");
    {
        auto store = openStore(dir);
        store->batchSetConfigs({ kept, lost }, { Value::dict({ { "on", "1" } }), Value::dict({ { "wait", "6" } }) });
        store->ioTaskSync([] {});
    }
    // A process killed after the meta file named the record and before its
    // data reached the disk.
    fs::remove(dir / JV_CONFIG_DATA_FILE(lost));

    auto store = openStore(dir);
    EXPECT_EQ(store->allMetaData(), (std::vector<JVConfigMetaData> { kept }))
        << "so the hub asks for it afresh rather than patching nothing";
    JVConfigFileReader reader(dir.string(), nullptr, JVConfigEncryptUtil::decryptLocalData);
    EXPECT_FALSE(reader.configWithName("config", "mosaiq"));
    EXPECT_TRUE(reader.configWithName("standard", "panel"));
}

TEST(ConfigFileStoreTest, LookupsDoNotWaitForTheInitialLoad)
{
    TempDir tmp;
    auto dir = tmp / "store";
    {
        auto writer = openStore(dir);
        writer->setConfig(record("g", "n", 1, "1"), Value::dict({ { "k", "v" } }));
        writer->ioTaskSync([] {});
    }

    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> loading { false };
    auto store = JVConfigFileReadWriter::create(dir.string(), JVConfigEncryptUtil::encryptLocalData,
        [&](const Bytes& sealed) {
            loading = true;
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return release; });
            return JVConfigEncryptUtil::decryptLocalData(sealed);
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return loading.load(); }));
    EXPECT_FALSE(store->configWithName("n", "g")) << "the load is still running";
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    store->ioTaskSync([] {});
    EXPECT_TRUE(store->configWithName("n", "g"));
}
