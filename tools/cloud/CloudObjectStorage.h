#pragma once
// CloudObjectStorage: the local cloud's object storage. Uploads go straight
// to a signed address, without the API's signature or parameters:
//
//   PUT /storage/<cloudKey>?expires=<s since 1970>&signature=<hex>
//   signature = hex(HMAC-SHA256(storage secret,
//                  "PUT\n" + path + "\n" + expires + "\n" + Content-Type))
//
// The storage secret is random per cloud and never leaves it. A wrong or
// expired address is refused with 403; a stored upload answers 200. Stored
// objects can be read back with GET on the same path (no query).
//
// Thread-safety: every method may be called from any thread.

#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class CloudStore;

class CloudObjectStorage {
public:
    CloudObjectStorage();

    // A storage key made of the business code and file name, safe as a path.
    static std::string makeCloudKey(std::string_view biz, std::string_view fileName);
    // The path and query of the signed upload address.
    std::string signedTarget(const std::string& cloudKey, const std::string& contentType, double expires) const;

    CloudHttpReply handlePut(const CloudHttpRequest& request, CloudStore& store, double now) const;
    CloudHttpReply handleGet(const CloudHttpRequest& request, const CloudStore& store) const;

private:
    std::string signature(std::string_view path, std::string_view expires, std::string_view contentType) const;

    Bytes m_secret;
};
