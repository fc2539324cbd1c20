#pragma once
// JVNotificationBlock: a block that travels in a notification's userInfo,
// such as "kJVMCNotificationHomeIdDidChanged" {"block"}: the message centre
// changed the current home, the home screen reloads it and, once that
// succeeded, runs the block (which then opens the message's device).
//
//   center.post("kJVMCNotificationHomeIdDidChanged", nullptr,
//       Value::dict({ { "block", Value(JVNotificationBlock::make([] { ... })) } }));
//   if (auto block = userInfo["block"].objectAs<JVNotificationBlock>()) block->run();
//
// Thread-safety: run() on the thread the poster expects (the main thread).

#include <functional>
#include <memory>

#include "platform/foundation/NSObject.h"

inline constexpr const char* kJVMCNotificationHomeIdDidChanged = "kJVMCNotificationHomeIdDidChanged";

class JVNotificationBlock : public NSObject {
public:
    static std::shared_ptr<NSObject> make(std::function<void()> block)
    {
        auto out = std::make_shared<JVNotificationBlock>();
        out->m_block = std::move(block);
        return out;
    }
    void run() const
    {
        if (m_block)
            m_block();
    }

private:
    std::function<void()> m_block;
};
