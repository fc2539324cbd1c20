#pragma once
// JarvoSmartDeviceModuleModel: the per-module state of a device, the
// "moduleMap" object of its cloud JSON. Each radio or controller module
// the cloud lists is one record; a module the device lacks is absent.
//
//   auto modules = JarvoSmartDeviceModuleModel::fromValue(json["moduleMap"]);
//   if (modules.wifi && modules.wifi->cadv.empty()) { ... }
//
// Every module shares one vocabulary; fields a module does not carry stay
// empty. Numbers and texts are read either way ("2.2" and 2.2 alike).
//
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JarvoSmartDeviceModuleRecord {
    bool isOnline { false };
    std::string verSw;
    std::string bv;
    std::string pv;
    std::string cadv;
    std::string cdv;
    std::string type;
    // 2 means the module is upgrading.
    std::int64_t upgradeStatus { 0 };

    static std::optional<JarvoSmartDeviceModuleRecord> fromValue(const Value& json);
    bool operator==(const JarvoSmartDeviceModuleRecord&) const = default;
};

struct JarvoSmartDeviceModuleModel {
    std::optional<JarvoSmartDeviceModuleRecord> wifi;
    std::optional<JarvoSmartDeviceModuleRecord> nbIot;
    std::optional<JarvoSmartDeviceModuleRecord> bluetooth;
    std::optional<JarvoSmartDeviceModuleRecord> mcu;
    std::optional<JarvoSmartDeviceModuleRecord> gprs;
    std::optional<JarvoSmartDeviceModuleRecord> zigbee;
    std::optional<JarvoSmartDeviceModuleRecord> infrared;
    std::optional<JarvoSmartDeviceModuleRecord> subpieces;

    // Anything but a dictionary gives a map without modules.
    static JarvoSmartDeviceModuleModel fromValue(const Value& json);
    bool operator==(const JarvoSmartDeviceModuleModel&) const = default;
};
