#pragma once
// AESCipher: one-shot AES over libcrypto, the single worker behind the app's
// and the SDK's AES helpers.
//
// The key is cut or zero-filled to the requested key length, so callers may
// pass keys of any size (a 10-byte key acts as that key plus six zero
// bytes). CBC without an IV uses sixteen zero bytes.
//
//   AESCipher::Options o { AESCipher::Operation::Encrypt, AESCipher::Mode::ECB, true, 16 };
//   std::optional<Bytes> c = AESCipher::run(o, plain, key);   // nullopt on failure
//
// Thread-safety: stateless; safe from any thread.

#include <cstddef>
#include <optional>

#include "platform/foundation/Bytes.h"

class AESCipher {
public:
    enum class Operation { Encrypt, Decrypt };
    enum class Mode { ECB, CBC };

    struct Options {
        Operation operation { Operation::Encrypt };
        Mode mode { Mode::ECB };
        bool pkcs7Padding { true };
        // 16, 24 or 32; anything else fails.
        std::size_t keyLength { 16 };
        // CBC only. Absent or empty means sixteen zero bytes; any length but
        // 16 otherwise fails rather than reading a short buffer.
        std::optional<Bytes> iv;
    };

    // The exact bytes produced, or nullopt when the key length is not an AES
    // size, unpadded input is not whole blocks, or the padding does not check.
    static std::optional<Bytes> run(const Options& options, const Bytes& data, const Bytes& key);

    static constexpr std::size_t kBlockSize = 16;
};
