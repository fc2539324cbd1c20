/*
 * Builds presigned GET addresses for two kinds of object store from the keys, token, bucket and
 * endpoint of a configuration. The path is checked and encoded first; then the provider picks
 * either one HMAC-SHA1 over a short text or the Signature Version 4 key chain over a canonical
 * request. The store recomputes the signature from the request it gets, so the host, path, date
 * and expiry that are signed must agree with those in the address. Nothing is kept between calls.
 */
#include "sdk/sweeper/JarvoCloudSignatureTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "foundation/crypto/MessageDigest.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"

namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Plain ASCII ranges are used because isalnum depends on the locale, and the store's encoding does
// not.
bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

void appendEncoded(std::string& out, unsigned char c)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '%';
    // High half first, then low half: a space, 0x20, becomes %20.
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
}

std::string dateStamp(double time) { return JarvoCloudSignatureTools::amzDate(time).substr(0, 8); }

// Must stay the same text as the scope s3Signature builds from its date, or the credential in the
// query no longer fits the signature.
std::string credentialScope(const JarvoSmartSweeperConfigModel& config, double now)
{
    return dateStamp(now) + "/" + config.region + "/" + config.provider + "/aws4_request";
}

std::string longText(long value) { return std::to_string(value); }

} // namespace

std::string JarvoCloudSignatureUrlEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    // Read as unsigned char, since a byte such as 0xC3 could be negative as a plain char and give
    // an index outside the digit table.
    for (unsigned char c : text) {
        if (isUnreserved(c))
            out += static_cast<char>(c);
        else
            appendEncoded(out, c);
    }
    return out;
}

Result<std::string> JarvoCloudSignatureEncodePath(std::string_view path)
{
    if (!path.starts_with('/') || path.size() < 2)
        return std::unexpected(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "an object path begins with \"/\""));
    std::string out;
    std::size_t start = 1;
    // The comparison includes the end of the path, so a trailing slash yields one last empty
    // segment: "/a/" stays "/a/".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        // Tested on the raw segment, because dots are unreserved and would pass the encoding
        // unchanged. A literal "%2E" is no dot segment here and comes out as "%252E".
        if (segment == "." || segment == "..")
            return std::unexpected(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "an object path has no dot segments"));
        out += '/';
        out += JarvoCloudSignatureUrlEncode(segment);
        start = end + 1;
    }
    return out;
}

std::string JarvoCloudSignatureBase64encode(const Bytes& data) { return base64Encode(data); }

// The hex text of the request digest is itself signed, so its letter case is part of the
// signature.
std::string JarvoCloudSignatureBase16Encode(const Bytes& data) { return hexEncode(data, false); }

Bytes JarvoCloudSignatureSHA256(std::string_view data)
{
    return MessageDigest::digest(MessageDigest::Algorithm::SHA256, bytesOf(data));
}

Bytes JarvoCloudSignatureHmacSHA1(std::string_view message, const Bytes& key)
{
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA1, key, bytesOf(message));
}

// The message comes first and the key second, the reverse of MessageDigest::hmac; the key chain in
// s3Signature relies on this order.
Bytes JarvoCloudSignatureHmacSHA256(std::string_view message, const Bytes& key)
{
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, bytesOf(message));
}

