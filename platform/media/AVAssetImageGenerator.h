#pragma once
// AVAssetImageGenerator: one picture of a video file at a time, as the
// album's thumbnails need it: the first frame shown at or after the time,
// in the encoded pixels' full size, turned by the track's display matrix
// (a phone's portrait recording stands upright). Nothing is written.
//
//   auto image = AVAssetImageGenerator::copyImageAtTime(path, 0);
//
// Any container and codec libavformat and libavcodec read; a file that
// holds no video, or whose frames do not decode, is an error.
//
// Thread-safety: stateless; any thread.

#include <filesystem>

#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

inline constexpr const char* AVAssetImageGeneratorErrorDomain = "AVAssetImageGeneratorErrorDomain";

class AVAssetImageGenerator {
public:
    enum Error { ErrorCannotOpen = 1, ErrorNoVideo = 2, ErrorCannotDecode = 3 };
    static Result<UIImagePtr> copyImageAtTime(const std::filesystem::path& file, double seconds);
};
