/*
 * Hands out named random keys kept on disk, making each on first request. keyNamed checks the
 * name, restricts the folder, creates the file if it is absent, and then reads the key back even
 * when it has just made one. That way the caller gets the stored key if another process linked its
 * file first. One mutex orders the calls inside a process; the hard link settles races between
 * processes.
 */
#include "foundation/crypto/JVInstallKey.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include <openssl/rand.h>

#include "platform/foundation/SandboxPaths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDomain = "JVInstallKeyErrorDomain";

std::optional<Bytes> readKeyFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With no slash and no leading dot allowed, a name cannot point outside the key folder:
// "home-archive" passes, "a/b" and ".." do not.
bool isKeyName(std::string_view name)
{
    if (name.empty() || name.front() == '.')
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            return false;
    return true;
}

// Written in full to a private temporary file, then linked under its name:
// a link never replaces, so a key another process made first wins.
Status createKeyFile(const fs::path& path, const Bytes& key)
{
    // The temporary file sits beside the target because a hard link cannot cross file systems.
    fs::path temp = path;
    temp += ".tmp" + std::to_string(std::hash<std::thread::id> {}(std::this_thread::get_id()));
    std::error_code ec;
    {
        // Created empty first, so the permissions are narrowed before any key byte is written;
        // reopening with trunc keeps them.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return makeError(kDomain, 1, "cannot write " + temp.string());
    }
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec) {
        fs::remove(temp, ec);
        return makeError(kDomain, 2, "cannot restrict " + temp.string());
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(key.data()), std::streamsize(key.size()));
        // Flushing first lets a failed write show in the stream state tested next.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return makeError(kDomain, 1, "cannot write " + temp.string());
        }
    }
    fs::create_hard_link(temp, path, ec);
    // A separate error code keeps the link's result from being overwritten by the removal. Once
    // linked, the key survives under its final name.
    std::error_code ignored;
    fs::remove(temp, ignored);
    // An existing file counts as success, since keyNamed will read that key.
    if (ec && ec != std::errc::file_exists)
        return makeError(kDomain, 3, "cannot keep " + path.string());
    return {};
}

} // namespace

std::string JVInstallKey::defaultDirectory()
{
    return (fs::path(libraryDirectory()) / "Keys").string();
}

Result<Bytes> JVInstallKey::keyNamed(std::string_view name, const std::string& directory)
{
    if (!isKeyName(name))
        return makeError(kDomain, 4, "not a key name");
    static std::mutex lock;
    std::lock_guard guard(lock);
    fs::path folder = directory.empty() ? defaultDirectory() : directory;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Applied on every call, so a folder whose permissions were loosened is narrowed again.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec)
        return makeError(kDomain, 2, "cannot restrict " + folder.string());
    fs::path path = folder / (std::string(name) + ".key");
    if (!fs::exists(path, ec)) {
        Bytes fresh(kKeySize);
        if (RAND_bytes(fresh.data(), int(kKeySize)) != 1)
            return makeError(kDomain, 5, "no random key");
        JV_TRY_STATUS(createKeyFile(path, fresh));
    }
    auto key = readKeyFile(path);
    if (!key || key->size() != kKeySize)
        return makeError(kDomain, 6, "the key file " + path.string() + " is broken");
    return *key;
}
