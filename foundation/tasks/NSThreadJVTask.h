#pragma once
// Running blocks on a chosen thread through its run loop.
//
//   auto here = NSThread::currentThread();
//   performBlock(here, [] { ... });            // runs when `here` runs its loop
//   performBlockOnMainThread([] { ... });      // at once on main, else waits for main
//   performBlock_afterDelay(here, [] { ... }, 0.5);
//
// A thread that never runs its run loop never runs the blocks.
//
// Thread-safety: callable from any thread.

#include <memory>

#include "foundation/tasks/NSThread.h"

void performBlock(const std::shared_ptr<NSThread>& thread, Task block);
void performBlockOnMainThread(Task block);
// Seconds on the platform clock.
void performBlock_afterDelay(const std::shared_ptr<NSThread>& thread, Task block, TimeInterval delay);
// What the other three run on the target thread.
void onlyForRunBlock(const Task& block);
