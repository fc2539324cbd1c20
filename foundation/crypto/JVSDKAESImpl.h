#pragma once
// JVSDKAESImpl: the device SDK's AES in its three fixed modes.
//
//   mode 0: AES-128-ECB, PKCS #7   (cloud parameters, Bluetooth, LAN channel)
//   mode 1: AES-128-ECB, no padding (whole 16-byte blocks only)
//   mode 2: AES-256-CBC, PKCS #7, zero IV (what the SDK persists)
//   any other mode fails.
//
// The key is cut or zero-filled to the mode's key length.
//
//   auto c = JVSDKAESImpl::jvsdk_encryptData(frame, sessionKey, 0);
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"

class JVSDKAESImpl {
public:
    static constexpr std::int64_t kModeAES128 = 0;
    static constexpr std::int64_t kModeAES128NoPadding = 1;
    static constexpr std::int64_t kModeAES256CBC = 2;

    static std::optional<Bytes> jvsdk_encryptData(const Bytes& data, const Bytes& keyData, std::int64_t keySize);
    static std::optional<Bytes> jvsdk_decryptData(const Bytes& data, const Bytes& keyData, std::int64_t keySize);
};
