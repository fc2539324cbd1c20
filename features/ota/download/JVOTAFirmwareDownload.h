#pragma once
// JVOTAFirmwareDownload: fetches a firmware file for a Bluetooth upgrade
// from the cloud's storage over HTTPS with the SDK's session (its trust and
// host settings, the certificate verified as for every cloud call) and
// hands over the bytes only when their MD5 digest is the one the firmware
// list names. The list gives the digest as lower-case hex and it is
// compared exactly: an upper-case digest never matches.
//
//   JVOTAFirmwareDownload::fetch(model.url, model.md5, [](const Bytes& image) { send(image); },
//       [](const NSError& e) { fail(e); });
//
// Ends in exactly one of its blocks, on the main queue. An address that is
// not https://, an HTTP status other than 200 and a digest that differs
// fail with kDownloadFailed.
//
// Thread-safety: call on the main thread.

#include <functional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVOTAFirmwareDownload {
public:
    static constexpr long kDownloadFailed = 1502;

    static void fetch(const std::string& url, const std::string& md5, std::function<void(const Bytes&)> success,
        std::function<void(const NSError&)> failure);
    // The file's lower-case hex digest against the expected one, exactly.
    static bool digestMatches(const Bytes& file, const std::string& md5);
};
