#include "tools/cloud/CloudKeptWrites.h"

#include <array>
#include <chrono>

namespace {

// The calls that make a new record each time they run.
constexpr std::array<std::string_view, 8> kKeptWrites {
    "jarvo.m.linkage.rule.save",
    "jarvo.m.linkage.recom.rule.handle",
    "jarvo.m.location.add",
    "jarvo.m.room.add",
    "jarvo.m.device.group.add",
    "s.m.dev.group.add",
    "jarvo.m.device.group.standard.add",
    "jarvo.m.device.group.add.zigbee",
};

} // namespace

bool CloudKeptWrites::keeps(std::string_view apiName)
{
    for (auto name : kKeptWrites)
        if (name == apiName)
            return true;
    return false;
}

std::string CloudKeptWrites::keyOf(std::string_view sid, std::string_view apiName, std::string_view requestId)
{
    std::string key;
    key.append(sid).append(1, '\n').append(apiName).append(1, '\n').append(requestId);
    return key;
}

CloudKeptWrites::Admission CloudKeptWrites::admit(const std::string& key, double now)
{
    std::unique_lock lock(m_lock);
    while (!m_order.empty() && now - m_order.front().first > m_window) {
        m_seen.erase(m_order.front().second);
        m_order.pop_front();
    }
    auto [it, inserted] = m_seen.try_emplace(key, std::nullopt);
    if (inserted) {
        m_order.emplace_back(now, key);
        return {};
    }
    // The first copy runs on another server thread (a cloud that was
    // stopped takes both at once when it goes on): its answer is near.
    auto answered = [&] {
        auto found = m_seen.find(key);
        return m_shutdown || found == m_seen.end() || found->second.has_value();
    };
    ++m_waiting;
    m_answered.wait_for(lock, std::chrono::duration<double>(m_longestWait), answered);
    --m_waiting;
    auto found = m_seen.find(key);
    if (found != m_seen.end() && found->second)
        return { Kind::Answered, *found->second };
    return { Kind::Pending, {} };
}

void CloudKeptWrites::remember(const std::string& key, std::string reply)
{
    {
        std::lock_guard lock(m_lock);
        if (auto it = m_seen.find(key); it != m_seen.end())
            it->second = std::move(reply);
    }
    m_answered.notify_all();
}

void CloudKeptWrites::shutdown()
{
    {
        std::lock_guard lock(m_lock);
        m_shutdown = true;
    }
    m_answered.notify_all();
}

std::size_t CloudKeptWrites::waiting()
{
    std::lock_guard lock(m_lock);
    return m_waiting;
}
