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

CloudConnections::Connection* CloudConnections::track(SSL* ssl, std::uint64_t generation)
{
    auto [it, added] = m_open.try_emplace(ssl);
    if (added) {
        if (SSL_set_ex_data(ssl, trackIndex(&onFree), this) != 1) {
            m_open.erase(it);
            return nullptr;
        }
        it->second.fd = SSL_get_fd(ssl);
        it->second.generation = generation;
        // A server started on the port right after this cloud stopped may
        // bind it while the connection's end still lingers.
        int reuse = 1;
        ::setsockopt(it->second.fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    return &it->second;
}

void CloudConnections::opened(SSL* ssl, std::uint64_t generation)
{
    std::lock_guard guard(m_lock);
    track(ssl, generation);
}

bool CloudConnections::requestStarted(SSL* ssl, std::uint64_t generation)
{
    std::lock_guard guard(m_lock);
    Connection* connection = track(ssl, generation);
    if (!connection)
        return true;
    if (connection->closed)
        return false;
    connection->inRequest = true;
    return true;
}

bool CloudConnections::requestEnded(SSL* ssl, std::uint64_t currentGeneration)
{
    std::lock_guard guard(m_lock);
    auto it = m_open.find(ssl);
    if (it == m_open.end())
        return true;
    it->second.inRequest = false;
    it->second.served = true;
    return it->second.closeAfterReply || it->second.generation < currentGeneration;
}

void CloudConnections::closeKept() { closeWhere(false, true, 0); }

void CloudConnections::closeKeptBefore(std::uint64_t generation) { closeWhere(false, false, generation); }

void CloudConnections::closeAll() { closeWhere(true, true, 0); }

void CloudConnections::closeWhere(bool fresh, bool all, std::uint64_t before)
{
    std::lock_guard guard(m_lock);
    for (auto& [ssl, connection] : m_open) {
        if ((!all && connection.generation >= before) || (!fresh && !connection.served && !connection.inRequest))
            continue;
        if (connection.inRequest) {
            connection.closeAfterReply = true;
        } else if (!connection.closed && connection.fd >= 0) {
            // The server thread waiting for its next request reads the end;
            // a request that came first is dropped when it starts.
            connection.closed = true;
            if (fresh) {
                linger reset { 1, 0 };
                ::setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            ::shutdown(connection.fd, SHUT_RD);
        }
    }
}

std::size_t CloudConnections::open() const
{
    std::lock_guard guard(m_lock);
    return m_open.size();
}
