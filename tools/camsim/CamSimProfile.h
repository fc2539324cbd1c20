#pragma once
// One simulated camera, as camsim's JSON profile list gives it:
//
//   [{"devId": "cam_front", "name": "Front door", "kind": "doorbell",
//     "p2pType": 4, "p2pId": "JVCS-000001", "password": "p2p-pw",
//     "localKey": "0123456789abcdef", "productId": "camsim_doorbell",
//     "transports": ["udp", "tcp"], "channels": 1,
//     "width": 640, "height": 360, "fps": 10, "udpPort": 0, "tcpPort": 0,
//     "mqttUser": "...", "mqttPassword": "..."}]
//
// kinds: "standard", "ptz", "battery", "doorbell", "fisheye", "station"
// (with "channels" > 1, each a camera of its own), "classic".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

struct CamSimProfile {
    std::string devId;
    std::string name;
    std::string kind { "standard" };
    int p2pType { 2 };
    std::string p2pId;
    std::string password;
    std::string localKey;
    std::string productId;
    bool udp { true };
    bool tcp { true };
    int channels { 1 };
    int width { 640 };
    int height { 360 };
    int fps { 10 };
    // Where it listens; 0 picks a free port.
    std::uint16_t udpPort { 0 };
    std::uint16_t tcpPort { 0 };
    std::string mqttUser;
    std::string mqttPassword;
    // The Wi-Fi side of protocol 801 (CamSimWifiSwitch): {"version",
    // "current": ssid, "networks": [{"ssid", "signal", "freq", "has_key",
    // "password"}]}; nil: the camera does not speak it.
    Value wifi;
    // A battery camera that sleeps until woken over MQTT (CamSimWake):
    // {"wakeDelayMs", "battery", "temperature", "humidity"}; nil: it never sleeps.
    Value sleeper;
    // The classic settings' points (CamSimClassicPoints): true, or a
    // dictionary of starting values; nil: the camera does not hold them.
    Value classicPoints;

    // The credential both sides key the link's proofs from:
    // hex(MD5(password || "||" || localKey)).
    std::string credential() const;
    // The identities a Hello may name: p2pId (or devId for type 4), and for
    // a station "<id>#<channel>" for channels 1..N, <id> its p2pId or devId.
    bool answersTo(const std::string& cameraId, int& channel) const;

    static Result<CamSimProfile> fromValue(const Value& value);
    static Result<std::vector<CamSimProfile>> listFromJSON(std::string_view text);
};
