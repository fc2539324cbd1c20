#include "tools/cloud/CloudApiRegistry.h"

#include <algorithm>

void CloudApiRegistry::add(std::string name, CloudApiEntry entry)
{
    std::lock_guard guard(m_lock);
    m_entries[std::move(name)] = std::move(entry);
}

std::optional<CloudApiEntry> CloudApiRegistry::find(std::string_view name, std::string_view version) const
{
    std::lock_guard guard(m_lock);
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return std::nullopt;
    const auto& versions = it->second.versions;
    if (!versions.empty() && std::find(versions.begin(), versions.end(), version) == versions.end())
        return std::nullopt;
    return it->second;
}
