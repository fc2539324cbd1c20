#pragma once
// One answer another thread gives (the main queue, a peer's handler), waited
// for on a queue's thread. While it waits the task is not work in hand
// (WorkerActivity); the answer counts it again the moment it is given, so
// a test's clock never moves between the answer and the task running on.
//
//   auto answer = std::make_shared<AwaitedAnswer<bool>>();
//   send([answer] { answer->give(true); }, [answer] { answer->give(false); });
//   std::optional<bool> ok = answer->waitFor(20.0);
//
// Thread-safety: give() from any thread; waitFor() from one thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/foundation/WorkerActivity.h"

template<class T> class AwaitedAnswer {
public:
    // The first answer only; later ones are dropped.
    void give(T value)
    {
        std::lock_guard guard(m_lock);
        if (m_value)
            return;
        m_wakeup.wake();
        m_value = std::move(value);
        m_given.notify_all();
    }

    // The answer, or nullopt once `seconds` of real time passed without one.
    std::optional<T> waitFor(double seconds)
    {
        std::unique_lock guard(m_lock);
        WorkerActivity::Waiting waiting(m_wakeup);
        m_given.wait_for(guard, std::chrono::duration<double>(seconds), [&] { return m_value.has_value(); });
        return m_value;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_given;
    std::optional<T> m_value;
    WorkerActivity::Wakeup m_wakeup;
};
