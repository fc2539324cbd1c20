#pragma once
// AVURLAsset: what a media file says of itself before it plays: its length
// and the nominal frame rate of its first video track (0 when it has
// none), as the album's video page seeks by frames.
//
//   auto asset = AVURLAsset::assetWithPath(path);   // nullopt: not a media file
//   std::int32_t timescale = std::int32_t(asset->nominalFrameRate);
//
// Any container libavformat reads.
//
// Thread-safety: stateless; any thread.

#include <filesystem>
#include <optional>

struct AVURLAsset {
    double durationSeconds { 0 };
    float nominalFrameRate { 0 };

    static std::optional<AVURLAsset> assetWithPath(const std::filesystem::path& file);
};
