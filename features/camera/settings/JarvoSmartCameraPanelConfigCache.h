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
    // A dictionary replaces the device's entry; anything else removes it.
    // An empty id changes nothing. Answers how the file write went; the
    // entry stays in memory either way.
    Status setConfig(const Value& config, const std::string& devId);
    // Forgets every entry and removes the file.
    void clear();

    // Tests stand in for a writer that dies half-way.
    void setAfterPartialWrite(std::function<void()> hook) { m_afterPartialWrite = std::move(hook); }

private:
    Status write() const;

    std::string m_path;
    Value m_entries { Value::Dictionary {} };
    std::function<void()> m_afterPartialWrite;
};
