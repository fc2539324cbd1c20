/*
 * Finds QR codes and barcodes in a picture with zbar. greyPicture() cuts out the wanted area as
 * 8-bit grey and remembers where it lay; read() scans those values and maps the positions back to
 * fractions of the whole picture. The split lets a caller prepare the pixels on one thread and
 * scan them on another. kSymbologies ties the platform's type names to zbar's and decides which
 * types can be asked for.
 */
#include "platform/media/AVCodeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <zbar.h>

#include "platform/foundation/Utf8.h"

// zbar's C interface lives in its namespace when compiled as C++.
using namespace zbar;

namespace {

struct Symbology {
    std::string_view type;
    zbar_symbol_type_t zbar;
};

constexpr Symbology kSymbologies[] = {
    { AVMetadataObjectTypeQRCode, ZBAR_QRCODE },
    { AVMetadataObjectTypeEAN13Code, ZBAR_EAN13 },
    { AVMetadataObjectTypeEAN8Code, ZBAR_EAN8 },
    { AVMetadataObjectTypeCode128Code, ZBAR_CODE128 },
};

// Gives an empty view for a symbol the table does not list; read() skips such symbols.
std::string_view typeOf(zbar_symbol_type_t symbol)
{
    for (const auto& s : kSymbologies)
        if (s.zbar == symbol)
            return s.type;
    return {};
}

} // namespace

bool AVCodeReader::isKnownType(std::string_view type)
{
    return std::any_of(std::begin(kSymbologies), std::end(kSymbologies), [&](const Symbology& s) { return s.type == type; });
}

AVCodeReader::GreyPicture AVCodeReader::greyPicture(const UIImage& picture, CGRect area)
{
    GreyPicture grey;
    int width = picture.pixelWidth(), height = picture.pixelHeight();
    if (width <= 0 || height <= 0)
        return grey;
    // NaN and infinity count as 0, so an infinite width gives an empty area.
    auto clamp01 = [](double v) { return std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0); };
    // Starts round down and ends round up, so partly covered pixels are kept: x 0.25 and width 0.5
    // of 101 pixels run from 25 to 76, which is 51 wide.
    int x0 = int(std::floor(clamp01(area.origin.x) * width));
    int y0 = int(std::floor(clamp01(area.origin.y) * height));
    int x1 = int(std::ceil(clamp01(area.origin.x + area.size.width) * width));
    int y1 = int(std::ceil(clamp01(area.origin.y + area.size.height) * height));
    int w = x1 - x0, h = y1 - y0;
    grey.pictureWidth = width;
    grey.pictureHeight = height;
    if (w <= 0 || h <= 0)
        return grey;
    grey.width = w, grey.height = h, grey.left = x0, grey.top = y0;
    // Grey values over white, as a camera sees a printed code.
    grey.values.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = picture.pixelAt(x0 + x, y0 + y);
            double a = (p >> 24) / 255.0;
            double luma = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            // Opaque black gives 0, a fully transparent pixel 255, and black at alpha 128 gives
            // 127.
            grey.values[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint8_t(std::lround(luma * a + 255 * (1 - a)));
        }
    return grey;
}

std::vector<AVMetadataMachineReadableCodeObject> AVCodeReader::read(const UIImage& picture,
    const std::vector<std::string>& types, CGRect area)
{
    if (types.empty())
        return {};
    return read(greyPicture(picture, area), types);
}

std::vector<AVMetadataMachineReadableCodeObject> AVCodeReader::read(const GreyPicture& grey, const std::vector<std::string>& types)
{
    std::vector<AVMetadataMachineReadableCodeObject> found;
    int w = grey.width, h = grey.height;
    // The scan covers w * h bytes, so a buffer of any other size is turned away.
    if (w <= 0 || h <= 0 || types.empty() || grey.values.size() != std::size_t(w) * std::size_t(h))
        return found;
    int x0 = grey.left, y0 = grey.top, width = grey.pictureWidth, height = grey.pictureHeight;

    // Each call makes its own scanner, so reads on several threads share no scanner state.
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // zbar starts with symbologies enabled, so all are switched off before the asked ones are
    // switched on.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const auto& s : kSymbologies)
        if (std::find(types.begin(), types.end(), s.type) != types.end())
            zbar_image_scanner_set_config(scanner, s.zbar, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(w), unsigned(h));
    zbar_image_set_data(image, grey.values.data(), grey.values.size(), nullptr);
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol)) {
            std::string_view type = typeOf(zbar_symbol_get_type(symbol));
            if (type.empty() || std::find(types.begin(), types.end(), type) == types.end())
                continue;
            // Text and position are copied out here, because the symbols go away with the image.
            AVMetadataMachineReadableCodeObject code;
            code.type = std::string(type);
            std::string data(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
            // Bytes that are not valid UTF-8 leave stringValue as constructed; the code is still
            // reported.
            if (isValidUTF8(data))
                code.stringValue = std::move(data);
            unsigned points = zbar_symbol_get_loc_size(symbol);
            if (points > 0) {
                // The box starts inside out, so that the points themselves set its limits.
                double minX = w, minY = h, maxX = 0, maxY = 0;
                for (unsigned i = 0; i < points; ++i) {
                    double px = zbar_symbol_get_loc_x(symbol, i), py = zbar_symbol_get_loc_y(symbol, i);
                    minX = std::min(minX, px), maxX = std::max(maxX, px);
                    minY = std::min(minY, py), maxY = std::max(maxY, py);
                }
                // Turns crop pixels into picture fractions: with left 100, minX 20 and maxX 120 in
                // a picture 400 wide, x is 0.3 and the width 0.25.
                code.bounds = CGRect { (x0 + minX) / width, (y0 + minY) / height, (maxX - minX) / width, (maxY - minY) / height };
            }
            found.push_back(std::move(code));
        }
    }
    // The values belong to `grey`; zbar frees nothing of them.
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}
