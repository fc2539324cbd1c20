#pragma once
// CloudFault: one misbehaviour a test asks the local cloud for.
//
// A fault matches an API name ("jarvo.p.time.get"; also an entry inside a
// batch call, for the kinds that make sense there) or a path
// ("/v1/dns_query"; a match ending in "/" matches paths by prefix), optionally
// only on connections that arrived on one local address. It fires `times`
// times (a negative count: until cleared).
//
//   cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", "USER_SESSION_INVALID"));
//   cloud.injectFault(CloudFault::httpStatus("jarvo.p.time.get", 502, "bad gateway"));
//   cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::WrongSign).onAddress("127.0.0.2"));

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct CloudFault {
    enum class Kind {
        // success false with `errorCode`/`errorMessage`, answered the way
        // real errors are (signed and encrypted); TIME_VALIDATE_FAILED also
        // carries the cloud's "timestamp".
        ServerError,
        // success true with `result` instead of what the call would give.
        OverrideResult,
        // `status` and `body` as they are, no envelope.
        HttpStatus,
        // The connection closes without a reply.
        DropConnection,
        // A path's request closes its connection as its headers arrive,
        // its body unread and nothing served: the server ends its TLS
        // (close_notify) and the connection, as a server does that closes
        // a kept connection just as a request is sent on it. Unlike a drop
        // it meets whatever connection the request came on, kept ones too.
        CloseUnread,
        // The reply's status line and headers go out, then the connection
        // ends without its body, the client reading a TLS alert: a reply
        // cut short.
        CutReply,
        // A plain envelope with no "sign", even to an encrypted request.
        UnsignedReply,
        // A correct reply whose "sign" is wrong.
        WrongSign,
        // The reply body is a JSON array.
        ArrayReply,
        // The request waits until the test calls releaseHeld(), then goes
        // on as usual (a call that is still running).
        Hold,
    };

    std::string match;
    Kind kind { Kind::ServerError };
    std::string errorCode;
    std::string errorMessage;
    // ServerError: replaces the "timestamp" the envelope carries (nil
    // leaves it out).
    std::optional<Value> timestamp;
    Value result;
    int status { 200 };
    std::string body;
    int times { 1 };
    std::string localAddress;

    static CloudFault make(std::string match, Kind kind);
    static CloudFault serverError(std::string match, std::string errorCode, std::string errorMessage = {});
    static CloudFault overrideResult(std::string match, Value result);
    static CloudFault httpStatus(std::string match, int status, std::string body);

    CloudFault& repeat(int count) { times = count; return *this; }
    CloudFault& withTimestamp(Value value) { timestamp = std::move(value); return *this; }
    CloudFault& onAddress(std::string address) { localAddress = std::move(address); return *this; }
};
