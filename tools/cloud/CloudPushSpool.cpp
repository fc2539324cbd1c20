/*
 * Provides a delivery sink that writes each push as a JSON file into a folder named after its
 * token's hash. The sink keeps its own copy of the spool path and no other state, and a failed
 * write is reported on stderr without reaching the caller.
 */
#include "tools/cloud/CloudPushSpool.h"

#include <cstdio>
#include <cstdlib>
#include <openssl/sha.h>

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"

namespace fs = std::filesystem;

std::string CloudPushSpool::inboxName(const std::string& token)
{
    // Hashing gives a fixed 64-character name without path separators, whatever the token
    // contains.
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
    return hexEncode(digest);
}

std::string CloudPushSpool::fileNameOf(const std::string& serial)
{
    // "ps-7" -> "ps-000000000007.json"
    std::string digits = serial.substr(serial.find_first_of("0123456789") == std::string::npos
            ? serial.size()
            : serial.find_first_of("0123456789"));
    // For "ps-7" the digits are "7" and the prefix "ps-". A serial without digits counts as number
    // 0.
    std::string prefix = serial.substr(0, serial.size() - digits.size());
    char padded[32];
    std::snprintf(padded, sizeof padded, "%012llu", std::strtoull(digits.c_str(), nullptr, 10));
    return prefix + padded + ".json";
}

CloudPushCalls::Sink CloudPushSpool::sinkInto(fs::path spool)
{
    return [spool](const CloudPushCalls::Push& push) {
        fs::path inbox = spool / inboxName(push.token);
        // The error code selects the overloads that do not throw; a folder that could not be made
        // shows up as a failed write below.
        std::error_code ec;
        fs::create_directories(inbox, ec);
        fs::permissions(spool, fs::perms::owner_all, fs::perm_options::replace, ec);
        fs::permissions(inbox, fs::perms::owner_all, fs::perm_options::replace, ec);
        auto path = inbox / fileNameOf(push.payload["pushSerialNum"].stringValue());
        if (auto written = NSFileManager::writeAtomically(path.string(), bytesFromString(push.payload.toJSON())); !written)
            std::fprintf(stderr, "kalvorcloud: cannot hand a push over: %s\n", written.error().message().c_str());
    };
}
