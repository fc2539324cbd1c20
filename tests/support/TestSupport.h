#pragma once
// Shared test helpers: a fresh temporary folder per test and the source tree.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// A new empty folder under the system's temporary folder, removed when the
// object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// A loopback port that takes connections and never says a word: a load to
// it stays under way until its own time-out (an unreachable server that a
// test can count on, unlike a made-up name). Closed when it goes.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::uint16_t port() const { return m_port; }
    // "https://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path = "") const;

private:
    int m_fd { -1 };
    std::uint16_t m_port { 0 };
};

// The repository root (for fixtures and the default bundle).
std::filesystem::path sourceDir();
// A program of this build by its path in the build tree: the test programs
// name their helper programs relatively ("tools/camsim/camsim"), so their
// own objects are the same in every clone and the compiler cache reuses them.
std::filesystem::path builtProgram(const std::string& relative);

// Writes `content` to `path`, creating parent folders.
void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

} // namespace testsupport
