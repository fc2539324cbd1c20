#pragma once
// JVSocketIOLoop: the one thread that owns every LAN socket's file
// descriptor. Sockets hand it work with post(); reads, writes, connects and
// closes all happen on this thread, so a descriptor is never closed while
// another thread still polls or reads it.
//
//   JVSocketIOLoop::shared().post([fd] {
//       JVSocketIOLoop::shared().watch(fd, POLLIN, [](short revents) { ... });
//   });
//
// Handlers run on the loop thread and must not block; results go to the
// sockets' delegate queues.
//
// Thread-safety: post() from any thread; watch() and unwatch() only on the
// loop thread (inside a posted task or a handler).

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class JVSocketIOLoop {
public:
    using Handler = std::function<void(short revents)>;

    // Started on first use; lives for the rest of the process.
    static JVSocketIOLoop& shared();

    void post(std::function<void()> task);
    bool isCurrent() const;

    void watch(int fd, short events, Handler handler);
    // Changes what a watched descriptor waits for.
    void update(int fd, short events);
    void unwatch(int fd);

private:
    JVSocketIOLoop();
    void run();
    void wake();

    struct Watch {
        short events { 0 };
        Handler handler;
    };

    std::mutex m_lock;
    std::vector<std::function<void()>> m_tasks;
    int m_wakeFd { -1 };
    std::thread::id m_threadId;
    // Loop thread only.
    std::map<int, Watch> m_watches;
};
