#include "tools/cloud/CloudQRLogins.h"

#include <algorithm>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"

std::string CloudQRLogins::issue(const std::string& applicationName, double now)
{
    std::string token = hexEncode(CloudCrypto::randomBytes(16));
    std::lock_guard guard(m_lock);
    // Kept past expiry for a while, so a late scan still hears "expired".
    std::erase_if(m_waiting, [now](const auto& entry) { return entry.second.expires + kLifetime < now; });
    while (m_waiting.size() >= kMaxWaiting)
        m_waiting.erase(std::min_element(m_waiting.begin(), m_waiting.end(),
            [](const auto& a, const auto& b) { return a.second.expires < b.second.expires; }));
    m_waiting[token] = Waiting { applicationName, now + kLifetime, std::nullopt };
    return token;
}

std::size_t CloudQRLogins::waitingCount() const
{
    std::lock_guard guard(m_lock);
    return m_waiting.size();
}

std::optional<CloudQRLogins::Waiting> CloudQRLogins::info(const std::string& token, double now) const
{
    std::lock_guard guard(m_lock);
    auto it = m_waiting.find(token);
    if (it == m_waiting.end() || it->second.expires < now || it->second.confirmedUid)
        return std::nullopt;
    return it->second;
}

CloudQRLogins::Outcome CloudQRLogins::confirm(const std::string& token, const std::string& uid, double now)
{
    std::lock_guard guard(m_lock);
    auto it = m_waiting.find(token);
    if (it == m_waiting.end())
        return Outcome::Unknown;
    if (it->second.expires < now) {
        m_waiting.erase(it);
        return Outcome::Expired;
    }
    if (it->second.confirmedUid)
        return Outcome::Used;
    it->second.confirmedUid = uid;
    return Outcome::Confirmed;
}

std::optional<std::string> CloudQRLogins::collect(const std::string& token, double now)
{
    std::lock_guard guard(m_lock);
    auto it = m_waiting.find(token);
    if (it == m_waiting.end() || !it->second.confirmedUid || it->second.expires < now)
        return std::nullopt;
    std::string uid = *it->second.confirmedUid;
    m_waiting.erase(it);
    return uid;
}
