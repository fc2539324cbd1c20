#pragma once
// JVCommandFilterService: the report check of devices below protocol
// version 2.2, and of any report that carries no counter: a short set of
// what was seen per device. A device's set is forgotten once nothing new
// came from it for more than 10 seconds (checkHeartbeat, every 5 seconds).
//
//   if (JVCommandFilterService::sharedInstance()->isDuplicate(s, devId)) return;
//
// Thread-safety: every call is safe from any thread, under one lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Service/JVRecentCounterTable.h"

class JVCommandFilterService : public std::enable_shared_from_this<JVCommandFilterService> {
public:
    static constexpr double kHeartbeatInterval = 5.0;
    static constexpr double kExpiry = 10.0;

    static std::shared_ptr<JVCommandFilterService> sharedInstance();

    bool isDuplicate(std::int64_t s, const std::string& devId);
    // A report without a counter is told apart by its content: a body equal
    // to the last one taken from the device within the expiry is the same
    // report delivered twice; a state that changes and changes back is not.
    bool isDuplicateContent(const std::string& content, const std::string& devId);
    void checkHeartbeat();
    // Forgets everything and restarts the timer on the current clock.
    void reset();
    std::size_t trackedDeviceCount() const;

    ~JVCommandFilterService();

private:
    void startTimer();

    mutable std::mutex m_lock;
    JVRecentCounterTable m_seen;
    std::unordered_map<std::string, std::string> m_lastContent;
    std::shared_ptr<NSTimer> m_timer;
};
