#pragma once
// JVCameraFocusPointCommand: the memory-point commands a camera takes as the
// JSON text of data point 178, and the reading of its answers.
//
//   add     {"type":1,"data":{"name":<name>}}
//   delete  {"type":2,"data":{"num":<n>,"sets":[{"devId":<pointId>,"mpId":<mpId>}, ...]}}
//   go to   {"type":3,"data":{"mpId":<mpId>}}
//
// The camera answers with a report of 178; "data"."error" of 10001 or more
// is a refusal (10001 too many points, 10002 the cruise runs, 10003 too
// many to delete at once).

#include <optional>
#include <string>
#include <vector>

#include "features/camera/live/ptz/JVCameraFocusPointModel.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

namespace JVCameraFocusPointCommand {
inline constexpr std::int64_t kTypeAdd = 1;
inline constexpr std::int64_t kTypeDelete = 2;
inline constexpr std::int64_t kTypeGoTo = 3;
inline constexpr std::int64_t kFirstRefusal = 10001;

std::string addText(const std::string& name);
std::string deleteText(const std::vector<JVCameraFocusPointModel>& points);
std::string goToText(const std::string& mpId);

// The refusal an answer carries, if any (answers that are not JSON, or
// carry no "data" or a smaller "error", are none).
std::optional<NSError> onFocusPointResponse(const Value& reported);
// The error of a refusal code, with its localised message.
NSError errorWithErrorCode(std::int64_t code);
// YES when a report of 178 (the notification's user info) changed the list:
// an add or delete answer, not a go-to.
bool reportChangesList(const Value& reported);
} // namespace JVCameraFocusPointCommand
