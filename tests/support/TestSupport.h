#pragma once
// Shared test helpers: a fresh temporary folder per test and the source tree.

#include <filesystem>
#include <functional>
#include <string>

class ManualClock;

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

// The repository root (for fixtures and the default bundle).
std::filesystem::path sourceDir();

// Runs the main queue until `done()` holds, for at most `seconds` of real
// time, moving `clock` on by `step` between short real waits, but only
// while no URL load is under way: a time-out on the clock then never races
// an answer still on its way. For waits on animations or timers that also
// need real answers (the cloud, a broker).
bool waitMovingClock(ManualClock& clock, const std::function<bool()>& done, double step = 0.05, double seconds = 30.0);

// Writes `content` to `path`, creating parent folders.
void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

} // namespace testsupport
