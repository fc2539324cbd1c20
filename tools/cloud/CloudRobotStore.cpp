/*
 * Issues short-lived storage credentials and serves robot files over GET and PUT, keeping
 * credentials, provider choices, file history and object bytes in one CloudStore. issueCredentials
 * writes the record that checkOss and checkS3 later look up by access key, so a presigned address
 * works only while that record exists. A GET outside the voice packs passes signature, provider
 * and folder checks before its object is read. A PUT is proved with the device's local key, stores
 * the bytes and then, if a file type came along, adds a history entry. m_lock covers that history
 * write and forgetDevice.
 */
#include "tools/cloud/CloudRobotStore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"

namespace {

// Document kinds in the store: history entries are keyed by their own id, provider choices by
// device id. A changed name would leave the records already stored unread.
constexpr const char* kFileKind = "robot.file";
constexpr const char* kProviderKind = "robot.provider";

Bytes robotBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The path brings its own leading slash, so "/dev1/map.bin" becomes "robot/dev1/map.bin". get, put
// and forgetDevice must all build keys here, or they would miss each other's objects.
std::string objectKeyOf(const std::string& path) { return std::string("robot") + path; }

std::string robotHexHmacSha256(const Bytes& key, std::string_view message)
{
    return hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, robotBytes(message)));
}

