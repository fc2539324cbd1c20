#pragma once
// DeviceSimRobot: a simulated robot cleaner on top of a device's MQTT side
// (docs/protocols.md, 64.5). It cleans a seeded floor room by room when
// told to, reports its data points, uploads its map and route files to
// the cloud's store while it cleans and announces each by protocol 601,
// sends its pose on its data channel "m/m/i/<devId>", uploads a history
// record at the end of each run and loads voice packs from the store
// (orders by protocol 60, states by 61).
//
//   DeviceSimRobot robot(mqtt, { .storeUrl = "https://kalvor-robot.store.kalvor.test:8443",
//                                .storeAddress = "127.0.0.1", .caPem = pem });
//   robot.start();                    // ticks on the platform clock (main queue)
//
// Data points: "1" start (bool), "2" pause (bool), "3" return to the dock
// (bool), "5" status text, "6" cleaned area (tenths of m²), "7" cleaning time (min),
// "8" battery (%), "11" fault bits, "20" no-go zones and virtual walls
// (JSON text in cells; later runs drive around them, and a robot started
// again takes it from its profile's points), "21" clean these
// rooms (JSON text of room names), "22" clean a spot (JSON text of a cell,
// {"x", "y"}), "23" clean a zone (JSON text of its inclusive cells,
// [x0, y0, x1, y1]); a run reports "21", "22" and "23" as what it cleans
// ("" for all), and one it reads but cannot take reports "25" (JSON text
// {"order", "reason"}: why); "24" divides a room (JSON text {"room", "line": [x0, y0,
// x1, y1]}), reported only once the floor took it (with its cuts, never as
// the bare order), and uploads the map that lists its halves. Faults for tests: "stuck" (stops half
// way with fault 1), "low-battery" (drains fast and docks at 20 %),
// "upload-refused" (uploads signed wrongly, so nothing is announced),
// "voice-fail" (a voice pack ends in state -1).
//
// Thread-safety: start() and everything after run on the main queue; the
// MQTT thread's commands are moved there.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "tools/devicesim/DeviceSimRobotFloor.h"

class DeviceSimMqttDevice;
class NSTimer;

class DeviceSimRobot {
public:
    static constexpr std::int64_t kMapProtocol = 601;
    static constexpr std::int64_t kVoiceOrderProtocol = 60;
    static constexpr std::int64_t kVoiceStateProtocol = 61;
    // Cells driven per second at time scale 1, and seconds between uploads.
    static constexpr int kStepsPerSecond = 4;
    static constexpr int kUploadEvery = 5;

    struct Options {
        // "https://<bucket>.<endpoint>" without a path.
        std::string storeUrl;
        // The address the store's host name stands for (loopback here).
        std::string storeAddress { "127.0.0.1" };
        std::string caPem;
        double timeScale { 1 };
        std::set<std::string> faults;
        std::uint32_t seed { 7 };
        // Added to the clock for what the robot stamps (uploads, run ids),
        // so it can play against a cloud on another clock.
        double clockOffset { 0 };
    };

    DeviceSimRobot(DeviceSimMqttDevice& mqtt, Options options);
    ~DeviceSimRobot();
    DeviceSimRobot(const DeviceSimRobot&) = delete;
    DeviceSimRobot& operator=(const DeviceSimRobot&) = delete;

    void start();
    // What a command changed (the MQTT device's observer, any thread).
    void commanded(const Value& changed);

    const std::string& status() const { return m_status; }
    const DeviceSimRobotFloor& floor() const { return m_floor; }
    std::size_t uploads() const { return m_uploads; }
    std::size_t announcements() const { return m_announced; }
    std::size_t runs() const { return m_runs; }

    // The layout and route paths of the device's folder.
    std::string layoutPath() const;
    std::string routePath() const;

    static std::optional<std::pair<std::vector<DeviceSimRobotFloor::Cells>, std::vector<DeviceSimRobotFloor::Cells>>>
    parseForbidden(const Value& text);

    // "21" rooms by name, "22" a spot's cell and "23" a zone's cells, as
    // JSON text; nothing unreadable starts a run.
    static std::optional<std::vector<std::string>> parseRooms(const Value& text);
    static std::optional<DeviceSimRobotFloor::Point> parseSpot(const Value& text);
    static std::optional<DeviceSimRobotFloor::Cells> parseZone(const Value& text);
    // "24" a room and the line to divide it along, as JSON text.
    static std::optional<std::pair<std::string, DeviceSimRobotFloor::Cells>> parseSplit(const Value& text);
    // Point 24's report of a division the floor took.
    std::string splitReport(const Value& text) const;
    // Point 25's reason for a refused order: "unknown_room", "not_floor",
    // "no_go" or "unreachable".
    static std::string refusalName(DeviceSimRobotFloor::Refusal why);

private:
    void tick();
    void beginRun(Value dps);
    void refuse(int order);
    int areaTenths() const;
    void apply(const Value& changed);
    void setStatus(const std::string& status);
    void report(Value dps);
    void uploadAndAnnounce();
    void finishRun();
    void sendPose();
    void hearVoiceOrders();
    void playVoice();
    void upload(const std::string& path, Bytes body, const std::string& fileType, const std::string& extend,
        std::function<void(bool)> done);

    DeviceSimMqttDevice& m_mqtt;
    Options m_options;
    DeviceSimRobotFloor m_floor;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::string m_status { "standby" };
    std::string m_runId;
    int m_battery { 100 };
    double m_cleanSeconds { 0 };
    double m_drain { 0 };
    int m_sinceUpload { 0 };
    int m_reportedArea { -1 };
    // Point 20 as last taken, and the zone of the run under way (point 23).
    std::string m_forbiddenText;
    std::string m_runZoneText;
    bool m_stuckDone { false };
    std::size_t m_uploads { 0 };
    std::size_t m_announced { 0 };
    std::size_t m_runs { 0 };
    std::size_t m_seenCommands { 0 };
    // The voice pack being loaded from the store, a quarter a tick.
    std::string m_voiceId;
    int m_voiceRate { -1 };
    std::string m_voiceUrl;
    std::size_t m_voiceSize { 0 };
    std::string m_voiceSha;
    Bytes m_voiceBytes;
    bool m_voiceFetching { false };
    bool m_voiceFailed { false };
    int m_voiceReported { -1 };
    std::string m_voicePack;

public:
    // The pack the robot speaks with, once one loaded whole and checked.
    const std::string& voicePack() const { return m_voicePack; }

private:
    void fetchVoicePart();
    void endVoice();
};
