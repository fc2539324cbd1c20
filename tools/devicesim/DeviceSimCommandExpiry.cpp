#include "tools/devicesim/DeviceSimCommandExpiry.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/foundation/Dispatch.h"

namespace {

std::mutex& clockLock()
{
    static auto& lock = *new std::mutex();
    return lock;
}

std::string& clockFile()
{
    static auto& path = *new std::string();
    return path;
}

// Whole seconds, as an integer or as its digits.
std::optional<double> secondsOf(const Value& value)
{
    if (value.isInteger())
        return double(value.intValue());
    if (!value.isString())
        return std::nullopt;
    const std::string& text = value.stringValue();
    long long seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return double(seconds);
}

double clockFileSeconds()
{
    std::string path;
    {
        std::lock_guard guard(clockLock());
        path = clockFile();
    }
    if (path.empty())
        return 0;
    std::ifstream in(path);
    double seconds = 0;
    if (!(in >> seconds) || !std::isfinite(seconds))
        return 0;
    return seconds;
}

} // namespace

namespace DeviceSimCommandExpiry {

bool hasExpired(const Value& sent, const Value& expire, double deviceNow)
{
    auto t = secondsOf(sent);
    auto until = secondsOf(expire);
    if (!t || !until)
        return false;
    return std::abs(deviceNow - *t) <= kClockAgreementSeconds && deviceNow >= *until;
}

double deviceNow()
{
    return Clock::current().wallNow() + clockFileSeconds();
}

void setClockFile(const std::string& path)
{
    std::lock_guard guard(clockLock());
    clockFile() = path;
}

} // namespace DeviceSimCommandExpiry
