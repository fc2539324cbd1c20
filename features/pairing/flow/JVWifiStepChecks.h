#pragma once
// JVWifiStepChecks: what a Wi-Fi step checks before it hands the network
// and password on, in this order, each with its alert: no name (an error),
// a 5 GHz name the device cannot join (change network, or go on), no
// password (go on, or type one), a device's own hotspot (go on, or change
// network) and a space in the password (go on, or edit). Going on from an
// alert hands over; the spinner is stopped before any alert and runs again
// only for "go on without a password".
//
//   JVWifiStepChecks checks;
//   checks.ssid = name; checks.password = pw; checks.support5G = false;
//   checks.stopSpinner = ...; checks.startSpinner = ...;
//   checks.editPassword = ...; checks.handOver = ...;
//   checks.run();
//
// Thread rule: main thread only.

#include <functional>
#include <string>

struct JVWifiStepChecks {
    std::string ssid;
    std::string password;
    bool support5G { false };
    // The phone said the network is on 5 GHz, whatever its name.
    bool knownFiveGHz { false };
    std::function<void()> stopSpinner, startSpinner, editPassword, handOver;

    void run() const;
    // After "go on" at the 5 GHz alert: hand over, or ask about the empty password.
    void continueAfter5G() const;

    static bool looksFiveGHz(const std::string& ssid);
    static bool isDeviceHotspot(const std::string& ssid);
    // The phone's Wi-Fi settings (the system's settings page).
    static void openWifiSettings();
};
