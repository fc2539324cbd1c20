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
        if (JVPhoto::sourceOfText(e) != JVPhoto::Source::None)
            out.browsable.push_back(e);
    if (entries.empty())
        return out;
    JVPhoto::Sealed sealed;
    auto source = JVPhoto::sourceOfText(entries.back(), &sealed);
    out.sealed = source == JVPhoto::Source::Sealed;
    if (out.sealed) {
        out.sealedAddress = sealed.address;
        out.sealedKey = sealed.key;
    }
    if (source == JVPhoto::Source::Plain)
        out.url = entries.back();
    if (source != JVPhoto::Source::None)
        out.entry = entries.back();
    return out;
}
