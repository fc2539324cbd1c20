/*
 * Checks and unpacks a clip in one pass, so a caller gets either a complete list of units in time
 * order or nothing.
 */
#include "sdk/camera/framework/JVCloudClip.h"

#include <algorithm>

namespace {

// Big-endian read without a bounds check: the caller must know that count bytes, at most 8, exist
// from at.
std::uint64_t be(const Bytes& b, std::size_t at, int count)
{
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i)
        v = v << 8 | b[at + std::size_t(i)];
    return v;
}

} // namespace

std::optional<JVCloudClip> JVCloudClip::parse(const Bytes& bytes)
{
    constexpr std::size_t kHeader = 10, kRecord = 13;
    if (bytes.size() < kHeader || bytes[0] != 'J' || bytes[1] != 'V' || bytes[2] != 'C' || bytes[3] != 'S' || bytes[4] != 1)
        return std::nullopt;
    JVCloudClip clip;
    clip.width = int(be(bytes, 5, 2));
    clip.height = int(be(bytes, 7, 2));
    clip.fps = bytes[9];
    std::size_t at = kHeader;
    while (at < bytes.size()) {
        // Comparing with what is left, rather than adding a length to at, cannot overflow, since
        // at does not pass the end.
        if (bytes.size() - at < kRecord)
            return std::nullopt;
        Unit unit;
        unit.timeMs = be(bytes, at, 8);
        unit.width = clip.width;
        unit.height = clip.height;
        unit.audio = (bytes[at + 8] & kAudioFlag) != 0;
        unit.keyFrame = !unit.audio && (bytes[at + 8] & kKeyFrameFlag) != 0;
        std::uint64_t length = be(bytes, at + 9, 4);
        at += kRecord;
        if (length == 0 || length > kMaxUnitBytes || length > bytes.size() - at)
            return std::nullopt;
        unit.data.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
        at += length;
        // Equal times pass, a step back fails. Playback relies on this order to stop at the first
        // unit beyond its range.
        if (!clip.units.empty() && unit.timeMs < clip.units.back().timeMs)
            return std::nullopt;
        clip.units.push_back(std::move(unit));
    }
    if (clip.units.empty())
        return std::nullopt;
    // Sound may come first: it is the first picture, not the first unit, that must be a key frame.
    auto video = std::find_if(clip.units.begin(), clip.units.end(), [](const Unit& u) { return !u.audio; });
    bool sized = clip.width != 0 && clip.height != 0 && clip.fps != 0;
    bool unsized = clip.width == 0 && clip.height == 0 && clip.fps == 0;
    // Pictures need a size and a key frame to start on; sound alone has neither.
    if (video != clip.units.end() ? !sized || !video->keyFrame : !unsized)
        return std::nullopt;
    return clip;
}

bool JVCloudClip::hasVideo() const
{
    return std::any_of(units.begin(), units.end(), [](const Unit& u) { return !u.audio; });
}
