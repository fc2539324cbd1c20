#pragma once
// CloudSealedPictures: camera pictures the cloud keeps sealed, as cameras
// upload alarm snapshots: each is encrypted in the camera picture format
// (docs/protocols.md, "Sealed camera pictures") under a fresh random key and
// served read-only at "/pictures/sealed/<id>". The key travels only in the
// message text ("address@key"), never in the address.
//
//   std::string text = cloud.sealedPictures().add(png);   // "https://.../pictures/sealed/3f9c...@Kq8..."
//
// Blobs are kept in memory, or, with addKeptWithKey, in the store too.
//
// Thread-safety: every call takes the store's lock.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudSealedPictures {
public:
    static constexpr std::string_view kPrefix = "/pictures/sealed/";
    // Where kept blobs lie among the store's objects.
    static constexpr std::string_view kStoredPrefix = "sealed-pictures/";

    explicit CloudSealedPictures(const LocalCloud& cloud)
        : m_cloud(cloud)
    {
    }

    // Seals the picture bytes; the "address@key" text a message carries.
    std::string add(const Bytes& picture);
    // The same under a key the caller chose (letters and digits, 16 to 64).
    std::string addWithKey(const Bytes& picture, const std::string& key);
    // The same, kept in the cloud's store, so the address outlives a restart
    // (pictures that stored records point at).
    std::string addKeptWithKey(const Bytes& picture, const std::string& key);
    std::optional<Bytes> blob(const std::string& id) const;
    // GET "/pictures/sealed/<id>": 200 with the blob, or 404.
    CloudHttpReply handleGet(const CloudHttpRequest& request) const;

    // The format itself, for a second implementation to be checked against.
    static Bytes seal(const Bytes& picture, const std::string& key, const Bytes& iv);
    // The plain bytes of a blob under its key; nullopt when it does not open
    // (too short, not whole blocks, padding that does not check).
    static std::optional<Bytes> open(const Bytes& blob, const std::string& key);

private:
    const LocalCloud& m_cloud;
    mutable std::mutex m_lock;
    std::map<std::string, Bytes> m_blobs;
};
