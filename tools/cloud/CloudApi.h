#pragma once
// The shape of one named API call inside the local cloud: what a handler is
// given (CloudCallContext), what it answers (CloudReply) and how it is
// registered (CloudApiEntry).
//
//   cloud.registerApi("jarvo.m.home.list", CloudApiEntry { {"1.0"}, true,
//       [](CloudCallContext& call) {
//           return CloudReply::ok(listHomes(call.cloud.store(), call.session->uid));
//       } });
//
// A handler runs on one of the server's threads after every check of the
// request has passed; with `needsSession` it only runs when the call
// carried a live session.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudRecords.h"

class LocalCloud;

struct CloudCallContext {
    LocalCloud& cloud;
    const CloudApp& app;
    // The live session named by "sid", when the call carried one.
    std::optional<CloudSession> session;
    std::string apiName;
    std::string version;
    // Common parameters as received (texts).
    Value common;
    // The decrypted business parameters; an empty dictionary when none.
    Value params;
    // The cloud's time, seconds since 1970.
    double now { 0 };
    // A speech request's audio (its parameters came in the query); empty
    // for every other call.
    Bytes body;
};

struct CloudReply {
    bool success { true };
    Value result;
    std::string errorCode;
    std::string errorMessage;
    // Replaces the envelope's "timestamp" (nil leaves it out); without it
    // TIME_VALIDATE_FAILED carries the cloud's time.
    std::optional<Value> timestamp;
    // More entries of a failure's envelope (e.g. "from", why a session ended).
    Value extra;

    static CloudReply ok(Value result = Value()) { return CloudReply { true, std::move(result), {}, {}, {} }; }
    static CloudReply error(std::string code, std::string message)
    {
        return CloudReply { false, Value(), std::move(code), std::move(message), {} };
    }
};

using CloudApiHandler = std::function<CloudReply(CloudCallContext&)>;

struct CloudApiEntry {
    // Accepted versions; empty accepts any.
    std::vector<std::string> versions;
    bool needsSession { false };
    CloudApiHandler handler;
};
