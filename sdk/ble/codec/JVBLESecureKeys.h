#pragma once
// The secure family's key schedule and pair request, and the registration
// keys the activation sends the cloud. The MD5-derived keys are what the
// devices compute on their side; they stay as they are (docs/protocols.md
// 43.3). Keys are 32 lower-case hex digits standing for 16 key bytes.
//
//   std::string k2 = JVBLESecureKeys::key2(k1, srand);
//   int kind = JVBLESecureKeys::kindForCommand(cmd, bond, encryptType);
//   auto payload = JVBLESecureKeys::pairRequest(pv, pwd, devId, uuid);
//
// Nothing here is logged, and nothing is kept: callers hold the results in
// the device's session only.
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

class JVBLESecureKeys {
public:
    // secretKeyEncrypyMD5: MD5 of the bytes a hex text stands for (lenient
    // hex: other characters skipped), as lower-case hex.
    static std::string derive(const std::string& hex);
    // Key 1 of a device that does not register keys: MD5 of its auth key's bytes.
    static std::string key1FromAuthKey(const std::string& authKeyHex) { return derive(authKeyHex); }
    static std::string key2(const std::string& key1, const std::string& srandHex) { return derive(key1 + srandHex); }
    // MD5 of the password's UTF-8 bytes.
    static std::string key4(const std::string& password);
    // MD5 of the password's bytes followed by the device random's.
    static std::string sessionKey(const std::string& password, const std::string& srandHex);
    // The kind the app seals a command under (0 plain .. 5 session).
    static int kindForCommand(std::uint16_t command, bool bond, int encryptType);

    // handlePairingUUID: a 20-character id in the 62-letter alphabet packs
    // 6 bits a character and ends in 0xFF; any other id goes as its bytes.
    static Bytes pairingUUID(const std::string& uuid);
    // handlePairRequestDataWithPV: nothing for an empty version or uuid;
    // version 3 or later adds the device id and fills to 44 bytes.
    static std::optional<Bytes> pairRequest(const std::string& pv, const std::string& password,
        const std::string& devId, const std::string& uuid);

    // The registration key of a secure device: its auth key when it
    // registers keys, else digits 8..23 of key 1.
    static std::string secureRegistrationKey(const std::string& authKeyHex, bool supportsRegisterKey);
    // The base family's: digits 8..23 of the MD5 of the auth key's text.
    static std::string baseRegistrationKey(const std::string& authKeyText);

    // A dotted version as a number to compare ("3.3" -> 3.3, "" -> 0).
    static double versionNumber(const std::string& dotted);
    // 16 key bytes of a key text; nothing unless it is 32 hex digits.
    static std::optional<Bytes> keyBytes(const std::string& keyHex);
};