// "Name=value" pairs of a raw query, still percent-encoded.
std::vector<std::pair<std::string, std::string>> rawQueryPairs(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // The last item sets start to size + 1, which ends the loop; an empty query never enters it.
    // "a=1&&b" gives ("a", "1") and ("b", ""), as empty items are dropped and a name without '='
    // gets an empty value.
    while (start <= query.size() && !query.empty()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        std::string_view item = query.substr(start, end - start);
        if (!item.empty()) {
            std::size_t eq = item.find('=');
            pairs.emplace_back(std::string(item.substr(0, eq)),
                eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

// Absent and repeated names both come back as nullopt, so callers refuse the two cases with one
// test. The value stays percent-encoded.
std::optional<std::string> rawParam(const std::vector<std::pair<std::string, std::string>>& pairs,
    std::string_view name)
{
    std::optional<std::string> found;
    for (const auto& [key, value] : pairs) {
        if (key != name)
            continue;
        if (found)
            return std::nullopt; // a parameter named twice is no signed address
        found = value;
    }
    return found;
}

// Text that does not decode turns into a single control byte. No issued key id, token or Base64
// signature contains it, so a broken escape fails the comparison that follows instead of needing a
// check of its own.
std::string decoded(const std::string& raw) { return percentDecodeBytes(raw).value_or(std::string("\x01")); }

std::string stripPort(const std::string& host)
{
    auto colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

bool unreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// The upper-case hex digits matter: put compares this result with the path as sent, so "%2B"
// matches and "%2b" does not. A space, 0x20, becomes "%20".
std::string storeEncode(std::string_view text, bool keepSlash)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps c >> 4 within 0 to 15 for bytes above 127, and keeps
    // std::isalnum within its allowed range.
    for (unsigned char c : text) {
        if (unreserved(c) || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<double> parseAmzDate(const std::string& text)
{
    std::tm parts {};
    int y, mo, d, h, mi, s;
    // Sixteen characters are eight digits of date, 'T', six of time and 'Z'. The fixed length also
    // lets checkS3 take the first eight characters as the day without a further check.
    if (text.size() != 16 || std::sscanf(text.c_str(), "%4d%2d%2dT%2d%2d%2dZ", &y, &mo, &d, &h, &mi, &s) != 6)
        return std::nullopt;
    parts.tm_year = y - 1900;
    parts.tm_mon = mo - 1;
    parts.tm_mday = d;
    parts.tm_hour = h;
    parts.tm_min = mi;
    parts.tm_sec = s;
    // timegm reads the fields as UTC; mktime would shift the result by the machine's time zone.
    return static_cast<double>(timegm(&parts));
}

bool digitsOnly(const std::string& text)
{
    // Must pass before std::stod is called on request text: it rules out the empty and non-numeric
    // input that would throw, and twelve digits at most still fit a double exactly.
    return !text.empty() && text.size() < 13 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

} // namespace

CloudRobotStore::CloudRobotStore(CloudStore& store)
    : m_store(store)
{
}

std::string CloudRobotStore::providerOf(const std::string& devId) const
{
    auto doc = m_store.document(kProviderKind, devId);
    // A device without a stored choice counts as "oss", the same fallback get uses for a
    // credential without a provider.
    return doc ? (*doc)["provider"].stringValue() : std::string("oss");
}

void CloudRobotStore::setProvider(const std::string& devId, const std::string& provider)
{
    (void)m_store.putDocument(kProviderKind, devId, Value::dict({ { "provider", provider } }));
}

Value CloudRobotStore::issueCredentials(const std::string& devId, const std::string& uid,
    const std::string& provider, std::uint16_t port, double now)
{
    // Credentials live minutes: the ones run out go as new ones come.
    for (const auto& [old, credential] : m_store.documents(kCredentialKind))
        if (credential["expires"].doubleValue() <= now)
            (void)m_store.removeDocument(kCredentialKind, old);
    // Hex digits keep the key id free of '/', which checkS3 relies on when it splits the
    // credential scope at its first slash.
    std::string ak = "KV" + hexEncode(CloudCrypto::randomBytes(10), true);
    // 30 bytes are a multiple of three, so the Base64 text is 40 characters without padding.
    std::string sk = base64Encode(CloudCrypto::randomBytes(30));
    // A token with characters that need encoding, as real stores' tokens have.
    std::string token = "kv+" + base64Encode(CloudCrypto::randomBytes(48)) + "~/=";
    // Rounding down makes the stored limit equal the whole seconds told to the client. With now =
    // 1000.7 both are 1900, so an "oss" address may name Expires=1900 but not 1901.
    double expires = std::floor(now) + kCredentialLifetime;
    (void)m_store.putDocument(kCredentialKind, ak, Value::dict({ { "ak", ak }, { "sk", sk }, { "token", token },
        { "devId", devId }, { "uid", uid }, { "expires", expires }, { "provider", provider } }));
    // The endpoint leaves out the bucket, which the client must put in front to reach host(). The
    // "common" path is the folder that get later demands of every key signed with these
    // credentials.
    return Value::dict({
        { "expiration", std::to_string(static_cast<long long>(expires)) },
        { "region", kRegion },
        { "token", token },
        { "sk", sk },
        { "provider", provider },
        { "endpoint", std::string(kEndpointHost) + ":" + std::to_string(port) },
        { "ak", ak },
        { "bucket", kBucket },
        { "pathConfig", Value::dict({ { "common", "/" + devId } }) },
    });
}

bool CloudRobotStore::handles(const CloudHttpRequest& request) const
{
    // Only the name counts, so the store answers on whatever port the cloud listens. The
    // comparison is exact, letter case included.
    return stripPort(request.hostHeader) == host();
}

CloudHttpReply CloudRobotStore::xmlError(int status, const std::string& code, const std::string& message)
{
    // Code and message go into the XML as they are, so callers must pass text without markup
    // characters.
    CloudHttpReply reply;
    reply.status = status;
    reply.contentType = "application/xml";
    reply.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>" + code + "</Code>\n  <Message>"
        + message + "</Message>\n  <BucketName>" + kBucket + "</BucketName>\n</Error>\n";
    return reply;
}

CloudHttpReply CloudRobotStore::handle(const CloudHttpRequest& request, double now)
{
    if (request.method == "GET")
        return get(request, now);
    if (request.method == "PUT")
        return put(request, now);
    return xmlError(405, "MethodNotAllowed", "The specified method is not allowed.");
}

// Returns the reason for refusal, or nullopt when the address holds. The credential is filled in
// as soon as key id and token match, even if a later check refuses, so it may be used only after
// nullopt.
std::optional<std::string> CloudRobotStore::checkOss(const CloudHttpRequest& request, const std::string& key,
    double now, Value& credential) const
{
    auto query = rawQueryPairs(request.target.substr(std::min(request.target.size(), request.target.find('?') + 1)));
    auto expires = rawParam(query, "Expires");
    auto ak = rawParam(query, "OSSAccessKeyId");
    auto signature = rawParam(query, "Signature");
    auto token = rawParam(query, "security-token");
    if (!expires || !ak || !signature || !token || !digitsOnly(*expires))
        return "a signed address names Expires, OSSAccessKeyId, Signature and security-token";
    auto doc = m_store.document(kCredentialKind, decoded(*ak));
    if (!doc || decoded(*token) != (*doc)["token"].stringValue())
        return "The OSS Access Key Id you provided does not exist in our records.";
    credential = *doc;
    // Together the two limits demand now < Expires <= the credential's end. That is why the
    // credential's own expiry needs no separate test, even if its record has not been swept yet.
    double when = std::stod(*expires);
    if (when <= now)
        return "Request has expired.";
    if (when > credential["expires"].doubleValue())
        return "The address outlives its credentials.";
    // Expires enters exactly as sent and the token in its plain stored form, not percent-encoded.
    // The key is the decoded path, so a client that signs the encoded one gets a mismatch.
    std::string toSign = "GET\n\n\n" + *expires + "\n/" + kBucket + key + "?security-token="
        + credential["token"].stringValue();
    // The expected value is Base64 text, whose '+', '/' and '=' arrive percent-encoded in a query,
    // hence the decoding before the comparison.
    std::string expected = base64Encode(MessageDigest::hmac(MessageDigest::Algorithm::SHA1,
        robotBytes(credential["sk"].stringValue()), robotBytes(toSign)));
    if (!CloudCrypto::equalConstantTime(expected, decoded(*signature)))
        return "The request signature we calculated does not match the signature you provided.";
    return std::nullopt;
}

std::optional<std::string> CloudRobotStore::checkS3(const CloudHttpRequest& request, double now,
    Value& credential) const
{
    std::size_t mark = request.target.find('?');
    // The path is kept as sent, since the canonical request contains its encoded form; checkOss
    // works on the decoded one.
    std::string encodedPath = request.target.substr(0, mark);
    auto query = rawQueryPairs(mark == std::string::npos ? std::string() : request.target.substr(mark + 1));
    auto algorithm = rawParam(query, "X-Amz-Algorithm");
    auto credentialText = rawParam(query, "X-Amz-Credential");
    auto date = rawParam(query, "X-Amz-Date");
    auto expires = rawParam(query, "X-Amz-Expires");
    auto token = rawParam(query, "X-Amz-Security-Token");
    auto signedHeaders = rawParam(query, "X-Amz-SignedHeaders");
    auto signature = rawParam(query, "X-Amz-Signature");
    // Only the host may be signed, because the canonical request below is built with that one
    // header. A longer list could not be reproduced.
    if (!algorithm || *algorithm != "AWS4-HMAC-SHA256" || !credentialText || !date || !expires || !digitsOnly(*expires)
        || !token || !signedHeaders || *signedHeaders != "host" || !signature)
        return "a signed address names every X-Amz- parameter of query signing";
    // Decoded, the scope reads "<ak>/<day>/<region>/s3/aws4_request". The part before the first
    // slash finds the credential, and the rest is compared whole further down.
    std::string scope = decoded(*credentialText);
    std::size_t slash = scope.find('/');
    if (slash == std::string::npos)
        return "Error parsing the X-Amz-Credential parameter.";
    auto doc = m_store.document(kCredentialKind, scope.substr(0, slash));
    if (!doc || decoded(*token) != (*doc)["token"].stringValue())
        return "The AWS Access Key Id you provided does not exist in our records.";
    credential = *doc;
    auto signedAt = parseAmzDate(*date);
    if (!signedAt)
        return "X-Amz-Date must be in the ISO8601 Long Format.";
    // The scope must name the same day as X-Amz-Date, because this day also enters the signing
    // key.
    std::string stamp = date->substr(0, 8);
    if (scope.substr(slash + 1) != stamp + "/" + kRegion + "/s3/aws4_request")
        return "Error parsing the X-Amz-Credential parameter; the scope is wrong.";
    double lifetime = std::stod(*expires);
    // Seven days is the limit of the signing scheme; the credential's end, checked below, comes
    // much sooner.
    if (lifetime < 1 || lifetime > 604800)
        return "X-Amz-Expires must be between 1 and 604800 seconds.";
    // A client clock may run ahead by the tolerance: signed at now + 300 is accepted, at now + 301
    // refused.
    if (*signedAt > now + kDeviceTimeTolerance)
        return "Request is not valid yet.";
    if (*signedAt + lifetime <= now)
        return "Request has expired.";
    // The spare second makes up for the rounding down at issue. Credentials issued at 1000.7 end
    // at 1900; an address signed at 1001 for 900 seconds ends at 1901 and passes, one signed at
    // 1002 does not.
    if (*signedAt + lifetime > credential["expires"].doubleValue() + 1)
        return "The address outlives its credentials.";
    std::vector<std::pair<std::string, std::string>> canonical;
    // The signature cannot cover itself, so it is left out. The other parameters all take part,
    // including ones the scheme does not know.
    for (const auto& pair : query)
        if (pair.first != "X-Amz-Signature")
            canonical.push_back(pair);
    // Both sides must join the parameters in the same order, by name and then by value. The pairs
    // are still encoded as sent, so no second encoding can differ from the client's.
    std::sort(canonical.begin(), canonical.end());
    std::string canonicalQuery;
    for (const auto& [name, value] : canonical)
        canonicalQuery += (canonicalQuery.empty() ? "" : "&") + name + "=" + value;
    // The Host header goes in whole, port included, as the client signed it; the name from
    // stripPort would give another hash.
    std::string canonicalRequest = "GET\n" + encodedPath + "\n" + canonicalQuery + "\nhost:" + request.hostHeader
        + "\n\nhost\nUNSIGNED-PAYLOAD";
    std::string toSign = "AWS4-HMAC-SHA256\n" + *date + "\n" + stamp + "/" + kRegion + "/s3/aws4_request\n"
        + hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, robotBytes(canonicalRequest)));
    // The signing key is a chain: the secret signs the day, and each result then becomes the key
    // for region, service and closing word in turn. Another order gives another key.
    Bytes key = MessageDigest::hmac(MessageDigest::Algorithm::SHA256,
        robotBytes("AWS4" + credential["sk"].stringValue()), robotBytes(stamp));
    for (std::string_view part : { std::string_view(kRegion), std::string_view("s3"), std::string_view("aws4_request") })
        key = MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, robotBytes(part));
    // This signature is hex and needs no escapes, so it is compared undecoded, unlike the Base64
    // one in checkOss.
    if (!CloudCrypto::equalConstantTime(robotHexHmacSha256(key, toSign), *signature))
        return "The request signature we calculated does not match the signature you provided.";
    return std::nullopt;
}

std::string CloudRobotStore::voicePack(const std::string& id)
{
    if (id != "voice-calm" && id != "voice-bright")
        return {};
    // 48 KiB of the same bytes every time, so the pack's check holds.
    const std::string head = "KVVP" + id;
    // The zero bytes are placeholders: the head overwrites the first ones, 14 for "voice-calm",
    // and the loop fills the rest up to 49152.
    std::string pack(48u * 1024, '\0');
    std::copy(head.begin(), head.end(), pack.begin());
    // The id is folded into the seed, so the two packs differ while each stays the same on every
    // call. The unsigned arithmetic wraps at 32 bits on every platform, which keeps the bytes
    // equal everywhere.
    std::uint32_t seed = 2166136261u;
    for (char c : id)
        seed = (seed ^ std::uint8_t(c)) * 16777619u;
    for (std::size_t i = head.size(); i < pack.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short runs.
        pack[i] = char(seed >> 24);
    }
    return pack;
}

namespace {

// A voice pack, whole or the part "?offset=a&length=n" asks for (a part
// running past the end is cut there).
CloudHttpReply voicePackReply(const CloudHttpRequest& request)
{
    const std::string& key = request.path;
    // Cuts off "/voice/" (7) and ".pack" (5): "/voice/voice-calm.pack" has 22 characters, which
    // leaves 10 for the id. get lets only keys longer than 12 through, so the length cannot wrap
    // below zero.
    std::string id = key.substr(7, key.size() - 7 - 5);
    std::string pack = CloudRobotStore::voicePack(id);
    if (pack.empty())
        return CloudHttpReply::text(404, "no such voice pack");
    CloudHttpReply reply;
    reply.contentType = "application/octet-stream";
    auto offset = request.query.find("offset"), length = request.query.find("length");
    if (offset == request.query.end() && length == request.query.end()) {
        reply.body = pack;
        return reply;
    }
    auto number = [](const auto& found) {
        unsigned long long n = 0;
        char end = 0;
        // The extra %c catches anything after the number: "12" converts one field and is taken,
        // "12x" converts two and is refused, as is an empty value.
        return std::sscanf(found->second.c_str(), "%llu%c", &n, &end) == 1 ? std::optional(n) : std::nullopt;
    };
    auto from = offset == request.query.end() ? std::nullopt : number(offset);
    auto count = length == request.query.end() ? std::nullopt : number(length);
    // Giving just one of the two parameters also ends here. An offset equal to the pack's size is
    // refused, so substr below always starts inside the pack; offset 49000 with length 1000
    // returns the last 152 bytes.
    if (!from || !count || *count == 0 || *from >= pack.size())
        return CloudHttpReply::text(416, "the part lies outside the pack");
    reply.body = pack.substr(*from, *count);
    return reply;
}

} // namespace

CloudHttpReply CloudRobotStore::get(const CloudHttpRequest& request, double now)
{
    const std::string& key = request.path;
    // Voice packs are answered before any signature check, as they are open to every reader. No
    // further slash is allowed, so the id is a single path segment.
    if (key.starts_with("/voice/") && key.ends_with(".pack") && key.size() > 12 && key.find('/', 7) == std::string::npos)
        return voicePackReply(request);
    Value credential;
    bool s3 = request.target.find("X-Amz-Algorithm=") != std::string::npos;
    // The query itself picks the scheme, since the credential that names the provider is known
    // only after the check has found it.
    auto refusal = s3 ? checkS3(request, now, credential) : checkOss(request, key, now, credential);
    // The code is chosen by the wording of the refusal: texts with "expired" become AccessDenied,
    // the others SignatureDoesNotMatch. Rewording a refusal in checkOss or checkS3 can change the
    // code a client sees.
    if (refusal)
        return xmlError(403, refusal->find("expired") != std::string::npos ? "AccessDenied" : "SignatureDoesNotMatch",
            *refusal);
    // The provider names the one scheme its store speaks.
    std::string provider = credential["provider"].isString() ? credential["provider"].stringValue() : "oss";
    if ((provider == "s3") != s3)
        return xmlError(403, "AccessDenied", "These credentials sign " + provider + " addresses.");
    // The closing slash matters: without it the credentials of "dev1" would also match
    // "/dev12/map.bin".
    std::string folder = "/" + credential["devId"].stringValue() + "/";
    if (!key.starts_with(folder) || key.find("/../") != std::string::npos)
        return xmlError(403, "AccessDenied", "The credentials do not reach this object.");
    auto object = m_store.object(objectKeyOf(key));
    if (!object)
        return CloudHttpReply::text(404, "no such object");
    CloudHttpReply reply;
    reply.contentType = "application/octet-stream";
    reply.body.assign(object->begin(), object->end());
    return reply;
}

CloudHttpReply CloudRobotStore::put(const CloudHttpRequest& request, double now)
{
    // Header names are looked up in lower case, and a missing header reads as an empty string.
    auto header = [&](const char* name) {
        auto it = request.headers.find(name);
        return it == request.headers.end() ? std::string() : it->second;
    };
    std::string devId = header("x-kalvor-device");
    std::string time = header("x-kalvor-time");
    std::string signature = header("x-kalvor-signature");
    auto device = devId.empty() ? std::nullopt : m_store.device(devId);
    // An unknown device, one without a local key and a malformed time get the same answer. An
    // empty key must stop here, as it would make a signature that proves nothing.
    if (!device || device->localKey.empty() || !digitsOnly(time))
        return xmlError(403, "AccessDenied", "An upload names its device, time and signature.");
    // The time may be off by 300 seconds in either direction, which also bounds how long a signed
    // upload can be sent again.
    if (std::fabs(std::stod(time) - now) > kDeviceTimeTolerance)
        return xmlError(403, "RequestTimeTooSkewed", "The device's time is too far from the store's.");
    // Checked before hashing, so an oversized body costs no digest. Exactly 16777216 bytes still
    // pass.
    if (request.body.size() > kMaxUpload)
        return xmlError(400, "EntityTooLarge", "The upload is too large.");
    std::string encodedPath = request.target.substr(0, request.target.find('?'));
    std::string bodyHash = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, robotBytes(request.body)));
    std::string expected = robotHexHmacSha256(robotBytes(device->localKey),
        "PUT\n" + encodedPath + "\n" + time + "\n" + bodyHash);
    if (!CloudCrypto::equalConstantTime(expected, signature))
        return xmlError(403, "SignatureDoesNotMatch", "The upload's signature does not match.");
    const std::string& key = request.path;
    // Encoding the decoded key again must give the path as sent, so each object has one accepted
    // spelling: "/dev1/a%20b" passes, while "/dev1/%61%20b" names the same key and is refused.
    if (!key.starts_with("/" + devId + "/") || key.find("/../") != std::string::npos || key.find("/./") != std::string::npos
        || storeEncode(key, true) != encodedPath)
        return xmlError(403, "AccessDenied", "A device uploads only into its own folder.");
    Bytes content(request.body.begin(), request.body.end());
    // The object is stored before its history entry, so a failed write leaves no entry pointing at
    // nothing.
    if (!m_store.putObject(objectKeyOf(key), content, "application/octet-stream", now))
        return xmlError(500, "InternalError", "The object could not be stored.");
    std::string fileType = header("x-kalvor-file-type");
    if (!fileType.empty()) {
        std::lock_guard guard(m_lock);
        // Milliseconds plus six random hex digits keep two uploads of the same moment apart; now =
        // 1000.5 gives "1000500" and the digits.
        std::string id = std::to_string(static_cast<long long>(now * 1000)) + hexEncode(CloudCrypto::randomBytes(3));
        (void)m_store.putDocument(kFileKind, id, Value::dict({ { "id", id }, { "devId", devId },
            { "time", static_cast<std::int64_t>(now) }, { "extend", header("x-kalvor-extend") },
            { "bucket", kBucket }, { "file", key }, { "fileType", fileType } }));
    }
    return CloudHttpReply::text(200, "stored");
}

std::vector<Value> CloudRobotStore::files(const std::string& devId, const std::string& fileType) const
{
    std::vector<Value> out;
    for (auto& [id, doc] : m_store.documents(kFileKind))
        if (doc["devId"].stringValue() == devId && (fileType.empty() || doc["fileType"].stringValue() == fileType))
            out.push_back(doc);
    // Newest first. Times are whole seconds, so the order of entries from the same second is not
    // fixed.
    std::sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
        return a["time"].intValue() > b["time"].intValue();
    });
    return out;
}

