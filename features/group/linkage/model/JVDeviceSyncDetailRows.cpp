/*
 * Turns the schemas of two devices and a stored pair map into the rows of a pair page. The build
 * step picks the offered points of each side as copies, sorts both sides by the number in their
 * codes, and makes one row per left point with its partner looked up in the pairs. Pairs run from
 * left point id to main point id; one helper reads that map from JSON text and another writes it
 * back. Nothing is kept between calls.
 */
#include "features/group/linkage/model/JVDeviceSyncDetailRows.h"

#include <algorithm>
#include <set>

// The index map holds positions in dpIds as passed in, so reordering dpIds afterwards makes
// currentIndex wrong. Points "3", "1" give {"3": 0, "1": 1}.
JVDeviceSyncDetailSwitchModel JVDeviceSyncDetailSwitchModel::withPoints(std::vector<JarvoSmartSchemaModel> points)
{
    JVDeviceSyncDetailSwitchModel model;
    model.dpIds = std::move(points);
    for (std::size_t i = 0; i < model.dpIds.size(); ++i)
        model.dpIndexIdMaps[model.dpIds[i].dpId] = i;
    return model;
}

// -1 covers two cases: no point is chosen, or the chosen id is not among the offered points, as
// with a pair stored for a point that is no longer offered.
long JVDeviceSyncDetailSwitchModel::currentIndex() const
{
    if (!dp)
        return -1;
    auto it = dpIndexIdMaps.find(*dp);
    return it == dpIndexIdMaps.end() ? -1 : long(it->second);
}

