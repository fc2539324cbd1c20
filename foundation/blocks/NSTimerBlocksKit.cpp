#include "foundation/blocks/NSTimerBlocksKit.h"

#include <mutex>

void bk_executeBlockFromTimer(NSTimer& timer, const BKTimerBlock& block)
{
    if (block)
        block(timer);
}

namespace {

// The callback learns its timer once it exists; a firing that beats the
// assignment waits for it.
std::shared_ptr<NSTimer> makeBlockTimer(TimeInterval interval, BKTimerBlock block, bool repeats, bool scheduled)
{
    struct Slot {
        std::mutex lock;
        std::weak_ptr<NSTimer> timer;
    };
    auto slot = std::make_shared<Slot>();
    std::unique_lock guard(slot->lock);
    Task callback = [slot, block = std::move(block)] {
        std::shared_ptr<NSTimer> self;
        {
            std::lock_guard lock(slot->lock);
            self = slot->timer.lock();
        }
        if (self)
            bk_executeBlockFromTimer(*self, block);
    };
    auto timer = scheduled ? NSTimer::scheduledTimer(interval, repeats, std::move(callback))
                           : NSTimer::timerWithTimeInterval(interval, repeats, std::move(callback));
    slot->timer = timer;
    return timer;
}

} // namespace

std::shared_ptr<NSTimer> bk_scheduledTimerWithTimeInterval(TimeInterval interval, BKTimerBlock block, bool repeats)
{
    return makeBlockTimer(interval, std::move(block), repeats, true);
}

std::shared_ptr<NSTimer> bk_timerWithTimeInterval(TimeInterval interval, BKTimerBlock block, bool repeats)
{
    return makeBlockTimer(interval, std::move(block), repeats, false);
}
