#pragma once
// JVGesturePasswdService: each signed-in user's unlock pattern and lock
// switch, kept in the key-value store under "kDefaultGesturePasswd_<uid>"
// and "kDefaultEnableGesturePasswd_<uid>".
//
//   if (!JVGesturePasswdService::setGesturePasswd("0,3,6,7")) ...   // too short
//   auto verdict = JVGesturePasswdService::verifyGesturePasswd("0,3,6,7");
//
// The pattern is never stored as drawn: the store keeps
// "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>", a fresh random salt
// per pattern. A pattern stored in clear by an earlier version is still
// accepted once and then replaced by its digest. Patterns need at least
// kMinimumNodes nodes. Wrong patterns in a row are limited: after
// kFreeAttempts the user waits kFirstWait seconds, and each further wrong
// pattern doubles the wait (up to kLongestWait), on the platform clock; the
// count and the wait survive a restart. A right pattern clears them.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <string>
#include <string_view>

class JVGesturePasswdService {
public:
    static constexpr std::size_t kMinimumNodes = 4;
    static constexpr int kFreeAttempts = 5;
    static constexpr double kFirstWait = 30;
    static constexpr double kLongestWait = 3600;
    static constexpr const char* kPasswdKey = "kDefaultGesturePasswd";
    static constexpr const char* kEnableKey = "kDefaultEnableGesturePasswd";
    static constexpr const char* kFailuresKey = "kDefaultGestureFailures";
    static constexpr const char* kWaitUntilKey = "kDefaultGestureWaitUntil";

    enum class Verdict { Right, Wrong, Waiting, NoPattern };

    // Whether a pattern is stored (never the pattern itself).
    static bool hasGesturePasswd();
    // False, and nothing stored, for a pattern of fewer than kMinimumNodes
    // distinct nodes or a malformed text.
    static bool setGesturePasswd(std::string_view pattern);
    static void removeGesturePasswd();
    static Verdict verifyGesturePasswd(std::string_view pattern);
    // Seconds until the next pattern is taken; 0 when one may be drawn now.
    static double remainingWait();
    static int failedAttempts();

    static void gesturePasswdIsEnable(bool enable);
    static bool enableGesturePasswd();

    // The number of distinct nodes of a pattern text ("0,3,6"); 0 when malformed.
    static std::size_t nodeCount(std::string_view pattern);
};
