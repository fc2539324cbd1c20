#pragma once
// JVWavFile: reads and writes RIFF WAVE files of 16-bit integer or 32-bit
// float PCM, as float samples per channel. The file source plays them; tests
// write the tones they feed it.
//
//   auto wav = JVWavFile::read("/tmp/a440.wav");
//   if (wav) use(wav->channels[0], wav->sampleRate);
//
// Thread-safety: stateless; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

struct JVWavFile {
    double sampleRate { 0 };
    // One vector of samples per channel, all the same length.
    std::vector<std::vector<float>> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }

    // nullopt for anything but a well-formed PCM16 or float32 file.
    static std::optional<JVWavFile> parse(const Bytes& bytes);
    static std::optional<JVWavFile> read(const std::string& path);
    // 16-bit PCM; false when the file cannot be written.
    bool write(const std::string& path) const;
};
