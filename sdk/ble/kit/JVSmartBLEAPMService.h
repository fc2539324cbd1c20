#pragma once
// JVSmartBLEAPMService: the Bluetooth kit's device analytics entries: one
// event "kBLEAPMEvent" per call with the device id, the entry's type (1
// activated, 2 paired on reconnect, 3 gone, 4 left its gateway, 5 mesh
// points sent, 6 points reported), a description, the data points and
// extra information. A type of 0 or an empty device id records nothing.
//
//   JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, 1, "", Value(), Value());
//
// Thread-safety: callable from any thread.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

inline constexpr const char* kBLEAPMEvent = "ble_apm_device";

class JVSmartBLEAPMService {
public:
    static std::shared_ptr<JVSmartBLEAPMService> sharedInstance();
    void putBLEAPMInDevId(const std::string& devId, int type, const std::string& des, const Value& dps, const Value& extInfo);
};
