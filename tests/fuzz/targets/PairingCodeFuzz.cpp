// What the cellular and camera pairing steps read from outside: the code
// a scanned label's text carries (a GPRS label's URL, or the cloud's parse
// answer for an NB code), and the picture a camera hands the code scanner
// (decoded as PNG, JPEG or GIF, then read by zbar).

#include <cmath>
#include <string>

#include "features/pairing/flow/JVLinkModeCellularFactory.h"
#include "platform/foundation/Value.h"
#include "platform/media/AVCodeReader.h"
#include "platform/uikit/graphics/AnimatedImage.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/activator/JVAddDeviceService.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int deviceCode(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto code = JVAddDeviceService::gprsCodeFromQRCode(text)) {
        JV_FUZZ_CHECK(!code->empty());
        JV_FUZZ_CHECK(JVAddDeviceService::gprsCodeFromQRCode(text) == code);
    }
    auto answer = Value::fromJSON(text);
    if (!answer)
        return 0;
    if (auto code = JVLinkModeCellularFactory::nbCodeFromParseAnswer(*answer)) {
        // Only the bind action's own text id is taken.
        JV_FUZZ_CHECK(!code->empty());
        JV_FUZZ_CHECK((*answer)["actionName"].stringValue() == "device_net_conn_bind_nb");
        JV_FUZZ_CHECK((*answer)["actionData"]["id"].isString() && (*answer)["actionData"]["id"].stringValue() == *code);
    }
    return 0;
}

int scannedPicture(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    if (AnimatedImage::isGIF(bytes)) {
        if (auto gif = AnimatedImage::decodeGIF(bytes)) {
            const auto& all = **gif;
            JV_FUZZ_CHECK(all.frameCount() >= 1);
            double total = 0;
            for (std::size_t i = 0; i < all.frameCount(); ++i) {
                JV_FUZZ_CHECK(all.frameAt(i)->pixelWidth() == all.posterImage()->pixelWidth());
                JV_FUZZ_CHECK(all.frameAt(i)->pixelHeight() == all.posterImage()->pixelHeight());
                JV_FUZZ_CHECK(all.delayAt(i) > 0);
                total += all.delayAt(i);
            }
            JV_FUZZ_CHECK(std::abs(total - all.duration()) < 1e-6);
            JV_FUZZ_CHECK(all.frameIndexAtTime(total * 3.5) < all.frameCount());
            JV_FUZZ_CHECK(std::size_t(all.posterImage()->pixelWidth()) * std::size_t(all.posterImage()->pixelHeight())
                <= AnimatedImage::kMaxPixels);
        }
    }
    auto picture = UIImage::decode(bytes);
    if (!picture)
        return 0;
    // The scanner's own cost grows with the picture; bigger ones add nothing here.
    if (std::size_t((*picture)->pixelWidth()) * std::size_t((*picture)->pixelHeight()) > 512 * 512)
        return 0;
    for (const auto& code : AVCodeReader::read(**picture, { std::string(AVMetadataObjectTypeQRCode) }))
        JV_FUZZ_CHECK(code.stringValue.has_value());
    return 0;
}

} // namespace jvfuzz
