#include "features/messages/center/JVMessagePicture.h"

#include "uikit/photobrowser/JVPhoto.h"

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
    // The photo browser's own reading: a sealed picture only from a clean
    // https address and a plain key, a plain one only over http(s).
    for (const auto& e : entries)
        if (JVPhoto::sourceOfText(e) == JVPhoto::Source::Plain)
            out.browsable.push_back(e);
    if (entries.empty())
        return out;
    auto source = JVPhoto::sourceOfText(entries.back());
    out.sealed = source == JVPhoto::Source::Sealed;
    if (source == JVPhoto::Source::Plain)
        out.url = entries.back();
    return out;
}
