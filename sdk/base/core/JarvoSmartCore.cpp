#include "sdk/base/core/JarvoSmartCore.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreSecurityImage.h"

namespace {

struct CoreState {
    std::mutex lock;
    std::string bundleId;
    std::string appKey;
    std::string secretKey;
    Bytes imageSecret = Bytes(JVCoreSecurityImage::kSecretLength, 0);
    bool hasImageSecret { false };
    // The last K_app made; signing asks for the same pair on every request.
    std::string cachedKey;
    std::string cachedSecret;
    Bytes cachedMaterial;
};

CoreState& state()
{
    static CoreState& s = *new CoreState();
    return s;
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes deriveAppKeyMaterial(const Bytes& imageSecret, std::string_view bundleId, std::string_view appKey,
    std::string_view secretKey)
{
    Bytes info = bytesFromString("jv/app/v1");
    info.push_back(0);
    JVCoreCrypto::append(info, appKey);
    info.push_back(0);
    JVCoreCrypto::append(info, bundleId);
    return JVCoreCrypto::hkdf(bytesFromString(secretKey), imageSecret, info, 32);
}

} // namespace

void JarvoSmartCore::setBundleId(std::string bundleId)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    s.bundleId = std::move(bundleId);
    s.cachedMaterial.clear();
}

std::string JarvoSmartCore::bundleId()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.bundleId;
}

void JarvoSmartCore::setAppKey(std::string appKey, std::string secretKey, const std::string& imagePath)
{
    setAppKey_imageData(std::move(appKey), std::move(secretKey), readFile(imagePath));
}

void JarvoSmartCore::setAppKey_imageData(std::string appKey, std::string secretKey, const Bytes& imageData)
{
    std::optional<Bytes> secret = JVCoreSecurityImage::imageSecret(imageData, appKey);
    auto& s = state();
    std::lock_guard lock(s.lock);
    s.appKey = std::move(appKey);
    s.secretKey = std::move(secretKey);
    s.hasImageSecret = secret.has_value();
    s.imageSecret = secret.value_or(Bytes(JVCoreSecurityImage::kSecretLength, 0));
    s.cachedMaterial.clear();
}

std::string JarvoSmartCore::appKey()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.appKey;
}

bool JarvoSmartCore::hasImageSecret()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    return s.hasImageSecret;
}

Bytes JarvoSmartCore::appKeyMaterial(std::string_view appKey, std::string_view secretKey)
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    if (!s.cachedMaterial.empty() && s.cachedKey == appKey && s.cachedSecret == secretKey)
        return s.cachedMaterial;
    s.cachedKey = appKey;
    s.cachedSecret = secretKey;
    s.cachedMaterial = deriveAppKeyMaterial(s.imageSecret, s.bundleId, appKey, secretKey);
    return s.cachedMaterial;
}

Bytes JarvoSmartCore::appKeyMaterial()
{
    std::string key;
    std::string secret;
    {
        auto& s = state();
        std::lock_guard lock(s.lock);
        key = s.appKey;
        secret = s.secretKey;
    }
    return appKeyMaterial(key, secret);
}

std::string JarvoSmartCore::mqttUserName(std::string_view appKey, std::string_view, std::string_view,
    std::string_view, std::string_view sid)
{
    std::string digest = hexEncode(JVCoreCrypto::sha256(bytesFromString(sid)));
    return "jv1_" + std::string(appKey) + "_" + digest.substr(0, 32);
}

std::string JarvoSmartCore::mqttPassword(std::string_view appKey, std::string_view secretKey, std::string_view ecode,
    std::string_view partnerIdentity, std::string_view sid)
{
    Bytes info = bytesFromString("jv/mqtt/v1");
    info.push_back(0);
    JVCoreCrypto::append(info, ecode);
    Bytes key = JVCoreCrypto::hkdf(appKeyMaterial(appKey, secretKey), bytesFromString(sid), info, 32);
    Bytes message = bytesFromString("jv/mqtt/password/v1");
    message.push_back(0);
    JVCoreCrypto::append(message, mqttUserName(appKey, secretKey, ecode, partnerIdentity, sid));
    message.push_back(0);
    JVCoreCrypto::append(message, partnerIdentity);
    return hexEncode(JVCoreCrypto::hmacSHA256(key, message));
}

void JarvoSmartCore::reset()
{
    auto& s = state();
    std::lock_guard lock(s.lock);
    s.bundleId.clear();
    s.appKey.clear();
    s.secretKey.clear();
    s.imageSecret = Bytes(JVCoreSecurityImage::kSecretLength, 0);
    s.hasImageSecret = false;
    s.cachedMaterial.clear();
}
