#pragma once
// Key-path observation on any object. C++ cannot intercept a property's
// setter, so an observable object announces its own changes; observers
// and blocks registered for that key path hear them with the old and the
// new value:
//
//   jv_addObserverBlockForKeyPath(*lamp, "brightness", [](NSObject&, const Value& before, const Value& now) { ... });
//   // in the lamp's setter:
//   jv_didChangeValueForKey(*this, "brightness", Value(old), Value(m_brightness));
//   jv_removeObserverBlockForKeyPath(*lamp, "brightness");
//
// An observer object is registered once per observed object and key path
// (a second add changes nothing) and held weakly: its registrations end
// with it, as they do with the observed object. Blocks are owned by the
// observed object's registrations, so two blocks for one key path are both
// called. A null value is handed on as nil.
//
// Thread-safety: any thread; handlers run on the thread that announced the
// change, with no lock held.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

using JVObserverBlock = std::function<void(NSObject& object, const Value& oldValue, const Value& newValue)>;

// Registers `observer` for `keyPath` of `observed`; false when that
// observer already observes that key path there (nothing changes then),
// or when an argument is missing.
bool jv_addObserver_forKeyPath(NSObject& observed, const std::shared_ptr<NSObject>& observer, const std::string& keyPath,
    JVObserverBlock handler);
// Ends that observer's registration for the key path; nothing when there is none.
void jv_removeObserver_forKeyPath(NSObject& observed, const NSObject& observer, std::string_view keyPath);

// A nil key path or an empty block does nothing.
void jv_addObserverBlockForKeyPath(NSObject& observed, const std::string& keyPath, JVObserverBlock block);
// Ends every block of that key path; a second call does nothing.
void jv_removeObserverBlockForKeyPath(NSObject& observed, std::string_view keyPath);

// Tells the observers of `key` that it went from `oldValue` to `newValue`.
void jv_didChangeValueForKey(NSObject& observed, std::string_view key, const Value& oldValue, const Value& newValue);

// Registrations alive for `observed` (diagnostics and tests).
std::size_t jv_observationCount(const NSObject& observed);
