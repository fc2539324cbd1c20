#pragma once
// AnimatedImage: the frames of an animated GIF, each composited onto the
// canvas as the file's disposal rules say, with how long each one shows.
// The decoding is giflib's; this is the one place that includes it.
//
//   auto gif = AnimatedImage::decodeGIF(bytes);         // Result<...>
//   auto mark = AnimatedImage::animatedImageNamed("Activator.bundle/jv_activator_search_loading");
//   mark->frameAtTime(0.35);
//
// Outside input: a file's canvas is bounded (kMaxPixels per frame and
// kMaxTotalPixels over all frames) so a small file cannot ask for a huge
// bitmap; frames outside the canvas are clipped, out-of-range colour
// indices are transparent, a missing colour map fails the frame's file.
// A delay under 20 ms reads as 100 ms, as browsers show such files. A
// cut file keeps the frames before the one it ends in.
//
// Thread-safety: immutable once made.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

class AnimatedImage {
public:
    static constexpr std::size_t kMaxPixels = 4096 * 4096;
    static constexpr std::size_t kMaxTotalPixels = 64 * 1024 * 1024;
    static constexpr double kDefaultDelay = 0.1;

    static bool isGIF(const Bytes& data);
    static Result<std::shared_ptr<AnimatedImage>> decodeGIF(const Bytes& data, double scale = 1.0);
    // "<name>.gif" (or the name itself when it ends in ".gif") in the
    // image resource folders; null when none decodes.
    static std::shared_ptr<AnimatedImage> animatedImageNamed(std::string_view name);
    static std::shared_ptr<AnimatedImage> animatedImageWithContentsOfFile(const std::filesystem::path& path);
    // A still picture as a one-frame animation.
    static std::shared_ptr<AnimatedImage> withImage(UIImagePtr image);

    std::size_t frameCount() const { return m_frames.size(); }
    const UIImagePtr& frameAt(std::size_t index) const { return m_frames.at(index); }
    double delayAt(std::size_t index) const { return m_delays.at(index); }
    // One pass of all frames, in seconds.
    double duration() const { return m_duration; }
    // 0: for ever (the file's loop count).
    int loopCount() const { return m_loopCount; }
    // The frame showing `seconds` after the start, looping.
    std::size_t frameIndexAtTime(double seconds) const;
    const UIImagePtr& posterImage() const { return m_frames.front(); }
    CGSize size() const { return m_frames.front()->size(); }

private:
    AnimatedImage() = default;
    std::vector<UIImagePtr> m_frames;
    std::vector<double> m_delays;
    double m_duration { 0 };
    int m_loopCount { 0 };
};
