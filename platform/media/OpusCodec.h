#pragma once
// Opus audio for camera talk-back and recordings: 16-bit PCM at 8, 16 or
// 48 kHz, mono (stereo accepted), through libopus.
//
//   OpusPacketEncoder encoder(16000, 1);
//   auto packet = encoder.encode(pcm, 320);        // one 20 ms frame
//   OpusPacketDecoder decoder(16000, 1);
//   auto samples = decoder.decode(packet->data(), packet->size());
//
// Frames must be 2.5, 5, 10, 20, 40 or 60 ms long. Nothing throws: a bad
// rate, frame size or packet gives an error.
//
// Thread-safety: one thread at a time per coder.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foundation/NSError.h"

extern const char* const kOpusCodecErrorDomain;

struct OpusEncoder;
struct OpusDecoder;

class OpusPacketEncoder {
public:
    enum ErrorCode { ErrorUnsupported = 1, ErrorBadFrame = 2, ErrorEncodeFailed = 3 };

    OpusPacketEncoder(int sampleRate, int channels, int bitrate = 24000);
    ~OpusPacketEncoder();
    OpusPacketEncoder(const OpusPacketEncoder&) = delete;
    OpusPacketEncoder& operator=(const OpusPacketEncoder&) = delete;

    // False when the rate or channel count was refused.
    bool isValid() const { return m_encoder != nullptr; }
    // `samplesPerChannel` interleaved samples per channel make one packet.
    Result<std::vector<uint8_t>> encode(const int16_t* pcm, int samplesPerChannel);
    // Samples the decoder should discard at the start (the encoder's delay),
    // at 48 kHz as an Opus stream header counts them.
    int preSkip48k() const;
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }

private:
    OpusEncoder* m_encoder { nullptr };
    int m_sampleRate;
    int m_channels;
};

class OpusPacketDecoder {
public:
    enum ErrorCode { ErrorUnsupported = 1, ErrorBadPacket = 2 };

    OpusPacketDecoder(int sampleRate, int channels);
    ~OpusPacketDecoder();
    OpusPacketDecoder(const OpusPacketDecoder&) = delete;
    OpusPacketDecoder& operator=(const OpusPacketDecoder&) = delete;

    bool isValid() const { return m_decoder != nullptr; }
    // Interleaved PCM of one packet.
    Result<std::vector<int16_t>> decode(const uint8_t* packet, size_t length);
    // Fills one lost packet's worth (`samplesPerChannel`) by concealment.
    Result<std::vector<int16_t>> conceal(int samplesPerChannel);
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }

private:
    OpusDecoder* m_decoder { nullptr };
    int m_sampleRate;
    int m_channels;
};
