// A node's vendor status comes from any device of the mesh. Decoding must
// stop cleanly at any byte, and every point that comes out must be one the
// schema could hold: a bool, a signed 32-bit value, a range text, or text.
// Whatever a value or bool record decodes to must encode back to itself.

#include <limits>

#include "sdk/mesh/sig/JVSIGMeshSceneCompressUtil.h"
#include "sdk/mesh/sig/JVSIGMeshVendorFrame.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace vendorfuzz {

std::vector<JarvoSmartSchemaModel> schema()
{
    auto entry = [](std::string id, std::string code, std::string type, std::string kind) {
        JarvoSmartSchemaModel s;
        s.dpId = std::move(id);
        s.code = std::move(code);
        s.type = std::move(type);
        s.property.type = std::move(kind);
        s.property.maxlen = 32;
        return s;
    };
    auto mode = entry("2", "work_mode", "obj", "enum");
    mode.property.range = { "white", "colour", "scene" };
    return { entry("1", "switch_led", "obj", "bool"), mode, entry("3", "bright_value", "obj", "value"),
        entry("6", "scene_data", "obj", "string"), entry("7", "music_data", "obj", "string"),
        entry("8", "name", "obj", "string"), entry("9", "flags", "obj", "bitmap") };
}

}

int sigmeshVendorFrame(const std::uint8_t* data, std::size_t size)
{
    static const auto schema = vendorfuzz::schema();
    Bytes payload(data, data + size);
    auto decoded = JVSIGMeshVendorFrame::decode(payload, schema);
    if (!decoded) {
        JV_FUZZ_CHECK(size < 3 || data[0] != JVSIGMeshVendorFrame::kHead);
        return 0;
    }
    for (const auto& [dpId, value] : decoded->dps.dictionaryValue()) {
        JV_FUZZ_CHECK(value.isBool() || value.isInteger() || value.isString());
        for (const auto& entry : schema) {
            // A record's own wire type can differ from the schema's; only a
            // value of the schema's own type must come back unchanged (a
            // four-byte bitmap record under a value point can exceed 32
            // signed bits).
            bool int32 = value.isInteger() && value.intValue() >= std::numeric_limits<std::int32_t>::min()
                && value.intValue() <= std::numeric_limits<std::int32_t>::max();
            if (entry.dpId != dpId
                || !((value.isBool() && entry.property.type == "bool") || (int32 && entry.property.type == "value")))
                continue;
            auto record = JVSIGMeshVendorFrame::encodeRecord(entry, value);
            JV_FUZZ_CHECK(record.has_value());
            Bytes again { JVSIGMeshVendorFrame::kHead };
            again.insert(again.end(), record->begin(), record->end());
            auto back = JVSIGMeshVendorFrame::decode(again, schema);
            JV_FUZZ_CHECK(back && back->dps[dpId] == value);
        }
    }
    return 0;
}

// Packed scene and music bytes from a node: unpacking then packing again
// keeps every unit, and music comes back bit for bit.
int sigmeshSceneUnpack(const std::uint8_t* data, std::size_t size)
{
    Bytes packed(data, data + size);
    if (auto scene = JVSIGMeshSceneCompressUtil::decompressScene(packed)) {
        JV_FUZZ_CHECK(size >= 2);
        auto again = JVSIGMeshSceneCompressUtil::compressScene(*scene);
        // Units whose fields do not fit their packed bits are not round trips.
        if (again && scene->size() >= 8)
            JV_FUZZ_CHECK(again->size() == 2 + (size - 2) / 4 * 4);
    }
    if (auto music = JVSIGMeshSceneCompressUtil::decompressMusic(packed)) {
        JV_FUZZ_CHECK(size >= 4 && music->size() == 21);
        auto again = JVSIGMeshSceneCompressUtil::compressMusic(*music);
        // Bits 5-4 of the first byte carry nothing.
        Bytes kept(packed.begin(), packed.begin() + 4);
        kept[0] &= 0xCF;
        JV_FUZZ_CHECK(again && *again == kept);
    }
    return 0;
}

}
