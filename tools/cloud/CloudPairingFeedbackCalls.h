#pragma once
// CloudPairingFeedbackCalls: what a user reports from the pairing failure
// page ("jarvo.council.feedback.add", docs/protocols.md 38.4), kept per
// account in the order it came.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudPairingFeedbackCalls {
public:
    static constexpr const char* kFeedbackApi = "jarvo.council.feedback.add";
    static constexpr std::size_t kContentLimit = 500;

    static void registerInto(LocalCloud& cloud);
    // The account's reports, oldest first.
    static std::vector<Value> reports(LocalCloud& cloud, const std::string& uid);
};
