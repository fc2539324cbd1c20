#pragma once
// The two small log services of the APM, each a guarded forward to the
// core while started:
//   JarvoSmartAPMAutoTrack ("JarvoSmartAPMAutoTrackProtocol"): events under
//     the fixed name "AutoTrack", the caller's name as tag;
//   JarvoSmartAPMError ("JarvoSmartAPMErrorProtocol"): error entries under
//     "Error", the type as tag; also heard as "JarvoSmartAPMErrorNotification"
//     (userInfo "error", "attributes").
// And JarvoSmartAPMPageView, the name of the page shown last, which every
// crash report carries: a class name "A_B" gives "B", any other the whole
// name. A page that disappears becomes a "PageView" event, its page name
// the tag, {"duration": seconds on screen, "%.1f"}, so the cloud sees which
// screens people use and for how long; navigation containers are skipped.
//
// Thread-safety: every call is safe from any thread.

#include <string>

#include "features/diagnostics/analytics/JVAPM.h"
#include "platform/foundation/NSObject.h"

class JarvoSmartAPMAutoTrackProtocol {
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMAutoTrackProtocol";
    virtual ~JarvoSmartAPMAutoTrackProtocol() = default;
    virtual void autoTrack(const std::string& tag, const Value& attributes) = 0;
    virtual void autoTrack(const std::string& tag, const Value& attributes, const std::string& identifier) = 0;
};

class JarvoSmartAPMErrorProtocol {
public:
    static constexpr const char* kProtocolName = "JarvoSmartAPMErrorProtocol";
    virtual ~JarvoSmartAPMErrorProtocol() = default;
    virtual void errorLogWithType(const std::string& type, const Value& attributes) = 0;
};

class JarvoSmartAPMAutoTrack : public NSObject, public JarvoSmartAPMAutoTrackProtocol {
    JV_CLASS(JarvoSmartAPMAutoTrack, NSObject)
public:
    static constexpr const char* kEvent = "AutoTrack";
    static constexpr const char* kNotification = "JarvoSmartAPMAutoTrackNotification";
    void autoTrack(const std::string& tag, const Value& attributes) override;
    void autoTrack(const std::string& tag, const Value& attributes, const std::string& identifier) override;
    static void registerSignals();
    static void start();
    static void stop();
    static bool isStarted();
};

class JarvoSmartAPMError : public NSObject, public JarvoSmartAPMErrorProtocol {
    JV_CLASS(JarvoSmartAPMError, NSObject)
public:
    static constexpr const char* kEvent = "Error";
    static constexpr const char* kNotification = "JarvoSmartAPMErrorNotification";
    void errorLogWithType(const std::string& type, const Value& attributes) override;
    static void registerSignals();
    static void start();
    static void stop();
    static bool isStarted();
};

class JarvoSmartAPMPageView {
public:
    static std::string jvCurrentVc();
    static void setJvCurrentVc(const std::string& name);
    static constexpr const char* kPageViewEvent = "PageView";
    // Records the page of a controller that has appeared.
    static void controllerDidAppear(const std::string& className);
    // Sends the page view of a controller that was on screen `seconds`.
    static void controllerDidDisappear(const std::string& className, double seconds);
    static std::string pageName(const std::string& className);
    // Follows every controller that appears, from now on, whether or not
    // the APM runs (once per process).
    static void start();
    // The controllers on screen whose time is being taken (freed ones are
    // not counted).
    static std::size_t timedControllerCount();
};
