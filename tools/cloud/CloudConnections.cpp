#include "tools/cloud/CloudConnections.h"

#include <sys/socket.h>

namespace {

// Its free callback forgets a connection before the server closes the
// socket, so a socket number taken over by another is never shut.
int trackIndex(CRYPTO_EX_free* onFree)
{
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, onFree);
    return index;
}

} // namespace

void CloudConnections::onFree(void* parent, void* self, CRYPTO_EX_DATA*, int, long, void*)
{
    if (!self)
        return;
    auto& connections = *static_cast<CloudConnections*>(self);
    std::lock_guard guard(connections.m_lock);
    connections.m_open.erase(static_cast<const SSL*>(parent));
}

bool CloudConnections::requestStarted(SSL* ssl, std::uint64_t generation)
{
    int index = trackIndex(&onFree);
    std::lock_guard guard(m_lock);
    auto [it, added] = m_open.try_emplace(ssl);
    if (added) {
        if (SSL_set_ex_data(ssl, index, this) != 1) {
            m_open.erase(it);
            return true;
        }
        it->second.fd = SSL_get_fd(ssl);
        it->second.generation = generation;
    }
    if (it->second.closed)
        return false;
    it->second.inRequest = true;
    return true;
}

bool CloudConnections::requestEnded(SSL* ssl, std::uint64_t currentGeneration)
{
    std::lock_guard guard(m_lock);
    auto it = m_open.find(ssl);
    if (it == m_open.end())
        return true;
    it->second.inRequest = false;
    return it->second.closeAfterReply || it->second.generation < currentGeneration;
}

void CloudConnections::closeKept() { closeWhere(true, 0); }

void CloudConnections::closeKeptBefore(std::uint64_t generation) { closeWhere(false, generation); }

void CloudConnections::closeWhere(bool all, std::uint64_t before)
{
    std::lock_guard guard(m_lock);
    for (auto& [ssl, connection] : m_open) {
        if (!all && connection.generation >= before)
            continue;
        if (connection.inRequest) {
            connection.closeAfterReply = true;
        } else if (!connection.closed && connection.fd >= 0) {
            // The server thread waiting for its next request reads the end;
            // a request that came first is dropped when it starts.
            connection.closed = true;
            ::shutdown(connection.fd, SHUT_RD);
        }
    }
}

std::size_t CloudConnections::open() const
{
    std::lock_guard guard(m_lock);
    return m_open.size();
}
