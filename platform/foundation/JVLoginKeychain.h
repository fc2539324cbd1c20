#pragma once
// JVLoginKeychain: our keychain stand-in, a small store of secrets by
// service and key that only the device's owner can read. Each record is a
// file of its own under Library/Keychain (folder 0700, files 0600), sealed
// with AES-256-GCM under a random key kept beside it (0600); the service
// and key are bound into the seal, so a record copied under another name
// does not open.
//
//   JVLoginKeychain keychain;
//   keychain.setData(bytes, "com.apple.jarvo", userIdentifier);
//   auto data = keychain.dataForKey("com.apple.jarvo", userIdentifier);   // nullopt when absent or broken
//
// Thread-safety: every method may be called from any thread (one lock).

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVLoginKeychain {
public:
    // `directory`: where the records live; by default Library/Keychain of
    // the data root in use at each call.
    explicit JVLoginKeychain(std::string directory = {});

    Status setData(const Bytes& data, const std::string& service, const std::string& key);
    std::optional<Bytes> dataForKey(const std::string& service, const std::string& key);
    Status removeDataForKey(const std::string& service, const std::string& key);
    std::string directory() const;

private:
    static Result<Bytes> sealingKey(const std::string& directory);
    static std::string recordPath(const std::string& directory, const std::string& service, const std::string& key);

    std::mutex m_lock;
    std::string m_directory;
};
