#pragma once
// Run-time helpers on any object: attached values, class information, copies
// and calls by name.
//
//   static const char kTipKey = 0;
//   jv_setAssociate_withKey(*view, Value("tip"), &kTipKey);
//   Value tip = jv_getAssociateWithKey(*view, &kTipKey);
//
//   jv_setWeakAssociate_withKey(*cell, owner, &kOwnerKey);   // does not keep owner alive
//   auto proxy = jv_getAssociateWithKey(*cell, &kOwnerKey).objectAs<JVWeakProxy<>>();
//
//   Result<Value> r = jv_performSelector_withObjects(*obj, "setTitle:color:",
//                                                    Value::dict({{"0", "Hi"}, {"1", 3}}));
//
// Keys are addresses: a string key counts by the identity of the characters
// it points at, never by its text, so only the same key pointer finds an
// entry again.
//
// Calls by name reach what classes published in JVSelectorTable.
//
// Thread-safety: attached values are guarded by the object's own lock; the
// other helpers are as safe as the calls they make.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/runtime/JVSelectorTable.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

// Attaches `value` under `key`; a nil key is ignored and a nil value removes
// the entry.
void jv_setAssociate_withKey(NSObject& object, const Value& value, const void* key);
void jv_setAssociate_withStringKey(NSObject& object, const Value& value, const char* key);
// Attaches a JVWeakProxy of `value`; reading the entry gives the proxy.
void jv_setWeakAssociate_withKey(NSObject& object, const std::shared_ptr<NSObject>& value, const void* key);
void jv_setWeakAssociate_withStringKey(NSObject& object, const std::shared_ptr<NSObject>& value, const char* key);
// The attached value, or nil for a nil key or nothing attached.
Value jv_getAssociateWithKey(const NSObject& object, const void* key);
Value jv_getAssociateWithStringKey(const NSObject& object, const char* key);
// Drops every attached value of the object, including other code's.
void jv_removeAllAssociate(NSObject& object);

std::string jv_className(const NSObject& object);
// The superclass the class registry knows for `className`, or "".
std::string jv_superClass(std::string_view className);

// A copy that shares nothing mutable with the original: containers, texts
// and data are copied; objects held inside stay shared references.
Value jv_deepCopy(const Value& object);

bool jv_respondsToSelector(const NSObject& object, std::string_view selector);
// Calls the published method with no arguments.
Result<Value> jv_performSelector(NSObject& object, std::string_view selector);
// Calls the published method with arguments from `objects`: its keys in
// ascending order of their integer value give the positions, so keys 0 and 2
// pass the value of 0 first and the value of 2 second. A selector the class
// does not answer fails with kJVSelectorNotFound and the text
// "-[Class selector]:unrecognized selector sent to instance".
Result<Value> jv_performSelector_withObjects(NSObject& object, std::string_view selector, const Value& objects);
