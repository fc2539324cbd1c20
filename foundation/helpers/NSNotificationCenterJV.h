#pragma once
// Shortcuts for the default notification centre.
//
// Observers registered here name their handler by selector text; the handler
// is the method the observer's class published under that name in
// JVSelectorTable, taking the NSNotification or nothing:
//
//   JV_REGISTER_SELECTOR(JVSceneListController, "reloadScenes:", &JVSceneListController::reloadScenes);
//   jv_addObserver_withDictionary(controller, Value::dict({
//       {"kNotificationHomeChanged", "reloadScenes:"},
//       {"kNotificationSceneAdded", "reloadScenes:"}}));
//
// A registration lives as long as its observer. A handler name the observer
// does not answer goes to crash protection when the notification arrives.
//
// Posting always delivers on the main thread, with no sender object: at once
// when called on the main thread (observers have run when the call returns),
// later on the main queue from any other thread.
//
// Thread-safety: callable from any thread.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

void jv_addObserver_withName_selector(const std::shared_ptr<NSObject>& observer, const std::string& name,
    const std::string& selector);
// One registration per entry of `namesToSelectors` (notification name to
// selector text); entries whose value is not a text are skipped.
void jv_addObserver_withDictionary(const std::shared_ptr<NSObject>& observer, const Value& namesToSelectors);

void jv_postNotificationAsyncOnMain(const std::string& name);
void jv_postNotificationAsyncOnMain_withUserInfo(const std::string& name, const Value& userInfo);
void JV_PostNotification(const std::string& name, const Value& userInfo);
