#pragma once
// One simulated device or gateway: who it is, the key it shares with the
// app and the data points it holds. The LAN and MQTT simulators each take a
// profile; the program reads a list of them from a JSON file:
//
//   [{"gwId": "bf01", "localKey": "0123456789abcdef", "lpv": "3.4",
//     "encrypt": true, "productKey": "p1", "ip": "127.0.0.1", "pv": 2.2,
//     "dps": {"1": false, "2": 25}, "mqttUser": "dev_bf01", "mqttPassword": "..."}]
//
// A profile's MQTT login, when it has one, is the device's own and wins
// over one given for all devices.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

struct DeviceSimProfile {
    // A device behind this one when it plays a gateway: its commands and
    // reports travel on the gateway's topics, named by its node id ("cid").
    struct SubDevice {
        std::string devId;
        std::string nodeId;
        Value dps = Value::dict();
    };

    std::string gwId;
    std::string localKey;
    // Local protocol version, "3.0" to "3.5".
    std::string lpv { "3.3" };
    // Frame encryption below 3.4.
    bool encrypt { true };
    std::string productKey;
    // The address the broadcasts announce.
    std::string ip { "127.0.0.1" };
    // MQTT protocol version.
    double pv { 2.2 };
    // Data point id -> value.
    Value dps = Value::dict();
    std::string mqttUser;
    std::string mqttPassword;
    // {"devId", "nodeId", "dps"} in the JSON; each needs a node id.
    std::vector<SubDevice> subDevices;
    // Points it cannot change (a stuck relay): a command still gets its
    // report, of the value the point keeps. JSON: "stuckPoints": ["1"].
    std::vector<std::string> stuckPoints;
    // The Wi-Fi signal (dBm) it answers a signal query (protocol 22) with;
    // "signal": null in the JSON makes it stay silent.
    std::optional<int> signal { -55 };
    // How it plays an upgrade order (protocol 15): "succeed" (progress 20,
    // 40, ... 100, then state 3), "fail" (progress up to `at`, then state
    // 4), "offline" (progress up to `at`, then {"online": false}), "silent"
    // (nothing). JSON: "upgrade": {"mode", "at"}.
    struct UpgradePlay {
        std::string mode { "succeed" };
        int at { 40 };
    };
    UpgradePlay upgrade;
    // A multi-key switch's all-keys points: point id -> the key ids it
    // switches along ("allKeys": {"7": ["1", "2"]} in the JSON).
    Value allKeys = Value::dict();
    // What the device measures by itself (DeviceSimReadings): "readings":
    // {"meter": {"switch", "power", "current", "voltage"}},
    // {"motion": {"point"}} or {"climate": {"temperature", "humidity"}},
    // each naming the point ids.
    Value readings = Value::dict();

    // The points a command sets: the given ones, and the keys of each
    // all-keys point given a boolean (a key given its own value keeps it).
    Value expandedCommand(const Value& dps) const;

    static Result<DeviceSimProfile> fromValue(const Value& value);
    static Result<std::vector<DeviceSimProfile>> listFromJSON(std::string_view text);
};
