#include "features/group/mesh/JVMeshGroupAnswers.h"

#include <cstdio>

namespace JVMeshGroupAnswers {

namespace {

std::optional<std::uint32_t> byteAt(std::string_view hex, std::size_t index)
{
    if (hex.size() < index + 2)
        return std::nullopt;
    return hexValue(hex.substr(index, 2));
}

} // namespace

std::optional<std::uint32_t> hexValue(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'       ? c - 'a' + 10
            : c >= 'A' && c <= 'F'       ? c - 'A' + 10
                                         : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::optional<Verdict> judgeChangeFrame(std::string_view hex, std::uint32_t nodeAddress)
{
    if (hex.size() < 6 || hex.substr(4, 2) != "d4" || byteAt(hex, 0) != nodeAddress)
        return std::nullopt;
    if (hex.size() < 14)
        return Verdict { Kind::Undecided };
    auto marker = byteAt(hex, 10);
    auto status = byteAt(hex, 12);
    if (!marker || !status)
        return Verdict { Kind::Undecided };
    // Only the marked form reports success; an unmarked answer cannot
    // tell a refusal apart, so it is not taken for one that joined.
    if (*marker != 0xFF)
        return Verdict { Kind::Failed, 0 };
    if (*status == 0x01 || *status == 0xFF)
        return Verdict { Kind::Success };
    return Verdict { Kind::Failed, std::int64_t(*status) };
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> membershipFrame(std::string_view hex)
{
    if (hex.size() < 18 || hex.substr(4, 2) != "e1")
        return std::nullopt;
    auto nodeLow = byteAt(hex, 10), nodeHigh = byteAt(hex, 12);
    auto groupLow = byteAt(hex, 14), groupHigh = byteAt(hex, 16);
    if (!nodeLow || !nodeHigh || !groupLow || !groupHigh)
        return std::nullopt;
    std::uint32_t group = *groupLow | (*groupHigh << 8);
    if (group == 0)
        return std::nullopt;
    return std::pair { group, *nodeLow | (*nodeHigh << 8) };
}

int failureCode(std::int64_t reported)
{
    return reported == kStatusTwo || reported == kGroupTableFull ? int(reported) : kFailed;
}

std::uint32_t questionAddress(std::uint32_t group)
{
    return ((group & 0xFF) << 8) | ((group >> 8) & 0xFF);
}

std::string defaultGroupName(std::int64_t address, std::int64_t benchmark, bool sigMesh, const std::string& flag)
{
    std::int64_t n = address - benchmark + 1;
    if (sigMesh)
        return "BLE Mesh " + flag + std::to_string(n / 8);
    return flag + std::to_string(n);
}

std::string addressText(std::int64_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(address));
    return text;
}

bool sameLocalId(std::string_view a, std::string_view b)
{
    auto x = hexValue(a), y = hexValue(b);
    return x && y && *x == *y;
}

} // namespace JVMeshGroupAnswers
