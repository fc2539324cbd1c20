#include "platform/foundation/QueueScope.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/foundation/MainDispatchQueue.h"

namespace {

// Trivially destructible on purpose: tasks still run while a thread's (or
// the process's) other thread-locals and statics are torn down, and a
// vector here would be gone by then.
constexpr std::size_t kDepth = 64;
struct Stack {
    std::array<const DispatchQueue*, kDepth> queues {};
    std::size_t size { 0 };
};
thread_local Stack t_stack;

} // namespace

QueueScope::QueueScope(const DispatchQueue* queue)
{
    // Deeper nesting than any real call chain is counted but not recorded.
    if (t_stack.size < kDepth)
        t_stack.queues[t_stack.size] = queue;
    ++t_stack.size;
}

QueueScope::~QueueScope()
{
    if (t_stack.size > 0)
        --t_stack.size;
    // A finished task may be what the main run loop is waiting for.
    MainDispatchQueue::shared().noteProgress();
}

bool QueueScope::contains(const DispatchQueue* queue)
{
    auto end = t_stack.queues.begin() + std::ptrdiff_t(std::min(t_stack.size, kDepth));
    return std::find(t_stack.queues.begin(), end, queue) != end;
}
