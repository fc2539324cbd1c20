#pragma once
// JVUploadService: stores a file (in practice a picture) in the cloud's
// object storage in two steps: the API call "jarvo.m.storage.upload.sign"
// answers a signed address and the header fields the storage wants, then
// the bytes go there by HTTP PUT, without the API's parameters or
// signature (docs/protocols.md, sections 6 and 11.6). Success gets the
// stored path: the path of the signed address, without host or query.
//
//   uploads->uploadToServe(uuid + ".png", "avatar", "image", png,
//       [](const std::string& path) { ... }, [](const NSError& error) { ... });
//
// Only a 2xx answer of the storage counts as stored (with `onlyOK`, only a
// 200): any other status is a failure (1500 with the status, in the user's
// language, as a failed API call reads), so a refused upload never looks
// stored.
// A service released while the sign call runs ends the upload silently.
//
// Thread-safety: start on the main thread; completions run there.

#include <functional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVUploadService : public JarvoSmartRequest {
    JV_CLASS(JVUploadService, JarvoSmartRequest)
public:
    using PathSuccess = std::function<void(const std::string& storedPath)>;
    using Done = std::function<void()>;

    void uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type, const Bytes& data,
        PathSuccess success, Failure failure, bool onlyOK = false);
    void uploadSign(const std::string& fileName, const std::string& biz, const std::string& type, Success success,
        Failure failure);
    // The PUT alone: exactly `headers` (replacing defaults), the bytes as
    // the body. Any 2xx is taken, or with `onlyOK` only a 200 (a 201 or
    // 204 may come from a proxy that kept nothing).
    void uploadHeadIcon(const Bytes& data, const std::string& url, const Value& headers, Done success, Failure failure,
        bool onlyOK = false);

    // The stored path of a signed address: its path, percent escapes
    // decoded, no scheme, host or query.
    static std::string storedPath(const std::string& url);
};
