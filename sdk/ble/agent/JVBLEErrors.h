#pragma once
// The kit's errors. The agent's own come in "CoreBLEErrorDomain" (399 no
// platform peripheral or no Bluetooth, 401 not connected, 403 a failed
// write, 404 no such characteristic, 408 a time-out); the services make theirs in
// the SDK's BLE domain (jvsdk_BLEErrorWithErrorCode).
//
// Thread-safety: pure.

#include <string>

#include "platform/foundation/NSError.h"

namespace JVBLEAgentError {
inline constexpr const char* kDomain = "CoreBLEErrorDomain";
inline constexpr long NoPeripheral = 399;
inline constexpr long NotConnected = 401;
inline constexpr long WriteFailed = 403;
inline constexpr long NoCharacteristic = 404;
inline constexpr long Timeout = 408;
}

inline constexpr const char* kJVSDKBLEErrorDomain = "JarvoSmartBLEErrorDomain";

NSError jvBLEAgentError(long code, const std::string& message);
NSError jvsdk_BLEErrorWithErrorCode(long code, const std::string& message = {});
