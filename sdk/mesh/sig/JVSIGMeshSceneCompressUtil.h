#pragma once
// JVSIGMeshSceneCompressUtil: the light's "scene_data" and "music_data"
// points are hex texts too long for one vendor record; nodes take them
// packed to 4 bytes per colour unit (2 header bytes first for a scene).
// Only the first unit's timing and change mode survive packing; hue keeps
// 9 bits, the other values 10.
//
//   auto packed = JVSIGMeshSceneCompressUtil::compressScene("0132320101680...");
//   auto text = JVSIGMeshSceneCompressUtil::decompressScene(*packed);
//
// Input outside the formats (a scene shorter than 8 hex digits, music
// shorter than 13, packed music under 4 bytes, text that is not hex) gives
// nothing.
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

class JVSIGMeshSceneCompressUtil {
public:
    static std::optional<Bytes> compressScene(std::string_view sceneHex);
    static std::optional<std::string> decompressScene(const Bytes& packed);
    static std::optional<Bytes> compressMusic(std::string_view musicHex);
    static std::optional<std::string> decompressMusic(const Bytes& packed);
};
