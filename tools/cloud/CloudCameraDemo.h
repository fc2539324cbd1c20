#pragma once
// CloudCameraDemo: the demo account's second demo home, "Camera home", with
// one camsim camera of each kind (standard, PTZ, battery, doorbell,
// fisheye, a base station with two channels as its sub-devices, classic),
// two empty rooms ("Driveway", "Garden"), a list-style classic camera in
// a home of its own ("Gate lodge"), and their P2P records: identity, password and type (2, 3, 4 and 1).
// writeCameraFile()
// gives camsim its profile list (keys and passwords: owner-only file);
// "jarvo.m.ipc.config.get" (CloudCameraCalls) answers from the same
// records. docs/protocols.md 63.11.
//
//   CloudCameraDemo::seed(cloud, {.rendezvousPort = 16199, .firstCameraPort = 16200});
//
// Thread-safety: as the store.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;
class CloudStore;

class CloudCameraDemo {
public:
    static constexpr const char* kHome = "Camera home";
    // Document kind of a camera's P2P record (id = devId):
    // {"p2pId", "password", "p2pType", "kind", "udpPort", "tcpPort", "channels"}.
    static constexpr const char* kCameraRecords = "ipcCamera";
    // The rendezvous server's record (id "server"): {"host", "port", "key"}.
    static constexpr const char* kRendezvous = "ipcRendezvous";
    // The device attribute bit of a camera that offers face recognition.
    static constexpr int kFaceRecognitionBit = 28;
    // The attribute bit of a camera whose face recognition is a paid
    // service (the front door bell's, not bought in the demo).
    static constexpr int kPaidFaceBit = 15;
    // A lamp by the door (devicesim's, product "demo.lamp", off at first),
    // so an automation of the home can turn it on when the bell knows who
    // is there.
    static constexpr const char* kPorchLight = "demo-porch-light";
    // A recorder whose channels a cloud disk can keep.
    static constexpr int kCloudDiskBit = 13;

    struct Ports {
        std::uint16_t rendezvousPort { 16199 };
        // Camera i listens on UDP first + 2i and TCP first + 2i + 1.
        std::uint16_t firstCameraPort { 16200 };
    };
    static Status seed(LocalCloud& cloud, Ports ports);
    static Status writeCameraFile(LocalCloud& cloud, const std::filesystem::path& path);
    // The Garage battery camera's panel is the script bundle "democamera"
    // (tools/cloud/bundles/democamera_1.0.1): its product's panel becomes
    // {"uiId": "democamera", "uiType": "RN", ...}.
    static constexpr const char* kScriptPanelProduct = "camsim.battery";
    static void publishScriptPanel(LocalCloud& cloud);
    // The rendezvous key camsim checks, for its key file.
    static std::string rendezvousKey(const CloudStore& store);
};
