#include "tools/cloud/CloudVerificationCodes.h"

#include <cstdio>

#include "tools/cloud/CloudCrypto.h"

std::optional<std::string> CloudVerificationCodes::issue(const std::string& countryCode, const std::string& name,
    double now, int kind)
{
    std::string key = countryCode + " " + name;
    std::lock_guard guard(m_lock);
    auto& sent = m_sendTimes[key];
    while (!sent.empty() && sent.front() <= now - 3600)
        sent.pop_front();
    if (!sent.empty() && now - sent.back() < kResendInterval)
        return std::nullopt;
    if (int(sent.size()) >= kMaxSendsPerHour)
        return std::nullopt;
    sent.push_back(now);

    Bytes random = CloudCrypto::randomBytes(4);
    std::uint32_t n = (std::uint32_t(random[0]) << 24) | (std::uint32_t(random[1]) << 16)
        | (std::uint32_t(random[2]) << 8) | random[3];
    char text[8];
    std::snprintf(text, sizeof text, "%06u", unsigned(n % 1000000));
    m_codes[key] = Issued { text, now + kLifetime, kind, 0 };
    m_outbox[name] = text;
    return std::string(text);
}

CloudVerificationCodes::Check CloudVerificationCodes::check(const std::string& countryCode, const std::string& name,
    const std::string& code, double now, int kind, bool consume)
{
    std::lock_guard guard(m_lock);
    auto it = m_codes.find(countryCode + " " + name);
    if (it == m_codes.end())
        return Check::Wrong;
    Issued& issued = it->second;
    bool kindFits = issued.kind == kAny || kind == kAny || issued.kind == kind;
    if (code.empty() || !kindFits || !CloudCrypto::equalConstantTime(issued.code, code)) {
        if (++issued.wrongChecks >= kMaxWrongChecks)
            m_codes.erase(it);
        return Check::Wrong;
    }
    if (issued.expires < now) {
        m_codes.erase(it);
        return Check::Expired;
    }
    if (consume)
        m_codes.erase(it);
    return Check::Good;
}

std::optional<std::string> CloudVerificationCodes::lastSentTo(const std::string& name) const
{
    std::lock_guard guard(m_lock);
    auto it = m_outbox.find(name);
    if (it == m_outbox.end())
        return std::nullopt;
    return it->second;
}
