#include "tools/cloud/CloudObjectStorage.h"

#include <charconv>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"

namespace {

constexpr std::string_view kPrefix = "/storage/";

std::string safeSegment(std::string_view text, std::size_t limit)
{
    std::string out;
    for (char c : text) {
        if (out.size() == limit)
            break;
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_';
        out += safe ? c : '_';
    }
    // Never a segment that walks up or hides.
    if (out.empty() || out.front() == '.')
        out.insert(out.begin(), '_');
    return out;
}

std::string header(const CloudHttpRequest& request, const std::string& lowerName)
{
    auto it = request.headers.find(lowerName);
    return it == request.headers.end() ? std::string() : it->second;
}

} // namespace

CloudObjectStorage::CloudObjectStorage()
    : m_secret(CloudCrypto::randomBytes(32))
{
}

std::string CloudObjectStorage::makeCloudKey(std::string_view biz, std::string_view fileName)
{
    std::size_t slash = fileName.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    return safeSegment(biz.empty() ? "files" : biz, 64) + "/" + hexEncode(CloudCrypto::randomBytes(8)) + "_"
        + safeSegment(base, 128);
}

std::string CloudObjectStorage::signature(std::string_view path, std::string_view expires, std::string_view contentType) const
{
    std::string message = "PUT\n" + std::string(path) + "\n" + std::string(expires) + "\n" + std::string(contentType);
    return hexEncode(CloudCrypto::hmac(m_secret, bytesFromString(message)));
}

std::string CloudObjectStorage::signedTarget(const std::string& cloudKey, const std::string& contentType, double expires) const
{
    std::string path = std::string(kPrefix) + cloudKey;
    std::string expiry = std::to_string(std::int64_t(expires));
    return path + "?expires=" + expiry + "&signature=" + signature(path, expiry, contentType);
}

CloudHttpReply CloudObjectStorage::handlePut(const CloudHttpRequest& request, CloudStore& store, double now) const
{
    if (!request.path.starts_with(kPrefix) || request.path.size() == kPrefix.size())
        return CloudHttpReply::text(404, "no such object");
    auto expiresIt = request.query.find("expires");
    auto signatureIt = request.query.find("signature");
    if (expiresIt == request.query.end() || signatureIt == request.query.end())
        return CloudHttpReply::text(403, "unsigned upload");
    std::int64_t expires = 0;
    const std::string& expiresText = expiresIt->second;
    auto [end, ec] = std::from_chars(expiresText.data(), expiresText.data() + expiresText.size(), expires);
    if (ec != std::errc() || end != expiresText.data() + expiresText.size())
        return CloudHttpReply::text(403, "bad expiry");
    std::string contentType = header(request, "content-type");
    std::string expected = signature(request.path, expiresText, contentType);
    if (!CloudCrypto::equalConstantTime(expected, signatureIt->second))
        return CloudHttpReply::text(403, "signature does not match");
    if (double(expires) < now)
        return CloudHttpReply::text(403, "upload address expired");
    std::string cloudKey = request.path.substr(kPrefix.size());
    if (auto stored = store.putObject(cloudKey, bytesFromString(request.body), contentType, now); !stored)
        return CloudHttpReply::text(500, "could not store");
    return CloudHttpReply::text(200, "");
}

CloudHttpReply CloudObjectStorage::handleGet(const CloudHttpRequest& request, const CloudStore& store) const
{
    if (!request.path.starts_with(kPrefix))
        return CloudHttpReply::text(404, "no such object");
    auto content = store.object(request.path.substr(kPrefix.size()));
    if (!content)
        return CloudHttpReply::text(404, "no such object");
    CloudHttpReply reply = CloudHttpReply::text(200, stringFromBytes(*content));
    reply.contentType = "application/octet-stream";
    return reply;
}
