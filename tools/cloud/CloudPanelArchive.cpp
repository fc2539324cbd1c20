/*
 * Builds gzip-compressed tar archives in memory with libarchive. Packing turns each entry into a
 * header and, for files with content, the data after it, while a callback collects the compressed
 * output. Packing a folder only reads its files into entries and hands them to the same packer.
 * Entries are written in the order given.
 */
#include "tools/cloud/CloudPanelArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Lets a unique_ptr free the libarchive handle on each way out, early error returns included.
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

} // namespace

CloudPanelArchive::Entry CloudPanelArchive::Entry::file(std::string name, std::string_view text)
{
    return Entry { Kind::File, std::move(name), bytesFromString(text), {} };
}
CloudPanelArchive::Entry CloudPanelArchive::Entry::directory(std::string name)
{
    return Entry { Kind::Directory, std::move(name), {}, {} };
}
CloudPanelArchive::Entry CloudPanelArchive::Entry::symlink(std::string name, std::string target)
{
    return Entry { Kind::Symlink, std::move(name), {}, std::move(target) };
}
CloudPanelArchive::Entry CloudPanelArchive::Entry::hardlink(std::string name, std::string target)
{
    return Entry { Kind::Hardlink, std::move(name), {}, std::move(target) };
}
CloudPanelArchive::Entry CloudPanelArchive::Entry::charDevice(std::string name)
{
    return Entry { Kind::CharDevice, std::move(name), {}, {} };
}
CloudPanelArchive::Entry CloudPanelArchive::Entry::fifo(std::string name)
{
    return Entry { Kind::Fifo, std::move(name), {}, {} };
}

Result<Bytes> CloudPanelArchive::pack(const std::vector<Entry>& entries)
{
    // Must be declared before the writer, so that it is destroyed after it: freeing a writer that
    // is still open closes it first, and that can call the append callback, which writes into this
    // buffer.
    Bytes out;
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_new());
    archive_write_add_filter_gzip(writer.get());
    archive_write_set_format_pax_restricted(writer.get());
    // A last block size of 1 means no padding; otherwise libarchive may fill the last block with
    // zero bytes after the end of the gzip stream.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    // libarchive hands over output in pieces and expects the number of bytes taken back; returning
    // the full length tells it that nothing is left to write again.
    auto append = [](archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
        auto* bytes = static_cast<Bytes*>(data);
        auto* from = static_cast<const std::uint8_t*>(buffer);
        bytes->insert(bytes->end(), from, from + length);
        return static_cast<la_ssize_t>(length);
    };
    if (archive_write_open(writer.get(), &out, nullptr, append, nullptr) != ARCHIVE_OK)
        return makeError("CloudPanelArchive", 1, "cannot open the archive writer");
    for (const auto& item : entries) {
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), item.name.c_str());
        // One fixed time for all entries, so their headers do not depend on when the sources were
        // last written.
        archive_entry_set_mtime(entry.get(), 1'700'000'000, 0);
        switch (item.kind) {
        case Entry::Kind::File:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            // A tar header carries the size, so it must be set before the header is written and
            // match the data that follows: 5 bytes of content declare 5.
            archive_entry_set_size(entry.get(), static_cast<la_int64_t>(item.content.size()));
            break;
        case Entry::Kind::Directory:
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
            archive_entry_set_perm(entry.get(), 0755);
            break;
        case Entry::Kind::Symlink:
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_perm(entry.get(), 0777);
            archive_entry_set_symlink(entry.get(), item.target.c_str());
            break;
        case Entry::Kind::Hardlink:
            // libarchive knows a hard link by its link target, not by a file type of its own, so
            // the type stays regular; size 0 says that no data follows.
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            archive_entry_set_hardlink(entry.get(), item.target.c_str());
            archive_entry_set_size(entry.get(), 0);
            break;
        case Entry::Kind::CharDevice:
            archive_entry_set_filetype(entry.get(), AE_IFCHR);
            archive_entry_set_perm(entry.get(), 0644);
            // An entry has no field for device numbers, so each character device gets this same
            // pair.
            archive_entry_set_rdevmajor(entry.get(), 1);
            archive_entry_set_rdevminor(entry.get(), 3);
            break;
        case Entry::Kind::Fifo:
            archive_entry_set_filetype(entry.get(), AE_IFIFO);
            archive_entry_set_perm(entry.get(), 0644);
            break;
        }
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
            return makeError("CloudPanelArchive", 2, "cannot write the header of " + item.name);
        // An empty file is complete with its header. For the others the call returns the bytes it
        // took, and fewer than the whole content counts as a failure.
        if (item.kind == Entry::Kind::File && !item.content.empty()
            && archive_write_data(writer.get(), item.content.data(), item.content.size())
                != static_cast<la_ssize_t>(item.content.size()))
            return makeError("CloudPanelArchive", 2, "cannot write " + item.name);
    }
    // Closing writes the end of the tar and flushes the compressor through the callback; the
    // buffer is a whole archive only after this.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return makeError("CloudPanelArchive", 2, "cannot close the archive");
    return out;
}

Result<Bytes> CloudPanelArchive::packFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    // An error ends the walk and is looked at after the loop. Names are relative to the folder:
    // "a/files/img/x.png" under "a/files" becomes "img/x.png".
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            names.push_back(fs::relative(it->path(), folder).generic_string());
    if (ec)
        return makeError("CloudPanelArchive", 3, "cannot read " + folder);
    // Directory iteration has no fixed order; sorting gives the same sequence of entries on any
    // file system.
    std::sort(names.begin(), names.end());
    std::vector<Entry> entries;
    for (const auto& name : names) {
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        entries.push_back(Entry { Entry::Kind::File, name, std::move(content), {} });
    }
    return pack(entries);
}
