#pragma once
// CamSimQRCameras: factory-fresh cameras that pair by reading a QR code
// off the phone's screen (docs/protocols.md 30.10, 30.16). They are shown
// the app's window as a PNG, by a control line naming the file or by the
// file camsim watches (--screen); each waiting camera decodes the code,
// joins the Wi-Fi of its world and activates with the cloud through
// DeviceSimPairingDevice, then goes online on the broker. A camera reads
// one code once: shown the same code again it does nothing.
//
//   CamSimQRCameras qr(list, options);       // list: [{"uuid", "productId", "factoryKey", "world"}]
//   Value verdict = qr.show("/tmp/screen.png");   // {"screen": "read", "cameras": [...]}
//   for (Value r : qr.takeReports()) ...          // {"report": "qr", "uuid", "state", ...}
//
// Thread-safety: show(), tick() and takeReports() on camsim's loop
// thread; the cameras join and activate on a worker thread of their own.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

class CamSimQRCameras {
public:
    struct Options {
        // The cloud's API, as camsim's --cloud-url gives it (https://HOST:PORT).
        std::string cloudUrl;
        std::string cloudCaFile;
        std::string cloudAddress { "127.0.0.1" };
        std::string brokerAddress;
        int brokerPort { 0 };
        std::string brokerCaFile;
        // Watched: each new picture written there is shown to the cameras.
        std::string screenFile;
    };

    // The cameras of a JSON list; an error for a list that is no array of
    // cameras with a uuid and a factory key, or without a cloud.
    static Result<std::unique_ptr<CamSimQRCameras>> make(const Value& list, Options options);
    ~CamSimQRCameras();

    // What the waiting cameras make of the picture: {"screen": "read",
    // "cameras": [uuids that took the code]}, {"screen": "no code"},
    // {"screen": "no configuration"}, {"screen": "seen"} (a code they read
    // before), {"screen": "no camera waits"}, or {"error"} for a file that
    // is no picture.
    Value show(const std::string& path);
    // Control commands: {"screen": path}, {"qrClock": seconds} (the time
    // the cameras sign with, a test's cloud clock) and {"qrCameras": true}
    // (each camera's state). Nothing for other commands.
    std::optional<Value> control(const Value& command);
    // Looks at the watched file (every 100 ms of `nowMs`).
    void tick(std::int64_t nowMs);
    // {"report": "qr", "uuid", "state", "failure"?, "devId"?} per change.
    std::vector<Value> takeReports();
    Value uuids() const;

private:
    struct Camera {
        std::string uuid;
        std::unique_ptr<DeviceSimPairingDevice> device;
        std::size_t lastCode { 0 };
        std::string reportedState;
    };
    CamSimQRCameras() = default;
    Value states() const;
    void work();

    Options m_options;
    std::vector<Camera> m_cameras;
    std::int64_t m_nextLook { 0 };
    std::filesystem::file_time_type m_seenTime {};
    std::uintmax_t m_seenSize { 0 };

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop { false };
    std::thread m_worker;
};
