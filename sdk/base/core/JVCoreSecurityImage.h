#pragma once
// The security image: a 24-bit bitmap whose pixel array opens with the
// record that carries the app key and the image secret the cloud issued for
// it (docs/protocols.md, section 2.1). The picture around it is free.
//
//   Bytes bmp = JVCoreSecurityImage::makeImage("appkey123", secret);   // tools, tests
//   auto secret = JVCoreSecurityImage::imageSecret(bmp, "appkey123");  // nullopt when it does not fit
//
// Thread-safety: stateless; safe from any thread.

#include <optional>
#include <string_view>

#include "platform/foundation/Bytes.h"

class JVCoreSecurityImage {
public:
    static constexpr std::size_t kSecretLength = 32;

    // The image secret when the file is a bitmap holding a sound record for
    // this app key; nullopt otherwise.
    static std::optional<Bytes> imageSecret(const Bytes& file, std::string_view appKey);
    // A bitmap of at least `width` x `height` pixels holding the record; the
    // rest of the pixels form a quiet gradient. Empty when the app key is
    // longer than 255 bytes or the secret is not 32 bytes.
    static Bytes makeImage(std::string_view appKey, const Bytes& secret, std::uint32_t width = 32,
        std::uint32_t height = 32);
};
