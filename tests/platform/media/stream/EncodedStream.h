#pragma once
// Camera-like H.264 streams for tests, made by the ffmpeg program with
// libx264 (no B-frames, an IDR every `gop` pictures, 10 pictures a second)
// from its moving test pattern on one thread (the same bytes on any
// machine), and ffmpeg's own decoding of them as planar 4:2:0 pictures,
// which the decoder under test must reproduce.
//
//   auto stream = encoded_stream::encode(dir.path(), 640, 360, 30);
//   ASSERT_TRUE(stream) << "ffmpeg must be installed";
//   stream->units[0]   // the first access unit, Annex B, with SPS and PPS

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace encoded_stream {

using Bytes = std::vector<uint8_t>;

struct Stream {
    std::filesystem::path file; // the raw Annex B stream
    int width { 0 };
    int height { 0 };
    std::vector<Bytes> units;    // one access unit per picture, in order
    std::vector<Bytes> pictures; // ffmpeg's decoding: Y, then U, then V planes
    int64_t timeOf(size_t index) const { return static_cast<int64_t>(index) * 100; }
};

inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline Bytes readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    Bytes bytes(std::filesystem::file_size(file));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Access units split at their delimiters (libx264 writes one first in each),
// independently of the splitter under test.
inline std::vector<Bytes> splitAtDelimiters(const Bytes& data)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 < data.size(); ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 1 && (data[i + 4] & 0x1f) == 9)
            starts.push_back(i);
    }
    std::vector<Bytes> units;
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] : data.size();
        units.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(starts[k]), data.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return units;
}

inline std::optional<Stream> encode(const std::filesystem::path& dir, int width, int height, int frames, int gop = 10,
    const std::string& name = "camera")
{
    Stream stream;
    stream.width = width;
    stream.height = height;
    stream.file = dir / (name + ".h264");
    auto raw = dir / (name + ".yuv");
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=10 -frames:v " + std::to_string(frames)
            + " -c:v libx264 -threads 1 -preset veryfast -bf 0 -g " + std::to_string(gop) + " -keyint_min " + std::to_string(gop)
            + " -sc_threshold 0 -aud 1 -pix_fmt yuv420p -f h264 '" + stream.file.string() + "'"))
        return std::nullopt;
    if (!run("ffmpeg -nostdin -v error -y -i '" + stream.file.string() + "' -f rawvideo -pix_fmt yuv420p '" + raw.string() + "'"))
        return std::nullopt;
    stream.units = splitAtDelimiters(readAll(stream.file));
    Bytes all = readAll(raw);
    size_t pictureBytes = static_cast<size_t>(width) * height * 3 / 2;
    for (size_t at = 0; at + pictureBytes <= all.size(); at += pictureBytes)
        stream.pictures.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + pictureBytes));
    if (stream.units.size() != static_cast<size_t>(frames) || stream.pictures.size() != stream.units.size())
        return std::nullopt;
    return stream;
}

} // namespace encoded_stream
