#pragma once
// Block helpers on objects: values attached under keys, and blocks run
// later with a handle that cancels them.
//
//   static const char kTipKey = 0;
//   bk_associateValue(*view, Value("tip"), &kTipKey);
//   Value tip = bk_associatedValueForKey(*view, &kTipKey);
//
//   auto handle = bk_performBlock_afterDelay([] { hideToast(); }, 2.0);
//   bk_cancelBlock(handle);                        // it will not run
//
// The instance forms of the perform helpers pass the receiver to the block
// and keep it alive until the run; the class forms take a block without
// arguments. A class's own values are kept per class name. Delays count on
// the platform clock; a negative delay runs the block as soon as the queue
// allows. A cancel that comes after the run has no effect.
//
// Thread-safety: attached values are guarded per object; a handle may be
// cancelled from any thread.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

// Called with true it cancels the pending run.
using BKCancellationHandle = std::function<void(bool cancel)>;
using BKObjectBlock = std::function<void(const std::shared_ptr<NSObject>& receiver)>;

// A nil value removes the entry.
void bk_associateValue(NSObject& object, const Value& value, const void* key);
// Stores a copy that shares no container with `value`.
void bk_associateCopyOfValue(NSObject& object, const Value& value, const void* key);
Value bk_associatedValueForKey(const NSObject& object, const void* key);
void bk_associateValue(std::string_view className, const Value& value, const void* key);
void bk_associateCopyOfValue(std::string_view className, const Value& value, const void* key);
Value bk_associatedValueForKey(std::string_view className, const void* key);

BKCancellationHandle bk_performBlock_onQueue_afterDelay(const std::shared_ptr<NSObject>& receiver, BKObjectBlock block,
    const std::shared_ptr<DispatchQueue>& queue, TimeInterval delay);
BKCancellationHandle bk_performBlock_afterDelay(const std::shared_ptr<NSObject>& receiver, BKObjectBlock block,
    TimeInterval delay);
BKCancellationHandle bk_performBlockInBackground(const std::shared_ptr<NSObject>& receiver, BKObjectBlock block,
    TimeInterval delay);

BKCancellationHandle bk_performBlock_onQueue_afterDelay(Task block, const std::shared_ptr<DispatchQueue>& queue,
    TimeInterval delay);
// On the main queue.
BKCancellationHandle bk_performBlock_afterDelay(Task block, TimeInterval delay);
// On the global queue of background priority.
BKCancellationHandle bk_performBlockInBackground(Task block, TimeInterval delay);

void bk_cancelBlock(const BKCancellationHandle& handle);
