#pragma once
// The three records of a camera's cloud storage, decoded from the cloud's
// replies (docs/protocols.md 65.2): a day with recordings, a recorded
// period and an event. A missing key leaves the field empty or zero.
//
//   auto days = JarvoSmartCloudDayModel::modelsWithDictArray(reply);
//
// Days are read in the default time zone: a day starts at local midnight
// and spans exactly 86400 seconds, even on a day the clock changes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/Value.h"

struct JarvoSmartCloudDayModel {
    std::string uploadDay;
    std::int64_t sumDuration { 0 };
    std::int64_t startTime { 0 };
    std::int64_t endTime { 0 };

    static JarvoSmartCloudDayModel initWithDict(const Value& dict);
    static std::vector<JarvoSmartCloudDayModel> modelsWithDictArray(const Value& list);
};

struct JarvoSmartCloudTimePieceModel {
    std::int64_t startTime { 0 };
    std::int64_t endTime { 0 };
    Value prefix;
    // The times shifted by the default zone's offset: read as GMT they show
    // the local wall clock.
    NSDate startDate;
    NSDate endDate;
    std::int64_t playTime { 0 };

    static JarvoSmartCloudTimePieceModel initWithDict(const Value& dict);
};

struct JarvoSmartCloudTimeEventModel {
    std::string describe;
    std::int64_t startTime { 0 };
    std::int64_t endTime { 0 };
    std::string snapshotUrl;
    // The snapshot is sealed under the camera's cloud key ("v" == 2).
    bool isEncypt { false };

    static JarvoSmartCloudTimeEventModel initWithDict(const Value& dict);
    static std::vector<JarvoSmartCloudTimeEventModel> modelsWithDictArray(const Value& list);
};

// `seconds` shifted by the default zone's offset at that instant.
NSDate jarvoCloudLocalDate(std::int64_t seconds);
