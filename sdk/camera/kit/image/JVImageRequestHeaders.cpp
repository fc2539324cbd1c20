/*
 * Keeps one process-wide table of headers by address prefix, copied in and out under a single
 * lock.
 */
#include "sdk/camera/kit/image/JVImageRequestHeaders.h"

#include <mutex>

namespace {

std::mutex& headersLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, JVImageRequestHeaders::Headers>& byPrefix()
{
    static std::map<std::string, JVImageRequestHeaders::Headers> table;
    return table;
}

} // namespace

void JVImageRequestHeaders::set(const std::string& prefix, Headers headers)
{
    std::lock_guard guard(headersLock());
    if (headers.empty())
        byPrefix().erase(prefix);
    else
        byPrefix()[prefix] = std::move(headers);
}

JVImageRequestHeaders::Headers JVImageRequestHeaders::forURL(const std::string& url)
{
    std::lock_guard guard(headersLock());
    Headers out;
    // The map walks its keys in order, and a prefix sorts before its own extensions. When two
    // prefixes of one address name the same header, the longer one is written last and wins.
    for (const auto& [prefix, headers] : byPrefix())
        if (!prefix.empty() && url.starts_with(prefix))
            for (const auto& [name, value] : headers)
                out[name] = value;
    return out;
}

void JVImageRequestHeaders::clear()
{
    std::lock_guard guard(headersLock());
    byPrefix().clear();
}
