#pragma once
// MeshScheduler: how the mesh layers run something later (acknowledgement
// delays, retransmissions, time-outs).
//
// The default posts to the main queue on the platform clock, which tests
// move with ManualClock; fuzz targets give a scheduler that drops the task,
// so millions of inputs leave no timers behind.
//
//   MeshScheduler later = MeshScheduler::mainQueue();
//   later(0.02, [weak] { if (auto self = weak.lock()) self->sendAck(); });
//
// Thread-safety: the main-queue scheduler may be called from any thread.

#include <functional>

#include "platform/foundation/Dispatch.h"

using MeshScheduler = std::function<void(TimeInterval seconds, Task task)>;

inline MeshScheduler meshMainQueueScheduler()
{
    return [](TimeInterval seconds, Task task) { DispatchQueue::main()->after(seconds, std::move(task)); };
}
