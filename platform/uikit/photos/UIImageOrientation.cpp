/*
 * Finds the Exif orientation in JPEG bytes and, as a separate step, redraws a picture upright. The
 * search walks the JPEG segments to the Exif one, then the first directory of the TIFF block
 * inside it, and falls back to Up when it finds no usable tag. The redraw expresses the
 * orientation as an affine transform and draws the stored pixels through it into a new bitmap.
 */
#include "platform/uikit/photos/UIImageOrientation.h"

#include <cstdint>
#include <cstring>

#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/CGContext.h"

namespace {

// Reads integers in the byte order the TIFF block declares: bytes 01 12 give 0x0112 big-endian and
// 0x1201 little-endian. It checks no bounds and only refers to the bytes, so callers test the
// range first and keep them alive.
struct Reader {
    const Bytes& b;
    bool bigEndian;
    std::uint16_t u16(std::size_t at) const
    {
        return bigEndian ? std::uint16_t(b[at] << 8 | b[at + 1]) : std::uint16_t(b[at] | b[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        return bigEndian ? std::uint32_t(u16(at)) << 16 | u16(at + 2) : std::uint32_t(u16(at + 2)) << 16 | u16(at);
    }
};

// Exif's 1...8 in the platform's numbering.
UIImageOrientation fromExif(std::uint16_t value)
{
    // The two numberings differ, so a cast would not do: Exif 6 is Right, which is 3 in the enum.
    // 0 and values above 8 count as Up.
    switch (value) {
    case 2: return UIImageOrientation::UpMirrored;
    case 3: return UIImageOrientation::Down;
    case 4: return UIImageOrientation::DownMirrored;
    case 5: return UIImageOrientation::LeftMirrored;
    case 6: return UIImageOrientation::Right;
    case 7: return UIImageOrientation::RightMirrored;
    case 8: return UIImageOrientation::Left;
    default: return UIImageOrientation::Up;
    }
}

// The orientation tag of the TIFF block at [start, end).
UIImageOrientation fromTiff(const Bytes& b, std::size_t start, std::size_t end)
{
    if (end - start < 8)
        return UIImageOrientation::Up;
    bool big = b[start] == 'M' && b[start + 1] == 'M';
    if (!big && !(b[start] == 'I' && b[start + 1] == 'I'))
        return UIImageOrientation::Up;
    Reader r { b, big };
    // TIFF offsets count from the start of the block, not of the file. The first comparison below
    // catches a sum that wrapped.
    std::size_t ifd = start + r.u32(start + 4);
    if (ifd < start || ifd + 2 > end)
        return UIImageOrientation::Up;
    std::size_t count = r.u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        // A directory is a 2-byte count followed by 12-byte entries: tag, type, value count, then
        // the value at byte 8. The count comes from the file, so the end is checked for each
        // entry.
        std::size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > end)
            break;
        // 0x0112 is the orientation tag and type 3 a 16-bit number, which sits in the first two
        // bytes of the value field in either byte order.
        if (r.u16(entry) == 0x0112 && r.u16(entry + 2) == 3)
            return fromExif(r.u16(entry + 8));
    }
    return UIImageOrientation::Up;
}

} // namespace

UIImageOrientation UIImageOrientationOfJPEG(const Bytes& b)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return UIImageOrientation::Up;
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        std::uint8_t marker = b[at + 1];
        if (marker == 0xDA || marker == 0xD9) // the picture data starts: no more headers
            break;
        // The length includes its own 2 bytes but not the 2 of the marker. A segment at 2 with
        // length 16 has its body at 6 and the next segment at 20.
        std::size_t length = std::size_t(b[at + 2] << 8 | b[at + 3]);
        if (length < 2 || at + 2 + length > b.size())
            break;
        std::size_t body = at + 4;
        // Other data can use the same marker, hence the signature test. A length of 8 covers the
        // length field and the 6 signature bytes, which also keeps start from passing end in
        // fromTiff().
        if (marker == 0xE1 && length >= 8 && std::memcmp(&b[body], "Exif\0\0", 6) == 0)
            return fromTiff(b, body + 6, at + 2 + length);
        at += 2 + length;
    }
    return UIImageOrientation::Up;
}

UIImagePtr UIImageByFixingOrientation(const UIImagePtr& image, UIImageOrientation orientation)
{
    if (!image || orientation == UIImageOrientation::Up)
        return image;
    double w = image->pixelWidth(), h = image->pixelHeight();
    // Where a stored pixel (x, y) lands: x' = a x + c y + tx, y' = b x + d y + ty.
    CGAffineTransform t;
    bool quarter = false;
    // The translation moves the turned picture back into positive coordinates. For Right, x' = h -
    // y and y' = x: the stored bottom left corner (0, h) lands at (0, 0), and a 4 × 3 bitmap
    // becomes 3 × 4.
    switch (orientation) {
    case UIImageOrientation::Up: break;
    case UIImageOrientation::UpMirrored: t = { -1, 0, 0, 1, w, 0 }; break;
    case UIImageOrientation::Down: t = { -1, 0, 0, -1, w, h }; break;
    case UIImageOrientation::DownMirrored: t = { 1, 0, 0, -1, 0, h }; break;
    case UIImageOrientation::Right: t = { 0, 1, -1, 0, h, 0 }, quarter = true; break;
    case UIImageOrientation::Left: t = { 0, -1, 1, 0, 0, w }, quarter = true; break;
    case UIImageOrientation::LeftMirrored: t = { 0, 1, 1, 0, 0, 0 }, quarter = true; break;
    case UIImageOrientation::RightMirrored: t = { 0, -1, -1, 0, h, w }, quarter = true; break;
    }
    CGSize size = quarter ? CGSize { h, w } : CGSize { w, h };
    auto ctx = CGContext::bitmap(size, 1, false);
    // Without a context the caller gets the picture as stored, not null.
    if (!ctx)
        return image;
    // Must precede the drawing it applies to. The rectangle below keeps the stored width and
    // height, since the transform does the exchange.
    ctx->concatCTM(t);
    ctx->drawImage(CGRect::make(0, 0, w, h), *image);
    return ctx->makeImage();
}
