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
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudFirmwareCalls {
public:
    static std::shared_ptr<CloudFirmwareCalls> registerInto(LocalCloud& cloud);

    void offerFirmware(const std::string& devId, const Value& modules);
    Value modulesOf(const std::string& devId) const;
    // The "ctId" of every confirm taken, in order.
    std::vector<std::string> confirmTraces() const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, Value> m_modules;
    std::vector<std::string> m_traces;
};
