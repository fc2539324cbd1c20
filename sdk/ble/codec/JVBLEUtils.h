#pragma once
// JVBLEUtils: the text forms the Bluetooth kits pass bytes and numbers in:
// hex, binary digits, dotted versions, the 62-letter code of device ids,
// and a CRC-32, an MD5 and a random text. Hex is read two digits a byte,
// most significant first. Outside input gives a result or nothing, never a
// read past the end.
//
//   JVBLEUtils::hexStrToBCDCode("0100");            // "1.0"
//   JVBLEUtils::versionStringToHexString("1.300");  // "0000112c"
//
// Thread-safety: pure (generateTradeNO draws from a strong source).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

class JVBLEUtils {
public:
    static std::string hexStrToBCDCode(const std::string& hex);
    static std::optional<std::string> versionStringToHexString(const std::string& version);
    static std::string hexStringFromString(const std::string& text);
    // Up to the first zero byte; nothing for bytes that are not UTF-8.
    static std::optional<std::string> stringFromHexString(const std::string& hex);
    static std::string numberWithHexString(const std::string& hex);
    static std::string getBinaryByHex(const std::string& hex);
    static std::string getHexByBinary(const std::string& binary);
    static std::string getCustomPariseByBinary(const std::string& binary);
    static std::string getHexByCustomParise(const std::string& text);
    static std::int64_t getDecimalByBinary(const std::string& binary);
    static std::string convertBinaryFromDecimal(std::int64_t value);
    static std::string ToHex(std::uint32_t value);
    static std::string dataTransfromBigOrSmall(const std::string& hex);
    static std::optional<std::string> addZero(const std::string& text, int length, bool front);
    static std::optional<std::string> addZeroToFront(const std::string& text, int length) { return addZero(text, length, true); }
    static std::optional<std::string> addZeroToBack(const std::string& text, int length) { return addZero(text, length, false); }
    static std::int32_t crc32(const Bytes& data);
    static std::string md5WithData(const Bytes& data);
    // Characters of 0-9 and A-T. Each call draws afresh, so two calls in one
    // second do not repeat (the devices read only the characters).
    static std::string generateTradeNO(int count);
    static bool containVisiableString(const std::string& text);
    static std::string jvHexString(const std::string& text);
};
