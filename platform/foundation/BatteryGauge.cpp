/*
 * Looks through the power supply folder for the first usable system battery and reads its charge
 * and status from one-line files. Nothing is cached: level() and state() each search afresh, so a
 * changed root or battery shows at the next call.
 */
#include "platform/foundation/BatteryGauge.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace {

std::mutex g_lock;
std::filesystem::path g_root;

// A file that is missing or cannot be read gives an empty string, so a supply without a "scope"
// file still counts as the machine's.
std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

void BatteryGauge::setRoot(std::filesystem::path root)
{
    std::lock_guard lock(g_lock);
    g_root = std::move(root);
}

namespace {

// The machine's battery and its charge in per cent; nothing without one.
struct MachineBattery {
    std::filesystem::path folder;
    int percent;
};

std::optional<MachineBattery> machineBattery()
{
    std::filesystem::path root;
    {
        // The root is copied under the lock, and the files are read after it is released.
        std::lock_guard lock(g_lock);
        root = g_root.empty() ? std::filesystem::path("/sys/class/power_supply") : g_root;
    }
    std::error_code ec;
    // Sorted, so "BAT0" counts before "BAT1" whatever order the folder lists.
    std::set<std::filesystem::path> supplies;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        supplies.insert(entry.path());
    for (const auto& supply : supplies) {
        // A mouse's or headset's battery ("scope" "Device") is not the machine's.
        if (firstLine(supply / "type") != "Battery" || firstLine(supply / "scope") == "Device")
            continue;
        std::string text = firstLine(supply / "capacity");
        try {
            std::size_t used = 0;
            // stoi throws on empty or non-numeric text; the catch then moves on to the next
            // supply.
            int percent = std::stoi(text, &used);
            if (used == 0)
                continue;
            // A reading outside the range is pulled in: 104 becomes 100.
            return MachineBattery { supply, std::clamp(percent, 0, 100) };
        } catch (const std::exception&) {
            continue;
        }
    }
    return std::nullopt;
}

} // namespace

double BatteryGauge::level()
{
    auto battery = machineBattery();
    return battery ? battery->percent / 100.0 : -1;
}

BatteryGauge::State BatteryGauge::state()
{
    auto battery = machineBattery();
    if (!battery)
        return State::Unknown;
    std::string status = firstLine(battery->folder / "status");
    if (status == "Charging")
        return State::Charging;
    if (status == "Full")
        return State::Full;
    if (status == "Discharging" || status == "Not charging")
        return State::Unplugged;
    // Reached for a missing status file or a text not listed above.
    return State::Unknown;
}
