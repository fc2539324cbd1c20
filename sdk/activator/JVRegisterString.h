#pragma once
// JVRegisterString: the text that carries a pairing token to a device: the
// account's 2-character region, the cloud's 8-character token and its
// 4-character secret, run together (14 characters, letters and digits).
// The secret proves to the cloud that the device heard the app, so the
// text is a secret as a whole and never reaches a log line.
//
//   auto parts = JVRegisterString::parse(text);     // nullopt unless well formed
//   std::string token = JVRegisterString::tokenOf(text);   // "" unless 14 long
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

struct JVRegisterString {
    static constexpr std::size_t kLength = 14;

    std::string region;
    std::string token;
    std::string secret;

    std::string text() const { return region + token + secret; }

    // Only 14 ASCII letters and digits parse.
    static std::optional<JVRegisterString> parse(std::string_view text);
    // Characters 2 to 9, as the poll takes them; "" for any other length.
    static std::string tokenOf(std::string_view text);
    // The three parts of a token answer ({"region", "token", "secret"});
    // nullopt when they do not make a well-formed text.
    static std::optional<JVRegisterString> fromParts(std::string region, std::string token, std::string secret);
};
