/*
 * Turns file paths into addresses of the app's own scheme and back, and finds the file an address
 * stands for inside one root folder. On the way out each path segment is percent-encoded; on the
 * way back the scheme and host are split off, the query and fragment cut, and the rest decoded.
 * The decoded text is still untested as a path: resolve() follows links on both the root and the
 * file and compares the two real locations before it hands out a file. A refusal is an empty
 * optional, with no reason given.
 */
#include "platform/webkit/WKBundleScheme.h"

#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view kUnreserved = "-._~!$&'()*+,;=:@";

// Works on bytes, so a space becomes %20 and the two UTF-8 bytes C3 A9 become %C3%A9. The caller
// splits at "/" first; a slash inside a segment would come out as %2F.
std::string encodeSegment(std::string_view segment)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : segment) {
        if (std::isalnum(c) || kUnreserved.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Fails as a whole on a broken escape instead of keeping it as text: "%41" gives "A", while "%4"
// and "%zz" give nothing. Decoding happens once, so "%2541" ends as "%41".
std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    // A decoded NUL would cut the path short where the system reads it.
    if (out.find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

// Compares whole components, so /data/app2 is not inside /data/app, which a plain text prefix test
// would accept. Both paths must already be canonical, as ".." and links are not looked at here.
// The root itself does not count as inside.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& file)
{
    auto rootIt = root.begin();
    auto fileIt = file.begin();
    for (; rootIt != root.end(); ++rootIt, ++fileIt) {
        if (rootIt->empty())
            continue;
        if (fileIt == file.end() || *rootIt != *fileIt)
            return false;
    }
    return fileIt != file.end();
}

} // namespace

std::string WKBundleScheme::urlForPath(std::string_view relativePath, std::string_view host)
{
    std::string url = std::string(kScheme) + "://" + std::string(host) + "/";
    std::size_t start = 0;
    // The test is <= so that a trailing slash yields one last empty segment: "a/" is written as
    // "a" and "/", then ends on the empty rest. An empty path adds nothing after the host's slash.
    while (start <= relativePath.size()) {
        auto slash = relativePath.find('/', start);
        auto segment = relativePath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        url += encodeSegment(segment);
        if (slash == std::string_view::npos)
            break;
        url += '/';
        start = slash + 1;
    }
    return url;
}

namespace {

bool isHostText(std::string_view host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (!std::islower(c) && !std::isdigit(c) && c != '-' && c != '.')
            return false;
    return true;
}

// The host and what follows its "/", for an address of the scheme.
std::optional<std::pair<std::string, std::string_view>> splitBundleURL(std::string_view url)
{
    std::string_view scheme = "jvbundle://";
    if (url.size() < scheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return std::nullopt;
    auto rest = url.substr(scheme.size());
    auto slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string host(rest.substr(0, slash));
    for (auto& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!isHostText(host))
        return std::nullopt;
    return std::pair<std::string, std::string_view> { host, rest.substr(slash + 1) };
}

} // namespace

std::optional<std::string> WKBundleScheme::pathOfURL(std::string_view url)
{
    auto parts = splitBundleURL(url);
    if (!parts)
        return std::nullopt;
    auto rest = parts->second;
    // Cut before decoding, so an escaped question mark stays part of the name: "a%3Fb?x=1" gives
    // "a?b".
    rest = rest.substr(0, rest.find_first_of("?#"));
    return percentDecode(rest);
}

std::optional<std::string> WKBundleScheme::hostOfURL(std::string_view url)
{
    auto parts = splitBundleURL(url);
    if (!parts)
        return std::nullopt;
    return parts->first;
}

std::string WKBundleScheme::hostFor(std::string_view id)
{
    // An id that itself starts with "x-" is not plain, since it could equal the hex form of
    // another: "Ab" becomes "x-4162", so the id "x-4162" has to be written in hex as well.
    bool plain = !id.empty() && !id.starts_with("x-");
    for (unsigned char c : id)
        plain = plain && (std::islower(c) || std::isdigit(c) || c == '-');
    if (plain)
        return std::string(id);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string host = "x-";
    for (unsigned char c : id) {
        host += kHex[c >> 4];
        host += kHex[c & 15];
    }
    return host;
}

std::optional<std::filesystem::path> WKBundleScheme::resolve(const std::filesystem::path& root, std::string_view relativePath)
{
    std::filesystem::path relative(relativePath);
    if (relativePath.empty() || relative.is_absolute())
        return std::nullopt;
    std::error_code error;
    auto canonicalRoot = std::filesystem::canonical(root, error);
    if (error)
        return std::nullopt;
    // canonical() fails for a path that does not exist and resolves ".." and links, so isInside()
    // judges where the file really lies.
    auto file = std::filesystem::canonical(canonicalRoot / relative, error);
    if (error || !isInside(canonicalRoot, file) || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

std::optional<std::string> WKBundleScheme::relativeInside(const std::filesystem::path& root, std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    std::error_code error;
    auto canonicalRoot = std::filesystem::canonical(root, error);
    if (error)
        return std::nullopt;
    std::filesystem::path given(path);
    auto file = std::filesystem::canonical(given.is_absolute() ? given : canonicalRoot / given, error);
    if (error || !isInside(canonicalRoot, file) || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file.lexically_relative(canonicalRoot).generic_string();
}

std::string WKBundleScheme::mimeTypeForPath(const std::filesystem::path& path)
{
    static const std::array<std::pair<const char*, const char*>, 14> kTypes { {
        { ".html", "text/html" }, { ".htm", "text/html" }, { ".css", "text/css" }, { ".js", "text/javascript" },
        { ".json", "application/json" }, { ".png", "image/png" }, { ".jpg", "image/jpeg" }, { ".jpeg", "image/jpeg" },
        { ".gif", "image/gif" }, { ".svg", "image/svg+xml" }, { ".webp", "image/webp" }, { ".ttf", "font/ttf" },
        { ".woff", "font/woff" }, { ".txt", "text/plain" },
    } };
    std::string extension = path.extension().string();
    for (auto& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [suffix, type] : kTypes)
        if (extension == suffix)
            return type;
    return "application/octet-stream";
}
