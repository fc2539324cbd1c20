#include "features/home/JVSmartAsyncGroup.h"

#include <atomic>

#include "platform/foundation/Dispatch.h"

namespace {

// What one run shares between its finish callbacks: the tasks not yet
// finished and the completion to post once that count reaches zero.
struct GroupRun {
    std::atomic<std::size_t> pending { 0 };
    std::function<void()> completion;

    void leave()
    {
        if (pending.fetch_sub(1) != 1 || !completion)
            return;
        DispatchQueue::main()->async(completion);
    }
};

} // namespace

std::function<JVSmartAsyncGroup::Self(JVSmartAsyncTask)> JVSmartAsyncGroup::addGroupBlockToNew()
{
    return [](JVSmartAsyncTask task) {
        auto group = std::make_shared<JVSmartAsyncGroup>();
        return group->addGroupBlock()(std::move(task));
    };
}

std::function<JVSmartAsyncGroup::Self(JVSmartAsyncTask)> JVSmartAsyncGroup::addGroupBlock()
{
    return [self = shared_from_this()](JVSmartAsyncTask task) {
        std::lock_guard lock(self->m_lock);
        if (task)
            self->m_groupBlocks.push_back(std::move(task));
        return self;
    };
}

std::function<JVSmartAsyncGroup::Self(std::function<void()>)> JVSmartAsyncGroup::setGroupCompleteCallback()
{
    return [self = shared_from_this()](std::function<void()> completion) {
        self->setGroupCompleteCallback(std::move(completion));
        return self;
    };
}

void JVSmartAsyncGroup::setGroupCompleteCallback(std::function<void()> completion)
{
    std::lock_guard lock(m_lock);
    m_groupCompleteCallback = std::move(completion);
}

std::function<void()> JVSmartAsyncGroup::run()
{
    return [self = shared_from_this()] { self->doGroupBlocks(); };
}

std::size_t JVSmartAsyncGroup::pendingTaskCount() const
{
    std::lock_guard lock(m_lock);
    return m_groupBlocks.size();
}

void JVSmartAsyncGroup::doGroupBlocks()
{
    std::lock_guard lock(m_lock);
    if (m_groupBlocks.empty())
        return;
    auto tasks = std::move(m_groupBlocks);
    m_groupBlocks.clear();
    auto groupRun = std::make_shared<GroupRun>();
    // One extra count held while the tasks start, so tasks that finish at
    // once cannot complete the group before every task has started.
    groupRun->pending = tasks.size() + 1;
    if (m_groupCompleteCallback) {
        // Keeps the group alive until its completion has run.
        groupRun->completion = [self = shared_from_this(), completion = m_groupCompleteCallback] { completion(); };
    }
    for (auto& task : tasks) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        task([groupRun, done] {
            if (!done->exchange(true))
                groupRun->leave();
        });
    }
    groupRun->leave();
}
