#pragma once
// CloudApiRegistry: the named API calls the local cloud answers.
//
// Each later part of the system adds the calls it needs at start-up of the
// cloud (or a test adds its own); a name registered again replaces the
// earlier handler.
//
// Thread-safety: every method may be called from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tools/cloud/CloudApi.h"

class CloudApiRegistry {
public:
    void add(std::string name, CloudApiEntry entry);
    // The entry for the name when it accepts the version.
    std::optional<CloudApiEntry> find(std::string_view name, std::string_view version) const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, CloudApiEntry, std::less<>> m_entries;
};
