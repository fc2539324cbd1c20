#pragma once
// CloudFirmwareCalls: the local cloud's firmware upgrades of the account's
// devices (docs/protocols.md, section 16.4). Each device has modules, each
// {"type", "version" (offered), "currentVersion", "upgradeStatus"
// (0 none, 1 ready, 2 upgrading), "desc", "url"}; type 0 is the main
// (gateway) module.
//
//   "s.m.upgrade.info" 1.0          the main module of (gwId, devId)
//   "s.m.upgrade.info" 2.0          {"dev": first module other than 0, "gw": module 0}
//   "s.m.upgrade.confirm" 1.0, 3.0  starts the upgrade (3.0 without devId: the gateway's modules)
//   "jarvo.m.device.upgrade.info" 1.0     every module
//   "jarvo.m.device.upgrade.confirm" 3.0  starts module "type"
//   "jarvo.m.device.version.update" 4.1   the device now runs "softVer" on module "type"
//   "jarvo.m.device.upgrade.process.info" 1.0   {"progress", "upgradeStatus"} of module "type"
//   "jarvo.m.device.upgrade.rssi.info.query" 1.0  {"supported", "value"}: the weakest signal (dBm)
//                                                 an upgrade may start with
//
// A product's firmware catalogue (publishFirmware) keeps each module's
// file in the cloud's storage ("url", "md5", "fileSize"); every device of
// the product is offered it beside what offerFirmware gave it. With a
// broker the cloud hears the devices' upgrade reports (docs/protocols.md,
// 23.2): progress (16) and state (9) change the module it names.
//
// A confirm needs the trace query parameters "ctId" (32 hex digits) and
// "bizDM" "device_ota"; only a module with an offered version newer than
// its current one can start. Tests and the demo offer firmware with
// offerFirmware().
//
// Thread-safety: one lock over the modules.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;
class CloudStore;

class CloudFirmwareCalls : public std::enable_shared_from_this<CloudFirmwareCalls> {
public:
    // The order to the device to fetch and install a module (23.2).
    static constexpr std::int64_t kUpgradeOrderProtocol = 15;
    // A started upgrade the device has not finished by then fails.
    static constexpr double kUpgradeTimeout = 300.0;
    // The limit of a device none was set for.
    static constexpr std::int64_t kDefaultSignalLimit = -70;

    static std::shared_ptr<CloudFirmwareCalls> registerInto(LocalCloud& cloud);

    void offerFirmware(const std::string& devId, const Value& modules);
    // `module` as offered ({"type", "version", "desc", "typeDesc",
    // "upgradeType", "controlType", "upgradingDesc", "fromVersion": what the
    // product's devices run before}); the file goes to storage.
    Status publishFirmware(const std::string& productId, Value module, const Bytes& file);
    // The weakest signal a device's upgrade may start with.
    void setSignalLimit(const std::string& devId, bool supported, std::int64_t dBm);
    // What the device said of its upgrade: 16 {"firmwareType", "progress"},
    // 9 {"firmwareType", "status", "version" (done: what it now runs)}.
    // Also 1 {"online": false}: an upgrade under way fails.
    void hearDevice(const std::string& devId, std::int64_t protocol, const Value& body);
    Value modulesOf(const std::string& devId) const;
    // The "ctId" of every confirm taken, in order.
    std::vector<std::string> confirmTraces() const;

private:
    void orderUpgrade(const std::string& devId, const Value& module);
    // One report on a module being upgraded; the version it now runs when
    // the report says the install is done.
    static std::optional<std::string> applyReport(Value& module, std::int64_t protocol, const Value& body);
    // Under m_lock (the store's lock is taken inside it, never the other way).
    static void recordMainVersion(LocalCloud& cloud, const std::string& devId, const std::string& version);
    // Ends a module's upgrade as failed ("timeout", "offline"); run 0: any run.
    void endRun(const std::string& devId, std::int64_t type, std::int64_t run, const std::string& outcome);
    // The device's modules with the catalogue of its product merged in.
    Value& modulesLocked(const std::string& devId);

    LocalCloud* m_cloud { nullptr };
    mutable std::mutex m_lock;
    std::map<std::string, Value> m_modules;
    std::map<std::string, Value> m_catalogue;
    std::map<std::string, Value> m_limits;
    std::int64_t m_runs { 0 };
    std::vector<std::string> m_traces;
};
