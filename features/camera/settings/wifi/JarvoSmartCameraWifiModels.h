#pragma once
// The answers of protocol 801, decoded from an answer's "data" object: one
// network (the current one, or each scanned one), the scanned list, and a
// connect result. Each field takes the JSON key of its name; a missing or
// wrongly typed value leaves the field empty.
//
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartCameraWifiListItemModel {
    std::string ssid;
    // 1 or more: a percentage; 0 or less: a level in dB.
    std::int64_t signal { 0 };
    std::string freq;
    std::int64_t has_key { 0 };
    // "wifiInfo" only: 0 on Wi-Fi, anything else wired.
    std::int64_t network { 0 };
    // "wifiInfo" only: the password encryption the camera speaks; none
    // when the camera did not say.
    std::optional<std::string> version;

    static JarvoSmartCameraWifiListItemModel fromValue(const Value& data);
};

struct JarvoSmartCameraWifiListModel {
    std::string devId;
    std::vector<JarvoSmartCameraWifiListItemModel> list;

    static JarvoSmartCameraWifiListModel fromValue(const Value& data);
    // The list without every network named `ssid`, order kept.
    void removeNetworksNamed(const std::string& ssid);
};

struct JarvoSmartCameraWifiConnectResultModel {
    // 0 still connecting, 1 connected, 2 failed, anything else as a time-out.
    std::int64_t resCode { 0 };
    std::string devId;
    std::string ssid;

    static JarvoSmartCameraWifiConnectResultModel fromValue(const Value& data);
};
