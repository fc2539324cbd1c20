#pragma once
// JVSDKRSAImpl: the device SDK's RSA over key text (bare base64, or PEM when
// the configuration says the text has a header).
//
// Each call parses its key into memory for that call alone, so calls from
// several threads never disturb each other. Data longer than one block goes
// block by block; decryption returns every block's plaintext whole.
//
//   auto c = JVSDKRSAImpl::jvsdk_encryptData(bytesFromString(md5Hex), cloudKey,
//                                            JVSDKRSAConfig::defaultConfig());

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/crypto/JVRSAKey.h"
#include "foundation/crypto/JVSDKRSAConfig.h"
#include "platform/foundation/Bytes.h"

class JVSDKRSAImpl {
public:
    using KeyPairHandler = std::function<void(std::shared_ptr<JVRSAKey> publicKey, std::shared_ptr<JVRSAKey> privateKey)>;

    // nullopt when the data or key text is empty, the configuration is
    // missing, the key does not parse, or a block fails.
    static std::optional<Bytes> jvsdk_encryptData(
        const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config);
    static std::optional<Bytes> jvsdk_decryptData(
        const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config);

    // Calls `keyPair` with (public, private), or two nulls on failure.
    static void jvsdk_generateKeyPairWithSize(std::int64_t size, const KeyPairHandler& keyPair);
};
