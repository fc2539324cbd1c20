#include "tools/cloud/CloudReplayGuard.h"

std::string CloudReplayGuard::keyOf(std::string_view requestId, std::string_view sign)
{
    return std::string(requestId) + '\n' + std::string(sign);
}

CloudReplayGuard::Admission CloudReplayGuard::admit(std::string_view requestId, std::string_view sign, double now)
{
    std::string key = keyOf(requestId, sign);
    std::lock_guard guard(m_lock);
    while (!m_order.empty() && now - m_order.front().first > m_window) {
        m_seen.erase(m_order.front().second);
        m_order.pop_front();
    }
    auto [it, inserted] = m_seen.try_emplace(key, std::nullopt);
    if (!inserted)
        return it->second ? Admission { Kind::Answered, *it->second } : Admission { Kind::Pending, {} };
    m_order.emplace_back(now, std::move(key));
    return {};
}

void CloudReplayGuard::remember(std::string_view requestId, std::string_view sign, std::string reply)
{
    std::lock_guard guard(m_lock);
    if (auto it = m_seen.find(keyOf(requestId, sign)); it != m_seen.end())
        it->second = std::move(reply);
}
