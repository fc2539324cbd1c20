/*
 * Unpacks an archive in one pass over libarchive's entries, writing each file as its data is read.
 * An entry is counted, its name normalised, and its kind and uniqueness checked before anything is
 * created for it; the size limit is then applied block by block while its data arrives. The first
 * problem ends the pass with an error whose code tells a bad archive, a refused entry, a limit and
 * a failed write apart.
 */
#include "platform/foundation/TarGzArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/foundation/NSFileManager.h"

namespace {

NSError archiveError(int code, const std::string& message)
{
    return NSError(TarGzArchive::kErrorDomain, code, message);
}

// A write the disk refused for want of room is said as the file calls say it.
NSError writeError(const std::string& message, int err)
{
    // An err of 0, when the failing step set none, falls through to the general write error.
    if (err == ENOSPC || err == EDQUOT)
        return NSError(NSFileManager::kErrorDomain, NSFileManager::kFileWriteOutOfSpaceError, message + ": no space left");
    return archiveError(TarGzArchive::WriteFailed, message);
}

std::string readerError(archive* a, const char* fallback)
{
    // libarchive gives null when it recorded no message, and a std::string must not be built from
    // null.
    const char* text = archive_error_string(a);
    return text ? text : fallback;
}

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

} // namespace

// Splits at each '/' and joins the pieces worth keeping: "./a//b/" becomes "a/b". A ".." is
// refused wherever it stands, even in "a/../b", which would stay inside.
std::optional<std::string> TarGzArchive::normalisedEntryName(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return std::nullopt;
    std::string out;
    std::size_t start = 0;
    // The last piece ends at name.size(), which sets start one past it and stops the loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos)
            return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty())
                out += '/';
            out += part;
        }
        start = end + 1;
    }
    // A name such as "./" has no piece left to write under.
    if (out.empty())
        return std::nullopt;
    return out;
}

Result<std::vector<std::string>> TarGzArchive::extract(const std::string& archivePath,
    const std::string& targetDirectory, std::uint64_t sizeLimit, std::size_t entryLimit)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(targetDirectory, ec))
        return std::unexpected(archiveError(WriteFailed, "no target folder"));

    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_gnutar(reader.get());
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK)
        return std::unexpected(archiveError(NotAnArchive, readerError(reader.get(), "cannot open")));

    std::vector<std::string> files;
    std::set<std::string> seen;
    std::uint64_t written = 0;
    std::size_t entries = 0;
    const fs::path root(targetDirectory);
    archive_entry* entry = nullptr;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // After a warning the header can still be used, so only worse results stop the extraction.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return std::unexpected(archiveError(NotAnArchive, readerError(reader.get(), "bad header")));
        if (++entries > entryLimit)
            return std::unexpected(archiveError(TooManyEntries,
                "archive holds more than " + std::to_string(entryLimit) + " entries"));
        const char* rawName = archive_entry_pathname(entry);
        auto name = normalisedEntryName(rawName ? rawName : "");
        if (!name)
            return std::unexpected(archiveError(RefusedEntry, std::string("refused name: ") + (rawName ? rawName : "")));
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return std::unexpected(archiveError(RefusedEntry, "refused link: " + *name));
        auto type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR)
            return std::unexpected(archiveError(RefusedEntry, "refused entry type: " + *name));
        // Compares normalised names, so "a/b" and "./a/b" count as the same. Folders made only as
        // a file's parent are not recorded, so their own entry may still follow.
        if (!seen.insert(*name).second)
            return std::unexpected(archiveError(RefusedEntry, "repeated name: " + *name));

        fs::path target = root / *name;
        if (type == AE_IFDIR) {
            fs::create_directories(target, ec);
            if (ec || fs::is_symlink(target))
                return std::unexpected(writeError("cannot make folder " + *name, ec.value()));
            continue;
        }
        // An archive need not list a folder before the files in it.
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return std::unexpected(writeError("cannot make folder for " + *name, ec.value()));
        // Cleared so that a value left by an earlier call is not reported as a full disk.
        errno = 0;
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::unexpected(writeError("cannot write " + *name, errno));
        for (;;) {
            la_ssize_t n = archive_read_data(reader.get(), buffer.data(), buffer.size());
            if (n < 0)
                return std::unexpected(archiveError(NotAnArchive, readerError(reader.get(), "bad data")));
            if (n == 0)
                break;
            // The total runs across all files and counts bytes really unpacked, not the size a
            // header claims. Checking before the write keeps the block that passes the limit off
            // the disk.
            written += static_cast<std::uint64_t>(n);
            if (written > sizeLimit)
                return std::unexpected(archiveError(TooLarge, "archive larger than its limit"));
            errno = 0;
            out.write(buffer.data(), n);
            if (!out)
                return std::unexpected(writeError("cannot write " + *name, errno));
        }
        errno = 0;
        // Closing flushes what the stream still buffers, so a full disk may show only here; the
        // destructor would hide that failure.
        out.close();
        if (!out)
            return std::unexpected(writeError("cannot write " + *name, errno));
        // Listed only once completely written; folders are left out.
        files.push_back(*name);
    }
    return files;
}
