#pragma once
// MeshErrors: the error objects of the SIG mesh stack's own faults (those
// that are not provisioning's 602-612 or a proxy connection's 701-712).
//
//   return std::unexpected(MeshErrors::make(MeshErrors::SequenceExhausted, "..."));
//
// Thread-safety: pure.

#include <string>

#include "platform/foundation/NSError.h"

namespace MeshErrors {

inline constexpr const char* kDomain = "com.kalvorsmart.sigmesh";

enum Code : long {
    // The sequence counter would pass 0xFFFFFF; without an IV update no
    // further message can be sent safely.
    SequenceExhausted = 901,
    StoreFailed = 902,
    UnassignedDestination = 903,
    VirtualDestination = 904,
    MessageTooLong = 905,
    NoKey = 906,
    EncryptionFailed = 907,
    SegmentTimeout = 908,
    InvalidArgument = 909,
    Cancelled = 910,
    NoSourceAddress = 911,
    NotLoggedIn = 912,
    UnsupportedDataPoint = 913,
    // No SEQ left in a block the cloud recorded for the source address.
    NoSequenceBlock = 914,
};

inline NSError make(Code code, std::string message)
{
    return NSError(kDomain, code, std::move(message));
}

} // namespace MeshErrors
