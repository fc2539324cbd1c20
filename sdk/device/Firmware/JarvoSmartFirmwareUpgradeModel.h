#pragma once
// JarvoSmartFirmwareUpgradeModel: the upgrade information of one module of
// a device, as the cloud's firmware calls answer it. The kit passes it on
// whole; the upgrade screens read the fields they show.
//
//   auto info = JarvoSmartFirmwareUpgradeModel::fromJSON(answer);
//   std::string version = info.json["version"].stringValue();
//
// Thread-safety: a plain value.

#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartFirmwareUpgradeModel {
    Value json = Value::dict();

    static JarvoSmartFirmwareUpgradeModel fromJSON(const Value& object);
    static std::vector<JarvoSmartFirmwareUpgradeModel> listFromJSON(const Value& array);
};
