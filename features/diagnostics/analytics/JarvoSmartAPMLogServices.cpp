/*
 * Forwards auto-track and error events while their service is started, and follows view
 * controllers to learn the current page and the time spent on it. Both services work alike:
 * signals call start() and stop(), which change a flag and an observer token under the service's
 * own lock. Page tracking ignores those flags: the appearance hook stores a time and updates the
 * page name, and the disappearance hook removes the entry and turns the difference into an event.
 */
#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/crash/JVCrashReporter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controllers/UIViewControllerAppearance.h"

JV_REGISTER_CLASS(JarvoSmartAPMAutoTrack);
JV_REGISTER_CLASS(JarvoSmartAPMError);

namespace {

// State of one service. The flag is atomic so that senders can read it without the lock; the lock
// keeps start() and stop() from interleaving while they change flag and observer together.
struct Flag {
    std::atomic<bool> started { false };
    std::mutex lock;
    std::shared_ptr<int> observer;
};

Flag& autoTrackFlag()
{
    static auto* f = new Flag;
    return *f;
}

Flag& errorFlag()
{
    static auto* f = new Flag;
    return *f;
}

// Guards both page() and appearedAt(). It is not recursive, so code that holds it must not call
// setJvCurrentVc() or jvCurrentVc().
std::mutex& pageLock()
{
    static std::mutex lock;
    return lock;
}

std::string& page()
{
    static auto* name = new std::string;
    return *name;
}

// When each controller on screen appeared, on the platform clock. An entry
// holds its controller weakly: one freed while on screen is dropped, never
// inherited by a later controller at the same address.
struct Appearance {
    std::weak_ptr<NSObject> controller;
    double at { 0 };
};

// Keyed by raw address, which a later controller can reuse; the weak pointer in the entry tells
// the two apart.
std::map<const UIViewController*, Appearance>& appearedAt()
{
    static auto* times = new std::map<const UIViewController*, Appearance>;
    return *times;
}

// The caller holds pageLock(). This clears entries of controllers that were freed without a
// disappearance call, which would otherwise pile up.
void dropFreedControllersLocked()
{
    std::erase_if(appearedAt(), [](const auto& entry) { return entry.second.controller.expired(); });
}

} // namespace

void JarvoSmartAPMAutoTrack::autoTrack(const std::string& tag, const Value& attributes)
{
    if (isStarted())
        JVAPM::sendAutoTrackEvent(kEvent, tag, attributes);
}

void JarvoSmartAPMAutoTrack::autoTrack(const std::string& tag, const Value& attributes, const std::string& identifier)
{
    if (isStarted())
        JVAPM::sendAutoTrackEvent(kEvent, tag, attributes, identifier);
}

void JarvoSmartAPMAutoTrack::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) { start(); });
    JVAPM::willStopSignal([](const Value&) { stop(); });
}

void JarvoSmartAPMAutoTrack::start()
{
    auto& f = autoTrackFlag();
    std::lock_guard lock(f.lock);
    JVAPM::configuration().setDataFilter([](const JVAPMModel&) { return true; }, kEvent);
    // Nothing posts it and it carries no agreed content; heard, not recorded.
    f.observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(f.observer, kNotification, [](const NSNotification&) {});
    f.started = true;
}

void JarvoSmartAPMAutoTrack::stop()
{
    auto& f = autoTrackFlag();
    std::lock_guard lock(f.lock);
    f.observer.reset();
    f.started = false;
}

bool JarvoSmartAPMAutoTrack::isStarted() { return autoTrackFlag().started; }

void JarvoSmartAPMError::errorLogWithType(const std::string& type, const Value& attributes)
{
    if (isStarted())
        JVAPM::sendEvent(kEvent, type, attributes);
}

void JarvoSmartAPMError::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) { start(); });
    JVAPM::willStopSignal([](const Value&) { stop(); });
}

void JarvoSmartAPMError::start()
{
    auto& f = errorFlag();
    std::lock_guard lock(f.lock);
    f.observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(f.observer, kNotification, [](const NSNotification& n) {
        // A notification already being delivered when stop() clears the flag is dropped here.
        if (isStarted())
            JVAPM::sendEvent(kEvent, n.userInfo["error"].stringValue(), n.userInfo["attributes"]);
    });
    f.started = true;
}

