// What the camera media benchmarks share: an H.264 stream encoded by the
// ffmpeg program with libx264 (no B-frames, as cameras send), split into
// access units at the delimiters libx264 writes. Header-only.

#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace camerastreams {

using Bytes = std::vector<uint8_t>;

struct Stream {
    std::filesystem::path file;      // Annex B
    std::filesystem::path container; // the same units in MP4, for players that want one
    std::vector<Bytes> units;
};

inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::optional<Stream> encode(const std::filesystem::path& file, int width, int height, int frames)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=15 -frames:v " + std::to_string(frames)
            + " -c:v libx264 -preset veryfast -bf 0 -g 30 -aud 1 -pix_fmt yuv420p -f h264 '" + file.string() + "'"))
        return std::nullopt;
    auto container = std::filesystem::path(file).replace_extension(".mp4");
    if (!run("ffmpeg -nostdin -v error -y -i '" + file.string() + "' -c copy '" + container.string() + "'"))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    Bytes data(std::filesystem::file_size(file));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    Stream stream { file, container, {} };
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 < data.size(); ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 1 && (data[i + 4] & 0x1f) == 9)
            starts.push_back(i);
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] : data.size();
        stream.units.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(starts[k]), data.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return stream;
}

} // namespace camerastreams
