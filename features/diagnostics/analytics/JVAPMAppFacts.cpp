/*
 * Answers questions about the running app from the main bundle's Info.plist, one mutex-guarded
 * launch record and an atomic exception kind. A static initialiser calls markLoaded, which stamps
 * both clocks and registers an observer; that observer later fills in the start time, and the
 * readers copy values out under the same lock. The exception kind travels apart from this:
 * setExcptionType stores it and passes it to JVCrashReporter, and ScopedExceptionKind brackets one
 * report with it under a second mutex.
 */
#include "features/diagnostics/analytics/JVAPMAppFacts.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "features/diagnostics/analytics/JVAPMHelper.h"
#include "platform/crash/JVCrashReporter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

struct Launch {
    std::mutex lock;
    double loadMonotonic { 0 };
    double loadWall { 0 };
    double startTime { 0 };
    // Token of the mark still waiting for its launch, null once the start time is taken. Its
    // identity tells one mark from another.
    std::shared_ptr<int> observer;
};

Launch& launch()
{
    // Built on first use and never destroyed, so it is ready for the static initialiser below and
    // for threads still running at exit.
    static Launch& state = *new Launch();
    return state;
}

std::atomic<std::uint64_t> g_exceptionType { 0 };

// An empty string counts as missing. The fallback key is looked up without a fallback of its own,
// so the recursion ends after one step.
std::string infoText(const char* key, const char* fallback = nullptr)
{
    auto bundle = NSBundle::mainBundle();
    Value value = bundle ? bundle->objectForInfoDictionaryKey(key) : Value();
    if (value.isString() && !value.stringValue().empty())
        return value.stringValue();
    if (fallback)
        return infoText(fallback);
    return "Unknown";
}

// The program's start is the load.
[[maybe_unused]] const bool g_marked = [] {
    JVAPMAppFacts::markLoaded();
    return true;
}();

} // namespace

std::string JVAPMAppFacts::appName()
{
    return infoText("CFBundleDisplayName", "CFBundleName");
}

std::string JVAPMAppFacts::bundleIdentifier()
{
    return infoText("CFBundleIdentifier");
}

std::string JVAPMAppFacts::appVersion()
{
    return infoText("CFBundleShortVersionString");
}

std::string JVAPMAppFacts::buildVersion()
{
    return infoText("CFBundleVersion");
}

void JVAPMAppFacts::markLoaded()
{
    auto& state = launch();
    auto observer = std::make_shared<int>(0);
    {
        std::lock_guard guard(state.lock);
        state.loadMonotonic = Clock::current().monotonicNow();
        state.loadWall = Clock::current().wallNow();
        state.startTime = 0;
        if (state.observer)
            NSNotificationCenter::defaultCenter().removeObserver(state.observer.get());
        state.observer = observer;
    }
    // The callbacks hold the token weakly, so a block queued for an earlier mark can tell that its
    // mark was replaced.
    std::weak_ptr<int> weak = observer;
    NSNotificationCenter::defaultCenter().addObserver(observer, UIApplicationDidFinishLaunchingNotification,
        [weak](const NSNotification&) {
            DispatchQueue::main()->async([weak] {
                auto& state = launch();
                std::lock_guard guard(state.lock);
                // Only the launch this mark waits for, and only once.
                if (weak.expired() || state.observer != weak.lock())
                    return;
                // A load at 50.00 and this turn at 50.84 give 0.84. Both readings are monotonic,
                // so setting the device's clock does not distort the result.
                state.startTime = Clock::current().monotonicNow() - state.loadMonotonic;
                NSNotificationCenter::defaultCenter().removeObserver(state.observer.get());
                state.observer.reset();
            });
        });
}

double JVAPMAppFacts::startLoadTime()
{
    auto& state = launch();
    std::lock_guard guard(state.lock);
    return state.startTime;
}

std::string JVAPMAppFacts::appStartTimeConsuming()
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", startLoadTime());
    return text;
}

std::string JVAPMAppFacts::launchDate()
{
    double wall;
    {
        auto& state = launch();
        std::lock_guard guard(state.lock);
        wall = state.loadWall;
    }
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(wall));
}

std::string JVAPMAppFacts::getCurrentVc()
{
    auto top = JV_TopViewController();
    return top ? std::string(top->className()) : std::string();
}

std::string JVAPMAppFacts::dataTraffic()
{
    // Reads "0 bytes (0 bytes↑ / 0 bytes↓)".
    const std::string none = JVAPMHelper::byteCount(0);
    return none + " (" + none + "\u2191 / " + none + "\u2193)";
}

std::uint64_t JVAPMAppFacts::excptionType()
{
    return g_exceptionType;
}

void JVAPMAppFacts::setExcptionType(std::uint64_t type)
{
    g_exceptionType = type;
    // The reports written from now on carry it.
    JVCrashReporter::setExceptionKind(static_cast<std::int64_t>(type));
}

namespace {

std::mutex& reportKindLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

} // namespace

// Holds the mutex for the object's whole life, so another thread's report waits here. Scopes must
// not nest on one thread, as std::mutex is not recursive, and must end on the thread that began
// them.
JVAPMAppFacts::ScopedExceptionKind::ScopedExceptionKind(std::uint64_t kind)
{
    reportKindLock().lock();
    setExcptionType(kind);
}

JVAPMAppFacts::ScopedExceptionKind::~ScopedExceptionKind()
{
    // Must come before the unlock; afterwards it could overwrite the kind set by the next report.
    setExcptionType(kWritten);
    reportKindLock().unlock();
}
