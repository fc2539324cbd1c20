#pragma once
// JVMeshSecurityOTASettings: the IV the app puts on every frame of the
// secure firmware upgrade. The nodes in the field expect this very value,
// so it is a setting (32 hex digits) rather than a constant in the code: a
// product line that speaks another changes the setting. It is never logged.
//
//   Bytes iv = JVMeshSecurityOTASettings::sharedInstance()->iv();
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Bytes.h"

class JVMeshSecurityOTASettings {
public:
    static constexpr const char* kDefaultIV = "5A3C9E17B2D48F61C07A3E95D1B64F28";

    static std::shared_ptr<JVMeshSecurityOTASettings> sharedInstance();

    // Empty when the setting is not 16 bytes of hex.
    Bytes iv() const;
    void setIV(std::string hexText);
    void reset();

private:
    mutable std::mutex m_lock;
    std::string m_iv { kDefaultIV };
};
