#pragma once
// JVAPMRemoteService: moves committed records into the outbox and uploads
// the outbox through the core hook's upload callback. Moves happen at the
// APM's start; moves and uploads when the app is about to resign active
// and when logs_origin reaches 20 rows. One upload at a time: a trigger
// while one is in flight only moves rows. An outbox of 1,000 rows or more
// loses its rows older than 24 hours before it is sent.
//
// An upload carries at most kUploadBatchRows rows, the oldest first; after
// a successful one exactly the rows it sent are deleted and, kBatchGap
// seconds later, the next batch goes. A failed one leaves the outbox as it
// was for the next trigger. An upload that
// never answers stops blocking the next one after kUploadTimeout seconds on
// the platform clock.
//
// Thread-safety: moves and sends run on the APM thread; the completion of
// an upload may run on any thread (the request facade's: main).

#include <functional>
#include <optional>
#include <vector>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVAPMRemoteService {
public:
    static constexpr const char* kErrorDomain = "JVAPMRemoteService";
    static constexpr long kErrorNotImplemented = 404;
    static constexpr long kErrorBusy = 409;
    static constexpr std::size_t kPurgeRows = 1000;
    static constexpr double kUploadTimeout = 60.0;
    static constexpr std::size_t kUploadBatchRows = 200;
    static constexpr double kBatchGap = 1.0;

    using Completion = std::function<void(const Value& result, const std::optional<NSError>& error)>;

    static void registerSignals();

    static bool moveCurrentToOutbox();
    static void sendOutbox();
    // Hands the models to the hook's upload; `completion` runs exactly once:
    // with the upload's answer, with error 404 when no upload is installed,
    // with error 409 (nothing sent) while another upload is in flight, and
    // with neither for an empty list.
    static void sendWithModels(const std::vector<JVAPMModel>& models, Completion completion);
    static void forceUploadOnAPMThread();
    static void forceUpload();

    static bool isUploading();
    // Forgets an upload in flight (tests).
    static void resetForTesting();
};
