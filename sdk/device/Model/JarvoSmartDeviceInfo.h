#pragma once
// JarvoSmartDeviceInfo: the JSON form of a device record that panels are
// given: the cloud's record with the fields the app keeps up to date laid
// over it. The local key stays with the app, and the schema and module map,
// which panels read elsewhere, are left out.
//
//   Value info = JarvoSmartDeviceInfo::panelForm(*device);
//
// Thread-safety: a pure function of the record it is given.

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartDeviceInfo {
public:
    static Value panelForm(const JarvoSmartDeviceModel& device);
};
