#pragma once
// JVSIGMeshQuickSettings: the keys quick-provisioning devices leave the
// factory with, as settings (hex text, spaces allowed) rather than values
// built into the code, so a product line with other keys changes a
// setting. The keys are only ever put into a quick batch's own key set;
// they are never logged.
//
//   Bytes netKey = JVSIGMeshQuickSettings::sharedInstance()->defaultNetKey();
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Bytes.h"

class JVSIGMeshQuickSettings {
public:
    static constexpr const char* kDefaultNetKey = "B8 42 F7 0C 3B 9E E4 5B 1C 7F C9 24 8A D3 B6 5E";
    static constexpr const char* kDefaultAppKey = "5C 9B 2F 82 C3 B4 6D 1E 93 C8 4B 27 E5 B1 3C 8F";

    static std::shared_ptr<JVSIGMeshQuickSettings> sharedInstance();

    // Empty when the setting is not 16 bytes of hex.
    Bytes defaultNetKey() const;
    Bytes defaultAppKey() const;
    void setDefaultNetKey(std::string hexText);
    void setDefaultAppKey(std::string hexText);
    void reset();

private:
    mutable std::mutex m_lock;
    std::string m_netKey { kDefaultNetKey };
    std::string m_appKey { kDefaultAppKey };
};
