// The home archives on disk: sealed under the installation's own key, one
// folder per account, and the unkeyed pair of earlier versions (sealed
// under the key built into those versions) moved over once or dropped.

#include <gtest/gtest.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/sdk/JVSDKFile.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

std::string archivePath(const std::string& relative)
{
    return *JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(relative);
}

std::string accountFile(const std::string& account, const char* name)
{
    return archivePath(JVHomeCacheArchive::accountFolder(account) + "/" + name);
}

bool opensUnder(const std::string& path, const Bytes& key)
{
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
    if (!bytes)
        return false;
    auto opened = jvsdk_aes256DecryptWithKeyData(*bytes, key);
    return opened && Value::fromJSON(std::string_view(reinterpret_cast<const char*>(opened->data()), opened->size()));
}

void writeSealed(const std::string& path, const Value& root, const Bytes& key)
{
    JVSDKFile::sharedInstance().jvsdk_mkdirAtPath(path.substr(0, path.rfind('/')));
    auto sealed = jvsdk_aes256EncryptWithKeyData(bytesFromString(root.toJSON()), key);
    ASSERT_TRUE(sealed);
    ASSERT_TRUE(NSFileManager::writeAtomically(path, *sealed));
}

Value legacyHomes()
{
    return Value::array({ Value::dict({ { "gid", 71 }, { "name", "Old flat" } }) });
}

Value legacyDetail()
{
    Value results = Value::array({ Value::dict({ { "a", "jarvo.m.location.get" }, { "success", true },
        { "result", Value::dict({ { "gid", 71 }, { "name", "Old flat" } }) } }) });
    return Value::dict({ { "71", results.toJSON() } });
}

class JVHomeCacheArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { devicekit::resetKit(); }
    void TearDown() override
    {
        devicekit::signOutSession();
        devicekit::resetKit();
    }

    void writeLegacyPair()
    {
        writeSealed(archivePath("home/list313"), legacyHomes(), JVDeviceUtils::legacyDeviceCacheLocalKey());
        writeSealed(archivePath("home/detail314"), legacyDetail(), JVDeviceUtils::legacyDeviceCacheLocalKey());
    }

    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
};

TEST_F(JVHomeCacheArchiveTest, TheKeyIsTheInstallationsOwnAndTheBuiltInOneIsASetting)
{
    Bytes key = JVDeviceUtils::getDeviceCacheLocalKey();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(JVDeviceUtils::getDeviceCacheLocalKey(), key) << "made once, then kept";
    Bytes legacy = JVDeviceUtils::legacyDeviceCacheLocalKey();
    EXPECT_NE(legacy, key);
    EXPECT_EQ(std::string(legacy.begin(), legacy.end()), "kalvor.device.cache.v1/5e2b9c71d04a48f3")
        << "the text earlier versions sealed with, or their archives would not open";
    JVDeviceUtils::setLegacyDeviceCacheLocalKey("a brand's text");
    EXPECT_EQ(JVDeviceUtils::legacyDeviceCacheLocalKey(), bytesFromString("a brand's text"));
    JVDeviceUtils::setLegacyDeviceCacheLocalKey("");
    EXPECT_EQ(JVDeviceUtils::legacyDeviceCacheLocalKey(), legacy);
}

TEST_F(JVHomeCacheArchiveTest, EarlierArchivesMoveToTheKeptSessionsAccountOnceOrAreDropped)
{
    struct Case {
        const char* name;
        bool sessionKept;
        std::size_t homesReplayed;
    };
    const Case cases[] = {
        // Kept from the run that wrote them: a logout would have deleted them.
        { "a session kept from an earlier run", true, 1 },
        // Nothing tells whose they are.
        { "a fresh sign-in", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devicekit::resetKit();
        writeLegacyPair();
        JVSessionTag session = devicekit::signInSession("legacy-uid", c.sessionKept);
        ASSERT_TRUE(session.isSignedIn());

        cache->initLocalCacheData();
        EXPECT_EQ(cache->getHomeList().size(), c.homesReplayed);
        EXPECT_FALSE(JVSDKFile::sharedInstance().jvsdk_fileExistsAtPath(archivePath("home/list313")));
        EXPECT_FALSE(JVSDKFile::sharedInstance().jvsdk_fileExistsAtPath(archivePath("home/detail314")));
        for (const char* name : { JVHomeCacheArchive::kHomeListFile, JVHomeCacheArchive::kHomeDetailFile }) {
            std::string moved = accountFile(session.account(), name);
            EXPECT_EQ(JVSDKFile::sharedInstance().jvsdk_fileExistsAtPath(moved), c.sessionKept) << name;
            if (!c.sessionKept)
                continue;
            EXPECT_TRUE(opensUnder(moved, JVDeviceUtils::getDeviceCacheLocalKey())) << name;
            EXPECT_FALSE(opensUnder(moved, JVDeviceUtils::legacyDeviceCacheLocalKey())) << name;
        }

        // Read once: the next login replays the moved pair, with nothing
        // left to move.
        cache->reset();
        cache->initLocalCacheData();
        EXPECT_EQ(cache->getHomeList().size(), c.homesReplayed);
        EXPECT_EQ(cache->getHomeInfoWithHomeId(71) != nullptr, c.sessionKept);
        devicekit::signOutSession();
    }
}

TEST_F(JVHomeCacheArchiveTest, AnAccountFileStillUnderTheBuiltInKeyIsRewrittenWhenRead)
{
    JVSessionTag session = devicekit::signInSession("rewrite-uid");
    std::string path = accountFile(session.account(), JVHomeCacheArchive::kHomeListFile);
    writeSealed(path, legacyHomes(), JVDeviceUtils::legacyDeviceCacheLocalKey());

    auto read = JVHomeCacheArchive::readHomeList(session.account());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, legacyHomes());
    EXPECT_FALSE(opensUnder(path, JVDeviceUtils::legacyDeviceCacheLocalKey()));
    EXPECT_TRUE(opensUnder(path, JVDeviceUtils::getDeviceCacheLocalKey()));
}

TEST_F(JVHomeCacheArchiveTest, EachAccountReadsOnlyItsOwnArchivesAndAnEndedSessionWritesNone)
{
    JVSessionTag first = devicekit::signInSession("first-uid");
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeList(first, legacyHomes()));
    devicekit::signOutSession();
    JVSessionTag second = devicekit::signInSession("second-uid");

    auto late = JVHomeCacheArchive::writeHomeList(first, Value::array({ Value::dict({ { "gid", 99 } }) }));
    EXPECT_FALSE(late) << "the first session has ended";
    EXPECT_FALSE(JVHomeCacheArchive::readHomeList(second.account()));
    cache->initLocalCacheData();
    EXPECT_TRUE(cache->getHomeList().empty()) << "the second account sees nothing of the first";
    EXPECT_EQ(JVHomeCacheArchive::readHomeList(first.account()), legacyHomes()) << "the first one's own, untouched";
    EXPECT_NE(JVHomeCacheArchive::accountFolder(first.account()), JVHomeCacheArchive::accountFolder(second.account()));
    EXPECT_EQ(JVHomeCacheArchive::accountFolder(first.account()).find("first-uid"), std::string::npos)
        << "the folder names no account";
}

} // namespace
