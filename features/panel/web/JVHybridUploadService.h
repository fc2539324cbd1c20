#pragma once
// JVHybridUploadService: the web plugins' picture upload. It is the SDK's
// object-storage upload (JVUploadService: "jarvo.m.storage.upload.sign"
// 2.0, then an HTTP PUT of the bytes to the signed address with exactly
// the signed headers) under the names the plugins use. Success hands on
// the storage key, the signed address's path ("/dir/name.png").
//
// Only a 2xx answer of the storage counts: a refused PUT (403 for a bad or
// expired signature, for example) is a failure, never a key the page
// would take for a stored picture.
//
//   service->uploadToServe(name, biz, "image", png, [](const std::string& key) { ... }, failure);
//
// Thread-safety: start on the main thread; completions run there, once.

#include "sdk/base/upload/JVUploadService.h"

class JVHybridUploadService : public JVUploadService {
    JV_CLASS(JVHybridUploadService, JVUploadService)
public:
    // The PUT alone.
    void uploadData(const Bytes& data, const std::string& url, const Value& headers, Done success, Failure failure)
    {
        uploadHeadIcon(data, url, headers, std::move(success), std::move(failure));
    }
};
