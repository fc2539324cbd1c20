/*
 * Turns WAVE bytes into separate float samples for each channel, and such samples back into a
 * 16-bit file. Parsing walks the chunks in file order, remembers the format chunk's fields and
 * converts at the first data chunk, so the format must come first. Reading from a path only loads
 * the bytes and hands them to the parser. Writing builds the whole file in memory before it opens
 * the target.
 */
#include "platform/audio/JVWavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Low byte first whatever the host's own order. The caller must have checked that four bytes exist
// at `at`. Each byte is widened before its shift, so a high top byte cannot shift into an int's
// sign bit.
std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
        | std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t le16(const Bytes& b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void put16(std::string& out, std::uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

} // namespace

std::optional<JVWavFile> JVWavFile::parse(const Bytes& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = le32(bytes, at + 4);
        std::size_t body = at + 8;
        // The loop condition keeps `body` within the buffer, so this subtraction cannot wrap, and
        // every later read stays inside the chunk.
        if (size > bytes.size() - body)
            return std::nullopt;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16)
                return std::nullopt;
            format = le16(bytes, body);
            channels = le16(bytes, body + 2);
            rate = le32(bytes, body + 4);
            bits = le16(bytes, body + 14);
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            bool pcm16 = format == 1 && bits == 16;
            bool float32 = format == 3 && bits == 32;
            if (!haveFormat || channels == 0 || channels > 8 || rate == 0 || (!pcm16 && !float32))
                return std::nullopt;
            std::size_t width = bits / 8;
            // Rounds down to whole frames: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, and
            // the last 2 bytes are ignored.
            std::size_t frames = size / (width * channels);
            JVWavFile wav;
            wav.sampleRate = rate;
            wav.channels.assign(channels, std::vector<float>(frames));
            for (std::size_t f = 0; f < frames; ++f)
                for (std::size_t c = 0; c < channels; ++c) {
                    // Samples are interleaved: frame 3, channel 1 of 16-bit stereo lies (3 * 2 +
                    // 1) * 2 = 14 bytes into the body.
                    std::size_t p = body + (f * channels + c) * width;
                    if (pcm16) {
                        // The signed cast restores negative values: 0x8000 becomes -1.0 and 0x7FFF
                        // about 0.99997.
                        wav.channels[c][f] = float(std::int16_t(le16(bytes, p))) / 32768.0f;
                    } else {
                        std::uint32_t raw = le32(bytes, p);
                        float sample;
                        std::memcpy(&sample, &raw, 4);
                        wav.channels[c][f] = std::isfinite(sample) ? sample : 0.0f;
                    }
                }
            return wav;
        }
        // Chunks start on even offsets, so a 5-byte body is followed by one pad byte that its size
        // leaves out.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<JVWavFile> JVWavFile::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes);
}

bool JVWavFile::write(const std::string& path) const
{
    auto count = std::uint16_t(channels.size());
    if (count == 0 || sampleRate <= 0)
        return false;
    std::uint32_t dataSize = std::uint32_t(frames() * count * 2);
    std::string out = "RIFF";
    // The size after the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the data
    // chunk's header make 36.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, count);
    put32(out, std::uint32_t(sampleRate));
    put32(out, std::uint32_t(sampleRate) * count * 2);
    put16(out, std::uint16_t(count * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    for (std::size_t f = 0; f < frames(); ++f)
        for (const auto& channel : channels) {
            float s = std::clamp(channel[f], -1.0f, 1.0f);
            // Scaling by 32767 keeps 1.0 within 16 bits; -1.0 becomes -32767.
            put16(out, std::uint16_t(std::int16_t(std::lround(s * 32767.0f))));
        }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}
