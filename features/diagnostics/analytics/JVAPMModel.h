#pragma once
// JVAPMModel: one analytics record as stored and uploaded: identifier, tag,
// time in milliseconds since 1970, event name, attributes and common infos
// (each nil when absent).
//
//   JVAPMModel m = JVAPMModel::fromRecord(record);   // from the core's record
//   Value json = m.uploadObject();                    // one element of "data"
//
// merge() folds the start, steps and end of one timed event into one
// record. `rowId` names the stored row a model was read from, so an upload
// deletes exactly the rows it sent even when a newer row took the same
// event id meanwhile.
//
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVAPMModel {
    std::string eventID;
    std::string eventTag;
    std::uint64_t timestamp { 0 };
    std::string event;
    Value attributes;
    Value infos;
    std::int64_t rowId { 0 };

    static JVAPMModel fromRecord(const Value& record);
    // A stored row; a column that does not hold the expected type stays
    // unset, and attributes or infos that are not a JSON object read as nil.
    static JVAPMModel fromRow(const Value& row);
    // The object the upload sends; absent values are left out.
    Value uploadObject() const;

    // The start (".@?!#onstart"), steps and end (".@?!#onfinish") of one
    // timed event as one record; nullopt without a start or an end.
    static std::optional<JVAPMModel> merge(const std::vector<JVAPMModel>& models);

    // A dictionary from a stored column: JSON text or data of an object.
    static Value dictionaryWithJSON(const Value& column);

    bool operator==(const JVAPMModel&) const = default;
};
