#pragma once
// CloudReceivedCall: the record of one request that reached the local
// cloud, as tests read it back. Batch entries are recorded as calls of
// their own, after their batch, with `batchEntry` set.

#include <string>

#include "platform/foundation/Value.h"

struct CloudReceivedCall {
    std::string method;
    std::string path;
    std::string hostHeader;
    // The TLS server name the client sent; empty when none.
    std::string serverName;
    // The call came on a connection that resumed an earlier TLS session.
    bool tlsResumed { false };
    // The key exchange group the handshake used ("x25519"), and the ones
    // the client offered, its first choice first ("x25519,secp256r1,...").
    std::string tlsGroup;
    std::string tlsOfferedGroups;
    std::string localAddress;
    std::string contentType;
    std::string body;

    // API calls only.
    std::string apiName;
    std::string version;
    // Every parameter as received, "postData" and "sign" included.
    Value common;
    // The decrypted business parameters; nil when there were none or they
    // could not be read.
    Value params;
    bool encrypted { false };
    bool signatureValid { false };
    bool timeValid { false };
    bool batchEntry { false };
    // "success", the error symbol answered, or the fault that answered
    // ("fault:drop", "fault:http", ...).
    std::string outcome;
    // The answer's envelope before sealing ({"success", "t", "result"} or
    // the error's); nil for requests that are no API call.
    Value answer;
};
