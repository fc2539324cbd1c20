#include "sdk/activator/JVQRConfigPayload.h"

#include "platform/foundation/Value.h"
#include "sdk/activator/JVRegisterString.h"

std::string JVQRConfigPayload::text(const std::string& ssid, const std::string& password,
    const std::string& registerString)
{
    return Value::dict({ { "s", ssid }, { "p", password }, { "t", registerString } }).toJSON();
}

std::optional<JVQRConfigPayload> JVQRConfigPayload::parse(std::string_view text)
{
    auto json = Value::fromJSON(text);
    if (!json || !json->isDictionary() || !(*json)["s"].isString() || !(*json)["p"].isString()
        || !(*json)["t"].isString())
        return std::nullopt;
    JVQRConfigPayload payload { (*json)["s"].stringValue(), (*json)["p"].stringValue(), (*json)["t"].stringValue() };
    if (payload.ssid.empty() || payload.ssid.size() > 32 || payload.password.size() > 64
        || !JVRegisterString::parse(payload.registerString))
        return std::nullopt;
    return payload;
}
