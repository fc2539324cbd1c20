#include "platform/foundation/QueueScope.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/MainDispatchQueue.h"

namespace {
thread_local std::vector<const DispatchQueue*> t_queues;
}

QueueScope::QueueScope(const DispatchQueue* queue)
{
    t_queues.push_back(queue);
}

QueueScope::~QueueScope()
{
    t_queues.pop_back();
    // A finished task may be what the main run loop is waiting for.
    MainDispatchQueue::shared().noteProgress();
}

bool QueueScope::contains(const DispatchQueue* queue)
{
    return std::find(t_queues.begin(), t_queues.end(), queue) != t_queues.end();
}
