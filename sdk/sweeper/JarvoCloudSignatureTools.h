#pragma once
// JarvoCloudSignatureTools: presigned GET addresses of a robot cleaner's
// files in its object store, from the credentials of the storage
// configuration. Two store kinds, chosen by the configuration's provider:
//   "oss": query-string signing with HMAC-SHA1 and an absolute "Expires";
//   "s3":  Signature Version 4 query signing (AWS4-HMAC-SHA256).
// The result has no scheme: "<bucket>.<endpoint><path>?<signed query>".
//
//   auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath("/dev1/layout/lay.bin", config, now);
//   if (!url) report(url.error());          // a path that is no object path
//   else if (url->empty()) noUrl();         // a provider neither "oss" nor "s3"
//
// The object path must begin with "/" and is percent-encoded by the store's
// rules (every byte but the RFC 3986 unreserved set and "/"), so no path can
// steer the address to another host, query or fragment; "." and ".."
// segments are refused, since clients fold them away before sending. `now`
// is the server-corrected time. Both kinds end no later than the
// credentials: "oss" at the earlier of now + 3600 and their end, "s3" with
// X-Amz-Expires the smaller of one day and what they have left.
//
// Thread-safety: pure functions; any thread.

#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/sweeper/JarvoSmartSweeperConfigModel.h"

class JarvoCloudSignatureTools {
public:
    static constexpr double kOssLifetime = 3600;
    static constexpr double kS3Lifetime = 86400;

    static Result<std::string> generateSignedUrlWithPath(std::string_view path,
        const JarvoSmartSweeperConfigModel& config, double now);

    // The pieces, for the store that checks them and for tests.
    // "oss": Base64 of HMAC-SHA1(secret, "GET\n\n\n<expires>\n/<bucket><path>?security-token=<token>"),
    // the path decoded (the object key as stored).
    static std::string ossSignature(const JarvoSmartSweeperConfigModel& config, std::string_view objectPath,
        std::string_view expires);
    // "s3": the whole signed query; `encodedPath` as it stands in the URL.
    static std::string s3SignedQuery(const JarvoSmartSweeperConfigModel& config, std::string_view encodedPath,
        double now, long expiresSeconds);
    // The S3 signature of a query without "X-Amz-Signature" (the store
    // recomputes it from what it received).
    static std::string s3Signature(const JarvoSmartSweeperConfigModel& config, std::string_view encodedPath,
        std::string_view canonicalQuery, std::string_view amzDate);
    // "YYYYMMDDTHHMMSSZ" of a time in seconds since 1970.
    static std::string amzDate(double time);
};

// Every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%XX" (upper-case hex).
std::string JarvoCloudSignatureUrlEncode(std::string_view text);
// An object path encoded as above with "/" kept; fails for a path that does
// not begin with "/", is empty after it, or has a "." or ".." segment.
Result<std::string> JarvoCloudSignatureEncodePath(std::string_view path);
std::string JarvoCloudSignatureBase64encode(const Bytes& data);
std::string JarvoCloudSignatureBase16Encode(const Bytes& data);
Bytes JarvoCloudSignatureSHA256(std::string_view data);
Bytes JarvoCloudSignatureHmacSHA1(std::string_view message, const Bytes& key);
Bytes JarvoCloudSignatureHmacSHA256(std::string_view message, const Bytes& key);
