/*
 * Sends notifications to the desktop's server over a private D-Bus connection and turns its
 * signals into callbacks. show() connects when needed, also after a lost connection, and records
 * the server's id against the request's identifier in m_open. close() and poll() work from that
 * map and do nothing before a connection exists. Signals are handled only in poll(), so without
 * calls to it clicks go unreported and closed notifications stay in the map.
 */
#include "platform/foundation/UNDesktopNotifications.h"

#include <dbus/dbus.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

std::string envText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::shared_ptr<UNDesktopNotifications> UNDesktopNotifications::shared()
{
    // The shared_ptr is never deleted, so the destructor of this instance does not run during
    // static destruction.
    static auto* instance = new std::shared_ptr<UNDesktopNotifications>(std::make_shared<UNDesktopNotifications>());
    return *instance;
}

UNDesktopNotifications::UNDesktopNotifications(std::string address)
    : m_address(std::move(address))
{
}

UNDesktopNotifications::~UNDesktopNotifications()
{
    if (m_connection) {
        // A private connection must be closed before its last reference is dropped; libdbus does
        // not close it by itself.
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }
}

std::string UNDesktopNotifications::sessionBusAddress()
{
    std::string named = envText("DBUS_SESSION_BUS_ADDRESS");
    if (!named.empty())
        return named;
    // A systemd user session's bus, which the environment need not name.
    std::string runtime = envText("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception. With
    // XDG_RUNTIME_DIR=/run/user/1000 and a socket there, the result is
    // unix:path=/run/user/1000/bus.
    if (!runtime.empty() && std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec))
        return "unix:path=" + (std::filesystem::path(runtime) / "bus").string();
    return {};
}

void UNDesktopNotifications::fail(long code, const std::string& why)
{
    // The codes double as indexes into m_logged, whose slot 0 is unused. Each is printed once per
    // instance.
    if (code >= 1 && code <= 2 && !m_logged[code]) {
        m_logged[code] = true;
        std::fprintf(stderr, "desktop notifications: %s; notifications show only in the app\n", why.c_str());
    }
}

Status UNDesktopNotifications::connect()
{
    if (m_connection && dbus_connection_get_is_connected(m_connection))
        return {};
    if (m_connection) {
        // Already disconnected, so only the reference is left to drop. The ids came over that
        // connection and are forgotten with it, so a later show() does not try to replace one of
        // them.
        dbus_connection_unref(m_connection);
        m_connection = nullptr;
        m_open.clear();
    }
    std::string address = m_address.empty() ? sessionBusAddress() : m_address;
    if (address.empty()) {
        fail(kNoSessionBus, "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return makeError(kErrorDomain, kNoSessionBus, "no session bus");
    }
    static std::once_flag threads;
    std::call_once(threads, [] { dbus_threads_init_default(); });
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &error);
    // Registering gives the connection its name on the bus and must precede other calls. A failure
    // here sets c to null and so joins the path of a failed open.
    if (c && !dbus_bus_register(c, &error)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
        c = nullptr;
    }
    // Copied out before dbus_error_free() releases the message.
    std::string why = dbus_error_is_set(&error) && error.message ? error.message : "the bus did not answer";
    dbus_error_free(&error);
    if (!c) {
        fail(kNoSessionBus, "no session bus at " + address + " (" + why + ")");
        return makeError(kErrorDomain, kNoSessionBus, "no session bus: " + why);
    }
    // Registration turns exit-on-disconnect on; left so, losing the bus would end the process.
    // This must therefore come after it.
    dbus_connection_set_exit_on_disconnect(c, false);
    // Without this rule the bus would not pass on the server's broadcast signals. With a null
    // error the call does not wait for an answer.
    dbus_bus_add_match(c, "type='signal',interface='org.freedesktop.Notifications'", nullptr);
    m_connection = c;
    return {};
}