namespace JVDeviceSyncDetailRows {

namespace {

// Skips blanks, takes one optional sign, then reads digits up to the first other character:
// "switch_12a" read from 7 gives 12. No digits, or `from` at the end of the text, gives 0.
std::int64_t leadingInteger(const std::string& s, std::size_t from)
{
    std::size_t i = from;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    // The index moves past a plus as well as a minus, so the digit loop starts on the digit either
    // way.
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = value * 10 + (s[i] - '0');
    return negative ? -value : value;
}

} // namespace

// Comparing numbers puts "switch_2" before "switch_10", which text order would reverse.
// "sub_switch_3" also holds "switch_" and gives 3, while "switch_led" gives 0.
std::int64_t sortKey(const std::string& code)
{
    static const std::string kSwitch = "switch_";
    auto at = code.find(kSwitch);
    return at == std::string::npos ? leadingInteger(code, 0) : leadingInteger(code, at + kSwitch.size());
}

std::vector<JarvoSmartSchemaModel> sortSchemaFromCode(std::vector<JarvoSmartSchemaModel> schemas)
{
    // Codes without a number all share key 0, so the sort must be stable to keep their order
    // predictable.
    std::stable_sort(schemas.begin(), schemas.end(),
        [](const auto& a, const auto& b) { return sortKey(a.code) < sortKey(b.code); });
    return schemas;
}

// An id the schema lacks is skipped and a repeated id collapses into one entry. The result
// iterates by id as text, "10" before "2", so callers needing display order must sort it.
std::map<std::string, JarvoSmartSchemaModel> mapDpIdToSchema(const std::vector<std::string>& ids, const JVDeviceSyncDeviceFacts& device)
{
    std::map<std::string, JarvoSmartSchemaModel> mapped;
    for (const std::string& id : ids) {
        auto it = std::find_if(device.schema.begin(), device.schema.end(), [&](const auto& s) { return s.dpId == id; });
        if (it == device.schema.end())
            continue;
        // The rename below changes this copy only; the device facts stay as they were passed.
        JarvoSmartSchemaModel schema = *it;
        if (std::string own = device.dpNames[id].stringValue(); !own.empty())
            schema.name = own;
        mapped[id] = schema;
    }
    return mapped;
}

// Every pair reserves its main point, even one whose left id has no row, so that point is not
// listed as free.
std::vector<JarvoSmartSchemaModel> unpaired(const std::map<std::string, JarvoSmartSchemaModel>& right, const Pairs& pairs)
{
    std::set<std::string> partners;
    for (const auto& [left, main] : pairs)
        partners.insert(main);
    std::vector<JarvoSmartSchemaModel> free;
    for (const auto& [id, schema] : right)
        if (!partners.count(id))
            free.push_back(schema);
    return sortSchemaFromCode(std::move(free));
}

// The main device comes first in the arguments but fills the right side; the linked device fills
// the left and decides how many rows there are.
Built build(const std::vector<std::string>& mainIds, const std::vector<std::string>& subIds, const JVDeviceSyncDeviceFacts& mainDevice,
    const JVDeviceSyncDeviceFacts& subDevice, const Pairs& pairs)
{
    Built built;
    built.rightSchemas = mapDpIdToSchema(mainIds, mainDevice);
    built.leftSchemas = mapDpIdToSchema(subIds, subDevice);
    // Flattens a map in text order of the ids, then sorts by code number, so points with equal
    // numbers stay in text order of their ids.
    auto values = [](const std::map<std::string, JarvoSmartSchemaModel>& m) {
        std::vector<JarvoSmartSchemaModel> v;
        for (const auto& [id, s] : m)
            v.push_back(s);
        return sortSchemaFromCode(std::move(v));
    };
    auto rightSorted = values(built.rightSchemas);
    auto leftSorted = values(built.leftSchemas);
    for (const auto& s : leftSorted) {
        JVDeviceSyncDetailModel row;
        // Each row gets its own copy of both full lists, so changing the chosen point in one row
        // leaves the others alone.
        row.leftSwitchModel = JVDeviceSyncDetailSwitchModel::withPoints(leftSorted);
        row.leftSwitchModel.dp = s.dpId;
        row.leftSwitchModel.schemaModel = s;
        row.rightSwitchModel = JVDeviceSyncDetailSwitchModel::withPoints(rightSorted);
        // An empty partner counts as no pair, leaving hasSync false and dp unset.
        if (auto it = pairs.find(s.dpId); it != pairs.end() && !it->second.empty()) {
            row.rightSwitchModel.hasSync = true;
            row.rightSwitchModel.dp = it->second;
            // A pair may name a main point that was not offered. The row then still has hasSync
            // and dp, but no schemaModel, and currentIndex gives -1.
            if (auto schema = built.rightSchemas.find(it->second); schema != built.rightSchemas.end())
                row.rightSwitchModel.schemaModel = schema->second;
        }
        built.rows.push_back(std::move(row));
    }
    built.unDpIds = unpaired(built.rightSchemas, pairs);
    return built;
}

std::string dpJSON(const Pairs& pairs)
{
    Value object = Value::dict();
    for (const auto& [left, main] : pairs)
        object.set(left, main);
    return object.toJSON();
}

// Text that is not a JSON object yields no pairs instead of an error. Integer partners are
// accepted beside text ones; members of other kinds are dropped one by one.
Pairs pairsFromText(const Value& dpIdMap)
{
    Pairs pairs;
    if (!dpIdMap.isString())
        return pairs;
    auto decoded = Value::fromJSON(dpIdMap.stringValue());
    if (!decoded || !decoded->isDictionary())
        return pairs;
    for (const auto& [left, main] : decoded->dictionaryValue())
        if (main.isString() || main.isInteger())
            pairs[left] = main.stringValue();
    return pairs;
}

// Empty pieces are dropped but blanks are kept: "1,,2," gives "1" and "2", while "1, 2" gives "1"
// and " 2".
std::vector<std::string> splitIds(const std::string& text)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty())
            ids.push_back(id);
        if (comma == std::string::npos)
            return ids;
        // After a trailing comma this equals the text's length, where substr still returns an
        // empty piece, and the loop ends there.
        start = comma + 1;
    }
}

} // namespace JVDeviceSyncDetailRows
