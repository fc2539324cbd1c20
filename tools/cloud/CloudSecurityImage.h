#pragma once
// CloudSecurityImage: the app's security image ("t_s.bmp"), a small
// 24-bit Windows bitmap whose first pixel bytes hold the security record:
// "JVSI", version 1, the app key, the 32-byte image secret and a check of
// SHA-256's first 8 bytes.
//
// The cloud chooses the image secret when it registers an app key and hands
// out the image; the app ships it in its bundle.
//
//   Bytes bmp = CloudSecurityImage::make("appkey123", CloudCrypto::randomBytes(32));
//   std::optional<Bytes> secret = CloudSecurityImage::read(bmp, "appkey123");
//
// Thread-safety: stateless; safe from any thread.

#include <optional>
#include <string_view>

#include "platform/foundation/Bytes.h"

class CloudSecurityImage {
public:
    // nullopt when the key is longer than 255 bytes or the secret is not 32.
    static std::optional<Bytes> make(std::string_view appKey, const Bytes& imageSecret);
    // The image secret, or nullopt when the file is no such image or names
    // another app key.
    static std::optional<Bytes> read(const Bytes& bmp, std::string_view appKey);
};
