#pragma once
// CloudPushSpool: hands the local cloud's pushes to the phones on this
// machine. Each push's payload becomes a file in its token's inbox,
// "<spool>/<inbox>/<serial>.json", where <inbox> is the lower-case hex
// SHA-256 of the token and <serial> the push's serial number with its
// digits padded to 12 so names sort in sending order. The app's push
// service stand-in (RemotePushStandIn) takes them in. docs/protocols.md 25.5.
//
//   cloud.pushes().setDeliverySink(CloudPushSpool::sinkInto(dir));
//
// Files are written to a hidden name and renamed, so a reader never sees
// half a payload; folders are owner-only.
//
// Thread-safety: the sink may be called from any thread.

#include <filesystem>
#include <string>

#include "tools/cloud/CloudPushCalls.h"

class CloudPushSpool {
public:
    static CloudPushCalls::Sink sinkInto(std::filesystem::path spool);
    static std::string inboxName(const std::string& token);
    static std::string fileNameOf(const std::string& serial);
};
