#pragma once
// Runs tasks side by side and calls one completion on the main queue when
// every task has called its finish callback; the header loader runs its
// weather, dashboard and scene calls this way.
//
//   JVSmartAsyncGroup::addGroupBlock()(weatherTask)
//       ->addGroupBlock()(dashboardTask)
//       ->setGroupCompleteCallback()([weak] { ... })
//       ->run()();
//
// A task gets a finish callback it may call from any thread, at once or
// later; only its first call counts, so a task that finishes twice neither
// crashes nor ends the group early. An empty group's run does nothing.
//
// Thread-safety: building and running are guarded by the group's lock; the
// completion always runs on the main queue, never inside run().

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using JVSmartAsyncFinish = std::function<void()>;
using JVSmartAsyncTask = std::function<void(JVSmartAsyncFinish)>;

class JVSmartAsyncGroup : public std::enable_shared_from_this<JVSmartAsyncGroup> {
public:
    using Self = std::shared_ptr<JVSmartAsyncGroup>;

    static std::function<Self(JVSmartAsyncTask)> addGroupBlockToNew();
    std::function<Self(JVSmartAsyncTask)> addGroupBlock();
    std::function<Self(std::function<void()>)> setGroupCompleteCallback();
    void setGroupCompleteCallback(std::function<void()> completion);
    std::function<void()> run();
    void doGroupBlocks();

    std::size_t pendingTaskCount() const;

private:
    mutable std::recursive_mutex m_lock;
    std::vector<JVSmartAsyncTask> m_groupBlocks;
    std::function<void()> m_groupCompleteCallback;
};
