/*
 * Builds the JSON texts of the memory-point commands and reads the camera's answers to them. Each
 * text has a type and a data part; an answer is searched for an error code, and a report for
 * whether the list of points may have changed.
 */
#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"

namespace JVCameraFocusPointCommand {

std::string addText(const std::string& name)
{
    return Value::dict({ { "type", kTypeAdd }, { "data", Value::dict({ { "name", name } }) } }).toJSON();
}

std::string deleteText(const std::vector<JVCameraFocusPointModel>& points)
{
    Value sets = Value::array();
    for (const auto& p : points)
        sets.append(Value::dict({ { "devId", p.pointId }, { "mpId", p.mpId } }));
    // `num` is taken from the same list as `sets`, so the two agree; no points give 0 and an empty
    // array.
    Value data = Value::dict({ { "num", std::int64_t(points.size()) }, { "sets", sets } });
    return Value::dict({ { "type", kTypeDelete }, { "data", data } }).toJSON();
}

std::string goToText(const std::string& mpId)
{
    return Value::dict({ { "type", kTypeGoTo }, { "data", Value::dict({ { "mpId", mpId } }) } }).toJSON();
}

std::optional<NSError> onFocusPointResponse(const Value& reported)
{
    // The answer may be JSON text or a ready dictionary. Text that does not parse, or an answer
    // without an error code, counts as no refusal.
    Value answer = reported.isString() ? Value::fromJSON(reported.stringValue()).value_or(Value()) : reported;
    if (!answer.isDictionary() || !answer.contains("data"))
        return std::nullopt;
    const Value& error = answer["data"]["error"];
    if (!error.isNumber() && !error.isString())
        return std::nullopt;
    std::int64_t code = error.intValue();
    if (code < kFirstRefusal)
        return std::nullopt;
    return errorWithErrorCode(code);
}

// Code 10002 gives the cruise message; a code not listed gives the general "fail" text but stays
// in the error.
NSError errorWithErrorCode(std::int64_t code)
{
    const char* key = code == 10001 ? "ipc_errmsg_add_memory_point_max"
        : code == 10002             ? "ipc_errmasg_add_memory_point_cruise"
        : code == 10003             ? "ipc_errmsg_del_memory_point_num_limit"
                                    : "fail";
    return jvsdk_errorWithErrorCode(std::int32_t(code), jv_localized(key));
}

} // namespace JVCameraFocusPointCommand

bool JVCameraFocusPointCommand::reportChangesList(const Value& reported)
{
    const Value& point = reported["178"];
    auto answer = Value::fromJSON(point.isString() ? point.stringValue() : std::string());
    if (!answer || !answer->isDictionary() || !answer->contains("type"))
        return false;
    const Value& type = (*answer)["type"];
    if (!type.isNumber() && !type.isString())
        return false;
    // Going to a point only moves the camera, so every other type counts as a change to the list.
    return type.intValue() != kTypeGoTo;
}
