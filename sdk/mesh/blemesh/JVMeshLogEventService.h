#pragma once
// JVMeshLogEventService: one mesh activation attempt becomes one analytics
// event: when it began and ended, its kind, and success or the step where
// it failed. The activators of both meshes keep one instance each.
//
//   log.setFreeDate(NSDate::now());          // the attempt starts
//   log.setStep("mesh_login"); log.setErrorMsg(text); log.setIsSuccess(false);
//   log.logEvent();                          // one event, then reset
//
// An attempt yields at most one event: logEvent() without a new start
// sends nothing, and a success that names a failed step is refused.
// The clock is the platform's, so tests set the times.
//
// Thread-safety: none; one owner, one thread at a time.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

inline constexpr const char* kMeshActivationEventId = "c8a1729623ebffdfbfd9e34f6c894ddd";
inline constexpr const char* kMeshActivationDefaultType = "ble_config_bluemesh";

class JVMeshLogEventService {
public:
    // Seconds since 1970; nullopt while no attempt is recorded.
    const std::optional<double>& freeDate() const { return m_freeDate; }
    void setFreeDate(std::optional<double> date) { m_freeDate = date; }
    const std::string& eventType() const { return m_eventType; }
    void setEventType(std::string type) { m_eventType = std::move(type); }
    const std::string& step() const { return m_step; }
    void setStep(std::string step) { m_step = std::move(step); }
    const std::string& errorMsg() const { return m_errorMsg; }
    void setErrorMsg(std::string msg) { m_errorMsg = std::move(msg); }
    bool isSuccess() const { return m_isSuccess; }
    void setIsSuccess(bool success) { m_isSuccess = success; }

    // The attributes the next logEvent() would send; nil when it would send
    // nothing.
    Value attributes() const;
    void logEvent();
    void resetEventParam();

private:
    std::optional<double> m_freeDate;
    std::string m_eventType;
    std::string m_step;
    std::string m_errorMsg;
    bool m_isSuccess { false };
};
