#pragma once
// JVUserNoticeEntity: a notice the cloud holds for the signed-in user
// ("jarvo.m.notice.new.get"): its title, the address of its page, its
// button text and its id, sent back when the user confirms it. Type 1
// must be agreed; any other type only informs.
//
//   auto notice = JVUserNoticeEntity::fromResult(result);   // hasUserNotice false for no record
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

struct JVUserNoticeEntity {
    bool hasUserNotice { false };
    std::string buttonText;
    std::string content;
    std::string title;
    std::int64_t noticeId { 0 };
    std::int64_t type { 0 };

    // A cloud answer: a record becomes a notice; anything else none.
    static JVUserNoticeEntity fromResult(const Value& result);
    // The page may be shown: an https address without spaces or controls.
    bool hasSafeContent() const;
    bool mustAgree() const { return type == 1; }
};
