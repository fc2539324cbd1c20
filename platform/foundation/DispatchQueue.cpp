#include <array>
#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/GlobalDispatchQueue.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/foundation/SerialDispatchQueue.h"
#include "platform/foundation/TimerScheduler.h"

std::shared_ptr<DispatchQueue> DispatchQueue::main()
{
    return MainDispatchQueue::sharedPointer();
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(Priority priority)
{
    // Leaked on purpose, like the pool they run on.
    static auto* queues = new std::array<std::shared_ptr<DispatchQueue>, 4> {
        std::make_shared<GlobalDispatchQueue>(Priority::High, "global.high"),
        std::make_shared<GlobalDispatchQueue>(Priority::Default, "global.default"),
        std::make_shared<GlobalDispatchQueue>(Priority::Low, "global.low"),
        std::make_shared<GlobalDispatchQueue>(Priority::Background, "global.background"),
    };
    return (*queues)[std::size_t(priority)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label)
{
    return std::make_shared<SerialDispatchQueue>(std::move(label));
}

void DispatchQueue::after(TimeInterval seconds, Task task)
{
    if (!task)
        return;
    // No delay (or a nonsensical one) means as soon as possible, as the
    // platform treats a deadline of now.
    if (!(seconds > 0)) {
        async(std::move(task));
        return;
    }
    auto& scheduler = TimerScheduler::shared();
    auto [clock, now] = scheduler.now();
    // The queue stays alive until the task is posted, as the platform's does.
    scheduler.schedule(clock, now + seconds, [queue = shared_from_this(), task = std::move(task)](TimeInterval) mutable {
        queue->async(std::move(task));
    });
}

bool DispatchQueue::isMainThread()
{
    return MainDispatchQueue::isMainThread();
}
