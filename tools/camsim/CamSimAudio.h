#pragma once
// CamSimAudio: the camera's microphone and speaker. The microphone hears a
// 1 kHz tone for the first 100 ms of every second (of the stream's time),
// sent as 20 ms Opus packets at 16 kHz mono; the speaker decodes the app's
// talk packets and notes each click it hears (a sound that rises above
// 8,000 within 4 ms after at least 50 ms below 2,000) with the time it rose.

#include <cstdint>
#include <optional>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

class CamSimAudio {
public:
    static constexpr int kRate = 16000;
    static constexpr int kFrameSamples = 320; // 20 ms

    CamSimAudio();
    ~CamSimAudio();
    CamSimAudio(const CamSimAudio&) = delete;
    CamSimAudio& operator=(const CamSimAudio&) = delete;

    // The Opus packet of the 20 ms starting at `timeMs`.
    std::vector<std::uint8_t> microphonePacket(std::uint64_t timeMs);
    // Clicks in one talk packet, as ms since 1970 (packet time + offset);
    // nothing when the packet does not decode.
    std::optional<std::vector<std::uint64_t>> hear(std::uint64_t timeMs, const std::uint8_t* packet, std::size_t size);

private:
    OpusEncoder* m_encoder { nullptr };
    OpusDecoder* m_decoder { nullptr };
    int m_quietSamples { kRate };
    // Samples since a sound rose out of a long quiet; -1: none pending.
    int m_sinceOnset { -1 };
};
