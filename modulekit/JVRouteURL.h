#pragma once
// JVRouteURL: a URL split into its parts the way the platform's URL class
// splits one (scheme, authority, path, query, fragment), for routes.
//
//   auto url = JVRouteURL::URLWithString("myapp://Detail/path?id=7");
//   url->scheme();   // "myapp"
//   url->host();     // "Detail" (as written; percent-decoded)
//   url->query();    // "id=7" (raw)
//
// The text must be a URL as the platform accepts one: printable ASCII only,
// none of the characters space " < > \ ^ ` { | }, and every "%" starting a
// two-digit escape. Anything else gives nullopt.
//
// Thread-safety: a plain value.

#include <optional>
#include <string>
#include <string_view>

class JVRouteURL {
public:
    static std::optional<JVRouteURL> URLWithString(std::string_view text);

    // "" when the URL has none.
    const std::string& scheme() const { return m_scheme; }
    // Percent-decoded; nullopt when absent or when it does not decode.
    std::optional<std::string> host() const;
    std::optional<std::string> path() const;
    const std::optional<std::string>& rawHost() const { return m_host; }
    const std::string& rawPath() const { return m_path; }
    // The authority's port when it is all digits (and fits).
    std::optional<long> port() const { return m_port; }
    const std::optional<std::string>& query() const { return m_query; }
    const std::optional<std::string>& fragment() const { return m_fragment; }
    const std::string& absoluteString() const { return m_absoluteString; }

private:
    std::string m_absoluteString;
    std::string m_scheme;
    std::optional<std::string> m_host;
    std::optional<long> m_port;
    std::string m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};
