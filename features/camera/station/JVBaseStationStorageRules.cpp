#include "features/camera/station/JVBaseStationStorageRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/helpers/JVFigureText.h"
#include "foundation/helpers/NSObjectJVConvert.h"

namespace JVBaseStationStorageRules {

namespace {
constexpr std::uint64_t kSDCard = 1;
constexpr std::uint64_t kHardDisk = 2;

std::uint64_t kilobytes(const Value& figure)
{
    std::int64_t n = jv_int(figure);
    return n > 0 ? std::uint64_t(n) : 0;
}

std::string gigabytes(std::uint64_t kb)
{
    // Single precision, each step on its own, as the figures were always shown.
    float g = float(kb) * (1.0f / 1024);
    g = g * (1.0f / 1024);
    char text[48];
    std::snprintf(text, sizeof text, "%.2fG", double(g));
    return text;
}
} // namespace

std::string kindKey(std::uint64_t kind)
{
    if (kind == kSDCard)
        return "ipc_bases_storage_sdcard";
    if (kind == kHardDisk)
        return "ipc_bases_storage_hdd";
    return "ipc_bases_storage_none";
}

std::uint64_t currentKind(std::uint64_t supported, std::uint64_t current) { return supported & current; }

Choice choice(std::uint64_t supported, std::int64_t current)
{
    switch (supported) {
    case 3: {
        Choice c { { kSDCard, kHardDisk }, std::nullopt };
        if (current == 1 || current == 2)
            c.selected = std::size_t(current - 1);
        return c;
    }
    case kHardDisk:
        return { { kHardDisk }, current == 2 ? std::optional<std::size_t>(0) : std::nullopt };
    case kSDCard:
        return { { kSDCard }, current == 1 ? std::optional<std::size_t>(0) : std::nullopt };
    default:
        return {};
    }
}

std::uint64_t valueForPick(std::uint64_t supported, std::size_t index)
{
    if (supported == kSDCard || supported == kHardDisk)
        return supported;
    return index + 1;
}

std::array<std::string, 3> capacityTexts(const Value& info)
{
    std::uint64_t total = kilobytes(info["totalSpace"]);
    std::uint64_t used = std::min(kilobytes(info["usedSpace"]), total);
    std::string totalText = gigabytes(total), usedText = gigabytes(used);
    return { totalText, usedText, jv_figure_left(totalText, usedText, "G") };
}

} // namespace JVBaseStationStorageRules
