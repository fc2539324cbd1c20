#include "tools/cloud/CloudFaultPlan.h"

#include <algorithm>

void CloudFaultPlan::add(CloudFault fault)
{
    std::lock_guard guard(m_lock);
    if (fault.times != 0)
        m_faults.push_back(std::move(fault));
}

void CloudFaultPlan::clear()
{
    std::lock_guard guard(m_lock);
    m_faults.clear();
}

bool CloudFaultPlan::matches(const CloudFault& fault, std::string_view apiOrPath, std::string_view localAddress)
{
    if (!fault.localAddress.empty() && fault.localAddress != localAddress)
        return false;
    if (fault.match.empty() || fault.match == apiOrPath)
        return true;
    return fault.match.back() == '/' && apiOrPath.starts_with(fault.match);
}

std::optional<CloudFault> CloudFaultPlan::take(std::string_view apiOrPath, std::string_view localAddress,
    std::initializer_list<CloudFault::Kind> kinds)
{
    std::lock_guard guard(m_lock);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (std::find(kinds.begin(), kinds.end(), it->kind) == kinds.end() || !matches(*it, apiOrPath, localAddress))
            continue;
        CloudFault fault = *it;
        if (it->times > 0 && --it->times == 0)
            m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

bool CloudFaultPlan::has(CloudFault::Kind kind) const
{
    std::lock_guard guard(m_lock);
    return std::any_of(m_faults.begin(), m_faults.end(), [kind](const CloudFault& fault) { return fault.kind == kind; });
}

void CloudFaultPlan::hold()
{
    std::unique_lock guard(m_lock);
    if (m_shutdown)
        return;
    std::uint64_t generation = m_releaseGeneration;
    ++m_held;
    m_released.wait(guard, [&] { return m_shutdown || m_releaseGeneration != generation; });
    --m_held;
}

void CloudFaultPlan::releaseHeld()
{
    {
        std::lock_guard guard(m_lock);
        ++m_releaseGeneration;
    }
    m_released.notify_all();
}

std::size_t CloudFaultPlan::heldCount() const
{
    std::lock_guard guard(m_lock);
    return m_held;
}

void CloudFaultPlan::shutdown()
{
    {
        std::lock_guard guard(m_lock);
        m_shutdown = true;
    }
    m_released.notify_all();
}
