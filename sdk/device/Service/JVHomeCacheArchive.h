#pragma once
// JVHomeCacheArchive: the two encrypted archives of the last cloud answers,
// "home/list313" (the home list) and "home/detail314" (one home's batch
// detail answer), in the Documents folder, and their replay into the home
// cache at login. The archives hold raw cloud answers, never cache state.
//
// Each file is the answer as JSON, encrypted with AES-256 (CBC, zero IV,
// PKCS #7) under JVDeviceUtils::getDeviceCacheLocalKey(), and replaced in
// one atomic write; a reader sees the old file or the new one.
//
//   JVHomeCacheArchive::writeHomeList(answer);            // after a home-list fetch
//   JVHomeCacheArchive::writeHomeDetail(homeId, results); // after a detail load
//   JVHomeCacheArchive::replayInto(*cache);                // at login
//
// The replay feeds the same cache updates a live load uses. A file that
// does not decrypt or parse is skipped; so is every bad entry inside one,
// and the replay goes on with the next.
//
// Thread-safety: stateless; any thread but the home cache's queue (the
// replay makes synchronous lookups).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVHomeCacheService;

class JVHomeCacheArchive {
public:
    static constexpr const char* kFolder = "home";
    static constexpr const char* kHomeListFile = "home/list313";
    static constexpr const char* kHomeDetailFile = "home/detail314";

    static Status writeHomeList(const Value& answer);
    // Replaces the detail of any other home.
    static Status writeHomeDetail(std::int64_t homeId, const Value& batchResults);
    static std::optional<Value> readHomeList();
    // {"<homeId>": "<JSON text of the batch results>"}.
    static std::optional<Value> readHomeDetail();
    // Deletes "home/detail314" only when it holds that home's detail; true
    // when it did.
    static bool removeDetailOfHome(std::int64_t homeId);
    // The whole folder (logout, app update).
    static void removeAll();

    static void replayInto(JVHomeCacheService& cache);
    // One home's batch answer ([{"a", "success", "result"}...]) into the
    // cache, as a live detail load and the replay both apply it.
    static void applyHomeDetail(JVHomeCacheService& cache, std::int64_t homeId, const Value& results);
    // Rule devices missing from "devices" first, in rule order, then
    // "devices" unchanged.
    static Value deviceDictsMergeRuleDevicesToDevices(const Value& merge);
    // Each device over every product whose "id" is its "productId"; the
    // device's values win, and a product never lends a device a secret.
    static Value joinDevicesWithProducts(const Value& devices, const Value& products);

private:
    static std::optional<std::string> pathFor(const char* name);
    static Status write(const char* name, const Value& root);
    static std::optional<Value> read(const char* name);
};
