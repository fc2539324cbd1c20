#pragma once
// CamSimQRReader: what a factory-fresh camera makes of a picture held in
// front of its lens: the text of the QR code in it (OpenCV's WeChat reader),
// and whether that text is a Wi-Fi configuration (docs/protocols.md 30.10),
// checked from the protocol notes alone.
//
//   auto text = CamSimQRReader::readFile("/tmp/screen.png");   // error: no picture, no code
//   auto config = CamSimQRReader::configuration(*text);        // nullopt: no configuration
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSError.h"

class CamSimQRReader {
public:
    struct Configuration {
        std::string ssid;
        std::string password;
        std::string registerString;
    };

    // The code's text; errors: 1 the file is no picture, 2 it shows no code.
    static Result<std::string> readFile(const std::string& path);
    // Refuses what lacks the prefix, other JSON, an SSID of 0 or more than
    // 32 bytes, a password past 64 or a register string that is not 14
    // letters and digits.
    static std::optional<Configuration> configuration(std::string_view text);
};
