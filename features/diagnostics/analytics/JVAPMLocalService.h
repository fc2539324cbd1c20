#pragma once
// JVAPMLocalService: what becomes of each accepted record on the APM
// thread. Plain and auto-track events are committed to logs_origin at once;
// the start, steps and end of a timed event are held in memory and
// committed as one merged record (unless the event's data filter refuses
// it); the items of a batched event collect in logs_request until the batch
// is full, and the caller's handler then makes the one record committed.
// A commit that leaves 20 rows or more in logs_origin forces an upload.
//
// Thread-safety: APM thread only (the core's signals run there).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "platform/foundation/Value.h"

class JVAPMLocalService {
public:
    static constexpr std::size_t kUploadRows = 20;
    static constexpr std::uint64_t kUnfinishedLifetimeMs = 120'000;

    static JVAPMLocalService& defaultService();
    // Registers on the core's signals (once, at load).
    static void registerSignals();

    void handleAPMEvent(const Value& record);
    void handleStartEvent(const JVAPMModel& model);
    void handleTrackEvent(const JVAPMModel& model);
    void handleFinishEvent(const JVAPMModel& model);
    void handleCompressEvent(const JVAPMModel& model);
    void commitAutoTrackEvent(JVAPMModel model);
    void commitModel(const JVAPMModel& model);
    void discardUnfinishedModels();
    // Drops timed events whose start is older than two minutes.
    void runEventGC();
    std::size_t unfinishedCount() const { return m_unfinished.size(); }

private:
    std::map<std::string, std::vector<JVAPMModel>> m_unfinished;
};
