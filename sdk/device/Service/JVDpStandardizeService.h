#pragma once
// JVDpStandardizeService: turns a category's standard codes into a
// product's data points (publish) and a device's data points into standard
// codes (report), by the product's standard-schema rules.
//
//   std::optional<NSError> error;
//   Value dps = JVDpStandardizeService::standardizePublishWithDpCodes(
//       Value::dict({{"switch_led", true}}), *device, &error);
//
// A rule's strategy value is a JSON object from produced code to rule text:
// "" or "$" passes the value, a JSON object maps the value's text form (then
// coerced by the standard type), anything else is a constant.
//
// Thread-safety: stateless; any thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVDpStandardizeService {
public:
    static Value standardizePublishWithDpCodes(const Value& dpCodes, const JarvoSmartDeviceModel& device,
        std::optional<NSError>* error);
    static Value standardizeReportWithDps(const Value& dps, const JarvoSmartDeviceModel& device,
        std::optional<NSError>* error);
    static Value convertValue(const Value& value, const std::string& standardType, const Value& strategyValue);
    // The strategies applied, in order.
    static const std::vector<std::string>& JVSupportStrategy();
};
