/*
 * Decides whether a touch hits the button by reading the alpha of the mask pixel under it.
 * jv_hitMaskData has bitMapOfImage draw the mask once and keeps the bytes; pointInside scales the
 * touch into mask pixels and looks it up there.
 */
#include "modulekit/tabbar/JVTabBarCustomButton.h"

#include <cmath>

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(JVTabBarCustomButton);

const std::optional<Bytes>& JVTabBarCustomButton::jv_hitMaskData() const
{
    if (!m_hitMaskData)
        m_hitMaskData = bitMapOfImage(m_hitMask);
    return m_hitMaskData;
}

std::optional<Bytes> JVTabBarCustomButton::bitMapOfImage(const UIImagePtr& image)
{
    if (!image)
        return std::nullopt;
    CGSize size = image->size();
    int width = int(std::floor(size.width));
    int height = int(std::floor(size.height));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // One pixel per point, whatever the image's own scale.
    auto context = CGContext::bitmap({ double(width), double(height) }, 1.0);
    if (!context)
        return std::nullopt;
    context->drawImage(CGRect::make(0, 0, width, height), *image);
    auto drawn = context->makeImage();
    if (!drawn)
        return std::nullopt;
    Bytes bytes(std::size_t(width) * std::size_t(height) * 4);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = drawn->pixelAt(x, y);
            std::uint32_t a = argb >> 24;
            // Adding 127 rounds to the nearest value: a colour of 200 at alpha 128 gives 25727 /
            // 255, stored as 100.
            auto premultiplied = [a](std::uint32_t c) { return std::uint8_t((c * a + 127) / 255); };
            bytes[at++] = std::uint8_t(a);
            bytes[at++] = premultiplied((argb >> 16) & 0xFF);
            bytes[at++] = premultiplied((argb >> 8) & 0xFF);
            bytes[at++] = premultiplied(argb & 0xFF);
        }
    return bytes;
}

bool JVTabBarCustomButton::pointInside(CGPoint point, const UIEvent* event) const
{
    if (!UIButton::pointInside(point, event))
        return false;
    if (!m_hitMask)
        return true;
    // The left and top edges always take the touch.
    if (!(point.x * point.y > 0))
        return true;
    double frameWidth = frame().width();
    if (frameWidth <= 0)
        return true;
    double maskWidth = m_hitMask->size().width;
    // One factor from the widths serves both axes. A mask 128 wide on a button 64 wide gives 2, so
    // touch (10, 5) reads column 20, row 10, at byte (128 * 10 + 20) * 4 = 5200.
    double scale = maskWidth / frameWidth;
    double row = std::floor(point.y * scale);
    double column = std::floor(point.x * scale);
    const auto& data = jv_hitMaskData();
    if (!data)
        return false;
    // This is the pixel's alpha byte. The division below truncates, so alpha 254 gives 0 and
    // misses.
    double offset = std::floor(maskWidth * row * 4 + column * 4);
    if (offset < 0 || offset >= double(data->size()))
        return false;
    // Only fully opaque pixels hit.
    return int((*data)[std::size_t(offset)] / 255.0) > 0;
}
