#pragma once
// JVCameraBellService: a doorbell camera's chime type (DP 165: 1
// mechanical, 2 digital, 3 none, 0 never chosen, written as text) and a
// digital chime's ring time (DP 166, 5 to 30 s, a number).
//
//   JVCameraBellService().setBellTime(12, 2, writer, [] { ... }, [] { ... });
//
// A digital choice writes DP 166 and then DP 165 back to back; the one
// result comes when both have answered: success only if both did. A ring
// time outside 5-30 s is refused before anything is written.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"

inline constexpr const char* JVCameraBellErrorDomain = "JVCameraBellErrorDomain";

// The DP side the service needs; the camera DP manager serves it.
class JVCameraDPWriting {
public:
    virtual ~JVCameraDPWriting() = default;
    virtual bool supportsDP(const std::string& dp) const = 0;
    virtual Value currentValue(const std::string& dp) const = 0;
    virtual void write(const Value& value, const std::string& dp, std::function<void()> done,
        std::function<void(const NSError&)> failed) = 0;
};

class JarvoSmartCameraDPManager;
// The camera DP manager as a writer.
std::shared_ptr<JVCameraDPWriting> JVCameraDPWriterOf(std::shared_ptr<JarvoSmartCameraDPManager> manager);

// Holds nothing: the pop-up and the chime page each keep one to write
// through (a test may stand in its own).
class JVCameraBellService {
public:
    static constexpr std::int64_t kShortestRing = 5;
    static constexpr std::int64_t kLongestRing = 30;

    virtual ~JVCameraBellService() = default;

    // Three rows: mechanical, digital, none (their localised titles).
    static std::vector<std::string> getBellList();
    // success(ring time, type) at once from the current values: 5 without
    // DP 166, 0 without DP 165; `failure` is never called.
    void getBellInfo(const JVCameraDPWriting& dps, const std::function<void(std::int64_t seconds, std::int64_t type)>& success,
        const std::function<void(const NSError&)>& failure) const;
    virtual void setBellTime(std::int64_t seconds, std::int64_t mode, const std::shared_ptr<JVCameraDPWriting>& dps,
        std::function<void()> success, std::function<void(const NSError&)> failure);
};
