/*
 * Finds a user folder by scanning user-dirs.dirs for the line of its key, and falls back to a
 * folder under the home directory when no usable line turns up.
 */
#include "platform/foundation/XDGUserDirectory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::filesystem::path home()
{
    const char* h = std::getenv("HOME");
    // An empty HOME counts as unset; both give the root directory.
    return h && *h ? std::filesystem::path(h) : std::filesystem::path("/");
}

std::filesystem::path configFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base = config && *config ? std::filesystem::path(config) : home() / ".config";
    return base / "user-dirs.dirs";
}

} // namespace

std::filesystem::path XDGUserDirectory::path(std::string_view name, std::string_view fallback)
{
    std::ifstream in(configFile());
    std::string key = "XDG_" + std::string(name) + "_DIR=";
    std::string line;
    while (std::getline(in, line)) {
        // The key ends in "=" and must start the line, so comments and indented lines are passed
        // over.
        if (!line.starts_with(key))
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only "$HOME/..." and absolute paths are valid in this file.
        if (value.starts_with("$HOME"))
            return home() / std::filesystem::path(value.substr(5)).relative_path();
        // A relative value is ignored and the scan goes on, so a later valid line can still match.
        if (value.starts_with("/"))
            return value;
    }
    return home() / std::string(fallback);
}
