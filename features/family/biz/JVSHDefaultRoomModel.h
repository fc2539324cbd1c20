#pragma once
// JVSHDefaultRoomModel: the cloud request for the rooms a new home is
// offered ("jarvo.m.room.default.list" 1.0): a list of {"name", "sel"}.
//
//   model->getDefaultRoomInfo([](const Value& rooms, const std::optional<NSError>& error) { ... });
//
// The completion runs once, on the main queue, with exactly one of a
// result and an error; a reply that is not a list is an error.
//
// JVRoomItem: one of those entries, read as the add-home page holds it
// ("sel" read loosely: a number, a text or a flag).
//
// Thread-safety: main queue.

#include <functional>
#include <optional>
#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"

struct JVRoomItem {
    std::string name;
    bool sel { false };

    static JVRoomItem fromJSON(const Value& entry) { return { entry["name"].stringValue(), entry["sel"].boolValue() }; }
};

class JVSHDefaultRoomModel : public JarvoSmartRequest {
    JV_CLASS(JVSHDefaultRoomModel, JarvoSmartRequest)
public:
    using Completion = std::function<void(const Value& result, const std::optional<NSError>& error)>;
    static constexpr const char* kApiName = "jarvo.m.room.default.list";

    void getDefaultRoomInfo(Completion completion);
};
