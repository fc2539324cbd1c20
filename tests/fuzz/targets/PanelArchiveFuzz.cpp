// Panel bundle archives come from the cloud: the unpacker takes any bytes.
// Whatever it writes stays inside its target folder and is a plain file or
// folder; every name it reports exists there.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/foundation/TarGzArchive.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int panelArchive(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path root = fs::temp_directory_path() / ("jv-fuzz-archive-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "target", ec);
    const fs::path archive = root / "bundle.tar.gz";
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto files = TarGzArchive::extract(archive.string(), (root / "target").string(), 4 * 1024 * 1024);
    // Nothing appears beside the target folder.
    std::size_t besides = 0;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        besides++;
    JV_FUZZ_CHECK(besides == 2);
    for (fs::recursive_directory_iterator it(root / "target", ec), end; !ec && it != end; it.increment(ec)) {
        auto status = it->symlink_status(ec);
        JV_FUZZ_CHECK(fs::is_regular_file(status) || fs::is_directory(status));
    }
    if (files)
        for (const auto& name : *files)
            JV_FUZZ_CHECK(fs::is_regular_file(fs::symlink_status(root / "target" / name, ec)));
    fs::remove_all(root, ec);
    return 0;
}

} // namespace jvfuzz
