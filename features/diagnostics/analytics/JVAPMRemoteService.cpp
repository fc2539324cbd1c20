/*
 * Drains stored analytics rows through the hook's upload callback. Rows go from logs_origin to the
 * outbox, are read back in batches and handed over; a successful answer deletes them and schedules
 * the next batch on the APM thread, while an error ends the chain. One mutex-guarded record of the
 * upload in flight is shared by sending, the busy query and the reset.
 */
#include "features/diagnostics/analytics/JVAPMRemoteService.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMStore.h"
#include "platform/foundation/Dispatch.h"

namespace {

struct Flight {
    std::mutex lock;
    bool inFlight { false };
    double since { 0 };
    // Grows with each admitted upload and each reset; the first upload gets 1, which leaves 0 to
    // mean a refused send in sendWithModels.
    std::uint64_t generation { 0 };
};

Flight& flight()
{
    // Never destroyed, so an answer that arrives during process exit still finds a valid mutex.
    static auto* f = new Flight;
    return *f;
}

} // namespace

void JVAPMRemoteService::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) { moveCurrentToOutbox(); });
    JVAPM::appWillResignActiveSignal([] {
        moveCurrentToOutbox();
        sendOutbox();
    });
}

bool JVAPMRemoteService::moveCurrentToOutbox()
{
    return JVAPMStore::shared()->moveOriginToOutbox();
}

void JVAPMRemoteService::sendOutbox()
{
    auto store = JVAPMStore::shared();
    if (store->count(JVAPMStore::Table::Backup) >= kPurgeRows)
        store->purgeOutboxOlderThanDay(JVAPM::currentTimestamp());
    // Bounded batches, the next one a moment after the last was taken: an
    // outbox that grew during an outage neither goes in one burst nor
    // sits in memory whole.
    auto models = store->all(JVAPMStore::Table::Backup, kUploadBatchRows);
    if (models.empty())
        return;
    sendWithModels(models, [store, models](const Value&, const std::optional<NSError>& error) {
        // With 450 rows waiting, the batches are 200, 200 and 50; the count is then 0 and the
        // chain stops.
        if (error || !store->deleteSent(models) || store->count(JVAPMStore::Table::Backup) == 0)
            return;
        DispatchQueue::global()->after(kBatchGap, [] { JVAPM::performOnAPMThread(sendOutbox); });
    });
}

void JVAPMRemoteService::sendWithModels(const std::vector<JVAPMModel>& models, Completion completion)
{
    if (models.empty()) {
        completion(Value(), std::nullopt);
        return;
    }
    std::uint64_t generation = 0;
    {
        auto& f = flight();
        std::lock_guard lock(f.lock);
        double now = Clock::current().monotonicNow();
        // An upload begun at 100 s blocks others until 160 s. After that a new one takes over the
        // flag, and the late answer still runs its own completion but no longer matches the
        // generation.
        if (f.inFlight && now - f.since < kUploadTimeout) {
            generation = 0;
        } else {
            f.inFlight = true;
            f.since = now;
            generation = ++f.generation;
        }
    }
    if (generation == 0) {
        completion(Value(), NSError(kErrorDomain, kErrorBusy, "An upload is in flight."));
        return;
    }
    // Runs once whatever the upload does with it; only the upload still
    // counted as in flight clears the flag.
    auto done = std::make_shared<std::once_flag>();
    auto finish = [generation, completion, done](const Value& result, const std::optional<NSError>& error) {
        std::call_once(*done, [&] {
            // Runs outside the lock and before the flag is cleared, so a send made directly from a
            // completion is refused as busy.
            completion(result, error);
            auto& f = flight();
            std::lock_guard lock(f.lock);
            if (f.generation == generation)
                f.inFlight = false;
        });
    };
    auto upload = JVAPM::hook().upload();
    if (!upload) {
        // Goes through finish so that the flag raised above is cleared again.
        finish(Value(), NSError(kErrorDomain, kErrorNotImplemented, "Not implemented."));
        return;
    }
    upload(models, finish);
}

void JVAPMRemoteService::forceUploadOnAPMThread()
{
    moveCurrentToOutbox();
    sendOutbox();
}

void JVAPMRemoteService::forceUpload()
{
    JVAPM::performOnAPMThread(forceUploadOnAPMThread);
}

bool JVAPMRemoteService::isUploading()
{
    auto& f = flight();
    std::lock_guard lock(f.lock);
    return f.inFlight && Clock::current().monotonicNow() - f.since < kUploadTimeout;
}

void JVAPMRemoteService::resetForTesting()
{
    auto& f = flight();
    std::lock_guard lock(f.lock);
    f.inFlight = false;
    ++f.generation;
}
