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

namespace testsupport {

class LogLinesCapture {
public:
    LogLinesCapture()
    {
        State* state = m_state.get();
        NSNotificationCenter::defaultCenter().addObserver(m_state, JarvoSmartLogNotification,
            [state](const NSNotification& n) {
                std::lock_guard lock(state->lock);
                state->lines.push_back(n.userInfo["message"].stringValue());
            });
    }
    ~LogLinesCapture() { NSNotificationCenter::defaultCenter().removeObserver(m_state.get()); }
    LogLinesCapture(const LogLinesCapture&) = delete;
    LogLinesCapture& operator=(const LogLinesCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_state->lock);
        return m_state->lines;
    }

private:
    struct State {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> m_state { std::make_shared<State>() };
};

} // namespace testsupport
