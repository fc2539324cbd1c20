#pragma once
// The pictures UIImage::imageNamed has handed out, by name, while anyone
// still holds them: asking again for a picture in use (a list row set up
// once more) costs one look at its file instead of a search and a decode.
// An entry is trusted only while its file is unchanged and the resource
// folders are the ones it was found in; it keeps no picture alive.
//
// Thread-safety: any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/foundation/FileStamp.h"

class UIImage;

class NamedImageCache {
public:
    static NamedImageCache& shared();

    std::shared_ptr<UIImage> find(const std::string& name, std::uint64_t folders);
    void remember(const std::string& name, const std::filesystem::path& file, std::uint64_t folders,
        const std::shared_ptr<UIImage>& image);

private:
    struct Entry {
        std::weak_ptr<UIImage> image;
        std::filesystem::path file;
        FileStamp stamp;
        std::uint64_t folders { 0 };
    };
    static bool stampOf(const std::filesystem::path& file, FileStamp& out);

    std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_entries;
    std::size_t m_pruneAt { 256 };
};
