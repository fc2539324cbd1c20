#pragma once
// Every notification of one name posted while it lives. One can be posted
// on another thread while the capture goes: what it heard lives in state the
// notification centre holds for the length of that call, not in the capture
// itself.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Value.h"

namespace testsupport {

class NotificationCapture {
public:
    explicit NotificationCapture(const std::string& name)
    {
        State* state = m_state.get();
        NSNotificationCenter::defaultCenter().addObserver(m_state, name, [state](const NSNotification& n) {
            std::lock_guard lock(state->lock);
            state->entries.push_back(n.userInfo);
        });
    }
    ~NotificationCapture() { NSNotificationCenter::defaultCenter().removeObserver(m_state.get()); }
    NotificationCapture(const NotificationCapture&) = delete;
    NotificationCapture& operator=(const NotificationCapture&) = delete;

    // Each notification's userInfo, in the order they were posted.
    std::vector<Value> entries() const
    {
        std::lock_guard lock(m_state->lock);
        return m_state->entries;
    }

    // One field of each userInfo, as text.
    std::vector<std::string> field(const std::string& key) const
    {
        std::lock_guard lock(m_state->lock);
        std::vector<std::string> out;
        out.reserve(m_state->entries.size());
        for (const auto& entry : m_state->entries)
            out.push_back(entry[key].stringValue());
        return out;
    }

    // Forgets what was heard so far; later ones are kept as before.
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
