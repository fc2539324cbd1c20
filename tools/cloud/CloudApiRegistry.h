#pragma once
// CloudApiRegistry: the named API calls the local cloud answers.
//
// Each later part of the system adds the calls it needs at start-up of the
// cloud (or a test adds its own). One name may have several entries for
// different versions (the device kit's "jarvo.m.device.get" 3.1 beside the
// panels' 1.0); an entry registered again for a version it shares with an
// earlier one replaces that one, and an entry without versions answers any.
//
// Thread-safety: every method may be called from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cloud/CloudApi.h"

class CloudApiRegistry {
public:
    void add(std::string name, CloudApiEntry entry);
    // The entry for the name that accepts the version.
    std::optional<CloudApiEntry> find(std::string_view name, std::string_view version) const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::vector<CloudApiEntry>, std::less<>> m_entries;
};
