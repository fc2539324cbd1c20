#pragma once
// Private to the dispatch implementation: a serial queue on the worker pool.
//
// One thread at a time owns the queue and runs its tasks in order: a pool
// thread draining it, or a thread in sync(), which runs its own task itself
// once every earlier task has run (as the platform does), so sync() needs no
// free pool thread. A pool thread that calls sync() while the queue's drain
// is still waiting for a thread (or any thread, once the pool has stopped at
// exit) runs the earlier tasks itself rather than wait for a thread that may
// never come.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/WorkerActivity.h"

class SerialDispatchQueue final : public DispatchQueue {
public:
    explicit SerialDispatchQueue(std::string label);

    void async(Task task) override;
    void sync(Task task) override;
    bool isCurrent() const override;
    const std::string& label() const override { return m_label; }

private:
    struct Waiter {
        std::mutex lock;
        std::condition_variable signal;
        bool go { false };
        WorkerActivity::Wakeup wakeup;
        void wake();
        void wait();
    };
    struct Item {
        Task task;
        std::shared_ptr<Waiter> waiter; // set for a sync() caller's turn
    };
    enum class Stop { Released, HandedOff, ReachedOwn };

    bool requestDrainLocked();
    void submitDrain();
    void drainFromPool();
    Stop runItems(const Waiter* own);
    void finishOwnedTurn();

    std::string m_label;
    std::mutex m_lock;
    std::deque<Item> m_items;
    // A thread owns the queue and is running its tasks.
    bool m_running { false };
    // A drain is waiting in the pool.
    bool m_drainQueued { false };
};
