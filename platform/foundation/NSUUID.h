#pragma once
// NSUUID: a 128-bit identifier. NSUUID() is a new random (version 4) one;
// UUIDString() writes it the platform's way, upper-case 8-4-4-4-12.
//
//   std::string requestId = NSUUID().UUIDString();
//   auto parsed = NSUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NSUUID {
public:
    using Bytes16 = std::array<std::uint8_t, 16>;

    // A new random version-4 UUID from the kernel's random source.
    NSUUID();
    explicit NSUUID(const Bytes16& bytes) : m_bytes(bytes) {}
    static NSUUID UUID() { return NSUUID(); }

    // Accepts upper or lower case hex in the 8-4-4-4-12 form only; nullopt
    // for anything else.
    static std::optional<NSUUID> fromString(std::string_view text);
    static bool isValidUUIDString(std::string_view text) { return fromString(text).has_value(); }

    std::string UUIDString() const;
    const Bytes16& bytes() const { return m_bytes; }
    // 4 for random UUIDs.
    int version() const { return m_bytes[6] >> 4; }

    auto operator<=>(const NSUUID&) const = default;

private:
    Bytes16 m_bytes {};
};
