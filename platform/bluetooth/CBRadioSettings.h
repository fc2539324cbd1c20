#pragma once
// CBRadioSettings: the phone's Bluetooth switch, the app's Bluetooth
// permission and where the radio is, for every central of the process.
// The radio is the air process (tools/bleair) on a loopback port, taken
// from JV_BLE_AIR_PORT unless set here; with no port there is no radio and
// centrals read as unsupported.
//
//   CBRadioSettings::setPoweredOn(false);   // every central: powered off
//
// Thread-safety: every call is safe from any thread; centrals hear of a
// change on their own queue.

#include <cstdint>
#include <functional>

enum class CBManagerAuthorization : int { NotDetermined = 0, Restricted = 1, Denied = 2, AllowedAlways = 3 };

class CBRadioSettings {
public:
    static bool poweredOn();
    static void setPoweredOn(bool on);
    static CBManagerAuthorization authorization();
    static void setAuthorization(CBManagerAuthorization authorization);
    // 0: no radio.
    static std::uint16_t airPort();
    static void setAirPort(std::uint16_t port);
    // Puts the switch on, the permission allowed and the port back to the
    // environment's (tests call it when they end).
    static void reset();

    // Centrals listen for changes; the token removes the listener.
    using Listener = std::function<void()>;
    static int addListener(Listener listener);
    static void removeListener(int token);
};
