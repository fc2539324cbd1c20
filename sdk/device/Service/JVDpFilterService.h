#pragma once
// JVDpFilterService: checks data points against a device's schema and turns
// raw points between the app's hexadecimal text and the wire's Base64.
// Entries the schema refuses are removed, never repaired.
//
//   std::optional<NSError> error;
//   Value sendable = JVDpFilterService::filter(dps, devId, schema, true, &error);
//   if (error) return failure(*error);                  // 1507 "dps data type error"
//
// Publishers fail the whole publish on an error; report paths keep what
// passed and ignore it.
//
// Thread-safety: stateless; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVDpFilterService {
public:
    // A dictionary for a dictionary input (empty otherwise). Sets `error`,
    // when given, once anything was removed or the input was empty.
    static Value filter(const Value& dps, const std::string& devId, const std::vector<JarvoSmartSchemaModel>& schemaArray,
        bool isPublish, std::optional<NSError>* error);
    static const JarvoSmartSchemaModel* getSchemaModel(const Value& dpId,
        const std::vector<JarvoSmartSchemaModel>& schemaArray);
    // True for odd length or a character that is not a hexadecimal digit.
    static bool isRawError(std::string_view text);
};
