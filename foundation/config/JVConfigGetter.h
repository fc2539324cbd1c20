#pragma once
// JVConfigGetter / JVConfigSetter: what the hub's stores (and the hub
// itself) answer. A nil Value is "no data".

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/JVConfigMetaData.h"
#include "platform/foundation/Value.h"

class JVConfigGetter {
public:
    virtual ~JVConfigGetter() = default;
    // The first record of that name and group; empty texts find nothing.
    virtual std::optional<JVConfigMetaData> configWithName(const std::string& name, const std::string& group) = 0;
    virtual std::vector<JVConfigMetaData> allMetaData() = 0;
    virtual Value queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record) = 0;
};

class JVConfigSetter {
public:
    virtual ~JVConfigSetter() = default;
    // Nothing unless `data` is a dictionary.
    virtual void setConfig(const JVConfigMetaData& record, const Value& data) = 0;
    // Pairs by position, as many pairs as the shorter list has.
    virtual void batchSetConfigs(const std::vector<JVConfigMetaData>& records, const std::vector<Value>& dataArray) = 0;
    virtual void removeConfigWithName(const std::string& name, const std::string& group) = 0;
    virtual void removeConfig(const JVConfigMetaData& record) = 0;
    virtual void removeConfigs(const std::vector<JVConfigMetaData>& records) = 0;
};
