#pragma once
// Runs tasks one after another: each starts on the main queue after the
// previous one called its finish callback; the completion runs when none is
// left (at once and synchronously for an empty queue, again on every later
// run of an empty queue).
//
//   JVSmartAsyncSerial::addSerialBlockToNew()(first)
//       ->addSerialBlock()(second)
//       ->setSerialCompleteCallback()([weak] { ... })
//       ->run()();
//
// Only a task's first finish call counts. A task added while another runs is
// taken up when the running one finishes.
//
// Thread-safety: the task list and `isDoing` are guarded by the queue's
// lock; after the first task, the bookkeeping runs on the main queue.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "features/home/JVSmartAsyncGroup.h"

class JVSmartAsyncSerial : public std::enable_shared_from_this<JVSmartAsyncSerial> {
public:
    using Self = std::shared_ptr<JVSmartAsyncSerial>;

    static std::function<Self(JVSmartAsyncTask)> addSerialBlockToNew();
    std::function<Self(JVSmartAsyncTask)> addSerialBlock();
    std::function<Self(std::function<void()>)> setSerialCompleteCallback();
    void setSerialCompleteCallback(std::function<void()> completion);
    std::function<void()> run();
    void doSerialBlock();

    bool isDoing() const;
    std::size_t pendingTaskCount() const;

private:
    mutable std::recursive_mutex m_lock;
    bool m_isDoing { false };
    std::vector<JVSmartAsyncTask> m_serialBlocks;
    std::function<void()> m_serialCompleteCallback;
};
