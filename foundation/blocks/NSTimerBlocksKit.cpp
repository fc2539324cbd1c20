#include "foundation/blocks/NSTimerBlocksKit.h"

#include <mutex>

void bk_executeBlockFromTimer(NSTimer& timer, const BKTimerBlock& block)
{
    if (block)
        block(timer);
}

std::shared_ptr<NSTimer> bk_scheduledTimerWithTimeInterval(TimeInterval interval, BKTimerBlock block, bool repeats)
{
    // The callback learns its timer once it exists; a firing that beats the
    // assignment waits for it.
    struct Slot {
        std::mutex lock;
        std::weak_ptr<NSTimer> timer;
    };
    auto slot = std::make_shared<Slot>();
    std::unique_lock guard(slot->lock);
    auto timer = NSTimer::scheduledTimer(interval, repeats, [slot, block = std::move(block)] {
        std::shared_ptr<NSTimer> self;
        {
            std::lock_guard lock(slot->lock);
            self = slot->timer.lock();
        }
        if (self)
            bk_executeBlockFromTimer(*self, block);
    });
    slot->timer = timer;
    return timer;
}
