/*
 * Recognises repeated payloads by topic and last bytes. The set answers the lookup and the queue
 * keeps the order for forgetting; both change under one lock and hold the same keys.
 */
#include "sdk/base/mqtt/JVMQTTReplayGuard.h"

namespace {

// The seal's MAC: the last 32 bytes.
constexpr std::size_t kTagLength = 32;

} // namespace

JVMQTTReplayGuard::JVMQTTReplayGuard(std::size_t capacity)
    : m_capacity(capacity == 0 ? 1 : capacity)
{
}

bool JVMQTTReplayGuard::accept(std::string_view topic, const Bytes& payload)
{
    // A payload shorter than the tag counts whole.
    std::size_t tail = std::min(payload.size(), kTagLength);
    std::string key(topic);
    key.push_back('\0');
    key.append(payload.end() - std::ptrdiff_t(tail), payload.end());
    std::lock_guard lock(m_lock);
    if (!m_seen.insert(key).second)
        return false;
    m_order.push_back(std::move(key));
    // With capacity 2, a third new key pushes out the first. A replay does not renew its key's
    // place.
    if (m_order.size() > m_capacity) {
        m_seen.erase(m_order.front());
        m_order.pop_front();
    }
    return true;
}

void JVMQTTReplayGuard::reset()
{
    std::lock_guard lock(m_lock);
    m_order.clear();
    m_seen.clear();
}

std::size_t JVMQTTReplayGuard::count() const
{
    std::lock_guard lock(m_lock);
    return m_seen.size();
}
