#pragma once
// The station storage pages' decisions apart from their views: the kind
// names from the kinds bit set (bit 0 SD card, bit 1 hard disk), the
// options of the kind selector, which one is ticked and what a pick
// writes, and the capacity figures in gigabytes.
//
// Thread-safety: pure functions.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace JVBaseStationStorageRules {

// The localisation key of a storage kind: 1 SD card, 2 hard disk, else none.
std::string kindKey(std::uint64_t kind);
// The kind the station records to, as far as it supports it.
std::uint64_t currentKind(std::uint64_t supported, std::uint64_t current);

struct Choice {
    std::vector<std::uint64_t> kinds; // the options, in order
    std::optional<std::size_t> selected;
};
Choice choice(std::uint64_t supported, std::int64_t current);
// The "current_storage" value a pick of option `index` writes.
std::uint64_t valueForPick(std::uint64_t supported, std::size_t index);

// Total, used and free of a {"totalSpace", "usedSpace", "freeSpace"}
// dictionary in kilobytes, each "%.2fG". Free is the station's own figure,
// never more than what the total leaves; a missing figure reads 0, and a
// total of 0 shows 0.00G throughout.
std::array<std::string, 3> capacityTexts(const Value& info);

} // namespace JVBaseStationStorageRules
