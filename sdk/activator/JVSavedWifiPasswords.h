#pragma once
// JVSavedWifiPasswords: the last password used on each Wi-Fi network, so
// the pairing pages can offer it again. One key-value entry,
// "kDefaultAESSsidDict": SSID -> the password sealed with JV-SEAL-1 under
// this installation's own key ("wifi-passwords", JVInstallKey), the SSID as
// associated data, written as "jvs1:" and hex. No key is built into the
// program: without the installation key nothing is stored or read.
// Entries in any other form (older builds' cipher texts) read as no saved
// password and are replaced at the next save.
//
//   JVSavedWifiPasswords::saveAfterRun(ssid, password);       // the flows
//   JVSavedWifiPasswords::saveIfChanged(ssid, password);      // the nearby pages
//   std::optional<std::string> pw = JVSavedWifiPasswords::passwordFor(ssid);
//
// Thread-safety: any thread; a read-change-write of the entry is not
// atomic across callers (the pages save on the main queue).

#include <optional>
#include <string>

class JVSavedWifiPasswords {
public:
    static constexpr const char* kStoreKey = "kDefaultAESSsidDict";
    static constexpr const char* kInstallKeyName = "wifi-passwords";

    static std::optional<std::string> passwordFor(const std::string& ssid);
    // After a run's first good result: nothing for an empty SSID; an empty
    // password is saved as such.
    static bool saveAfterRun(const std::string& ssid, const std::string& password);
    // Only a non-empty SSID and password, and only when the saved one differs.
    static bool saveIfChanged(const std::string& ssid, const std::string& password);

    // Where the installation key lives; empty: JVInstallKey's default (tests).
    static void setKeyDirectory(std::string directory);
};
