#pragma once
// JVSIGMeshVendorFrame: the data-point frames of the maker's vendor model.
// A data frame is 0x01 then one record per data point: id (1 byte), type
// (0 raw, 1 bool, 2 value, 3 string, 4 enum, 5 bitmap), a length byte for
// raw, string and bitmap, then the value. A query frame is 0x01, the count
// and one id byte each. Nodes report with the same records.
//
//   JV_TRY(auto record, JVSIGMeshVendorFrame::encodeRecord(schema, Value(300)));
//   Value dps = JVSIGMeshVendorFrame::decode(payload, schemaArray).dps;
//
// A value that does not fit its field (an id above 255, a text over 255
// bytes, an enum text outside the range, a bitmap over its width, a value
// outside 32 bits) is an error, not a silently cut record. Values decode as
// signed 32-bit integers, so a negative set comes back as itself.
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVSIGMeshVendorFrame {
public:
    static constexpr std::uint8_t kHead = 0x01;
    enum Type : std::uint8_t { Raw = 0, Bool = 1, Integer = 2, String = 3, Enum = 4, Bitmap = 5 };

    // One record; raw values come as Base64 text (no bytes when it does not decode).
    static Result<Bytes> encodeRecord(const JarvoSmartSchemaModel& schema, const Value& value);
    // 0x01, count, ids; an empty list or an id outside 1-255 is an error.
    static Result<Bytes> queryFrame(const std::vector<std::string>& dpIds);

    struct Decoded {
        Value dps = Value(Value::Dictionary {});
        // The records stopped early (truncated record, unknown type).
        bool cutShort { false };
    };
    // A whole status payload (head included). Nothing for a payload shorter
    // than 3 bytes or with another head. Enum indexes read the schema's
    // range; raw is lower-case hex, or the unpacked text of a scene or music
    // point.
    static std::optional<Decoded> decode(const Bytes& payload, const std::vector<JarvoSmartSchemaModel>& schema);
};
