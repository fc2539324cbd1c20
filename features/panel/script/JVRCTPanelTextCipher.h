#pragma once
// JVRCTPanelTextCipher: the main native module's text encryption with the
// device's local key (AES-128-ECB, PKCS #7, hex). The same key and cipher
// seal the LAN key negotiation, so the helper must not become an oracle a
// panel script can feed any bytes to: it takes and gives back only short
// printable text (what a panel sends a device, such as a lock's code),
// never the random bytes of protocol material.
//
//   auto hex = JVRCTPanelTextCipher::encrypt("1234", device->localKey());
//   auto text = JVRCTPanelTextCipher::decrypt(*hex, device->localKey());
//
// Thread rule: pure functions; any thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class JVRCTPanelTextCipher {
public:
    // Bytes of UTF-8 text, either way.
    static constexpr std::size_t kMaxTextBytes = 256;

    // Valid UTF-8 of at most kMaxTextBytes with no control characters but
    // tab, line feed and carriage return.
    static bool isPanelText(std::string_view text);
    // Nothing for an empty key or text that is not panel text.
    static std::optional<std::string> encrypt(std::string_view text, std::string_view key);
    // Nothing for an empty key, hex longer than panel text can seal to, or a
    // plaintext that is not panel text.
    static std::optional<std::string> decrypt(std::string_view hex, std::string_view key);
};
