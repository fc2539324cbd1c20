#include "foundation/blocks/NSObjectBlocksKit.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "foundation/runtime/NSObjectJVRuntime.h"

namespace {

// Stands for a class when values are attached to the class itself.
class BKClassObject : public NSObject {
};

NSObject& classObject(std::string_view className)
{
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<BKClassObject>, std::less<>> objects;
    std::lock_guard guard(lock);
    auto it = objects.find(className);
    if (it == objects.end())
        it = objects.emplace(std::string(className), std::make_shared<BKClassObject>()).first;
    return *it->second;
}

BKCancellationHandle schedule(Task run, const std::shared_ptr<DispatchQueue>& queue, TimeInterval delay)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    BKCancellationHandle handle = [cancelled, run = std::move(run)](bool cancel) {
        if (cancel)
            cancelled->store(true);
        else if (!cancelled->load() && run)
            run();
    };
    if (!queue)
        return handle;
    queue->after(delay > 0 ? delay : 0, [handle] { handle(false); });
    return handle;
}

} // namespace

void bk_associateValue(NSObject& object, const Value& value, const void* key)
{
    if (!key)
        return;
    if (value.isNil())
        object.removeAttached(key);
    else
        object.setAttached(key, value);
}

void bk_associateCopyOfValue(NSObject& object, const Value& value, const void* key)
{
    bk_associateValue(object, jv_deepCopy(value), key);
}

Value bk_associatedValueForKey(const NSObject& object, const void* key)
{
    if (!key)
        return Value();
    return object.attached<Value>(key).value_or(Value());
}

void bk_associateValue(std::string_view className, const Value& value, const void* key)
{
    bk_associateValue(classObject(className), value, key);
}

void bk_associateCopyOfValue(std::string_view className, const Value& value, const void* key)
{
    bk_associateCopyOfValue(classObject(className), value, key);
}

Value bk_associatedValueForKey(std::string_view className, const void* key)
{
    return bk_associatedValueForKey(classObject(className), key);
}

BKCancellationHandle bk_performBlock_onQueue_afterDelay(const std::shared_ptr<NSObject>& receiver, BKObjectBlock block,
    const std::shared_ptr<DispatchQueue>& queue, TimeInterval delay)
{
    if (!block)
        return nullptr;
    return schedule([receiver, block = std::move(block)] { block(receiver); }, queue, delay);
}

BKCancellationHandle bk_performBlock_afterDelay(const std::shared_ptr<NSObject>& receiver, BKObjectBlock block,
    TimeInterval delay)
{
    return bk_performBlock_onQueue_afterDelay(receiver, std::move(block), DispatchQueue::main(), delay);
}

BKCancellationHandle bk_performBlockInBackground(const std::shared_ptr<NSObject>& receiver, BKObjectBlock block,
    TimeInterval delay)
{
    return bk_performBlock_onQueue_afterDelay(receiver, std::move(block),
        DispatchQueue::global(DispatchQueue::Priority::Background), delay);
}

BKCancellationHandle bk_performBlock_onQueue_afterDelay(Task block, const std::shared_ptr<DispatchQueue>& queue,
    TimeInterval delay)
{
    if (!block)
        return nullptr;
    return schedule(std::move(block), queue, delay);
}

BKCancellationHandle bk_performBlock_afterDelay(Task block, TimeInterval delay)
{
    return bk_performBlock_onQueue_afterDelay(std::move(block), DispatchQueue::main(), delay);
}

BKCancellationHandle bk_performBlockInBackground(Task block, TimeInterval delay)
{
    return bk_performBlock_onQueue_afterDelay(std::move(block), DispatchQueue::global(DispatchQueue::Priority::Background),
        delay);
}

void bk_cancelBlock(const BKCancellationHandle& handle)
{
    if (handle)
        handle(true);
}
