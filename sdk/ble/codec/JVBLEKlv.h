#pragma once
// KLV: data points on the radio, one record each:
// [dp id u8][type u8][length u16 BE][value]. Types: 0 raw (bytes), 1 bool
// (1 byte, 0 or 1), 2 value (4 bytes BE, signed), 3 string (UTF-8), 4 enum
// (its text, UTF-8), 5 bitmap (1, 2 or 4 bytes BE). docs/protocols.md 26.5.
//
//   Result<Bytes> b = JVBLEKlv::encode(dps, schemaTypes);  // {"1": true} + {"1": "bool"}
//   Result<Value> d = JVBLEKlv::decode(b.value());          // {"1": true}
//
// Data points travel as a dictionary of decimal id texts; raw values are hex
// texts, as the cloud's data points carry them.
//
// Thread-safety: pure.

#include <cstdint>
#include <map>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

namespace JVBLEKlvType {
inline constexpr std::uint8_t Raw = 0;
inline constexpr std::uint8_t Bool = 1;
inline constexpr std::uint8_t Number = 2;
inline constexpr std::uint8_t String = 3;
inline constexpr std::uint8_t Enum = 4;
inline constexpr std::uint8_t Bitmap = 5;
}

class JVBLEKlv {
public:
    static constexpr const char* kErrorDomain = "JVBLEKlvErrorDomain";

    // dp id text -> schema type ("bool", "value", "string", "enum", "bitmap", "raw").
    using SchemaTypes = std::map<std::string, std::string>;

    // Fails for an id outside 1..255, a point without a schema type, or a
    // value that does not fit its type.
    static Result<Bytes> encode(const Value& dps, const SchemaTypes& types);
    // Fails for a record cut short, an unknown type or a length its type
    // does not allow.
    static Result<Value> decode(const Bytes& data);
};
