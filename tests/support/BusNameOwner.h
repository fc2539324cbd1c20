#pragma once
// A stand-in service's hold on a bus of the test's own
// (testsupport::PrivateBus): it owns a well-known name and hands each
// message to the service's filter on a thread of its own, until destroyed.
// A service keeps it as its last member, so the thread ends before the
// tables the filter reads go.

#include <dbus/dbus.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class BusNameOwner {
public:
    using Filter = DBusHandlerResult (*)(DBusConnection*, DBusMessage*, void*);

    // False when the bus is not there or the name has another owner.
    // dispatchMs bounds each wait for a message, and so how soon the
    // thread sees it is to stop.
    bool start(const std::string& address, const char* name, Filter filter, void* data, int dispatchMs)
    {
        dbus_threads_init_default();
        DBusError error;
        dbus_error_init(&error);
        m_connection = dbus_connection_open_private(address.c_str(), &error);
        bool ok = m_connection && dbus_bus_register(m_connection, &error)
            && dbus_bus_request_name(m_connection, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error)
                == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        dbus_error_free(&error);
        if (!ok)
            return false;
        dbus_connection_add_filter(m_connection, filter, data, nullptr);
        m_thread = std::thread([this, dispatchMs] {
            while (!m_stop && dbus_connection_read_write_dispatch(m_connection, dispatchMs)) { }
        });
        return true;
    }

    ~BusNameOwner()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection) {
            dbus_connection_close(m_connection);
            dbus_connection_unref(m_connection);
        }
    }

    DBusConnection* connection() const { return m_connection; }

private:
    DBusConnection* m_connection { nullptr };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

} // namespace testsupport
