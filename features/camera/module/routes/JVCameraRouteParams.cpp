/*
 * Checks untrusted route parameters and copies them into plain structs. Three small checkers, id,
 * wholeNumber and text, return nullopt for a value of the wrong form, and the route functions
 * combine them so that one bad required value refuses the route.
 */
#include "features/camera/module/routes/JVCameraRouteParams.h"

#include <charconv>
#include <cmath>

#include "uikit/video/JVPlayableAddress.h"

std::optional<std::string> JVCameraRouteParams::id(const Value& value)
{
    if (!value.isString())
        return std::nullopt;
    const std::string& s = value.stringValue();
    if (s.empty() || s.size() > 64)
        return std::nullopt;
    // unsigned char matters: a negative char passed to isalnum is undefined behaviour.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != ':')
            return std::nullopt;
    return s;
}

std::optional<std::int64_t> JVCameraRouteParams::wholeNumber(const Value& value)
{
    if (value.isNumber()) {
        double d = value.doubleValue();
        // NaN, infinities and fractions fail. The limit lies just below 2^53 (about 9.007e15),
        // where doubles still hold each whole number exactly.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return value.intValue();
    }
    if (!value.isString())
        return std::nullopt;
    const std::string& s = value.stringValue();
    std::int64_t n = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text has to be consumed: "-12" passes, while "12a", " 12", "+12" and numbers
    // beyond 64 bits fail.
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return n;
}

std::optional<std::string> JVCameraRouteParams::text(const Value& value)
{
    if (!value.isString())
        return std::nullopt;
    const std::string& s = value.stringValue();
    if (s.empty() || s.size() > 256)
        return std::nullopt;
    // Bytes from 0x80 up pass, so UTF-8 text is accepted; the 256 limit counts bytes, not
    // characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
    return s;
}

std::optional<JVCameraRouteParams::VideoCall> JVCameraRouteParams::videoCall(const Value& params)
{
    auto devId = id(params["devId"]);
    auto time = wholeNumber(params["time"]);
    if (!devId || !time || *time == 0)
        return std::nullopt;
    return VideoCall { *devId, *time };
}

std::optional<std::int64_t> JVCameraRouteParams::multiCameraHomeId(const Value& params)
{
    return wholeNumber(params["homeId"]);
}

std::optional<JVCameraRouteParams::MediaPlay> JVCameraRouteParams::mediaPlay(const Value& params)
{
    auto title = text(params["msgTitle"]);
    auto msgId = id(params["msgId"]);
    auto time = text(params["msgTime"]);
    auto type = wholeNumber(params["type"]);
    auto devId = id(params["devId"]);
    const Value& url = params["mediaUrl"];
    if (!title || !msgId || !time || !type || !devId || !url.isString() || !JVPlayableAddress::isPlayable(url.stringValue()))
        return std::nullopt;
    MediaPlay media { *title, *msgId, *time, url.stringValue(), *devId, *type, false };
    // Optional, unlike the six above: a missing or malformed "showDelete" leaves the button hidden
    // and does not fail the route.
    if (auto remove = wholeNumber(params["showDelete"]))
        media.showDelete = *remove != 0;
    return media;
}
