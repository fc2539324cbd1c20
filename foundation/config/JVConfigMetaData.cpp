/*
 * Builds, orders and serialises the records that identify one version of a configuration. Group
 * and name make a series; app version and version order the records within it, which is how the
 * stores tell newer from older. Each new record takes its app id from the hub set up last, and
 * JSON fields may then overwrite it. The data file's name comes from the same four fields that
 * equality uses.
 */
#include "foundation/config/JVConfigMetaData.h"

#include <cctype>
#include <functional>

#include "foundation/config/JVConfigHubInternal.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/helpers/JVBundleInfo.h"

namespace {

// The platform's "%@" of a missing object.
std::string describe(const std::optional<std::string>& text) { return text ? *text : "(null)"; }

std::optional<std::string> textMember(const Value& json, std::string_view key)
{
    const Value& v = json[key];
    if (v.isString())
        return *v.asString();
    // A number is accepted as text too, so an "id" sent as 12 is not lost. Other types give
    // nullopt, and the caller keeps the field it has.
    if (v.isInteger() || v.isDouble())
        return v.stringValue();
    return std::nullopt;
}

} // namespace

JVConfigMetaData::JVConfigMetaData()
    : scope(kDefaultScope)
{
    std::string hubAppId = JVConfigHubInternal::currentAppId();
    // Before any set-up the id is empty and the member keeps its initial value.
    if (!hubAppId.empty())
        appId = hubAppId;
}

std::optional<JVConfigMetaData> JVConfigMetaData::createMetaDataWithGroup(const std::optional<std::string>& group,
    const std::optional<std::string>& name, std::int64_t version, const std::optional<std::string>& dataId,
    const std::optional<std::string>& appVersion)
{
    // Only a missing group or name is refused; empty text passes.
    if (!group || !name)
        return std::nullopt;
    JVConfigMetaData r;
    r.group = group;
    r.name = name;
    r.version = version;
    r.dataId = dataId;
    r.appVersion = appVersion ? *appVersion : JV_AppVersion();
    return r;
}

bool JVConfigMetaData::isSameSeriesTo(const JVConfigMetaData& other) const
{
    // A missing group or name never matches, not even another missing one, unlike in
    // isEqualToMetaData(), where two missing fields are equal.
    return group && name && other.group && other.name && *group == *other.group && *name == *other.name;
}

bool JVConfigMetaData::isEqualToMetaData(const JVConfigMetaData& other) const
{
    return group == other.group && name == other.name && version == other.version && appVersion == other.appVersion;
}

std::size_t JVConfigMetaData::hash() const
{
    std::hash<std::string> h;
    auto textHash = [&](const std::optional<std::string>& t) { return t ? h(*t) : std::size_t(0); };
    // Uses exactly the fields isEqualToMetaData() compares, so equal records hash alike; a field
    // added to one has to be added to the other.
    return textHash(group) ^ textHash(name) ^ textHash(appVersion) ^ std::size_t(version);
}

// Compares text with runs of digits taken as numbers, giving -1, 0 or 1. "1.10" is above "1.9",
// because the run "10" is longer than "9", though plain text order says the opposite.
int JVConfigNumericCompare(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t si = i, sj = j;
            while (i < a.size() && digit(a[i]))
                i++;
            while (j < b.size() && digit(b[j]))
                j++;
            std::string_view ra = a.substr(si, i - si), rb = b.substr(sj, j - sj);
            // Leading zeros are dropped, down to one digit, so "1.02" equals "1.2". After that a
            // longer run is the larger number, and no conversion can overflow.
            while (ra.size() > 1 && ra.front() == '0')
                ra.remove_prefix(1);
            while (rb.size() > 1 && rb.front() == '0')
                rb.remove_prefix(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            if (int c = ra.compare(rb); c != 0)
                return c < 0 ? -1 : 1;
            // Both indexes already stand behind their runs.
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        i++;
        j++;
    }
    // Text left over on one side makes it the larger: "1.2.0" is above "1.2".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// Ascending means this record is the older one. Group and name do not affect the order, so it is
// of use only within a series.
JVConfigOrder JVConfigMetaData::compare(const std::optional<JVConfigMetaData>& other) const
{
    if (!other)
        return JVConfigOrder::Descending;
    if (isEqualToMetaData(*other))
        return JVConfigOrder::Same;
    // A missing app version has nothing to compare; the version decides.
    if (appVersion && other->appVersion) {
        // The app version outranks the version: version 1 of app "2.0" is newer than version 9 of
        // app "1.9".
        if (int c = JVConfigNumericCompare(*appVersion, *other->appVersion); c != 0)
            return c < 0 ? JVConfigOrder::Ascending : JVConfigOrder::Descending;
    }
    if (version == other->version)
        return JVConfigOrder::Same;
    return version < other->version ? JVConfigOrder::Ascending : JVConfigOrder::Descending;
}

JVConfigMetaData JVConfigMetaData::copy() const
{
    // Scope and app id are not carried over; the copy has the default scope and the current app id
    // from the constructor.
    JVConfigMetaData c;
    c.group = group;
    c.name = name;
    c.version = version;
    c.dataId = dataId;
    c.appVersion = appVersion;
    return c;
}

Value JVConfigMetaData::toJSON() const
{
    Value json = Value::dict();
    auto put = [&](const char* key, const std::optional<std::string>& text) {
        // Missing text is left out rather than written as empty, so applyJSONFields() leaves that
        // field alone when reading it back.
        if (text)
            json.set(key, *text);
    };
    put("scope", scope);
    put("group", group);
    put("name", name);
    json.set("version", version);
    put("id", dataId);
    put("appVersion", appVersion);
    put("appId", appId);
    return json;
}

// Overwrites only what the JSON holds in a usable type; the other fields keep their values, which
// in fromJSON() are the constructor's defaults.
void JVConfigMetaData::applyJSONFields(const Value& json)
{
    if (auto t = textMember(json, "scope"))
        scope = t;
    if (auto t = textMember(json, "group"))
        group = t;
    if (auto t = textMember(json, "name"))
        name = t;
    if (json["version"].isNumber() || json["version"].isString())
        version = json["version"].intValue();
    if (auto t = textMember(json, "id"))
        dataId = t;
    if (auto t = textMember(json, "appVersion"))
        appVersion = t;
    if (auto t = textMember(json, "appId"))
        appId = t;
}

std::optional<JVConfigMetaData> JVConfigMetaData::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JVConfigMetaData r;
    r.applyJSONFields(json);
    return r;
}

std::string JV_CONFIG_DATA_FILE(const JVConfigMetaData& record)
{
    // Version 3 of mosaiq/config for app "1.2.0" hashes "mosaiq_config_3_1.2.0". A new version
    // therefore gets a new file name, and changing this format would leave files already written
    // unreachable by name.
    std::string source = describe(record.group) + "_" + describe(record.name) + "_" + std::to_string(record.version)
        + "_" + describe(record.appVersion);
    return jvsdk_md5String(source) + ".cfg";
}
