#pragma once
// The errors the home and room facades make themselves, before or instead
// of a cloud call; the cloud's own refusals reach callers unchanged.
//
//   failure(JVFamilyErrors::make(JVFamilyErrors::kNameTooLong, "..."));
//
// Pure values; any thread.

#include <string>

#include "platform/foundation/NSError.h"

namespace JVFamilyErrors {

inline constexpr const char* kDomain = "JVSmartFamilyErrorDomain";

enum Code : long {
    kNameEmpty = 1,
    kNameTooLong = 2,
    // The signed-in account has no member record in the list given.
    kNoOwnMember = 3,
    // The home is not in the home cache (its list or detail never loaded).
    kHomeNotLoaded = 4,
    kRoomNotLoaded = 5,
    // A device or group id the cache does not know; nothing was sent.
    kUnknownRelation = 6,
    // A second tap inside the guard interval; nothing was sent.
    kDebounced = 7,
    // The answer did not come within the time limit.
    kTimedOut = 8,
    kNotSignedIn = 9,
    // A member number the home's list does not hold.
    kNoSuchMember = 10,
    // Linking without an account; nothing was sent.
    kAccountEmpty = 11,
    // A coordinate off the globe; nothing was sent.
    kInvalidCoordinate = 12,
    // The cloud answered something other than what was asked for.
    kMalformedAnswer = 13,
    // The user left a screen without finishing; nothing more was sent.
    kCancelled = 14,
    // No module serves the screen the operation needs.
    kNoService = 15,
    // The viewer may not make this change; nothing was shown or sent.
    kNotAllowed = 16,
};

inline NSError make(Code code, std::string message)
{
    return NSError(kDomain, code, std::move(message));
}

} // namespace JVFamilyErrors
