#pragma once
// What a device's firmware list asks of a firmware check: the upgrade type
// (1 nothing to upgrade, 2 an upgrade under way, 3 new firmware not to be
// offered unasked, 4 new firmware to offer, 5 a forced upgrade), whether a
// waiting firmware is forced, whether the device stays usable while it
// installs, and the texts of the offer and of "no new version".
//
//   auto type = JVOTAUpgradeType::of(list);   // walks the list in order
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"

class JVOTAUpgradeType {
public:
    enum Type : std::int64_t { Nothing = 1, Upgrading = 2, Quiet = 3, Offer = 4, Forced = 5 };
    // What an automatic check does with the type.
    enum class Action { None, OfferAlert, UpgradeScreen };

    static Type of(const std::vector<JarvoSmartFirmwareUpgradeModel>& list);
    static bool hasForceUpgrade(const std::vector<JarvoSmartFirmwareUpgradeModel>& list);
    static bool deviceControlType(const std::vector<JarvoSmartFirmwareUpgradeModel>& list);
    // An automatic check (a manual one shows "no new version" for type 1
    // and the upgrade screen for any other). `reachable`: online, or for a
    // dual-mode device reachable through Bluetooth or the cloud.
    static Action automaticAction(const std::vector<JarvoSmartFirmwareUpgradeModel>& list, bool reachable);
    // "typeDesc : \ndesc\n" for each firmware with status 1.
    static std::string offerMessage(const std::vector<JarvoSmartFirmwareUpgradeModel>& list);
    // One line per firmware: "typeDesc: currentVersion".
    static std::string noNewVersionMessage(const std::vector<JarvoSmartFirmwareUpgradeModel>& list);
};
