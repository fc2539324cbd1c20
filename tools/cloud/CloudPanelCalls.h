#pragma once
// CloudPanelCalls: what the local cloud serves to device panels: bundle
// descriptors and the bundles themselves, language packs, scene panels,
// the slow-download log, data-point history, hardware records and device
// properties (docs/protocols.md, section 18). Every call needs a session and
// answers only about products and devices in the signed-in account's own
// homes; anything else is "PERMISSION_DENIED".
//
//   CloudPanelCalls::putProduct(cloud, { "p-lamp", "lamprn", "1.0.0", "release", "RN", pack, 42, {} });
//   CloudPanelCalls::hostBundle(cloud, "lamprn", "1.0.0", "RN", false, *CloudPanelArchive::packFolder(dir));
//   CloudPanelCalls::hostBundleFolders(cloud, "tools/cloud/bundles");   // every <folder>/bundle.json
//   CloudPanelCalls::addDpHistory(cloud, devId, "1", timeMs, Value(true));
//
// Bundles are objects of the cloud's storage ("panel/<uiId>_<uiType>_<version>.tar.gz"),
// read with GET /storage/<key>; their descriptors carry the archive's MD5
// and SHA-256.
//
// Thread-safety: any thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

struct CloudPanelProduct {
    std::string productId;
    std::string uiId;
    std::string uiVersion;
    std::string uiPhase { "release" };
    std::string uiType;
    // The product's panel texts ("jarvo.m.i18n.get").
    Value langPack { Value::Dictionary {} };
    std::int64_t i18nTime { 0 };
    // Scene number -> {"ui": "<uiId>_<version>", "phase", "type"}.
    std::map<std::int64_t, Value> scenes;
    // The panel that composes the product's scene actions (its own panel's
    // id or another), "" when the app's function list does.
    std::string sceneActionPanel;
};

class CloudPanelCalls {
public:
    static void registerInto(LocalCloud& cloud);
    static void putProduct(LocalCloud& cloud, const CloudPanelProduct& product);
    // The product's scene-action panel; "" for none or an unknown product.
    static std::string sceneActionPanel(LocalCloud& cloud, const std::string& productId);
    // A device's saved property of that code (bizType 0); nil when none.
    static Value deviceProperty(LocalCloud& cloud, const std::string& devId, const std::string& code);
    // Stores the archive and answers its descriptor (what "s.m.ui.upgrade"
    // gives for it).
    static Result<Value> hostBundle(LocalCloud& cloud, const std::string& uiId, const std::string& version,
        const std::string& uiType, bool bizPack, const Bytes& archive);
    // A folder with "bundle.json" ({"uiId", "version", "uiType", "rnBizPack"})
    // and the bundle's sources under "files/".
    static Result<Value> hostBundleFolder(LocalCloud& cloud, const std::string& folder);
    // Every folder under `root` that holds a "bundle.json".
    static Status hostBundleFolders(LocalCloud& cloud, const std::string& root);
    static void addDpHistory(LocalCloud& cloud, const std::string& devId, const std::string& dpId,
        std::int64_t timeMs, const Value& value);
    // The records "jarvo.m.log.report" received, in order: the last
    // kMaxLogReports of the last kLogReportLifetime seconds (cloud clock).
    static constexpr std::size_t kMaxLogReports = 500;
    static constexpr double kLogReportLifetime = 7 * 24 * 3600;
    static std::vector<Value> reportedLogs(LocalCloud& cloud);
    // What "jarvo.m.log.report" does with a report.
    static void keepLogReport(LocalCloud& cloud, const Value& data, double now);
    // Clouds whose per-cloud panel state is held (for tests of its bound).
    static std::size_t cloudsHeld();
};
