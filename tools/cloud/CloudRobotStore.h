#pragma once
// CloudRobotStore: the object store of robot cleaners' files, served at the
// host "<bucket>.<endpoint>" (kBucket "." kEndpointHost ":" port) on the
// cloud's port. It hands out short-lived credentials per device and
// checks the two kinds of presigned GET address a client makes with them:
//
//   "oss": ?Expires=<s>&OSSAccessKeyId=<ak>&Signature=<b64>&security-token=<token>
//          Signature = Base64(HMAC-SHA1(sk, "GET\n\n\n" + Expires + "\n/" + bucket + key
//                      + "?security-token=" + token)), key = the decoded path;
//   "s3":  AWS Signature Version 4 query signing (UNSIGNED-PAYLOAD, host
//          the only signed header, service "s3").
//
// A bad signature, an unknown key id or token, an address that has run
// out, that outlives its credentials, or a path outside the device's
// folder "/<devId>/" gets 403 with an XML "Error", and so does an address
// signed with the scheme the credentials' provider does not name; a missing object 404
// text. Devices upload their own files with PUT, signed with their local
// key (docs/protocols.md, 64.4). Files uploaded with a file type are the
// device's history ("jarvo.m.dev.common.file.list"). The voice packs the
// robots load lie at "/voice/<id>.pack", open to every reader, whole or a
// part at a time ("?offset=a&length=n").
//
// The code here is written from docs/protocols.md alone and shares nothing
// with the app's kit, so a signing fault cannot hide on both sides.
//
// Thread-safety: every method may be called from any thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class CloudStore;

class CloudRobotStore {
public:
    static constexpr const char* kBucket = "kalvor-robot";
    static constexpr const char* kEndpointHost = "store.kalvor.test";
    static constexpr const char* kRegion = "kv-local-1";
    static constexpr double kCredentialLifetime = 900;
    // The store's documents of issued credentials, by access key.
    static constexpr const char* kCredentialKind = "robot.credential";
    static constexpr double kDeviceTimeTolerance = 300;
    static constexpr std::size_t kMaxUpload = 16u << 20;
    // The store's own host name, which the cloud's certificate covers.
    static std::string host() { return std::string(kBucket) + "." + kEndpointHost; }
    // A voice pack's bytes ("KVVP", its id, then its sound data); empty for
    // an id the store holds no pack of.
    static std::string voicePack(const std::string& id);

    explicit CloudRobotStore(CloudStore& store);

    // New credentials of one device for one account; the answer of
    // "jarvo.m.dev.storage.config.get". `provider` "oss" or "s3".
    Value issueCredentials(const std::string& devId, const std::string& uid, const std::string& provider,
        std::uint16_t port, double now);
    // The kind the cloud hands out for a device ("oss" unless set).
    std::string providerOf(const std::string& devId) const;
    void setProvider(const std::string& devId, const std::string& provider);

    bool handles(const CloudHttpRequest& request) const;
    CloudHttpReply handle(const CloudHttpRequest& request, double now);

    // History: entries {"id", "time", "extend", "bucket", "file", "fileType", "devId"}.
    std::vector<Value> files(const std::string& devId, const std::string& fileType) const;
    bool removeFile(const std::string& devId, const std::string& fileId);
    std::size_t removeFiles(const std::string& devId, const std::string& fileType);
    // The robot has left its home: its files, their history and every
    // credential handed out for it go.
    void forgetDevice(const std::string& devId);

    static CloudHttpReply xmlError(int status, const std::string& code, const std::string& message);

private:
    CloudHttpReply get(const CloudHttpRequest& request, double now);
    CloudHttpReply put(const CloudHttpRequest& request, double now);
    std::optional<std::string> checkOss(const CloudHttpRequest& request, const std::string& key, double now,
        Value& credential) const;
    std::optional<std::string> checkS3(const CloudHttpRequest& request, double now, Value& credential) const;

    CloudStore& m_store;
    mutable std::mutex m_lock;
};
