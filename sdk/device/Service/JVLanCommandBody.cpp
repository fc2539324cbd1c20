#include "sdk/device/Service/JVLanCommandBody.h"

#include <cstdlib>

namespace {

std::string secondsText(std::int64_t now)
{
    return std::to_string(now);
}

} // namespace

std::string JVLanCommandBody::versionText(const std::string& broadcastVersion)
{
    if (!broadcastVersion.empty() && (broadcastVersion[0] == 'v' || broadcastVersion[0] == 'V'))
        return broadcastVersion.substr(1);
    return broadcastVersion;
}

double JVLanCommandBody::versionOf(const std::string& text)
{
    std::string version = versionText(text);
    char* end = nullptr;
    double value = std::strtod(version.c_str(), &end);
    return end == version.c_str() ? 0 : value;
}

Value JVLanCommandBody::deviceBody(double lpv, const std::string& devId, const Value& dps, const std::string& uid,
    std::int64_t now, const Counters& counters)
{
    if (lpv >= 3.4)
        return Value::dict({ { "devId", devId }, { "dps", dps } });
    if (lpv >= 3.2) {
        auto [s, o] = counters ? counters() : std::pair<std::int64_t, std::int64_t> { 0, 0 };
        return Value::dict({ { "t", secondsText(now) }, { "s", s }, { "o", o }, { "uid", uid }, { "devId", devId },
            { "dps", dps }, { "expire", secondsText(now + kCommandLifeSeconds) } });
    }
    if (lpv == 3.1)
        return Value::dict({ { "t", secondsText(now) }, { "uid", uid }, { "devId", devId }, { "dps", dps },
            { "expire", secondsText(now + kCommandLifeSeconds) } });
    return Value::dict({ { "uid", uid }, { "devId", devId }, { "dps", dps } });
}

Value JVLanCommandBody::subDeviceBody(double parentLpv, std::uint64_t kind, const std::string& parentId,
    const std::string& nodeId, const Value& dps, const std::string& uid, std::int64_t now)
{
    // From 3.4 on the wrapper carries the time and the expiry.
    if (kind != 8) {
        if (parentLpv >= 3.4)
            return Value::dict({ { "cid", nodeId }, { "ctype", 0 }, { "dps", dps } });
        return Value::dict({ { "cid", nodeId }, { "ctype", 0 }, { "dps", dps }, { "t", secondsText(now) },
            { "expire", secondsText(now + kCommandLifeSeconds) } });
    }
    if (parentLpv >= 3.4)
        return Value::dict({ { "devId", parentId }, { "dps", dps } });
    return Value::dict({ { "t", secondsText(now) }, { "uid", uid }, { "devId", parentId }, { "dps", dps },
        { "expire", secondsText(now + kCommandLifeSeconds) } });
}

Value JVLanCommandBody::wrapProtocol5(const Value& body, std::int64_t now, std::int64_t s, std::int64_t o)
{
    return Value::dict(
        { { "protocol", 5 }, { "t", now }, { "s", s }, { "o", o }, { "data", body }, { "expire", now + kCommandLifeSeconds } });
}
