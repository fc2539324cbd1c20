#pragma once
// A timer that calls a block with itself, on the main queue.
//
//   auto t = bk_scheduledTimerWithTimeInterval(1.0, [weak](NSTimer& timer) {
//       if (auto self = weak.lock()) self->tick(); else timer.invalidate();
//   }, true);
//
// The timer keeps only the block; capture owners weakly. It stops when it
// is invalidated or its last reference goes away.
//
// Thread-safety: as NSTimer.

#include <functional>
#include <memory>

#include "platform/foundation/Dispatch.h"

using BKTimerBlock = std::function<void(NSTimer& timer)>;

std::shared_ptr<NSTimer> bk_scheduledTimerWithTimeInterval(TimeInterval interval, BKTimerBlock block, bool repeats);
// The same timer, not yet scheduled: it fires after timer->schedule().
std::shared_ptr<NSTimer> bk_timerWithTimeInterval(TimeInterval interval, BKTimerBlock block, bool repeats);
// The action every such timer runs: the block with the timer.
void bk_executeBlockFromTimer(NSTimer& timer, const BKTimerBlock& block);
