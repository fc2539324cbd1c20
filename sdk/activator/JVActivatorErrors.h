#pragma once
// The pairing kit's own errors, in the SDK's error domain: the time-out
// every run ends with when no device came (1512), and the reasons a Wi-Fi
// run cannot even start, which the pairing screens tell apart.
//
//   failure(JVActivatorErrors::timeout());
//
// Thread-safety: pure functions.

#include "platform/foundation/NSError.h"

enum JVActivatorErrorCode : long {
    JVActivatorErrorTimeout = 1512,
    // The phone has no route to the Wi-Fi network the run needs.
    JVActivatorErrorNoRoute = 1530,
    // The phone is on a 5 GHz network, which EZ devices cannot hear.
    JVActivatorError5GHz = 1531,
    // The device's hotspot refused or broke the AP exchange.
    JVActivatorErrorAPExchange = 1532,
    // A run was asked for with arguments it cannot use.
    JVActivatorErrorBadArgument = 1533,
};

class JVActivatorErrors {
public:
    static NSError timeout();
    static NSError noRoute(const std::string& detail);
    static NSError fiveGHz();
    static NSError apExchange(const std::string& detail);
    static NSError badArgument(const std::string& detail);
};
