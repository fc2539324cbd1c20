/*
 * Turns a JSON list of cameras into checked profiles, and tells for a finished profile which
 * credential it has and which ids it goes by. listFromJSON() parses the text and hands the items
 * one by one to fromValue(), which copies the fields and then checks the result, so defaults are
 * checked along with given values. The first bad item ends the whole list with its error.
 * credential() and answersTo() only read the profile.
 */
#include "tools/camsim/CamSimProfile.h"

#include <algorithm>

#include <openssl/evp.h>

#include "platform/foundation/Hex.h"

namespace {
constexpr const char* kProfileDomain = "CamSimErrorDomain";
const char* const kKinds[] = { "standard", "ptz", "battery", "doorbell", "fisheye", "station", "classic" };
}

std::string CamSimProfile::credential() const
{
    std::string text = password + "||" + localKey;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Each byte gives two lower-case digits, high half first: 0xA7 becomes "a7". The 16 bytes of
    // an MD5 digest make 32 characters.
    for (unsigned i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

// Writes `channel` only on a match: 0 for the camera's own id, 1 to `channels` for a numbered
// channel.
bool CamSimProfile::answersTo(const std::string& cameraId, int& channel) const
{
    const std::string& own = p2pType == 4 ? devId : p2pId;
    if (cameraId == own) {
        channel = 0;
        return true;
    }
    // A channel is "<station>#<n>": the app names the station by its
    // device id, older callers by its P2P id.
    for (const std::string* station : { &own, &devId }) {
        // The size test must come before the look at '#': it keeps that index inside the string
        // and leaves at least one character behind it. A camera with one channel has no numbered
        // names.
        if (channels <= 1 || cameraId.size() <= station->size() + 1 || cameraId.compare(0, station->size(), *station) != 0
            || cameraId[station->size()] != '#')
            continue;
        int n = std::atoi(cameraId.c_str() + station->size() + 1);
        // The number is turned back into text because atoi is lenient: "02" and "2x" both give 2,
        // but neither equals "2", so both are refused.
        if (n >= 1 && n <= channels && cameraId.substr(station->size() + 1) == std::to_string(n)) {
            channel = n;
            return true;
        }
    }
    return false;
}

Result<CamSimProfile> CamSimProfile::fromValue(const Value& v)
{
    if (!v.isDictionary())
        return makeError(kProfileDomain, 1, "a camera profile is not a JSON object");
    CamSimProfile p;
    p.devId = v["devId"].stringValue();
    p.name = v["name"].stringValue();
    if (v.contains("kind"))
        p.kind = v["kind"].stringValue();
    p.p2pType = v.contains("p2pType") ? int(v["p2pType"].intValue()) : 2;
    p.p2pId = v["p2pId"].stringValue();
    p.password = v["password"].stringValue();
    p.localKey = v["localKey"].stringValue();
    p.productId = v["productId"].stringValue();
    if (v.contains("transports")) {
        // Once the key is present both defaults are dropped, so a list naming neither "udp" nor
        // "tcp" ends in error 5 below.
        p.udp = p.tcp = false;
        for (const auto& t : v["transports"].arrayValue()) {
            p.udp |= t.stringValue() == "udp";
            p.tcp |= t.stringValue() == "tcp";
        }
    }
    if (v.contains("channels"))
        p.channels = int(v["channels"].intValue());
    for (auto [key, field] : { std::pair { "width", &p.width }, { "height", &p.height }, { "fps", &p.fps } })
        if (v.contains(key))
            *field = int(v[key].intValue());
    for (auto [key, field] : { std::pair { "udpPort", &p.udpPort }, { "tcpPort", &p.tcpPort } }) {
        std::int64_t port = v[key].intValue();
        // Checked while still 64 bits wide: narrowed first, 65536 would become 0, which stands for
        // a free port.
        if (port < 0 || port > 65535)
            return makeError(kProfileDomain, 8, "camera " + p.devId + " has an impossible " + key);
        *field = std::uint16_t(port);
    }
    p.mqttUser = v["mqttUser"].stringValue();
    p.mqttPassword = v["mqttPassword"].stringValue();
    if (v["wifi"].isDictionary())
        p.wifi = v["wifi"];
    if (v["sleeper"].isDictionary())
        p.sleeper = v["sleeper"];
    if (v["classicPoints"].isDictionary() || v["classicPoints"].isArray()
        || (v["classicPoints"].isBool() && v["classicPoints"].boolValue()))
        p.classicPoints = v["classicPoints"];
    if (p.devId.empty() || p.devId.size() > 60)
        return makeError(kProfileDomain, 2, "a camera profile needs a devId of 1 to 60 characters");
    // Type 4 may leave p2pId empty because answersTo() matches it by devId.
    if (p.p2pType != 4 && (p.p2pId.empty() || p.p2pId.size() > 60))
        return makeError(kProfileDomain, 3, "camera " + p.devId + " needs a p2pId of 1 to 60 characters");
    if (std::find(std::begin(kKinds), std::end(kKinds), p.kind) == std::end(kKinds))
        return makeError(kProfileDomain, 4, "camera " + p.devId + " has the unknown kind \"" + p.kind + "\"");
    if (!p.udp && !p.tcp)
        return makeError(kProfileDomain, 5, "camera " + p.devId + " has no transport");
    // Both sides must be multiples of 4: 640 passes, 642 leaves 2 and is refused.
    if (p.width < 16 || p.height < 16 || p.width % 4 || p.height % 4 || p.width > 3840 || p.height > 2160
        || p.fps < 1 || p.fps > 30 || p.channels < 1 || p.channels > 16)
        return makeError(kProfileDomain, 6, "camera " + p.devId + " has an impossible picture size, rate or channel count");
    // The default of one channel fails here, so a station has to state its "channels".
    if (p.kind == "station" && (p.channels < 2 || p.channels > 4))
        return makeError(kProfileDomain, 6, "station " + p.devId + " has " + std::to_string(p.channels) + " channels, not 2 to 4");
    return p;
}

Result<std::vector<CamSimProfile>> CamSimProfile::listFromJSON(std::string_view text)
{
    auto parsed = Value::fromJSON(text);
    if (!parsed)
        return std::unexpected(parsed.error());
    if (!parsed->isArray())
        return makeError(kProfileDomain, 7, "the camera list is not a JSON array");
    // An empty array is no error and gives an empty list.
    std::vector<CamSimProfile> out;
    for (const auto& item : parsed->arrayValue()) {
        auto p = fromValue(item);
        if (!p)
            return std::unexpected(p.error());
        out.push_back(std::move(*p));
    }
    return out;
}
