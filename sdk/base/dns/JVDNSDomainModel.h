#pragma once
// JVDNSDomainModel: one HTTP-DNS answer: a host's IPv4 addresses, how long
// they may be used, when they arrived and whether the host was degraded
// after a connection to one of them failed.
//
//   auto model = JVDNSDomainModel::fromValue(answer);   // {"Ips": [...], "ttl": 600}
//   model->setHost("api.kalvor.test");
//   if (model->isStale(now)) refresh();
//
// Only dotted IPv4 addresses are kept from an answer: an address becomes
// the host part of a request URL, so anything else could point a request
// elsewhere.
//
// Thread-safety: the degraded mark is atomic and may be set and read from
// any thread; the other fields are set once before the model is shared.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

class JVDNSDomainModel {
public:
    // Seconds between 1970 and the platform's reference date, 2001-01-01.
    static constexpr double kReferenceDateOffset = 978307200.0;

    // nullptr unless `answer` is a dictionary. Reads "Ips", "ttl" and, in
    // stored answers, "requestTime".
    static std::shared_ptr<JVDNSDomainModel> fromValue(const Value& answer);
    static bool isIPv4Address(std::string_view text);
    // The host of a URL text, the text itself when it has no host part,
    // nullopt for an empty text.
    static std::optional<std::string> hostOfText(std::string_view text);

    const std::string& host() const { return m_host; }
    void setHost(std::string host) { m_host = std::move(host); }
    const std::vector<std::string>& Ips() const { return m_ips; }
    void setIps(std::vector<std::string> ips) { m_ips = std::move(ips); }
    std::int64_t ttl() const { return m_ttl; }
    void setTtl(std::int64_t ttl) { m_ttl = ttl; }
    // Seconds since 2001-01-01, as the platform's absolute time counts.
    double requestTime() const { return m_requestTime; }
    void setRequestTime(double absoluteTime) { m_requestTime = absoluteTime; }
    bool degradation() const { return m_degradation.load(); }
    void setDegradation(bool degraded) { m_degradation.store(degraded); }

    // More than ttl seconds passed since the answer arrived.
    bool isStale(double nowAbsoluteTime) const { return nowAbsoluteTime - m_requestTime > double(m_ttl); }

private:
    std::string m_host;
    std::vector<std::string> m_ips;
    std::int64_t m_ttl { 0 };
    double m_requestTime { 0 };
    std::atomic<bool> m_degradation { false };
};
