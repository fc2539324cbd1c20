#pragma once
// WKBundleScheme: the app's own pages reach the web engine under one
// address scheme, "jvbundle://<host>/<path inside the bundle>", served
// from the bundle folder a web view was given and never from anywhere
// else: a path that climbs out of that folder (with "..", an absolute
// path or a link pointing outside) is refused. Pages served this way are
// the app's own, so the web screens may trust them. The host names whose
// pages they are ("bundle" for the app's own; a device panel's own host
// for its bundle) and so their origin: pages of two hosts share no
// storage, and a view serves only its own host.
//
//   auto url = WKBundleScheme::urlForPath("JXViews.bundle/AppH5/check_network_en.html");
//   auto panel = WKBundleScheme::urlForPath("index.html", WKBundleScheme::hostFor("vdevo123"));
//   auto file = WKBundleScheme::resolve(bundleRoot, "JXViews.bundle/AppH5/check_network_en.html");
//
// Thread-safety: pure functions, any thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class WKBundleScheme {
public:
    static constexpr const char* kScheme = "jvbundle";
    static constexpr const char* kPrefix = "jvbundle://bundle/";
    static constexpr const char* kDefaultHost = "bundle";

    // The address of a file given by its path relative to the bundle
    // folder (percent-encoded per segment).
    static std::string urlForPath(std::string_view relativePath, std::string_view host = kDefaultHost);
    // The path inside the bundle an address of the scheme names (decoded,
    // query and fragment dropped); nothing for another scheme or a bad host.
    static std::optional<std::string> pathOfURL(std::string_view url);
    // The host of an address of the scheme (lower case); nothing otherwise.
    static std::optional<std::string> hostOfURL(std::string_view url);
    // A host for any id: the id itself when it is lower-case letters,
    // digits and "-", else "x-" and its bytes in hex, so two ids never
    // share a host.
    static std::string hostFor(std::string_view id);
    // The existing regular file `relativePath` names inside `root`, after
    // links are followed; nothing when it lies outside or is missing.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& root, std::string_view relativePath);
    // A file path, absolute or relative to `root`, as a path relative to
    // `root` when the file exists inside it.
    static std::optional<std::string> relativeInside(const std::filesystem::path& root, std::string_view path);
    // The content type served for a file name.
    static std::string mimeTypeForPath(const std::filesystem::path& path);
};
