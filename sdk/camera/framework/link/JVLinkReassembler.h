#pragma once
// JVLinkReassembler: video fragments back into access units. A frame is
// handed out once all its fragments are in. Frames are only handed out in
// order: when a later frame completes, earlier incomplete ones are given
// up, and after any loss nothing is handed out until the next key frame,
// so a decoder never sees a frame whose references are missing (no torn
// pictures). needsKeyFrame() then tells the session to ask for one.
//
// Thread-safety: none.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "sdk/camera/framework/link/JVLinkMessages.h"

class JVLinkReassembler {
public:
    struct Frame {
        std::uint32_t number { 0 };
        std::uint64_t timeMs { 0 };
        bool keyFrame { false };
        bool playback { false };
        Bytes data; // Annex B
    };
    // At most this many frames are held while their fragments come.
    static constexpr std::size_t kMaxPending = 16;
    // Largest access unit taken (a 1080p key frame fits with room).
    static constexpr std::size_t kMaxFrameBytes = 4 * 1024 * 1024;

    // Complete frames this fragment finishes, in order.
    std::vector<Frame> add(const JVLinkVideoFragment& fragment);
    bool needsKeyFrame() const { return m_waitingForKey; }
    std::size_t droppedFrames() const { return m_dropped; }
    // Forget everything (a new stream starts).
    void reset();

private:
    struct Pending {
        std::uint64_t timeMs { 0 };
        std::uint8_t flags { 0 };
        std::uint16_t count { 0 };
        std::uint16_t received { 0 };
        std::size_t bytes { 0 };
        std::vector<std::optional<Bytes>> parts;
    };
    void giveUpBefore(std::uint32_t frame);

    std::map<std::uint32_t, Pending> m_pending;
    std::optional<std::uint32_t> m_lastDelivered;
    bool m_waitingForKey { true };
    std::size_t m_dropped { 0 };
};
