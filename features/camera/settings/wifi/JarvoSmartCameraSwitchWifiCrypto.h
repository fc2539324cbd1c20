#pragma once
// JarvoSmartCameraSwitchWifiCrypto: the steps that keep a new Wi-Fi
// password out of the clear in a "wifiConnect" request (protocol 801):
//
//   tId  = lower-case hex MD5 of devId + the time in milliseconds (decimal)
//   key  = HMAC-SHA256(key: localKey, text: tId), first 16 bytes
//   iv   = 16 lower-case hex characters of 8 random bytes; its 16 ASCII
//          bytes are the cipher's IV
//   pwd  = Base64(AES-128-CBC, PKCS#7 padding) of the password's UTF-8
//
// Cameras that announce an encryption version other than none, "1" or "2"
// only speak AES-128-ECB (the IV is sent but not used); they get it.
//
// Every step answers nothing rather than a weaker result: no zero IV when
// the random source fails, no request without "pwd" when the cipher fails.
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

class JarvoSmartCameraSwitchWifiCrypto {
public:
    static std::string createTransactionID(const std::string& devId, std::int64_t milliseconds);
    // The time in milliseconds since 1970 from the platform clock.
    static std::int64_t nowMilliseconds();
    static Bytes AES_SecretKey(const std::string& localKey, const std::string& transactionId);
    // The first 16 bytes (AES-128's key) of a longer digest.
    static Bytes clipDataTo128bit(Bytes data);
    // The IV text of the first 8 of at least 8 random bytes; nothing with fewer.
    static std::optional<std::string> AES_IV(const Bytes& random);
    // Whether an announced version gets CBC (none, "1" or "2").
    static bool usesCBC(const std::optional<std::string>& version);
    static std::optional<std::string> aesCryptoPassword(const std::string& password, const Bytes& key,
        const std::string& ivText, const std::optional<std::string>& version);
};
