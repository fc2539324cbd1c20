#pragma once
// JVConfigEncryptUtil: seals the configuration files of the hub's stores.
//
// AES-128-ECB with PKCS#7 padding. The key is derived for every call and
// never stored: the first 16 hex characters of SHA-1("<bundle id><SDK
// device id><salt>"). The salt is a setting of the OEM configuration
// ("configEncryptionSalt", 64 printable ASCII characters) read through
// JVLogSettings' provider; an absent or malformed setting keeps the
// built-in default. Files sealed under one salt, bundle or device cannot be
// opened under another.
//
//   auto sealed = JVConfigEncryptUtil::encryptLocalData(bytesFromString(json));
//   auto plain = JVConfigEncryptUtil::decryptLocalData(*sealed);
//
// Thread-safety: stateless; any thread.

#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

class JVConfigEncryptUtil {
public:
    static constexpr const char* kSaltSetting = "configEncryptionSalt";
    static constexpr const char* kDefaultSalt = "Hm4&Vx7^Qa2#Lt9*Wd6!Ze1%Nr8@Bk3$Gu5(Jc0)Ys7_Pf4=Io2+Ew9 Tn6<Xq1>";

    static std::optional<Bytes> encryptLocalData(const Bytes& data);
    static std::optional<Bytes> decryptLocalData(const Bytes& data);

    // The salt in force: the setting when it is 64 printable ASCII
    // characters, else the default.
    static std::string salt();
    // The 16 ASCII bytes of the key for the current bundle and device.
    static Bytes localKey();
};
