#pragma once
// GLibMainContextPump: runs GLib's default main context (GTK and the web
// engine's IPC, timers and callbacks) from our main queue, so the engine's
// callbacks arrive on the main thread like every other result.
//
//   GLibMainContextPump::shared().start();   // once, on the main thread
//   ...                                      // call GTK freely on the main thread
//   GLibMainContextPump::shared().wake();    // after adding engine work
//
// The main thread owns the context and runs its prepare, check and dispatch
// steps as main-queue tasks; a watcher thread only poll()s the descriptors
// the context asked for and posts the next step when one is ready or the
// context's own time-out runs out. Nothing spins: with no engine work the
// watcher sleeps in poll() until the context's wake-up descriptor fires.
// Code on the main thread that hands the engine new work calls wake(): the
// context cannot see sources added while its descriptors are out being
// polled.
//
// Thread-safety: start() and iterate on the main thread; wake() from any.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class GLibMainContextPump {
public:
    static GLibMainContextPump& shared();

    // Takes the default context for the main thread and starts the watcher.
    // Later calls do nothing.
    void start();
    bool isRunning() const { return m_started; }
    // Makes the watcher's poll() return, so the context is looked at again.
    void wake();

private:
    GLibMainContextPump() = default;
    void prepareAndHandOff();
    void checkAndDispatch();
    void watch();

    bool m_started { false };
    int m_priority { 0 };
    std::mutex m_lock;
    std::condition_variable m_wake;
    // What the watcher polls: raw GPollFD records and the time-out in ms.
    std::vector<unsigned char> m_fds;
    int m_fdCount { 0 };
    int m_timeout { -1 };
    bool m_polling { false };
    std::thread m_watcher;
};
