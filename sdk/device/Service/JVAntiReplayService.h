#pragma once
// JVAntiReplayService: the report check of devices of protocol version 2.2
// and above, and the app's own publish counters per device.
//
// Per device it keeps a counters record (the app's publish s, only rising,
// and a random r drawn once) and the short list of report s values already
// accepted. A report whose s is on the list is a replay. A device's list is
// forgotten once nothing new came from it for more than 10 seconds
// (checkHeartbeat, every 5 seconds on the main queue's clock).
//
//   if (!JVAntiReplayService::sharedInstance()->isNormalReplayReport(s, r, devId))
//       return;                                   // dropped
//   auto [s, r] = JVAntiReplayService::sharedInstance()->takePublishCounters(devId, true);
//
// Thread-safety: every call is safe from any thread; checks, expiry and the
// publish counters run under one lock. The MQTT and LAN services both raise
// a device's publish s, so they take it with takePublishCounters, never by
// changing the record getReplayPublishModel hands out.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Service/JVRecentCounterTable.h"

struct JVAntiReplayModel {
    std::int64_t reportS { 0 };
    std::int64_t reportR { 0 };
    std::int64_t publishS { 0 };
    std::int64_t publishR { 0 };
};

class JVAntiReplayService : public std::enable_shared_from_this<JVAntiReplayService> {
public:
    static constexpr double kHeartbeatInterval = 5.0;
    static constexpr double kExpiry = 10.0;

    static std::shared_ptr<JVAntiReplayService> sharedInstance();

    std::shared_ptr<JVAntiReplayModel> getReplayPublishModel(const std::string& devId);
    // The device's publish s and r for one message, s raised by one first
    // when `advance` (the record is made if the device had none).
    struct PublishCounters {
        std::int64_t s { 0 };
        std::int64_t r { 0 };
    };
    PublishCounters takePublishCounters(const std::string& devId, bool advance);
    bool isNormalReplayReport(std::int64_t s, std::int64_t r, const std::string& devId);
    static std::int64_t getRandom();
    void checkHeartbeat();

    // Forgets every list and record and restarts the expiry timer on the
    // current clock (logout).
    void reset();
    std::size_t trackedDeviceCount() const;

    JVAntiReplayService();

private:
    void startTimer();

    mutable std::mutex m_lock;
    std::unordered_map<std::string, std::shared_ptr<JVAntiReplayModel>> m_item;
    // The accepted s values of each device.
    JVRecentCounterTable m_accepted;
    std::shared_ptr<NSTimer> m_timer;
};
