#pragma once
// JVBLELocalEncryption: small Bluetooth state kept in the SDK's user
// defaults, sealed (JV-SEAL-1, docs/protocols.md 1.1) under a random key of
// the installation that lives in the keychain stand-in, never a key built
// into the program; the defaults key is bound into the seal, so a value
// copied under another key does not open.
//
//   JVBLELocalEncryption::saveLocalEncryptionUserDefalutData(dict, "ble_dev_cache");
//   Value d = JVBLELocalEncryption::getLocalEncryptionUserDefalutData("ble_dev_cache");  // nil: nothing usable
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <string>

#include "platform/foundation/JVLoginKeychain.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Value.h"

class JVBLELocalEncryption {
public:
    // False when the value is not a dictionary or nothing could be stored.
    static bool saveLocalEncryptionUserDefalutData(const Value& dictionary, const std::string& key);
    // A dictionary, or nil when nothing is stored or it does not open.
    static Value getLocalEncryptionUserDefalutData(const std::string& key);
    static bool saveLocalEncryptionUserDefalutDouble(double value, const std::string& key);
    // 0 when nothing usable is stored.
    static double getLocalEncryptionUserDefalutDouble(const std::string& key);

    // Tests point the store at their own defaults and keychain; nullptr
    // puts back the program's own.
    static void setStores(std::shared_ptr<NSUserDefaults> defaults, std::shared_ptr<JVLoginKeychain> keychain);
};
