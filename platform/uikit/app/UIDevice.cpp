/*
 * Answers for the phone's version, orientation and battery from one shared object. Orientation is
 * plain state in memory that setOrientation() and turnDevice() change by different rules. The
 * battery is read from the supply folder's files at each question, and nothing is cached between
 * calls. A question that cannot be answered gives Unknown or -1, not an error.
 */
#include "platform/uikit/app/UIDevice.h"

#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

JV_REGISTER_CLASS(UIDevice);

std::shared_ptr<UIDevice> UIDevice::currentDevice()
{
    // Allocated and never freed, so the device still answers while other statics are being
    // destroyed at exit.
    static auto& device = *new auto(std::make_shared<UIDevice>());
    return device;
}

double UIDevice::systemVersionNumber() const
{
    // "10.3.1" reads as 10.3, as a decimal scan of the text would.
    return std::strtod(m_systemVersion.c_str(), nullptr);
}

void UIDevice::setOrientation(long orientation)
{
    if (!m_takesOrientation)
        return;
    // Counts each order taken, even one with a number out of range. Order 3 sets both
    // orientations, 5 (face up) leaves the interface as it was, and 9 makes the device Unknown. No
    // notification is posted from here.
    ++m_setCount;
    m_orientation = (orientation >= 0 && orientation <= 6) ? static_cast<UIDeviceOrientation>(orientation) : UIDeviceOrientation::Unknown;
    if (orientation >= 1 && orientation <= 4)
        m_interfaceOrientation = static_cast<UIInterfaceOrientation>(orientation);
}

void UIDevice::turnDevice(UIDeviceOrientation orientation)
{
    m_orientation = orientation;
    NSNotificationCenter::defaultCenter().post(UIDeviceOrientationDidChangeNotification);
}

namespace {

constexpr const char* kSystemPowerSupplies = "/sys/class/power_supply";

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The folder of the machine's first battery, if it has one.
std::optional<std::filesystem::path> batteryFolder(const std::string& supplies)
{
    std::error_code error;
    // The error code keeps a missing folder from throwing.
    std::filesystem::directory_iterator it(supplies.empty() ? kSystemPowerSupplies : supplies, error);
    if (error)
        return std::nullopt;
    std::vector<std::filesystem::path> batteries;
    for (const auto& entry : it)
        if (firstLine(entry.path() / "type") == "Battery")
            batteries.push_back(entry.path());
    if (batteries.empty())
        return std::nullopt;
    // Directory order is unspecified, so sorting makes the same battery first each time.
    std::sort(batteries.begin(), batteries.end());
    return batteries.front();
}

} // namespace

UIDeviceBatteryState UIDevice::batteryState() const
{
    if (!m_batteryMonitoring)
        return UIDeviceBatteryState::Unknown;
    auto folder = batteryFolder(m_powerSupplies);
    if (!folder)
        return UIDeviceBatteryState::Unknown;
    std::string status = firstLine(*folder / "status");
    if (status == "Charging")
        return UIDeviceBatteryState::Charging;
    if (status == "Full")
        return UIDeviceBatteryState::Full;
    if (status == "Discharging" || status == "Not charging")
        return UIDeviceBatteryState::Unplugged;
    return UIDeviceBatteryState::Unknown;
}

float UIDevice::batteryLevel() const
{
    if (!m_batteryMonitoring)
        return -1;
    auto folder = batteryFolder(m_powerSupplies);
    if (!folder)
        return -1;
    std::string capacity = firstLine(*folder / "capacity");
    char* end = nullptr;
    long percent = std::strtol(capacity.c_str(), &end, 10);
    // The whole line must be a number from 0 to 100: "87" gives 0.87, while "87%" leaves the
    // percent sign unread and gives -1.
    if (capacity.empty() || *end != '\0' || percent < 0 || percent > 100)
        return -1;
    return float(percent) / 100.0f;
}

void UIDevice::reset()
{
    m_systemVersion = "16.0";
    m_orientation = UIDeviceOrientation::Portrait;
    m_interfaceOrientation = UIInterfaceOrientation::Portrait;
    m_setCount = 0;
    m_takesOrientation = true;
    m_batteryMonitoring = false;
    m_powerSupplies.clear();
}
