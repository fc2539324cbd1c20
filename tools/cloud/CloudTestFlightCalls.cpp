/*
 * Maps an app id and version to the address where a beta is joined, and answers the flight call
 * from that map. The registered handler holds only a weak pointer, so whoever calls registerInto()
 * must keep the result for the betas to be found.
 */
#include "tools/cloud/CloudTestFlightCalls.h"

#include "tools/cloud/LocalCloud.h"

std::shared_ptr<CloudTestFlightCalls> CloudTestFlightCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudTestFlightCalls>();
    std::weak_ptr<CloudTestFlightCalls> weak = self;
    cloud.registerApi("jarvo.m.app.test.flight", CloudApiEntry { { "1.0" }, false, [weak](CloudCallContext& call) {
        const Value& appId = call.params["appId"];
        const Value& version = call.params["version"];
        if (!appId.isInteger() || !version.isString() || version.stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "appId (integer) and version are needed");
        auto self = weak.lock();
        // Once the object is gone the answer is that of a closed beta: isFlight false, an empty
        // address.
        std::string url = self ? self->flightUrl(appId.intValue(), version.stringValue()) : std::string();
        return CloudReply::ok(Value::dict({ { "isFlight", !url.empty() }, { "flightUrl", url } }));
    } });
    return self;
}

void CloudTestFlightCalls::openBeta(std::int64_t appId, const std::string& version, const std::string& flightUrl)
{
    std::lock_guard lock(m_lock);
    if (flightUrl.empty())
        m_betas.erase({ appId, version });
    else
        m_betas[{ appId, version }] = flightUrl;
}

std::string CloudTestFlightCalls::flightUrl(std::int64_t appId, const std::string& version) const
{
    std::lock_guard lock(m_lock);
    auto it = m_betas.find({ appId, version });
    // Copied while the lock is held.
    return it == m_betas.end() ? std::string() : it->second;
}
