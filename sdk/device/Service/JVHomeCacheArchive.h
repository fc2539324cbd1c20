#pragma once
// JVHomeCacheArchive: the two encrypted archives of the last cloud answers,
// "list313" (the home list) and "detail314" (one home's batch detail
// answer), kept per account in the Documents folder under
// "home/<account digest>/", and their replay into the home cache at login.
// The archives hold raw cloud answers, never cache state.
//
// Each file is the answer as JSON, encrypted with AES-256 (CBC, zero IV,
// PKCS #7) under JVDeviceUtils::getDeviceCacheLocalKey(), the
// installation's own key, and replaced in one atomic write; a reader sees
// the old file or the new one.
//
//   auto tag = JVSessionTag::current();                        // when the load starts
//   JVHomeCacheArchive::writeHomeList(tag, answer);            // after a home-list fetch
//   JVHomeCacheArchive::writeHomeDetail(tag, homeId, results); // after a detail load
//   JVHomeCacheArchive::replayInto(*cache, tag);               // at login
//
// A write for a session that has ended writes nothing, and a login reads
// only its own account's folder, so one account's homes never reach the
// next. Earlier versions kept one unkeyed pair, "home/list313" and
// "home/detail314", sealed under a key built into the program: at login
// that pair moves into the account's folder, read once with the old key
// and rewritten under the installation's, when the session was kept from
// an earlier run (the account that wrote it: a logout deletes the
// archives); at a fresh sign-in it cannot be told whose it is and is
// deleted. A file of the account's folder still sealed under the old key
// is rewritten the same way when first read.
//
// The replay feeds the same cache updates a live load uses. A file that
// does not decrypt or parse is skipped; so is every bad entry inside one,
// and the replay goes on with the next.
//
// Thread-safety: writes, reads and removals hold one lock; any thread but
// the home cache's queue (the replay makes synchronous lookups).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Service/JVSessionTag.h"
#include "sdk/device/Service/JVReportedDps.h"

class JVHomeCacheService;

class JVHomeCacheArchive {
public:
    static constexpr const char* kFolder = "home";
    static constexpr const char* kHomeListFile = "list313";
    static constexpr const char* kHomeDetailFile = "detail314";

    // Refused, writing nothing, when `tag` is no longer the signed-in session.
    static Status writeHomeList(const JVSessionTag& tag, const Value& answer);
    // Replaces the detail of any other home.
    static Status writeHomeDetail(const JVSessionTag& tag, std::int64_t homeId, const Value& batchResults);
    static std::optional<Value> readHomeList(const std::string& account);
    // {"<homeId>": "<JSON text of the batch results>"}.
    static std::optional<Value> readHomeDetail(const std::string& account);
    // Deletes the account's detail only when it holds that home's detail;
    // true when it did.
    static bool removeDetailOfHome(const std::string& account, std::int64_t homeId);
    // Every account's archives (logout, app update).
    static void removeAll();
    // "home/<digest>": the folder of one account's archives, relative to
    // Documents.
    static std::string accountFolder(const std::string& account);

    // Replays the archives of the tag's account; first moves the unkeyed
    // archives of earlier versions in or deletes them (above).
    static void replayInto(JVHomeCacheService& cache, const JVSessionTag& tag, bool sessionWasKept);
    // One home's batch answer ([{"a", "success", "result"}...]) into the
    // cache, as a live detail load and the replay both apply it. A live
    // load gives the mark it was asked at: points reported since stay.
    static void applyHomeDetail(JVHomeCacheService& cache, std::int64_t homeId, const Value& results,
        JVReportedDps::Mark askedAt = JVReportedDps::kLatest);
    // Rule devices missing from "devices" first, in rule order, then
    // "devices" unchanged.
    static Value deviceDictsMergeRuleDevicesToDevices(const Value& merge);
    // Each device over every product whose "id" is its "productId"; the
    // device's values win, and a product never lends a device a secret.
    static Value joinDevicesWithProducts(const Value& devices, const Value& products);

private:
    static std::optional<std::string> pathFor(const std::string& relative);
    static Status write(const std::string& relative, const Value& root);
    static std::optional<Value> read(const std::string& relative);
    static void adoptLegacyArchives(const std::string& account, bool sessionWasKept);
};
