#pragma once
// JVSDKUserDefaultPreUser: the device kit's additions to JVSDKUserDefault,
// small values kept per signed-in user in the standard user defaults. Each
// key is stored as "<uid>_<key>", so the accounts of one phone do not mix;
// with nobody signed in nothing is stored and nothing is read.
//
//   JVSDKUserDefaultPreUser::setPreUserDefault(Value(true), "seenGuide");
//   bool seen = JVSDKUserDefaultPreUser::getPreUserDefault("seenGuide").boolValue();
//
// Thread-safety: any thread (as JVSDKUserDefault).

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

class JVSDKUserDefaultPreUser {
public:
    // The stored key of the signed-in user; "_<key>" with nobody signed in
    // (never used then: the other three do nothing).
    static std::string getPreKey(std::string_view key);
    // Nil when unset or nobody is signed in.
    static Value getPreUserDefault(std::string_view key);
    // Stores and writes the defaults out at once.
    static void setPreUserDefault(const Value& value, std::string_view key);
    // Removes, without writing out.
    static void removePreUserDefault(std::string_view key);
};
