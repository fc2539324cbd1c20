// The joined Wi-Fi as NetworkManager tells it, against a NetworkManager
// stand-in on a private D-Bus daemon started by the test: a joined network,
// a Wi-Fi device that joined none, a wired device, an unknown interface,
// and no bus at all.
#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <csignal>
#include <cstdio>
#include <map>

#include "platform/foundation/NetworkManagerWifi.h"
#include "tests/support/BusNameOwner.h"
#include "tests/support/PrivateDBus.h"
#include "tests/support/TestSupport.h"

namespace {

// Both names are compared with the interface argument of a property Get, so a property asked for
// under the wrong interface is not answered.
constexpr const char* kWireless = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* kAccessPoint = "org.freedesktop.NetworkManager.AccessPoint";

// The ssid holds raw bytes in a std::string and may be any encoding; hwAddress is text as the
// service would send it.
struct AccessPoint {
    std::string ssid, hwAddress;
};

// Answers GetDeviceByIpIface and the device and access-point properties
// from its tables, on a thread of its own, until destroyed.
class FakeNetworkManager {
public:
    // The handler reads these tables from the bus thread without a lock, so they must be filled
    // before start() and left alone afterwards.
    std::map<std::string, std::string> devices; // interface -> device path
    std::map<std::string, std::string> activeAccessPoint; // Wi-Fi device path -> access point path
    std::map<std::string, AccessPoint> accessPoints;

    bool start(const std::string& address)
    {
        // Passes this as the handler's data, so the object has to stay where it is while the bus
        // is being served.
        return m_bus.start(address, "org.freedesktop.NetworkManager", &FakeNetworkManager::handle, this, 50);
    }

private:
    // Static because libdbus takes a plain function pointer; the object comes back through the
    // data pointer.
    static DBusHandlerResult handle(DBusConnection* c, DBusMessage* m, void* data)
    {
        auto& self = *static_cast<FakeNetworkManager*>(data);
        // Signals and replies also pass through here and are left to other handlers, as they
        // expect no answer.
        if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL)
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        std::string member = dbus_message_get_member(m);
        std::string path = dbus_message_get_path(m);
        DBusMessage* reply = nullptr;
        if (member == "GetDeviceByIpIface") {
            // Stays null when the argument is not a string. The lookup then uses an empty name,
            // finds no device and answers with the UnknownDevice error.
            const char* name = nullptr;
            dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
            auto device = self.devices.find(name ? name : "");
            if (device == self.devices.end()) {
                reply = dbus_message_new_error(m, "org.freedesktop.NetworkManager.UnknownDevice", "No such device");
            } else {
                reply = dbus_message_new_method_return(m);
                const char* devicePath = device->second.c_str();
                dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &devicePath, DBUS_TYPE_INVALID);
            }
        } else if (member == "Get") {
            const char* interface = nullptr;
            const char* property = nullptr;
            dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
            reply = self.property(m, path, interface ? interface : "", property ? property : "");
        }
        // Each method call that reaches this point gets a reply, even an unknown member, so the
        // caller sees an error at once and does not wait for its timeout.
        if (!reply)
            reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_PROPERTY, "No such property");
        dbus_connection_send(c, reply, nullptr);
        // Sending takes its own reference to the message, so the one held here has to be given up.
        dbus_message_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }

    DBusMessage* property(DBusMessage* m, const std::string& path, const std::string& interface, const std::string& name)
    {
        DBusMessageIter top, variant;
        // The count() check comes before the index below, because operator[] on a missing path
        // would insert an empty entry and change the table.
        if (interface == kWireless && name == "ActiveAccessPoint" && activeAccessPoint.count(path)) {
            DBusMessage* reply = dbus_message_new_method_return(m);
            dbus_message_iter_init_append(reply, &top);
            // A property value travels inside a variant, and the signature given here must match
            // the type appended to it, in this case an object path.
            dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "o", &variant);
            const char* value = activeAccessPoint[path].c_str();
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_OBJECT_PATH, &value);
            dbus_message_iter_close_container(&top, &variant);
            return reply;
        }
        auto point = accessPoints.find(path);
        if (interface != kAccessPoint || point == accessPoints.end())
            return nullptr;
        DBusMessage* reply = dbus_message_new_method_return(m);
        dbus_message_iter_init_append(reply, &top);
        if (name == "Ssid") {
            DBusMessageIter bytes;
            dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "ay", &variant);
            dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &bytes);
            const unsigned char* data = reinterpret_cast<const unsigned char*>(point->second.ssid.data());
            // Takes the address of the data pointer and an explicit length, so the bytes need no
            // terminator and need not be valid UTF-8, unlike a D-Bus string.
            dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, int(point->second.ssid.size()));
            dbus_message_iter_close_container(&variant, &bytes);
        } else if (name == "HwAddress") {
            dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "s", &variant);
            const char* value = point->second.hwAddress.c_str();
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &value);
        } else {
            // No container has been opened on this branch, so the reply can simply be released.
            // The null result makes handle() send the unknown-property error.
            dbus_message_unref(reply);
            return nullptr;
        }
        dbus_message_iter_close_container(&top, &variant);
        return reply;
    }

    // Declared last and therefore destroyed first, while the tables that the handler reads still
    // exist.
    testsupport::BusNameOwner m_bus;
};

TEST(NetworkManagerWifiTest, TheJoinedNetworkOfAWifiInterface)
{
    testsupport::TempDir folder;
    testsupport::PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.address.empty()) << "dbus-daemon must be installed";
    FakeNetworkManager manager;
    manager.devices = { { "wlan0", "/org/freedesktop/NetworkManager/Devices/3" },
        { "wlan1", "/org/freedesktop/NetworkManager/Devices/4" }, { "eth0", "/org/freedesktop/NetworkManager/Devices/2" } };
    // wlan1 is a Wi-Fi device whose access point path is "/", the D-Bus root path that stands for
    // no object. eth0 has no entry, so asking for its access point gives an error.
    manager.activeAccessPoint = { { "/org/freedesktop/NetworkManager/Devices/3", "/org/freedesktop/NetworkManager/AccessPoint/7" },
        { "/org/freedesktop/NetworkManager/Devices/4", "/" } };
    // The address is upper case here and lower case in the expected result, so query() has to
    // normalize it. The SSID has a space and a two-byte UTF-8 character that must arrive
    // unchanged.
    manager.accessPoints = { { "/org/freedesktop/NetworkManager/AccessPoint/7", { "Home Net \xC3\xA9", "A0:B1:C2:D3:E4:F5" } } };
    ASSERT_TRUE(manager.start(bus.address));

    struct Case {
        const char* interfaceName;
        std::optional<WifiNetwork> expected;
    };
    // For wlan0 the query goes from the interface to Devices/3, from there to AccessPoint/7, and
    // then to its name and address. The other rows break that chain at different points, and each
    // must give no network.
    const Case cases[] = {
        { "wlan0", WifiNetwork { "Home Net \xC3\xA9", "a0:b1:c2:d3:e4:f5" } },
        { "wlan1", std::nullopt }, // Wi-Fi, no network joined
        { "eth0", std::nullopt }, // not Wi-Fi
        { "wwan9", std::nullopt }, // unknown to NetworkManager
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interfaceName);
        EXPECT_EQ(NetworkManagerWifi::query(c.interfaceName, bus.address), c.expected);
    }
    // The socket path does not exist. wlan0 was found over the real bus just above, so the missing
    // bus is the one thing that differs.
    EXPECT_EQ(NetworkManagerWifi::query("wlan0", "unix:path=" + (folder / "no-bus").string()), std::nullopt) << "no bus";
}

} // namespace
