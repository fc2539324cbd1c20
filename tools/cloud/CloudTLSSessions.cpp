/*
 * Lets a TLS client resume by ticket only while the generation its ticket was stamped with is
 * still current. install() hooks the object into a context; from then on OpenSSL calls
 * onTicketMade to stamp, onTicketRead to compare, and onHandshakeStep to note the generation on
 * the finished connection and count it. The context keeps a plain pointer to the object, which
 * must outlive it.
 */
#include "tools/cloud/CloudTLSSessions.h"

#include <cstdint>
#include <cstring>

namespace {

int sessionsIndex()
{
    // Reserved once per process and shared by all contexts; a static local is initialised by one
    // thread while others wait.
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// The generation a connection's handshake was made under, plus one.
int generationIndex()
{
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

} // namespace

void CloudTLSSessions::install(SSL_CTX* context)
{
    // The info callback gets no user pointer, so it finds the object here.
    SSL_CTX_set_ex_data(context, sessionsIndex(), this);
    SSL_CTX_clear_options(context, SSL_OP_NO_TICKET);
    // A client keeps the last ticket only.
    SSL_CTX_set_num_tickets(context, 1);
    SSL_CTX_set_session_ticket_cb(context, &onTicketMade, &onTicketRead, this);
    SSL_CTX_set_info_callback(context, &onHandshakeStep);
}

std::uint64_t CloudTLSSessions::handshakeGeneration(const SSL* ssl)
{
    auto stored = reinterpret_cast<std::uintptr_t>(SSL_get_ex_data(ssl, generationIndex()));
    // Empty ex data reads as null, hence the plus one: generation 0 is stored as 1, and a
    // connection with no finished handshake answers 0.
    return stored ? std::uint64_t(stored - 1) : 0;
}

int CloudTLSSessions::onTicketMade(SSL* ssl, void* self)
{
    std::uint64_t generation = static_cast<CloudTLSSessions*>(self)->m_generation.load();
    return SSL_SESSION_set1_ticket_appdata(SSL_get_session(ssl), &generation, sizeof generation);
}

SSL_TICKET_RETURN CloudTLSSessions::onTicketRead(SSL*, SSL_SESSION* session, const unsigned char*, std::size_t,
    SSL_TICKET_STATUS status, void* self)
{
    if (status != SSL_TICKET_SUCCESS && status != SSL_TICKET_SUCCESS_RENEW)
        return SSL_TICKET_RETURN_IGNORE_RENEW;
    void* data = nullptr;
    std::size_t size = 0;
    std::uint64_t generation = 0;
    // The size must match before the copy: memcpy reads eight bytes from the ticket.
    if (SSL_SESSION_get0_ticket_appdata(session, &data, &size) != 1 || size != sizeof generation)
        return SSL_TICKET_RETURN_IGNORE_RENEW;
    std::memcpy(&generation, data, sizeof generation);
    if (generation != static_cast<CloudTLSSessions*>(self)->m_generation.load())
        return SSL_TICKET_RETURN_IGNORE_RENEW;
    return status == SSL_TICKET_SUCCESS ? SSL_TICKET_RETURN_USE : SSL_TICKET_RETURN_USE_RENEW;
}

void CloudTLSSessions::onHandshakeStep(const SSL* ssl, int where, int)
{
    if (!(where & SSL_CB_HANDSHAKE_DONE))
        return;
    auto* self = static_cast<CloudTLSSessions*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), sessionsIndex()));
    if (!self)
        return;
    std::uint64_t generation = self->m_generation.load();
    // OpenSSL hands its own connection to this callback as const.
    SSL_set_ex_data(const_cast<SSL*>(ssl), generationIndex(), reinterpret_cast<void*>(std::uintptr_t(generation + 1)));
    if (self->m_observer)
        self->m_observer(const_cast<SSL*>(ssl), generation);
    if (SSL_session_reused(ssl))
        self->m_resumed.fetch_add(1);
    else
        self->m_full.fetch_add(1);
}
