#pragma once
// A real file system that can be filled: a tmpfs of a few hundred
// kilobytes mounted on a fresh folder (as root), so a write meets the
// kernel's own "no space left on device".
//
//   testsupport::SmallDisk disk;
//   if (!disk.mounted()) GTEST_SKIP() << disk.why();
//   disk.fill();            // every byte taken
//   ... a write fails ...
//   disk.makeRoom();        // the filler is gone again
//
// Unmounted (lazily, so an open file never keeps it) when it goes.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <vector>

#include "tests/support/TestSupport.h"

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t kilobytes = 256)
    {
        std::filesystem::create_directories(path());
        std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    std::filesystem::path path() const { return m_dir / "disk"; }

    // Writes a filler until the disk refuses a byte; true when it did.
    bool fill()
    {
        std::FILE* file = std::fopen((path() / ".filler").c_str(), "ab");
        if (!file)
            return false;
        std::vector<char> block(4096, 'x');
        bool full = false;
        for (;;) {
            errno = 0;
            if (std::fwrite(block.data(), 1, block.size(), file) != block.size() || std::fflush(file) != 0) {
                full = errno == ENOSPC;
                break;
            }
        }
        std::fclose(file);
        // The last partial block may have left a few bytes: take them too.
        std::FILE* tail = std::fopen((path() / ".filler-tail").c_str(), "ab");
        if (tail) {
            while (std::fputc('x', tail) != EOF && std::fflush(tail) == 0) { }
            std::fclose(tail);
        }
        return full;
    }

    void makeRoom()
    {
        std::error_code ec;
        std::filesystem::remove(path() / ".filler", ec);
        std::filesystem::remove(path() / ".filler-tail", ec);
    }

private:
    TempDir m_dir;
    bool m_mounted { false };
    std::string m_why;
};

} // namespace testsupport
