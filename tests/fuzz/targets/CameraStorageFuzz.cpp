// A memory card's capacity as the camera reports it, "total|used|free" in
// KB: any text reads as three whole counts or as nothing, and the page's
// figures are plain gigabytes whose free one is the camera's own.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <regex>

#include "features/camera/settings/pages/JarvoSmartCameraSDCardSettingViewController.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {
// The whole count a part names, when it names one at all.
std::optional<std::uint64_t> count(const std::string& part)
{
    if (part.empty())
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : part) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        if (n > (std::uint64_t(INT64_MAX) - std::uint64_t(c - '0')) / 10)
            return std::nullopt;
        n = n * 10 + std::uint64_t(c - '0');
    }
    return n;
}
} // namespace

int cameraSDCapacity(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Value info = JarvoSmartCameraStorage::capacityOf(Value(text));
    JV_FUZZ_CHECK(info.isDictionary());
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        auto bar = text.find('|', at);
        parts.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
    bool readable = parts.size() == 3 && count(parts[0]) && count(parts[1]) && count(parts[2]);
    JV_FUZZ_CHECK(info.count() == (readable ? 3u : 0u));
    if (readable) {
        JV_FUZZ_CHECK(std::uint64_t(info["totalSpace"].intValue()) == *count(parts[0]));
        JV_FUZZ_CHECK(std::uint64_t(info["usedSpace"].intValue()) == *count(parts[1]));
        JV_FUZZ_CHECK(std::uint64_t(info["freeSpace"].intValue()) == *count(parts[2]));
    }
    auto texts = JarvoSmartCameraSDCardSettingViewController::capacityTexts(info);
    static const std::regex figure("[0-9]{1,14}\\.[0-9]{2}G");
    for (const auto* t : { &texts.total, &texts.used, &texts.free })
        JV_FUZZ_CHECK(std::regex_match(*t, figure));
    if (readable) {
        char free[40];
        std::snprintf(free, sizeof free, "%.2fG", double(*count(parts[2])) / 1024.0 / 1024.0);
        JV_FUZZ_CHECK(texts.free == free);
    } else {
        JV_FUZZ_CHECK(texts.total == "0.00G" && texts.used == "0.00G" && texts.free == "0.00G");
    }
    return 0;
}

} // namespace jvfuzz
