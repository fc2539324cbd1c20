#pragma once
// CloudApiRegistry: the named API calls the local cloud answers.
//
// Each later part of the system adds the calls it needs at start-up of the
// cloud (or a test adds its own). One name may have several entries for
// different versions (the device kit's "jarvo.m.device.get" 3.1 beside the
// panels' 1.0); an entry without versions answers any. A second entry for a
// version an earlier one answers is refused (two call families would
// otherwise fight over a call, the later one winning without a word); a
// test that stands in for a call says so with replace().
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
    // False (and the earlier entry kept) when an entry of the name already
    // answers one of the entry's versions.
    bool add(std::string name, CloudApiEntry entry);
    // Puts the entry in place of those that answer any of its versions.
    void replace(std::string name, CloudApiEntry entry);
    // The names add() refused, in order.
    std::vector<std::string> refused() const;
    // The entry for the name that accepts the version.
    std::optional<CloudApiEntry> find(std::string_view name, std::string_view version) const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::vector<CloudApiEntry>, std::less<>> m_entries;
    std::vector<std::string> m_refused;
};
