#pragma once
// What tells one version of a file from another without reading it: a
// write in place changes its size or times, a replacement its inode.

#include <sys/stat.h>

#include <cstdint>
#include <string>

struct FileStamp {
    bool exists { false };
    dev_t dev { 0 };
    ino_t ino { 0 };
    off_t size { 0 };
    std::int64_t mtimeNs { 0 };
    std::int64_t ctimeNs { 0 };
    bool isRegular { false };
    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const struct stat& st)
    {
        FileStamp s;
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        s.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
        s.isRegular = S_ISREG(st.st_mode);
        return s;
    }

    // A missing file reads as a stamp that does not exist.
    static FileStamp ofPath(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? of(st) : FileStamp {};
    }
};