bool CloudRobotStore::removeFile(const std::string& devId, const std::string& fileId)
{
    auto doc = m_store.document(kFileKind, fileId);
    // An entry of another device is answered like a missing one. Only the history record goes; the
    // object's bytes stay in the store.
    if (!doc || (*doc)["devId"].stringValue() != devId)
        return false;
    return m_store.removeDocument(kFileKind, fileId).has_value();
}

std::size_t CloudRobotStore::removeFiles(const std::string& devId, const std::string& fileType)
{
    std::size_t removed = 0;
    // files returns its own list, so removing documents does not disturb the loop. An empty file
    // type matches every entry and clears the device's whole history, again without touching the
    // objects.
    for (const auto& doc : files(devId, fileType))
        if (m_store.removeDocument(kFileKind, doc["id"].stringValue()))
            ++removed;
    return removed;
}

void CloudRobotStore::forgetDevice(const std::string& devId)
{
    // An empty id would match records that carry no device and turn the object prefix into
    // "robot//".
    if (devId.empty())
        return;
    std::lock_guard guard(m_lock);
    for (const auto& [id, doc] : m_store.documents(kFileKind))
        if (doc["devId"].stringValue() == devId)
            (void)m_store.removeDocument(kFileKind, id);
    // Once its credential is gone, an address signed earlier fails at the key lookup even if its
    // time has not run out. The prefix below ends in a slash, so forgetting "dev1" leaves the
    // objects of "dev12" alone.
    for (const auto& [ak, doc] : m_store.documents(kCredentialKind))
        if (doc["devId"].stringValue() == devId)
            (void)m_store.removeDocument(kCredentialKind, ak);
    (void)m_store.removeObjectsWithPrefix(objectKeyOf("/" + devId + "/"));
}
