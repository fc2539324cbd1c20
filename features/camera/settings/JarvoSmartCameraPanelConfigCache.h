#pragma once
// JarvoSmartCameraPanelConfigCache: the cameras' panel configurations as the
// cloud gave them, keyed by the lower-case MD5 of the device id, and their
// file "ipc_panelConfig" in Documents: one property-list dictionary, read
// once when the cache is made and replaced atomically after every change,
// so a write cut short leaves the previous file whole. The account's
// entries go with it at sign-out (clear()).
//
//   JarvoSmartCameraPanelConfigCache cache(JarvoSmartCameraPanelConfigCache::defaultPath());
//   cache.setConfig(config, devId);
//   Value entry = cache.configForDevice(devId);     // nil when none
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartCameraPanelConfigCache {
public:
    static constexpr const char* kFileName = "ipc_panelConfig";

    static std::string defaultPath();
    // The cache key of a device: 32 lower-case hexadecimal characters.
    static std::string keyForDevice(const std::string& devId);
    // The entries of a cache file: a dictionary of dictionaries under keys
    // of 32 hexadecimal characters. Anything else is an error; entries of
    // another shape are left out.
    static Result<Value> readEntries(const Bytes& file);

    explicit JarvoSmartCameraPanelConfigCache(std::string path);

    const std::string& path() const { return m_path; }
    const Value& entries() const { return m_entries; }
    Value configForDevice(const std::string& devId) const;
    // What of a configuration a property list can hold: null markers and
    // other values without a plist form are left out, and so is anything
    // nested deeper than kMaxNesting.
    static Value storable(const Value& config);
    static constexpr std::size_t kMaxNesting = 32;

    // A dictionary replaces the device's entry (as storable() keeps it);
    // anything else removes it. An empty id changes nothing. When the
    // entries cannot be written as a property list nothing changes, so one
    // odd answer never stops later writes; a failed file write keeps the
    // change in memory.
    Status setConfig(const Value& config, const std::string& devId);
    // Forgets every entry and removes the file.
    void clear();

    // Tests stand in for a writer that dies half-way.
    void setAfterPartialWrite(std::function<void()> hook) { m_afterPartialWrite = std::move(hook); }

private:
    Status write(const Bytes& plist) const;

    std::string m_path;
    Value m_entries { Value::Dictionary {} };
    std::function<void()> m_afterPartialWrite;
};
