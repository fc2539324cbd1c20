/*
 * Seals small values as JSON text and keeps them in the user defaults, with the sealing key in the
 * keychain. The public calls convert between values and text, while localSave and localRead do the
 * sealing and storing. Both fetch the current stores through localCurrent, so a change made by
 * setStores applies from the next call.
 */
#include "sdk/ble/kit/JVBLELocalEncryption.h"

#include <mutex>

#include <openssl/rand.h>

#include "sdk/base/core/JVCoreCrypto.h"

namespace {

// This service name and the label below go into each seal, so changing either makes values already
// stored unreadable.
constexpr const char* kLocalService = "jv.ble.local";
constexpr const char* kLocalKeyName = "seal-key";
constexpr const char* kLocalLabel = "jv/ble/local/v1";

struct LocalStores {
    std::mutex lock;
    std::shared_ptr<NSUserDefaults> defaults;
    std::shared_ptr<JVLoginKeychain> keychain;
};

// Allocated once and never destroyed, so it can still be used while other statics are torn down at
// exit.
LocalStores& localStores()
{
    static LocalStores& stores = *new LocalStores();
    return stores;
}

// Hands out shared pointers, so a call under way keeps its stores when setStores swaps them. Empty
// slots are filled with the program's own here, which is how nullptr restores them.
std::pair<std::shared_ptr<NSUserDefaults>, std::shared_ptr<JVLoginKeychain>> localCurrent()
{
    auto& s = localStores();
    std::lock_guard guard(s.lock);
    if (!s.defaults)
        s.defaults = NSUserDefaults::standardUserDefaults();
    if (!s.keychain)
        s.keychain = std::make_shared<JVLoginKeychain>();
    return { s.defaults, s.keychain };
}

// The installation's key: made once, kept in the keychain.
std::optional<Bytes> localSealKey(JVLoginKeychain& keychain, bool create)
{
    // Held over both lookup and creation; otherwise two first saves could each make a key, and the
    // value sealed under the overwritten one would no longer open.
    static std::mutex making;
    std::lock_guard guard(making);
    if (auto key = keychain.dataForKey(kLocalService, kLocalKeyName); key && key->size() == 32)
        return key;
    if (!create)
        return std::nullopt;
    Bytes key(32);
    // The key is returned only once the keychain has taken it, since nothing sealed under an
    // unsaved key could be opened later.
    if (RAND_bytes(key.data(), int(key.size())) != 1 || !keychain.setData(key, kLocalService, kLocalKeyName))
        return std::nullopt;
    return key;
}

bool localSave(const std::string& text, const std::string& key)
{
    auto [defaults, keychain] = localCurrent();
    auto sealKey = localSealKey(*keychain, true);
    if (!sealKey || key.empty())
        return false;
    Bytes sealed = JVCoreCrypto::seal(*sealKey, bytesFromString(kLocalService), kLocalLabel, bytesFromString(key),
        bytesFromString(text));
    return !sealed.empty() && defaults->setObject(Value(sealed), key);
}

std::optional<std::string> localRead(const std::string& key)
{
    auto [defaults, keychain] = localCurrent();
    Value stored = defaults->objectForKey(key);
    // Reading never makes a key: a new one could not open what is already stored.
    auto sealKey = localSealKey(*keychain, false);
    if (!stored.isData() || !sealKey)
        return std::nullopt;
    auto plain = JVCoreCrypto::open(*sealKey, bytesFromString(kLocalService), kLocalLabel, bytesFromString(key),
        stored.dataValue());
    if (!plain)
        return std::nullopt;
    return stringFromBytes(*plain);
}

} // namespace

void JVBLELocalEncryption::setStores(std::shared_ptr<NSUserDefaults> defaults, std::shared_ptr<JVLoginKeychain> keychain)
{
    auto& s = localStores();
    std::lock_guard guard(s.lock);
    s.defaults = std::move(defaults);
    s.keychain = std::move(keychain);
}

bool JVBLELocalEncryption::saveLocalEncryptionUserDefalutData(const Value& dictionary, const std::string& key)
{
    return dictionary.isDictionary() && localSave(dictionary.toJSON(), key);
}

Value JVBLELocalEncryption::getLocalEncryptionUserDefalutData(const std::string& key)
{
    auto text = localRead(key);
    if (!text)
        return {};
    auto value = Value::fromJSON(*text);
    return value && value->isDictionary() ? *value : Value();
}

// The number is wrapped in a dictionary, so 21.5 is stored as the sealed text of {"v": 21.5}.
bool JVBLELocalEncryption::saveLocalEncryptionUserDefalutDouble(double value, const std::string& key)
{
    return localSave(Value::dict({ { "v", value } }).toJSON(), key);
}

// A stored 0 and a missing or unusable value look the same to the caller.
double JVBLELocalEncryption::getLocalEncryptionUserDefalutDouble(const std::string& key)
{
    auto text = localRead(key);
    if (!text)
        return 0;
    auto value = Value::fromJSON(*text);
    return value && (*value)["v"].isNumber() ? (*value)["v"].doubleValue() : 0;
}
