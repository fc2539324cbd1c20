#include "platform/foundation/NetworkManagerWifi.h"

#include <dbus/dbus.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr int kReplyTimeoutMs = 500;

struct ConnectionCloser {
    void operator()(DBusConnection* c) const
    {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

Connection connect(const std::string& address)
{
    static std::once_flag threads;
    std::call_once(threads, [] { dbus_threads_init_default(); });
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* raw = nullptr;
    if (address.empty()) {
        raw = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    } else {
        raw = dbus_connection_open_private(address.c_str(), &error);
        if (raw && !dbus_bus_register(raw, &error)) {
            dbus_connection_close(raw);
            dbus_connection_unref(raw);
            raw = nullptr;
        }
    }
    dbus_error_free(&error);
    if (!raw)
        return nullptr;
    // A dropped bus must not end the app.
    dbus_connection_set_exit_on_disconnect(raw, false);
    return Connection(raw);
}

Message ask(DBusConnection* c, DBusMessage* call)
{
    if (!call)
        return nullptr;
    Message owned(call);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, call, kReplyTimeoutMs, &error);
    dbus_error_free(&error);
    return Message(reply);
}

// A property's variant, opened for reading; false when absent.
bool property(DBusConnection* c, const std::string& path, const char* interface, const char* name, Message& reply,
    DBusMessageIter& value)
{
    DBusMessage* call = dbus_message_new_method_call(kService, path.c_str(), kProperties, "Get");
    if (!call || !dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        if (call)
            dbus_message_unref(call);
        return false;
    }
    reply = ask(c, call);
    DBusMessageIter top;
    if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN || !dbus_message_iter_init(reply.get(), &top)
        || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_VARIANT)
        return false;
    dbus_message_iter_recurse(&top, &value);
    return true;
}

std::optional<std::string> objectPath(DBusMessageIter& value)
{
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_OBJECT_PATH)
        return std::nullopt;
    const char* text = nullptr;
    dbus_message_iter_get_basic(&value, &text);
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

std::optional<WifiNetwork> NetworkManagerWifi::query(const std::string& interfaceName, const std::string& busAddress)
{
    if (interfaceName.empty())
        return std::nullopt;
    Connection c = connect(busAddress);
    if (!c)
        return std::nullopt;

    DBusMessage* call = dbus_message_new_method_call(kService, "/org/freedesktop/NetworkManager", kService, "GetDeviceByIpIface");
    const char* name = interfaceName.c_str();
    if (!call || !dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        if (call)
            dbus_message_unref(call);
        return std::nullopt;
    }
    Message found = ask(c.get(), call);
    const char* devicePath = nullptr;
    if (!found || dbus_message_get_type(found.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN
        || !dbus_message_get_args(found.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &devicePath, DBUS_TYPE_INVALID) || !devicePath)
        return std::nullopt;

    Message reply;
    DBusMessageIter value;
    // Only a Wi-Fi device has the wireless interface; "/" means no network joined.
    if (!property(c.get(), devicePath, "org.freedesktop.NetworkManager.Device.Wireless", "ActiveAccessPoint", reply, value))
        return std::nullopt;
    auto accessPoint = objectPath(value);
    if (!accessPoint || *accessPoint == "/")
        return std::nullopt;

    WifiNetwork network;
    if (!property(c.get(), *accessPoint, "org.freedesktop.NetworkManager.AccessPoint", "Ssid", reply, value)
        || dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY || dbus_message_iter_get_element_type(&value) != DBUS_TYPE_BYTE)
        return std::nullopt;
    DBusMessageIter bytes;
    dbus_message_iter_recurse(&value, &bytes);
    const unsigned char* data = nullptr;
    int length = 0;
    dbus_message_iter_get_fixed_array(&bytes, &data, &length);
    if (data && length > 0)
        network.ssid.assign(reinterpret_cast<const char*>(data), std::size_t(length));

    if (property(c.get(), *accessPoint, "org.freedesktop.NetworkManager.AccessPoint", "HwAddress", reply, value)
        && dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRING) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(&value, &text);
        for (const char* p = text; p && *p; ++p)
            network.bssid += char(std::tolower(static_cast<unsigned char>(*p)));
    }
    return network;
}
