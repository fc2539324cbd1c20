/*
 * Converts an event between its three shapes: the record sent by the core, a database row and the
 * object to upload. It also folds the start, steps and finish of a timed event into one model.
 * Attributes and infos are either a dictionary or a null Value throughout the conversions, so
 * input of another type is treated as absent.
 */
#include "features/diagnostics/analytics/JVAPMModel.h"

#include "features/diagnostics/analytics/JVAPMKinds.h"

JVAPMModel JVAPMModel::fromRecord(const Value& record)
{
    JVAPMModel m;
    m.event = record["event"].stringValue();
    m.attributes = record["attributes"].isDictionary() ? record["attributes"] : Value();
    m.eventID = record["eventID"].stringValue();
    m.eventTag = record["eventTag"].stringValue();
    m.timestamp = std::uint64_t(record["timestamp"].intValue());
    m.infos = record["infos"].isDictionary() ? record["infos"] : Value();
    return m;
}

// Accepts a dictionary as it is, or JSON held as text or bytes. Malformed JSON, or JSON whose top
// level is not an object, gives a null Value.
Value JVAPMModel::dictionaryWithJSON(const Value& column)
{
    if (column.isDictionary())
        return column;
    std::string text;
    if (column.isString())
        text = column.stringValue();
    else if (column.isData())
        text.assign(column.dataValue().begin(), column.dataValue().end());
    else
        return Value();
    auto parsed = Value::fromJSON(text);
    return parsed && parsed->isDictionary() ? *parsed : Value();
}

// Rows use other keys than records, "eventId" for "eventID" and "time" for "timestamp", so the two
// readers are not interchangeable. Only a row supplies rowId.
JVAPMModel JVAPMModel::fromRow(const Value& row)
{
    JVAPMModel m;
    auto text = [&](const char* key) { return row[key].isString() ? row[key].stringValue() : std::string(); };
    m.eventID = text("eventId");
    m.eventTag = text("eventTag");
    m.event = text("event");
    m.timestamp = row["time"].isInteger() ? std::uint64_t(row["time"].intValue()) : 0;
    m.attributes = dictionaryWithJSON(row["attributes"]);
    m.infos = dictionaryWithJSON(row["infos"]);
    m.rowId = row["rowid"].intValue();
    return m;
}

// Empty eventID and event are left out, but eventTag is written even when empty. The rowId stays
// local.
Value JVAPMModel::uploadObject() const
{
    Value o = Value::dict();
    if (!eventID.empty())
        o.set("eventID", eventID);
    o.set("eventTag", eventTag);
    o.set("timestamp", static_cast<long long>(timestamp));
    if (!event.empty())
        o.set("event", event);
    if (attributes.isDictionary())
        o.set("attributes", attributes);
    if (infos.isDictionary())
        o.set("infos", infos);
    return o;
}

// Uses the first start and the first finish and ignores further ones; without both there is no
// result. Steps keep their order in the input.
std::optional<JVAPMModel> JVAPMModel::merge(const std::vector<JVAPMModel>& models)
{
    const JVAPMModel* start = nullptr;
    const JVAPMModel* end = nullptr;
    std::vector<const JVAPMModel*> steps;
    for (const auto& m : models) {
        if (!start && JVAPMKind::has(m.event, JVAPMKind::kStart))
            start = &m;
        else if (!end && JVAPMKind::has(m.event, JVAPMKind::kFinish))
            end = &m;
        else if (JVAPMKind::has(m.event, JVAPMKind::kTrack))
            steps.push_back(&m);
    }
    if (!start || !end)
        return std::nullopt;
    Value data = Value::array();
    auto addData = [&](const JVAPMModel& m) {
        if (m.attributes.contains("data"))
            data.append(m.attributes["data"]);
    };
    addData(*start);
    for (auto* s : steps)
        addData(*s);
    addData(*end);

    Value attributes = Value::dict();
    // Later records win. Start {a: 1, data: x}, step {a: 2, data: y} and finish {b: 3, data: z}
    // give a = 2, b = 3 and data [x, y, z].
    auto over = [&](const Value& from, bool withoutData) {
        for (const auto& [k, v] : from.dictionaryValue())
            if (!withoutData || k != "data")
                attributes.set(k, v);
    };
    over(start->attributes, true);
    for (auto* s : steps)
        over(s->attributes, false);
    over(end->attributes, true);
    // Set after the merging, so the collected array replaces a single step's "data", and the two
    // times replace attributes of the same name.
    attributes.set("data", data);
    attributes.set("beginTime", static_cast<long long>(start->timestamp));
    attributes.set("endTime", static_cast<long long>(end->timestamp));

    JVAPMModel merged;
    // Identity, time and infos come from the finish; the start's time survives only as beginTime.
    merged.event = JVAPMKind::strip(end->event, JVAPMKind::kFinish);
    merged.eventID = end->eventID;
    merged.eventTag = end->eventTag;
    merged.timestamp = end->timestamp;
    merged.infos = end->infos;
    merged.attributes = attributes;
    return merged;
}
