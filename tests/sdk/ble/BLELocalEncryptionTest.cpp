// Bluetooth state kept sealed in the defaults under the installation's key
// from the keychain stand-in.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/JVLoginKeychain.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/ble/kit/JVBLELocalEncryption.h"

namespace {

// Checks that what is saved through JVBLELocalEncryption lies in the defaults as sealed data and
// opens only under its own name, undamaged and with the stored seal key. The fixture gives each
// test an empty defaults file and keychain in a temporary directory and installs them as the
// stores the static calls use. The tests save through those calls, then read or change the
// defaults and the keychain directly and ask again.
class BLELocalEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("ble-local-" + std::to_string(::getpid()));
        // A directory left by an earlier process with the same id would bring old values and an
        // old key along.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        defaults = NSUserDefaults::withFile((dir / "defaults.plist").string());
        keychain = std::make_shared<JVLoginKeychain>((dir / "keychain").string());
        JVBLELocalEncryption::setStores(defaults, keychain);
    }
    void TearDown() override
    {
        // The stores outlive a test unless taken out, so they are cleared before the files go.
        JVBLELocalEncryption::setStores(nullptr, nullptr);
        defaults->synchronize();
        defaults.reset();
        keychain.reset();
        std::error_code ec;
        // The error code form reports a failed removal without throwing out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    std::shared_ptr<NSUserDefaults> defaults;
    std::shared_ptr<JVLoginKeychain> keychain;
};

} // namespace

TEST_F(BLELocalEncryptionTest, KeepsDictionariesAndDoublesSealed)
{
    Value dict = Value::dict({ { "devId", "ble-dev-1" }, { "time", 1700000000 } });
    // A missing entry reads as an empty value, and as 0 for a double.
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutData("cache"), Value()) << "nothing stored";
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble("time"), 0);
    ASSERT_TRUE(JVBLELocalEncryption::saveLocalEncryptionUserDefalutData(dict, "cache"));
    ASSERT_TRUE(JVBLELocalEncryption::saveLocalEncryptionUserDefalutDouble(42.5, "time"));
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutData("cache"), dict);
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble("time"), 42.5);

    Value stored = defaults->objectForKey("cache");
    ASSERT_TRUE(stored.isData());
    EXPECT_EQ(stringFromBytes(stored.dataValue()).find("ble-dev-1"), std::string::npos) << "no clear text";
    EXPECT_TRUE(keychain->dataForKey("jv.ble.local", "seal-key")) << "the key lives in the keychain";

    EXPECT_FALSE(JVBLELocalEncryption::saveLocalEncryptionUserDefalutData(Value("text"), "other"));
    // A sealed entry of the wrong type also reads as 0, just like a missing one.
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble("cache"), 0) << "a dictionary is not a double";
}

TEST_F(BLELocalEncryptionTest, RefusesMovedDamagedOrForeignValues)
{
    ASSERT_TRUE(JVBLELocalEncryption::saveLocalEncryptionUserDefalutData(Value::dict({ { "a", 1 } }), "cache"));
    // The intact bytes are kept, to be stored again under another name and after the key is gone.
    Bytes sealed = defaults->objectForKey("cache").dataValue();
    defaults->setObject(Value(sealed), "moved");
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutData("moved"), Value()) << "bound to its key";
    Bytes damaged = sealed;
    // One flipped bit is enough for the whole value to be refused; no partly changed dictionary
    // comes back.
    damaged[damaged.size() / 2] ^= 1;
    defaults->setObject(Value(damaged), "cache");
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutData("cache"), Value());
    defaults->setObject(Value("plain"), "cache");
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutData("cache"), Value());

    // Another installation's key cannot open it.
    defaults->setObject(Value(sealed), "cache");
    // The bytes and the name are right again here, so the missing key alone explains the refusal.
    ASSERT_TRUE(keychain->removeDataForKey("jv.ble.local", "seal-key"));
    EXPECT_EQ(JVBLELocalEncryption::getLocalEncryptionUserDefalutData("cache"), Value());
}
