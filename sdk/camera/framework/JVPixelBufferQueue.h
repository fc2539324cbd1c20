#pragma once
// JVPixelBufferQueue: the renderer's fixed-capacity ring of pixel-buffer
// references, one block of memory: a header of four 32-bit counters
// (capacity, count, read position, write position) followed by the slots.
// A full ring refuses the new entry, so a producer that outruns the display
// loses its newest frame and the queued ones stay.
//
//   JVPixelBufferQueue* queue = nullptr;
//   JVPixelBufferQueueCreate(&queue, 10);
//   if (JVPixelBufferQueueEnQueue(queue, frame) == kJVPixelBufferQueueFull) { ... }
//   PixelBufferRef oldest;
//   JVPixelBufferQueueDeQueue(queue, &oldest);
//   JVPixelBufferQueueRelease(queue);
//
// Thread-safety: none of its own; the renderer calls it under its lock.

#include <cstdint>

#include "platform/media/PixelBuffer.h"

struct JVPixelBufferQueue {
    int32_t capacity;
    int32_t count;
    int32_t readIndex;
    int32_t writeIndex;
    PixelBufferRef* slots() { return reinterpret_cast<PixelBufferRef*>(this + 1); }
};

// What EnQueue answers when the ring is full (the largest int32).
inline constexpr int32_t kJVPixelBufferQueueFull = 2147483647;

// Allocates a ring of `capacity` empty slots, stores it at `*address` and
// returns it; null (and `*address` null) when it cannot be made.
JVPixelBufferQueue* JVPixelBufferQueueCreate(JVPixelBufferQueue** address, int32_t capacity);
// The new count, or kJVPixelBufferQueueFull storing nothing.
int32_t JVPixelBufferQueueEnQueue(JVPixelBufferQueue* queue, PixelBufferRef entry);
// Hands out the oldest entry, clearing its slot; returns the new count. An
// empty ring gives a null entry and 0.
int32_t JVPixelBufferQueueDeQueue(JVPixelBufferQueue* queue, PixelBufferRef* result);
// The oldest entry, left in place; returns the count.
int32_t JVPixelBufferQueueGetFront(JVPixelBufferQueue* queue, PixelBufferRef* result);
// Empties every slot and sets count and positions to 0. The ring's entries
// are references, so what it held is let go here rather than leaked.
void JVPixelBufferQueueClear(JVPixelBufferQueue* queue);
void JVPixelBufferQueueRelease(JVPixelBufferQueue* queue);
