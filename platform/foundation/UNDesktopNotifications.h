#pragma once
// UNDesktopNotifications: the desktop's own notification server, where the
// notification centre stand-in (UNUserNotificationCenter) shows what is
// delivered while the app is not in front, as a phone's centre would show
// it on the lock screen. It speaks org.freedesktop.Notifications on the
// session bus (libdbus): Notify with the title, the body, the app's name
// and a "default" action, so a click on the notification is reported back
// (ActionInvoked), and CloseNotification.
//
//   auto desktop = UNDesktopNotifications::shared();
//   desktop->onActivated = [](const std::string& identifier) { ... open that push ... };
//   if (auto shown = desktop->show("Kalvor Smart", request); !shown) { ... shown.error() ... }
//   desktop->poll();      // on the app's timer: reads clicks and closings
//
// Without a session bus (no DBUS_SESSION_BUS_ADDRESS and no
// $XDG_RUNTIME_DIR/bus: a headless CI machine) or without a notification
// server on it, show() fails with UNDesktopNotificationsErrorDomain 1 "no
// session bus" or 2 "no notification server", and the first failure of
// each kind is logged on stderr ("desktop notifications: no notification
// server ..."); the app goes on without them. Libdbus is never asked to
// start a bus of its own (no autolaunch).
//
// Each call waits at most kReplyTimeoutMs for the server.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/UNUserNotificationCenter.h"

struct DBusConnection;

class UNDesktopNotifications {
public:
    static constexpr const char* kErrorDomain = "UNDesktopNotificationsErrorDomain";
    static constexpr long kNoSessionBus = 1;
    static constexpr long kNoServer = 2;
    static constexpr int kReplyTimeoutMs = 1000;

    // The one the app uses: the session bus of the environment.
    static std::shared_ptr<UNDesktopNotifications> shared();
    // One on this D-Bus address (tests); empty: the environment's session bus.
    explicit UNDesktopNotifications(std::string address = {});
    ~UNDesktopNotifications();
    UNDesktopNotifications(const UNDesktopNotifications&) = delete;
    UNDesktopNotifications& operator=(const UNDesktopNotifications&) = delete;

    // The session bus address the environment names, or "" for none.
    static std::string sessionBusAddress();

    // Shows the request's title and body under `appName`; a request shown
    // before under the same identifier is replaced. The server's id.
    Result<std::uint32_t> show(const std::string& appName, const UNNotificationRequest& request);
    void close(const std::string& identifier);
    // Reads the server's signals now: a click calls onActivated with the
    // request's identifier; a closed notification is forgotten. With
    // `waitMs`, waits that long at most for the server's next message when
    // none has come yet (a test waiting for the server's signal).
    void poll(int waitMs = 0);
    // Whether any shown notification is still open.
    bool hasOpen() const { return !m_open.empty(); }

    std::function<void(const std::string& identifier)> onActivated;

private:
    Status connect();
    void fail(long code, const std::string& why);

    std::string m_address;
    DBusConnection* m_connection { nullptr };
    std::map<std::uint32_t, std::string> m_open;
    bool m_logged[3] { false, false, false };
};
