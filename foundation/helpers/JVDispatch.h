#pragma once
// Running a callback on the main thread or in the background: the app kit's
// jv_ functions and the device SDK's twins.
//
// The main-thread forms run the callback at once when the caller is already
// on the main thread, so its effect is visible on the next line:
//
//   jv_async_on_main([&] { label->setText("ready"); });  // done here when on main
//   jv_async_on_global([weak] { if (auto self = weak.lock()) self->loadCache(); });
//   jv_delay_on_main([weak] { ... }, 0.3);
//
// An empty callback is ignored. jv_sync_on_main waits for the main thread:
// never call it from work the main thread itself is waiting for.
//
// Thread-safety: callable from any thread.

#include "platform/foundation/Dispatch.h"

void jv_sync_on_main(Task block);
void jv_async_on_main(Task block);
void jv_async_on_global(Task block);
// Runs on the main queue after `seconds` on the installed clock.
void jv_delay_on_main(Task block, double seconds);

void jvsdk_dispatch_async_on_main_thread(Task block);
void jvsdk_dispatch_sync_on_main_thread(Task block);
void jvsdk_dispatch_async_on_default_global_thread(Task block);
