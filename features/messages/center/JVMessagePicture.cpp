#include "features/messages/center/JVMessagePicture.h"

namespace {

bool isWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

bool isSealed(const std::string& entry)
{
    auto at = entry.find('@');
    return at != std::string::npos && at > 0 && at + 1 < entry.size() && entry.find('@', at + 1) == std::string::npos;
}

} // namespace

JVMessagePicture JVMessagePicture::of(const std::string& attachPics)
{
    JVMessagePicture out;
    std::vector<std::string> entries;
    std::size_t at = 0;
    while (at <= attachPics.size()) {
        std::size_t end = attachPics.find(';', at);
        if (end == std::string::npos)
            end = attachPics.size();
        if (end > at)
            entries.push_back(attachPics.substr(at, end - at));
        at = end + 1;
    }
    for (const auto& e : entries)
        if (!isSealed(e) && isWebAddress(e))
            out.browsable.push_back(e);
    if (entries.empty())
        return out;
    const std::string& last = entries.back();
    if (isSealed(last))
        out.sealed = true;
    else if (isWebAddress(last))
        out.url = last;
    return out;
}
