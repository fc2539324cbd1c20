#pragma once
// JVQRConfigPayload: the text of the QR code the phone shows a camera
// device in QR mode (docs/protocols.md 30.10): the Wi-Fi name, password
// and register string. It is shown on the screen only while the run lasts.
//
//   std::string text = JVQRConfigPayload::text(ssid, password, registerString);
//   auto parsed = JVQRConfigPayload::parse(text);   // nullopt unless well formed
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

struct JVQRConfigPayload {
    std::string ssid;
    std::string password;
    std::string registerString;

    static std::string text(const std::string& ssid, const std::string& password, const std::string& registerString);
    // Refuses texts that are not that JSON object alone, with other JSON, with an SSID of 0
    // or more than 32 bytes, a password past 64 or a register string that
    // is not 14 letters and digits.
    static std::optional<JVQRConfigPayload> parse(std::string_view text);
};
