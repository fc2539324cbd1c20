#pragma once
// Private to the dispatch implementation: a concurrent queue of one priority
// on the worker pool. sync() runs the task on the calling thread, as the
// platform does, so it never waits for a pool thread.

#include "platform/foundation/Dispatch.h"

class GlobalDispatchQueue final : public DispatchQueue {
public:
    GlobalDispatchQueue(Priority priority, std::string label);

    void async(Task task) override;
    void sync(Task task) override;
    bool isCurrent() const override;
    const std::string& label() const override { return m_label; }

private:
    Priority m_priority;
    std::string m_label;
};
