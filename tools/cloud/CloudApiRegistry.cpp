/*
 * Keeps, for each API name, a list of entries whose version lists never overlap, so that a lookup
 * has at most one match. add() and replace() both keep that rule, the first by turning the
 * newcomer away, the second by dropping the entries in its way.
 */
#include "tools/cloud/CloudApiRegistry.h"

#include <algorithm>
#include <cstdio>

namespace {

bool accepts(const CloudApiEntry& entry, std::string_view version)
{
    const auto& versions = entry.versions;
    // An empty list accepts every version, an empty string included.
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

bool CloudApiRegistry::add(std::string name, CloudApiEntry entry)
{
    std::lock_guard guard(m_lock);
    // A name seen for the first time gets an empty list, which nothing can overlap, so its first
    // entry always goes in.
    auto& entries = m_entries[name];
    if (std::any_of(entries.begin(), entries.end(), [&](const CloudApiEntry& old) { return overlap(old, entry); })) {
        std::fprintf(stderr, "cloud: %s is registered twice for one version; the first registration stays\n",
            name.c_str());
        m_refused.push_back(std::move(name));
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

void CloudApiRegistry::replace(std::string name, CloudApiEntry entry)
{
    std::lock_guard guard(m_lock);
    auto& entries = m_entries[std::move(name)];
    // An overlapping entry goes whole: replacing 1.0 of an entry for 1.0 and 2.0 drops its 2.0
    // too.
    std::erase_if(entries, [&](const CloudApiEntry& old) { return overlap(old, entry); });
    entries.push_back(std::move(entry));
}

std::vector<std::string> CloudApiRegistry::refused() const
{
    std::lock_guard guard(m_lock);
    return m_refused;
}

std::optional<CloudApiEntry> CloudApiRegistry::find(std::string_view name, std::string_view version) const
{
    std::lock_guard guard(m_lock);
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return std::nullopt;
    // The caller gets a copy, which stays valid when a later replace() erases the entry.
    for (const auto& entry : it->second)
        if (accepts(entry, version))
            return entry;
    return std::nullopt;
}
