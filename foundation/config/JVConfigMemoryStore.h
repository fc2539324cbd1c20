#pragma once
// JVConfigMemoryStore: records and data the hub has read or merged, so
// lookups need not open files. At most one record of a series is kept by
// setConfig(); an older record never replaces a newer one.
//
// Thread-safety: every call is safe from any thread (lookups run on the
// callers' threads, merges on the hub's queue).

#include <mutex>
#include <utility>
#include <vector>

#include "foundation/config/JVConfigGetter.h"

class JVConfigMemoryStore : public JVConfigGetter, public JVConfigSetter {
public:
    std::optional<JVConfigMetaData> configWithName(const std::string& name, const std::string& group) override;
    std::vector<JVConfigMetaData> allMetaData() override;
    Value queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record) override;

    void setConfig(const JVConfigMetaData& record, const Value& data) override;
    void batchSetConfigs(const std::vector<JVConfigMetaData>& records, const std::vector<Value>& dataArray) override;
    void removeConfigWithName(const std::string& name, const std::string& group) override;
    void removeConfig(const JVConfigMetaData& record) override;
    void removeConfigs(const std::vector<JVConfigMetaData>& records) override;

    void clearMemoryStore();
    // One key of a record's data without copying the rest; nullopt when
    // the record is not held.
    std::optional<Value> valueForKeyOfConfig(const JVConfigMetaData& record, const std::string& key);

private:
    void setLocked(const JVConfigMetaData& record, const Value& data);

    std::mutex m_lock;
    // In insertion order, so "the first key" is well defined.
    std::vector<std::pair<JVConfigMetaData, Value>> m_memCache;
};
