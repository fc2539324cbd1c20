/*
 * Decides whether an address may be played, by one of two routes. An https address is reduced to
 * its host, which must equal an entry of mediaHosts; both sides go through httpsHost, so they
 * compare in the same form. Other input must reduce to an absolute path that resolves to something
 * below the album folder.
 */
#include "uikit/video/JVPlayableAddress.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/foundation/SandboxPaths.h"
#include "sdk/base/env/JVEnvConfig.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The prefix must be given in lower case, because only the text is lowered.
bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == prefix;
}

// Every existing part resolved, the rest normalised: a link cannot lead out.
fs::path resolved(const fs::path& path)
{
    std::error_code ec;
    fs::path out = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : out;
}

bool insideFolder(const fs::path& file, const fs::path& folder)
{
    // Compared part by part, not as text: a sibling folder "ipc_photo_library2" differs in its
    // last part and fails. The folder itself fails too, since no part of the file is left after
    // the match.
    auto f = resolved(file), d = resolved(folder);
    auto [end, at] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end() && at != f.end();
}

} // namespace

std::string JVPlayableAddress::httpsHost(const std::string& url)
{
    if (!startsWithNoCase(url, "https://"))
        return {};
    std::string rest = url.substr(8);
    // The authority ends at the first of these characters: "HOST:8443/a?b" gives "HOST:8443", and
    // the result below is "host". The port takes no part in the comparison.
    std::string authority = rest.substr(0, rest.find_first_of("/?#\\"));
    // A bracket marks an IPv6 literal, which the cut at the first colon below would split.
    if (authority.empty() || authority.find('@') != std::string::npos || authority.find('[') != std::string::npos)
        return {};
    std::string host = authority.substr(0, authority.find(':'));
    if (host.empty() || host.find_first_of(" %\t") != std::string::npos)
        return {};
    return lower(host);
}

std::vector<std::string> JVPlayableAddress::mediaHosts()
{
    std::vector<std::string> hosts;
    auto add = [&](const std::string& url) {
        std::string host = httpsHost(url);
        // Both settings may name the same host; it is listed once, and an address without a usable
        // host adds nothing.
        if (!host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end())
            hosts.push_back(host);
    };
    add(JVEnvConfig::sharedInstance()->baseApiUrl());
    if (auto domain = JVEnvConfig::signedInDomain())
        add(domain->mobileApiUrl);
    return hosts;
}

std::string JVPlayableAddress::albumDirectory()
{
    return (fs::path(documentsDirectory()) / kAlbumFolder).string();
}

bool JVPlayableAddress::isPlayable(const std::string& url)
{
    if (startsWithNoCase(url, "https://")) {
        std::string host = httpsHost(url);
        // Built anew on each call, so a change of the signed-in domain counts at once.
        auto hosts = mediaHosts();
        return !host.empty() && std::find(hosts.begin(), hosts.end(), host) != hosts.end();
    }
    std::string path = url;
    if (startsWithNoCase(url, "file://")) {
        path = url.substr(7);
        // Only a local file: "file:///path".
        if (!path.starts_with("/"))
            return false;
    }
    // Nothing here decodes percent escapes, so a path holding one is refused, as is one with a
    // query or fragment.
    if (!path.starts_with("/") || path.find_first_of("?#%") != std::string::npos)
        return false;
    return insideFolder(path, albumDirectory());
}
