#pragma once
// Pixels of a PNG file read back by another decoder (PIL), for the robot
// map pictures: "r,g,b,a" of each asked pixel, separated by blanks.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sweepertest {

inline std::string pilPixels(const std::filesystem::path& png, const std::vector<std::pair<int, int>>& at)
{
    std::string list;
    for (auto [x, y] : at)
        list += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
    std::string command = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + png.string()
        + "').convert('RGBA'); print(' '.join('%d,%d,%d,%d' % im.getpixel(p) for p in [" + list + "]))\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (::pclose(pipe) != 0)
        return {};
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

inline std::string rgba(std::uint32_t argb)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u,%u,%u,%u", argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24);
    return buf;
}

} // namespace sweepertest