std::string JarvoCloudSignatureTools::amzDate(double time)
{
    // Rounding down, not towards zero, also puts a fractional time before 1970 in the right
    // second. A time of 0 gives 19700101T000000Z.
    std::time_t seconds = static_cast<std::time_t>(std::floor(time));
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char text[80]; // six ints of any size
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string JarvoCloudSignatureTools::ossSignature(const JarvoSmartSweeperConfigModel& config,
    std::string_view objectPath, std::string_view expires)
{
    // The two empty lines stand for Content-MD5 and Content-Type, which this GET does not send.
    // The token is signed raw here, although the address carries it percent-encoded.
    std::string toSign = "GET\n\n\n" + std::string(expires) + "\n/" + config.bucket + std::string(objectPath)
        + "?security-token=" + config.token;
    return JarvoCloudSignatureBase64encode(JarvoCloudSignatureHmacSHA1(toSign, bytesOf(config.sk)));
}

std::string JarvoCloudSignatureTools::s3Signature(const JarvoSmartSweeperConfigModel& config,
    std::string_view encodedPath, std::string_view canonicalQuery, std::string_view date)
{
    std::string stamp(date.substr(0, 8));
    // Host is the sole signed header, and its value must equal the host that
    // generateSignedUrlWithPath puts in the address. The empty line closes the header list, and
    // UNSIGNED-PAYLOAD takes the place of a body hash.
    std::string canonicalRequest = "GET\n" + std::string(encodedPath) + "\n" + std::string(canonicalQuery)
        + "\nhost:" + config.bucket + "." + config.endpoint + "\n\nhost\nUNSIGNED-PAYLOAD";
    std::string scope = stamp + "/" + config.region + "/" + config.provider + "/aws4_request";
    std::string toSign = "AWS4-HMAC-SHA256\n" + std::string(date) + "\n" + scope + "\n"
        + JarvoCloudSignatureBase16Encode(JarvoCloudSignatureSHA256(canonicalRequest));
    // Each result is the key of the next step: day, region, provider, then the fixed ending. The
    // order has to follow the scope above, where the provider serves as the service name.
    Bytes key = JarvoCloudSignatureHmacSHA256(stamp, bytesOf("AWS4" + config.sk));
    key = JarvoCloudSignatureHmacSHA256(config.region, key);
    key = JarvoCloudSignatureHmacSHA256(config.provider, key);
    key = JarvoCloudSignatureHmacSHA256("aws4_request", key);
    return JarvoCloudSignatureBase16Encode(JarvoCloudSignatureHmacSHA256(toSign, key));
}

std::string JarvoCloudSignatureTools::s3SignedQuery(const JarvoSmartSweeperConfigModel& config,
    std::string_view encodedPath, double now, long expiresSeconds)
{
    std::string date = amzDate(now);
    // The parameters stand in name order, as a canonical query requires, so a new one has to go in
    // its sorted place. Encoding the whole credential turns its slashes into %2F.
    std::string query = "X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential="
        + JarvoCloudSignatureUrlEncode(config.ak + "/" + credentialScope(config, now)) + "&X-Amz-Date=" + date
        + "&X-Amz-Expires=" + longText(expiresSeconds)
        + "&X-Amz-Security-Token=" + JarvoCloudSignatureUrlEncode(config.token) + "&X-Amz-SignedHeaders=host";
    // The signature goes last and outside the signed text, since it covers the query without
    // itself.
    return query + "&X-Amz-Signature=" + s3Signature(config, encodedPath, query, date);
}

Result<std::string> JarvoCloudSignatureTools::generateSignedUrlWithPath(std::string_view path,
    const JarvoSmartSweeperConfigModel& config, double now)
{
    JV_TRY(std::string encoded, JarvoCloudSignatureEncodePath(path));
    double end = config.expiresAt();
    std::string host = config.bucket + "." + config.endpoint;
    if (config.provider == "oss") {
        // An absolute time: now 1000.7 gives 4600, and credentials ending at 4000 bring it down to
        // 4000.
        double expires = std::floor(now) + kOssLifetime;
        if (end > 0)
            expires = std::min(expires, end);
        std::string expiresText = longText(static_cast<long>(expires));
        return host + encoded + "?Expires=" + expiresText + "&OSSAccessKeyId=" + JarvoCloudSignatureUrlEncode(config.ak)
            + "&Signature=" + JarvoCloudSignatureUrlEncode(ossSignature(config, path, expiresText))
            + "&security-token=" + JarvoCloudSignatureUrlEncode(config.token);
    }
    if (config.provider == "s3") {
        double left = kS3Lifetime;
        // A duration, counted from the same whole second as X-Amz-Date: now 1000.7 and an end of
        // 5000 leave 4000 seconds.
        if (end > 0)
            left = std::min(left, std::floor(end - std::floor(now)));
        // An address that is already dead is still made: the store's refusal
        // is what tells the caller to fetch new credentials.
        long seconds = static_cast<long>(std::max(1.0, left));
        return host + encoded + "?" + s3SignedQuery(config, encoded, now, seconds);
    }
    // An unknown provider is a success with an empty string, so callers have to test for both an
    // error and emptiness.
    return std::string();
}
