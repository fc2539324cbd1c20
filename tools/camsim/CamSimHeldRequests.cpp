/*
 * Compares incoming requests and connects with the one held name and stores those that match,
 * until release() hands back the requests and ends the hold.
 */
#include "tools/camsim/CamSimHeldRequests.h"

#include <algorithm>

bool CamSimHeldRequests::keep(std::uint32_t session, std::uint16_t id, const Value& request)
{
    // While connects are held, requests pass through, even one whose op has that same name.
    if (m_name.empty() || m_name == kConnect || (m_name != kEveryOp && request["op"].stringValue() != m_name))
        return false;
    bool repeated = std::ranges::any_of(m_held, [&](const Held& h) { return h.session == session && h.id == id; });
    if (!repeated)
        m_held.push_back({ session, id, request });
    // A repeat is not stored again but still returns true, so the caller leaves it unanswered too.
    return true;
}

bool CamSimHeldRequests::keepConnect(std::uint32_t session)
{
    if (m_name != kConnect)
        return false;
    if (std::ranges::find(m_connects, session) == m_connects.end())
        m_connects.push_back(session);
    return true;
}

std::vector<CamSimHeldRequests::Held> CamSimHeldRequests::release()
{
    m_name.clear();
    m_connects.clear();
    return std::exchange(m_held, {});
}

void CamSimHeldRequests::forget(std::uint32_t session)
{
    // The name stays, so other sessions are still held.
    std::erase_if(m_held, [session](const Held& h) { return h.session == session; });
    std::erase(m_connects, session);
}

void CamSimHeldRequests::clear()
{
    m_name.clear();
    m_held.clear();
    m_connects.clear();
}
