#include "tools/cloud/CloudVerificationCodes.h"

#include <cstdio>

#include "tools/cloud/CloudCrypto.h"

std::string CloudVerificationCodes::issue(const std::string& countryCode, const std::string& name, double now)
{
    Bytes random = CloudCrypto::randomBytes(4);
    std::uint32_t n = (std::uint32_t(random[0]) << 24) | (std::uint32_t(random[1]) << 16)
        | (std::uint32_t(random[2]) << 8) | random[3];
    char text[8];
    std::snprintf(text, sizeof text, "%06u", unsigned(n % 1000000));
    std::lock_guard guard(m_lock);
    m_codes[countryCode + " " + name] = Issued { text, now + kLifetime };
    m_outbox[name] = text;
    return text;
}

CloudVerificationCodes::Check CloudVerificationCodes::check(const std::string& countryCode, const std::string& name,
    const std::string& code, double now, bool consume)
{
    std::lock_guard guard(m_lock);
    auto it = m_codes.find(countryCode + " " + name);
    if (it == m_codes.end() || code.empty() || !CloudCrypto::equalConstantTime(it->second.code, code))
        return Check::Wrong;
    if (it->second.expires < now) {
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
