#pragma once
// JVSmartRoomRequestBiz: the cloud request for the room names the add-room
// page offers ("jarvo.m.room.recommend.list" 1.0): a list of names.
//
//   JVSmartRoomRequestBiz::sharedInstance()->getRecommendRoomInfo([](const Value& names, const auto& error) { ... });
//
// The completion runs once, on the main queue, with exactly one of a list
// and an error; a reply that is not a list is an error.
//
// Thread-safety: main queue.

#include <functional>
#include <optional>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVSmartRoomRequestBiz : public JarvoSmartRequest {
    JV_CLASS(JVSmartRoomRequestBiz, JarvoSmartRequest)
public:
    using Completion = std::function<void(const Value& result, const std::optional<NSError>& error)>;
    static constexpr const char* kApiName = "jarvo.m.room.recommend.list";

    static std::shared_ptr<JVSmartRoomRequestBiz> sharedInstance();
    void getRecommendRoomInfo(Completion completion);
};
