#include "tools/cloud/CloudReceivedLog.h"

namespace {

bool names(const CloudReceivedCall& call, std::string_view apiOrPath)
{
    return call.apiName == apiOrPath || (call.apiName.empty() && call.path == apiOrPath);
}

} // namespace

void CloudReceivedLog::add(CloudReceivedCall call)
{
    std::lock_guard guard(m_lock);
    m_calls.push_back(std::move(call));
}

std::vector<CloudReceivedCall> CloudReceivedLog::all() const
{
    std::lock_guard guard(m_lock);
    return m_calls;
}

std::vector<CloudReceivedCall> CloudReceivedLog::matching(std::string_view apiOrPath) const
{
    std::lock_guard guard(m_lock);
    std::vector<CloudReceivedCall> result;
    for (const auto& call : m_calls)
        if (names(call, apiOrPath))
            result.push_back(call);
    return result;
}

std::size_t CloudReceivedLog::count(std::string_view apiOrPath) const
{
    std::lock_guard guard(m_lock);
    std::size_t n = 0;
    for (const auto& call : m_calls)
        n += names(call, apiOrPath) ? 1 : 0;
    return n;
}

void CloudReceivedLog::clear()
{
    std::lock_guard guard(m_lock);
    m_calls.clear();
}
