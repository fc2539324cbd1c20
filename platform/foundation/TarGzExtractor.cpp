/*
 * Walks the archive's entries in order, checks each name against the root folder, and creates
 * folders or writes files beneath it. The folder is created when missing, and an existing file at
 * an entry's path is overwritten. The first refused entry, failed open or write, or broken read
 * ends the walk with a numbered error.
 */
#include "platform/foundation/TarGzExtractor.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDomain = "TarGzExtractor";

bool staysInside(const fs::path& root, const std::string& name)
{
    // Normalising folds "a/../b" to "b", which is accepted, and "a/../../b" to "../b", which is
    // not.
    fs::path relative = fs::path(name).lexically_normal();
    if (relative.is_absolute() || relative.empty())
        return false;
    // In a normalised relative path any remaining ".." stands at the front, so the first piece is
    // enough to look at.
    auto first = *relative.begin();
    return first != ".." && (root / relative).lexically_normal().string().starts_with(root.string());
}

} // namespace

Status TarGzExtractor::extract(const std::string& archivePath, const std::string& folder)
{
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK)
        return std::unexpected(NSError(kDomain, 1, std::string("cannot open the archive: ") + archive_error_string(reader.get())));
    std::error_code ec;
    // Made absolute and normal so that the prefix comparison in staysInside() sees both paths in
    // the same form.
    fs::path root = fs::absolute(folder).lexically_normal();
    fs::create_directories(root, ec);
    archive_entry* entry = nullptr;
    int status;
    // Any other status, a warning included, leaves the loop and fails below unless it marks the
    // end of the archive.
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
        auto type = archive_entry_filetype(entry);
        if (!staysInside(root, name))
            return std::unexpected(NSError(kDomain, 2, "an entry leaves the folder: " + name));
        fs::path target = (root / fs::path(name)).lexically_normal();
        if (type == AE_IFDIR) {
            fs::create_directories(target, ec);
            continue;
        }
        if (type != AE_IFREG)
            // Links and devices have no place in a bundle.
            return std::unexpected(NSError(kDomain, 3, "an entry is not a file or folder: " + name));
        // The result is not tested here: if the parent is missing, fopen fails next and reports
        // it.
        fs::create_directories(target.parent_path(), ec);
        std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(target.c_str(), "wb"), &std::fclose);
        if (!out)
            return std::unexpected(NSError(kDomain, 4, "cannot write " + target.string()));
        const void* block;
        size_t size;
        la_int64_t offset;
        int r;
        // libarchive lends each block only until the next read, so it is written at once.
        while ((r = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK)
            if (std::fwrite(block, 1, size, out.get()) != size)
                return std::unexpected(NSError(kDomain, 4, "cannot write " + target.string()));
        // Here the end mark means the end of this entry's data; after the outer loop it means the
        // end of the archive.
        if (r != ARCHIVE_EOF)
            return std::unexpected(NSError(kDomain, 5, std::string("broken archive: ") + archive_error_string(reader.get())));
    }
    if (status != ARCHIVE_EOF)
        return std::unexpected(NSError(kDomain, 5, std::string("broken archive: ") + archive_error_string(reader.get())));
    return {};
}
