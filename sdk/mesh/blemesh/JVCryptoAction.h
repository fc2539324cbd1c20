#pragma once
// JVCryptoAction: the proprietary mesh's link cipher and the constructions
// on it: the login's pairing proof and session key, packet encryption with
// a short MIC, network-info blocks and the login random.
//
// The block cipher E(key, block) is AES-128 with both inputs and the
// output byte-reversed: out = rev(AES(rev(key), rev(block))). Everything
// here uses it in the encrypt direction only. Mesh names and passwords are
// their UTF-8 bytes zero-padded to 16; a longer text is refused (false).
//
//   std::array<std::uint8_t, 16> proof;
//   JVCryptoAction::encryptPair("Net", password, random8, proof.data());
//   JVCryptoAction::encryptionPpacket(key, iv, mic, 2, payload, 15);
//
// The random source is OpenSSL's generator, never a seeded rand().
//
// Thread-safety: no state between calls; call from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

using JVMeshBlock = std::array<std::uint8_t, 16>;

// out may be the same memory as block.
void aes_att_encryption(const std::uint8_t* key, const std::uint8_t* block, std::uint8_t* out);

class JVCryptoAction {
public:
    // Fills n bytes with random values 0-254 (255 never occurs).
    static bool getRandPro(std::uint8_t* buffer, std::size_t n);

    // result = Prand[0..7] + E(Prand[0..7] + 8 zeros, N xor P)[0..7]; true
    // when the 16 bytes at `prand` equal the result.
    static bool encryptPair(std::string_view name, std::string_view password, const std::uint8_t* prand,
        std::uint8_t* result);
    // result = E(N xor P, Prandm[0..7] + Prands[0..7]).
    static bool getSectionKey(std::string_view name, std::string_view password, const std::uint8_t* prandm,
        const std::uint8_t* prands, std::uint8_t* result);

    // Writes micLen MIC bytes and encrypts the n payload bytes in place.
    static bool encryptionPpacket(const std::uint8_t* key, const std::uint8_t* iv, std::uint8_t* mic,
        std::size_t micLen, std::uint8_t* payload, std::size_t n);
    // Decrypts in place; true when the MIC matches (the payload stays
    // decrypted either way).
    static bool decryptionPpacket(const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* mic,
        std::size_t micLen, std::uint8_t* payload, std::size_t n);

    // out (17 bytes) = opcode, E(key, text padded to 16).
    static bool getNetworkInfo(std::uint8_t* out, std::uint8_t opcode, std::string_view text, const std::uint8_t* key);
    static bool getNetworkInfoByte(std::uint8_t* out, std::uint8_t opcode, const std::uint8_t* block,
        const std::uint8_t* key);

    // The text as its 16-byte block; nullopt when it is longer than 16.
    static std::optional<JVMeshBlock> padded(std::string_view text);
};
