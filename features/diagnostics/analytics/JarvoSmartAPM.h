#pragma once
// JarvoSmartAPM: the APM's launch task (run mode 666: synchronous on the
// main thread at launch; priority 1000). It installs the core hook's
// upload, which sends records with "m.dravo.app.real.time.log" 1.0 in the
// log-data encryption, and its common information ({"env": "Release",
// "utc": the record's time as "yyyy-MM-dd HH:mm:ss" UTC, "session": the
// APM session id}), then starts the
// APM thread. Events given before it runs are dropped.
//
// Thread-safety: start() on the main thread; the hook's callbacks from any.

#include <functional>
#include <string>
#include <vector>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"

class JarvoSmartAPM : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JarvoSmartAPM, NSObject)
public:
    static constexpr const char* kApiName = "m.dravo.app.real.time.log";
    static constexpr const char* kApiVersion = "1.0";
    static constexpr const char* kEnv = "Release";

    void start() override { startAPM(); }
    static unsigned long runMode() { return kRunModeMainSync; }
    static unsigned long priority() { return 1000; }

    static void startAPM();
    static void stopAPM();
    static void initAPM();
    static void setupUpload();
    static void setCommonInformation();
    static std::string utcStr(std::int64_t milliseconds);
    // The body of an upload: {"data": JSON text of the records}.
    static Value postBody(const std::vector<JVAPMModel>& models);
    static void postData(const std::vector<JVAPMModel>& models, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);
};
