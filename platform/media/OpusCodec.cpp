#include "platform/media/OpusCodec.h"

#include <opus/opus.h>

const char* const kOpusCodecErrorDomain = "JVOpusCodecErrorDomain";

namespace {

bool supportedRate(int rate)
{
    return rate == 8000 || rate == 16000 || rate == 48000;
}

bool validFrame(int rate, int samples)
{
    // 2.5, 5, 10, 20, 40 and 60 ms.
    for (int tenthsOfMs : { 25, 50, 100, 200, 400, 600 }) {
        if (samples == rate / 10000.0 * tenthsOfMs)
            return true;
    }
    return false;
}

// The most one packet can decode to: 120 ms.
int maxSamples(int rate)
{
    return rate * 120 / 1000;
}

}

OpusPacketEncoder::OpusPacketEncoder(int sampleRate, int channels, int bitrate)
    : m_sampleRate(sampleRate), m_channels(channels)
{
    if (!supportedRate(sampleRate) || channels < 1 || channels > 2)
        return;
    int err = OPUS_OK;
    m_encoder = opus_encoder_create(sampleRate, channels, OPUS_APPLICATION_VOIP, &err);
    if (err != OPUS_OK) {
        m_encoder = nullptr;
        return;
    }
    opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(bitrate));
}

OpusPacketEncoder::~OpusPacketEncoder()
{
    if (m_encoder)
        opus_encoder_destroy(m_encoder);
}

Result<std::vector<uint8_t>> OpusPacketEncoder::encode(const int16_t* pcm, int samplesPerChannel)
{
    if (!m_encoder)
        return makeError(kOpusCodecErrorDomain, ErrorUnsupported,
            "no Opus encoder for " + std::to_string(m_sampleRate) + " Hz, " + std::to_string(m_channels) + " channels");
    if (!pcm || !validFrame(m_sampleRate, samplesPerChannel))
        return makeError(kOpusCodecErrorDomain, ErrorBadFrame,
            "an Opus frame cannot hold " + std::to_string(samplesPerChannel) + " samples at " + std::to_string(m_sampleRate) + " Hz");
    std::vector<uint8_t> packet(1500);
    int bytes = opus_encode(m_encoder, pcm, samplesPerChannel, packet.data(), static_cast<opus_int32>(packet.size()));
    if (bytes < 0)
        return makeError(kOpusCodecErrorDomain, ErrorEncodeFailed, std::string("Opus encoding failed: ") + opus_strerror(bytes));
    packet.resize(bytes);
    return packet;
}

int OpusPacketEncoder::preSkip48k() const
{
    if (!m_encoder)
        return 0;
    opus_int32 lookahead = 0;
    opus_encoder_ctl(m_encoder, OPUS_GET_LOOKAHEAD(&lookahead));
    return lookahead * (48000 / m_sampleRate);
}

OpusPacketDecoder::OpusPacketDecoder(int sampleRate, int channels)
    : m_sampleRate(sampleRate), m_channels(channels)
{
    if (!supportedRate(sampleRate) || channels < 1 || channels > 2)
        return;
    int err = OPUS_OK;
    m_decoder = opus_decoder_create(sampleRate, channels, &err);
    if (err != OPUS_OK)
        m_decoder = nullptr;
}

OpusPacketDecoder::~OpusPacketDecoder()
{
    if (m_decoder)
        opus_decoder_destroy(m_decoder);
}

Result<std::vector<int16_t>> OpusPacketDecoder::decode(const uint8_t* packet, size_t length)
{
    if (!m_decoder)
        return makeError(kOpusCodecErrorDomain, ErrorUnsupported,
            "no Opus decoder for " + std::to_string(m_sampleRate) + " Hz, " + std::to_string(m_channels) + " channels");
    if (!packet || length == 0 || length > 1275 * 3)
        return makeError(kOpusCodecErrorDomain, ErrorBadPacket, "Opus packet of " + std::to_string(length) + " bytes");
    std::vector<int16_t> pcm(static_cast<size_t>(maxSamples(m_sampleRate)) * m_channels);
    int samples = opus_decode(m_decoder, packet, static_cast<opus_int32>(length), pcm.data(), maxSamples(m_sampleRate), 0);
    if (samples < 0)
        return makeError(kOpusCodecErrorDomain, ErrorBadPacket, std::string("Opus decoding failed: ") + opus_strerror(samples));
    pcm.resize(static_cast<size_t>(samples) * m_channels);
    return pcm;
}

Result<std::vector<int16_t>> OpusPacketDecoder::conceal(int samplesPerChannel)
{
    if (!m_decoder)
        return makeError(kOpusCodecErrorDomain, ErrorUnsupported, "no Opus decoder");
    if (!validFrame(m_sampleRate, samplesPerChannel))
        return makeError(kOpusCodecErrorDomain, ErrorBadPacket, "cannot conceal " + std::to_string(samplesPerChannel) + " samples");
    std::vector<int16_t> pcm(static_cast<size_t>(samplesPerChannel) * m_channels);
    int samples = opus_decode(m_decoder, nullptr, 0, pcm.data(), samplesPerChannel, 0);
    if (samples < 0)
        return makeError(kOpusCodecErrorDomain, ErrorBadPacket, std::string("Opus concealment failed: ") + opus_strerror(samples));
    pcm.resize(static_cast<size_t>(samples) * m_channels);
    return pcm;
}
