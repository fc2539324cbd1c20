#pragma once
// JVUserNoticeService: the two cloud calls of user notices:
// "jarvo.m.notice.new.get" 1.0 (the waiting notice, if any) and
// "jarvo.m.notice.user.confirm" 1.0 {"noticeId"}. Exactly one block answers
// each call, on the main queue; blocks may be empty.
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "features/settings/privacy/JVUserNoticeEntity.h"
#include "platform/foundation/NSError.h"

class JarvoSmartRequest;

class JVUserNoticeService {
public:
    static constexpr const char* kGetApi = "jarvo.m.notice.new.get";
    static constexpr const char* kConfirmApi = "jarvo.m.notice.user.confirm";

    void loadUserNotice(std::function<void(const JVUserNoticeEntity&)> success, std::function<void(const NSError&)> failure);
    void confirmUserNoticeWithNoticeId(std::int64_t noticeId, std::function<void()> success,
        std::function<void(const NSError&)> failure);

private:
    std::shared_ptr<JarvoSmartRequest> request();
    std::shared_ptr<JarvoSmartRequest> m_request;
};
