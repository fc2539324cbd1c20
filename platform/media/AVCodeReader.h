#pragma once
// AVCodeReader: finds machine-readable codes in a picture with zbar, the
// decoder behind the capture session's metadata output. Only the asked
// symbologies are looked for, and only inside the part of the picture
// the caller names, so a code beside the scanner's window is not read.
//
//   auto codes = AVCodeReader::read(*picture, { AVMetadataObjectTypeQRCode }, CGRect { 0.2, 0.2, 0.6, 0.6 });
//   if (!codes.empty() && codes[0].stringValue) use(*codes[0].stringValue);
//
// A code whose payload is not UTF-8 text comes back with no stringValue.
//
// Thread-safety: greyPicture() and read() of a UIImage on the thread that
// owns the picture (the main thread for the camera's); read() of a grey
// picture on any thread, each call with its own scanner.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIImage.h"

inline constexpr std::string_view AVMetadataObjectTypeQRCode = "org.iso.QRCode";
inline constexpr std::string_view AVMetadataObjectTypeEAN13Code = "org.gs1.EAN-13";
inline constexpr std::string_view AVMetadataObjectTypeEAN8Code = "org.gs1.EAN-8";
inline constexpr std::string_view AVMetadataObjectTypeCode128Code = "org.iso.Code128";

struct AVMetadataMachineReadableCodeObject {
    std::string type;
    // The payload as text; none when it is not UTF-8.
    std::optional<std::string> stringValue;
    // Where the code lies, normalised to the whole picture (0...1).
    CGRect bounds;
};

class AVCodeReader {
public:
    // The grey values of part of a picture, taken where the picture lives
    // (cairo surfaces are not shared across threads) and read anywhere.
    struct GreyPicture {
        std::vector<std::uint8_t> values;
        int width { 0 }, height { 0 };
        // Where the part lies in the whole picture, in pixels.
        int left { 0 }, top { 0 };
        int pictureWidth { 0 }, pictureHeight { 0 };
    };
    static GreyPicture greyPicture(const UIImage& picture, CGRect area = CGRect { 0, 0, 1, 1 });
    static std::vector<AVMetadataMachineReadableCodeObject> read(const GreyPicture& grey, const std::vector<std::string>& types);

    // `area` is normalised to the picture, (0, 0, 1, 1) the whole of it;
    // codes come in the decoder's order.
    static std::vector<AVMetadataMachineReadableCodeObject> read(const UIImage& picture,
        const std::vector<std::string>& types, CGRect area = CGRect { 0, 0, 1, 1 });
    // True when zbar knows the type.
    static bool isKnownType(std::string_view type);
};
