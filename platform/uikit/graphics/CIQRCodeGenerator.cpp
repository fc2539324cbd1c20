/*
 * Encodes the stored message with libqrencode and paints the resulting modules into a bitmap
 * context, whose snapshot is the output. Nothing is cached, so each outputImage call encodes again
 * from the current message and level.
 */
#include "platform/uikit/graphics/CIQRCodeGenerator.h"

#include <qrencode.h>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(CIQRCodeGenerator);

namespace {

QRecLevel levelOf(const std::string& level)
{
    if (level == "L")
        return QR_ECLEVEL_L;
    if (level == "Q")
        return QR_ECLEVEL_Q;
    if (level == "H")
        return QR_ECLEVEL_H;
    return QR_ECLEVEL_M;
}

constexpr int kQuietZone = 1;

} // namespace

void CIQRCodeGenerator::setDefaults()
{
    m_message.clear();
    m_level = "M";
}

std::shared_ptr<UIImage> CIQRCodeGenerator::outputImage() const
{
    if (m_message.empty())
        return nullptr;
    // Version 0 lets the library choose the smallest symbol that holds the message at this level;
    // null means it could not encode it.
    QRcode* code = QRcode_encodeData(int(m_message.size()), reinterpret_cast<const unsigned char*>(m_message.data()), 0,
        levelOf(m_level));
    if (!code)
        return nullptr;
    int side = code->width + 2 * kQuietZone;
    auto ctx = CGContext::bitmap({ double(side), double(side) }, 1.0, true);
    std::shared_ptr<UIImage> image;
    if (ctx) {
        ctx->setShouldAntialias(false);
        ctx->setFillColor(UIColor::whiteColor());
        ctx->fillRect(CGRectMake(0, 0, side, side));
        ctx->setFillColor(UIColor::blackColor());
        // Only the lowest bit of a module's byte says black. The smallest symbol, 21 modules wide,
        // gives a 23-pixel image.
        for (int y = 0; y < code->width; ++y)
            for (int x = 0; x < code->width; ++x)
                if (code->data[y * code->width + x] & 1)
                    ctx->fillRect(CGRectMake(x + kQuietZone, y + kQuietZone, 1, 1));
        image = ctx->makeImage();
    }
    QRcode_free(code);
    return image;
}
