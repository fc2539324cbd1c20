/*
 * Turns a password, a local key, a transaction ID and random bytes into the fields of an encrypted
 * request. The key is derived from the transaction ID, so the ID that is sent must be the one the
 * key was made with. The IV text and key come first, and the cipher step checks the length of both
 * before it uses them.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiCrypto.h"

#include <cmath>

#include "foundation/crypto/JVAESImpl.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"

namespace {

constexpr std::int64_t kWifiHmacSha256 = 3;
constexpr std::size_t kWifiKeyBytes = 16;
constexpr std::size_t kWifiIvRandomBytes = 8;

} // namespace

std::string JarvoSmartCameraSwitchWifiCrypto::createTransactionID(const std::string& devId, std::int64_t milliseconds)
{
    return jv_md5String(devId + std::to_string(milliseconds));
}

std::int64_t JarvoSmartCameraSwitchWifiCrypto::nowMilliseconds()
{
    // Rounds down to whole milliseconds: 12.3456 s gives 12345.
    return std::int64_t(std::floor(Clock::current().wallNow() * 1000.0));
}

Bytes JarvoSmartCameraSwitchWifiCrypto::AES_SecretKey(const std::string& localKey, const std::string& transactionId)
{
    // The text comes first and the key second; swapping them gives another digest, and so another
    // AES key.
    return clipDataTo128bit(jv_hmacWithKey(transactionId, localKey, kWifiHmacSha256));
}

Bytes JarvoSmartCameraSwitchWifiCrypto::clipDataTo128bit(Bytes data)
{
    // A shorter input comes back as it is, without padding; aesCryptoPassword then refuses it by
    // its size.
    if (data.size() > kWifiKeyBytes)
        data.resize(kWifiKeyBytes);
    return data;
}

std::optional<std::string> JarvoSmartCameraSwitchWifiCrypto::AES_IV(const Bytes& random)
{
    // Must come before the copy, which would otherwise read past the end of a short buffer.
    if (random.size() < kWifiIvRandomBytes)
        return std::nullopt;
    return hexEncode(Bytes(random.begin(), random.begin() + kWifiIvRandomBytes));
}

bool JarvoSmartCameraSwitchWifiCrypto::usesCBC(const std::optional<std::string>& version)
{
    return !version || *version == "1" || *version == "2";
}

std::optional<std::string> JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword(const std::string& password,
    const Bytes& key, const std::string& ivText, const std::optional<std::string>& version)
{
    if (key.size() != kWifiKeyBytes || ivText.size() != 2 * kWifiIvRandomBytes)
        return std::nullopt;
    auto config = JVAESConfig::default128Config();
    if (usesCBC(version)) {
        config->setMode(JVAESConfig::kModeCBC);
        config->setCBCIV(Bytes(ivText.begin(), ivText.end()));
    } else {
        config->setMode(JVAESConfig::kModeECB);
    }
    auto cipher = JVAESImpl::encryptData_keyData_config(Bytes(password.begin(), password.end()), key, config);
    if (!cipher)
        return std::nullopt;
    return base64Encode(*cipher);
}