void JarvoSmartAPMError::stop()
{
    auto& f = errorFlag();
    std::lock_guard lock(f.lock);
    f.observer.reset();
    f.started = false;
}

bool JarvoSmartAPMError::isStarted() { return errorFlag().started; }

std::string JarvoSmartAPMPageView::jvCurrentVc()
{
    std::lock_guard lock(pageLock());
    return page();
}

void JarvoSmartAPMPageView::setJvCurrentVc(const std::string& name)
{
    // Held over both steps, so that when two threads set the page, the stored name and the crash
    // reporter's copy end up the same.
    std::lock_guard lock(pageLock());
    page() = name;
    // A crash report names the page without asking anyone at crash time.
    JVCrashReporter::setUserValue("vc", name);
}

std::string JarvoSmartAPMPageView::pageName(const std::string& className)
{
    // The prefix is cut only when there is exactly one underscore: "Home_Main" gives "Main", while
    // "Home" and "A_B_C" stay whole. A trailing underscore, as in "Home_", gives an empty name.
    auto first = className.find('_');
    if (first != std::string::npos && className.find('_', first + 1) == std::string::npos)
        return className.substr(first + 1);
    return className;
}

void JarvoSmartAPMPageView::start()
{
    static std::once_flag once;
    // The hooks are never removed, so a second registration would send each page view twice.
    std::call_once(once, [] {
        addViewControllerAppearanceObserver([](UIViewController& controller) {
            {
                std::lock_guard lock(pageLock());
                dropFreedControllersLocked();
                // A repeated appearance without a disappearance in between overwrites the entry,
                // so the time restarts from the latest one.
                appearedAt()[&controller] = { controller.weak_from_this(), Clock::current().monotonicNow() };
            }
            // Called after the block has released pageLock(), because it leads to
            // setJvCurrentVc(), which takes the same lock.
            controllerDidAppear(controller.className());
        });
        addViewControllerDisappearanceObserver([](UIViewController& controller) {
            // Containers are not pages, whatever class the app derives for them.
            if (dynamic_cast<UINavigationController*>(&controller) || dynamic_cast<UITabBarController*>(&controller)) {
                // The appearance hook timed the container too, so its entry is removed here
                // although no event is sent.
                std::lock_guard lock(pageLock());
                appearedAt().erase(&controller);
                return;
            }
            double seconds = 0;
            {
                std::lock_guard lock(pageLock());
                auto it = appearedAt().find(&controller);
                // No entry means the appearance was not seen, for example because the controller
                // was on screen before the hooks were set; without a start time no event is sent.
                if (it == appearedAt().end())
                    return;
                // An expired entry locks to null and fails the comparison, so a time left by a
                // freed controller at this address is not credited to the new one. The entry is
                // erased either way.
                bool same = it->second.controller.lock().get() == &controller;
                seconds = Clock::current().monotonicNow() - it->second.at;
                appearedAt().erase(it);
                if (!same)
                    return;
            }
            // Sent outside the lock, so the core's work does not block other page calls.
            controllerDidDisappear(controller.className(), seconds);
        });
    });
}

std::size_t JarvoSmartAPMPageView::timedControllerCount()
{
    std::lock_guard lock(pageLock());
    // Asking for the count also purges the table, so the result leaves out controllers freed since
    // the last appearance.
    dropFreedControllersLocked();
    return appearedAt().size();
}

void JarvoSmartAPMPageView::controllerDidDisappear(const std::string& className, double seconds)
{
    // Containers are not pages of their own.
    if (className == "JXNavigationController" || className == "UINavigationController")
        return;
    char duration[32];
    // Sent as text with one decimal: 12.34 becomes "12.3", and a negative time becomes "0.0".
    std::snprintf(duration, sizeof duration, "%.1f", seconds < 0 ? 0.0 : seconds);
    JVAPM::sendEvent(kPageViewEvent, pageName(className), Value::dict({ { "duration", std::string(duration) } }));
}

void JarvoSmartAPMPageView::controllerDidAppear(const std::string& className)
{
    setJvCurrentVc(pageName(className));
}
