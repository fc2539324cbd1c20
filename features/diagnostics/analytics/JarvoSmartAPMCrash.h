#pragma once
// JarvoSmartAPMCrash: the crash service ("JarvoSmartAPMECrashProtocol").
// At the APM's start it installs the crash reporter (reports under
// Application Support/CrashReports) and, 2 s later on the main queue,
// uploads every stored report as one record each ("Crash", attributes
// {"crash": the report's JSON text}, infos {"category", "env", "utc",
// "session"}) with the analytics call. Only the reports a successful upload
// carried are deleted; a failed one leaves them for the next upload. Caught
// exceptions reported through it become reports of their own and start an
// upload 2 s later.
//
// The reporter's "user" section carries the page shown last
// (JarvoSmartAPMPageView).
//
// Thread-safety: every call is safe from any thread; uploads run on the
// main queue.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "foundation/runtime/JarvoSmartAPMECrashProtocol.h"
#include "platform/crash/JVCrashReporter.h"
#include "platform/foundation/NSObject.h"

class JarvoSmartAPMCrash : public NSObject, public JarvoSmartAPMECrashProtocol {
    JV_CLASS(JarvoSmartAPMCrash, NSObject)
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMECrashProtocol";
    static constexpr const char* kEvent = "Crash";
    static constexpr double kUploadDelay = 2.0;

    bool respondsToReportErrorException() const override { return true; }
    void reportErrorException(const NSException& exception) override { reportError(exception.reason); }
    bool respondsToReportReactNativeException() const override { return true; }
    void reportReactNativeException_jsStarkTrace(const std::string& reason, const std::vector<std::string>& stack) override
    {
        reportReactNativeException(reason, stack);
    }

    static void registerSignals();
    static void install();
    static void start();
    static void stop();
    static bool isStarted();

    // "JarvoSmart_Error" with the reason; "JarvoSmart_ReactNative" with the
    // message and the script's stack.
    static void reportError(const std::string& reason);
    static void reportReactNativeException(const std::string& message, const std::vector<std::string>& stack);
    static void reportException(const std::string& name, const std::string& reason);

    // Schedules an upload kUploadDelay seconds from now on the main queue.
    static void upload();
    // Uploads now (main queue); `done` gets whether the reports went.
    static void uploadNow(std::function<void(bool)> done = {});
    static std::vector<JVAPMModel> modelsFromReports(const std::vector<JVCrashReporter::Report>& reports);
    static std::string category(const std::string& report);
    // Where the reports live; Application Support/CrashReports unless set (tests).
    static void setReportsDirectory(const std::string& directory);
    static std::string reportsDirectory();
};
