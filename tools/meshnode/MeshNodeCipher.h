#pragma once
// The mesh's link cipher as a node uses it, from docs/protocols.md 41.2:
// E(key, block) = rev(AES(rev key, rev block)) and its inverse, the login
// proof and session key, and the packet seal and open.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace meshnode {

using Block = std::array<std::uint8_t, 16>;

Block encryptBlock(const Block& key, const Block& block);
Block decryptBlock(const Block& key, const Block& block);
std::optional<Block> textBlock(const std::string& text);
// random (8) then the first 8 bytes of E(random + zeros, N xor P).
Bytes proof(const std::string& name, const std::string& password, const Bytes& random);
Block sessionKey(const std::string& name, const std::string& password, const Bytes& phoneRandom, const Bytes& nodeRandom);
// Seals payload in place with a 2-byte MIC.
void seal(const Block& key, const std::uint8_t* iv, std::uint8_t* mic, std::uint8_t* payload, std::size_t n);
bool open(const Block& key, const std::uint8_t* iv, const std::uint8_t* mic, std::uint8_t* payload, std::size_t n);

}
