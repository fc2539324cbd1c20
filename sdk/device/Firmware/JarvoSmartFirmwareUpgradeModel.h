#pragma once
// JarvoSmartFirmwareUpgradeModel: the upgrade information of one module of
// a device, as the cloud's firmware calls answer it: typed fields for what
// the upgrade screens and flows read, and the whole answer in `json`.
//
//   auto info = JarvoSmartFirmwareUpgradeModel::fromJSON(answer);
//   if (info.upgradeStatus == 1) offer(info.version);
//
// Missing or malformed fields read as 0, NO or the empty text.
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartFirmwareUpgradeModel {
    Value json = Value::dict();

    // 0 the module (main) firmware, 9 the MCU's; others by product.
    std::int64_t type { 0 };
    // 0 nothing to install, 1 new firmware waiting, 2 and 5 under way.
    std::int64_t upgradeStatus { 0 };
    // 0 offer it, 1 do not offer it on an automatic check, 2 forced.
    std::int64_t upgradeType { 0 };
    // The device can be used while this firmware installs.
    bool controlType { false };
    std::string version;
    std::string currentVersion;
    std::string typeDesc;
    std::string desc;
    std::string upgradingDesc;
    std::string downloadingDesc;
    // Bytes, as text.
    std::string fileSize;
    std::string url;
    // Lower-case hex MD5 of the file.
    std::string md5;

    static JarvoSmartFirmwareUpgradeModel fromJSON(const Value& object);
    static std::vector<JarvoSmartFirmwareUpgradeModel> listFromJSON(const Value& array);
};
