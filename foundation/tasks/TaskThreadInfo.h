#pragma once
// TaskThreadInfo: the thread that first drove an operation, and the call
// that recorded it ("start", "cancel" or "finish:withError:").
//
// Thread-safety: guarded by its own lock.

#include <memory>
#include <mutex>
#include <string>

#include "foundation/tasks/NSThread.h"

class TaskThreadInfo {
public:
    // Records the calling thread and the label unless one is recorded.
    void recordIfFirst(const std::string& label);

    std::shared_ptr<NSThread> runThread() const;
    std::string name() const;

private:
    mutable std::mutex m_lock;
    std::weak_ptr<NSThread> m_runThread;
    std::string m_name;
    bool m_recorded { false };
};
