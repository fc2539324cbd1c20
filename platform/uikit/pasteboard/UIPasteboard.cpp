/*
 * Keeps one process-wide text with its change count, and passes reads and writes on to a backend
 * when one is attached. The lock covers the members only: the backend is called after its release,
 * through a shared_ptr copy that keeps it alive if setBackend() replaces it meanwhile.
 */
#include "platform/uikit/pasteboard/UIPasteboard.h"

UIPasteboard& UIPasteboard::generalPasteboard()
{
    static UIPasteboard& pasteboard = *new UIPasteboard();
    return pasteboard;
}

std::optional<std::string> UIPasteboard::string() const
{
    std::shared_ptr<Backend> backend;
    {
        std::lock_guard lock(m_lock);
        if (!m_backend)
            return m_text;
        backend = m_backend;
    }
    // Outside the lock: a desktop clipboard may take a while to answer.
    return backend->read();
}

void UIPasteboard::setString(std::optional<std::string> text)
{
    std::shared_ptr<Backend> backend;
    {
        std::lock_guard lock(m_lock);
        // Stored even with a backend attached, so string() falls back to the last text set here
        // once the backend is removed.
        m_text = text;
        ++m_changeCount;
        backend = m_backend;
    }
    if (backend)
        backend->write(text);
}

long UIPasteboard::changeCount() const
{
    std::lock_guard lock(m_lock);
    return m_changeCount;
}

void UIPasteboard::setBackend(std::shared_ptr<Backend> backend)
{
    std::lock_guard lock(m_lock);
    m_backend = std::move(backend);
}
