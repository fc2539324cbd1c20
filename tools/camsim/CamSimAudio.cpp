/*
 * Makes the camera's microphone sound and finds clicks in the talk sound it is sent, both through
 * Opus. hear carries its quiet count and pending onset from one call to the next, so packets must
 * come in order for a click to be found across their border.
 */
#include "tools/camsim/CamSimAudio.h"

#include <cmath>
#include <cstdlib>
#include <opus/opus.h>

CamSimAudio::CamSimAudio()
{
    int error = 0;
    m_encoder = opus_encoder_create(kRate, 1, OPUS_APPLICATION_VOIP, &error);
    m_decoder = opus_decoder_create(kRate, 1, &error);
}

CamSimAudio::~CamSimAudio()
{
    if (m_encoder)
        opus_encoder_destroy(m_encoder);
    if (m_decoder)
        opus_decoder_destroy(m_decoder);
}

std::vector<std::uint8_t> CamSimAudio::microphonePacket(std::uint64_t timeMs)
{
    std::int16_t pcm[kFrameSamples];
    for (int i = 0; i < kFrameSamples; ++i) {
        std::uint64_t sampleMs = timeMs + std::uint64_t(i) * 1000 / kRate;
        bool tone = sampleMs % 1000 < 100;
        // The phase comes from the stream's time, so the tone runs on smoothly from packet to
        // packet.
        double t = double(timeMs % 1000) / 1000.0 + double(i) / kRate;
        pcm[i] = tone ? std::int16_t(12000 * std::sin(2 * M_PI * 1000 * t)) : 0;
    }
    std::vector<std::uint8_t> out(400);
    int size = m_encoder ? opus_encode(m_encoder, pcm, kFrameSamples, out.data(), int(out.size())) : -1;
    // Empty when there is no encoder or it failed.
    out.resize(size > 0 ? std::size_t(size) : 0);
    return out;
}

std::optional<std::vector<std::uint64_t>> CamSimAudio::hear(std::uint64_t timeMs, const std::uint8_t* packet,
    std::size_t size)
{
    // opus_decode would take an empty packet as a lost one and make up sound for it.
    if (!m_decoder || size == 0 || size > 1275)
        return std::nullopt;
    std::int16_t pcm[5760];
    int samples = opus_decode(m_decoder, packet, opus_int32(size), pcm, 5760, 0);
    if (samples <= 0)
        return std::nullopt;
    std::vector<std::uint64_t> clicks;
    for (int i = 0; i < samples; ++i) {
        int level = std::abs(int(pcm[i]));
        bool loud = level >= 2000;
        if (!loud) {
            ++m_quietSamples;
        } else {
            if (m_quietSamples >= kRate / 20)
                m_sinceOnset = 0; // sound after a long quiet: its rise starts here
            m_quietSamples = 0;
        }
        // A click reaches 8,000 within 4 ms of its onset, zero crossings and all.
        if (m_sinceOnset >= 0 && loud && level > 8000) {
            // The onset may lie in the packet before: with i = 10 and m_sinceOnset = 26 the click
            // is 1 ms before timeMs, hence the signed sums.
            clicks.push_back(std::uint64_t(std::int64_t(timeMs) + (std::int64_t(i) - m_sinceOnset) * 1000 / kRate));
            m_sinceOnset = -1;
        } else if (m_sinceOnset >= 0 && ++m_sinceOnset > kRate / 250) {
            m_sinceOnset = -1;
        }
    }
    return clicks;
}
