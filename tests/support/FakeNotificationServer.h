/*
 * Method calls from the bus land in one static handler, which recovers the server object from its
 * user-data pointer, decodes the arguments, records them under m_lock and replies on the same
 * connection. Tests read the records as copies taken under that lock. Signals take the other path:
 * the calling thread builds them and writes them straight to the connection of m_bus, so start()
 * has to come first.
 */
#pragma once
// A desktop notification server for tests (org.freedesktop.Notifications on
// a bus of the test's own, testsupport::PrivateBus): answers Notify with
// ids counting from 1 (or the replaced id), records every Notify and
// CloseNotification, and emits ActionInvoked and NotificationClosed when
// asked, on a thread of its own until destroyed.

#include <dbus/dbus.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/BusNameOwner.h"

namespace testsupport {

class FakeNotificationServer {
public:
    struct Shown {
        std::string app, summary, body;
        // As the caller sent it; 0 asks for a new notification.
        std::uint32_t replaces { 0 };
        std::uint32_t id { 0 };
        // The flat list as it arrived: by the notification protocol, action keys and their labels
        // alternate.
        std::vector<std::string> actions;
    };

    bool start(const std::string& address)
    {
        return m_bus.start(address, "org.freedesktop.Notifications", &FakeNotificationServer::handle, this, 20);
    }

    // Returns a copy, so a Notify that arrives later can't change what the test is looking at.
    std::vector<Shown> shown() const
    {
        std::lock_guard l(m_lock);
        return m_shown;
    }
    std::vector<std::uint32_t> closed() const
    {
        std::lock_guard l(m_lock);
        return m_closed;
    }

    // What the desktop sends when the user clicks a notification's action.
    void invoke(std::uint32_t id, const std::string& action) { signal("ActionInvoked", id, action.c_str()); }
    // reason 2: dismissed by the user.
    void dismiss(std::uint32_t id) { signal("NotificationClosed", id, nullptr); }

private:
    // A text gives the ActionInvoked arguments, id and action key; a null text gives those of
    // NotificationClosed, id and reason. So dismiss(3) sends (3, 2).
    void signal(const char* name, std::uint32_t id, const char* text)
    {
        DBusMessage* s = dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
        dbus_uint32_t value = id, reason = 2;
        if (text)
            dbus_message_append_args(s, DBUS_TYPE_UINT32, &value, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
        else
            dbus_message_append_args(s, DBUS_TYPE_UINT32, &value, DBUS_TYPE_UINT32, &reason, DBUS_TYPE_INVALID);
        dbus_connection_send(m_bus.connection(), s, nullptr);
        // Sending only queues the message; the flush writes it out now, from the caller's thread.
        dbus_connection_flush(m_bus.connection());
        dbus_message_unref(s);
    }

    static DBusHandlerResult handle(DBusConnection* c, DBusMessage* m, void* data)
    {
        auto& self = *static_cast<FakeNotificationServer*>(data);
        // D-Bus lets a method call omit its interface. The empty string stands in for that null,
        // and such a call is passed on as not handled.
        if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL
            || std::string(dbus_message_get_interface(m) ? dbus_message_get_interface(m) : "") != "org.freedesktop.Notifications")
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        std::string member = dbus_message_get_member(m);
        DBusMessage* reply = dbus_message_new_method_return(m);
        if (member == "Notify") {
            Shown shown;
            DBusMessageIter args, array;
            dbus_message_iter_init(m, &args);
            // Reads the string at the cursor and steps past it, so the calls below must follow the
            // argument order of Notify.
            auto text = [&]() {
                const char* v = nullptr;
                dbus_message_iter_get_basic(&args, &v);
                dbus_message_iter_next(&args);
                return std::string(v ? v : "");
            };
            shown.app = text();
            dbus_message_iter_get_basic(&args, &shown.replaces);
            dbus_message_iter_next(&args);
            // Skips the icon argument.
            text();
            shown.summary = text();
            shown.body = text();
            dbus_message_iter_recurse(&args, &array);
            while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING) {
                const char* v = nullptr;
                dbus_message_iter_get_basic(&array, &v);
                shown.actions.push_back(v ? v : "");
                dbus_message_iter_next(&array);
            }
            {
                std::lock_guard l(self.m_lock);
                // Two new notifications get 1 and 2; one that replaces 1 is answered with 1 again
                // and leaves the counter at 2.
                shown.id = shown.replaces ? shown.replaces : ++self.m_next;
                self.m_shown.push_back(shown);
            }
            dbus_uint32_t id = shown.id;
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        } else if (member == "CloseNotification") {
            // The id is recorded whether or not it was ever shown, and no NotificationClosed
            // follows by itself.
            dbus_uint32_t id = 0;
            dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            std::lock_guard l(self.m_lock);
            self.m_closed.push_back(id);
        } else {
            dbus_message_unref(reply);
            reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "no such method");
        }
        dbus_connection_send(c, reply, nullptr);
        dbus_message_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }

    mutable std::mutex m_lock;
    std::vector<Shown> m_shown;
    std::vector<std::uint32_t> m_closed;
    std::uint32_t m_next { 0 };
    // Declared last and so destroyed first, while the lock and vectors that handle() uses still
    // exist.
    BusNameOwner m_bus;
};

} // namespace testsupport
