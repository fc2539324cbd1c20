#include "tools/camsim/CamSimQRReader.h"

#include <algorithm>
#include <cctype>

#include <opencv2/imgproc.hpp>
#include <opencv2/wechat_qrcode.hpp>

#include "platform/foundation/Value.h"
#include "tools/camsim/CamSimPictureCodec.h"

namespace {
constexpr const char* kReaderDomain = "CamSimQRReader";
} // namespace

Result<std::string> CamSimQRReader::readFile(const std::string& path)
{
    auto decoded = CamSimPictureCodec::decodeFile(path, 1);
    if (!decoded)
        return makeError(kReaderDomain, 1, "not a picture: " + path);
    cv::Mat picture(decoded->height, decoded->width, CV_8UC1, decoded->data.data());
    // A quiet margin, so a code drawn to the screen's edge is still found.
    cv::Mat framed;
    cv::copyMakeBorder(picture, framed, 16, 16, 16, 16, cv::BORDER_CONSTANT, cv::Scalar(255));
    // The system's OpenCV has no decoder behind cv::QRCodeDetector; the
    // WeChat reader brings its own (its detector without model files).
    cv::wechat_qrcode::WeChatQRCode reader;
    // It misses codes of few pixels a module: a lens nearer the screen sees them larger.
    for (int scale : { 1, 2, 3 }) {
        cv::Mat seen = framed;
        if (scale > 1)
            cv::resize(framed, seen, cv::Size(), scale, scale, cv::INTER_NEAREST);
        for (const auto& text : reader.detectAndDecode(seen))
            if (!text.empty())
                return text;
    }
    return makeError(kReaderDomain, 2, "no code in the picture");
}

std::optional<CamSimQRReader::Configuration> CamSimQRReader::configuration(std::string_view text)
{
    auto json = Value::fromJSON(text);
    if (!json || !json->isDictionary())
        return std::nullopt;
    const Value& s = (*json)["s"];
    const Value& p = (*json)["p"];
    const Value& t = (*json)["t"];
    if (!s.isString() || !p.isString() || !t.isString() || json->dictionaryValue().size() != 3)
        return std::nullopt;
    Configuration c { s.stringValue(), p.stringValue(), t.stringValue() };
    bool token = c.registerString.size() == 14
        && std::all_of(c.registerString.begin(), c.registerString.end(), [](unsigned char ch) { return std::isalnum(ch); });
    if (c.ssid.empty() || c.ssid.size() > 32 || c.password.size() > 64 || !token)
        return std::nullopt;
    return c;
}
