#include "platform/net/JVSocketIOLoop.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

JVSocketIOLoop& JVSocketIOLoop::shared()
{
    // Never destroyed: its thread runs until the process ends.
    static JVSocketIOLoop* loop = new JVSocketIOLoop();
    return *loop;
}

JVSocketIOLoop::JVSocketIOLoop()
    : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    std::thread thread([this] { run(); });
    m_threadId = thread.get_id();
    thread.detach();
}

void JVSocketIOLoop::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

bool JVSocketIOLoop::isCurrent() const
{
    return std::this_thread::get_id() == m_threadId;
}

void JVSocketIOLoop::wake()
{
    std::uint64_t one = 1;
    while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void JVSocketIOLoop::watch(int fd, short events, Handler handler)
{
    m_watches[fd] = Watch { events, std::move(handler) };
}

void JVSocketIOLoop::update(int fd, short events)
{
    auto it = m_watches.find(fd);
    if (it != m_watches.end())
        it->second.events = events;
}

void JVSocketIOLoop::unwatch(int fd)
{
    m_watches.erase(fd);
}

void JVSocketIOLoop::run()
{
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({ m_wakeFd, POLLIN, 0 });
        for (const auto& [fd, watch] : m_watches)
            fds.push_back({ fd, watch.events, 0 });
        int ready = ::poll(fds.data(), fds.size(), -1);
        if (ready < 0 && errno != EINTR)
            continue;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            while (::read(m_wakeFd, &count, sizeof count) > 0) {
            }
        }
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_lock);
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks)
            task();
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            // A task or an earlier handler may have dropped or replaced it.
            auto it = m_watches.find(fds[i].fd);
            if (it == m_watches.end())
                continue;
            Handler handler = it->second.handler;
            handler(fds[i].revents);
        }
    }
}
