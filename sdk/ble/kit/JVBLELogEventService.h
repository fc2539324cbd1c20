#pragma once
// JVBLELogEventService: one Bluetooth connection or activation event
// record. The owner fills it as the run goes and logEvent() sends it as one
// analytics event named by `event`: beginTime (the run's start) and
// endTime (now) in milliseconds, type, pid, uuid and "result" "success",
// or step, errorMsg and "result" "failure". A record without a start, or a
// success that names a step, sends nothing. Sending empties the step and
// the outcome; the run's names stay for the run's later events.
//
//   JVBLELogEventService record;
//   record.startRun(kBLEActivationEvent, "ble_config_ble", pid, uuid);
//   record.fail("ble_connect", "JARVO_BLE_CONNECT_FAILURE");
//
// Thread-safety: callable from any thread (one lock).

#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

inline constexpr const char* kBLEActivationEvent = "c1baf6de88b1d21bc4244211bbd94539";
inline constexpr const char* kBLEConnectionEvent = "f34cc0c0cb282ddb6fbd85192870c2a8";

class JVBLELogEventService {
public:
    // A new run: its names and its start (now).
    void startRun(const std::string& event, const std::string& type, const std::string& pid, const std::string& uuid);
    void setDevice(const std::string& pid, const std::string& uuid);
    // The run ended well, or failed at `step` with `errorMsg`.
    void succeed();
    void fail(const std::string& step, const std::string& errorMsg);
    // The attributes the next send would carry (nil when it would send nothing).
    Value pendingAttributes(bool success, const std::string& step, const std::string& errorMsg) const;

private:
    void logEvent(bool success, const std::string& step, const std::string& errorMsg);

    mutable std::mutex m_lock;
    double m_freeDate { 0 };
    std::string m_event;
    std::string m_type;
    std::string m_pid;
    std::string m_uuid;
};
