#pragma once
// CloudPairingResetCalls: "jarvo.m.device.reset" 2.0 (docs/protocols.md
// 40): the nearby search undoes what it found but the user did not add.
// A device is reset only when it is still held for the calling account
// (activated with a discovery token, in no home yet) and was activated
// with one of the caller's own tokens named in the call; it is then
// forgotten, as if never activated. Anything else in the lists is left
// alone and counted as kept.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstddef>

class LocalCloud;

class CloudPairingResetCalls {
public:
    static constexpr const char* kResetApi = "jarvo.m.device.reset";
    static constexpr std::size_t kListLimit = 200;

    static void registerInto(LocalCloud& cloud);
};