Result<std::uint32_t> UNDesktopNotifications::show(const std::string& appName, const UNNotificationRequest& request)
{
    if (auto connected = connect(); !connected)
        return std::unexpected(connected.error());
    // 0 asks for a new notification. If m_open holds 7 for this identifier, 7 is sent and the
    // server replaces that one. If several ids match, the highest wins, as the map is walked in
    // ascending order.
    std::uint32_t replaces = 0;
    for (const auto& [id, identifier] : m_open)
        if (identifier == request.identifier)
            replaces = id;
    DBusMessage* raw = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!raw)
        return makeError(kErrorDomain, kNoServer, "no memory for the call");
    Message call(raw);
    const char* app = appName.c_str();
    const char* icon = "";
    const char* summary = request.content.title.empty() ? appName.c_str() : request.content.title.c_str();
    const char* body = request.content.body.c_str();
    // -1 leaves the display time to the server.
    dbus_int32_t expires = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(raw, &args);
    const char* defaultKey = "default";
    const char* defaultLabel = "Open";
    // Order and types must match Notify: app name, replaced id, icon, summary, body, actions,
    // hints, timeout. Actions are a flat list of key and label pairs. The chain stops at the first
    // append that fails, and `call` then drops the unfinished message.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body)
        && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions)
        && dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &defaultKey)
        && dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &defaultLabel)
        && dbus_message_iter_close_container(&args, &actions)
        && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints)
        && dbus_message_iter_close_container(&args, &hints)
        && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);
    if (!ok)
        return makeError(kErrorDomain, kNoServer, "no memory for the call");
    DBusError error;
    dbus_error_init(&error);
    // Blocks the caller for up to kReplyTimeoutMs. Signals arriving meanwhile stay queued for the
    // next poll().
    Message reply(dbus_connection_send_with_reply_and_block(m_connection, raw, kReplyTimeoutMs, &error));
    std::string why = dbus_error_is_set(&error) && error.message ? error.message : "no answer";
    dbus_error_free(&error);
    dbus_uint32_t id = 0;
    // An error reply leaves `reply` null and its reason in `why`; a reply that does not start with
    // a uint32 fails here too.
    if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        fail(kNoServer, "no notification server on the session bus (" + why + ")");
        return makeError(kErrorDomain, kNoServer, "no notification server: " + why);
    }
    m_open[id] = request.identifier;
    return std::uint32_t(id);
}

void UNDesktopNotifications::close(const std::string& identifier)
{
    if (!m_connection)
        return;
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (it->second != identifier)
            continue;
        dbus_uint32_t id = it->first;
        if (DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification")) {
            dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            // No answer is awaited, so none is requested; the flush sends the message now rather
            // than at some later read or write.
            dbus_message_set_no_reply(call, true);
            dbus_connection_send(m_connection, call, nullptr);
            dbus_connection_flush(m_connection);
            dbus_message_unref(call);
        }
        // Forgotten at once; the erase for a later NotificationClosed then finds nothing. The
        // return must follow, as `it` is no longer valid.
        m_open.erase(it);
        return;
    }
}

void UNDesktopNotifications::poll(int waitMs)
{
    if (!m_connection)
        return;
    // Waits only when nothing is queued: messages read earlier, say during show(), are handled
    // right away.
    if (waitMs > 0 && dbus_connection_get_dispatch_status(m_connection) != DBUS_DISPATCH_DATA_REMAINS)
        dbus_connection_read_write(m_connection, waitMs);
    else
        dbus_connection_read_write(m_connection, 0);
    while (DBusMessage* raw = dbus_connection_pop_message(m_connection)) {
        Message message(raw);
        dbus_uint32_t id = 0;
        if (dbus_message_is_signal(raw, kInterface, "ActionInvoked")) {
            const char* key = nullptr;
            if (!dbus_message_get_args(raw, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID))
                continue;
            auto it = m_open.find(id);
            // The signals may concern other applications' notifications, so an id not in m_open is
            // passed over, as is any action but the one show() offers.
            if (it == m_open.end() || !key || std::string(key) != "default")
                continue;
            // Copied because onActivated may call close() or show(), which change m_open. The
            // entry itself stays until the server reports the notification closed.
            std::string identifier = it->second;
            if (onActivated)
                onActivated(identifier);
        } else if (dbus_message_is_signal(raw, kInterface, "NotificationClosed")) {
            if (dbus_message_get_args(raw, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID))
                m_open.erase(id);
        }
    }
}
