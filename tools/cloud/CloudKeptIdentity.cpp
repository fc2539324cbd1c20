#include "tools/cloud/CloudKeptIdentity.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

#include "tools/cloud/CloudErrorDomain.h"

namespace {

constexpr const char* kAuthorityFile = "authority.pem";
constexpr const char* kAuthorityKeyFile = "authority-key.pem";
constexpr const char* kServerFile = "server.pem";
constexpr const char* kServerKeyFile = "server-key.pem";
constexpr const char* kNamesFile = "names.txt";

std::optional<std::string> readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writePrivate(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        ::chmod(temporary.c_str(), 0600);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::string namesText(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += name + "\n";
    return text;
}

Result<CloudKeptIdentity> loadKept(const std::filesystem::path& folder, const std::vector<std::string>& names)
{
    auto fail = [] { return makeError(kLocalCloudErrorDomain, 9, "no usable kept identity"); };
    auto authorityPem = readText(folder / kAuthorityFile);
    auto authorityKey = readText(folder / kAuthorityKeyFile);
    auto serverPem = readText(folder / kServerFile);
    auto serverKey = readText(folder / kServerKeyFile);
    auto keptNames = readText(folder / kNamesFile);
    if (!authorityPem || !authorityKey || !serverPem || !serverKey || keptNames != namesText(names))
        return fail();
    CloudKeptIdentity kept;
    JV_TRY(kept.authority, CloudCertificateAuthority::load(*authorityPem, *authorityKey));
    JV_TRY(kept.server, CloudCertificateAuthority::identityOf(*serverPem, *serverKey));
    if (kept.server.notAfter - double(std::time(nullptr)) < CloudKeptIdentity::kRenewBeforeSeconds)
        return fail();
    return kept;
}

} // namespace

Result<CloudKeptIdentity> CloudKeptIdentity::loadOrMake(const std::filesystem::path& folder, const std::vector<std::string>& names)
{
    if (auto kept = loadKept(folder, names))
        return std::move(*kept);

    CloudKeptIdentity made;
    JV_TRY(made.authority, CloudCertificateAuthority::create("Kalvor Local Cloud CA", kValiditySeconds));
    JV_TRY(made.server, made.authority->issueServerIdentity(names, kValiditySeconds));
    JV_TRY(auto authorityKey, made.authority->privateKeyPem());

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || ::chmod(folder.c_str(), 0700) != 0)
        return makeError(kLocalCloudErrorDomain, 9, "cannot make " + folder.string());
    // Keys first, names last: an interrupted write leaves no usable set.
    std::filesystem::remove(folder / kNamesFile, error);
    if (!writePrivate(folder / kAuthorityKeyFile, authorityKey) || !writePrivate(folder / kAuthorityFile, made.authority->certificatePem())
        || !writePrivate(folder / kServerKeyFile, made.server.privateKeyPem)
        || !writePrivate(folder / kServerFile, made.server.certificatePem) || !writePrivate(folder / kNamesFile, namesText(names)))
        return makeError(kLocalCloudErrorDomain, 9, "cannot keep the identity in " + folder.string());
    return made;
}
