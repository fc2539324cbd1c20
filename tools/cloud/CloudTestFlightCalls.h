#pragma once
// CloudTestFlightCalls: the local cloud's public betas (docs/protocols.md,
// section 37.5). A beta is open for one app id and one app version and
// has the address where testers join.
//
//   "jarvo.m.app.test.flight" 1.0   {"appId": integer, "version": text}
//                                   -> {"isFlight": bool, "flightUrl": text}
//
// Tests and the demo open betas with openBeta().
//
// Thread-safety: one lock over the betas.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class LocalCloud;

class CloudTestFlightCalls {
public:
    static std::shared_ptr<CloudTestFlightCalls> registerInto(LocalCloud& cloud);
    // An empty address closes the beta.
    void openBeta(std::int64_t appId, const std::string& version, const std::string& flightUrl);
    std::string flightUrl(std::int64_t appId, const std::string& version) const;

private:
    mutable std::mutex m_lock;
    std::map<std::pair<std::int64_t, std::string>, std::string> m_betas;
};
