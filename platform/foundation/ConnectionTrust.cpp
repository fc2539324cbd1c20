#include "platform/foundation/ConnectionTrust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace {

void freeConnectionTrust(void*, void* trust, CRYPTO_EX_DATA*, int, long, void*)
{
    delete static_cast<ConnectionTrust*>(trust);
}

int connectionTrustIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, &freeConnectionTrust);
    return index;
}

ConnectionTrust* trustOf(const SSL* ssl)
{
    SSL_CTX* ctx = ssl ? SSL_get_SSL_CTX(ssl) : nullptr;
    return ctx ? static_cast<ConnectionTrust*>(SSL_CTX_get_ex_data(ctx, connectionTrustIndex())) : nullptr;
}

std::vector<Bytes> derChain(STACK_OF(X509)* chain)
{
    std::vector<Bytes> ders;
    for (int i = 0; i < sk_X509_num(chain); ++i) {
        X509* cert = sk_X509_value(chain, i);
        int size = i2d_X509(cert, nullptr);
        if (size <= 0)
            continue;
        Bytes der(std::size_t(size), 0);
        unsigned char* out = der.data();
        i2d_X509(cert, &out);
        ders.push_back(std::move(der));
    }
    return ders;
}

// Asks the handler about a chain standard verification accepted.
bool askHandler(ConnectionTrust& connection, STACK_OF(X509)* chain, const NSURLServerTrustHandler& handler)
{
    NSURLServerTrust trust;
    trust.host = connection.host;
    trust.certificateChain = derChain(chain);
    bool accepted = false;
    try {
        accepted = handler(trust);
    } catch (...) {
        accepted = false;
    }
    if (accepted) {
        connection.accepted = true;
        connection.acceptedChain = std::move(trust.certificateChain);
    }
    return accepted;
}

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct X509StackFree {
    void operator()(STACK_OF(X509)* certs) const { sk_X509_pop_free(certs, X509_free); }
};
struct StoreContextFree {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};

// Standard verification of a chain kept from an earlier handshake
// (authorities, host name, expiry), then `handler`.
bool checkKeptChain(SSL* ssl, ConnectionTrust& connection, const std::vector<Bytes>& chain,
    const NSURLServerTrustHandler& handler)
{
    if (chain.empty())
        return false;
    std::unique_ptr<X509, X509Free> leaf;
    std::unique_ptr<STACK_OF(X509), X509StackFree> rest(sk_X509_new_null());
    for (const Bytes& der : chain) {
        const unsigned char* in = der.data();
        X509* cert = d2i_X509(nullptr, &in, long(der.size()));
        if (!cert)
            return false;
        if (!leaf)
            leaf.reset(cert);
        else
            sk_X509_push(rest.get(), cert);
    }
    std::unique_ptr<X509_STORE_CTX, StoreContextFree> context(X509_STORE_CTX_new());
    if (!context || !rest
        || X509_STORE_CTX_init(context.get(), SSL_CTX_get_cert_store(SSL_get_SSL_CTX(ssl)), leaf.get(), rest.get()) != 1)
        return false;
    X509_STORE_CTX_set_default(context.get(), "ssl_server");
    X509_VERIFY_PARAM_set1(X509_STORE_CTX_get0_param(context.get()), SSL_get0_param(ssl));
    if (X509_verify_cert(context.get()) != 1)
        return false;
    return askHandler(connection, X509_STORE_CTX_get0_chain(context.get()), handler);
}

// A resumed handshake carries no certificate: the chain kept from the full
// one is checked in its place.
bool checkResumed(SSL* ssl, ConnectionTrust& connection)
{
    return connection.offered && checkKeptChain(ssl, connection, connection.offered->chain, connection.handler);
}

// Offers a kept session before the first message, and holds a resumed
// handshake to the same handler as a full one.
void onHandshakeStep(const SSL* constSSL, int where, int)
{
    // OpenSSL hands its own connection to this callback as const.
    SSL* ssl = const_cast<SSL*>(constSSL);
    ConnectionTrust* connection = trustOf(ssl);
    if (!connection || connection->resumeKey.empty())
        return;
    if ((where & SSL_CB_HANDSHAKE_START) && !connection->offerMade) {
        connection->offerMade = true;
        if (auto kept = connection->sessions->find(connection->resumeKey))
            if (SSL_set_session(ssl, kept->session.get()) == 1)
                connection->offered = std::move(kept);
    }
    if ((where & SSL_CB_HANDSHAKE_DONE) && SSL_session_reused(ssl) && !connection->accepted) {
        if (checkResumed(ssl, *connection))
            return;
        // Read by the transport right after the handshake, which then fails
        // the connection before sending anything.
        SSL_set_verify_result(ssl, X509_V_ERR_APPLICATION_VERIFICATION);
        if (connection->offered)
            connection->sessions->forget(connection->resumeKey, connection->offered->session.get());
    }
}

// Keeps only sessions of connections the handler accepted.
int onNewSession(SSL* ssl, SSL_SESSION* session)
{
    ConnectionTrust* connection = trustOf(ssl);
    if (!connection || connection->resumeKey.empty() || !connection->accepted || !SSL_SESSION_is_resumable(session))
        return 0;
    connection->sessions->keep(connection->resumeKey, session, connection->acceptedChain);
    return 1;
}

// Standard verification first (chain and name); the handler only ever
// sees chains that passed it.
int onVerify(X509_STORE_CTX* store, void* data)
{
    auto& connection = *static_cast<ConnectionTrust*>(data);
    int verified = X509_verify_cert(store);
    if (verified <= 0)
        return verified;
    if (askHandler(connection, X509_STORE_CTX_get0_chain(store), connection.handler))
        return 1;
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
}

} // namespace

bool installConnectionTrust(SSL_CTX* context, std::unique_ptr<ConnectionTrust> trust)
{
    bool resumable = !trust->resumeKey.empty() && trust->sessions;
    if (!resumable)
        trust->resumeKey.clear();
    if (SSL_CTX_set_ex_data(context, connectionTrustIndex(), trust.get()) != 1)
        return false;
    ConnectionTrust* installed = trust.release();
    // A kept connection is checked once: no later handshake on it.
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_cert_verify_callback(context, &onVerify, installed);
    if (resumable) {
        SSL_CTX_clear_options(context, SSL_OP_NO_TICKET);
        SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL);
        SSL_CTX_sess_set_new_cb(context, &onNewSession);
        SSL_CTX_set_info_callback(context, &onHandshakeStep);
    }
    return true;
}

bool connectionTrustAccepted(const SSL* connection)
{
    const ConnectionTrust* trust = trustOf(connection);
    return trust && trust->accepted;
}

bool connectionTrustedFor(SSL* connection, std::uint64_t session, const NSURLServerTrustHandler& handler)
{
    ConnectionTrust* trust = trustOf(connection);
    if (!trust || !trust->accepted)
        return false;
    if (trust->checkedFor == session)
        return true;
    trust->accepted = false;
    std::vector<Bytes> chain = trust->acceptedChain;
    if (!handler || !checkKeptChain(connection, *trust, chain, handler)) {
        // Its TLS session would meet the same refusal.
        if (!trust->resumeKey.empty())
            trust->sessions->forget(trust->resumeKey, SSL_get_session(connection));
        return false;
    }
    trust->checkedFor = session;
    return true;
}
