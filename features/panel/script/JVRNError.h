#pragma once
// Panel errors: an error of the panels' own domain by number, or by a code
// text looked up in a process-wide map (a text not in it gives 0). Script
// bridges hand these to the panel scripts as their failure.
//
//   JVRNError::registerErrorMap(Value::dict({ { "DEVICE_GONE", 404 } }));
//   auto e = JVRNError::errorWithCodeString("DEVICE_GONE", "the device was removed");
//
// Thread-safety: any thread; the map is guarded.

#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVRNError {
public:
    // Merges a dictionary of code text -> number; later entries win.
    static void registerErrorMap(const Value& entries);
    static NSError errorWithCodeString(const std::string& code, const std::string& message = {});
    static NSError errorWithErrorCode(long code, const std::string& message = {});
    // Empties the map (tests).
    static void resetErrorMap();
};
