/*
 * Answers questions about server certificates beside the engine's own loading, through GIO and the
 * engine's cookie manager. fetch() opens one TLS connection of its own, keeps the certificate seen
 * in the handshake and closes again; afterNetworkSideHolds() sends a cookie query and takes its
 * answer as the sign that earlier messages have arrived. Both keep their callback on the heap
 * until the asynchronous call ends, and both wake the pump after starting work and again after the
 * callback, which may have added more. systemTrusts() answers at once.
 */
#include "platform/webkit/WKServerCertificate.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "platform/webkit/GLibMainContextPump.h"
#include "platform/webkit/WebKitCalls.h"

namespace {

// A server that takes the connection but never finishes its handshake
// must not hold the view's load for longer than its own time-out would.
constexpr guint kFetchSeconds = 5;

struct Fetch {
    std::function<void(GTlsCertificate*)> completion;
    GTlsCertificate* certificate { nullptr };
};

// Called when GIO's own verification rejects the certificate. Answering TRUE lets the handshake
// end, as the connection serves only to read the certificate. The first certificate is kept, with
// a reference that fetch() releases after its callback.
gboolean acceptAny(GTlsConnection*, GTlsCertificate* certificate, GTlsCertificateFlags, gpointer data)
{
    auto* fetch = static_cast<Fetch*>(data);
    if (!fetch->certificate)
        fetch->certificate = G_TLS_CERTIFICATE(g_object_ref(certificate));
    return TRUE;
}

void onClientEvent(GSocketClient*, GSocketClientEvent event, GSocketConnectable*, GIOStream* connection, gpointer data)
{
    // At this event the TLS connection exists but has not shaken hands yet, so the handler is in
    // place before the certificate is judged.
    if (event == G_SOCKET_CLIENT_TLS_HANDSHAKING && G_IS_TLS_CONNECTION(connection))
        g_signal_connect(connection, "accept-certificate", G_CALLBACK(acceptAny), data);
}

} // namespace

namespace WKServerCertificate {

void fetch(const std::string& url, std::function<void(GTlsCertificate*)> completion)
{
    auto* fetch = new Fetch { std::move(completion) };
    GSocketClient* client = g_socket_client_new();
    g_socket_client_set_tls(client, TRUE);
    g_socket_client_set_timeout(client, kFetchSeconds);
    g_signal_connect(client, "event", G_CALLBACK(onClientEvent), fetch);
    g_socket_client_connect_to_uri_async(client, url.c_str(), 443, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(data));
            GSocketConnection* connection = g_socket_client_connect_to_uri_finish(G_SOCKET_CLIENT(source), result, nullptr);
            GTlsCertificate* certificate = fetch->certificate;
            // A certificate the system accepts asks nothing: read it off the connection.
            if (!certificate && connection && G_IS_TCP_WRAPPER_CONNECTION(connection)) {
                GIOStream* base = g_tcp_wrapper_connection_get_base_io_stream(G_TCP_WRAPPER_CONNECTION(connection));
                if (G_IS_TLS_CONNECTION(base))
                    if (GTlsCertificate* peer = g_tls_connection_get_peer_certificate(G_TLS_CONNECTION(base)))
                        certificate = G_TLS_CERTIFICATE(g_object_ref(peer));
            }
            if (connection) {
                g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
                g_object_unref(connection);
            }
            // The signal handlers hold the bare Fetch pointer, so they must go before the Fetch is
            // freed at the end of this callback.
            g_signal_handlers_disconnect_by_data(source, fetch.get());
            g_object_unref(source);
            // The certificate is lent for the length of the call: a callback that wants to keep it
            // must take a reference of its own.
            fetch->completion(certificate);
            if (certificate)
                g_object_unref(certificate);
            GLibMainContextPump::shared().wake();
        },
        fetch);
    GLibMainContextPump::shared().wake();
}

void afterNetworkSideHolds(WebKitWebContext* context, std::function<void()> completion)
{
    // Allowances reach the network process on the channel its cookie
    // questions take: once one asked behind them is answered, they are there.
    webkit_cookie_manager_get_all_cookies(webkit_web_context_get_cookie_manager(context), nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::function<void()>> completion(static_cast<std::function<void()>*>(data));
            GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            (*completion)();
            GLibMainContextPump::shared().wake();
        },
        new std::function<void()>(std::move(completion)));
    GLibMainContextPump::shared().wake();
}

bool systemTrusts(GTlsCertificate* certificate, const std::string& host)
{
    GTlsDatabase* database = g_tls_backend_get_default_database(g_tls_backend_get_default());
    if (!database || !certificate)
        return false;
    GSocketConnectable* identity = g_network_address_new(host.c_str(), 443);
    GTlsCertificateFlags flags = g_tls_database_verify_chain(database, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
        identity, nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr);
    g_object_unref(identity);
    g_object_unref(database);
    // Zero means no complaint at all: a wrong host or an expired date counts as much as an unknown
    // authority.
    return flags == 0;
}

} // namespace WKServerCertificate
