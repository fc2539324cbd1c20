#pragma once
// Every log line while it lives. A line can be posted on another thread
// while the capture goes: its lines live in state the notification centre
// holds for the length of that call, not in the capture itself.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Value.h"

namespace testsupport {

class LogLinesCapture {
public:
    LogLinesCapture()
    {
        State* state = m_state.get();
        NSNotificationCenter::defaultCenter().addObserver(m_state, JarvoSmartLogNotification,
            [state](const NSNotification& n) {
                std::lock_guard lock(state->lock);
                state->entries.push_back(n.userInfo);
            });
    }
    ~LogLinesCapture() { NSNotificationCenter::defaultCenter().removeObserver(m_state.get()); }
    LogLinesCapture(const LogLinesCapture&) = delete;
    LogLinesCapture& operator=(const LogLinesCapture&) = delete;

    // The messages, in the order they were posted.
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_state->lock);
        std::vector<std::string> out;
        out.reserve(m_state->entries.size());
        for (const auto& entry : m_state->entries)
            out.push_back(entry["message"].stringValue());
        return out;
    }

    // Each line's whole userInfo: message, module, level, isSDK, ...
    std::vector<Value> entries() const
    {
        std::lock_guard lock(m_state->lock);
        return m_state->entries;
    }

    // Forgets what was heard so far; later lines are kept as before.
    void clear()
    {
        std::lock_guard lock(m_state->lock);
        m_state->entries.clear();
    }

private:
    struct State {
        std::mutex lock;
        std::vector<Value> entries;
    };
    std::shared_ptr<State> m_state { std::make_shared<State>() };
};

} // namespace testsupport
