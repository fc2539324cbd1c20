#pragma once
// JVLocalSceneHandleSevice: writes a scene into the Zigbee gateways of its
// sub-devices, so that each gateway can run it alone (docs/protocols.md
// 27.6). Two steps:
// 1. data points: each sub-device is set to the scene's values (MQTT 5
//    {"cid", "ctype": 3, "dps"} through its gateway); an entry counts once
//    the device has reported every point with the scene's value (a
//    write-only point needs no report), or 8 s have passed;
// 2. scene: each gateway is told to add the entries that took their values
//    and to remove those marked isDel (MQTT 204); a gateway without the
//    scene gets its ids from the cloud first ("jarvo.m.device.scene").
//    Every gateway of the run is heard (MQTT 205, its own scene id); the
//    step ends when all have answered, or after 8 + 2 (entries - 1) s.
// The outcome is written into the entries: exeDpSuccess, addSceneSuccess,
// code (a gateway's result; 2 the device never took its values; 6 its
// gateway never answered). The caller reads them after the completion,
// which comes exactly once per run, on the main queue.
//
//   auto writer = std::make_shared<JVLocalSceneHandleSevice>();
//   writer->saveZigbeeLocalSceneWithLocalSceneModelList_preModelList_handleBlock(entries, before,
//       [](const std::set<std::string>& unchanged) { ... });
//
// One run at a time: a new call replaces the entries and the completion of
// the run before (that one is never called).
//
// Thread-safety: main thread only; the timers run on the platform clock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/scene/local/JVLocalSceneModel.h"
#include "platform/foundation/NSError.h"

class NSTimer;
struct NSNotification;

class JVLocalSceneHandleSevice : public std::enable_shared_from_this<JVLocalSceneHandleSevice> {
public:
    static constexpr double kDataPointSeconds = 8;
    static constexpr std::int64_t kDataPointProtocol = 5;
    static constexpr std::int64_t kSceneCommandProtocol = 204;
    static constexpr std::int64_t kSceneAnswerProtocol = 205;
    enum class State { Idle, DataPoints, Scene, Done };

    using Done = std::function<void()>;
    using Unchanged = std::function<void(const std::set<std::string>& unchangedDevIds)>;
    // Asks the cloud for scene ids of gateways: [{"gwId", "sid", "gid"}].
    using Allocate = std::function<void(const std::vector<std::string>& gwIds, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure)>;

    JVLocalSceneHandleSevice();
    ~JVLocalSceneHandleSevice();

    // The scene step's time limit for a run of this many entries.
    static double sceneSeconds(std::size_t entries);

    // Saves against the entries the scene had before: unchanged devices
    // are not written again, changed ones are removed first, devices gone
    // are removed.
    void saveZigbeeLocalSceneWithLocalSceneModelList_preModelList_handleBlock(JVLocalSceneEntries entries,
        const JVLocalSceneEntries& previous, Unchanged block);
    void saveZigbeeLocalSceneWithLocalSceneModelList_handleBlock(JVLocalSceneEntries entries, Done block);
    // Entries with isDel set; no data-point step.
    void deleteZigbeeLocalSceneWithLocalSceneModelList_handleBlock(JVLocalSceneEntries entries, Done block);

    void setAllocator(Allocate allocate) { m_allocate = std::move(allocate); }
    State state() const { return m_state; }
    const JVLocalSceneEntries& localSceneModelArray() const { return m_entries; }
    // The time limit of the last scene step, in seconds.
    double lastSceneTimeout() const { return m_lastSceneTimeout; }

private:
    struct Gateway {
        std::string sid;
        std::vector<std::string> addNodes;
        std::vector<std::string> removeNodes;
        // The actions (0 add, 1 remove) still to be answered.
        std::set<std::int64_t> awaiting;
    };

    void begin(JVLocalSceneEntries entries, Done block);
    void dataPointReport(const NSNotification& n);
    void sceneStep();
    void command(const std::string& gwId, std::int64_t action, const std::string& sid, const std::string& gid,
        const std::vector<std::string>& nodes);
    void allocated(const Value& list);
    void commandLost(const std::string& gwId, std::int64_t action);
    void answer(const std::string& gwId, const Value& data);
    void sceneTimedOut();
    void finishIfAnswered();
    void finish();
    void stopTimers();
    JVLocalSceneEntries entriesOf(const std::string& gwId) const;

    JVLocalSceneEntries m_entries;
    Done m_block;
    State m_state { State::Idle };
    int m_serial { 0 };
    // Entry -> the points it still waits to see reported.
    std::map<const JVLocalSceneModel*, std::set<std::string>> m_pending;
    std::map<std::string, Gateway> m_gateways;
    std::shared_ptr<NSTimer> m_dataPointTimer;
    std::shared_ptr<NSTimer> m_sceneTimer;
    double m_lastSceneTimeout { 0 };
    bool m_sending { false };
    std::shared_ptr<int> m_reportObserver;
    std::shared_ptr<int> m_answerObserver;
    Allocate m_allocate;
};
