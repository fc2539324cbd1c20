#pragma once
// JVConfigMetaData: which configuration a record names ("<group>" /
// "<name>") and which version of its data is held. The data itself lives
// beside the record in the stores, never in it.
//
//   auto r = JVConfigMetaData::createMetaDataWithGroup("mosaiq", "config", 5, "d-5", "3.20.0");
//   if (r->compare(stored) == JVConfigOrder::Descending) ...   // r is newer
//   std::string file = JV_CONFIG_DATA_FILE(*r);                 // "<md5>.cfg"
//
// Texts are optional: a record read from a file may lack any of them, and
// two missing texts compare equal.
//
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

enum class JVConfigOrder { Ascending = -1, Same = 0, Descending = 1 };

class JVConfigMetaData {
public:
    static constexpr const char* kDefaultScope = "jarvoclient";

    // A new record; nullopt unless group and name are given. A missing app
    // version becomes the app's own.
    static std::optional<JVConfigMetaData> createMetaDataWithGroup(const std::optional<std::string>& group,
        const std::optional<std::string>& name, std::int64_t version, const std::optional<std::string>& dataId,
        const std::optional<std::string>& appVersion);

    // Scope "jarvoclient" and the hub's app id at this moment.
    JVConfigMetaData();
    virtual ~JVConfigMetaData() = default;
    JVConfigMetaData(const JVConfigMetaData&) = default;
    JVConfigMetaData& operator=(const JVConfigMetaData&) = default;

    std::optional<std::string> scope;
    std::optional<std::string> group;
    std::optional<std::string> name;
    std::int64_t version { 0 };
    std::optional<std::string> dataId;
    std::optional<std::string> appVersion;
    std::optional<std::string> appId;
    // Never set by anything; kept for the request's "lastGmtModified".
    std::int64_t gmtModified() const { return 0; }

    bool isSameSeriesTo(const JVConfigMetaData& other) const;
    // group, name, version and appVersion.
    bool isEqualToMetaData(const JVConfigMetaData& other) const;
    bool operator==(const JVConfigMetaData& other) const { return isEqualToMetaData(other); }
    std::size_t hash() const;
    // Ascending: this one is older. The app version decides first (digit
    // runs compare by value), then the version number.
    JVConfigOrder compare(const std::optional<JVConfigMetaData>& other) const;
    // group, name, version, dataId and appVersion; scope and appId fresh.
    JVConfigMetaData copy() const;

    // The meta file's object: members for the fields that have values.
    Value toJSON() const;
    // nullopt when `json` is not a dictionary; missing members keep the
    // creation values.
    static std::optional<JVConfigMetaData> fromJSON(const Value& json);

protected:
    // Fills the record's fields from the members of the same names ("id"
    // for dataId).
    void applyJSONFields(const Value& json);
};

// Compares texts with runs of digits taken by their numeric value
// ("3.10.0" after "3.9.2").
int JVConfigNumericCompare(std::string_view a, std::string_view b);

// The data file name: MD5 of "<group>_<name>_<version>_<appVersion>" + ".cfg".
std::string JV_CONFIG_DATA_FILE(const JVConfigMetaData& record);
