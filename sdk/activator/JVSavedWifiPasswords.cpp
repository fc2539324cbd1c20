#include "sdk/activator/JVSavedWifiPasswords.h"

#include <mutex>

#include "foundation/crypto/JVInstallKey.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr const char* kSavedWifiLabel = "jv/wifi/passwords/v1";
constexpr std::string_view kSavedWifiPrefix = "jvs1:";

std::mutex& savedWifiLock()
{
    static std::mutex lock;
    return lock;
}

std::string& savedWifiKeyDirectory()
{
    static std::string directory;
    return directory;
}

std::optional<Bytes> savedWifiKey()
{
    std::string directory;
    {
        std::lock_guard guard(savedWifiLock());
        directory = savedWifiKeyDirectory();
    }
    auto key = JVInstallKey::keyNamed(JVSavedWifiPasswords::kInstallKeyName, directory);
    if (!key)
        return std::nullopt;
    return *key;
}

Value savedWifiDictionary()
{
    Value stored = JVSLKVOperator::objectValueForKey_objectClass(JVSavedWifiPasswords::kStoreKey, "NSDictionary");
    return stored.isDictionary() ? stored : Value::dict();
}

std::optional<std::string> savedWifiOpen(const Bytes& key, const std::string& ssid, const Value& entry)
{
    std::string text = entry.stringValue();
    if (!text.starts_with(kSavedWifiPrefix))
        return std::nullopt;
    auto sealed = hexDecode(std::string_view(text).substr(kSavedWifiPrefix.size()));
    if (!sealed)
        return std::nullopt;
    auto plain = JVCoreCrypto::open(key, {}, kSavedWifiLabel, bytesFromString(ssid), *sealed);
    if (!plain)
        return std::nullopt;
    return stringFromBytes(*plain);
}

bool savedWifiWrite(const Bytes& key, const std::string& ssid, const std::string& password)
{
    Value dictionary = savedWifiDictionary();
    Bytes sealed = JVCoreCrypto::seal(key, {}, kSavedWifiLabel, bytesFromString(ssid), bytesFromString(password));
    dictionary.set(ssid, std::string(kSavedWifiPrefix) + hexEncode(sealed));
    return JVSLKVOperator::setObjectValue(dictionary, JVSavedWifiPasswords::kStoreKey);
}

} // namespace

void JVSavedWifiPasswords::setKeyDirectory(std::string directory)
{
    std::lock_guard guard(savedWifiLock());
    savedWifiKeyDirectory() = std::move(directory);
}

std::optional<std::string> JVSavedWifiPasswords::passwordFor(const std::string& ssid)
{
    if (ssid.empty())
        return std::nullopt;
    Value entry = savedWifiDictionary()[ssid];
    if (!entry.isString())
        return std::nullopt;
    auto key = savedWifiKey();
    if (!key)
        return std::nullopt;
    return savedWifiOpen(*key, ssid, entry);
}

bool JVSavedWifiPasswords::saveAfterRun(const std::string& ssid, const std::string& password)
{
    if (ssid.empty())
        return false;
    auto key = savedWifiKey();
    return key && savedWifiWrite(*key, ssid, password);
}

bool JVSavedWifiPasswords::saveIfChanged(const std::string& ssid, const std::string& password)
{
    if (ssid.empty() || password.empty())
        return false;
    if (passwordFor(ssid) == password)
        return false;
    auto key = savedWifiKey();
    return key && savedWifiWrite(*key, ssid, password);
}
