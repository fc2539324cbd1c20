#include "tools/camsim/CamSimHeldRequests.h"

#include <algorithm>

bool CamSimHeldRequests::keep(std::uint32_t session, std::uint16_t id, const Value& request)
{
    if (m_op.empty() || request["op"].stringValue() != m_op)
        return false;
    bool repeated = std::ranges::any_of(m_held, [&](const Held& h) { return h.session == session && h.id == id; });
    if (!repeated)
        m_held.push_back({ session, id, request });
    return true;
}

std::vector<CamSimHeldRequests::Held> CamSimHeldRequests::release()
{
    m_op.clear();
    return std::exchange(m_held, {});
}

void CamSimHeldRequests::forget(std::uint32_t session)
{
    std::erase_if(m_held, [session](const Held& h) { return h.session == session; });
}

void CamSimHeldRequests::clear()
{
    m_op.clear();
    m_held.clear();
}
