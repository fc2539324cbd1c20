#pragma once
// CloudStorageCalls: "jarvo.m.storage.upload.sign" 2.0, the signed upload
// address of object storage. Parameters "uploadFileName", "type" (the
// content type the PUT must send), "method" ("PUT") and "biz"; the answer is
// {"url", "headers": {"Content-Type": type}, "cloudKey"}. Needs a session.

class LocalCloud;

class CloudStorageCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
