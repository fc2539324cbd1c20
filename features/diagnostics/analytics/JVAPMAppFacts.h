#pragma once
// JVAPMAppFacts: the app's facts for diagnostics and crash capture: its
// names and versions from the main bundle's Info.plist ("Unknown" for a
// missing one), when it was loaded and how long it took to finish
// launching, the screen in front, the data traffic (nothing counts it here,
// so it reads 0) and the kind of the exception being reported.
//
//   JVAPMAppFacts::appStartTimeConsuming();    // "0.84 s"
//   JVAPMAppFacts::launchDate();               // "2026-12-28 10:41:07"
//
// The load is marked when the program starts (markLoaded, which tests call
// again on their clock); the start time is taken on the main queue's first
// turn after UIApplicationDidFinishLaunchingNotification.
//
// Thread-safety: any thread; the launch observer runs on the main queue.
#include <cstdint>
#include <string>

namespace JVAPMAppFacts {

std::string appName();
std::string bundleIdentifier();
std::string appVersion();
std::string buildVersion();

// Marks the load now on the platform clock and waits for the end of the
// launch; forgets an earlier start time.
void markLoaded();
// Seconds from the load to the end of the launch; 0 until then.
double startLoadTime();
// "%.2f s" of the start time.
std::string appStartTimeConsuming();
// The load's wall time as "yyyy-MM-dd HH:mm:ss" in the device's zone.
std::string launchDate();

// The class name of the front screen; "" without one.
std::string getCurrentVc();
// "total (request↑ / response↓)".
std::string dataTraffic();

// The kind of the exception being reported: 1 a caught exception, 2 a
// stall dump, 3 a panel script's failure, 4 once the report is written.
std::uint64_t excptionType();
void setExcptionType(std::uint64_t type);

// Sets the kind for one report and back to 4 when it is written. Reports
// are written one at a time, so two never mix their kinds.
class ScopedExceptionKind {
public:
    static constexpr std::uint64_t kCaught = 1, kDump = 2, kScript = 3, kWritten = 4;
    explicit ScopedExceptionKind(std::uint64_t kind);
    ~ScopedExceptionKind();
    ScopedExceptionKind(const ScopedExceptionKind&) = delete;
    ScopedExceptionKind& operator=(const ScopedExceptionKind&) = delete;
};

} // namespace JVAPMAppFacts
