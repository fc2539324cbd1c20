#include "tools/cloud/CloudApiRegistry.h"

#include <algorithm>

namespace {

bool accepts(const CloudApiEntry& entry, std::string_view version)
{
    const auto& versions = entry.versions;
    return versions.empty() || std::find(versions.begin(), versions.end(), version) != versions.end();
}

// Two entries would both answer some version.
bool overlap(const CloudApiEntry& a, const CloudApiEntry& b)
{
    if (a.versions.empty() || b.versions.empty())
        return true;
    return std::any_of(a.versions.begin(), a.versions.end(), [&](const std::string& v) { return accepts(b, v); });
}

} // namespace

void CloudApiRegistry::add(std::string name, CloudApiEntry entry)
{
    std::lock_guard guard(m_lock);
    auto& entries = m_entries[std::move(name)];
    std::erase_if(entries, [&](const CloudApiEntry& old) { return overlap(old, entry); });
    entries.push_back(std::move(entry));
}

std::optional<CloudApiEntry> CloudApiRegistry::find(std::string_view name, std::string_view version) const
{
    std::lock_guard guard(m_lock);
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return std::nullopt;
    for (const auto& entry : it->second)
        if (accepts(entry, version))
            return entry;
    return std::nullopt;
}
