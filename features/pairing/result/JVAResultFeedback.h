#pragma once
// jv_resultFeedback: a tap on the line under a device on a pairing result
// list opens the help-and-feedback thread of that device ("<devId>:8");
// a result without a device id says it has none ("jv_config_id_not_found").
//
// Thread rule: main queue.

#include <string>

#include "features/pairing/model/JVPairingModels.h"

void jv_resultFeedback(const JVAddDeviceResultModel& result);
// The feedback key of a device's thread.
std::string jv_resultFeedbackKey(const std::string& devId);
