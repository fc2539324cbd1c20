#include "platform/foundation/QueueScope.h"

#include "platform/foundation/MainDispatchQueue.h"

namespace {
thread_local const QueueScope* t_innermost = nullptr;
}

QueueScope::QueueScope(const DispatchQueue* queue)
    : m_queue(queue)
    , m_outer(t_innermost)
{
    t_innermost = this;
}

QueueScope::~QueueScope()
{
    t_innermost = m_outer;
    // A finished task may be what the main run loop is waiting for.
    MainDispatchQueue::shared().noteProgress();
}

bool QueueScope::contains(const DispatchQueue* queue)
{
    for (const QueueScope* scope = t_innermost; scope; scope = scope->m_outer)
        if (scope->m_queue == queue)
            return true;
    return false;
}
