#pragma once
// JarvoSmartCore: the one holder of the app's credentials (app key, app
// secret, bundle identifier and the security image's secret) and the maker
// of the MQTT login credentials. The signature, data key and log data
// (JVCoreHttpsSign), the MQTT envelope (JVCoreMQModel) and LAN frames
// (JVCoreLanModel) all draw their key material from it; docs/protocols.md
// fixes every byte.
//
//   JarvoSmartCore::setBundleId("com.kalvor.smart");
//   JarvoSmartCore::setAppKey("appkey", "secret", bundle->pathForResource("t_s", "bmp"));
//   std::string user = JarvoSmartCore::mqttUserName(appKey, secret, ecode, partner, sid);
//
// Nothing here ever logs a secret.
//
// Thread-safety: every call is safe from any thread.

#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

class JarvoSmartCore {
public:
    static void setBundleId(std::string bundleId);
    static std::string bundleId();
    // Reads the security image at `imagePath`. An image that is missing or
    // does not hold a record for this app key leaves the image secret at 32
    // zero bytes, so the cloud refuses the signatures.
    static void setAppKey(std::string appKey, std::string secretKey, const std::string& imagePath);
    // The same with the image file's bytes (tools and tests).
    static void setAppKey_imageData(std::string appKey, std::string secretKey, const Bytes& imageData);
    static std::string appKey();
    static bool hasImageSecret();

    // K_app of the given key and secret under the current image secret and
    // bundle identifier.
    static Bytes appKeyMaterial(std::string_view appKey, std::string_view secretKey);
    // K_app of the credentials set with setAppKey().
    static Bytes appKeyMaterial();

    static std::string mqttUserName(std::string_view appKey, std::string_view secretKey, std::string_view ecode,
        std::string_view partnerIdentity, std::string_view sid);
    static std::string mqttPassword(std::string_view appKey, std::string_view secretKey, std::string_view ecode,
        std::string_view partnerIdentity, std::string_view sid);

    // Forgets every credential (tests, a second start with other keys).
    static void reset();
};
