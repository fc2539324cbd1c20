/*
 * Runs a ring whose slots lie straight after the header in one malloc block, so they are
 * constructed and destroyed by hand. Entries enter at the write index and leave at the read index,
 * both wrapping at capacity; equal indices can mean empty or full, so the count decides.
 */
#include "sdk/camera/framework/JVPixelBufferQueue.h"

#include <cstdlib>
#include <new>

JVPixelBufferQueue* JVPixelBufferQueueCreate(JVPixelBufferQueue** address, int32_t capacity)
{
    if (!address)
        return nullptr;
    *address = nullptr;
    if (capacity <= 0 || capacity > (1 << 20))
        return nullptr;
    void* memory = std::malloc(sizeof(JVPixelBufferQueue) + sizeof(PixelBufferRef) * static_cast<size_t>(capacity));
    if (!memory)
        return nullptr;
    auto* queue = new (memory) JVPixelBufferQueue { capacity, 0, 0, 0 };
    // Raw memory holds no valid reference; each slot must be constructed before an enqueue can
    // assign over it.
    for (int32_t i = 0; i < capacity; ++i)
        new (&queue->slots()[i]) PixelBufferRef();
    *address = queue;
    return queue;
}

int32_t JVPixelBufferQueueEnQueue(JVPixelBufferQueue* queue, PixelBufferRef entry)
{
    // A null queue also answers full.
    if (!queue || queue->count >= queue->capacity)
        return kJVPixelBufferQueueFull;
    queue->slots()[queue->writeIndex] = std::move(entry);
    // With capacity 3, index 2 wraps to 0.
    queue->writeIndex = (queue->writeIndex + 1) % queue->capacity;
    queue->count += 1;
    return queue->count;
}

int32_t JVPixelBufferQueueDeQueue(JVPixelBufferQueue* queue, PixelBufferRef* result)
{
    if (!queue || queue->count <= 0) {
        if (result)
            *result = nullptr;
        return 0;
    }
    PixelBufferRef entry = std::move(queue->slots()[queue->readIndex]);
    queue->slots()[queue->readIndex] = nullptr;
    queue->readIndex = (queue->readIndex + 1) % queue->capacity;
    queue->count -= 1;
    // With a null result the entry is still removed, and its reference ends with the local.
    if (result)
        *result = std::move(entry);
    return queue->count;
}

int32_t JVPixelBufferQueueGetFront(JVPixelBufferQueue* queue, PixelBufferRef* result)
{
    if (!queue || queue->count <= 0) {
        if (result)
            *result = nullptr;
        return 0;
    }
    if (result)
        *result = queue->slots()[queue->readIndex];
    return queue->count;
}

void JVPixelBufferQueueClear(JVPixelBufferQueue* queue)
{
    if (!queue)
        return;
    for (int32_t i = 0; i < queue->capacity; ++i)
        queue->slots()[i] = nullptr;
    queue->count = 0;
    queue->readIndex = 0;
    queue->writeIndex = 0;
}

void JVPixelBufferQueueRelease(JVPixelBufferQueue* queue)
{
    if (!queue)
        return;
    // Create constructed every slot, occupied or not, so the loop runs to capacity, not count, and
    // must precede the free.
    for (int32_t i = 0; i < queue->capacity; ++i)
        queue->slots()[i].~PixelBufferRef();
    queue->~JVPixelBufferQueue();
    std::free(queue);
}
