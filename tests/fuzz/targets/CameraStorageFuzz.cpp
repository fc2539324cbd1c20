// A memory card's capacity as the camera reports it, "total|used|free" in
// KB: any text reads as three whole counts or as nothing, and the page's
// figures are plain gigabytes whose free one is the total less the used.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
        // What is left is the total less the used, as the two rows read,
        // never below nothing; the camera's own free figure is not shown.
        auto figure = [](const std::string& t) { return std::strtold(t.c_str(), nullptr); };
        long double left = std::max<long double>(0, figure(texts.total) - figure(texts.used));
        JV_FUZZ_CHECK(std::fabs(figure(texts.free) - left) < 0.011L);
    } else {
        JV_FUZZ_CHECK(texts.total == "0.00G" && texts.used == "0.00G" && texts.free == "0.00G");
    }
    return 0;
}

} // namespace jvfuzz
