#pragma once
// Runs an outside tool (the reference implementations the sweeper tests
// compare against: Debian's python3 with botocore and lz4, the lz4 and
// openssl commands) with bytes on its standard input, and gives back what
// it wrote. nullopt when it could not run or failed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace sweepertest {

inline std::optional<Bytes> runTool(const std::string& command, const Bytes& input)
{
    auto folder = std::filesystem::temp_directory_path()
        / ("sweeper-tool-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    auto in = folder / "in";
    {
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    }
    std::string line = command + " < '" + in.string() + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    std::optional<Bytes> out;
    if (pipe) {
        Bytes read;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            read.insert(read.end(), buffer, buffer + n);
        if (::pclose(pipe) == 0)
            out = std::move(read);
    }
    std::filesystem::remove_all(folder);
    return out;
}

inline std::optional<std::string> runToolText(const std::string& command, const std::string& input)
{
    auto out = runTool(command, Bytes(input.begin(), input.end()));
    if (!out)
        return std::nullopt;
    std::string text(out->begin(), out->end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Debian's interpreter, which holds python3-botocore and python3-lz4.
inline constexpr const char* kPython = "/usr/bin/python3";

} // namespace sweepertest
