/*
 * Runs GLib's default main context from the main dispatch queue without blocking it. The main side
 * prepares the sources and hands their descriptors to a watcher thread, which does the waiting and
 * then queues the check and dispatch back on main. `m_polling` marks whose turn it is, so one
 * round is in flight at a time.
 */
#include "platform/webkit/GLibMainContextPump.h"

#include <glib.h>

#include <cstring>

#include "platform/foundation/Dispatch.h"

namespace {

// Steps run back to back while sources are ready at once, before the main
// queue gets a turn: the engine can never starve our own tasks.
constexpr int kStepsPerTurn = 64;

GPollFD* records(std::vector<unsigned char>& bytes) { return reinterpret_cast<GPollFD*>(bytes.data()); }

} // namespace

GLibMainContextPump& GLibMainContextPump::shared()
{
    // Leaked on purpose: the watcher thread lives as long as the process.
    static auto* pump = new GLibMainContextPump();
    return *pump;
}

void GLibMainContextPump::start()
{
    if (m_started)
        return;
    m_started = true;
    // GLib wants prepare, check and dispatch called by the context's owner, so start belongs on
    // the thread that runs the main queue.
    g_main_context_acquire(g_main_context_default());
    m_watcher = std::thread([this] { watch(); });
    m_watcher.detach();
    prepareAndHandOff();
}

void GLibMainContextPump::wake()
{
    // Ends the watcher's poll early, which leads to a fresh prepare that sees newly added sources.
    if (m_started)
        g_main_context_wakeup(g_main_context_default());
}

void GLibMainContextPump::prepareAndHandOff()
{
    GMainContext* context = g_main_context_default();
    std::vector<unsigned char> fds(sizeof(GPollFD) * 8);
    for (int step = 0; step < kStepsPerTurn; ++step) {
        gint priority = 0;
        g_main_context_prepare(context, &priority);
        gint timeout = -1;
        int capacity = static_cast<int>(fds.size() / sizeof(GPollFD));
        int count = g_main_context_query(context, priority, &timeout, records(fds), capacity);
        // The query reports how many records it needs even when they do not fit: 11 against room
        // for 8 means growing and asking again.
        if (count > capacity) {
            fds.resize(sizeof(GPollFD) * count);
            count = g_main_context_query(context, priority, &timeout, records(fds), count);
        }
        // Both -1 (no time limit) and a positive number of milliseconds mean waiting, which is the
        // watcher's job.
        if (timeout != 0) {
            std::lock_guard lock(m_lock);
            m_fds = std::move(fds);
            m_fdCount = count;
            m_timeout = timeout;
            m_priority = priority;
            m_polling = true;
            m_wake.notify_all();
            return;
        }
        // Something is ready already: look at the descriptors without
        // waiting and dispatch here.
        g_poll(records(fds), count, 0);
        if (g_main_context_check(context, priority, records(fds), count))
            g_main_context_dispatch(context);
    }
    // Nothing was handed to the watcher on this path, so this queued call alone keeps the pump
    // going.
    DispatchQueue::main()->async([this] { prepareAndHandOff(); });
}

void GLibMainContextPump::checkAndDispatch()
{
    GMainContext* context = g_main_context_default();
    std::vector<unsigned char> fds;
    int count = 0;
    int priority = 0;
    {
        std::lock_guard lock(m_lock);
        fds = m_fds;
        count = m_fdCount;
        priority = m_priority;
    }
    if (g_main_context_check(context, priority, records(fds), count))
        g_main_context_dispatch(context);
    prepareAndHandOff();
}

void GLibMainContextPump::watch()
{
    for (;;) {
        std::vector<unsigned char> fds;
        int count = 0;
        int timeout = -1;
        {
            std::unique_lock lock(m_lock);
            // The predicate covers a hand-off made before this wait began, as well as spurious
            // wake-ups.
            m_wake.wait(lock, [&] { return m_polling; });
            fds = m_fds;
            count = m_fdCount;
            timeout = m_timeout;
        }
        g_poll(records(fds), count, timeout);
        {
            std::lock_guard lock(m_lock);
            // The polled records go back because check reads the results g_poll stored in them.
            // Clearing the flag parks the watcher until the next hand-off, so it does not poll the
            // same set again during dispatch.
            m_fds = std::move(fds);
            m_polling = false;
        }
        DispatchQueue::main()->async([this] { checkAndDispatch(); });
    }
}
